"use client";
// One variant request at a time for the question on screen.
import { useState } from "react";
import { correctChoiceIndex, toText } from "@/domain/answers";
import { serviceApi, type Variant } from "@/services/api";
import type { ChoiceQuestion } from "../questions/sourcing";
import { useLatestGate } from "../questions/sourcing";

export const VARIANT_FAILED = "Could not make a variant — try again.";

export interface VariantState {
  variant: Variant | null;
  pick: number | null;
  busy: boolean;
  error: string | null;
}

const NONE: VariantState = { variant: null, pick: null, busy: false, error: null };

export function useVariant() {
  const [state, setState] = useState<VariantState>(NONE);
  const gate = useLatestGate();

  async function make(q: ChoiceQuestion | undefined) {
    if (!q || state.busy) return;
    setState((s) => ({ ...s, busy: true, error: null }));
    const ticket = gate.begin();
    const r = await serviceApi().variant({
      questionText: toText(q.question_text),
      options: q.options,
      correctAnswer: correctChoiceIndex(q),
      domain: toText(q.domain),
      difficulty: toText(q.difficulty),
    });
    if (!gate.current(ticket)) return;
    if (r.ok && r.value.variant) setState({ variant: r.value.variant, pick: null, busy: false, error: null });
    else setState({ variant: null, pick: null, busy: false, error: (r.ok && r.value.error) || VARIANT_FAILED });
  }

  function discard() {
    gate.begin(); // a reply still on its way belongs to the card being dropped
    setState(NONE);
  }

  return { ...state, make, discard, choose: (i: number) => setState((s) => (s.pick === null ? { ...s, pick: i } : s)) };
}
