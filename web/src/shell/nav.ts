// Pure navigation rules of the shell: header section, bottom bar, sign-in redirect guard.
// Site links are plain anchors written without a trailing slash; the asset service resolves
// both spellings, and a full page load keeps every page's own state simple.

/** Paths arrive with a trailing slash from the export; rules compare them without it. */
export function normalizePath(path: string): string {
  return path.length > 1 ? path.replace(/\/+$/, "") || "/" : path || "/";
}

export type Section = "product" | "practice" | "resources" | "company" | null;

const PRACTICE = ["/exam-select", "/test", "/practice", "/drill"];
const RESOURCES = [
  "/resources", "/sat-score-calculator", "/act-score-calculator", "/sat-act-converter", "/sat-percentile-calculator",
  "/sat-study-plan", "/compare", "/blog", "/sat-guide", "/leaderboard", "/insights",
];

export function activeSection(path: string): Section {
  const p = normalizePath(path);
  if (p === "/") return "product";
  if (p.startsWith("/about") || p.startsWith("/managing-directors")) return "company";
  if (PRACTICE.some((x) => p.startsWith(x))) return "practice";
  if (RESOURCES.some((x) => p.startsWith(x))) return "resources";
  return null;
}

export const HEADER_ITEMS: readonly { label: string; href: string; section: Exclude<Section, null> }[] = [
  { label: "Product", href: "/", section: "product" },
  { label: "Practice", href: "/exam-select", section: "practice" },
  { label: "Resources", href: "/resources", section: "resources" },
  { label: "Company", href: "/about", section: "company" },
];

export const BOTTOM_ITEMS = [
  { label: "Home", href: "/", icon: "home" },
  { label: "Practice", href: "/exam-select", icon: "book-open" },
  { label: "Dashboard", href: "/dashboard", icon: "layout-dashboard" },
  { label: "Leaderboard", href: "/leaderboard", icon: "trophy" },
  { label: "Profile", href: "/dashboard", icon: "user" },
] as const;

export function bottomItemActive(path: string, target: string): boolean {
  const p = normalizePath(path);
  return p === target || (target !== "/" && p.startsWith(target));
}

/** Where the sign-in redirect guard sends this location, or null to stay. */
export function guardTarget(pathname: string, search: string, hash: string): string | null {
  const path = normalizePath(pathname);
  if (pathname.startsWith("/auth/")) return null;
  const query = new URLSearchParams(search);
  const code = query.get("code");
  if (code !== null) {
    return `/auth/callback?code=${encodeURIComponent(code)}&next=${encodeURIComponent(query.get("next") ?? "/app")}`;
  }
  if ((hash.includes("access_token=") || hash.includes("refresh_token=")) && path !== "/app") return "/app";
  return null;
}
