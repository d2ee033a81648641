"use client";
import { useEffect } from "react";
import { settings } from "@/services/settings";

function addScript(src: string, attrs: Record<string, string> = {}) {
  const s = document.createElement("script");
  s.async = true;
  s.src = src;
  for (const [k, v] of Object.entries(attrs)) s.setAttribute(k, v);
  s.onerror = () => s.remove();
  document.head.appendChild(s);
}

/** Loads the tag scripts once the page is interactive; an unset id loads nothing. */
export function AnalyticsLoaders() {
  useEffect(() => {
    const { analyticsId, adsConversionId, adsPublisherId, pageViewScript, speedScript } = settings;
    if (!analyticsId && !adsConversionId && !adsPublisherId && !pageViewScript && !speedScript) return;
    const load = () => {
      try {
        const tagId = analyticsId ?? adsConversionId;
        if (tagId) {
          const w = window as unknown as { dataLayer: unknown[]; gtag: (...a: unknown[]) => void };
          w.dataLayer = w.dataLayer || [];
          w.gtag = function gtag() {
            // the tag manager reads the arguments object itself
            // eslint-disable-next-line prefer-rest-params
            w.dataLayer.push(arguments);
          };
          w.gtag("js", new Date());
          if (analyticsId) w.gtag("config", analyticsId);
          if (adsConversionId) w.gtag("config", adsConversionId);
          addScript(`https://www.googletagmanager.com/gtag/js?id=${encodeURIComponent(tagId)}`);
        }
        if (adsPublisherId) {
          addScript(`https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js?client=${encodeURIComponent(adsPublisherId)}`, { crossorigin: "anonymous" });
        }
        if (pageViewScript) addScript(pageViewScript, { "data-reporter": "page-view" });
        if (speedScript) addScript(speedScript, { "data-reporter": "speed" });
      } catch {
        // blocked or failing tags leave the page as it is
      }
    };
    const w = window as Window & { requestIdleCallback?: (cb: () => void, o?: { timeout: number }) => number };
    if (typeof w.requestIdleCallback === "function") {
      const id = w.requestIdleCallback(load, { timeout: 3000 });
      return () => (window as Window & { cancelIdleCallback?: (id: number) => void }).cancelIdleCallback?.(id);
    }
    const t = window.setTimeout(load, 1500);
    return () => window.clearTimeout(t);
  }, []);
  return null;
}
