import { describe, expect, it } from "vitest";
import { dueCount, isDue, rateCard, studyOrder, type CardState } from "./srs";

const DAY = 86_400_000;
const T0 = 1_700_000_000_000;

describe("rating a card", () => {
  it("Good then Good: 1 day then 2.5 days", () => {
    const a = rateCard(undefined, 2, T0);
    expect(a).toEqual({ ease: 2.5, interval: 1, reps: 1, due: T0 + DAY });
    const b = rateCard(a, 2, T0);
    expect(b.interval).toBe(2.5);
    expect(b.due).toBe(T0 + 2.5 * DAY);
  });
  it("Easy then Easy: 2 days, ease 2.65; then 6.89 days, ease 2.8", () => {
    const a = rateCard(undefined, 3, T0);
    expect(a.interval).toBe(2);
    expect(a.ease).toBeCloseTo(2.65, 10);
    const b = rateCard(a, 3, T0);
    expect(b.interval).toBeCloseTo(6.89, 10);
    expect(b.ease).toBeCloseTo(2.8, 10);
  });
  it("Again: due in 10 minutes, and the next Good gives 1 day", () => {
    const a = rateCard({ ease: 2.5, interval: 6, reps: 3, due: 0 }, 0, T0);
    expect(a).toEqual({ ease: 2.3, interval: 0, reps: 0, due: T0 + 600_000 });
    expect(rateCard(a, 2, T0).interval).toBe(1);
  });
  it("Hard: at least one day, ease drops", () => {
    expect(rateCard(undefined, 1, T0)).toMatchObject({ interval: 1, reps: 1, ease: 2.35 });
    expect(rateCard({ ease: 2.5, interval: 0.5, reps: 2, due: 0 }, 1, T0).interval).toBe(1);
    expect(rateCard({ ease: 2.5, interval: 10, reps: 2, due: 0 }, 1, T0).interval).toBe(12);
  });
  it("ease never falls below 1.3", () => {
    let s: CardState | undefined;
    for (let i = 0; i < 20; i++) s = rateCard(s, i % 2 === 0 ? 0 : 1, T0);
    expect(s!.ease).toBe(1.3);
  });
});

describe("due cards and deck order", () => {
  const deck = Array.from({ length: 65 }, (_, i) => ({ id: `v${i}` }));
  it("the whole vocabulary deck begins with positions 0, 57, 49, 41, 33", () => {
    expect(studyOrder(deck, {}, T0, true).slice(0, 5).map((c) => c.id)).toEqual(["v0", "v57", "v49", "v41", "v33"]);
  });
  it("due cards only, unless none is due or All is pressed", () => {
    const srs = Object.fromEntries(deck.map((c, i) => [c.id, { due: i < 3 ? T0 - 1 : T0 + DAY }]));
    expect(dueCount(deck, srs, T0)).toBe(3);
    expect(studyOrder(deck, srs, T0, false).map((c) => c.id).sort()).toEqual(["v0", "v1", "v2"]);
    expect(studyOrder(deck, srs, T0, true)).toHaveLength(65);
    const none = Object.fromEntries(deck.map((c) => [c.id, { due: T0 + DAY }]));
    expect(studyOrder(deck, none, T0, false)).toHaveLength(65);
    expect(isDue(undefined, T0)).toBe(true);
    expect(isDue({ due: T0 }, T0)).toBe(true);
  });
});
