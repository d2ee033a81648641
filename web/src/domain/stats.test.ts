import { describe, expect, it } from "vitest";
import {
  accuracyTone, analyticsAvgPerQuestion, analyticsByDifficulty, analyticsDomains, analyticsProjection,
  analyticsStudyMinutes, analyticsTimeRanking, averageComposite, bestComposite, buildProgressSummary, coachAverageTime,
  coachDomains, coachRecentTrend, dashboardActivityGrid, dashboardLowestDomain, dashboardMastery,
  dashboardPredictiveRange, dashboardRating, dashboardStreak, historyCompositeTone, historyDuration, historyPerDomain,
  historyPercentile, historyWeakestFocus, lastVersusPrevious, mainActivityGrid, mainTrendLabel, perTestChanges,
  recordExam, recordKind, studyPlanDomains, testsThisWeek, type SessionRecord,
} from "./stats";
import { examProfile, sampleReport, shortDomains } from "./profile";

// A fixed local "now": Wednesday 15 May 2024, 14:00.
const NOW = new Date(2024, 4, 15, 14, 0, 0);
const at = (daysAgo: number, hour = 10) => new Date(2024, 4, 15 - daysAgo, hour).toISOString();
const rec = (o: Partial<SessionRecord>): SessionRecord => ({ completed_at: at(0), ...o });

describe("record exam and kind", () => {
  it.each([
    [{ domain_scores: { __exam: "ACT" }, exam_type: "SAT" }, "ACT"],
    [{ exam_type: "ACT" }, "ACT"],
    [{ exam_type: "act" }, "SAT"],
    [{}, "SAT"],
    [{ domain_scores: { __exam: "SAT" }, exam_type: "ACT" }, "SAT"],
  ])("%j is %s", (r, out) => {
    expect(recordExam(r as SessionRecord)).toBe(out);
  });
  it("kind defaults to full", () => {
    expect(recordKind({ domain_scores: { __kind: "play" } })).toBe("play");
    expect(recordKind({ domain_scores: { Algebra: { correct: 1, total: 2 } } })).toBe("full");
  });
});

