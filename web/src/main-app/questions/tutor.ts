// Texts the explanation panel builds and the fixed sentences it shows for failures.
import { positionLetter } from "@/domain/answers";
import type { ExplainOption, ServiceApi } from "@/services/api";

export interface Explanation {
  overall?: string;
  options: ExplainOption[];
}

export const EXPLAIN_FAILED = "Could not reach Ivrel — try again.";
export const EXPLAIN_EMPTY = "Could not explain right now.";
export const CHAT_FAILED = "Could not reach Ivrel — try again.";
export const CHAT_EMPTY = "Try again in a second.";

export interface PanelQuestion {
  questionText: string;
  options: string[];
  correctIndex: number;
  domain: string;
  difficulty: string;
  exam: string;
}

export function tutorSystemMessage(q: Pick<PanelQuestion, "questionText" | "options" | "correctIndex"> & { exam?: string | null }): string {
  const opts = q.options.map((o, i) => `${positionLetter("runner", i) ?? String(i + 1)}. ${o}`).join(" | ");
  const key = q.correctIndex >= 0 ? positionLetter("runner", q.correctIndex) : null;
  // without a matching choice there is no letter to name; say so rather than guess
  const last = key ? `Correct answer: ${key}.` : "Correct answer: not among the listed choices.";
  return `The student is looking at this ${q.exam || "SAT"} question:\n"${q.questionText}"\nOptions: ${opts}\n${last}`;
}

export async function fetchExplanation(api: Pick<ServiceApi, "explain">, q: PanelQuestion): Promise<Explanation> {
  const r = await api.explain(q);
  if (!r.ok) return { overall: EXPLAIN_FAILED, options: [] };
  if (r.value.options) return { overall: r.value.overall || undefined, options: r.value.options };
  return { overall: r.value.error || EXPLAIN_EMPTY, options: [] };
}

export function isCorrectVerdict(verdict: unknown): boolean {
  return typeof verdict === "string" && verdict.toLowerCase() === "correct";
}

export function explanationLetter(item: { letter?: string }, index: number): string {
  return item.letter || positionLetter("runner", index) || String.fromCharCode(65 + index);
}
