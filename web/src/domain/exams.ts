// Exam vocabulary, the two engines' forms, adaptive routing and timing.
import { SAT_MATH_DOMAINS, SAT_RW_DOMAINS, keepForChoiceViews, type QuestionId, type QuestionRecord } from "./answers";
import { roundHalfUp } from "./numbers";

export type ExamName = "Digital SAT" | "ACT";
export type ExamType = "SAT" | "ACT";
export type SessionExamKey = "sat" | "act";
export type Difficulty = "Easy" | "Medium" | "Hard";
export type Route = "Easy" | "Hard";

/** Any exam name other than exactly "ACT" is the Digital SAT. */
export function examNameOf(v: unknown): ExamName {
  return v === "ACT" ? "ACT" : "Digital SAT";
}

export function examTypeOf(name: unknown): ExamType {
  return name === "ACT" ? "ACT" : "SAT";
}

/** The session page compares its `exam` parameter with "act" ignoring case. */
export function sessionIsAct(examParam: string | null | undefined): boolean {
  return (examParam ?? "").toLowerCase() === "act";
}

export const SAT_SECTIONS = [
  { display: "Reading & Writing", key: "rw", module: "Reading_Writing", domains: SAT_RW_DOMAINS },
  { display: "Math", key: "math", module: "Math", domains: SAT_MATH_DOMAINS },
] as const;

export const ACT_TOPICS = {
  Math: ["Pre-Algebra / Elementary Algebra", "Intermediate Algebra / Coordinate Geometry", "Plane Geometry / Trigonometry"],
  English: ["Production of Writing", "Knowledge of Language", "Conventions of Standard English"],
  Reading: ["Key Ideas and Details", "Craft and Structure", "Integration of Knowledge and Ideas"],
  Science: ["Interpretation of Data", "Scientific Investigation", "Evaluation of Models, Inferences, and Experimental Results"],
} as const;

export interface ActSection {
  stage: "ACT_ENGLISH" | "ACT_MATH" | "ACT_READING" | "ACT_SCIENCE";
  key: "english" | "math" | "reading" | "science";
  label: string;
  section: "English" | "Math" | "Reading" | "Science";
  questions: number;
  seconds: number;
  letters: readonly string[];
}

export const ACT_SECTIONS: readonly ActSection[] = [
  { stage: "ACT_ENGLISH", key: "english", label: "ACT English", section: "English", questions: 75, seconds: 2700, letters: ["A", "B", "C", "D"] },
  { stage: "ACT_MATH", key: "math", label: "ACT Math", section: "Math", questions: 60, seconds: 3600, letters: ["A", "B", "C", "D", "E"] },
  { stage: "ACT_READING", key: "reading", label: "ACT Reading", section: "Reading", questions: 40, seconds: 2100, letters: ["A", "B", "C", "D"] },
  { stage: "ACT_SCIENCE", key: "science", label: "ACT Science", section: "Science", questions: 40, seconds: 2100, letters: ["A", "B", "C", "D"] },
];

// ---- Runner forms -------------------------------------------------------------------------

export interface RunnerModule {
  kind: "module";
  key: string;
  section: "rw" | "math" | "all";
  label: string;
  sub: string;
  count: number;
  minutes: number;
  tools: boolean;
  adaptive: boolean;
}
export interface RunnerBreak {
  kind: "break";
  label: "Break";
  minutes: number;
}
export type RunnerStep = RunnerModule | RunnerBreak;

const BREAK: RunnerBreak = { kind: "break", label: "Break", minutes: 10 };

export const SAT_RUNNER_FORM: readonly RunnerStep[] = [
  { kind: "module", key: "rw1", section: "rw", label: "Section 1: Reading and Writing", sub: "Module 1", count: 27, minutes: 32, tools: false, adaptive: false },
  { kind: "module", key: "rw2", section: "rw", label: "Section 1: Reading and Writing", sub: "Module 2 — Adaptive", count: 27, minutes: 32, tools: false, adaptive: true },
  BREAK,
  { kind: "module", key: "m1", section: "math", label: "Section 2: Math", sub: "Module 1", count: 22, minutes: 35, tools: true, adaptive: false },
  { kind: "module", key: "m2", section: "math", label: "Section 2: Math", sub: "Module 2 — Adaptive", count: 22, minutes: 35, tools: true, adaptive: true },
];

export const ACT_RUNNER_FORM: readonly RunnerStep[] = [
  { kind: "module", key: "e", section: "all", label: "English", sub: "Section 1", count: 40, minutes: 35, tools: false, adaptive: false },
  { kind: "module", key: "m", section: "all", label: "Mathematics", sub: "Section 2", count: 40, minutes: 50, tools: true, adaptive: false },
  BREAK,
  { kind: "module", key: "r", section: "all", label: "Reading", sub: "Section 3", count: 30, minutes: 30, tools: false, adaptive: false },
  { kind: "module", key: "s", section: "all", label: "Science", sub: "Section 4", count: 30, minutes: 30, tools: false, adaptive: false },
];

