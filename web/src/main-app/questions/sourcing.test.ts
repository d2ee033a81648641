import { describe, expect, it } from "vitest";
import type { QuestionRecord } from "@/domain/answers";
import type { ServiceReply, SampleQuery } from "@/services/api";
import { createLatestGate, loadQuestionSet } from "./sourcing";

const rec = (id: number | string, options: unknown): QuestionRecord => ({ id, question_text: `Q${id}`, options, correct_answer: "x" });
const ok = <T>(value: T): ServiceReply<T> => ({ ok: true, status: 200, value });

function fakeApi(sample: QuestionRecord[] | null, map: Record<string, QuestionRecord> | null) {
  const calls: { sample: SampleQuery[]; review: (string | number)[][] } = { sample: [], review: [] };
  return {
    calls,
    api: {
      practiceSample: async (q: SampleQuery) => {
        calls.sample.push(q);
        return sample ? ok(sample) : ({ ok: false, failure: { kind: "network" } } as const);
      },
      review: async (ids: (string | number)[]) => {
        calls.review.push(ids);
        return map ? ok(map) : ({ ok: false, failure: { kind: "network" } } as const);
      },
    },
  };
}

describe("loadQuestionSet", () => {
  it("looks ids up, keeping the requested order and dropping ids the bank lacks", async () => {
    const { api, calls } = fakeApi(null, { "7": rec(7, ["A) 1", "B) 2"]), "3": rec(3, ["a", "b"]) });
    const set = await loadQuestionSet(api, { count: 10, exam: "ACT", ids: [3, 9, 7] });
    expect(calls.sample).toHaveLength(0);
    expect(set?.map((r) => r.id)).toEqual([3, 7]);
    expect(set?.[1].options).toEqual(["1", "2"]);
  });

  it("samples with the view's parameters and sends them unchanged", async () => {
    const { api, calls } = fakeApi([rec(1, ["a", "b"])], null);
    await loadQuestionSet(api, { count: 5, exam: "Digital SAT", domain: "Geometry", difficulty: "Hard", exclude: [4, "5"], search: "circle area" });
    expect(calls.sample[0]).toEqual({ count: 5, exam: "Digital SAT", domain: "Geometry", difficulty: "Hard", exclude: [4, "5"], q: "circle area" });
  });

  it.each([
    ["records with fewer than two choices", fakeApi([rec(1, ["only"]), rec(2, null)], null).api],
    ["a failed sample", fakeApi(null, null).api],
    ["an empty sample", fakeApi([], null).api],
  ])("gives the empty state for %s", async (_, api) => {
    expect(await loadQuestionSet(api, { count: 10, exam: "Digital SAT" })).toBeNull();
  });
});

describe("createLatestGate", () => {
  it("lets only the newest reply through, and none after retiring", async () => {
    const gate = createLatestGate();
    const used: string[] = [];
    const slow = gate.begin();
    const fast = gate.begin();
    if (gate.current(fast)) used.push("fast");
    if (gate.current(slow)) used.push("slow"); // the older request answers last
    expect(used).toEqual(["fast"]);
    const t = gate.begin();
    gate.retire();
    expect(gate.current(t)).toBe(false);
  });
});
