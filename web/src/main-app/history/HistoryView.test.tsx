// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { QuestionId, QuestionRecord } from "@/domain/answers";
import { buildProgressSummary, type Profile, type SessionRecord } from "@/domain/stats";
import type { ReviewFn } from "./history";
import { HistoryView } from "./HistoryView";

// The question bank behind the fake look-up; 99 has been deleted from it.
const q = (id: number, domain: string, difficulty: string, key: string): QuestionRecord => ({
  id,
  domain,
  difficulty,
  question_text: `Stem ${id}`,
  options: ["4", "6", "9", "12"],
  correct_answer: key,
  rationale: `Reason ${id}`,
});
const BANK: Record<string, QuestionRecord> = {
  "11": q(11, "Algebra", "Easy", "6"),
  "12": q(12, "Geometry", "Hard", "9"),
  "13": q(13, "Algebra", "Medium", "12"),
};

const SESSIONS: SessionRecord[] = [
  {
    id: "r1",
    exam_type: "SAT",
    completed_at: "2025-03-05T15:00:00",
    composite_score: 1200,
    domain_scores: { __kind: "practice" },
    answers: [
      { question_id: 11, domain: "Algebra", difficulty: "Easy", is_correct: true, answered: true },
      { question_id: 12, domain: "Geometry", difficulty: "Hard", is_correct: false, answered: true },
      { question_id: 99, domain: "Algebra", difficulty: "Medium", is_correct: false, answered: false },
      { domain: "Craft and Structure", is_correct: false, answered: true } as never,
    ],
  },
  { id: "r3", exam_type: "ACT", completed_at: "2025-03-01T10:00:00", composite_score: 30, answers: [] },
  {
    id: "r2",
    exam_type: "SAT",
    completed_at: "2025-02-10T10:00:00",
    composite_score: 1100,
    answers: [
      { question_id: 13, domain: "Algebra", difficulty: "Medium", is_correct: false, answered: false },
      { question_id: 11, domain: "Algebra", difficulty: "Easy", is_correct: false, answered: true },
    ],
  },
  { id: "r4", exam_type: "SAT", completed_at: "not a date", answers: [] },
];

/** Every look-up waits until the test answers it, from BANK or with a failure. */
function fakeService() {
  const calls: { ids: QuestionId[]; answer: (fail?: boolean) => Promise<void> }[] = [];
  const review: ReviewFn = (ids) =>
    new Promise((resolve) => {
      const value = Object.fromEntries(ids.filter((id) => BANK[String(id)]).map((id) => [String(id), BANK[String(id)]]));
      calls.push({
        ids,
        answer: (fail) => act(async () => resolve(fail ? { ok: false, failure: { kind: "network" } } : { ok: true, status: 200, value })),
      });
    });
  return { review, calls };
}

function show(opts: { sessions?: SessionRecord[]; profile?: Profile } = {}) {
  const sessions = opts.sessions ?? SESSIONS;
  const profile = opts.profile ?? { bookmarks: [13, 11] };
  const svc = fakeService();
  const onMistakeReview = vi.fn<(ids: QuestionId[]) => void>();
  const onBookmark = vi.fn<(id: QuestionId) => void>();
  const props = { sessions, exam: "Digital SAT" as const, dash: buildProgressSummary(sessions, profile, "Digital SAT"), onMistakeReview, onBookmark, review: svc.review };
  const view = render(<HistoryView {...props} profile={profile} />);
  const setProfile = (p: Profile) => view.rerender(<HistoryView {...props} profile={p} />);
  return { ...svc, onMistakeReview, onBookmark, setProfile };
}

const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const stems = () => screen.getAllByTestId("review-card").map((c) => within(c).getByText(/^Stem \d+$/).textContent);
const missing = () => screen.queryAllByTestId("review-card-missing").map((c) => c.textContent);

afterEach(cleanup);

