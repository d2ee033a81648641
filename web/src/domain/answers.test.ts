import { describe, expect, it } from "vitest";
import {
  answersMatch, choiceLetter, correctChoiceIndex, difficultyTone, isMathDomain, keepForChoiceViews,
  looseAnswersMatch, needsFigure, normalizeAnswer, passageRepeatsQuestion, positionLetter, scoringMatch,
  showsPassage, stripChoicePrefix, stripLetterFormPrefix, stripMathDelimiters,
} from "./answers";

describe("choice prefixes and delimiters", () => {
  it.each([
    ["A) 12", "12"],
    ["(b) 7", "7"],
    ["Option C: x", "x"],
    ["option C: x", "option C: x"],
    ["I. Only", "I. Only"],
    ["e-mail", "mail"],
    ["A 5", "A 5"],
    ["K) 3", "K) 3"],
    ["J.  hello ", "hello"],
    ["B) (C) both", "both"],
  ])("stripChoicePrefix(%j) = %j", (input, out) => {
    expect(stripChoicePrefix(input)).toBe(out);
  });

  it.each([
    ["$x^2$", "x^2"],
    ["$$\\frac{1}{2}$$", "\\frac{1}{2}"],
    ["$5 and $10", "5 and 10"],
    ["  $a$ + $$b$$ ", "a + b"],
    ["no math", "no math"],
  ])("stripMathDelimiters(%j) = %j", (input, out) => {
    expect(stripMathDelimiters(input)).toBe(out);
  });

  it("normalizes absent values, numbers, prefixes and case", () => {
    expect(normalizeAnswer(undefined)).toBe("");
    expect(normalizeAnswer(null)).toBe("");
    expect(normalizeAnswer(5)).toBe("5");
    expect(normalizeAnswer("I. Only")).toBe("i. only");
    expect(normalizeAnswer("B) $X$")).toBe("x");
  });
});

describe("answer matching", () => {
  it.each([
    ["A) 12", "12", true],
    ["(b) 7", "7", true],
    ["Option C: x", "x", true],
    ["option C: x", "x", false],
    ["$x^2$", "x^2", true],
    ["$$\\frac{1}{2}$$", "\\frac{1}{2}", true],
    ["$$\\frac{1}{2}$$", "1/2", false],
    ["5", 5, true],
    ["0.5", ".5", false],
    [".5", "1/2", false],
    [" 3/4 ", "3/4", true],
    ["X", "x", true],
    ["12", "B", false],
  ])("answersMatch(%j, %j) = %s", (a, b, out) => {
    expect(answersMatch(a, b)).toBe(out);
    expect(answersMatch(b, a)).toBe(out);
  });

  it.each([
    ["3 / 4", "3/4", false],
    ["a  b", "A b", true],
    [" 3/4 ", "3/4", true],
    ["B)  two   words", "two words", true],
  ])("looseAnswersMatch(%j, %j) = %s", (a, b, out) => {
    expect(looseAnswersMatch(a, b)).toBe(out);
  });

  const choices = ["A) 4", "B) 9", "C) $x+1$", "D) 16", "E) 25"];
  it.each([
    ["9", "9", choices, true],
    ["c", "x+1", choices, true],
    ["C", "x+1", choices, true],
    ["c", "9", choices, false],
    ["e", "25", choices, false],
    ["", "9", choices, false],
    ["9", "  ", choices, false],
    ["Option B: 9", "9", choices, true],
    ["b", "9", [], false],
    ["$7$", "7", [], true],
    ["E) 25", "25", choices, false],
  ])("scoringMatch(%j, %j) = %s", (chosen, key, opts, out) => {
    expect(scoringMatch(chosen, key, opts)).toBe(out);
  });

  it.each([
    ["A) 12", "A"],
    ["option c: x", "C"],
    ["Option C: x", "C"],
    ["(h) y", "H"],
    ["b 7", "B"],
    ["I. Only", null],
    ["12", null],
    ["  d. text", "D"],
  ])("choiceLetter(%j) = %j", (choice, out) => {
    expect(choiceLetter(choice)).toBe(out);
  });

  it("finds the correct choice position, -1 when none matches", () => {
    expect(correctChoiceIndex({ options: ["A) 1", "B) 2", "C) 3"], correct_answer: "3" })).toBe(2);
    expect(correctChoiceIndex({ options: ["A) 1", "B) 2"], correct_answer: "B" })).toBe(-1);
    expect(correctChoiceIndex({ options: undefined, correct_answer: "B" })).toBe(-1);
  });

  it("keeps only records with at least two choices, stripped", () => {
    expect(keepForChoiceViews({ id: 1, options: ["A) x", "(B) y"] })?.options).toEqual(["x", "y"]);
    expect(keepForChoiceViews({ id: 2, options: ["A) only"] })).toBeNull();
    expect(keepForChoiceViews({ id: 3, options: "A) x" })).toBeNull();
    expect(keepForChoiceViews({ id: 4 })).toBeNull();
  });

  it("labels choices by position per view", () => {
    expect(positionLetter("drill", 3)).toBe("D");
    expect(positionLetter("drill", 4)).toBeNull();
    expect(positionLetter("runner", 4)).toBe("E");
    expect(positionLetter("session", 5)).toBe("F");
    expect(positionLetter("letterForm", 7)).toBe("H");
    expect(stripLetterFormPrefix("b) cat")).toBe("cat");
    expect(stripLetterFormPrefix("e) cat")).toBe("e) cat");
  });
});

