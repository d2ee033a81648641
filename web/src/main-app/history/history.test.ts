import { describe, expect, it, vi } from "vitest";
import type { SessionRecord } from "@/domain/stats";
import { listedRecords, lookUp, missBannerText, recordAccuracy, type ReviewFn } from "./history";

const entry = (ok: boolean) => ({ question_id: 1, is_correct: ok });

describe("record rows", () => {
  it.each([
    ["no entries", [], 0],
    ["2 of 3", [entry(true), entry(true), entry(false)], 67],
    ["1 of 8 rounds half up", [entry(true), ...Array.from({ length: 7 }, () => entry(false))], 13],
  ])("accuracy with %s", (_, answers, pct) => {
    expect(recordAccuracy({ answers })).toBe(pct);
  });

  it("lists the records of the current exam in loaded order", () => {
    const rs: SessionRecord[] = [
      { id: 1, exam_type: "SAT" },
      { id: 2, exam_type: "ACT" },
      { id: 3, exam_type: "ACT", domain_scores: { __exam: "SAT" } },
      { id: 4, domain_scores: { __exam: "ACT" } },
      { id: 5, exam_type: "act" },
    ];
    expect(listedRecords(rs, "Digital SAT").map((r) => r.id)).toEqual([1, 3, 5]);
    expect(listedRecords(rs, "ACT").map((r) => r.id)).toEqual([2, 4]);
  });

  it.each([
    [1, "1 question you got wrong — redo them in learn mode."],
    [4, "4 questions you got wrong — redo them in learn mode."],
  ])("banner line for %i misses", (n, text) => {
    expect(missBannerText(n)).toBe(text);
  });
});

describe("lookUp", () => {
  const rec = { id: 7, question_text: "Seven" };
  it.each<[string, ReviewFn, object]>([
    ["a reply's map", async () => ({ ok: true, status: 200, value: { "7": rec } }), { "7": rec }],
    ["a failed request", async () => ({ ok: false, failure: { kind: "network" } }), {}],
    ["a thrown error", async () => Promise.reject(new Error("down")), {}],
  ])("gives %s", async (_, review, map) => {
    expect(await lookUp(review, [7])).toEqual(map);
  });

  it("sends nothing for an empty id list", async () => {
    const review = vi.fn<ReviewFn>();
    expect(await lookUp(review, [])).toEqual({});
    expect(review).not.toHaveBeenCalled();
  });
});
