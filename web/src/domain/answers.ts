// Answer rules shared by every question view: choice prefixes, math delimiters,
// the three ways an answer is judged, and when a passage or a figure is shown.

export type QuestionId = number | string;

export interface QuestionRecord {
  id: QuestionId;
  question_text?: string;
  raw_original_text?: string | null;
  options?: unknown;
  correct_answer?: unknown;
  rationale?: string | null;
  domain?: string | null;
  difficulty?: string | null;
  is_spr?: boolean | null;
  image_url?: string | null;
  module?: string | null;
}

/** Short answer entry of the main app and the exam runner. */
export interface AnswerEntry {
  question_id: QuestionId;
  domain?: string | null;
  difficulty?: string | null;
  is_correct: boolean;
  answered?: boolean;
  time_seconds?: number;
  [extra: string]: unknown;
}

export const SAT_DOMAINS = [
  "Information and Ideas",
  "Craft and Structure",
  "Expression of Ideas",
  "Standard English Conventions",
  "Algebra",
  "Advanced Math",
  "Problem-solving and Data Analysis",
  "Geometry and Trigonometry",
] as const;

export const SAT_RW_DOMAINS = SAT_DOMAINS.slice(0, 4);
export const SAT_MATH_DOMAINS = SAT_DOMAINS.slice(4);
/** The main app lists Math first. */
export const SAT_DOMAINS_MATH_FIRST = [...SAT_MATH_DOMAINS, ...SAT_RW_DOMAINS];

export const ACT_DOMAINS = [
  "Pre-Algebra / Elementary Algebra",
  "Intermediate Algebra / Coordinate Geometry",
  "Plane Geometry / Trigonometry",
  "Production of Writing",
  "Knowledge of Language",
  "Conventions of Standard English",
  "Key Ideas and Details",
  "Craft and Structure",
  "Integration of Knowledge and Ideas",
  "Interpretation of Data",
  "Scientific Investigation",
  "Evaluation of Models, Inferences, and Experimental Results",
] as const;

export const SAT_MODULE_OF_DOMAIN: Record<string, "Reading_Writing" | "Math"> = Object.fromEntries(
  SAT_DOMAINS.map((d, i) => [d, i < 4 ? "Reading_Writing" : "Math"]),
);

export function toText(v: unknown): string {
  if (v === undefined || v === null) return "";
  return typeof v === "string" ? v : String(v);
}

const CHOICE_PREFIX = /^(?:Option\s+)?[A-HJa-hj][.)\-:]\s*/;
const PAREN_PREFIX = /^\([A-HJa-hj]\)\s*/;

export function stripChoicePrefix(text: string): string {
  return text.replace(CHOICE_PREFIX, "").replace(PAREN_PREFIX, "").trim();
}

const DOLLAR_STRETCH = /\${1,2}([^$]+)\${1,2}/g;

function unwrapDollars(text: string): string {
  return text.replace(DOLLAR_STRETCH, "$1");
}

export function stripMathDelimiters(text: string): string {
  return unwrapDollars(text).trim();
}

export function normalizeAnswer(v: unknown): string {
  return stripMathDelimiters(stripChoicePrefix(toText(v))).trim().toLowerCase();
}

export function answersMatch(a: unknown, b: unknown): boolean {
  return normalizeAnswer(a) === normalizeAnswer(b) || toText(a).trim() === toText(b).trim();
}

export function normalizeAnswerLoose(v: unknown): string {
  return stripMathDelimiters(stripChoicePrefix(toText(v))).replace(/\s+/g, " ").trim().toLowerCase();
}

export function looseAnswersMatch(answer: unknown, key: unknown): boolean {
  return normalizeAnswerLoose(answer) === normalizeAnswerLoose(key);
}

function scoringNormalize(v: unknown): string {
  return unwrapDollars(toText(v))
    .replace(/^(?:Option\s+)?[A-Da-d][.):\-]\s*/, "")
    .replace(/^\([A-Da-d]\)\s*/, "")
    .trim()
    .toLowerCase();
}

/** The full test's weighted raw score judges each answer with this match. */
export function scoringMatch(chosen: unknown, key: unknown, choices?: unknown): boolean {
  const c = toText(chosen).trim();
  const k = toText(key).trim();
  if (!c || !k) return false;
  const nk = scoringNormalize(k);
  if (scoringNormalize(c) === nk) return true;
  const list = Array.isArray(choices) ? choices : [];
  if (list.length === 0) return false;
  const pos = ["a", "b", "c", "d"].indexOf(c.toLowerCase());
  return pos >= 0 && pos < list.length && scoringNormalize(list[pos]) === nk;
}

