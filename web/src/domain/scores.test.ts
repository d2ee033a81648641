import { describe, expect, it } from "vitest";
import {
  actComposite, actCurve, actToSat, calculatorSection, convertResult, runnerActComposite, runnerSectionScore,
  satCalculatorPercentile, satCalculatorTier, satPercentilePage, satPercentilePageTier, satToAct, sessionActBand,
  sessionActSectionScore, sessionSatBand, sessionSatSectionScore, weightedRawScore,
} from "./scores";
import { roundHalfUp, roundToTens } from "./numbers";

describe("rounding conventions", () => {
  it.each([[12.5, 13], [158.5, 159], [200.5, 201], [-2.5, -2], [35 * 0.7, 25]])("round(%d) = %d", (x, out) => {
    expect(roundHalfUp(x)).toBe(out);
  });
  it.each([[584.6, 580], [205, 210], [1585, 1590]])("roundToTens(%d) = %d", (x, out) => {
    expect(roundToTens(x)).toBe(out);
  });
});

describe("1. runner result scale", () => {
  it("section scores, totals and the ACT composite", () => {
    expect(runnerSectionScore(38, 54)).toBe(620);
    expect(runnerSectionScore(54, 54)).toBe(800);
    expect(runnerSectionScore(0, 54)).toBe(200);
    expect(runnerSectionScore(0, 0)).toBeNull();
    expect(runnerActComposite(0, 140)).toBe(1);
    expect(runnerActComposite(140, 140)).toBe(36);
    expect(runnerActComposite(0, 0)).toBeNull();
  });
});

describe("2. result conversion", () => {
  it("math-only SAT set gives both sections the same accuracy", () => {
    const r = convertResult({ correct: 8, total: 10, byDomain: { Algebra: { c: 8, t: 10 } } }, "Digital SAT", "blueprint");
    expect([r.rw_score, r.math_score, r.composite_score]).toEqual([680, 680, 1360]);
    expect(r.domain_scores).toEqual({ __exam: "SAT", __kind: "blueprint", Algebra: { correct: 8, total: 10 } });
    expect(r.total_time_seconds).toBe(0);
    expect(r.answers).toEqual([]);
  });

  it("ACT English-only practice 7 of 10 gives 26 everywhere", () => {
    const r = convertResult({ correct: 7, total: 10, byDomain: { "Production of Writing": { c: 7, t: 10 } }, time: 300 }, "ACT");
    expect([r.rw_score, r.math_score, r.composite_score]).toEqual([26, 26, 26]);
    expect(r.domain_scores.__kind).toBe("practice");
    expect(r.total_time_seconds).toBe(300);
  });

  it("empty result scores the floor; domains split by the math test", () => {
    expect(convertResult({ correct: 0, total: 0, byDomain: {} }, "Digital SAT").composite_score).toBe(400);
    expect(convertResult({ correct: 0, total: 0, byDomain: {} }, "ACT").composite_score).toBe(1);
    const mixed = convertResult(
      { correct: 6, total: 10, byDomain: { Algebra: { c: 5, t: 5 }, Other: { c: 1, t: 5 } } },
      "SAT",
    );
    expect([mixed.rw_score, mixed.math_score]).toEqual([320, 800]);
  });
});

describe("3. session page scale", () => {
  it("weighted raw score skips empty answers and weighs by difficulty", () => {
    const items = [
      { answer: "A) 4", correct_answer: "4", options: ["4", "5"], difficulty: "Easy" },
      { answer: "b", correct_answer: "5", options: ["4", "5"], difficulty: "Hard" },
      { answer: "7", correct_answer: "7", difficulty: "Medium" },
      { answer: "8", correct_answer: "8", difficulty: "Expert" },
      { answer: "", correct_answer: "1", difficulty: "Hard" },
      { answer: "9", correct_answer: "10", difficulty: "Hard" },
    ];
    expect(weightedRawScore(items)).toBe(1 + 2 + 1.5 + 1.5);
  });

  it.each([
    [60, true, 720], [60, false, 580], [40, true, 540], [40, false, 460], [70, true, 800], [70, false, 650],
    [69.85, true, 800], [62.7, false, 600], [81, false, 720], [0, false, 200], [200, true, 800],
  ])("R = %d, higher %s → %d", (r, higher, out) => {
    expect(sessionSatSectionScore(r, 0, higher)).toBe(out);
  });

  it("ACT sections and composite", () => {
    expect(sessionActSectionScore(0, 0)).toBe(1);
    expect(sessionActSectionScore(75, 75)).toBe(36);
    expect(sessionActSectionScore(74, 75)).toBe(36);
    expect(sessionActSectionScore(60, 75)).toBe(29);
    expect(actComposite([29, 30, 31, 31])).toBe(30);
    expect(actComposite([])).toBe(0);
  });
});

