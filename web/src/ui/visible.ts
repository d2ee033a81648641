"use client";
import { useEffect, useState, type RefObject } from "react";

/** Decides visibility for a freshly drawn element (steps 1 and 2 of the rule). */
export function initiallyVisible(rect: { top: number; bottom: number } | null, windowHeight: number): boolean {
  if (!rect) return true;
  return rect.top < windowHeight * 0.95 && rect.bottom > 0;
}

/**
 * Visible at once when there is nothing to watch or it is already in view; otherwise when
 * `threshold` of it enters the window or after 1200 ms, whichever comes first.
 */
export function useBecomingVisible(ref: RefObject<Element | null>, threshold = 0.15): boolean {
  const [visible, setVisible] = useState(false);
  useEffect(() => {
    const el = ref.current;
    if (!el || initiallyVisible(el.getBoundingClientRect(), window.innerHeight)) {
      setVisible(true);
      return;
    }
    if (typeof IntersectionObserver === "undefined") {
      setVisible(true);
      return;
    }
    const io = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) {
          setVisible(true);
          io.disconnect();
        }
      },
      { threshold },
    );
    io.observe(el);
    const timer = window.setTimeout(() => {
      setVisible(true);
      io.disconnect();
    }, 1200);
    return () => {
      io.disconnect();
      window.clearTimeout(timer);
    };
  }, [ref, threshold]);
  return visible;
}

export function prefersReducedMotion(): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
}