export function choiceLetter(choice: unknown): string | null {
  const t = toText(choice).trim();
  const m = /^(?:option\s+)?([a-hj])(?:[.)\-:]|\s)/i.exec(t) ?? /^\(([a-hj])\)/i.exec(t);
  return m ? m[1].toUpperCase() : null;
}

export function correctChoiceIndex(rec: Pick<QuestionRecord, "options" | "correct_answer">): number {
  const opts = Array.isArray(rec.options) ? rec.options : [];
  return opts.findIndex((o) => answersMatch(o, rec.correct_answer));
}

export function keepForChoiceViews<T extends QuestionRecord>(rec: T): (T & { options: string[] }) | null {
  const options = Array.isArray(rec.options) ? rec.options.map((o) => stripChoicePrefix(toText(o))) : [];
  return options.length >= 2 ? { ...rec, options } : null;
}

function squash(s: string): string {
  return s.replace(/\s+/g, " ").trim().toLowerCase();
}

export function passageRepeatsQuestion(passage: unknown, question: unknown): boolean {
  const p0 = toText(passage);
  if (!p0) return true;
  const p = squash(p0);
  const q = squash(toText(question));
  if (p === q || q.includes(p)) return true;
  const qWords = q.split(" ");
  const pWords = new Set(p.split(" "));
  const shared = qWords.filter((w) => pWords.has(w)).length;
  return shared / qWords.length > 0.85 && p.length < q.length + 50;
}

export type PassageView = "session" | "runner" | "drill" | "play" | "topic" | "fullTest" | "fullTestReview";

/** Whether a record's raw_original_text is shown as a separate passage in a view. */
export function showsPassage(view: PassageView, rec: Pick<QuestionRecord, "raw_original_text" | "question_text">): boolean {
  const raw = rec.raw_original_text;
  const t = toText(raw).trim();
  switch (view) {
    case "session":
    case "runner":
      return t.length > 40 && t.toLowerCase() !== toText(rec.question_text).trim().toLowerCase();
    case "drill":
    case "play":
      return t.length > 30;
    case "topic":
      return t.length > 10;
    case "fullTest":
      return t.length > 30 && !passageRepeatsQuestion(raw, rec.question_text);
    case "fullTestReview":
      return raw !== undefined && raw !== null && !passageRepeatsQuestion(raw, rec.question_text);
  }
}

const FIGURE_WORDS = [
  "figure", "graph", "diagram", "table", "coordinate", "triangle", "circle", "rectangle",
  "quadrilateral", "polygon", "shown below", "the figure shows", "refer to", "based on the",
  "line segment", "scatter", "bar chart", "histogram", "plot",
];
const FIGURE_PATTERN = new RegExp(`\\b(?:${FIGURE_WORDS.map((w) => w.replace(/ /g, "\\s+")).join("|")})\\b`, "i");

export function needsFigure(text: unknown): boolean {
  return FIGURE_PATTERN.test(toText(text));
}

export type Tone = "success" | "warning" | "danger";

export function difficultyTone(difficulty: unknown): Tone {
  return difficulty === "Hard" ? "danger" : difficulty === "Medium" ? "warning" : "success";
}

const MATH_WORDS = /math|algebra|geometr|trig|data analysis/i;

export function isMathDomain(domain: unknown): boolean {
  const d = toText(domain);
  return (SAT_MATH_DOMAINS as readonly string[]).includes(d) || MATH_WORDS.test(d);
}

export const CHOICE_LETTERS = {
  session: ["A", "B", "C", "D", "E", "F"],
  runner: ["A", "B", "C", "D", "E"],
  drill: ["A", "B", "C", "D"],
} as const;

/** Label of the choice at a position; beyond a view's list there is none. */
export function positionLetter(view: keyof typeof CHOICE_LETTERS | "letterForm", index: number): string | null {
  if (view === "letterForm") return String.fromCharCode(65 + index);
  return CHOICE_LETTERS[view][index] ?? null;
}

/** Letter-form views (topic practice, game modes) hide a leading "a)"…"d)" at display. */
export function stripLetterFormPrefix(choice: unknown): string {
  return toText(choice).replace(/^[a-dA-D][).\-]\s*/, "");
}

/** Letter-form judging: the chosen letter must equal the key exactly. */
export function letterMatches(chosenLetter: string, key: unknown): boolean {
  return chosenLetter === toText(key);
}

/** Topic practice typed answers: the trimmed input equals the key exactly. */
export function typedMatchesExactly(input: string, key: unknown): boolean {
  return input.trim() === toText(key);
}