export function runnerForm(examName: unknown): readonly RunnerStep[] {
  return examName === "ACT" ? ACT_RUNNER_FORM : SAT_RUNNER_FORM;
}

export interface SampleQuery {
  count: number;
  exam: string;
  section?: string;
  difficulty?: string;
}

/** Query of the sample endpoint for a runner module; `routes` holds each section's route so far. */
export function runnerSampleQuery(step: RunnerModule, examName: string, routes: Partial<Record<string, Route>>): SampleQuery {
  const q: SampleQuery = { count: step.count, exam: examName };
  if (examName !== "ACT") q.section = step.section;
  const route = routes[step.section];
  if (step.adaptive && route) q.difficulty = route;
  return q;
}

/** Retry query after an empty reply: the same without difficulty, or none when none was sent. */
export function runnerRetryQuery(q: SampleQuery): SampleQuery | null {
  if (q.difficulty === undefined) return null;
  const { difficulty: _dropped, ...rest } = q;
  return rest;
}

/** The runner keeps the reply's order and drops records with fewer than two choices. */
export function runnerModuleQuestions<T extends QuestionRecord>(reply: T[] | undefined | null) {
  return (reply ?? []).map((r) => keepForChoiceViews(r)).filter((r): r is NonNullable<typeof r> => r !== null);
}

export function runnerRoute(correct: number, loaded: number): Route {
  const accuracy = loaded > 0 ? correct / loaded : 0;
  return accuracy >= 0.6 ? "Hard" : "Easy";
}

export function runnerCountdownSeconds(step: RunnerStep): number {
  return step.minutes * 60;
}

export function runnerTotals(form: readonly RunnerStep[]) {
  let questions = 0;
  let minutes = 0;
  let breakMinutes = 0;
  for (const s of form) {
    if (s.kind === "module") {
      questions += s.count;
      minutes += s.minutes;
    } else breakMinutes += s.minutes;
  }
  return { questions, minutes, breakMinutes };
}

// ---- Session page forms -------------------------------------------------------------------

export type SatStage = "RW_M1" | "RW_M2_Easy" | "RW_M2_Hard" | "BREAK" | "MATH_M1" | "MATH_M2_Easy" | "MATH_M2_Hard";
export type StageKey = SatStage | ActSection["stage"] | "COMPLETE";

export interface StageDef {
  key: StageKey;
  label: string;
  questions: number;
  seconds: number;
  section: "rw" | "math" | "act" | null;
  difficulty: Route | null;
  actSection?: ActSection["section"];
}

export const STAGES: Record<Exclude<StageKey, "COMPLETE">, StageDef> = {
  RW_M1: { key: "RW_M1", label: "Reading & Writing — Module 1", questions: 27, seconds: 1920, section: "rw", difficulty: null },
  RW_M2_Easy: { key: "RW_M2_Easy", label: "Reading & Writing — Module 2", questions: 27, seconds: 1920, section: "rw", difficulty: "Easy" },
  RW_M2_Hard: { key: "RW_M2_Hard", label: "Reading & Writing — Module 2", questions: 27, seconds: 1920, section: "rw", difficulty: "Hard" },
  BREAK: { key: "BREAK", label: "Break", questions: 0, seconds: 600, section: null, difficulty: null },
  MATH_M1: { key: "MATH_M1", label: "Math — Module 1", questions: 22, seconds: 2100, section: "math", difficulty: null },
  MATH_M2_Easy: { key: "MATH_M2_Easy", label: "Math — Module 2", questions: 22, seconds: 2100, section: "math", difficulty: "Easy" },
  MATH_M2_Hard: { key: "MATH_M2_Hard", label: "Math — Module 2", questions: 22, seconds: 2100, section: "math", difficulty: "Hard" },
  ...Object.fromEntries(
    ACT_SECTIONS.map((s) => [s.stage, { key: s.stage, label: s.label, questions: s.questions, seconds: s.seconds, section: "act", difficulty: null, actSection: s.section }]),
  ) as Record<ActSection["stage"], StageDef>,
};

export type Isolation = "Full Test" | "Reading & Writing Only" | "Math Only";
export type DifficultyOverride = "All" | "Easy" | "Hard";

/** Stage sequence with second modules unresolved ("RW_M2" / "MATH_M2" are filled by routing). */
export function sessionFlow(examParam: string | null | undefined, isolation: Isolation = "Full Test"): string[] {
  if (sessionIsAct(examParam)) return [...ACT_SECTIONS.map((s) => s.stage), "COMPLETE"];
  if (isolation === "Reading & Writing Only") return ["RW_M1", "RW_M2", "COMPLETE"];
  if (isolation === "Math Only") return ["MATH_M1", "MATH_M2", "COMPLETE"];
  return ["RW_M1", "RW_M2", "BREAK", "MATH_M1", "MATH_M2", "COMPLETE"];
}

