// Where a main-app question set comes from: a look-up of known ids or a sample, and the
// guard that keeps a reply which arrives too late from replacing a newer set.
import { keepForChoiceViews, type QuestionId, type QuestionRecord } from "@/domain/answers";
import type { ServiceApi } from "@/services/api";
import { useCallback, useEffect, useRef } from "react";

export type ChoiceQuestion = QuestionRecord & { options: string[] };

export interface SetParams {
  count: number;
  exam: string;
  domain?: string | null;
  difficulty?: string | null;
  exclude?: readonly QuestionId[] | null;
  search?: string | null;
  ids?: readonly QuestionId[] | null;
}

/** The questions of a set, or null for the empty state (nothing usable, failed or unreadable). */
export async function loadQuestionSet(api: Pick<ServiceApi, "review" | "practiceSample">, p: SetParams): Promise<ChoiceQuestion[] | null> {
  let records: QuestionRecord[];
  if (p.ids && p.ids.length > 0) {
    const reply = await api.review([...p.ids]);
    if (!reply.ok) return null;
    const map = reply.value;
    records = p.ids.map((id) => map[String(id)]).filter((r): r is QuestionRecord => !!r && typeof r === "object");
  } else {
    const reply = await api.practiceSample({
      count: p.count,
      exam: p.exam,
      domain: p.domain ?? undefined,
      difficulty: p.difficulty ?? undefined,
      exclude: p.exclude ? [...p.exclude] : undefined,
      q: p.search ?? undefined,
    });
    if (!reply.ok) return null;
    records = reply.value;
  }
  const kept = records.map((r) => keepForChoiceViews(r)).filter((r): r is ChoiceQuestion => r !== null);
  return kept.length > 0 ? kept : null;
}

/**
 * Numbered requests: `begin` returns a ticket, `current(ticket)` tells whether the reply it
 * belongs to may still be used. A newer request or unmounting retires older tickets.
 */
export function createLatestGate() {
  let latest = 0;
  return {
    begin: () => ++latest,
    current: (ticket: number) => ticket === latest,
    retire: () => {
      latest++;
    },
  };
}

export function useLatestGate() {
  const gate = useRef(createLatestGate()).current;
  useEffect(() => () => gate.retire(), [gate]);
  const begin = useCallback(() => gate.begin(), [gate]);
  const current = useCallback((t: number) => gate.current(t), [gate]);
  return { begin, current };
}
