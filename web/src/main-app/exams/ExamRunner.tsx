"use client";
// The main app's timed full-length exam: one whole form, module by module.
import { lazy, Suspense, useEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { positionLetter, showsPassage, toText } from "@/domain/answers";
import { isBookmarked } from "@/domain/bookmarks";
import { formatClock, runnerClockTone, runnerCountdownSeconds, runnerForm, type RunnerModule } from "@/domain/exams";
import { serviceApi } from "@/services/api";
import { Badge, Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { RichText } from "@/text/RichText";
import { PassageHighlighter } from "@/text/PassageHighlighter";
import type { Range } from "@/text/markup";
import type { ExamRunnerProps } from "../types";
import { useLatestGate, type ChoiceQuestion } from "../questions/sourcing";
import { EMPTY_TALLY, finishModule, loadRunnerModule, resultObject, resultScreen, stepAt, type Tally } from "./runner";
import "../practice/practice.css";
import { ReferenceSheet } from "./ReferenceSheet";
import "./runner.css";

// The calculator's code (and its offline fallback) loads only when the student opens it.
const RunnerCalculator = lazy(() => import("@/ui/calculator/RunnerCalculator"));

type Phase = "intro" | "loading" | "running" | "break" | "done";

const FEATURES = [
  { icon: "layers", title: "Adaptive modules", text: "Module 2 of each section gets harder or easier based on your Module 1", satOnly: true },
  { icon: "calculator", title: "Built-in Desmos", text: "The full Desmos graphing calculator is one tap away in both Math modules — graph, compute, solve.", satOnly: false },
  { icon: "book-open", title: "Formula reference", text: "Every SAT math formula — areas, volumes, special right triangles, the 360°/180° facts — on tap in Math.", satOnly: false },
  { icon: "bookmark", title: "Mark & navigate", text: "Flag any question and jump around freely within a module with the question navigator before time runs out.", satOnly: false },
];

// The runner covers the whole window, above the shell's sidebar and top bar.
function FullScreen({ children }: { children: ReactNode }) {
  const screen = <div className="rn-screen">{children}</div>;
  return typeof document === "undefined" ? screen : createPortal(screen, document.body);
}

export function ExamRunner(props: ExamRunnerProps) {
  return (
    <FullScreen>
      <Runner {...props} />
    </FullScreen>
  );
}

function Runner({ exam, profile, bookmarks = [], onBookmark, onExit, onDone }: ExamRunnerProps) {
  const form = runnerForm(exam);
  const act = exam === "ACT";
  const gate = useLatestGate();
  const [phase, setPhase] = useState<Phase>("intro");
  const [stepIndex, setStepIndex] = useState(0);
  const [questions, setQuestions] = useState<ChoiceQuestion[]>([]);
  const [idx, setIdx] = useState(0);
  const [answers, setAnswers] = useState<Record<number, string>>({});
  const [flags, setFlags] = useState<Record<number, boolean>>({});
  // "question index:option index" → crossed out
  const [crossed, setCrossed] = useState<Record<string, boolean>>({});
  // question id → passage ranges; kept for the whole test
  const [highlights, setHighlights] = useState<Record<string, Range[]>>({});
  const [strike, setStrike] = useState(false);
  const [refOpen, setRefOpen] = useState(false);
  const [calcOpen, setCalcOpen] = useState(false);
  const [seconds, setSeconds] = useState(0);
  const [tally, setTally] = useState<Tally>(EMPTY_TALLY);
  const [timerHidden, setTimerHidden] = useState(false);
  const [navOpen, setNavOpen] = useState(false);
  const startMs = useRef(0);

  const goTo = (index: number, t: Tally) => {
    const next = stepAt(form, index);
    setStepIndex(index);
    if (next.phase === "done") {
      setPhase("done");
    } else if (next.phase === "break") {
      setSeconds(next.seconds);
      setPhase("break");
    } else {
      setPhase("loading");
      void load(next.step, t);
    }
  };

  const load = async (step: RunnerModule, t: Tally) => {
    const ticket = gate.begin();
    const qs = await loadRunnerModule(serviceApi(), step, exam, t.routes);
    if (!gate.current(ticket)) return;
    if (!qs) {
      setPhase("done");
      return;
    }
    setQuestions(qs);
    setIdx(0);
    setAnswers({});
    setFlags({});
    setCrossed({});
    // the countdown starts only now, so loading time is not counted
    setSeconds(runnerCountdownSeconds(step));
    setPhase("running");
  };

  const finish = () => {
    const step = form[stepIndex];
    if (step?.kind !== "module") return;
    const t = finishModule(tally, step, questions, answers);
    setTally(t);
    goTo(stepIndex + 1, t);
  };

  // one one-second timer, restarted after each tick; stopped outside running and break
  useEffect(() => {
    if (phase !== "running" && phase !== "break") return;
    if (seconds <= 0) {
      if (phase === "running") finish();
      else goTo(stepIndex + 1, tally);
      return;
    }
    const id = setTimeout(() => setSeconds((s) => s - 1), 1000);
    return () => clearTimeout(id);
    // finish and goTo read the state of this render
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [phase, seconds]);

  if (phase === "intro") {
    return (
      <div className="rn-dark" data-testid="runner">
        <div className="rn-intro">
          <span className="rn-intro-icon">
            <Icon name="file-text" size={28} />
          </span>
          <h2 className="rn-intro-title">{act ? "Full ACT" : "Full Digital SAT"} — test mode</h2>
          <p className="rn-intro-text">
            {act ? "Four timed sections." : "Two Reading & Writing modules, a break, then two Math modules. Module 2 of each section adapts to how you did in Module 1"}
          </p>
          <div className="rn-chips">
            {form.map((s, i) =>
              s.kind === "module" ? (
                <span key={i} className="rn-chip">
                  <span className="rn-chip-sub">{s.sub}</span>
                  <span className="mono">
                    {s.count} Q · {s.minutes} min
                  </span>
                </span>
              ) : null,
            )}
          </div>
          <div className="rn-features">
            {FEATURES.filter((f) => !act || !f.satOnly).map((f) => (
              <div key={f.title} className="rn-feature">
                <Icon name={f.icon} size={18} />
                <div>
                  <div className="rn-feature-title">{f.title}</div>
                  <div className="rn-feature-text">{f.text}</div>
                </div>
              </div>
            ))}
          </div>
          <div className="rn-actions">
            <Button
              variant="cyan"
              size="lg"
              onClick={() => {
                startMs.current = Date.now();
                goTo(0, EMPTY_TALLY);
              }}
            >
              Start the test
            </Button>
            <Button variant="ghost" onClick={onExit} style={{ color: "#fff" }}>
              Cancel
            </Button>
          </div>
          <p className="rn-foot">Per-module timer · auto-submits at 0 · your result is scored and saved to your account.</p>
        </div>
      </div>
    );
  }

  if (phase === "loading") {
    const step = form[stepIndex];
    return (
      <div className="rn-dark rn-centered" data-testid="runner">
        <span className="tz-spinner" aria-hidden="true" />
        <div>Loading {step?.kind === "module" ? step.sub : ""}…</div>
      </div>
    );
  }

  if (phase === "break") {
    return (
      <div className="rn-dark rn-centered" data-testid="runner">
        <Badge tone="cyan">Break</Badge>
        <div className="mono rn-break-clock" data-testid="runner-clock">{formatClock(seconds)}</div>
        <p className="rn-intro-text">
          {act
            ? "Stretch, breathe, hydrate. The Reading section starts when the timer ends — or skip ahead when you're ready."
            : "Stretch, breathe, hydrate. The Math section starts when the timer ends — or skip ahead when you're ready."}
        </p>
        <Button variant="cyan" size="lg" onClick={() => goTo(stepIndex + 1, tally)}>
          Resume now
        </Button>
      </div>
    );
  }

  if (phase === "done") {
    const r = resultScreen(tally, exam);
    return (
      <div className="rn-dark rn-centered" data-testid="runner-result">
        <div className="rn-overline">{act ? "ACT" : "Digital SAT"} · full test complete</div>
        <div className="rn-score">
          <span className="mono" data-testid="runner-score">{r.score ?? "—"}</span>
          <span className="rn-score-max">{act ? "/36" : "/1600"}</span>
        </div>
        {!r.act && (
          <div className="rn-sections">
            <div>
              <div className="rn-section-score" data-testid="runner-rw">{r.rw ?? "—"}</div>
              <div className="rn-caption">Reading &amp; Writing</div>
            </div>
            <div>
              <div className="rn-section-score" data-testid="runner-math">{r.math ?? "—"}</div>
              <div className="rn-caption">Math</div>
            </div>
          </div>
        )}
        <p className="rn-intro-text" data-testid="runner-accuracy">
          {r.line.correct} / {r.line.total} correct · {r.line.pct}% accuracy
        </p>
        <Button variant="cyan" size="lg" full onClick={() => onDone(resultObject(tally, startMs.current, Date.now()))} style={{ maxWidth: 420 }}>
          See full score report
        </Button>
      </div>
    );
  }

  // running
  const step = form[stepIndex] as RunnerModule;
  const q = questions[idx];
  const passage = showsPassage("runner", q);
  const last = idx === questions.length - 1;
  const bookmarked = isBookmarked(bookmarks, q.id);
  const name = (typeof profile?.full_name === "string" && profile.full_name) || (typeof profile?.name === "string" && profile.name) || "You";
  const red = runnerClockTone(seconds) === "red";
  const qid = String(q.id);
  const ranges = highlights[qid] ?? [];
  const isCrossed = (i: number) => crossed[`${idx}:${i}`] === true;

  const question = (
    <div className="ma-question" data-testid="question">
      <div className="ma-question-top">
        <span className="mono rn-qnum">{idx + 1}</span>
        <button type="button" className={`ma-chip ${flags[idx] ? "ma-chip-on" : ""}`} onClick={() => setFlags((f) => ({ ...f, [idx]: !f[idx] }))}>
          <Icon name="flag" size={13} /> {flags[idx] ? "Flagged" : "Mark for Review"}
        </button>
        {onBookmark && (
          <button
            type="button"
            className={`ma-chip ${bookmarked ? "ma-chip-on" : ""}`}
            title={bookmarked ? "Saved to your bookmarks" : "Save this question"}
            onClick={() => onBookmark(q.id)}
          >
            <Icon name="bookmark" size={13} /> {bookmarked ? "Saved" : "Save"}
          </button>
        )}
        <span style={{ marginLeft: "auto" }}>
          <Badge tone="ghost">{q.domain || "Other"}</Badge>
        </span>
      </div>
      {q.image_url && <img className="ma-figure" src={q.image_url} alt="figure" />}
      <div className="ma-stem">
        <RichText text={toText(q.question_text)} />
      </div>
      <div className="ma-choices" role="list">
        {q.options.map((opt, i) => {
          const letter = positionLetter("runner", i);
          const out = isCrossed(i);
          return (
            <div key={i} className="rn-choice-row" role="listitem">
              <button
                type="button"
                className={`ma-choice${answers[idx] === opt ? " ma-choice-picked" : ""}${out ? " rn-crossed" : ""}`}
                aria-pressed={answers[idx] === opt}
                onClick={() => {
                  if (!out) setAnswers((a) => ({ ...a, [idx]: opt }));
                }}
              >
                <span className="ma-letter">{letter}</span>
                <span className="ma-choice-text">
                  <RichText text={opt} />
                </span>
              </button>
              {strike && (
                <button
                  type="button"
                  className={`rn-strike-dot${out ? " is-on" : ""}`}
                  title={out ? "Restore answer" : "Cross out"}
                  aria-label={`${out ? "Restore answer" : "Cross out"} ${letter ?? i + 1}`}
                  onClick={() => setCrossed((c) => ({ ...c, [`${idx}:${i}`]: !out }))}
                >
                  {letter}
                </button>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );

  return (
    <div className="ma-session rn-test" data-testid="runner">
      <header className="rn-top">
        <div>
          <div className="rn-label">{step.label}</div>
          <div className="ma-session-sub">{step.sub}</div>
        </div>
        <div className="rn-clock-box">
          {!timerHidden && (
            <span className={`mono rn-clock ${red ? "rn-clock-red" : ""}`} data-testid="runner-clock">
              {formatClock(seconds)}
            </span>
          )}
          <button type="button" className="rn-link" onClick={() => setTimerHidden((h) => !h)}>
            {timerHidden ? "Show" : "Hide"} timer
          </button>
        </div>
        <div className="rn-tools">
          <button
            type="button"
            className={`rn-tool rn-abc${strike ? " is-on" : ""}`}
            title="Cross out answers"
            aria-pressed={strike}
            onClick={() => setStrike((v) => !v)}
          >
            ABC
          </button>
          {step.tools && (
            <>
              <button
                type="button"
                className={`rn-tool${calcOpen ? " is-on" : ""}`}
                title="Calculator"
                aria-label="Calculator"
                aria-pressed={calcOpen}
                onClick={() => setCalcOpen((v) => !v)}
              >
                <Icon name="calculator" size={18} />
              </button>
              <button type="button" className="rn-tool" title="Reference" aria-label="Reference" onClick={() => setRefOpen(true)}>
                <Icon name="book-open" size={18} />
              </button>
            </>
          )}
          <Button variant="secondary" size="sm" onClick={onExit}>
            Exit
          </Button>
        </div>
      </header>
      <div className={passage ? "ma-split rn-split" : "ma-single"}>
        {passage && (
          <section className="ma-passage">
            <div className="ma-overline">Passage · select text to highlight</div>
            <PassageHighlighter
              key={qid}
              className="ma-serif rn-passage"
              passage={toText(q.raw_original_text).trim()}
              ranges={ranges}
              onAdd={(r) => setHighlights((h) => ({ ...h, [qid]: [...(h[qid] ?? []), r] }))}
            />
            {ranges.length > 0 && (
              <button type="button" className="rn-link rn-clear" onClick={() => setHighlights((h) => ({ ...h, [qid]: [] }))}>
                Clear highlights
              </button>
            )}
          </section>
        )}
        {question}
      </div>
      {refOpen && <ReferenceSheet onClose={() => setRefOpen(false)} />}
      {calcOpen && step.tools && (
        <Suspense fallback={null}>
          <RunnerCalculator onClose={() => setCalcOpen(false)} />
        </Suspense>
      )}
      <footer className="rn-bottom">
        <span className="rn-name">{name}</span>
        <div className="rn-nav-wrap">
          {navOpen && (
            <div className="rn-nav" data-testid="navigator">
              <div className="rn-nav-title">Go to question</div>
              <div className="rn-nav-grid">
                {questions.map((_, i) => (
                  <button
                    key={i}
                    type="button"
                    className={`rn-nav-cell${answers[i] !== undefined ? " rn-nav-answered" : ""}${i === idx ? " rn-nav-current" : ""}`}
                    onClick={() => {
                      setIdx(i);
                      setNavOpen(false);
                    }}
                  >
                    {i + 1}
                    {flags[i] ? "★" : ""}
                  </button>
                ))}
              </div>
            </div>
          )}
          <button type="button" className="rn-nav-toggle" onClick={() => setNavOpen((o) => !o)}>
            Question {idx + 1} of {questions.length} <Icon name={navOpen ? "chevron-down" : "chevron-up"} size={14} />
          </button>
        </div>
        <div className="rn-steps">
          <Button variant="secondary" onClick={() => setIdx((i) => i - 1)} disabled={idx === 0}>
            Back
          </Button>
          <Button onClick={() => (last ? finish() : setIdx((i) => i + 1))}>{last ? "Finish module" : "Next"}</Button>
        </div>
      </footer>
    </div>
  );
}

export default ExamRunner;
