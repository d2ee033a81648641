"use client";
// The question session: loads a set, runs it in test, learn or play mode, then shows results.
import { useEffect, useMemo, useState } from "react";
import { answersMatch, correctChoiceIndex, positionLetter, showsPassage, stripChoicePrefix, toText, type QuestionId } from "@/domain/answers";
import { isBookmarked } from "@/domain/bookmarks";
import { serviceApi } from "@/services/api";
import { Badge, Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { RichText } from "@/text/RichText";
import type { SessionMode, SessionResult } from "../types";
import { ExplainPanel } from "../questions/ExplainPanel";
import { loadQuestionSet, useLatestGate, type ChoiceQuestion, type SetParams } from "../questions/sourcing";
import { buildResult, clock, PLAY_START, playStep, type PlayState } from "./result";
import { Results } from "./Results";
import { useVariant } from "./useVariant";
import "../study.css";
import "./practice.css";

export interface QuestionSessionProps extends SetParams {
  title: string;
  subtitle: string;
  mode: SessionMode;
  bookmarks?: QuestionId[];
  onBookmark?: (id: QuestionId) => void;
  onExit: () => void;
  onDone: (result: SessionResult) => void;
}

type Phase = "loading" | "empty" | "running" | "results";

export function QuestionSession(props: QuestionSessionProps) {
  const { count, exam, domain, difficulty, search, mode } = props;
  const idsKey = (props.ids ?? []).join(",");
  const excludeKey = (props.exclude ?? []).join(",");
  const gate = useLatestGate();
  const [round, setRound] = useState(0);
  const [phase, setPhase] = useState<Phase>("loading");
  const [questions, setQuestions] = useState<ChoiceQuestion[]>([]);
  const [pos, setPos] = useState(0);
  const [chosen, setChosen] = useState<(string | undefined)[]>([]);
  const [revealed, setRevealed] = useState<boolean[]>([]);
  const [flagged, setFlagged] = useState<boolean[]>([]);
  const [seconds, setSeconds] = useState(0);
  const [play, setPlay] = useState<PlayState>(PLAY_START);
  const variant = useVariant();

  useEffect(() => {
    const ticket = gate.begin();
    setPhase("loading");
    setQuestions([]);
    setPos(0);
    setChosen([]);
    setRevealed([]);
    setFlagged([]);
    setSeconds(0);
    setPlay(PLAY_START);
    variant.discard();
    // the keys stand for the lists; the lists themselves keep the ids' own types
    void loadQuestionSet(serviceApi(), { count, exam, domain, difficulty, search, ids: props.ids, exclude: props.exclude }).then((set) => {
      if (!gate.current(ticket)) return;
      if (!set) {
        setPhase("empty");
        return;
      }
      setQuestions(set);
      setPhase("running");
    });
    // variant and gate are stable for the life of the view; ids and exclude are followed through their keys
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [count, exam, domain, difficulty, search, idsKey, excludeKey, round]);

  useEffect(() => {
    if (phase !== "running") return;
    const t = window.setInterval(() => setSeconds((s) => s + 1), 1000);
    return () => window.clearInterval(t);
  }, [phase]);

  const result = useMemo(() => (phase === "results" ? buildResult(questions, chosen, mode, seconds) : null), [phase, questions, chosen, mode, seconds]);

  const header = (
    <header className="ma-session-head">
      <div style={{ minWidth: 0 }}>
        <h2 className="ma-session-title">{props.title}</h2>
        <div className="ma-session-sub">{props.subtitle}</div>
      </div>
      <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
        {phase === "running" &&
          (mode === "play" ? (
            <>
              <span className="ma-hearts" aria-label={`${play.lives} lives`}>
                {[0, 1, 2].map((i) => (
                  <span key={i} className={i < play.lives ? "ma-heart" : "ma-heart ma-heart-lost"}>♥</span>
                ))}
              </span>
              <Badge tone="brand">{play.xp} XP</Badge>
              {play.streak > 1 && <Badge tone="warning">{play.streak} streak</Badge>}
            </>
          ) : (
            <span className="mono ma-clock" data-testid="session-clock">{clock(seconds)}</span>
          ))}
        <Button variant="secondary" size="sm" onClick={props.onExit}>Exit</Button>
      </div>
    </header>
  );

  if (phase === "loading") {
    return (
      <div className="ma-session">
        {header}
        <div className="ma-center" data-testid="session-loading">
          <span className="tz-spinner" aria-hidden="true" />
          <p>Loading real questions from your bank…</p>
        </div>
      </div>
    );
  }

  if (phase === "empty") {
    return (
      <div className="ma-session">
        {header}
        <div className="ma-center">
          <Icon name="info" size={28} />
          <h3>No questions available yet</h3>
          <p>The bank returned nothing for this set. Try again, or run the scraper from the admin portal.</p>
          <Button variant="secondary" onClick={props.onExit}>Back</Button>
        </div>
      </div>
    );
  }

  if (phase === "results" && result) {
    return (
      <div className="ma-session">
        {header}
        <Results
          result={result}
          questions={questions}
          chosen={chosen}
          mode={mode}
          title={props.title}
          gameOver={play.over}
          xp={play.xp}
          bestStreak={play.best}
          onContinue={() => props.onDone(result)}
          onRetake={() => setRound((r) => r + 1)}
          onExit={props.onExit}
        />
      </div>
    );
  }

  const q = questions[pos];
  const n = questions.length;
  const isRevealed = mode !== "test" && revealed[pos] === true;
  const pick = chosen[pos];
  const answeredCount = chosen.filter((c) => c !== undefined).length;
  const passage = showsPassage("session", q);
  const bookmarked = isBookmarked(props.bookmarks ?? [], q.id);

  function choose(i: number) {
    const text = q.options[i];
    if (mode === "test") {
      setChosen((c) => withAt(c, pos, text));
      return;
    }
    if (isRevealed || play.over) return;
    setChosen((c) => withAt(c, pos, text));
    setRevealed((r) => withAt(r, pos, true));
    if (mode === "play") setPlay((s) => playStep(s, answersMatch(text, q.correct_answer)));
  }

  function advance() {
    variant.discard();
    if (play.over || pos >= n - 1) setPhase("results");
    else setPos(pos + 1);
  }

  const nextLabel = mode === "test" ? (pos === n - 1 ? "Finish" : "Next") : play.over ? "See results" : pos === n - 1 ? "Finish" : "Next";
  const nextReady = mode === "test" || isRevealed;

  const questionColumn = (
    <div className="ma-question" data-testid="question">
      <div className="ma-question-top">
        <span className="mono ma-qnum">{pos + 1}</span>
        {mode === "test" && (
          <button type="button" className={`ma-chip ${flagged[pos] ? "ma-chip-on" : ""}`} onClick={() => setFlagged((f) => withAt(f, pos, !f[pos]))}>
            <Icon name="flag" size={14} /> {flagged[pos] ? "Flagged" : "Flag"}
          </button>
        )}
        {props.onBookmark && (
          <button
            type="button"
            className={`ma-chip ${bookmarked ? "ma-chip-on" : ""}`}
            title={bookmarked ? "Saved to your bookmarks" : "Save this question"}
            onClick={() => props.onBookmark?.(q.id)}
          >
            <Icon name={bookmarked ? "bookmark-check" : "bookmark"} size={14} /> {bookmarked ? "Saved" : "Save"}
          </button>
        )}
        {q.domain && <Badge tone="ghost">{q.domain}</Badge>}
      </div>
      {q.image_url && <img className="ma-figure" src={q.image_url} alt="Question figure" />}
      <div className="ma-stem">
        <RichText text={toText(q.question_text)} />
      </div>
      <div className="ma-choices" role="list">
        {q.options.map((opt, i) => {
          const isPick = pick !== undefined && pick === opt;
          const isKey = answersMatch(opt, q.correct_answer);
          let cls = "ma-choice";
          let mark: string | null = positionLetter("session", i);
          if (isRevealed) {
            if (isKey) {
              cls += " ma-choice-key";
              mark = "✓";
            } else if (isPick) {
              cls += " ma-choice-wrong";
              mark = "✗";
            } else cls += " ma-choice-dim";
          } else if (isPick) cls += " ma-choice-picked";
          return (
            <button key={i} type="button" role="listitem" className={cls} onClick={() => choose(i)} disabled={isRevealed || (mode === "play" && play.over)}>
              <span className="ma-letter">{mark}</span>
              <span className="ma-choice-text">
                <RichText text={opt} />
              </span>
            </button>
          );
        })}
      </div>
      {isRevealed && (
        <>
          <div className={`ma-feedback ${answersMatch(pick, q.correct_answer) ? "ma-feedback-ok" : "ma-feedback-bad"}`} data-testid="feedback">
            {answersMatch(pick, q.correct_answer) ? (
              <b>Correct!</b>
            ) : (
              <>
                <b>Not quite.</b> Answer: {stripChoicePrefix(toText(q.correct_answer))}
              </>
            )}
            {q.rationale && (
              <div className="ma-rationale">
                <RichText text={q.rationale} />
              </div>
            )}
          </div>
          <ExplainPanel
            key={`${pos}:${String(q.id)}`}
            questionText={toText(q.question_text)}
            options={q.options}
            correctIndex={correctChoiceIndex(q)}
            domain={q.domain}
            difficulty={q.difficulty}
            exam={exam}
          />
          <VariantCard v={variant} onMake={() => void variant.make(q)} />
        </>
      )}
    </div>
  );

  return (
    <div className="ma-session">
      {header}
      <div className={passage ? "ma-split" : "ma-single"}>
        {passage && (
          <section className="ma-passage">
            <div className="ma-overline">Passage</div>
            <div className="ma-serif">
              <RichText text={toText(q.raw_original_text)} />
            </div>
          </section>
        )}
        {questionColumn}
      </div>
      <footer className="ma-session-foot">
        <span className="ma-answered">
          {answeredCount} of {n} answered
        </span>
        <span className="mono">
          Question {pos + 1} of {n}
        </span>
        <div style={{ display: "flex", gap: 8 }}>
          {mode === "test" && (
            <Button variant="secondary" size="sm" onClick={() => setPos((p) => Math.max(0, p - 1))} disabled={pos === 0}>
              Back
            </Button>
          )}
          <Button size="sm" onClick={() => nextReady && advance()} style={nextReady ? undefined : { opacity: 0.5, cursor: "default" }} aria-disabled={!nextReady}>
            {nextLabel}
          </Button>
        </div>
      </footer>
    </div>
  );
}

function withAt<T>(list: readonly T[], i: number, v: T): T[] {
  const next = list.slice();
  next[i] = v;
  return next;
}

function VariantCard({ v, onMake }: { v: ReturnType<typeof useVariant>; onMake: () => void }) {
  const key = v.variant ? Number(v.variant.correctAnswer) : -1;
  return (
    <div className="ma-variant-wrap">
      {!v.variant && (
        <Button variant="secondary" size="sm" icon="repeat" onClick={onMake} disabled={v.busy}>
          {v.busy ? "Generating…" : "Try a variant"}
        </Button>
      )}
      {v.error && <div className="ma-variant-error">{v.error}</div>}
      {v.variant && (
        <div className="ma-variant" data-testid="variant-card">
          <div style={{ display: "flex", alignItems: "center", gap: 8, marginBottom: 8 }}>
            <Badge tone="gradient" icon="sparkles">Morvane variant</Badge>
            <span className="ma-note">Same concept, fresh numbers</span>
          </div>
          <div className="ma-stem">
            <RichText text={v.variant.question} />
          </div>
          <div className="ma-choices">
            {v.variant.options.map((opt, i) => {
              let cls = "ma-choice";
              if (v.pick !== null) cls += i === key ? " ma-choice-key" : i === v.pick ? " ma-choice-wrong" : " ma-choice-dim";
              return (
                <button key={i} type="button" className={cls} onClick={() => v.choose(i)} disabled={v.pick !== null}>
                  <span className="ma-letter">{positionLetter("session", i)}</span>
                  <span className="ma-choice-text">
                    <RichText text={opt} />
                  </span>
                </button>
              );
            })}
          </div>
          {v.pick !== null && v.variant.rationale && (
            <div className="ma-rationale">
              <RichText text={v.variant.rationale} />
            </div>
          )}
          <div style={{ display: "flex", gap: 8, marginTop: 10 }}>
            <Button variant="secondary" size="sm" onClick={onMake} disabled={v.busy}>
              {v.busy ? "Generating…" : "Another"}
            </Button>
            <Button variant="ghost" size="sm" onClick={v.discard}>Close</Button>
          </div>
        </div>
      )}
    </div>
  );
}
