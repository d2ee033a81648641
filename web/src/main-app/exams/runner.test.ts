import { describe, expect, it } from "vitest";
import { SAT_RUNNER_FORM, ACT_RUNNER_FORM, type RunnerModule } from "@/domain/exams";
import type { QuestionRecord } from "@/domain/answers";
import type { SampleQuery } from "@/services/api";
import type { ChoiceQuestion } from "../questions/sourcing";
import { EMPTY_TALLY, finishModule, loadRunnerModule, resultObject, resultScreen, stepAt, type Tally } from "./runner";

const mod = (key: string) => SAT_RUNNER_FORM.find((s) => s.kind === "module" && s.key === key) as RunnerModule;

function qs(n: number, domain: string | null, prefix = "q"): ChoiceQuestion[] {
  return Array.from({ length: n }, (_, i) => ({ id: `${prefix}${i}`, question_text: `Q${i}`, options: ["alpha", "beta"], correct_answer: "alpha", domain, difficulty: "Medium" }));
}

/** The first `right` questions answered with the key, the next `wrong` with the other option, the rest left blank. */
function answered(n: number, right: number, wrong = n - right): Record<number, string> {
  const a: Record<number, string> = {};
  for (let i = 0; i < n; i++) {
    if (i < right) a[i] = "alpha";
    else if (i < right + wrong) a[i] = "beta";
  }
  return a;
}

describe("adaptive routing by accuracy", () => {
  it.each([
    ["rw1", 27, 17, "Hard"],
    ["rw1", 27, 16, "Easy"],
    ["m1", 22, 14, "Hard"],
    ["m1", 22, 13, "Easy"],
    ["rw1", 20, 12, "Hard"],
    ["rw1", 20, 11, "Easy"],
  ] as const)("%s: %i loaded, %i right → %s", (key, n, right, route) => {
    const step = mod(key);
    const t = finishModule(EMPTY_TALLY, step, qs(n, null), answered(n, right));
    expect(t.routes[step.section]).toBe(route);
  });

  it("recomputes the route after every module of the section", () => {
    let t = finishModule(EMPTY_TALLY, mod("rw1"), qs(27, null), answered(27, 27));
    t = finishModule(t, mod("rw2"), qs(27, null), answered(27, 0));
    expect(t.routes.rw).toBe("Easy");
  });
});

describe("runner result scale", () => {
  it("20/27 and 18/27 in Reading & Writing show 620; a section without modules shows none", () => {
    let t = finishModule(EMPTY_TALLY, mod("rw1"), qs(27, "Craft and Structure"), answered(27, 20));
    t = finishModule(t, mod("rw2"), qs(27, "Craft and Structure"), answered(27, 18));
    const r = resultScreen(t, "Digital SAT");
    expect(r).toMatchObject({ act: false, rw: 620, math: null, score: 620, line: { correct: 38, total: 54, pct: 70 } });
  });

  it("ACT pools every module into one composite out of 36", () => {
    const [e, m] = ACT_RUNNER_FORM.filter((s): s is RunnerModule => s.kind === "module");
    let t = finishModule(EMPTY_TALLY, e, qs(40, "Production of Writing"), answered(40, 30));
    t = finishModule(t, m, qs(40, "Intermediate Algebra / Coordinate Geometry"), answered(40, 10));
    // 40 of 80 → 1 + 17.5 = 18.5 → 19
    expect(resultScreen(t, "ACT")).toMatchObject({ act: true, score: 19, line: { correct: 40, total: 80, pct: 50 } });
    expect(resultScreen(EMPTY_TALLY, "ACT").score).toBeNull();
  });
});

describe("moving through the form", () => {
  it("SAT: modules load, the break counts down 600 s, past the end is done", () => {
    expect(stepAt(SAT_RUNNER_FORM, 1)).toMatchObject({ phase: "loading", step: { key: "rw2" } });
    expect(stepAt(SAT_RUNNER_FORM, 2)).toEqual({ phase: "break", seconds: 600 });
    expect(stepAt(SAT_RUNNER_FORM, 5)).toEqual({ phase: "done" });
  });
});

