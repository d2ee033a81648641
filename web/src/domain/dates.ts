// The one date helper: local calendar days of the device.
export const DAY_MS = 86_400_000;
export const WEEK_MS = 7 * DAY_MS;

export function parseInstant(v: unknown): Date | null {
  if (typeof v !== "string" && typeof v !== "number" && !(v instanceof Date)) return null;
  const d = new Date(v);
  return Number.isNaN(d.getTime()) ? null : d;
}

/** "YYYY-MM-DD" of the local calendar day. */
export function dayKey(d: Date): string {
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

/** The local day `offset` days away from `d` (negative goes back). */
export function shiftDay(d: Date, offset: number): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + offset);
}

/** Local midnight starting a "YYYY-MM-DD" date, or null when the text is not such a date. */
export function localMidnight(ymd: unknown): Date | null {
  if (typeof ymd !== "string") return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(ymd);
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return Number.isNaN(d.getTime()) ? null : d;
}
