import { describe, expect, it } from "vitest";
import { chatMarkdown, coachLines, highlightStretches, mergeRanges, replyMarkup } from "./markup";

describe("reply markup", () => {
  it.each([
    ["<b>hi</b> **bold**", "&lt;b&gt;hi&lt;/b&gt; <b>bold</b>"],
    [undefined, ""],
    [42, "42"],
    ["a & b **x** **y**", "a &amp; b <b>x</b> <b>y</b>"],
    ["**not\nbold**", "**not\nbold**"],
    ['<img src=x onerror="alert(1)">', '&lt;img src=x onerror="alert(1)"&gt;'],
  ])("%j", (input, out) => {
    expect(replyMarkup(input)).toBe(out);
  });
});

describe("chat markdown", () => {
  it("round-dot rows hide the number; square rows for - and *", () => {
    expect(chatMarkdown("2. Review")).toBe('<span class="cm-row cm-round">Review</span>');
    expect(chatMarkdown("- one\n* two")).toBe('<span class="cm-row cm-square">one</span><br><span class="cm-row cm-square">two</span>');
  });
  it("code blocks, chips, bold, escaping", () => {
    expect(chatMarkdown("see `x<y` and **big**")).toBe('see <code class="cm-chip">x&lt;y</code> and <strong class="cm-bold">big</strong>');
    expect(chatMarkdown("```\nlet a = 1;\n**b**\n```\nafter")).toBe('<pre class="cm-code"><code>let a = 1;\n**b**</code></pre><br>after');
    expect(chatMarkdown("<script>alert(1)</script>")).toBe("&lt;script&gt;alert(1)&lt;/script&gt;");
  });
});

describe("coach line markup", () => {
  it("headings, bullets, paragraphs and spacers", () => {
    expect(coachLines("## Week 1\n\n- **Algebra** drills\n  * <i>x</i>\nPlain & simple")).toEqual([
      { kind: "heading", text: "Week 1" },
      { kind: "spacer" },
      { kind: "bullet", html: "<b>Algebra</b> drills" },
      { kind: "bullet", html: "&lt;i&gt;x&lt;/i&gt;" },
      { kind: "paragraph", html: "Plain &amp; simple" },
    ]);
    expect(coachLines("#####  five")).toEqual([{ kind: "paragraph", html: "#####  five" }]);
  });
});

describe("passage highlighter", () => {
  it("merges overlapping and touching ranges", () => {
    expect(mergeRanges([[10, 12], [0, 3], [2, 5], [5, 6]])).toEqual([[0, 6], [10, 12]]);
  });
  it("cuts the passage into stretches", () => {
    expect(highlightStretches("abcdefghij", [[2, 4], [3, 6]])).toEqual([
      { text: "ab", marked: false },
      { text: "cdef", marked: true },
      { text: "ghij", marked: false },
    ]);
    expect(highlightStretches("abc", [])).toEqual([{ text: "abc", marked: false }]);
    expect(highlightStretches("abc", [[0, 3]])).toEqual([{ text: "abc", marked: true }]);
  });
});
