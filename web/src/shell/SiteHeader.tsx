"use client";
import { ArrowRight, LogOut, Menu, X } from "lucide-react";
import { usePathname } from "next/navigation";
import { useEffect, useState } from "react";
import { Logo } from "@/ui/Logo";
import { HEADER_ITEMS, activeSection } from "./nav";

type Viewer = { signedIn: boolean };

export function SiteHeader() {
  const path = usePathname() ?? "/";
  const section = activeSection(path);
  const [open, setOpen] = useState(false);
  const [viewer, setViewer] = useState<Viewer>({ signedIn: false });

  useEffect(() => setOpen(false), [path]);

  useEffect(() => {
    let live = true;
    // The backend client loads on its own chunk so pages without a session pay nothing up front.
    import("@/services/backend")
      .then((m) => m.currentUser())
      .then((user) => live && setViewer({ signedIn: user !== null }))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  const signOut = async () => {
    try {
      const m = await import("@/services/backend");
      await m.signOut();
    } finally {
      window.location.assign("/");
    }
  };

  return (
    <header className="tz-site-header">
      <div className="tz-site-header-row">
        <a href="/" aria-label="Tarvelon home" className="tz-brand">
          <Logo height={30} />
        </a>
        <nav className="tz-nav-desktop" aria-label="Site">
          {HEADER_ITEMS.map((item) => (
            <a key={item.label} href={item.href} className={`tz-nav-link${section === item.section ? " is-active" : ""}`} aria-current={section === item.section ? "page" : undefined}>
              {item.label}
            </a>
          ))}
        </nav>
        <div className="tz-header-right">
          {viewer.signedIn ? (
            <>
              <a href="/exam-select" className="tz-btn tz-ghost tz-header-cta tz-hide-sm">
                Start a Test <ArrowRight size={16} aria-hidden="true" />
              </a>
              <a href="/dashboard" className="tz-btn tz-dark tz-header-dark tz-hide-sm">
                Dashboard
              </a>
              <button type="button" className="tz-btn tz-ghost tz-header-icon tz-hide-sm" title="Sign out" aria-label="Sign out" onClick={signOut}>
                <LogOut size={18} aria-hidden="true" />
              </button>
            </>
          ) : (
            <a href="/exam-select" className="tz-btn tz-primary tz-header-primary tz-hide-sm">
              Start free test <ArrowRight size={16} aria-hidden="true" />
            </a>
          )}
          <button type="button" className="tz-nav-burger tz-header-icon" aria-label="Toggle menu" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
            {open ? <X size={22} aria-hidden="true" /> : <Menu size={22} aria-hidden="true" />}
          </button>
        </div>
      </div>
      {open && (
        <nav className="tz-nav-mobile" aria-label="Site menu">
          {HEADER_ITEMS.map((item) => (
            <a key={item.label} href={item.href} className={`tz-mobile-link${section === item.section ? " is-active" : ""}`}>
              {item.label}
            </a>
          ))}
          <a href="/blog" className="tz-mobile-link">Blog</a>
          <a href="/exam-select" className="tz-btn tz-primary tz-mobile-cta">
            Start a Test →
          </a>
          {viewer.signedIn && (
            <button type="button" className="tz-mobile-link tz-mobile-signout" onClick={signOut}>
              Sign out
            </button>
          )}
        </nav>
      )}
    </header>
  );
}
