// Statistics over saved results: the main app's progress summary and the standalone pages' rules.
import type { AnswerEntry } from "./answers";
import { DAY_MS, WEEK_MS, dayKey, localMidnight, parseInstant, shiftDay } from "./dates";
import { positiveNumber, positiveNumeric, roundHalfUp, clamp } from "./numbers";

export interface SessionRecord {
  id?: number | string;
  user_id?: string;
  completed_at?: string | null;
  exam_type?: string | null;
  rw_score?: number | null;
  math_score?: number | null;
  composite_score?: number | null;
  rw_higher_path?: boolean | null;
  math_higher_path?: boolean | null;
  act_english_score?: number | null;
  act_math_score?: number | null;
  act_reading_score?: number | null;
  act_science_score?: number | null;
  act_composite_score?: number | null;
  total_time_seconds?: number | null;
  answers?: AnswerEntry[] | null;
  domain_scores?: Record<string, unknown> | null;
}

export type Profile = Record<string, unknown>;

export function recordExam(r: SessionRecord): "SAT" | "ACT" {
  const ds = r.domain_scores;
  const v = ds && typeof ds === "object" && "__exam" in ds ? ds.__exam : r.exam_type ?? "SAT";
  return v === "ACT" ? "ACT" : "SAT";
}

export function recordKind(r: SessionRecord): string {
  const ds = r.domain_scores;
  const k = ds && typeof ds === "object" && "__kind" in ds ? ds.__kind : undefined;
  return typeof k === "string" ? k : "full";
}

export function composite(r: SessionRecord | null | undefined): number {
  return typeof r?.composite_score === "number" ? r.composite_score : 0;
}

function answersOf(r: SessionRecord): AnswerEntry[] {
  return Array.isArray(r.answers) ? r.answers : [];
}

