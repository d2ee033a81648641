import { describe, expect, it } from "vitest";
import { buildResult, domainAccuracy, PLAY_START, playStep, type ChoiceQuestion } from "./result";

const q = (id: number, domain: string | null, key: string, difficulty = "Medium"): ChoiceQuestion => ({
  id,
  domain,
  difficulty,
  question_text: `q${id}`,
  options: ["1", "2", "3", "4"],
  correct_answer: key,
});

describe("buildResult", () => {
  const set = [q(1, "Algebra", "2"), q(2, "Craft and Structure", "$3$"), q(3, null, "A) 4"), q(4, "Algebra", "1", "Hard")];

  it("counts every question outside play, unanswered as wrong", () => {
    const r = buildResult(set, ["2", "3", undefined, "4"], "test", 95);
    expect(r).toMatchObject({ correct: 2, total: 4, pct: 50, time: 95 });
    expect(r.byDomain).toEqual({ Algebra: { c: 1, t: 2 }, "Craft and Structure": { c: 1, t: 1 }, Other: { c: 0, t: 1 } });
    expect(r.answers[2]).toEqual({ question_id: 3, domain: "Other", difficulty: "Medium", is_correct: false, answered: false });
    expect(r.answers.map((a) => a.is_correct)).toEqual([true, true, false, false]);
  });

  it("play counts only answered questions", () => {
    const r = buildResult(set, ["1", undefined, "4", undefined], "play", 10);
    expect(r).toMatchObject({ correct: 1, total: 2, pct: 50 });
    expect(r.answers.map((a) => a.question_id)).toEqual([1, 3]);
  });

  it("an empty count gives pct 0", () => {
    expect(buildResult(set, [], "play", 3)).toMatchObject({ correct: 0, total: 0, pct: 0, byDomain: {} });
  });
});

describe("domainAccuracy", () => {
  it("orders from the weakest up and keeps first-seen order on ties, with the palette in turn", () => {
    const d = domainAccuracy({ B: { c: 1, t: 2 }, A: { c: 2, t: 2 }, C: { c: 2, t: 4 }, D: { c: 0, t: 3 } });
    expect(d.map((x) => [x.name, x.pct])).toEqual([["D", 0], ["B", 50], ["C", 50], ["A", 100]]);
    expect(d[0].color).toBe("#0054F0");
    expect(d[3].color).toBe("#F5A524");
  });
});

describe("playStep", () => {
  it("scores 10, 12, 14 in a row, resets on a miss and ends on the third lost life", () => {
    let s = PLAY_START;
    const xp: number[] = [];
    for (const ok of [true, true, true]) {
      s = playStep(s, ok);
      xp.push(s.xp);
    }
    expect(xp).toEqual([10, 22, 36]);
    s = playStep(s, false);
    expect(s).toMatchObject({ streak: 0, best: 3, lives: 2, over: false });
    s = playStep(playStep(s, false), false);
    expect(s).toMatchObject({ lives: 0, over: true });
  });
});
