import { describe, expect, it, vi } from "vitest";
import { MAX_INSERTS, saveSessionRecord, type InsertFn } from "./saveSession";

const unknown = (col: string) => ({ message: `Could not find the '${col}' column of 'user_test_sessions' in the schema cache` });

/** A fake table that refuses the listed columns, one message per insert, like the backend does. */
function fakeTable(refused: string[], other?: string) {
  const seen: Record<string, unknown>[] = [];
  const insert: InsertFn = async (record) => {
    seen.push(record);
    if (other) return { error: { message: other } };
    const bad = refused.find((c) => c in record);
    return { error: bad ? unknown(bad) : null };
  };
  return { insert, seen };
}

function deps(insert: InsertFn) {
  return { insert, reload: vi.fn(async () => {}), alert: vi.fn(), log: vi.fn() };
}

const record = { rw_score: 600, math_score: 620, composite_score: 1220, total_time_seconds: 300, answers: [], domain_scores: { __kind: "practice" } };

describe("saving a result", () => {
  it.each([
    { name: "clean insert", refused: [], inserts: 1, dropped: [] },
    { name: "one unknown column", refused: ["total_time_seconds"], inserts: 2, dropped: ["total_time_seconds"] },
    { name: "three unknown columns", refused: ["answers", "domain_scores", "rw_score"], inserts: 4, dropped: ["answers", "domain_scores", "rw_score"] },
  ])("$name: inserted after stripping, no alert, list reloaded", async ({ refused, inserts, dropped }) => {
    const t = fakeTable(refused);
    const d = deps(t.insert);
    await saveSessionRecord("u1", record, d);
    expect(t.seen).toHaveLength(inserts);
    const last = t.seen[t.seen.length - 1];
    expect(last.user_id).toBe("u1");
    for (const k of dropped) expect(last).not.toHaveProperty(k);
    expect(Object.keys(last)).toHaveLength(Object.keys(record).length + 1 - dropped.length);
    expect(d.alert).not.toHaveBeenCalled();
    expect(d.reload).toHaveBeenCalledTimes(1);
  });

  it("a column the record lacks: no retry, alert at once, list still reloaded", async () => {
    const t = fakeTable([], unknown("exam_type").message);
    const d = deps(t.insert);
    await saveSessionRecord("u1", record, d);
    expect(t.seen).toHaveLength(1);
    expect(d.alert).toHaveBeenCalledWith(`Heads up: your result could not be saved (${unknown("exam_type").message}).`);
    expect(d.log).toHaveBeenCalledWith("[Tarvelon] save session failed:", unknown("exam_type").message);
    expect(d.reload).toHaveBeenCalledTimes(1);
  });

  it("eight failures each naming a present column: the alert carries the eighth message", async () => {
    const cols = Array.from({ length: 10 }, (_, i) => `c${i}`);
    const wide = Object.fromEntries(cols.map((c) => [c, 1]));
    const t = fakeTable(cols);
    const d = deps(t.insert);
    await saveSessionRecord("u1", wide, d);
    expect(t.seen).toHaveLength(MAX_INSERTS);
    expect(d.alert).toHaveBeenCalledTimes(1);
    expect(d.alert).toHaveBeenCalledWith(`Heads up: your result could not be saved (${unknown("c7").message}).`);
  });

  it("no user: nothing is sent", async () => {
    const t = fakeTable([]);
    const d = deps(t.insert);
    await saveSessionRecord(null, record, d);
    expect(t.seen).toHaveLength(0);
    expect(d.reload).not.toHaveBeenCalled();
  });

  it("an exception is logged and the list is not reloaded", async () => {
    const d = deps(async () => {
      throw new Error("socket closed");
    });
    await saveSessionRecord("u1", record, d);
    expect(d.log).toHaveBeenCalledWith("[Tarvelon] save session error:", expect.any(Error));
    expect(d.alert).not.toHaveBeenCalled();
    expect(d.reload).not.toHaveBeenCalled();
  });
});
