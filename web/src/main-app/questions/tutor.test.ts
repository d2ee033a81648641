import { describe, expect, it } from "vitest";
import type { ServiceReply } from "@/services/api";
import { explanationLetter, fetchExplanation, tutorSystemMessage, type PanelQuestion } from "./tutor";

const q: PanelQuestion = { questionText: "What is $x$ if $2x=6$?", options: ["2", "3", "6"], correctIndex: 1, domain: "Algebra", difficulty: "Easy", exam: "Digital SAT" };

describe("tutorSystemMessage", () => {
  it("names the exam, quotes the question, letters the options and the key", () => {
    expect(tutorSystemMessage(q)).toBe('The student is looking at this Digital SAT question:\n"What is $x$ if $2x=6$?"\nOptions: A. 2 | B. 3 | C. 6\nCorrect answer: B.');
    expect(tutorSystemMessage({ ...q, exam: "" })).toMatch(/^The student is looking at this SAT question:/);
  });
});

describe("fetchExplanation", () => {
  const api = (r: ServiceReply<{ overall: string; options?: { letter: string; verdict: string; why: string }[]; error?: string }>) => ({ explain: async () => r });
  it.each([
    ["options", { ok: true, status: 200, value: { overall: "sum", options: [{ letter: "A", verdict: "Correct", why: "w" }] } }, { overall: "sum", options: [{ letter: "A", verdict: "Correct", why: "w" }] }],
    ["only an error", { ok: true, status: 200, value: { overall: "", error: "busy" } }, { overall: "busy", options: [] }],
    ["neither", { ok: true, status: 200, value: { overall: "" } }, { overall: "Could not explain right now.", options: [] }],
    ["a failure", { ok: false, failure: { kind: "network" } }, { overall: "Could not reach Ivrel — try again.", options: [] }],
  ] as const)("a reply with %s", async (_, reply, expected) => {
    expect(await fetchExplanation(api(reply as never), q)).toEqual(expected);
  });

  it("letters an item without its own letter by position", () => {
    expect(explanationLetter({ letter: "" }, 2)).toBe("C");
  });
});
