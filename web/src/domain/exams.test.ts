import { describe, expect, it } from "vitest";
import {
  ACT_RUNNER_FORM, SAT_RUNNER_FORM, STAGES, calculatorUpperPathThreshold, expectedPace, fillStage, formatClock,
  runnerForm, runnerModuleQuestions, runnerRetryQuery, runnerRoute, runnerSampleQuery, runnerTotals,
  sessionClockTone, sessionFetchParams, sessionFlow, sessionIsAct, sessionRoute, timeLeftPerQuestion,
  type RunnerModule,
} from "./exams";

describe("forms", () => {
  it.each([["Both"], [""], [undefined], ["Digital SAT"], ["act"]])("runner exam %j runs the SAT form", (name) => {
    expect(runnerForm(name)).toBe(SAT_RUNNER_FORM);
  });

  it("totals of the runner forms", () => {
    expect(runnerTotals(runnerForm("ACT"))).toEqual({ questions: 140, minutes: 145, breakMinutes: 10 });
    expect(runnerTotals(SAT_RUNNER_FORM)).toEqual({ questions: 98, minutes: 134, breakMinutes: 10 });
  });

  it.each([
    ["ACT", true], ["act", true], ["Act", true], ["psat", false], ["diagnostic", false], [null, false], ["sat", false],
  ])("session exam %j is ACT: %s", (p, out) => {
    expect(sessionIsAct(p)).toBe(out);
  });

  it("session flows by exam and isolation", () => {
    expect(sessionFlow("sat")).toEqual(["RW_M1", "RW_M2", "BREAK", "MATH_M1", "MATH_M2", "COMPLETE"]);
    expect(sessionFlow(null, "Math Only")).toEqual(["MATH_M1", "MATH_M2", "COMPLETE"]);
    expect(sessionFlow("diagnostic", "Reading & Writing Only")).toEqual(["RW_M1", "RW_M2", "COMPLETE"]);
    expect(sessionFlow("ACT", "Math Only")).toEqual(["ACT_ENGLISH", "ACT_MATH", "ACT_READING", "ACT_SCIENCE", "COMPLETE"]);
  });

  it("session totals match the form table", () => {
    const sat = ["RW_M1", "RW_M2_Hard", "MATH_M1", "MATH_M2_Easy"] as const;
    expect(sat.reduce((s, k) => s + STAGES[k].questions, 0)).toBe(98);
    expect(sat.reduce((s, k) => s + STAGES[k].seconds, 0)).toBe(8040);
    const act = ["ACT_ENGLISH", "ACT_MATH", "ACT_READING", "ACT_SCIENCE"] as const;
    expect(act.reduce((s, k) => s + STAGES[k].questions, 0)).toBe(215);
    expect(act.reduce((s, k) => s + STAGES[k].seconds, 0)).toBe(10500);
  });
});

