// The exam runner's rules without the screen: loading a module, finishing it, moving through
// the form, the result scale and the result object handed to the main app.
import { answersMatch, type AnswerEntry } from "@/domain/answers";
import {
  runnerCountdownSeconds,
  runnerModuleQuestions,
  runnerRetryQuery,
  runnerRoute,
  runnerSampleQuery,
  type Route,
  type RunnerModule,
  type RunnerStep,
} from "@/domain/exams";
import { accuracyLine, runnerActComposite, runnerSatTotal, runnerSectionScore } from "@/domain/scores";
import type { ServiceApi } from "@/services/api";
import type { SessionResult } from "../types";
import type { ChoiceQuestion } from "../questions/sourcing";

export interface Tally {
  /** section key → correct and questions loaded, over every module of the section */
  sections: Record<string, { correct: number; questions: number }>;
  routes: Partial<Record<string, Route>>;
  byDomain: Record<string, { c: number; t: number }>;
  entries: AnswerEntry[];
}

export const EMPTY_TALLY: Tally = { sections: {}, routes: {}, byDomain: {}, entries: [] };

/** A module's questions, retried once without difficulty after an empty reply; null ends the test. */
export async function loadRunnerModule(
  api: Pick<ServiceApi, "practiceSample">,
  step: RunnerModule,
  exam: string,
  routes: Tally["routes"],
): Promise<ChoiceQuestion[] | null> {
  const query = runnerSampleQuery(step, exam, routes);
  let reply = await api.practiceSample(query);
  if (!reply.ok) return null;
  if (reply.value.length === 0) {
    const retry = runnerRetryQuery(query);
    if (!retry) return null;
    reply = await api.practiceSample(retry);
    if (!reply.ok) return null;
  }
  const kept = runnerModuleQuestions(reply.value) as ChoiceQuestion[];
  return kept.length > 0 ? kept : null;
}

/** Scores a finished module into the tally: entries, domains, the section sums and its route. */
export function finishModule(tally: Tally, step: RunnerModule, questions: readonly ChoiceQuestion[], answers: Readonly<Record<number, string>>): Tally {
  const byDomain = { ...tally.byDomain };
  const entries = tally.entries.slice();
  let correct = 0;
  questions.forEach((q, i) => {
    const answered = answers[i] !== undefined;
    const ok = answered && answersMatch(answers[i], q.correct_answer);
    const domain = q.domain || "Other";
    entries.push({ question_id: q.id, domain, difficulty: q.difficulty ?? null, is_correct: ok, answered });
    const d = byDomain[domain] ?? { c: 0, t: 0 };
    byDomain[domain] = { c: d.c + (ok ? 1 : 0), t: d.t + 1 };
    if (ok) correct++;
  });
  const prev = tally.sections[step.section] ?? { correct: 0, questions: 0 };
  return {
    sections: { ...tally.sections, [step.section]: { correct: prev.correct + correct, questions: prev.questions + questions.length } },
    routes: { ...tally.routes, [step.section]: runnerRoute(correct, questions.length) },
    byDomain,
    entries,
  };
}

export type Next = { phase: "done" } | { phase: "break"; seconds: number } | { phase: "loading"; step: RunnerModule };

/** Where the runner goes when it reaches a step index. */
export function stepAt(form: readonly RunnerStep[], index: number): Next {
  const step = form[index];
  if (!step) return { phase: "done" };
  if (step.kind === "break") return { phase: "break", seconds: runnerCountdownSeconds(step) };
  return { phase: "loading", step };
}

/** What the result screen shows (shown only; the saved scores come from the result object). */
export function resultScreen(tally: Tally, exam: string) {
  const line = accuracyLine(
    tally.entries.filter((e) => e.is_correct).length,
    tally.entries.length,
  );
  if (exam === "ACT") {
    const all = tally.sections.all ?? { correct: 0, questions: 0 };
    return { act: true as const, score: runnerActComposite(all.correct, all.questions), line };
  }
  const sec = (k: string) => {
    const s = tally.sections[k];
    return s ? runnerSectionScore(s.correct, s.questions) : null;
  };
  const rw = sec("rw");
  const math = sec("math");
  return { act: false as const, score: runnerSatTotal(rw, math), rw, math, line };
}

/** The result object; time runs from "Start the test" to "See full score report". */
export function resultObject(tally: Tally, startMs: number, nowMs: number): SessionResult {
  const { correct, total, pct } = accuracyLine(tally.entries.filter((e) => e.is_correct).length, tally.entries.length);
  return {
    correct,
    total,
    pct,
    byDomain: tally.byDomain,
    answers: tally.entries,
    time: Math.max(0, Math.floor((nowMs - startMs) / 1000)),
  };
}
