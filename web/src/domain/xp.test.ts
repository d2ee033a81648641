import { describe, expect, it } from "vitest";
import {
  badges, dailyGoal, dailyGoalRing, leagueTier, levelCard, mainGameCorrect, parseLifetimeXp, speedRoundCorrect,
  speedRoundWrong, streakMasterCorrect, weeklyLeague,
} from "./xp";

describe("levels", () => {
  it.each([
    [0, 1, "Novice", 100, 100],
    [99, 1, "Novice", 100, 1],
    [100, 2, "Beginner", 250, 150],
    [300, 3, "Developing", 500, 200],
    [4999, 9, "Expert", 5000, 1],
    [5000, 10, "Exam Master", null, null],
    [90000, 10, "Exam Master", null, null],
  ])("%i XP → level %i %s", (xp, level, name, next, toNext) => {
    expect(levelCard(xp)).toMatchObject({ level, name, next, toNext });
  });
  it("bar measures from zero; full at the top level", () => {
    expect(levelCard(300).fill).toBe(60);
    expect(levelCard(6000).fill).toBe(100);
  });
  it.each([[null, 0], ["", 0], ["abc", 0], ["-5", 0], ["12.5", 0], ["420", 420]])("stored %j reads %i", (v, out) => {
    expect(parseLifetimeXp(v)).toBe(out);
  });
});

describe("awards", () => {
  it("speed round, streak master and main game", () => {
    expect([120, 91, 90, 61, 60, 0].map(speedRoundCorrect)).toEqual([15, 15, 13, 13, 11, 11]);
    expect(speedRoundWrong(3)).toBe(0);
    expect(speedRoundWrong(20)).toBe(15);
    expect([1, 2, 3].map(streakMasterCorrect)).toEqual([5, 10, 15]);
    expect([0, 1, 2].map(mainGameCorrect)).toEqual([10, 12, 14]);
  });
});

describe("badges", () => {
  it("no summary: nothing earned, progress where shown", () => {
    const b = badges(null, "Digital SAT");
    expect(b).toHaveLength(14);
    expect(b.every((x) => !x.earned)).toBe(true);
    expect(b[0].progress).toBeNull();
    expect(b[1].progress).toBe(0);
  });
  it("ACT names and thresholds", () => {
    const b = badges({ best: 30, lift: 4, answered: 60, streak: 3, accuracy: 85, count: 1 }, "ACT");
    expect(b.slice(10).map((x) => [x.name, x.description, x.earned])).toEqual([
      ["ACT 26+", "Reach 26", true], ["ACT 30+", "Reach 30", true], ["ACT 33+", "Reach 33", false], ["ACT 35+", "Reach 35", false],
    ]);
    const leap = b.find((x) => x.name === "Big leap")!;
    expect([leap.description, leap.earned]).toEqual(["Gain +4 points", true]);
    expect(b.find((x) => x.name === "Grinder")!.progress).toBe(0.3);
    expect(b.find((x) => x.name === "Deadeye")!.progress).toBeCloseTo(85 / 90);
  });
  it("SAT club names", () => {
    expect(badges({ best: 1400 }, "Digital SAT").slice(10).map((x) => [x.name, x.earned])).toEqual([
      ["1200 Club", true], ["1400 Club", true], ["1500 Club", false], ["1550 Club", false],
    ]);
  });
});

describe("league and goal", () => {
  it.each([[0, "Bronze"], [299, "Bronze"], [300, "Silver"], [1000, "Gold"], [1500, "Platinum"]])("%i XP is %s", (xp, tier) => {
    expect(leagueTier(xp).name).toBe(tier);
  });
  it("no results: peers 120…0 and the student eighth", () => {
    const rows = weeklyLeague(0, {});
    expect(rows.map((r) => r.xp)).toEqual([120, 80, 40, 20, 0, 0, 0, 0]);
    expect(rows[7]).toMatchObject({ rank: 8, name: "You (you)", you: true });
  });
  it("weekly XP 1000: first peer 1720; name from full_name then name", () => {
    const rows = weeklyLeague(1000, { name: "Sam" });
    expect(rows[0].xp).toBe(1720);
    expect(rows.find((r) => r.you)).toMatchObject({ name: "Sam (you)", rank: 4 });
    expect(weeklyLeague(10, { full_name: "Ada Lee", name: "Ada" }).find((r) => r.you)?.name).toBe("Ada Lee (you)");
  });
  it("daily goal ring", () => {
    expect(dailyGoal({})).toBe(20);
    expect(dailyGoal({ dailyGoal: -3 })).toBe(20);
    expect(dailyGoal({ dailyGoal: 30 })).toBe(30);
    expect(dailyGoalRing(25, 20)).toEqual({ pct: 100, reading: "25/20", line: "Done for today — nice!" });
    expect(dailyGoalRing(5, 20)).toEqual({ pct: 25, reading: "5/20", line: "15 questions to go today" });
  });
});
