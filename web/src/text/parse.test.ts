import { describe, expect, it } from "vitest";
import { parseRichText, prepareRichText } from "./parse";

const shape = (t: string) =>
  parseRichText(t).map((p) => (p.kind === "math" ? [p.display ? "display" : "inline", p.tex] : ["text", p.lines.join("⏎")]));

describe("RichText pieces", () => {
  it.each([
    ["What is 3/4 of 12?", [["text", "What is "], ["inline", "\\frac{3}{4}"], ["text", " of 12?"]]],
    ["12/34x", [["inline", "\\frac{12}{34}"], ["text", "x"]]],
    ["x^2 + y_1 = 5", [["inline", "x^2"], ["text", " + "], ["inline", "y_1"], ["text", " = 5"]]],
    ["Area = πr² when r = 3", [["text", "Area = π"], ["inline", "r^2"], ["text", " when r = 3"]]],
    ["$$a+b$$ and more", [["inline", "a+b"], ["text", " and more"]]],
    ["\\[x=1\\] done", [["display", "x=1"], ["text", " done"]]],
    ["$5 and $10", [["inline", "5 and"], ["text", "10"]]],
    ["3/4x^2", [["inline", "\\frac{3}{4}"], ["text", "x^2$"]]],
    ["\\left(x\\right)", [["inline", "\\le"], ["text", "ft(x\\right)"]]],
    ["first line\nsecond line", [["text", "first line⏎second line"]]],
    ["1/2/3", [["inline", "\\frac{1}{2}"], ["text", "/3"]]],
    ["sqrt(x+1) and (a+b)/(c)", [["inline", "\\sqrt{x+1}"], ["text", " and "], ["inline", "\\frac{a+b}{c}"]]],
    ["\\cdots", [["inline", "\\cdot"], ["text", "s"]]],
    ["H_2O and e^{2x}", [["inline", "H_2O"], ["text", " and "], ["inline", "e^{2x}"]]],
    ["5 − 2 × 3", [["text", "5 - 2 "], ["inline", "\\times"], ["text", " 3"]]],
    ["\\(a\\) then \\frac{1}{2}", [["inline", "a"], ["text", " then "], ["inline", "\\frac{1}{2}"]]],
  ])("%j", (input, expected) => {
    expect(shape(input)).toEqual(expected);
  });

  it("absent or empty text gives nothing", () => {
    expect(parseRichText(undefined)).toEqual([]);
    expect(parseRichText(null)).toEqual([]);
    expect(parseRichText("")).toEqual([]);
  });

  it("touching wrapped pieces share one sign", () => {
    expect(prepareRichText("3/4x^2")).toBe("$\\frac{3}{4}$x^2$");
  });

  it("long scripted tokens stay text", () => {
    const long = `a^${"b".repeat(45)}`;
    expect(shape(long)).toEqual([["text", long]]);
  });
});
