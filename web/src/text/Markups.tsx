"use client";
import { coachLines, chatMarkdown, replyMarkup } from "./markup";
import "./markup.css";

/** Main app tutor and coach bubbles; the bubble keeps white space as written. */
export function ReplyText({ text, className }: { text: unknown; className?: string }) {
  return <span className={className} style={{ whiteSpace: "pre-wrap" }} dangerouslySetInnerHTML={{ __html: replyMarkup(text) }} />;
}

/** Standalone tutor (blue and indigo accents) and coach (purple accents) pages. */
export function ChatMarkdown({ text, accent }: { text: unknown; accent: "tutor" | "coach" }) {
  return <div className={`cm cm-${accent}`} dangerouslySetInnerHTML={{ __html: chatMarkdown(text) }} />;
}

export function CoachLines({ text }: { text: string | null | undefined }) {
  return (
    <div className="coach-lines">
      {coachLines(text).map((l, i) => {
        switch (l.kind) {
          case "spacer":
            return <div key={i} style={{ height: 6 }} />;
          case "heading":
            return <h4 key={i} className="coach-heading">{l.text}</h4>;
          case "bullet":
            return (
              <div key={i} className="coach-bullet">
                <span aria-hidden="true">•</span>
                <span dangerouslySetInnerHTML={{ __html: l.html }} />
              </div>
            );
          case "paragraph":
            return <p key={i} className="coach-paragraph" dangerouslySetInnerHTML={{ __html: l.html }} />;
        }
      })}
    </div>
  );
}
