/** Eased count-up value at elapsed fraction t (0..1). */
export function countUpValue(target: number, t: number): number {
  const f = t <= 0 ? 0 : t >= 1 ? 1 : t;
  return target * (1 - (1 - f) ** 3);
}

/** Shown with `decimals` places, or rounded with thousands separators when 0. */
export function formatCount(value: number, decimals: number): string {
  if (decimals > 0) return value.toFixed(decimals);
  return Math.round(value).toLocaleString("en-US");
}
