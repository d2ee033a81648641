"use client";
import { useEffect, useState } from "react";
import { guardTarget } from "./nav";

/** Sends sign-in returns (a code, or tokens in the fragment) to where the session is completed. */
export function RedirectGuard() {
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    try {
      const { pathname, search, hash } = window.location;
      const to = guardTarget(pathname, search, hash);
      if (to) {
        setBusy(true);
        window.location.replace(to);
      }
    } catch {
      // nothing here may stop the page
    }
  }, []);
  if (!busy) return null;
  return (
    <div className="tz-guard" role="status" aria-live="polite">
      <span className="tz-spinner" aria-hidden="true" />
      <span>Signing you in…</span>
    </div>
  );
}
