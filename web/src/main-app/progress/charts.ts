// Geometry and derived values of the reports views.
import { roundHalfUp } from "@/domain/numbers";
import type { ProgressSummary } from "@/domain/stats";

export function trendScores(trend: ProgressSummary["trend"]): number[] {
  return trend.map((t) => t.score).filter((s): s is number => typeof s === "number" && s > 0);
}

const f1 = (x: number) => x.toFixed(1);

/** Score trend drawing on a 520 × 180 canvas. Needs at least two values. */
export function trendGeometry(values: readonly number[]) {
  const n = values.length;
  const low = Math.min(...values);
  const rawSpan = Math.max(...values) - low;
  const span = rawSpan || 1;
  const x = (i: number) => 8 + (504 * i) / (n - 1);
  const y = (v: number) => 172 - ((v - low) / span) * 148;
  const points = values.map((v, i) => ({ x: x(i), y: y(v) }));
  const line = points.map((p, i) => `${i === 0 ? "M" : "L"}${f1(p.x)},${f1(p.y)}`).join(" ");
  const area = `${line} L${f1(points[n - 1].x)},180 L${f1(points[0].x)},180 Z`;
  // lines sit at fixed fractions of the height; labels follow the real spread, so equal scores label alike
  const grid = [0, 0.34, 0.67, 1].map((k) => ({ value: low + k * rawSpan, y: 172 - k * 148 }));
  return { points, line, area, grid };
}

export function sectionPercent(exam: string, score: number | null | undefined): number {
  if (typeof score !== "number") return 0;
  return roundHalfUp((score / (exam === "ACT" ? 36 : 800)) * 100);
}

export function bestDifficulty(by: ProgressSummary["byDifficulty"]): { name: string; pct: number } | null {
  let best: { name: string; pct: number } | null = null;
  for (const name of ["Easy", "Medium", "Hard"] as const) {
    const t = by[name];
    if (t.t === 0) continue;
    const pct = roundHalfUp((t.c / t.t) * 100);
    if (!best || pct > best.pct) best = { name, pct };
  }
  return best;
}

export function scoreDelta(scores: readonly number[]): number | null {
  return scores.length >= 2 ? scores[scores.length - 1] - scores[0] : null;
}

export function shortDate(when: string | null | undefined): string {
  const d = when ? new Date(when) : null;
  return d && !Number.isNaN(d.getTime()) ? d.toLocaleDateString("en-US", { month: "short", day: "numeric" }) : "";
}

export function firstName(profile: Record<string, unknown>, fallback: string): string {
  for (const k of ["full_name", "name"]) {
    const v = profile[k];
    if (typeof v === "string" && v.trim()) return v.trim().split(/\s+/)[0];
  }
  return fallback;
}