describe("HistoryView tabs and record list", () => {
  it("counts mistakes and bookmarks in the tabs and lists the current exam's records with the misses banner", () => {
    const { calls, onMistakeReview } = show();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["Test history", "My mistakes · 3", "Saved · 2"]);
    const rows = screen.getAllByTestId("history-row");
    expect(rows.map((r) => r.textContent)).toEqual([
      "SAT test · Mar 54 questions · 25% accuracyScore1200Review",
      "SAT test · Feb 102 questions · 0% accuracyScore1100Review",
      "SAT test · 0 questions · 0% accuracyScore0Review",
    ]);
    expect(screen.getByText("Review your misses")).toBeTruthy();
    expect(screen.getByText("3 questions you got wrong — redo them in learn mode.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Start review" }));
    expect(onMistakeReview).toHaveBeenCalledWith(["12", "13", "99"]);
    expect(calls).toHaveLength(0);
  });

  it.each([
    ["Test history", "No SAT tests yet. Take a Blueprint or a practice set and it'll show up here for review."],
    ["My mistakes", "No mistakes yet. Anything you get wrong — or skip — in a test or practice set lands here, with filters, so you can redo exactly those."],
    ["Saved", "No saved questions yet. Tap the bookmark icon when reviewing a test to save tricky questions here."],
  ])("with nothing saved, %s says so and asks nothing", (name, text) => {
    const { calls } = show({ sessions: [], profile: {} });
    tab(name);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByText("Review your misses")).toBeNull();
    expect(calls).toHaveLength(0);
  });
});

