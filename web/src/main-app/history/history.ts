// Rules of the History view: which records it lists, what a record row shows, the mistake
// filters, and the question look-up that fills its cards.
import type { AnswerEntry, QuestionId, QuestionRecord } from "@/domain/answers";
import type { ExamName } from "@/domain/exams";
import { roundHalfUp } from "@/domain/numbers";
import { recordExam, type ProgressSummary, type SessionRecord } from "@/domain/stats";
import type { ServiceReply } from "@/services/api";

export type MistakeItem = ProgressSummary["mistakeItems"][number];
export type LookupMap = Record<string, QuestionRecord>;
export type ReviewFn = (ids: QuestionId[]) => Promise<ServiceReply<Record<string, QuestionRecord>>>;

export function listedRecords(sessions: readonly SessionRecord[], exam: ExamName): SessionRecord[] {
  const act = exam === "ACT";
  return sessions.filter((r) => (recordExam(r) === "ACT") === act);
}

/** The record's answer entries; elements that are not objects are not entries. */
export function entriesOf(r: SessionRecord): AnswerEntry[] {
  return Array.isArray(r.answers) ? r.answers.filter((a) => a !== null && typeof a === "object") : [];
}

export function recordAccuracy(r: SessionRecord): number {
  const list = entriesOf(r);
  if (list.length === 0) return 0;
  return roundHalfUp((list.filter((a) => a?.is_correct === true).length / list.length) * 100);
}

/** Ids to look up for an opened record: entries without an id are left out. */
export function entryIds(r: SessionRecord): QuestionId[] {
  return entriesOf(r)
    .map((a) => a?.question_id)
    .filter((id): id is QuestionId => id !== undefined && id !== null && id !== "");
}

export function missBannerText(n: number): string {
  return `${n} question${n === 1 ? "" : "s"} you got wrong — redo them in learn mode.`;
}

export type StatusFilter = "all" | "wrong" | "skipped";
export interface MistakeFilters {
  status: StatusFilter;
  domain: string;
  difficulty: string;
}
export const NO_FILTERS: MistakeFilters = { status: "all", domain: "all", difficulty: "all" };

export function mistakeDomains(items: readonly MistakeItem[]): string[] {
  return [...new Set(items.map((i) => i.domain))];
}

export function filterMistakes(items: readonly MistakeItem[], f: MistakeFilters): MistakeItem[] {
  return items.filter(
    (i) => (f.status === "all" || i.status === f.status) && (f.domain === "all" || i.domain === f.domain) && (f.difficulty === "all" || i.difficulty === f.difficulty),
  );
}

export function entryFromMistake(item: MistakeItem): AnswerEntry {
  return { question_id: item.question_id, domain: item.domain, difficulty: item.difficulty, is_correct: false, answered: item.status === "wrong" };
}

export type Verdict = "correct" | "skipped" | "missed";

export function verdictOf(entry: AnswerEntry): Verdict {
  if (entry.is_correct === true) return "correct";
  return entry.answered === false ? "skipped" : "missed";
}

/** One look-up request; an empty list asks nothing and a failure counts as an empty map. */
export async function lookUp(review: ReviewFn, ids: readonly QuestionId[]): Promise<LookupMap> {
  if (ids.length === 0) return {};
  try {
    const reply = await review([...ids]);
    return reply.ok && reply.value && typeof reply.value === "object" ? reply.value : {};
  } catch {
    return {};
  }
}

export function recordFor(map: LookupMap, id: QuestionId | undefined | null): QuestionRecord | null {
  if (id === undefined || id === null || id === "") return null;
  const r = map[String(id)];
  return r && typeof r === "object" ? r : null;
}