function numberField(v: unknown): number {
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

export interface Tally {
  name: string;
  correct: number;
  total: number;
}

/**
 * Sum domain tallies in first-met order, skipping metadata keys and non-object values.
 * The main app also accepts the short keys c and t.
 */
export function tallyDomains(records: readonly SessionRecord[], acceptShort: boolean): Tally[] {
  const map = new Map<string, Tally>();
  for (const r of records) {
    const ds = r.domain_scores;
    if (!ds || typeof ds !== "object") continue;
    for (const [name, v] of Object.entries(ds)) {
      if (name.startsWith("__") || !v || typeof v !== "object" || Array.isArray(v)) continue;
      const o = v as Record<string, unknown>;
      const c = "correct" in o ? numberField(o.correct) : acceptShort ? numberField(o.c) : 0;
      const t = "total" in o ? numberField(o.total) : acceptShort ? numberField(o.t) : 0;
      const cur = map.get(name) ?? { name, correct: 0, total: 0 };
      cur.correct += c;
      cur.total += t;
      map.set(name, cur);
    }
  }
  return [...map.values()];
}

export function tallyPercent(t: Tally): number {
  return t.total > 0 ? roundHalfUp((t.correct / t.total) * 100) : 0;
}

/** Stable ascending sort by percent. */
function byPercent<T extends { pct: number }>(list: T[]): T[] {
  return list.map((x, i) => ({ x, i })).sort((a, b) => a.x.pct - b.x.pct || a.i - b.i).map((e) => e.x);
}

export const DOMAIN_PALETTE = ["#0054F0", "#009CFC", "#1FA9FF", "#F5A524", "#6E56CF", "#8B7BE8", "#11A150", "#2DB46B"];

/** Day streak: from today (or yesterday when today has none) back while each day has a record. */
export function dayStreak(records: readonly SessionRecord[], now: Date): number {
  const days = new Set<string>();
  for (const r of records) {
    const d = parseInstant(r.completed_at);
    if (d) days.add(dayKey(d));
  }
  let day = days.has(dayKey(now)) ? now : shiftDay(now, -1);
  let n = 0;
  while (days.has(dayKey(day))) {
    n++;
    day = shiftDay(day, -1);
  }
  return n;
}

/** Canonical text of a whole number usable as an array index. */
function isIndexKey(k: string): boolean {
  return /^(?:0|[1-9]\d*)$/.test(k) && Number(k) <= 4294967294;
}

export interface ProgressSummary {
  has: boolean;
  count: number;
  total: number;
  monthCount: number;
  streak: number;
  predicted: number;
  first: number;
  best: number;
  lift: number;
  domains: [string, number, string][];
  weak: string | null;
  answered: number;
  correct: number;
  accuracy: number;
  target: number;
  max: number;
  toGoal: number;
  days: number | null;
  sections: [string, number | null][];
  recent: { score: number; when: string | null | undefined }[];
  trend: { score: number; when: string | null | undefined; rw: number | null | undefined; math: number | null | undefined }[];
  hours: number;
  activity: Record<string, number>;
  byDifficulty: Record<"Easy" | "Medium" | "Hard", { c: number; t: number }>;
  misses: string[];
  mistakeItems: { question_id: string; domain: string; difficulty: string; status: "skipped" | "wrong" }[];
  seen: string[];
  todayAnswered: number;
  weekXp: number;
  latest: SessionRecord | null;
}

export function buildProgressSummary(
  records: readonly SessionRecord[],
  profile: Profile | null | undefined,
  exam: string,
  now: Date = new Date(),
): ProgressSummary {
  const P = profile ?? {};
  const act = exam === "ACT";
  const E = records.filter((r) => (recordExam(r) === "ACT") === act);
  const scoredKinds = E.filter((r) => ["full", "blueprint"].includes(recordKind(r)));
  const S = scoredKinds.length > 0 ? scoredKinds : E;
  const latest = S[0] ?? null;
  const oldest = S.length > 0 ? S[S.length - 1] : null;
  const predicted = composite(latest);
  const first = composite(oldest);
  const best = S.reduce((m, r) => Math.max(m, composite(r)), 0);

  const domains = byPercent(tallyDomains(E, true).map((t) => ({ name: t.name, pct: tallyPercent(t) }))).map(
    (d, i) => [d.name, d.pct, DOMAIN_PALETTE[i % 8]] as [string, number, string],
  );

  let answered = 0;
  let correct = 0;
  const byDifficulty = { Easy: { c: 0, t: 0 }, Medium: { c: 0, t: 0 }, Hard: { c: 0, t: 0 } };
  const todayKey = dayKey(now);
  let todayAnswered = 0;
  let weekA = 0;
  let weekC = 0;
  const activity: Record<string, number> = {};
  for (const r of E) {
    const list = answersOf(r);
    const when = parseInstant(r.completed_at);
    answered += list.length;
    for (const a of list) {
      if (a?.is_correct === true) correct++;
      const d = a?.difficulty;
      if (d === "Easy" || d === "Medium" || d === "Hard") {
        byDifficulty[d].t++;
        if (a.is_correct === true) byDifficulty[d].c++;
      }
    }
    if (when) {
      const k = dayKey(when);
      activity[k] = (activity[k] ?? 0) + 1;
      if (k === todayKey) todayAnswered += list.length;
      if (when.getTime() >= now.getTime() - WEEK_MS) {
        weekA += list.length;
        weekC += list.filter((a) => a?.is_correct === true).length;
      }
    }
  }

  const targetRaw = positiveNumeric(act ? P.targetACT : P.targetSAT) ?? positiveNumeric(P.target);
  const target = targetRaw ?? (act ? 34 : 1550);
  const testDay = localMidnight(P.testDate);
  const days = testDay ? Math.max(0, Math.ceil((testDay.getTime() - now.getTime()) / DAY_MS)) : null;

  const latestAnswers = new Map<string, AnswerEntry>();
  for (const r of E) {
    for (const a of answersOf(r)) {
      const id = a?.question_id;
      if (id === undefined || id === null || id === "") continue;
      const key = String(id);
      if (!latestAnswers.has(key)) latestAnswers.set(key, a);
    }
  }
  const keys = [...latestAnswers.keys()];
  const seen = [
    ...keys.filter(isIndexKey).sort((a, b) => Number(a) - Number(b)),
    ...keys.filter((k) => !isIndexKey(k)),
  ];
  const misses = seen.filter((k) => latestAnswers.get(k)!.is_correct === false);
  const mistakeItems = misses.map((k) => {
    const a = latestAnswers.get(k)!;
    return {
      question_id: k,
      domain: (a.domain as string) || "Other",
      difficulty: (a.difficulty as string) || "Medium",
      status: a.answered === false ? ("skipped" as const) : ("wrong" as const),
    };
  });

  const thisMonth = (d: Date) => d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth();

  return {
    has: E.length > 0,
    count: scoredKinds.length,
    total: records.length,
    monthCount: records.filter((r) => {
      const d = parseInstant(r.completed_at);
      return recordKind(r) === "full" && d !== null && thisMonth(d);
    }).length,
    streak: dayStreak(records, now),
    predicted,
    first,
    best,
    lift: predicted - first,
    domains,
    weak: domains.length > 0 ? domains[0][0] : null,
    answered,
    correct,
    accuracy: answered > 0 ? roundHalfUp((correct / answered) * 100) : 0,
    target,
    max: act ? 36 : 1600,
    toGoal: predicted > 0 ? Math.min(99, roundHalfUp((predicted / target) * 100)) : 0,
    days,
    sections: act
      ? [["English", latest ? latest.rw_score ?? null : null], ["Math", latest ? latest.math_score ?? null : null]]
      : [["R&W", latest ? latest.rw_score ?? null : null], ["Math", latest ? latest.math_score ?? null : null]],
    recent: E.slice(0, 3).map((r) => ({ score: composite(r), when: r.completed_at })),
    trend: S.slice().reverse().map((r) => ({ score: composite(r), when: r.completed_at, rw: r.rw_score, math: r.math_score })),
    hours: positiveNumber(P.hours) ?? positiveNumber(P.weeklyHours) ?? 8,
    activity,
    byDifficulty,
    misses,
    mistakeItems,
    seen,
    todayAnswered,
    weekXp: 10 * weekA + 5 * weekC,
    latest,
  };
}

// ---- Standalone pages ----------------------------------------------------------------------

/** Rule 2: best composite; `emptyAs` is 0 on /dashboard, /analytics, /ai-coach and null on /history. */
export function bestComposite(records: readonly SessionRecord[], emptyAs: 0 | null = 0): number | null {
  if (records.length === 0) return emptyAs;
  return records.reduce((m, r) => Math.max(m, composite(r)), -Infinity);
}

export function averageComposite(records: readonly SessionRecord[]): number {
  if (records.length === 0) return 0;
  return roundHalfUp(records.reduce((s, r) => s + composite(r), 0) / records.length);
}

/** Newest first: newest minus second newest, when both exist. */
export function lastVersusPrevious(newestFirst: readonly SessionRecord[]): number | null {
  return newestFirst.length >= 2 ? composite(newestFirst[0]) - composite(newestFirst[1]) : null;
}

/** Per-test change against the next older test of a newest-first list (none for the oldest). */
export function perTestChanges(newestFirst: readonly SessionRecord[]): (number | null)[] {
  return newestFirst.map((r, i) => (i + 1 < newestFirst.length ? composite(r) - composite(newestFirst[i + 1]) : null));
}

export function changeSinceFirst(newest: SessionRecord | undefined, oldest: SessionRecord | undefined): number {
  return newest && oldest ? composite(newest) - composite(oldest) : 0;
}

// Rule 3 ----------------------------------------------------------------------------------

export function dashboardLowestDomain(records: readonly SessionRecord[]): Tally | null {
  let best: Tally | null = null;
  let bestRate = Infinity;
  for (const t of tallyDomains(records, false)) {
    const rate = t.total > 0 ? t.correct / t.total : 0;
    if (rate < bestRate) {
      best = t;
      bestRate = rate;
    }
  }
  return best;
}

const DASHBOARD_MASTERY_KEYS = ["Algebra", "Advanced Math", "Problem Solving", "Geometry", "Reading", "Writing"];

export function dashboardMastery(records: readonly SessionRecord[]): { name: string; pct: number }[] {
  const tallies = new Map(tallyDomains(records, false).map((t) => [t.name, t]));
  const out: { name: string; pct: number }[] = [];
  for (const name of DASHBOARD_MASTERY_KEYS) {
    const t = tallies.get(name);
    if (!t || t.total <= 0) continue;
    const pct = roundHalfUp((t.correct / t.total) * 100);
    if (pct > 0) out.push({ name, pct });
  }
  return out;
}

export function historyWeakestFocus(records: readonly SessionRecord[]): { name: string; pct: number } {
  let pick: { name: string; pct: number } | null = null;
  let lowest = 100;
  for (const t of tallyDomains(records, false)) {
    if (t.total < 5) continue;
    const pct = tallyPercent(t);
    if (pct < lowest) {
      lowest = pct;
      pick = { name: t.name, pct };
    }
  }
  return pick ?? { name: "Not enough data", pct: 100 };
}

export const HISTORY_DOMAINS = [
  "Algebra", "Advanced Math", "Problem-solving and Data Analysis", "Geometry and Trigonometry",
  "Information and Ideas", "Craft and Structure", "Expression of Ideas", "Standard English Conventions",
];

/** Per-domain view of /history: null percent means "Not attempted". */
export function historyPerDomain(records: readonly SessionRecord[]) {
  const tallies = new Map(tallyDomains(records, false).map((t) => [t.name, t]));
  return HISTORY_DOMAINS.map((name) => {
    const t = tallies.get(name) ?? { name, correct: 0, total: 0 };
    return { ...t, pct: t.total > 0 ? tallyPercent(t) : null };
  });
}

export interface AnalyticsDomain extends Tally {
  pct: number;
  avgTime: number;
}

/** /analytics: tallies plus answer times; ascending by percent (weakest first, strongest last). */
export function analyticsDomains(records: readonly SessionRecord[]): AnalyticsDomain[] {
  const tallies = tallyDomains(records, false);
  const byName = new Map(tallies.map((t) => [t.name, t]));
  const times = new Map<string, number[]>();
  for (const r of records) {
    for (const a of answersOf(r)) {
      const d = a?.domain;
      const s = a?.time_seconds;
      if (!d || typeof s !== "number" || s === 0) continue;
      if (!byName.has(d)) {
        const t = { name: d, correct: 0, total: 0 };
        byName.set(d, t);
        tallies.push(t);
      }
      const list = times.get(d) ?? [];
      list.push(s);
      times.set(d, list);
    }
  }
  return byPercent(
    tallies.map((t) => {
      const list = times.get(t.name) ?? [];
      return { ...t, pct: tallyPercent(t), avgTime: list.length ? roundHalfUp(list.reduce((a, b) => a + b, 0) / list.length) : 0 };
    }),
  );
}

export function analyticsTimeRanking(domains: readonly AnalyticsDomain[]): AnalyticsDomain[] {
  return domains
    .map((d, i) => ({ d, i }))
    .sort((a, b) => b.d.avgTime - a.d.avgTime || a.i - b.i)
    .slice(0, 6)
    .map((e) => e.d);
}

export function studyPlanDomains(records: readonly SessionRecord[]) {
  return byPercent(tallyDomains(records, false).map((t) => ({ ...t, pct: tallyPercent(t) }))).map((d) => ({
    ...d,
    band: d.pct < 50 ? ("weak" as const) : d.pct < 75 ? ("middle" as const) : ("strong" as const),
  }));
}

export function coachDomains(records: readonly SessionRecord[]) {
  const list = byPercent(
    tallyDomains(records, false)
      .filter((t) => t.total > 0)
      .map((t) => ({ ...t, pct: tallyPercent(t) })),
  );
  return {
    domains: list,
    weak: list.filter((d) => d.pct < 65).map((d) => d.name),
    strong: list.filter((d) => d.pct >= 80).map((d) => d.name),
  };
}

// Rules 4 and 5 ---------------------------------------------------------------------------

export function dashboardStreak(records: readonly SessionRecord[], now: Date): number {
  const days = [...new Set(records.map((r) => parseInstant(r.completed_at)).filter((d): d is Date => d !== null).map(dayKey))]
    .sort()
    .reverse();
  if (days.length === 0) return 0;
  const today = dayKey(now);
  const yesterday = dayKey(shiftDay(now, -1));
  if (days[0] !== today && days[0] !== yesterday) return 0;
  let n = 1;
  let expected = shiftDay(localMidnight(days[0])!, -1);
  for (let i = 1; i < days.length; i++) {
    if (days[i] !== dayKey(expected)) break;
    n++;
    expected = shiftDay(expected, -1);
  }
  return n;
}

export function testsThisWeek(records: readonly SessionRecord[], now: Date): number {
  return records.filter((r) => {
    const d = parseInstant(r.completed_at);
    return d !== null && now.getTime() - d.getTime() < WEEK_MS;
  }).length;
}

// Rule 6 ----------------------------------------------------------------------------------

export const MAIN_GRID_COLOURS = ["var(--bg-muted)", "#BBD0FF", "#5B8DFF", "#0054F0", "#0639A3"];
export const DASHBOARD_GRID_COLOURS = ["#EDF1F7", "#0054F030", "#0054F065", "#0054F0"];

export interface GridCell {
  day: string;
  count: number;
  level: number;
  colour: string;
}

/** 98 days ending today, 14 columns of 7 days, oldest column first, oldest day on top. */
export function mainActivityGrid(activity: Record<string, number>, now: Date): GridCell[][] {
  const columns: GridCell[][] = [];
  for (let c = 0; c < 14; c++) {
    const col: GridCell[] = [];
    for (let r = 0; r < 7; r++) {
      const day = dayKey(shiftDay(now, -97 + c * 7 + r));
      const n = activity[day] ?? 0;
      const level = n <= 0 ? 0 : n === 1 ? 2 : n === 2 ? 3 : 4;
      col.push({ day, count: n, level, colour: MAIN_GRID_COLOURS[level] });
    }
    columns.push(col);
  }
  return columns;
}

/** 84 days ending today (83 days ago first), row by row in 12 columns. */
export function dashboardActivityGrid(records: readonly SessionRecord[], now: Date): GridCell[] {
  const counts: Record<string, number> = {};
  for (const r of records) {
    const d = parseInstant(r.completed_at);
    if (d) counts[dayKey(d)] = (counts[dayKey(d)] ?? 0) + 1;
  }
  const cells: GridCell[] = [];
  for (let i = 83; i >= 0; i--) {
    const day = dayKey(shiftDay(now, -i));
    const n = counts[day] ?? 0;
    const level = Math.min(n, 3);
    cells.push({ day, count: n, level, colour: DASHBOARD_GRID_COLOURS[level] });
  }
  return cells;
}

// Rule 7 ----------------------------------------------------------------------------------

export function dashboardPredictiveRange(best: number): [number, number] | null {
  return best > 0 ? [Math.min(1600, best + 30), Math.min(1600, best + 80)] : null;
}

/** Least-squares projection of the next score (oldest first); at least three records. */
export function analyticsProjection(oldestFirst: readonly SessionRecord[]): number | null {
  const n = oldestFirst.length;
  if (n < 3) return null;
  const scores = oldestFirst.map(composite);
  const m = (n + 1) / 2;
  const mean = scores.reduce((a, b) => a + b, 0) / n;
  let num = 0;
  let den = 0;
  scores.forEach((s, k) => {
    const i = k + 1;
    num += (i - m) * (s - mean);
    den += (i - m) ** 2;
  });
  const b = den === 0 ? 0 : num / den;
  return roundHalfUp(clamp(b * (n + 1) + (mean - b * m), 400, 1600));
}

// Rule 8 ----------------------------------------------------------------------------------

export function mainTrendLabel(trend: readonly { score: unknown }[]): "improving" | "refocus needed" | "steady" | null {
  const s = trend.map((t) => t.score).filter((x): x is number => typeof x === "number" && x > 0);
  if (s.length < 2) return null;
  const delta = s[s.length - 1] - s[0];
  return delta > 0 ? "improving" : delta < 0 ? "refocus needed" : "steady";
}

export function coachRecentTrend(newestFirst: readonly SessionRecord[]): "improving" | "declining" | "stable" | "insufficient_data" {
  if (newestFirst.length < 3) return "insufficient_data";
  const a = composite(newestFirst[0]);
  const c = composite(newestFirst[2]);
  return a > c + 20 ? "improving" : a < c - 20 ? "declining" : "stable";
}

// Rule 9 ----------------------------------------------------------------------------------

export function historyPercentile(best: number | null): number {
  const b = best ?? 0;
  if (b >= 1550) return 99;
  if (b >= 1500) return 98;
  if (b >= 1400) return 93;
  if (b >= 1300) return 84;
  if (b >= 1200) return 73;
  if (b >= 1100) return 59;
  if (b >= 1000) return 43;
  return b > 0 ? 25 : 0;
}

// Rule 10 ---------------------------------------------------------------------------------

export type BandTone = "brand" | "success" | "warning" | "danger" | "neutral";

export function dashboardRating(c: number): { label: string; tone: BandTone } {
  if (c >= 1500) return { label: "Excellent", tone: "brand" };
  if (c >= 1400) return { label: "Strong", tone: "success" };
  if (c >= 1300) return { label: "Good", tone: "warning" };
  return { label: "Building", tone: "neutral" };
}

export function historyCompositeTone(c: number): BandTone {
  const f = c / 1600;
  return f >= 0.88 ? "success" : f >= 0.75 ? "brand" : f >= 0.6 ? "warning" : "danger";
}

/** Accuracy colour bands: /history and the chart bars use 55 for amber, /analytics and /study-plan 50. */
export function accuracyTone(pct: number, page: "history" | "charts" | "analytics" | "studyPlan"): BandTone {
  const amberFrom = page === "history" || page === "charts" ? 55 : 50;
  return pct >= 75 ? "success" : pct >= amberFrom ? "warning" : "danger";
}

// Rule 11 ---------------------------------------------------------------------------------

export function analyticsStudyMinutes(records: readonly SessionRecord[]): number {
  return roundHalfUp(records.reduce((s, r) => s + numberField(r.total_time_seconds), 0) / 60);
}

export function analyticsAvgPerQuestion(records: readonly SessionRecord[]): number {
  const answers = records.reduce((s, r) => s + answersOf(r).length, 0);
  if (answers === 0) return 0;
  return roundHalfUp(records.reduce((s, r) => s + numberField(r.total_time_seconds), 0) / answers);
}

export function coachAverageTime(records: readonly SessionRecord[]): number {
  if (records.length === 0) return 0;
  return roundHalfUp(records.reduce((s, r) => s + numberField(r.total_time_seconds), 0) / records.length);
}

/** 754 → "12m 34s". */
export function historyDuration(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}m ${String(s % 60).padStart(2, "0")}s`;
}

// Rule 12 ---------------------------------------------------------------------------------

export function analyticsByDifficulty(records: readonly SessionRecord[]): { difficulty: string; pct: number }[] {
  return (["Easy", "Medium", "Hard"] as const).map((difficulty) => {
    let c = 0;
    let t = 0;
    for (const r of records) {
      for (const a of answersOf(r)) {
        if (a?.difficulty !== difficulty) continue;
        t++;
        if (a.is_correct === true) c++;
      }
    }
    return { difficulty, pct: t > 0 ? roundHalfUp((c / t) * 100) : 0 };
  });
}