describe("passages and figures", () => {
  const stem = "Which choice completes the text with the most logical transition?";
  it.each([
    [undefined, stem, true],
    ["", stem, true],
    [stem, stem, true],
    ["  WHICH choice   completes the text  ", stem, true],
    ["A long passage about glaciers that has nothing in common with the question asked.", stem, false],
    // nearly every question word appears in a passage that is barely longer
    [`${stem} Notes follow.`, stem, true],
  ])("passageRepeatsQuestion(%j)", (passage, q, out) => {
    expect(passageRepeatsQuestion(passage, q)).toBe(out);
  });

  it("applies each view's passage condition", () => {
    const p31 = "x".repeat(31);
    const p45 = "Rivers carve canyons over many thousands of years, slowly.";
    expect(showsPassage("drill", { raw_original_text: p31 })).toBe(true);
    expect(showsPassage("session", { raw_original_text: p31 })).toBe(false);
    expect(showsPassage("session", { raw_original_text: p45, question_text: "What is the main idea?" })).toBe(true);
    expect(showsPassage("session", { raw_original_text: p45, question_text: p45.toUpperCase() })).toBe(false);
    expect(showsPassage("topic", { raw_original_text: "eleven char" })).toBe(true);
    expect(showsPassage("fullTest", { raw_original_text: p45, question_text: p45 })).toBe(false);
    expect(showsPassage("fullTestReview", { raw_original_text: "short", question_text: "What?" })).toBe(true);
    expect(showsPassage("fullTestReview", { raw_original_text: null, question_text: "What?" })).toBe(false);
  });

  it.each([
    ["In the figure, AB = 4", true],
    ["The TABLE shows rainfall", true],
    ["Refer to  the map", true],
    ["A scatter plot of y", true],
    ["Figures of speech", false],
    ["Solve 2x + 3 = 9", false],
    ["Based on the passage", true],
  ])("needsFigure(%j) = %s", (text, out) => {
    expect(needsFigure(text)).toBe(out);
  });
});

describe("domains and tones", () => {
  it.each([
    ["Algebra", true],
    ["Problem-solving and Data Analysis", true],
    ["Plane Geometry / Trigonometry", true],
    ["ACT Math", true],
    ["Craft and Structure", false],
    ["Other", false],
    ["", false],
  ])("isMathDomain(%j) = %s", (d, out) => {
    expect(isMathDomain(d)).toBe(out);
  });

  it("maps difficulty to a tone", () => {
    expect(difficultyTone("Hard")).toBe("danger");
    expect(difficultyTone("Medium")).toBe("warning");
    expect(difficultyTone("Easy")).toBe("success");
    expect(difficultyTone(undefined)).toBe("success");
  });
});
