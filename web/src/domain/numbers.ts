// Shared rounding: halves go up (toward +∞). The tiny nudge keeps products such as
// 35 × 0.7 (24.499999999999996 in binary) on the half they stand for.
const NUDGE = 1e-9;

export function roundHalfUp(x: number): number {
  return Math.floor(x + 0.5 + NUDGE);
}

/** Ten times the rounded tenth: 584.6 → 580, 205 → 210. */
export function roundToTens(x: number): number {
  return 10 * roundHalfUp(x / 10);
}

export function clamp(x: number, lo: number, hi: number): number {
  return x < lo ? lo : x > hi ? hi : x;
}

/** Calculator inputs: empty or non-numeric values count as 0. */
export function numberOrZero(v: unknown): number {
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : NaN;
  return Number.isFinite(n) ? n : 0;
}

/** A positive number given as a number or as its decimal text (the wizard's slider stores text). */
export function positiveNumeric(v: unknown): number | undefined {
  return positiveNumber(typeof v === "string" && /^\s*\d+(\.\d+)?\s*$/.test(v) ? Number(v) : v);
}

/** A positive finite number, or undefined (zero and non-numbers count as absent). */
export function positiveNumber(v: unknown): number | undefined {
  return typeof v === "number" && Number.isFinite(v) && v > 0 ? v : undefined;
}

export function percent(part: number, whole: number): number {
  return whole > 0 ? roundHalfUp((part / whole) * 100) : 0;
}
