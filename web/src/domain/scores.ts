// The seven score rules. Each place that scores uses its own fixed rule on purpose.
import { isMathDomain, looseAnswersMatch, scoringMatch, type AnswerEntry } from "./answers";
import { clamp, numberOrZero, roundHalfUp, roundToTens } from "./numbers";

// ---- 1. Runner result scale ----------------------------------------------------------------

export function runnerSectionScore(correct: number, questions: number): number | null {
  return questions > 0 ? roundToTens(200 + 600 * (correct / questions)) : null;
}

export function runnerSatTotal(rw: number | null, math: number | null): number {
  return (rw ?? 0) + (math ?? 0);
}

export function runnerActComposite(correct: number, questions: number): number | null {
  return questions > 0 ? roundHalfUp(1 + 35 * (correct / questions)) : null;
}

export function accuracyLine(correct: number, total: number) {
  return { correct, total, pct: total > 0 ? roundHalfUp((100 * correct) / total) : 0 };
}

// ---- 2. Result conversion (main app) -------------------------------------------------------

export type ResultKind = "full" | "blueprint" | "practice" | "play" | "review";

export interface ResultObject {
  correct: number;
  total: number;
  pct?: number;
  byDomain: Record<string, { c: number; t: number }>;
  answers?: AnswerEntry[];
  time?: number;
}

export interface ConvertedRecord {
  rw_score: number;
  math_score: number;
  composite_score: number;
  domain_scores: Record<string, unknown>;
  total_time_seconds: number;
  answers: AnswerEntry[];
}

export function snap(x: number, low: number, high: number, step: number): number {
  return clamp(step * roundHalfUp(x / step), low, high);
}

export function convertResult(result: ResultObject, examName: string, kind: ResultKind = "practice"): ConvertedRecord {
  let mc = 0, mt = 0, vc = 0, vt = 0;
  for (const [domain, tally] of Object.entries(result.byDomain ?? {})) {
    if (isMathDomain(domain)) {
      mc += tally.c;
      mt += tally.t;
    } else {
      vc += tally.c;
      vt += tally.t;
    }
  }
  const overall = result.total > 0 ? result.correct / result.total : 0;
  const mathAcc = mt > 0 ? mc / mt : overall;
  const verbalAcc = vt > 0 ? vc / vt : overall;
  const act = examName === "ACT";
  const scores = act
    ? {
        rw_score: snap(1 + 35 * verbalAcc, 1, 36, 1),
        math_score: snap(1 + 35 * mathAcc, 1, 36, 1),
        composite_score: snap(1 + 35 * overall, 1, 36, 1),
      }
    : (() => {
        const rw = snap(200 + 600 * verbalAcc, 200, 800, 10);
        const math = snap(200 + 600 * mathAcc, 200, 800, 10);
        return { rw_score: rw, math_score: math, composite_score: rw + math };
      })();
  const domain_scores: Record<string, unknown> = { __exam: act ? "ACT" : "SAT", __kind: kind };
  for (const [domain, tally] of Object.entries(result.byDomain ?? {})) {
    domain_scores[domain] = { correct: tally.c, total: tally.t };
  }
  return {
    ...scores,
    domain_scores,
    total_time_seconds: result.time ?? 0,
    answers: result.answers ?? [],
  };
}

// ---- 3. Session page scale -----------------------------------------------------------------

export function difficultyWeight(difficulty: unknown): number {
  return difficulty === "Easy" ? 1 : difficulty === "Hard" ? 2 : 1.5;
}

export interface ScoredItem {
  answer: unknown;
  correct_answer: unknown;
  options?: unknown;
  difficulty?: unknown;
}

export function weightedRawScore(items: readonly ScoredItem[]): number {
  let raw = 0;
  for (const it of items) {
    if (scoringMatch(it.answer, it.correct_answer, it.options)) raw += difficultyWeight(it.difficulty);
  }
  return raw;
}

export function sessionSatSectionScore(module1Raw: number, module2Raw: number, higherPath: boolean): number {
  const r = module1Raw + module2Raw;
  const scaled = higherPath ? 200 + (600 * r) / 69.85 : 200 + (400 * r) / 62.7;
  return clamp(roundToTens(scaled), 200, 800);
}

export function sessionActSectionScore(correct: number, questions: number): number {
  if (questions <= 0) return 1;
  return clamp(roundHalfUp((35 * correct) / questions) + 1, 1, 36);
}

export function sessionActCorrect(items: readonly { answer: unknown; correct_answer: unknown }[]): number {
  return items.filter((i) => i.answer !== null && i.answer !== undefined && looseAnswersMatch(i.answer, i.correct_answer)).length;
}

export function actComposite(sections: readonly number[]): number {
  if (sections.length === 0) return 0;
  return roundHalfUp(sections.reduce((a, b) => a + b, 0) / sections.length);
}

// ---- 4. SAT calculator scale ---------------------------------------------------------------

const RW_POINTS: readonly [number, number][] = [[0, 200], [27, 500], [40, 600], [47, 680], [51, 730], [54, 800]];
const MATH_POINTS: readonly [number, number][] = [[0, 200], [22, 500], [33, 600], [38, 680], [41, 730], [44, 800]];

export const CALCULATOR_MODULE_SIZE = { rw: 27, math: 22 } as const;

function interpolate(points: readonly [number, number][], r: number): number {
  for (let i = 1; i < points.length; i++) {
    const [r1, s1] = points[i - 1];
    const [r2, s2] = points[i];
    if (r <= r2) return s1 + ((r - r1) / (r2 - r1)) * (s2 - s1);
  }
  return points[points.length - 1][1];
}