describe("progress summary", () => {
  it("reads a target the wizard stored as text", () => {
    const cases: [Record<string, unknown>, string, number][] = [
      [{ target: "1500" }, "Digital SAT", 1500],
      [{ target: "abc" }, "Digital SAT", 1550],
      [{ target: "0" }, "ACT", 34],
      [{ targetACT: "30", target: 1500 }, "ACT", 30],
    ];
    for (const [profile, exam, want] of cases) expect(buildProgressSummary([], profile, exam, NOW).target).toBe(want);
  });

  it("an empty list still takes target, days and hours from the profile", () => {
    const s = buildProgressSummary([], { targetSAT: 1400, testDate: "2024-05-20", weeklyHours: 5 }, "Digital SAT", NOW);
    expect(s).toMatchObject({
      has: false, count: 0, total: 0, predicted: 0, best: 0, weak: null, domains: [], recent: [], trend: [],
      target: 1400, days: 5, hours: 5, max: 1600, toGoal: 0, streak: 0, latest: null,
      sections: [["R&W", null], ["Math", null]],
    });
  });

  it("scored records, domains, answers, XP and misses", () => {
    const records: SessionRecord[] = [
      rec({
        completed_at: at(0),
        composite_score: 1200,
        rw_score: 600,
        math_score: 600,
        domain_scores: { __exam: "SAT", __kind: "practice", Algebra: { c: 1, t: 2 }, Geometry: { correct: 1, total: 2 } },
        answers: [
          { question_id: 12, is_correct: true, difficulty: "Easy", domain: "Algebra" },
          { question_id: "q7", is_correct: false, answered: false, difficulty: "Hard" },
          { question_id: 3, is_correct: false, difficulty: "Expert", domain: "Geometry" },
        ],
      }),
      rec({
        completed_at: at(1),
        composite_score: 1300,
        rw_score: 640,
        math_score: 660,
        domain_scores: { __kind: "full", Algebra: { correct: 3, total: 4 }, Reading: "bad", __exam: "SAT" },
        answers: [
          { question_id: 12, is_correct: false, difficulty: "Medium" },
          { question_id: "", is_correct: false },
        ],
      }),
      rec({ completed_at: at(9), composite_score: 1100, rw_score: 550, math_score: 550, domain_scores: { __kind: "blueprint" } }),
      rec({ completed_at: at(3), composite_score: 30, domain_scores: { __exam: "ACT", __kind: "full" } }),
    ];
    const s = buildProgressSummary(records, { target: 1500, targetSAT: 0, hours: "9" }, "Digital SAT", NOW);
    expect(s.has).toBe(true);
    expect(s.count).toBe(2);
    expect(s.total).toBe(4);
    expect([s.predicted, s.first, s.best, s.lift]).toEqual([1300, 1100, 1300, 200]);
    expect(s.latest?.composite_score).toBe(1300);
    expect(s.sections).toEqual([["R&W", 640], ["Math", 660]]);
    // Algebra 4/6 = 67, Geometry 1/2 = 50 → Geometry weakest
    expect(s.domains).toEqual([["Geometry", 50, "#0054F0"], ["Algebra", 67, "#009CFC"]]);
    expect(s.weak).toBe("Geometry");
    expect([s.answered, s.correct, s.accuracy]).toEqual([5, 1, 20]);
    expect(s.target).toBe(1500);
    expect(s.hours).toBe(8);
    expect(s.toGoal).toBe(87);
    expect(s.days).toBeNull();
    expect(s.byDifficulty).toEqual({ Easy: { c: 1, t: 1 }, Medium: { c: 0, t: 1 }, Hard: { c: 0, t: 1 } });
    expect(s.seen).toEqual(["3", "12", "q7"]);
    expect(s.misses).toEqual(["3", "q7"]);
    expect(s.mistakeItems).toEqual([
      { question_id: "3", domain: "Geometry", difficulty: "Expert", status: "wrong" },
      { question_id: "q7", domain: "Other", difficulty: "Hard", status: "skipped" },
    ]);
    expect(s.todayAnswered).toBe(3);
    // 5 answers in the window, 1 correct
    expect(s.weekXp).toBe(55);
    expect(s.recent.map((r) => r.score)).toEqual([1200, 1300, 1100]);
    expect(s.trend.map((t) => t.score)).toEqual([1100, 1300]);
    // today, yesterday, 3 days ago (ACT), 9 days ago → 2 for both exams
    expect(s.streak).toBe(2);
    expect(s.monthCount).toBe(2);
    expect(s.activity[`2024-05-15`]).toBe(1);
  });

  it("falls back to every record when none is scored; counts only full and blueprint", () => {
    const s = buildProgressSummary(
      [rec({ composite_score: 1250, domain_scores: { __kind: "practice" } }), rec({ composite_score: 1150, domain_scores: { __kind: "play" } })],
      {},
      "Digital SAT",
      NOW,
    );
    expect([s.has, s.count, s.predicted, s.first, s.best]).toEqual([true, 0, 1250, 1150, 1250]);
  });

  it("ties keep the first met domain; a zero-total domain is weakest", () => {
    const s = buildProgressSummary(
      [rec({ domain_scores: { B: { c: 1, t: 2 }, A: { c: 2, t: 4 }, Z: { c: 0, t: 0 } } })],
      {},
      "Digital SAT",
      NOW,
    );
    expect(s.domains.map((d) => d[0])).toEqual(["Z", "B", "A"]);
  });

  it("switching to the ACT with SAT records only", () => {
    const s = buildProgressSummary([rec({ composite_score: 1200 }), rec({ completed_at: at(1), composite_score: 1100 })], {}, "ACT", NOW);
    expect([s.has, s.count, s.total, s.streak, s.monthCount, s.target, s.max]).toEqual([false, 0, 2, 2, 2, 34, 36]);
    expect(s.sections).toEqual([["English", null], ["Math", null]]);
  });

  it("goal, test days and a record without composite", () => {
    expect(buildProgressSummary([rec({ composite_score: 1560 })], { targetSAT: 1550 }, "Digital SAT", NOW).toGoal).toBe(99);
    const days = (d: string) => buildProgressSummary([], { testDate: d }, "Digital SAT", NOW).days;
    expect(days("2024-05-14")).toBe(0);
    expect(days("2024-05-15")).toBe(0);
    expect(days("2024-05-16")).toBe(1);
    const noComposite = buildProgressSummary([rec({ composite_score: null })], {}, "Digital SAT", NOW);
    expect([noComposite.predicted, noComposite.toGoal]).toEqual([0, 0]);
    expect(mainTrendLabel(noComposite.trend)).toBeNull();
  });

  it.each([
    [[2], 0],
    [[0, 1, 3], 2],
    [[1, 2, 3], 3],
    [[0], 1],
  ])("day streak with records %j days ago is %i", (daysAgo, out) => {
    const s = buildProgressSummary(daysAgo.map((d) => rec({ completed_at: at(d) })), {}, "Digital SAT", NOW);
    expect(s.streak).toBe(out);
  });

  it("unparsable completed_at is in no day, month or week", () => {
    const s = buildProgressSummary([rec({ completed_at: "not a date", answers: [{ question_id: 1, is_correct: true }] })], {}, "Digital SAT", NOW);
    expect([s.streak, s.monthCount, s.todayAnswered, s.weekXp, s.answered]).toEqual([0, 0, 0, 0, 1]);
  });

  it("12 answers, 9 correct this week give 165 XP", () => {
    const answers = Array.from({ length: 12 }, (_, i) => ({ question_id: i, is_correct: i < 9 }));
    expect(buildProgressSummary([rec({ completed_at: at(6), answers })], {}, "Digital SAT", NOW).weekXp).toBe(165);
    expect(buildProgressSummary([rec({ completed_at: at(8), answers })], {}, "Digital SAT", NOW).weekXp).toBe(0);
  });
});