describe("questions for a module", () => {
  const [rw1, rw2] = SAT_RUNNER_FORM as RunnerModule[];
  it("runner query sends section on the SAT only and difficulty only on routed adaptive steps", () => {
    expect(runnerSampleQuery(rw1, "Digital SAT", { rw: "Hard" })).toEqual({ count: 27, exam: "Digital SAT", section: "rw" });
    expect(runnerSampleQuery(rw2, "Digital SAT", { rw: "Hard" })).toEqual({ count: 27, exam: "Digital SAT", section: "rw", difficulty: "Hard" });
    expect(runnerSampleQuery(rw2, "Digital SAT", {})).toEqual({ count: 27, exam: "Digital SAT", section: "rw" });
    expect(runnerSampleQuery(ACT_RUNNER_FORM[0] as RunnerModule, "ACT", { all: "Hard" })).toEqual({ count: 40, exam: "ACT" });
    expect(runnerRetryQuery({ count: 22, exam: "x", section: "math", difficulty: "Hard" })).toEqual({ count: 22, exam: "x", section: "math" });
    expect(runnerRetryQuery({ count: 22, exam: "x" })).toBeNull();
  });

  it("runner keeps reply order and drops single-choice questions", () => {
    const out = runnerModuleQuestions([
      { id: 2, options: ["A) a", "B) b"] },
      { id: 1, options: ["A) only"] },
      { id: 3, options: ["x", "y", "z"] },
    ]);
    expect(out.map((q) => q.id)).toEqual([2, 3]);
    expect(out[0].options).toEqual(["a", "b"]);
    expect(runnerModuleQuestions(undefined)).toEqual([]);
  });

  it("session fetch parameters: domains per section, override, limit", () => {
    expect(sessionFetchParams(STAGES.RW_M1)).toEqual([
      ["examType", "SAT"],
      ["domain", "Information and Ideas"], ["domain", "Craft and Structure"],
      ["domain", "Expression of Ideas"], ["domain", "Standard English Conventions"],
      ["limit", "108"],
    ]);
    expect(sessionFetchParams(STAGES.MATH_M1, "Hard")).toContainEqual(["difficulty", "Hard"]);
    expect(sessionFetchParams(STAGES.MATH_M2_Easy, "Hard")).toContainEqual(["difficulty", "Hard"]);
    expect(sessionFetchParams(STAGES.MATH_M2_Easy)).toContainEqual(["limit", "88"]);
    expect(sessionFetchParams(STAGES.ACT_ENGLISH)).toEqual([["examType", "ACT"], ["section", "English"], ["limit", "300"]]);
    expect(sessionFetchParams(STAGES.ACT_MATH)).toContainEqual(["limit", "240"]);
    expect(sessionFetchParams(STAGES.ACT_SCIENCE)).toContainEqual(["limit", "160"]);
  });

  it("fills a stage with unseen questions first, then unused, then any; texts never twice", () => {
    const pool = [
      { id: 1, question_text: "a" },
      { id: 2, question_text: "b" },
      { id: 3, question_text: "a" },
      { id: 4, question_text: "c" },
      { id: 5, question_text: "d" },
    ];
    expect(fillStage(pool, 2, new Set(["1"]), new Set()).map((q) => q.id)).toEqual([2, 3]);
    expect(fillStage(pool, 4, new Set(["1", "2", "3", "4"]), new Set(["5"])).map((q) => q.id)).toEqual([1, 2, 4, 5]);
    expect(fillStage(pool, 10, new Set(), new Set()).map((q) => q.id)).toEqual([1, 2, 4, 5]);
  });
});

describe("routing and timing", () => {
  it.each([
    [17, 27, "Hard"], [16, 27, "Easy"], [14, 22, "Hard"], [13, 22, "Easy"], [12, 20, "Hard"], [0, 0, "Easy"],
  ])("runner: %i of %i routes to %s", (c, n, out) => {
    expect(runnerRoute(c, n)).toBe(out);
  });

  it.each([
    ["RW_M1", 15, "RW_M2_Hard", true], ["RW_M1", 14, "RW_M2_Easy", false],
    ["MATH_M1", 13, "MATH_M2_Hard", true], ["MATH_M1", 12, "MATH_M2_Easy", false],
  ] as const)("session: %s with %i correct → %s", (stage, c, next, higher) => {
    expect(sessionRoute(stage, c)).toEqual({ next, higher });
  });

  it("clock text, tones and pacing", () => {
    expect(formatClock(1920)).toBe("32:00");
    expect(formatClock(59)).toBe("0:59");
    expect(sessionClockTone(301)).toBe("normal");
    expect(sessionClockTone(300)).toBe("amber");
    expect(sessionClockTone(60)).toBe("red");
    expect([STAGES.RW_M1, STAGES.MATH_M1, STAGES.ACT_ENGLISH, STAGES.ACT_MATH, STAGES.ACT_READING].map(expectedPace)).toEqual([71, 95, 36, 60, 53]);
    expect(timeLeftPerQuestion(100, 0)).toBe(100);
    expect(timeLeftPerQuestion(100, 3)).toBe(33);
    expect(calculatorUpperPathThreshold(27)).toBe(18);
    expect(calculatorUpperPathThreshold(22)).toBe(15);
  });
});
