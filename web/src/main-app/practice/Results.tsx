"use client";
// Results of a question set: accuracy band, per-domain bars, question-by-question review.
import { useState } from "react";
import { answersMatch, difficultyTone, stripChoicePrefix, stripMathDelimiters, toText } from "@/domain/answers";
import { Badge, BarRow, Button, Ring } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { RichText } from "@/text/RichText";
import type { SessionMode, SessionResult } from "../types";
import type { ChoiceQuestion } from "../questions/sourcing";
import { domainAccuracy } from "./result";

export interface ResultsProps {
  result: SessionResult;
  questions: ChoiceQuestion[];
  chosen: (string | undefined)[];
  mode: SessionMode;
  title: string;
  gameOver: boolean;
  xp: number;
  bestStreak: number;
  onContinue: () => void;
  onRetake: () => void;
  onExit: () => void;
}

export function Results(p: ResultsProps) {
  const [open, setOpen] = useState<number | null>(null);
  const domains = domainAccuracy(p.result.byDomain);
  const weakest = domains[0];
  const play = p.mode === "play";
  // the counted questions, in order: in play only the answered ones
  const counted = p.questions.map((q, i) => ({ q, pick: p.chosen[i] })).filter((x) => !play || x.pick !== undefined);

  return (
    <div className="ma-results" data-testid="results">
      <section className="ma-band">
        <Ring pct={p.result.pct} size={120} stroke={12} color="var(--cyan-400)" track="rgba(255,255,255,.12)">
          <div style={{ fontFamily: "var(--font-display)", fontWeight: 800, fontSize: 28 }}>{p.result.pct}%</div>
          <div style={{ fontSize: 12, opacity: 0.7 }}>accuracy</div>
        </Ring>
        <div>
          <div className="ma-overline ma-overline-light">{play ? (p.gameOver ? "Game over" : "Round complete") : `${p.title} complete`}</div>
          <h2 className="ma-band-heading">
            You got {p.result.correct} of {p.result.total} right.
          </h2>
          {play ? (
            <div className="ma-band-line">
              <span>
                <b>{p.xp}</b>XP
              </span>{" "}
              <span>
                <b>{p.bestStreak}</b>best streak
              </span>
            </div>
          ) : (
            <div className="ma-band-line">{weakest ? `Weakest area: ${weakest.name} (${weakest.pct}%).` : "Nice work — keep it up."}</div>
          )}
        </div>
      </section>

      {domains.length > 0 && (
        <section className="ma-card">
          <h3 className="ma-card-title">Accuracy by domain</h3>
          <div style={{ display: "grid", gap: 12 }}>
            {domains.map((d) => (
              <BarRow key={d.name} label={d.name} pct={d.pct} color={d.color} />
            ))}
          </div>
        </section>
      )}

      <section className="ma-card">
        <h3 className="ma-card-title">Review every question</h3>
        <div className="ma-review-list">
          {counted.map(({ q, pick }, i) => {
            const ok = pick !== undefined && answersMatch(pick, q.correct_answer);
            const stem = toText(q.question_text);
            return (
              <div key={i} className="ma-review-row">
                <button type="button" className="ma-review-head" onClick={() => setOpen(open === i ? null : i)} aria-expanded={open === i}>
                  <span className={ok ? "ma-tick" : "ma-cross"}>
                    <Icon name={ok ? "check" : "x"} size={14} />
                  </span>
                  {/* one line of plain text: math delimiters would show raw here */}
                  <span className="ma-review-stem">{stripMathDelimiters(stem).slice(0, 90)}</span>
                  {q.difficulty && <Badge tone={difficultyTone(q.difficulty)}>{q.difficulty}</Badge>}
                </button>
                {open === i && (
                  <div className="ma-review-body">
                    <RichText text={stem} />
                    <div>
                      <b>Correct: </b>
                      {stripChoicePrefix(toText(q.correct_answer))}
                    </div>
                    {pick !== undefined && !ok && (
                      <div>
                        <b>You chose: </b>
                        {pick}
                      </div>
                    )}
                    {q.rationale && <RichText text={q.rationale} />}
                  </div>
                )}
              </div>
            );
          })}
        </div>
      </section>

      <div style={{ display: "flex", gap: 10, flexWrap: "wrap" }}>
        <Button onClick={p.onContinue} iconRight="arrow-right">{play ? "Save & continue" : "Continue"}</Button>
        <Button variant="secondary" icon="rotate-ccw" onClick={p.onRetake}>{play ? "Play again" : "Retake"}</Button>
        <Button variant="ghost" onClick={p.onExit}>Exit</Button>
      </div>
    </div>
  );
}
