// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ChatMessage } from "@/services/api";

const explainCalls: unknown[] = [];
const chatCalls: { messages: ChatMessage[]; context: Record<string, unknown> }[] = [];
let releaseExplain: () => void = () => {};
vi.mock("@/services/api", () => ({
  serviceApi: () => ({
    explain: (body: unknown) => {
      explainCalls.push(body);
      return new Promise((resolve) => {
        releaseExplain = () =>
          resolve({ ok: true, status: 200, value: { overall: "", options: [{ letter: "", verdict: "wrong", why: "too small" }, { letter: "B", verdict: "Correct", why: "fits" }] } });
      });
    },
    ivrel: async (body: { messages: ChatMessage[]; context: Record<string, unknown> }) => {
      chatCalls.push(body);
      return { ok: false, failure: { kind: "network" } };
    },
  }),
}));

const { ExplainPanel } = await import("./ExplainPanel");

afterEach(() => {
  cleanup();
  explainCalls.length = 0;
  chatCalls.length = 0;
});

const props = { questionText: "2x = 8. x?", options: ["2", "4"], correctIndex: 1, domain: "Algebra", difficulty: "Easy", exam: "Digital SAT" };

describe("ExplainPanel", () => {
  it("sends one explain request however often it is pressed and marks the correct item", async () => {
    render(<ExplainPanel {...props} />);
    fireEvent.click(screen.getByRole("button", { name: "Explain every choice" }));
    fireEvent.click(screen.getByRole("button", { name: "Explaining…" }));
    await act(async () => releaseExplain());
    fireEvent.click(screen.getByRole("button", { name: "Explained" }));
    expect(explainCalls).toEqual([{ questionText: "2x = 8. x?", options: ["2", "4"], correctIndex: 1, domain: "Algebra", difficulty: "Easy", exam: "Digital SAT" }]);
    const rows = screen.getByTestId("explanation").querySelectorAll(".ma-explain-row");
    expect([...rows].map((r) => r.textContent)).toEqual(["AWrong — too small", "BCorrect — fits"]);
    expect(screen.queryByText("In short:")).toBeNull();
  });

  it("chat: blank input sends nothing; a failure becomes Ivrel's fixed reply", async () => {
    render(<ExplainPanel {...props} />);
    fireEvent.click(screen.getByRole("button", { name: "Ask Ivrel about this" }));
    const input = screen.getByPlaceholderText("e.g. Why isn't B correct?");
    fireEvent.change(input, { target: { value: "   " } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(chatCalls).toHaveLength(0);
    fireEvent.change(input, { target: { value: " why B? " } });
    await act(async () => fireEvent.keyDown(input, { key: "Enter" }));
    expect(chatCalls[0].messages.map((m) => m.role)).toEqual(["system", "user"]);
    expect(chatCalls[0].messages[1].content).toBe("why B?");
    expect(chatCalls[0].context).toEqual({ exam: "Digital SAT" });
    expect(screen.getByText("Could not reach Ivrel — try again.")).toBeTruthy();
  });
});
