// Rules of the e-mail capture box.
export const SUBSCRIBED_KEY = "tarvelon_email_subscribed";
export const DISMISSED_KEY = "tarvelon_email_dismissed";
export const DISMISS_FOR_MS = 604_800_000;

/** Whether the box shows, and whether an old dismissal is to be removed. */
export function emailBoxVisibility(subscribed: string | null, dismissed: string | null, now: number): { show: boolean; clearDismissal: boolean } {
  if (subscribed === "true") return { show: false, clearDismissal: false };
  if (dismissed === null) return { show: true, clearDismissal: false };
  const at = Number(dismissed);
  if (dismissed.trim() !== "" && Number.isFinite(at) && now - at < DISMISS_FOR_MS) return { show: false, clearDismissal: false };
  return { show: true, clearDismissal: true };
}

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function emailError(typed: string): string | null {
  if (typed.trim() === "") return "Please enter your email address.";
  if (!ADDRESS.test(typed)) return "Please enter a valid email address.";
  return null;
}
