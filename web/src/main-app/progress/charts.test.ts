import { describe, expect, it } from "vitest";
import { bestDifficulty, sectionPercent, trendGeometry, trendScores } from "./charts";

describe("trendGeometry", () => {
  it("spans 8..512 across and 172..24 up, with one-decimal coordinates and the area closed at 180", () => {
    const g = trendGeometry([1000, 1200, 1100]);
    expect(g.line).toBe("M8.0,172.0 L260.0,24.0 L512.0,98.0");
    expect(g.area).toBe("M8.0,172.0 L260.0,24.0 L512.0,98.0 L512.0,180 L8.0,180 Z");
    expect(g.grid.map((l) => Math.round(l.value))).toEqual([1000, 1068, 1134, 1200]);
  });

  it("draws equal scores as a flat line at 172 with equal labels", () => {
    const g = trendGeometry([30, 30]);
    expect(g.points.map((p) => p.y)).toEqual([172, 172]);
    expect(g.grid.map((l) => l.value)).toEqual([30, 30, 30, 30]);
  });
});

describe("derived values", () => {
  it("keeps trend scores above 0, oldest first", () => {
    expect(trendScores([{ score: 0, when: null, rw: null, math: null }, { score: 1200, when: null, rw: null, math: null }])).toEqual([1200]);
  });
  it("scales sections per exam", () => {
    expect([sectionPercent("ACT", 27), sectionPercent("Digital SAT", 600), sectionPercent("ACT", null)]).toEqual([75, 75, 0]);
  });
  it("picks the best difficulty, ties to the easier", () => {
    expect(bestDifficulty({ Easy: { c: 1, t: 2 }, Medium: { c: 2, t: 4 }, Hard: { c: 0, t: 0 } })).toEqual({ name: "Easy", pct: 50 });
    expect(bestDifficulty({ Easy: { c: 0, t: 0 }, Medium: { c: 0, t: 0 }, Hard: { c: 0, t: 0 } })).toBeNull();
  });
});
