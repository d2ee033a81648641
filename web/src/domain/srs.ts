// Flashcard spaced repetition: the state each rating produces, due cards and deck order.
import { DAY_MS } from "./dates";

export interface CardState {
  ease: number;
  interval: number;
  reps: number;
  due: number;
}

export type Rating = 0 | 1 | 2 | 3;
export const RATINGS: readonly { rating: Rating; label: string; colour: string }[] = [
  { rating: 0, label: "Again", colour: "#E5484D" },
  { rating: 1, label: "Hard", colour: "#F5A524" },
  { rating: 2, label: "Good", colour: "#0054F0" },
  { rating: 3, label: "Easy", colour: "#11A150" },
];

const MIN_EASE = 1.3;

export function rateCard(prev: Partial<CardState> | undefined, rating: Rating, now: number): CardState {
  const ease = prev?.ease ?? 2.5;
  const interval = prev?.interval ?? 0;
  const reps = prev?.reps ?? 0;
  switch (rating) {
    case 0:
      return { ease: Math.max(MIN_EASE, ease - 0.2), interval: 0, reps: 0, due: now + 10 * 60_000 };
    case 1: {
      const next = reps === 0 ? 1 : Math.max(1, 1.2 * interval);
      return { ease: Math.max(MIN_EASE, ease - 0.15), interval: next, reps: reps + 1, due: now + next * DAY_MS };
    }
    case 2: {
      const next = reps === 0 ? 1 : interval * ease;
      return { ease, interval: next, reps: reps + 1, due: now + next * DAY_MS };
    }
    case 3: {
      const next = reps === 0 ? 2 : interval * ease * 1.3;
      return { ease: ease + 0.15, interval: next, reps: reps + 1, due: now + next * DAY_MS };
    }
  }
}

export function isDue(state: Partial<CardState> | undefined | null, now: number): boolean {
  return !state || typeof state.due !== "number" || state.due <= now;
}

/** Cards to study: the due ones, or every card for "All" or when none is due; in the fixed hashed order. */
export function studyOrder<T extends { id: string }>(
  deck: readonly T[],
  srs: Record<string, Partial<CardState> | undefined> | null | undefined,
  now: number,
  all: boolean,
): T[] {
  const due = deck.filter((c) => isDue(srs?.[c.id], now));
  const pick = all || due.length === 0 ? deck.slice() : due;
  return pick
    .map((card, position) => ({ card, key: Number((2654435761n * BigInt(position)) % 97n) }))
    .sort((a, b) => a.key - b.key)
    .map((e) => e.card);
}

export function dueCount<T extends { id: string }>(deck: readonly T[], srs: Record<string, Partial<CardState> | undefined> | null | undefined, now: number): number {
  return deck.filter((c) => isDue(srs?.[c.id], now)).length;
}
