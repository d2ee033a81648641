// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { RichText, typeset } from "./RichText";
import { ChatMarkdown, CoachLines } from "./Markups";
import { PassageHighlighter } from "./PassageHighlighter";

afterEach(cleanup);

describe("RichText", () => {
  it("renders inline math, display math and line breaks", () => {
    const { container } = render(<RichText text={"Solve x^2 = 4\n\\[x=\\pm 2\\] done"} className="q" />);
    const root = container.firstElementChild!;
    expect(root.className).toBe("q");
    expect(root.querySelectorAll(".rt-inline .katex")).toHaveLength(1);
    expect(root.querySelectorAll(".rt-display .katex-display")).toHaveLength(1);
    expect(root.querySelectorAll("br")).toHaveLength(1);
    expect(root.textContent).toContain("Solve ");
    expect(root.textContent).toContain(" done");
  });

  it("renders nothing for absent text and never the words undefined or null", () => {
    for (const t of [undefined, null, ""]) {
      const { container } = render(<RichText text={t} />);
      expect(container.innerHTML).toBe("");
    }
  });

  it("malformed TeX is drawn by KaTeX in its error colour instead of failing", () => {
    const { container } = render(<RichText text={"$\\frac{1}{$ ok"} />);
    expect(container.querySelector(".katex-error")).not.toBeNull();
    expect(container.textContent).toContain("ok");
  });

  it("reuses the typeset HTML of an unchanged piece", () => {
    expect(typeset("a+b", false)).toBe(typeset("a+b", false));
    expect(typeset("a+b", true)).not.toBe(typeset("a+b", false));
  });

  it("text from a service never becomes markup", () => {
    const { container } = render(<RichText text={'<img src=x onerror="alert(1)"> and $x$'} />);
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toContain("<img");
  });
});

describe("markup components", () => {
  it("chat markdown accents and coach lines", () => {
    const { container } = render(
      <>
        <ChatMarkdown text={"1. a\n- b"} accent="coach" />
        <CoachLines text={"# Plan\n- **go**"} />
      </>,
    );
    expect(container.querySelector(".cm-coach .cm-round")?.textContent).toBe("a");
    expect(container.querySelector(".coach-heading")?.textContent).toBe("Plan");
    expect(container.querySelector(".coach-bullet b")?.textContent).toBe("go");
  });

  it("passage highlighter reports the selected range", () => {
    const added: [number, number][] = [];
    const { container } = render(<PassageHighlighter passage="The river bends north." ranges={[[4, 9]]} onAdd={(r) => added.push(r)} />);
    const block = container.querySelector(".passage")!;
    expect(block.querySelector("mark")?.textContent).toBe("river");
    const last = block.lastChild!.firstChild!; // " bends north."
    const sel = window.getSelection()!;
    const r = document.createRange();
    r.setStart(last, 1);
    r.setEnd(last, 6);
    sel.removeAllRanges();
    sel.addRange(r);
    block.dispatchEvent(new MouseEvent("mouseup", { bubbles: true }));
    expect(added).toEqual([[10, 15]]);
    expect(sel.rangeCount).toBe(0);
  });
});
