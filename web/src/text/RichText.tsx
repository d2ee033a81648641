"use client";
import katex from "katex";
import { Fragment, memo, useMemo } from "react";
import { parseRichText } from "./parse";

// Typeset HTML per (mode, TeX): a piece is typeset once and reused until its text changes.
const cache = new Map<string, string>();
const CACHE_LIMIT = 2000;

export function typeset(tex: string, display: boolean): string {
  const key = `${display ? "D" : "I"}${tex}`;
  let html = cache.get(key);
  if (html === undefined) {
    html = katex.renderToString(tex, { displayMode: display, throwOnError: false });
    if (cache.size >= CACHE_LIMIT) cache.delete(cache.keys().next().value!);
    cache.set(key, html);
  }
  return html;
}

const MathPiece = memo(function MathPiece({ tex, display, raw }: { tex: string; display: boolean; raw: string }) {
  let html: string | null;
  try {
    html = typeset(tex, display);
  } catch {
    html = null;
  }
  if (html === null) return <>{raw}</>;
  return display ? (
    <div className="rt-display" dangerouslySetInnerHTML={{ __html: html }} />
  ) : (
    <span className="rt-inline" dangerouslySetInnerHTML={{ __html: html }} />
  );
});

export function RichText({ text, className }: { text?: string | null; className?: string }) {
  const pieces = useMemo(() => parseRichText(text), [text]);
  if (pieces.length === 0) return null;
  return (
    <span className={className}>
      {pieces.map((p, i) =>
        p.kind === "math" ? (
          <MathPiece key={i} tex={p.tex} display={p.display} raw={p.display ? `\\[${p.tex}\\]` : `$${p.tex}$`} />
        ) : (
          <Fragment key={i}>
            {p.lines.map((line, j) => (
              <Fragment key={j}>
                {j > 0 && <br />}
                {line}
              </Fragment>
            ))}
          </Fragment>
        ),
      )}
    </span>
  );
}
