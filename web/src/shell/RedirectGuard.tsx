"use client";
import { useEffect, useState } from "react";
import { guardTarget } from "./nav";

/** Sends sign-in returns (a code, or tokens in the fragment) to where the session is completed. */
export function RedirectGuard() {
  const [to, setTo] = useState<string | null>(null);
  useEffect(() => {
    try {
      const { pathname, search, hash } = window.location;
      setTo(guardTarget(pathname, search, hash));
    } catch {
      // nothing here may stop the page
    }
  }, []);
  // Leave only once the overlay is in the page, so it shows however fast the next page loads.
  useEffect(() => {
    if (to) window.location.replace(to);
  }, [to]);
  if (!to) return null;
  return (
    <div className="tz-guard" role="status" aria-live="polite">
      <span className="tz-spinner" aria-hidden="true" />
      <span>Signing you in…</span>
    </div>
  );
}