describe("loading a module", () => {
  function fakeApi(replies: (QuestionRecord[] | "fail")[]) {
    const calls: SampleQuery[] = [];
    return {
      calls,
      api: {
        async practiceSample(q: SampleQuery) {
          calls.push(q);
          const r = replies.shift() ?? [];
          return r === "fail" ? ({ ok: false, failure: { kind: "network" } } as const) : ({ ok: true, status: 200, value: r } as const);
        },
      },
    };
  }

  it("retries an empty adaptive reply once without difficulty and keeps the reply's order", async () => {
    const f = fakeApi([[], [{ id: 2, options: ["A) x", "B) y"] }, { id: 1, options: ["only"] }, { id: 3, options: ["p", "q"] }]]);
    const got = await loadRunnerModule(f.api, mod("rw2"), "Digital SAT", { rw: "Hard" });
    expect(f.calls).toEqual([
      { count: 27, exam: "Digital SAT", section: "rw", difficulty: "Hard" },
      { count: 27, exam: "Digital SAT", section: "rw" },
    ]);
    expect(got?.map((q) => q.id)).toEqual([2, 3]);
    expect(got?.[0].options).toEqual(["x", "y"]);
  });

  it.each([
    ["an empty first module (no retry)", mod("rw1"), [[]], 1],
    ["a failed request", mod("rw2"), ["fail"], 1],
    ["only single-choice questions", mod("m1"), [[{ id: 1, options: ["one"] }]], 1],
  ] as const)("ends the test on %s", async (_name, step, replies, calls) => {
    const f = fakeApi([...replies] as (QuestionRecord[] | "fail")[]);
    expect(await loadRunnerModule(f.api, step, "Digital SAT", {})).toBeNull();
    expect(f.calls).toHaveLength(calls);
  });

  it("ACT sends no section", async () => {
    const f = fakeApi([qs(3, null)]);
    await loadRunnerModule(f.api, ACT_RUNNER_FORM[0] as RunnerModule, "ACT", {});
    expect(f.calls[0]).toEqual({ count: 40, exam: "ACT" });
  });
});

describe("result object over a scripted SAT test", () => {
  it("collects entries in order, tallies domains, counts blanks as unanswered and wrong, and times start to report", () => {
    const script: [RunnerModule, ChoiceQuestion[], Record<number, string>][] = [
      [mod("rw1"), qs(3, "Craft and Structure", "a"), answered(3, 2)],
      [mod("rw2"), qs(2, null, "b"), answered(2, 1, 0)], // second left blank (timed out)
      [mod("m1"), qs(2, "Algebra", "c"), answered(2, 2)],
      [mod("m2"), qs(1, "Geometry and Trigonometry", "d"), {}],
    ];
    let t: Tally = EMPTY_TALLY;
    for (const [step, questions, a] of script) t = finishModule(t, step, questions, a);
    const start = 1_000_000;
    const r = resultObject(t, start, start + 5_432_999);
    expect(r).toMatchObject({
      correct: 5,
      total: 8,
      pct: 63,
      time: 5432,
      byDomain: { "Craft and Structure": { c: 2, t: 3 }, Other: { c: 1, t: 2 }, Algebra: { c: 2, t: 2 }, "Geometry and Trigonometry": { c: 0, t: 1 } },
    });
    expect(r.answers.map((e) => e.question_id)).toEqual(["a0", "a1", "a2", "b0", "b1", "c0", "c1", "d0"]);
    expect(r.answers[4]).toEqual({ question_id: "b1", domain: "Other", difficulty: "Medium", is_correct: false, answered: false });
    expect(r.answers[2]).toMatchObject({ is_correct: false, answered: true });
    expect(t.sections).toEqual({ rw: { correct: 3, questions: 5 }, math: { correct: 2, questions: 3 } });
  });
});
