// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { QuestionRecord } from "@/domain/answers";
import type { SampleQuery } from "@/services/api";
import type { SessionResult } from "../types";

// The service is the only fake: every sample request waits until the test answers it.
const pending: { query: SampleQuery; answer: (rows: QuestionRecord[]) => void }[] = [];
vi.mock("@/services/api", () => ({
  serviceApi: () => ({
    practiceSample: (query: SampleQuery) =>
      new Promise((resolve) => pending.push({ query, answer: (rows) => resolve({ ok: true, status: 200, value: rows }) })),
    review: async () => ({ ok: false, failure: { kind: "network" } }),
  }),
}));

const { QuestionSession } = await import("./QuestionSession");

const rec = (id: number, domain: string, key: string): QuestionRecord => ({
  id,
  domain,
  difficulty: "Easy",
  question_text: `Stem ${id}`,
  options: ["A) 10", "B) 20", "C) 30"],
  correct_answer: key,
});

afterEach(() => {
  cleanup();
  pending.length = 0;
});

const base = { title: "Practice", subtitle: "Digital SAT · learn mode", count: 2, exam: "Digital SAT", onExit: () => {} };

describe("QuestionSession", () => {
  it("ignores a reply that arrives after the parameters changed", async () => {
    const view = render(<QuestionSession {...base} mode="learn" domain="Algebra" onDone={() => {}} />);
    view.rerender(<QuestionSession {...base} mode="learn" domain="Geometry" onDone={() => {}} />);
    expect(pending.map((p) => p.query.domain)).toEqual(["Algebra", "Geometry"]);
    await act(async () => pending[1].answer([rec(2, "Geometry", "20"), rec(3, "Geometry", "30")]));
    await act(async () => pending[0].answer([rec(1, "Algebra", "10"), rec(4, "Algebra", "10")]));
    expect(screen.getByText("Stem 2")).toBeTruthy();
    expect(screen.queryByText("Stem 1")).toBeNull();
    expect(screen.getByText("Question 1 of 2")).toBeTruthy();
  });

  it("learn mode reveals at once and hands over the result object", async () => {
    const done = vi.fn<(r: SessionResult) => void>();
    render(<QuestionSession {...base} mode="learn" onDone={done} />);
    await act(async () => pending[0].answer([rec(7, "Algebra", "20"), rec(8, "Craft and Structure", "C) 30")]));
    const next = screen.getByRole("button", { name: "Next" });
    fireEvent.click(next);
    expect(screen.getByText("Question 1 of 2")).toBeTruthy(); // inert until answered
    fireEvent.click(screen.getByText("10"));
    expect(screen.getByTestId("feedback").textContent).toContain("Not quite. Answer: 20");
    fireEvent.click(next);
    fireEvent.click(screen.getByText("30"));
    expect(screen.getByTestId("feedback").textContent).toContain("Correct!");
    fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    expect(screen.getByText("You got 1 of 2 right.")).toBeTruthy();
    expect(screen.getByText("Weakest area: Algebra (0%).")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(done).toHaveBeenCalledTimes(1);
    expect(done.mock.calls[0][0]).toMatchObject({
      correct: 1,
      total: 2,
      pct: 50,
      byDomain: { Algebra: { c: 0, t: 1 }, "Craft and Structure": { c: 1, t: 1 } },
      answers: [
        { question_id: 7, is_correct: false, answered: true },
        { question_id: 8, is_correct: true, answered: true },
      ],
    });
  });

  it("test mode keeps the last choice and counts a skipped question as unanswered", async () => {
    const done = vi.fn<(r: SessionResult) => void>();
    render(<QuestionSession {...base} mode="test" onDone={done} />);
    await act(async () => pending[0].answer([rec(1, "Algebra", "10"), rec(2, "Algebra", "10")]));
    fireEvent.click(screen.getByText("20"));
    fireEvent.click(screen.getByText("10"));
    expect(screen.queryByTestId("feedback")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(done.mock.calls[0][0].answers).toMatchObject([
      { question_id: 1, is_correct: true, answered: true },
      { question_id: 2, is_correct: false, answered: false },
    ]);
  });

  it("play mode ends on the third lost life, counts only answered questions, and Play again loads afresh", async () => {
    const done = vi.fn<(r: SessionResult) => void>();
    render(<QuestionSession {...base} count={6} mode="play" onDone={done} />);
    await act(async () => pending[0].answer([1, 2, 3, 4, 5, 6].map((i) => rec(i, "Algebra", "10"))));
    // right, wrong, wrong, wrong: the fourth answer takes the last life
    for (const pick of ["10", "20", "30", "20"]) {
      fireEvent.click(screen.getAllByText(pick)[0]);
      if (pick === "10") expect(screen.getByText("10 XP")).toBeTruthy();
      const button = screen.queryByRole("button", { name: "Next" }) ?? screen.getByRole("button", { name: "See results" });
      fireEvent.click(button);
    }
    expect(screen.getByText("Game over")).toBeTruthy();
    expect(screen.getByText("You got 1 of 4 right.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save & continue" }));
    expect(done.mock.calls[0][0]).toMatchObject({ correct: 1, total: 4, pct: 25 });
    fireEvent.click(screen.getByRole("button", { name: "Play again" }));
    expect(pending).toHaveLength(2);
    expect(screen.getByText("Loading real questions from your bank…")).toBeTruthy();
  });

  it("shows the empty state when nothing usable comes back", async () => {
    render(<QuestionSession {...base} mode="learn" onDone={() => {}} />);
    await act(async () => pending[0].answer([{ id: 1, question_text: "typed answer", options: [] }]));
    expect(screen.getByText("No questions available yet")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Back" })).toBeTruthy();
  });
});
