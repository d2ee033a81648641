// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { QuestionRecord } from "@/domain/answers";
import type { SampleQuery } from "@/services/api";
import type { SessionResult } from "../types";

// The service is the only fake: every sample request waits until the test answers it.
const pending: { query: SampleQuery; answer: (rows: QuestionRecord[]) => void }[] = [];
vi.mock("@/services/api", () => ({
  serviceApi: () => ({
    practiceSample: (query: SampleQuery) =>
      new Promise((resolve) => pending.push({ query, answer: (rows) => resolve({ ok: true, status: 200, value: rows }) })),
  }),
}));

const { ExamRunner } = await import("./ExamRunner");

const rows = (n: number, prefix: string): QuestionRecord[] =>
  Array.from({ length: n }, (_, i) => ({ id: `${prefix}${i}`, domain: "Craft and Structure", difficulty: "Medium", question_text: `Stem ${prefix}${i}`, options: ["A) yes", "B) no"], correct_answer: "yes" }));

async function reply(n: number, prefix: string) {
  await act(async () => {
    pending.shift()!.answer(rows(n, prefix));
  });
}

// the countdown is one timer restarted after each render, so time goes forward a second at a time
async function tick(ms: number) {
  for (let t = 0; t < ms; t += 1000) await act(async () => void vi.advanceTimersByTime(Math.min(1000, ms - t)));
}

beforeEach(() => vi.useFakeTimers({ now: new Date("2026-03-01T10:00:00Z") }));
afterEach(() => {
  cleanup();
  pending.length = 0;
  vi.useRealTimers();
});

describe("ExamRunner", () => {
  it("counts down only once questions arrive, ends a hidden-timer module at zero, routes by accuracy and reports the whole test", async () => {
    let result: SessionResult | null = null;
    render(<ExamRunner exam="Digital SAT" profile={{ full_name: "Ada Lee" }} onExit={() => {}} onDone={(r) => (result = r)} />);
    expect(screen.getByText("Full Digital SAT — test mode")).toBeTruthy();
    fireEvent.click(screen.getByText("Start the test"));
    expect(screen.getByText("Loading Module 1…")).toBeTruthy();

    await tick(30_000); // loading time is not counted
    await reply(3, "a");
    expect(screen.getByTestId("runner-clock").textContent).toBe("32:00");
    expect(screen.getByText("Ada Lee")).toBeTruthy();

    // two right answers of three (0.67 → Hard), the third left blank
    fireEvent.click(screen.getByText("yes"));
    fireEvent.click(screen.getByText("Next"));
    fireEvent.click(screen.getByText("Mark for Review"));
    fireEvent.click(screen.getByText("yes"));
    fireEvent.click(screen.getByText("Question 2 of 3"));
    expect(screen.getByTestId("navigator").textContent).toContain("2★");
    fireEvent.click(screen.getByText("3"));
    expect(screen.getByText("Finish module")).toBeTruthy();

    fireEvent.click(screen.getByText("Hide timer"));
    expect(screen.queryByTestId("runner-clock")).toBeNull();
    await tick(32 * 60 * 1000);
    expect(screen.getByText("Loading Module 2 — Adaptive…")).toBeTruthy();
    expect(pending[0].query).toMatchObject({ section: "rw", difficulty: "Hard" });

    await reply(1, "b");
    fireEvent.click(screen.getByText("no"));
    fireEvent.click(screen.getByText("Finish module"));
    expect(screen.getByText("Break")).toBeTruthy();
    expect(screen.getByTestId("runner-clock").textContent).toBe("10:00");
    await tick(600_000);
    expect(screen.getByText("Loading Module 1…")).toBeTruthy();

    // a module with nothing usable ends the test with what was gathered
    await reply(0, "c");
    expect(screen.getByTestId("runner-rw").textContent).toBe("500"); // 2 of 4 → 200 + 300
    expect(screen.getByTestId("runner-math").textContent).toBe("—");
    expect(screen.getByTestId("runner-accuracy").textContent).toBe("2 / 4 correct · 50% accuracy");

    await tick(5_000); // time on the result screen counts
    fireEvent.click(screen.getByText("See full score report"));
    expect(result).toMatchObject({ correct: 2, total: 4, pct: 50, byDomain: { "Craft and Structure": { c: 2, t: 4 } }, time: 30 + 1920 + 600 + 5 });
    expect(result!.answers.map((e) => [e.question_id, e.is_correct, e.answered])).toEqual([
      ["a0", true, true],
      ["a1", true, true],
      ["a2", false, false],
      ["b0", false, true],
    ]);
  });

  it("drops a reply that arrives after the student left", async () => {
    const onExit = vi.fn();
    const view = render(<ExamRunner exam="ACT" profile={{}} onExit={onExit} onDone={() => {}} />);
    expect(screen.getByText("Four timed sections.")).toBeTruthy();
    fireEvent.click(screen.getByText("Start the test"));
    expect(pending[0].query).toEqual({ count: 40, exam: "ACT" });
    view.unmount();
    await reply(2, "late"); // no state update on an unmounted runner, no error
    expect(onExit).not.toHaveBeenCalled();
  });
});
