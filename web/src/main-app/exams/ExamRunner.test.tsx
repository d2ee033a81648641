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

vi.mock("@/ui/calculator/RunnerCalculator", () => ({
  default: ({ onClose }: { onClose: () => void }) => (
    <div data-testid="runner-calculator">
      <button onClick={onClose}>close calculator</button>
    </div>
  ),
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

  it("crosses out options, keeps highlights per question id into later modules, and shows math tools only in Math", async () => {
    const passage = "The river rose for three days before the town council voted to open the old spillway.";
    const withPassage = (n: number, prefix: string): QuestionRecord[] =>
      rows(n, prefix).map((r, i) => ({ ...r, raw_original_text: i === 0 ? passage : undefined, options: ["A) yes", "B) no", "C) maybe"] }));
    render(<ExamRunner exam="Digital SAT" profile={{}} onExit={() => {}} onDone={() => {}} />);
    expect(screen.getByText("Built-in Desmos")).toBeTruthy();
    expect(screen.getByText("Formula reference")).toBeTruthy();
    fireEvent.click(screen.getByText("Start the test"));
    await act(async () => pending.shift()!.answer(withPassage(2, "h")));

    // no math tools in Reading and Writing
    expect(screen.queryByTitle("Calculator")).toBeNull();
    expect(screen.queryByTitle("Reference")).toBeNull();

    // cross out "no": pressing it chooses nothing; crossing out the chosen option keeps it chosen
    fireEvent.click(screen.getByTitle("Cross out answers"));
    fireEvent.click(screen.getByLabelText("Cross out B"));
    fireEvent.click(screen.getByText("no"));
    expect(screen.getByText("no").closest("button")!.getAttribute("aria-pressed")).toBe("false");
    fireEvent.click(screen.getByText("yes"));
    fireEvent.click(screen.getByLabelText("Cross out A"));
    expect(screen.getByText("yes").closest("button")!.getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByLabelText("Restore answer B"));
    fireEvent.click(screen.getByText("no"));
    expect(screen.getByText("no").closest("button")!.getAttribute("aria-pressed")).toBe("true");

    // highlight "three days" of the passage
    const block = screen.getByText("Passage · select text to highlight").nextElementSibling as HTMLElement;
    const node = block.firstChild!.firstChild as Text;
    const start = passage.indexOf("three days");
    const r = document.createRange();
    r.setStart(node, start);
    r.setEnd(node, start + "three days".length);
    window.getSelection()!.removeAllRanges();
    window.getSelection()!.addRange(r);
    fireEvent.mouseUp(block);
    expect(block.querySelector("mark")!.textContent).toBe("three days");
    expect(screen.getByText("Clear highlights")).toBeTruthy();

    // moving away and back keeps it
    fireEvent.click(screen.getByText("Next"));
    expect(screen.queryByText("Clear highlights")).toBeNull();
    fireEvent.click(screen.getByText("Back"));
    expect(document.querySelector("mark")!.textContent).toBe("three days");

    // a later module showing the same question id still has it; Clear empties it
    fireEvent.click(screen.getByText("Next"));
    fireEvent.click(screen.getByText("Finish module"));
    await act(async () => pending.shift()!.answer(withPassage(1, "h")));
    expect(document.querySelector("mark")!.textContent).toBe("three days");
    // strike mode is a view toggle kept across modules, cross-outs are not
    expect(screen.getByLabelText("Cross out B")).toBeTruthy();
    fireEvent.click(screen.getByText("Clear highlights"));
    expect(document.querySelector("mark")).toBeNull();

    fireEvent.click(screen.getByText("Finish module"));
    fireEvent.click(screen.getByText("Resume now"));
    await reply(1, "m");
    fireEvent.click(screen.getByTitle("Reference"));
    const sheet = screen.getByTestId("reference-sheet");
    expect(sheet.querySelectorAll("figure")).toHaveLength(12);
    expect(sheet.textContent).toContain("30-60-90 → x, x√3, 2x");
    expect(sheet.textContent).toContain("• The number of radians of arc in a circle is 2π.");
    fireEvent.click(sheet); // the backdrop closes it
    expect(screen.queryByTestId("reference-sheet")).toBeNull();

    fireEvent.click(screen.getByTitle("Calculator"));
    // the panel's code arrives by a lazy import
    for (let i = 0; i < 20 && !screen.queryByTestId("runner-calculator"); i++) await act(async () => void (await import("@/ui/calculator/RunnerCalculator")));
    expect(screen.getByTestId("runner-calculator")).toBeTruthy();
    fireEvent.click(screen.getByText("close calculator"));
    expect(screen.queryByTestId("runner-calculator")).toBeNull();
  });

  it("shows no letter for a sixth option", async () => {
    render(<ExamRunner exam="ACT" profile={{}} onExit={() => {}} onDone={() => {}} />);
    fireEvent.click(screen.getByText("Start the test"));
    await act(async () =>
      pending.shift()!.answer([{ id: "six", domain: "Algebra", difficulty: "Easy", question_text: "Pick", options: ["1", "2", "3", "4", "5", "6"], correct_answer: "1" }]),
    );
    const letters = [...document.querySelectorAll(".ma-letter")].map((e) => e.textContent);
    expect(letters).toEqual(["A", "B", "C", "D", "E", ""]);
  });
});