describe("HistoryView opened record", () => {
  it("looks up the entries' ids and shows a card per entry in record order, one-line for unknown ones", async () => {
    const { calls } = show();
    fireEvent.click(screen.getAllByTestId("history-row")[0]);
    expect(calls.map((c) => c.ids)).toEqual([[11, 12, 99]]);
    expect(screen.getByText("Loading your answers…")).toBeTruthy();
    const band = screen.getByTestId("record-band");
    expect(band.textContent).toBe("1200SAT score25%accuracy4questionsMar 5");

    await calls[0].answer();
    expect(stems()).toEqual(["Stem 11", "Stem 12"]);
    expect(missing()).toEqual([
      "Question 3 · Algebra · this item is no longer in the bank",
      "Question 4 · Craft and Structure · this item is no longer in the bank",
    ]);
    const [first, second] = screen.getAllByTestId("review-card");
    expect(within(first).getByText("You answered correctly")).toBeTruthy();
    expect(within(first).getByText("Algebra · Easy")).toBeTruthy();
    expect(within(second).getByText("You missed this")).toBeTruthy();
    // the key is the one choice carrying the tick; the rationale follows "Why: "
    const keyed = within(second).getByRole("img", { name: "Correct answer" }).closest("li")!;
    expect(keyed.textContent).toBe("C9");
    expect(keyed.className).toContain("ma-choice-key");
    expect(within(second).getAllByRole("listitem").map((li) => li.textContent?.slice(0, 1))).toEqual(["A", "B", "C", "D"]);
    expect(within(second).getByText("Why:").parentElement!.textContent).toBe("Why: Reason 12");
    expect(within(second).getByTestId("explain-panel")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Back to history" }));
    expect(screen.getAllByTestId("history-row")).toHaveLength(3);
  });

  it("a record with no entries shows 0 questions and 0% and asks nothing", () => {
    const { calls } = show();
    fireEvent.click(screen.getAllByTestId("history-row")[2]);
    expect(screen.getByTestId("record-band").textContent).toBe("0SAT score0%accuracy0questions");
    expect(screen.queryAllByTestId(/^review-card/)).toHaveLength(0);
    expect(calls).toHaveLength(0);
  });

  it("a failed look-up shows every entry as no longer in the bank", async () => {
    const { calls } = show();
    fireEvent.click(screen.getAllByTestId("history-row")[1]);
    await calls[0].answer(true);
    expect(missing()).toEqual([
      "Question 1 · Algebra · this item is no longer in the bank",
      "Question 2 · Algebra · this item is no longer in the bank",
    ]);
  });
});

describe("HistoryView mistakes", () => {
  it("looks up every mistake and shows its verdict, the deleted one as a one-line card", async () => {
    const { calls } = show();
    tab("My mistakes · 3");
    expect(calls.map((c) => c.ids)).toEqual([["12", "13", "99"]]);
    expect(screen.getByText("Loading your mistakes…")).toBeTruthy();
    await calls[0].answer();
    expect(screen.getByText("3 of 3 shown")).toBeTruthy();
    expect(stems()).toEqual(["Stem 12", "Stem 13"]);
    expect(screen.getAllByTestId("review-card").map((c) => within(c).getByText(/^You /).textContent)).toEqual(["You missed this", "You skipped this"]);
    expect(missing()).toEqual(["Question 3 · Algebra · this item is no longer in the bank"]);
    const domains = screen.getByRole("group", { name: "Domain" });
    expect(within(domains).getAllByRole("button").map((b) => b.textContent)).toEqual(["All", "Geometry", "Algebra"]);
  });

  it.each<[string, [string, string][], QuestionId[]]>([
    ["got wrong", [["Show", "Got wrong"]], ["12"]],
    ["skipped", [["Show", "Skipped"]], ["13", "99"]],
    ["one domain", [["Domain", "Algebra"]], ["13", "99"]],
    ["hard", [["Difficulty", "Hard"]], ["12"]],
    ["skipped and hard", [["Show", "Skipped"], ["Difficulty", "Hard"]], []],
  ])("filter %s: the count, the cards and Redo follow the shown items", async (_, picks, ids) => {
    const { calls, onMistakeReview } = show();
    tab("My mistakes · 3");
    await calls[0].answer();
    for (const [group, option] of picks) fireEvent.click(within(screen.getByRole("group", { name: group })).getByRole("button", { name: option }));
    expect(screen.getByText(`${ids.length} of 3 shown`)).toBeTruthy();
    expect(screen.queryAllByTestId(/^review-card/)).toHaveLength(ids.length);
    if (ids.length === 0) expect(screen.getByText("No mistakes match these filters.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: `Redo these (${ids.length})` }));
    if (ids.length === 0) expect(onMistakeReview).not.toHaveBeenCalled();
    else expect(onMistakeReview).toHaveBeenCalledWith(ids);
  });

  it("coming back to the tab clears the filters; one domain hides the Domain row", async () => {
    const { calls } = show();
    tab("My mistakes · 3");
    fireEvent.click(within(screen.getByRole("group", { name: "Show" })).getByRole("button", { name: "Got wrong" }));
    expect(screen.getByText("1 of 3 shown")).toBeTruthy();
    tab("Saved · 2");
    tab("My mistakes · 3");
    expect(screen.getByText("3 of 3 shown")).toBeTruthy();
    expect(calls).toHaveLength(3);
    cleanup();

    const algebraOnly = [SESSIONS[2]];
    show({ sessions: algebraOnly });
    tab("My mistakes · 2");
    expect(screen.getByRole("group", { name: "Show" })).toBeTruthy();
    expect(screen.queryByRole("group", { name: "Domain" })).toBeNull();
  });
});

describe("HistoryView saved questions", () => {
  it("lists bookmarks in bookmark order and drops a card as soon as its bookmark goes", async () => {
    const { calls, onBookmark, setProfile } = show({ profile: { bookmarks: [13, 11] } });
    tab("Saved · 2");
    expect(calls.map((c) => c.ids)).toEqual([[13, 11]]);
    expect(screen.getByText("Loading saved questions…")).toBeTruthy();
    await calls[0].answer();
    expect(stems()).toEqual(["Stem 13", "Stem 11"]);
    expect(screen.queryByText(/^You /)).toBeNull();
    const save = screen.getAllByRole("button", { name: "Save question" });
    expect(save.map((b) => b.getAttribute("aria-pressed"))).toEqual(["true", "true"]);
    fireEvent.click(save[0]);
    expect(onBookmark).toHaveBeenCalledWith(13);
    setProfile({ bookmarks: [11] });
    expect(stems()).toEqual(["Stem 11"]);
    expect(screen.getByRole("tab", { name: "Saved · 1" })).toBeTruthy();
    expect(calls).toHaveLength(1);
  });
});

describe("HistoryView late replies", () => {
  it("a reply for an earlier tab never replaces the newer one, whichever arrives first", async () => {
    const { calls } = show();
    tab("Saved · 2");
    tab("My mistakes · 3");
    await calls[0].answer();
    expect(screen.getByText("Loading your mistakes…")).toBeTruthy();
    await calls[1].answer();
    expect(stems()).toEqual(["Stem 12", "Stem 13"]);

    tab("My mistakes · 3");
    fireEvent.click(screen.getByRole("tab", { name: "Test history" }));
    fireEvent.click(screen.getAllByTestId("history-row")[1]);
    expect(calls.map((c) => c.ids).slice(2)).toEqual([["12", "13", "99"], [13, 11]]);
    await calls[3].answer();
    await calls[2].answer();
    expect(stems()).toEqual(["Stem 13", "Stem 11"]);
    expect(screen.getAllByTestId("review-card")[1].textContent).toContain("You missed this");
  });
});