/** Routing after a first module: absolute counts, whatever the module held. */
export function sessionRoute(stage: "RW_M1" | "MATH_M1", correct: number): { next: SatStage; higher: boolean } {
  if (stage === "RW_M1") return correct >= 15 ? { next: "RW_M2_Hard", higher: true } : { next: "RW_M2_Easy", higher: false };
  return correct >= 13 ? { next: "MATH_M2_Hard", higher: true } : { next: "MATH_M2_Easy", higher: false };
}

/** Query parameters of the question-fetch endpoint for a stage, in order. */
export function sessionFetchParams(stage: StageDef, override: DifficultyOverride = "All"): [string, string][] {
  const p: [string, string][] = [];
  if (stage.section === "act") {
    p.push(["examType", "ACT"], ["section", stage.actSection ?? ""]);
  } else {
    p.push(["examType", "SAT"]);
    for (const d of stage.section === "rw" ? SAT_RW_DOMAINS : SAT_MATH_DOMAINS) p.push(["domain", d]);
  }
  const difficulty = override !== "All" ? override : stage.difficulty;
  if (difficulty) p.push(["difficulty", difficulty]);
  p.push(["limit", String(Math.min(4 * stage.questions, 400))]);
  return p;
}

/** Fair shuffle (Fisher–Yates); the generator can be given for repeatable tests. */
export function shuffle<T>(list: readonly T[], random: () => number = Math.random): T[] {
  const a = list.slice();
  for (let i = a.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [a[i], a[j]] = [a[j], a[i]];
  }
  return a;
}

/**
 * Fill a stage from an already shuffled pool in three passes: never answered and unused, then
 * unused, then anything; a text already chosen is never chosen twice.
 */
export function fillStage<T extends { id: QuestionId; question_text?: string }>(
  shuffled: readonly T[],
  count: number,
  seenEver: ReadonlySet<string>,
  usedThisSession: ReadonlySet<string>,
): T[] {
  const chosen: T[] = [];
  const ids = new Set<string>();
  const texts = new Set<string>();
  const passes: ((q: T) => boolean)[] = [
    (q) => !seenEver.has(String(q.id)) && !usedThisSession.has(String(q.id)),
    (q) => !usedThisSession.has(String(q.id)),
    () => true,
  ];
  for (const ok of passes) {
    for (const q of shuffled) {
      if (chosen.length >= count) return chosen;
      const text = q.question_text ?? "";
      if (ids.has(String(q.id)) || texts.has(text) || !ok(q)) continue;
      chosen.push(q);
      ids.add(String(q.id));
      texts.add(text);
    }
  }
  return chosen;
}

/** Every question_id found in the answers of the student's records. */
export function seenSet(records: readonly { answers?: unknown }[]): Set<string> {
  const s = new Set<string>();
  for (const r of records) {
    if (!Array.isArray(r.answers)) continue;
    for (const a of r.answers) {
      if (a && typeof a === "object" && "question_id" in a) {
        const id = (a as { question_id: unknown }).question_id;
        if (id !== undefined && id !== null) s.add(String(id));
      }
    }
  }
  return s;
}

// ---- Timing -------------------------------------------------------------------------------

/** m:ss, as every countdown is shown. */
export function formatClock(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

export function runnerClockTone(secondsLeft: number): "normal" | "red" {
  return secondsLeft <= 60 ? "red" : "normal";
}

export function sessionClockTone(secondsLeft: number): "normal" | "amber" | "red" {
  return secondsLeft <= 60 ? "red" : secondsLeft <= 300 ? "amber" : "normal";
}

export function sessionShowsFiveMinuteBanner(secondsLeft: number): boolean {
  return secondsLeft <= 300;
}

export function expectedPace(stage: StageDef): number {
  return stage.questions > 0 ? roundHalfUp(stage.seconds / stage.questions) : 0;
}

export function timeLeftPerQuestion(secondsLeft: number, unanswered: number): number {
  return roundHalfUp(secondsLeft / (unanswered > 0 ? unanswered : 1));
}

/** The score calculator's route estimate and the Module 1 count shown for it. */
export function calculatorUpperPath(module1Correct: number, moduleSize: number): boolean {
  return moduleSize > 0 && module1Correct / moduleSize >= 0.65;
}

export function calculatorUpperPathThreshold(moduleSize: number): number {
  return Math.ceil(0.65 * moduleSize - 1e-9);
}

export const BLUEPRINT = { title: "Blueprint Diagnostic", count: 10, presentedAs: "~17 min" } as const;
