"use client";
import { useEffect, useState } from "react";

export function NotFoundPage() {
  const [shift, setShift] = useState(false);
  useEffect(() => {
    const t = window.setInterval(() => setShift((s) => !s), 2400);
    return () => window.clearInterval(t);
  }, []);
  return (
    <main className="tz-404">
      <div className="tz-404-inner">
        <span className="tz-404-badge">Lost in transit</span>
        <div className={`tz-404-code${shift ? " is-shifted" : ""}`} aria-hidden="true">
          404
        </div>
        <h1 className="tz-404-heading">
          This page is <span className="tz-404-gradient">uncharted territory</span>
        </h1>
        <p className="tz-404-text">
          The page you&apos;re looking for doesn&apos;t exist, was moved, or is still being engineered. But your journey to a better SAT score doesn&apos;t have to stop here.
        </p>
        <div className="tz-404-buttons">
          <a href="/" className="tz-btn tz-primary tz-404-btn">
            Back to Home
          </a>
          <a href="/dashboard" className="tz-btn tz-404-btn tz-404-btn-ghost">
            My Dashboard
          </a>
        </div>
        <nav className="tz-404-links" aria-label="Popular pages">
          <a href="/exam-select">Take a Test</a>
          <a href="/features">Features</a>
          <a href="/about">About</a>
        </nav>
        <p className="tz-404-footer">Error 404 — page not found</p>
      </div>
    </main>
  );
}