describe("standalone page rules", () => {
  const list = [1400, 1300, 1250].map((c, i) => rec({ completed_at: at(i), composite_score: c }));
  it("best, average, changes", () => {
    expect(bestComposite([], null)).toBeNull();
    expect(bestComposite([], 0)).toBe(0);
    expect(bestComposite(list)).toBe(1400);
    expect(averageComposite(list)).toBe(1317);
    expect(averageComposite([])).toBe(0);
    expect(lastVersusPrevious(list)).toBe(100);
    expect(lastVersusPrevious(list.slice(0, 1))).toBeNull();
    expect(perTestChanges(list)).toEqual([100, 50, null]);
  });

  const tallied = [
    rec({ domain_scores: { Algebra: { correct: 9, total: 10 }, Reading: { correct: 2, total: 4 }, Writing: { correct: 0, total: 5 }, Geometry: { c: 1, t: 1 } } }),
    rec({ domain_scores: { Algebra: { correct: 10, total: 10 }, Reading: { correct: 1, total: 1 }, "Problem Solving": { correct: 3, total: 6 } } }),
  ];
  it("domain tallies per page", () => {
    expect(dashboardLowestDomain(tallied)?.name).toBe("Writing");
    expect(dashboardMastery(tallied)).toEqual([
      { name: "Algebra", pct: 95 }, { name: "Problem Solving", pct: 50 }, { name: "Reading", pct: 60 },
    ]);
    expect(historyWeakestFocus(tallied)).toEqual({ name: "Writing", pct: 0 });
    expect(historyWeakestFocus([rec({ domain_scores: { Algebra: { correct: 5, total: 5 } } })])).toEqual({ name: "Not enough data", pct: 100 });
    expect(historyPerDomain(tallied)[0]).toMatchObject({ name: "Algebra", pct: 95 });
    expect(historyPerDomain(tallied)[3]).toMatchObject({ name: "Geometry and Trigonometry", pct: null });
    expect(studyPlanDomains(tallied).map((d) => [d.name, d.band])).toEqual([
      // short keys count only in the main app, so Geometry is 0 of 0 here
      ["Writing", "weak"], ["Geometry", "weak"], ["Problem Solving", "middle"], ["Reading", "middle"], ["Algebra", "strong"],
    ]);
    const coach = coachDomains(tallied);
    expect(coach.weak).toEqual(["Writing", "Problem Solving", "Reading"]);
    expect(coach.strong).toEqual(["Algebra"]);
  });

  it("analytics domains with answer times", () => {
    const recs = [
      rec({
        domain_scores: { Algebra: { correct: 1, total: 2 } },
        answers: [
          { question_id: 1, is_correct: true, domain: "Algebra", time_seconds: 30, difficulty: "Easy" },
          { question_id: 2, is_correct: false, domain: "Algebra", time_seconds: 45, difficulty: "Easy" },
          { question_id: 3, is_correct: true, domain: "Geometry", time_seconds: 80, difficulty: "Hard" },
          { question_id: 4, is_correct: true, domain: "Geometry", time_seconds: 0 },
        ],
        total_time_seconds: 155,
      }),
    ];
    const d = analyticsDomains(recs);
    expect(d.map((x) => [x.name, x.pct, x.avgTime])).toEqual([["Geometry", 0, 80], ["Algebra", 50, 38]]);
    expect(analyticsTimeRanking(d).map((x) => x.name)).toEqual(["Geometry", "Algebra"]);
    expect(analyticsByDifficulty(recs)).toEqual([
      { difficulty: "Easy", pct: 50 }, { difficulty: "Medium", pct: 0 }, { difficulty: "Hard", pct: 100 },
    ]);
    expect(analyticsStudyMinutes(recs)).toBe(3);
    expect(analyticsAvgPerQuestion(recs)).toBe(39);
    expect(analyticsAvgPerQuestion([])).toBe(0);
    expect(coachAverageTime([...recs, rec({})])).toBe(78);
  });

  it("dashboard streak, week count and grids", () => {
    const recs = [at(1), at(2), at(2, 20), at(4), at(8)].map((w) => rec({ completed_at: w }));
    expect(dashboardStreak(recs, NOW)).toBe(2);
    expect(dashboardStreak([rec({ completed_at: at(2) })], NOW)).toBe(0);
    expect(testsThisWeek(recs, NOW)).toBe(4);
    const grid = dashboardActivityGrid(recs, NOW);
    expect(grid).toHaveLength(84);
    expect(grid[83].day).toBe("2024-05-15");
    expect(grid[81]).toMatchObject({ day: "2024-05-13", count: 2, level: 2, colour: "#0054F065" });
    const main = mainActivityGrid({ "2024-05-15": 3, "2024-02-08": 1 }, NOW);
    expect(main).toHaveLength(14);
    expect(main[0][0]).toMatchObject({ day: "2024-02-08", level: 2 });
    expect(main[13][6]).toMatchObject({ day: "2024-05-15", level: 4, colour: "#0639A3" });
  });

  it("projections, trends and percentiles", () => {
    const oldestFirst = [1200, 1250, 1300].map((c) => rec({ composite_score: c }));
    expect(analyticsProjection(oldestFirst)).toBe(1350);
    expect(analyticsProjection(oldestFirst.slice(0, 2))).toBeNull();
    expect(analyticsProjection([1600, 1600, 1600].map((c) => rec({ composite_score: c })))).toBe(1600);
    expect(dashboardPredictiveRange(1550)).toEqual([1580, 1600]);
    expect(dashboardPredictiveRange(0)).toBeNull();
    const trend = (...c: number[]) => coachRecentTrend(c.map((x) => rec({ composite_score: x })));
    expect(trend(1450, 1420, 1400)).toBe("improving");
    expect(trend(1420, 1410, 1400)).toBe("stable");
    expect(trend(1370, 1390, 1400)).toBe("declining");
    expect(trend(1370, 1390)).toBe("insufficient_data");
    expect(mainTrendLabel([{ score: 1200 }, { score: 0 }, { score: 1100 }])).toBe("refocus needed");
    expect(mainTrendLabel([{ score: 1200 }, { score: 1200 }])).toBe("steady");
    expect([1550, 1500, 1400, 1300, 1200, 1100, 1000, 500, 0, null].map((b) => historyPercentile(b))).toEqual([99, 98, 93, 84, 73, 59, 43, 25, 0, 0]);
  });

  it("bands and durations", () => {
    expect(dashboardRating(1500).label).toBe("Excellent");
    expect(dashboardRating(1299).label).toBe("Building");
    expect(historyCompositeTone(1408)).toBe("success");
    expect(historyCompositeTone(1200)).toBe("brand");
    expect(historyCompositeTone(960)).toBe("warning");
    expect(historyCompositeTone(959)).toBe("danger");
    expect(accuracyTone(54, "history")).toBe("danger");
    expect(accuracyTone(54, "analytics")).toBe("warning");
    expect(accuracyTone(75, "studyPlan")).toBe("success");
    expect(historyDuration(754)).toBe("12m 34s");
  });
});

describe("exam profile", () => {
  it("reads any other key as the Digital SAT", () => {
    expect(examProfile("PSAT").full).toBe("Digital SAT");
    expect(examProfile("ACT").defTarget).toBe(34);
    expect(shortDomains("ACT")).toHaveLength(8);
  });
  it("sample report card", () => {
    expect(sampleReport("Digital SAT")).toMatchObject({ score: 1540, scaleSuffix: "/1600", gain: "+140 pts" });
    expect(sampleReport("Digital SAT").sections.map((s) => s.label)).toEqual(["R&W", "Math"]);
    expect(sampleReport("ACT").sections).toHaveLength(4);
    expect(sampleReport("ACT").domains.map((d) => d.name)).toEqual(["Pre-Algebra", "Elementary Algebra", "Geometry", "Trigonometry"]);
  });
});
