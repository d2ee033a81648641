// Markups for AI replies. Every one escapes the text before adding its own tags, so nothing
// a service sends can become a live tag or script.

export function escapeHtml(v: unknown): string {
  const s = v === undefined || v === null ? "" : String(v);
  return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

/** Main app tutor and coach messages: escaped text with **bold** marked. */
export function replyMarkup(v: unknown): string {
  return escapeHtml(v).replace(/\*\*(.+?)\*\*/g, "<b>$1</b>");
}

/**
 * Chat markdown of the standalone tutor and coach pages. Code blocks are set aside first so
 * the later rules (bold, list rows, line breaks) never rewrite their content.
 */
export function chatMarkdown(v: unknown): string {
  const blocks: string[] = [];
  let html = escapeHtml(v).replace(/```([\s\S]*?)```/g, (_, code: string) => {
    blocks.push(`<pre class="cm-code"><code>${code.replace(/```/g, "").trim()}</code></pre>`);
    return `\u0000${blocks.length - 1}\u0000`;
  });
  html = html
    .replace(/`([^`]+)`/g, '<code class="cm-chip">$1</code>')
    .replace(/\*\*(.*?)\*\*/g, '<strong class="cm-bold">$1</strong>')
    .replace(/^\d+\.\s(.*)$/gm, '<span class="cm-row cm-round">$1</span>')
    .replace(/^[-*]\s(.*)$/gm, '<span class="cm-row cm-square">$1</span>')
    .replace(/\n/g, "<br>");
  return html.replace(/\u0000(\d+)\u0000/g, (_, i: string) => blocks[Number(i)]);
}

export type CoachLine =
  | { kind: "spacer" }
  | { kind: "heading"; text: string }
  | { kind: "bullet"; html: string }
  | { kind: "paragraph"; html: string };

/** Coach view: headings, bullet rows, paragraphs and spacers, one per line. */
export function coachLines(text: string | null | undefined): CoachLine[] {
  return (text ?? "").split("\n").map((raw): CoachLine => {
    const line = raw.trim();
    if (!line) return { kind: "spacer" };
    const h = /^#{1,4}\s+(.*)$/.exec(line);
    if (h) return { kind: "heading", text: h[1] };
    if (/^[-*]\s/.test(line)) return { kind: "bullet", html: replyMarkup(line.slice(2)) };
    return { kind: "paragraph", html: replyMarkup(line) };
  });
}

export type Range = [number, number];

/** Merge overlapping or touching ranges after sorting by start. */
export function mergeRanges(ranges: readonly Range[]): Range[] {
  const sorted = ranges.slice().sort((a, b) => a[0] - b[0]);
  const out: Range[] = [];
  for (const [s, e] of sorted) {
    const prev = out[out.length - 1];
    if (prev && s <= prev[1]) prev[1] = Math.max(prev[1], e);
    else out.push([s, e]);
  }
  return out;
}

/** Alternating plain and highlighted stretches of a passage. */
export function highlightStretches(passage: string, ranges: readonly Range[]): { text: string; marked: boolean }[] {
  const out: { text: string; marked: boolean }[] = [];
  let at = 0;
  for (const [s, e] of mergeRanges(ranges)) {
    const start = Math.max(at, Math.min(s, passage.length));
    const end = Math.min(e, passage.length);
    if (start > at) out.push({ text: passage.slice(at, start), marked: false });
    if (end > start) out.push({ text: passage.slice(start, end), marked: true });
    at = Math.max(at, end);
  }
  if (at < passage.length || out.length === 0) out.push({ text: passage.slice(at), marked: false });
  return out;
}
