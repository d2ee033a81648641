// The standalone login page's form checks, in the order the student sees them.
export type LoginMode = "signin" | "signup";

export interface LoginFields {
  email: string;
  password: string;
  firstName: string;
  confirm: string;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const normalizeEmail = (email: string) => email.trim().toLowerCase();

/** The first failing check's message, or null when the form may be sent. */
export function loginCheck(mode: LoginMode, f: LoginFields): string | null {
  if (!EMAIL.test(normalizeEmail(f.email))) return "Enter a valid email address.";
  if (f.password.length < 6) return "Password must be at least 6 characters.";
  if (mode === "signup") {
    if (!f.firstName.trim()) return "First name is required.";
    if (f.password !== f.confirm) return "Passwords do not match.";
  }
  return null;
}

/** Where a successful sign-in goes: the page's `next` when it is a path of this site, else the dashboard. */
export function afterSignIn(search: string): string {
  const next = new URLSearchParams(search).get("next") || "";
  // never leave the site on a crafted link
  return next.startsWith("/") && !next.startsWith("//") && !next.startsWith("/\\") ? next : "/dashboard";
}

/** The live counter's next value: a whole step from −2 to +2. */
export function nextCount(count: number, random: () => number = Math.random): number {
  return count + Math.floor(random() * 5) - 2;
}
