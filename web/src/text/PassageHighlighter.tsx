"use client";
import { useRef } from "react";
import { highlightStretches, type Range } from "./markup";
import "./markup.css";

/** Shows a passage with its highlights and reports each new selection; the owner keeps the ranges. */
export function PassageHighlighter({ passage, ranges, onAdd, className }: { passage: string; ranges: readonly Range[]; onAdd: (r: Range) => void; className?: string }) {
  const ref = useRef<HTMLDivElement>(null);
  const onMouseUp = () => {
    const block = ref.current;
    const sel = typeof window !== "undefined" ? window.getSelection() : null;
    if (!block || !sel || sel.rangeCount === 0 || sel.isCollapsed) return;
    const range = sel.getRangeAt(0);
    if (!block.contains(range.startContainer) || !block.contains(range.endContainer)) return;
    const before = document.createRange();
    before.setStart(block, 0);
    before.setEnd(range.startContainer, range.startOffset);
    const start = before.toString().length;
    const length = sel.toString().length;
    if (length > 0) onAdd([start, start + length]);
    sel.removeAllRanges();
  };
  return (
    <div ref={ref} className={`passage ${className ?? ""}`} onMouseUp={onMouseUp} style={{ whiteSpace: "pre-wrap" }}>
      {highlightStretches(passage, ranges).map((s, i) => (s.marked ? <mark key={i}>{s.text}</mark> : <span key={i}>{s.text}</span>))}
    </div>
  );
}