export function calculatorSection(section: "rw" | "math", module1: unknown, module2: unknown) {
  const size = CALCULATOR_MODULE_SIZE[section];
  const m1 = numberOrZero(module1);
  const raw = clamp(roundHalfUp(m1 + numberOrZero(module2)), 0, section === "rw" ? 54 : 44);
  let scaled = roundToTens(interpolate(section === "rw" ? RW_POINTS : MATH_POINTS, raw));
  const upper = m1 / size >= 0.65;
  if (!upper && scaled > 620) scaled = 620;
  return { raw, scaled, path: upper ? ("upper" as const) : ("lower" as const) };
}

// ---- 5. ACT calculator curve ---------------------------------------------------------------

const ACT_CURVE: readonly [number, number][] = [
  [0.97, 36], [0.93, 35], [0.9, 34], [0.86, 33], [0.82, 32], [0.78, 31], [0.74, 30], [0.7, 29],
  [0.66, 28], [0.62, 27], [0.58, 26], [0.54, 25], [0.5, 24], [0.45, 23], [0.41, 22], [0.37, 21],
  [0.33, 20], [0.29, 19], [0.25, 18], [0.21, 17], [0.17, 16], [0.13, 15], [0.1, 14], [0.07, 13],
];

export const ACT_SECTION_MAX = { english: 75, math: 60, reading: 40, science: 40 } as const;

export function actCurve(correct: unknown, max: number): number {
  const acc = clamp(max > 0 ? numberOrZero(correct) / max : 0, 0, 1);
  for (const [at, scale] of ACT_CURVE) if (acc >= at) return scale;
  return acc > 0 ? 12 : 1;
}

// ---- 6. Percentile tables and bands --------------------------------------------------------

function step<T>(table: readonly [number, T][], value: number, below: T): T {
  for (const [at, out] of table) if (value >= at) return out;
  return below;
}

export function satCalculatorPercentile(total: unknown): string {
  return step(
    [[1600, "99+%"], [1500, "98%"], [1400, "94%"], [1300, "87%"], [1200, "74%"], [1100, "59%"], [1000, "42%"], [900, "25%"], [800, "12%"], [700, "4%"], [600, "1%"]],
    numberOrZero(total),
    "<1%",
  );
}

export function satPercentilePage(total: unknown): number {
  return step(
    [[1550, 99], [1500, 98], [1450, 96], [1400, 94], [1350, 91], [1300, 87], [1250, 81], [1200, 74], [1150, 67], [1100, 58], [1050, 49], [1000, 40], [950, 31], [900, 23], [850, 16], [800, 10], [750, 6], [700, 3]],
    numberOrZero(total),
    1,
  );
}

export function satCalculatorTier(total: unknown): string {
  return step(
    [[1500, "Elite"], [1400, "Top 5%"], [1300, "Top 10%"], [1200, "Top 25%"], [1100, "Above average"], [1000, "National average"]],
    numberOrZero(total),
    "Building foundation",
  );
}

export function satPercentilePageTier(total: unknown): string {
  return step(
    [[1500, "Most selective (top ~1%)"], [1400, "Highly selective"], [1300, "Selective"], [1200, "Above average"], [1050, "Around national average"]],
    numberOrZero(total),
    "Building phase",
  );
}

export function sessionSatBand(composite: number): string {
  return step([[1500, "Top 1% 🏆"], [1400, "Top 5% 🎯"], [1300, "Top 10% 💪"], [1200, "Top 25% 📈"]], composite, "Keep going! 🔥");
}

export function sessionActBand(composite: number): string {
  return step([[32, "Elite range"], [28, "Strong range"], [24, "Competitive range"]], composite, "Keep building");
}

// ---- 7. SAT–ACT concordance ----------------------------------------------------------------

export const CONCORDANCE: readonly { act: number; lo: number; hi: number }[] = [
  [36, 1570, 1600], [35, 1530, 1560], [34, 1490, 1520], [33, 1450, 1480], [32, 1420, 1440], [31, 1390, 1410],
  [30, 1360, 1380], [29, 1330, 1350], [28, 1300, 1320], [27, 1260, 1290], [26, 1230, 1250], [25, 1200, 1220],
  [24, 1160, 1190], [23, 1130, 1150], [22, 1100, 1120], [21, 1060, 1090], [20, 1030, 1050], [19, 990, 1020],
  [18, 960, 980], [17, 920, 950], [16, 880, 910], [15, 830, 870], [14, 780, 820], [13, 730, 770],
  [12, 690, 720], [11, 650, 680], [10, 620, 640], [9, 590, 610],
].map(([act, lo, hi]) => ({ act, lo, hi }));

export function satToAct(total: unknown): number | null {
  const t = numberOrZero(total);
  if (t < 590 || t > 1600) return null;
  const inside = CONCORDANCE.find((r) => t >= r.lo && t <= r.hi);
  if (inside) return inside.act;
  let best = CONCORDANCE[0];
  let bestDist = Infinity;
  for (const r of CONCORDANCE) {
    const d = Math.abs(t - (r.lo + r.hi) / 2);
    if (d < bestDist) {
      best = r;
      bestDist = d;
    }
  }
  return best.act;
}

export function actToSat(composite: unknown): number | null {
  const a = roundHalfUp(numberOrZero(composite));
  const row = CONCORDANCE.find((r) => r.act === a);
  return row ? roundToTens((row.lo + row.hi) / 2) : null;
}