describe("4. SAT calculator scale", () => {
  it.each([[30, 520], [38, 580], [44, 650], [52, 750], [53, 780], [54, 800], [0, 200], [99, 800]])("R&W raw %i → %i", (raw, out) => {
    expect(calculatorSection("rw", 27, raw - 27).scaled).toBe(out);
  });
  it.each([[2, 230], [32, 590], [34, 620], [39, 700], [43, 780]])("Math raw %i → %i", (raw, out) => {
    expect(calculatorSection("math", 22, raw - 22).scaled).toBe(out);
  });
  it("route estimate caps the lower path at 620", () => {
    expect(calculatorSection("rw", 18, 27)).toEqual({ raw: 45, scaled: 660, path: "upper" });
    expect(calculatorSection("rw", 17, 27)).toEqual({ raw: 44, scaled: 620, path: "lower" });
    expect(calculatorSection("rw", 14, 27)).toEqual({ raw: 41, scaled: 610, path: "lower" });
    expect(calculatorSection("math", "", "abc")).toEqual({ raw: 0, scaled: 200, path: "lower" });
  });
});

describe("5. ACT calculator curve", () => {
  it.each([
    [60, 75, 31], [45, 60, 30], [30, 40, 30], [1, 40, 12], [0, 40, 1], [39, 40, 36], [28, 40, 29], [99, 40, 36], ["x", 40, 1],
  ])("%s of %i → %i", (c, max, out) => {
    expect(actCurve(c, max)).toBe(out);
  });
  it("composite of the four scales", () => {
    expect(actComposite([31, 30, 30, 30])).toBe(30);
  });
});

describe("6. percentiles and bands", () => {
  it.each([
    [1600, "99+%", 99], [1550, "98%", 99], [1500, "98%", 98], [1100, "59%", 58], [1099, "42%", 49], [600, "1%", 1],
    [400, "<1%", 1], [0, "<1%", 1], [2000, "99+%", 99], [700, "4%", 3],
  ])("total %i: calculator %s, percentile page %i", (t, calc, page) => {
    expect(satCalculatorPercentile(t)).toBe(calc);
    expect(satPercentilePage(t)).toBe(page);
  });
  it("tier and band texts", () => {
    expect(satCalculatorTier(1500)).toBe("Elite");
    expect(satCalculatorTier(999)).toBe("Building foundation");
    expect(satPercentilePageTier(1050)).toBe("Around national average");
    expect(satPercentilePageTier(1049)).toBe("Building phase");
    expect(sessionSatBand(1500)).toBe("Top 1% 🏆");
    expect(sessionSatBand(1199)).toBe("Keep going! 🔥");
    expect(sessionActBand(28)).toBe("Strong range");
    expect(sessionActBand(23)).toBe("Keep building");
  });
});

describe("7. concordance", () => {
  it.each([
    [589, null], [590, 9], [1600, 36], [1601, null], [1565, 36], [1564, 35], [1225, 26], [1224, 25], [1400, 31], ["", null],
  ])("SAT %s → ACT %s", (sat, act) => {
    expect(satToAct(sat)).toBe(act);
  });
  it.each([
    [36, 1590], [35, 1550], [31, 1400], [26, 1240], [15, 850], [9, 600], [8, null], [37, null], [30.4, 1370],
  ])("ACT %s → SAT %s", (act, sat) => {
    expect(actToSat(act)).toBe(sat);
  });
});
