"use client";
// "Full Tests": the Blueprint diagnostic first, then the catalogue of full-length tests.
import { useEffect, useState } from "react";
import { BLUEPRINT, examNameOf } from "@/domain/exams";
import { examProfile } from "@/domain/profile";
import { Badge, Button, Ring } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import type { FullTestsViewProps } from "../types";
import { QuestionSession } from "../practice/QuestionSession";
import { sessionSubtitle } from "../practice/subtitles";
import { IvrelCard } from "./IvrelCard";
import "../study.css";
import "./exams.css";

export type { FullTestsViewProps };

export const RUNNER_MISSING = "The full-length exam runner is not in this build yet — full tests open here once it lands.";

export function catalogueRows(full: string, count: number) {
  return [" · weak-band weighted", " · mixed", " · hard band"].map((band, i) => ({ number: `Full Test #${count + 1 + i}`, title: full + band }));
}

export function FullTestsView(props: FullTestsViewProps) {
  // switching the exam reads the diagnostic flag afresh, as on opening
  return <FullTests key={examNameOf(props.profile.exam)} {...props} />;
}

function FullTests(props: FullTestsViewProps) {
  const exam = examNameOf(props.profile.exam);
  const p = examProfile(exam);
  // read from the summary only when the view opens
  const [done, setDone] = useState(props.dash.has);
  const [showDiagnostic, setShowDiagnostic] = useState(false);
  const [showRunner, setShowRunner] = useState(false);
  const Runner = props.Runner ?? null;

  useEffect(() => {
    if (!props.autoStart) return;
    props.onAutoStarted?.();
    if (done && Runner) setShowRunner(true);
    // only on opening
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const startFull = () => {
    if (Runner) setShowRunner(true);
  };

  if (showDiagnostic) {
    return (
      <QuestionSession
        title={BLUEPRINT.title}
        subtitle={sessionSubtitle("blueprint", exam)}
        mode="test"
        count={BLUEPRINT.count}
        exam={exam}
        bookmarks={props.bookmarks}
        onBookmark={props.onBookmark}
        onExit={() => setShowDiagnostic(false)}
        onDone={(r) => {
          setShowDiagnostic(false);
          setDone(true);
          props.onDone(r, "blueprint");
        }}
      />
    );
  }

  if (showRunner && Runner) {
    return (
      <Runner
        exam={exam}
        profile={props.profile}
        bookmarks={props.bookmarks}
        onBookmark={props.onBookmark}
        onExit={() => setShowRunner(false)}
        onDone={(r) => {
          setShowRunner(false);
          props.onDone(r, "full");
        }}
      />
    );
  }

  const rows = catalogueRows(p.full, props.dash.count);
  return (
    <div className="ma-page" data-testid="full-tests">
      <section className="ma-hero">
        <Ring pct={done ? 100 : 0} size={104} stroke={11} color="var(--cyan-400)" track="rgba(255,255,255,.12)">
          <Icon name={done ? "check" : "target"} size={34} style={{ color: "#fff" }} />
        </Ring>
        <div style={{ flex: 1, minWidth: 240 }}>
          <div style={{ display: "flex", gap: 10, alignItems: "center", flexWrap: "wrap" }}>
            <span className="ma-overline ma-overline-light" style={{ margin: 0 }}>Step 1 · Required</span>
            {done && <Badge tone="success" icon="check">Complete</Badge>}
          </div>
          <h2 className="ma-hero-heading">{done ? "Blueprint complete — full tests unlocked." : "Take your Blueprint Diagnostic first."}</h2>
          <p className="ma-hero-text">
            {done
              ? `Ivrel analyzed your ${p.short} diagnostic and built your plan. Your recommended next full test is ready below.`
              : `A ${p.short} adaptive diagnostic (${BLUEPRINT.presentedAs}) that pinpoints your weak domains and calibrates every full-length test to you. Full tests stay locked until it's done.`}
          </p>
          {done ? (
            <Button variant="secondary" icon="rotate-ccw" onClick={() => setDone(false)}>Retake</Button>
          ) : (
            <Button variant="cyan" size="lg" icon="play" onClick={() => setShowDiagnostic(true)}>Start Blueprint</Button>
          )}
        </div>
      </section>

      {done && <IvrelCard profile={props.profile} dash={props.dash} go={props.go} onStartFull={Runner ? startFull : undefined} onDrill={(d) => props.onTopic(d)} />}

      <h3 className="ma-section-title">{done ? "Step 3 · Full-length tests" : "Full-length tests"}</h3>

      {props.dash.has && (
        <section className="ma-card ma-summary-card">
          <span className="ma-tick" style={{ width: 32, height: 32 }}>
            <Icon name="check" size={18} />
          </span>
          <div style={{ flex: 1 }}>
            <div style={{ fontWeight: 700 }}>
              You&apos;ve completed {props.dash.count} {p.short} {props.dash.count === 1 ? "test" : "tests"}
            </div>
            <div className="ma-note">
              Latest scored {props.dash.predicted} · target {props.dash.target}
            </div>
          </div>
          <Button variant="secondary" size="sm" onClick={() => props.go("Score Reports")}>View reports</Button>
        </section>
      )}

      <div className="ma-catalogue">
        <div className={done ? "ma-rows" : "ma-rows ma-rows-locked"} aria-hidden={!done}>
          {rows.map((r, i) => (
            <div key={r.number} className="ma-row" style={{ animationDelay: `${60 * i}ms` }} data-testid="catalogue-row">
              <span className="ma-row-icon">
                <Icon name="file-text" size={20} />
              </span>
              <div style={{ flex: 1, minWidth: 0 }}>
                <div className="ma-row-number">{r.number}</div>
                <div className="ma-row-title">{r.title}</div>
                <div className="ma-row-meta">
                  <span>
                    <Icon name="clock" size={13} /> {p.duration}
                  </span>
                  <span>
                    <Icon name="layers" size={13} /> {p.modules}
                  </span>
                </div>
              </div>
              <div style={{ display: "flex", flexDirection: "column", alignItems: "flex-end", gap: 4 }}>
                <Button size="sm" iconRight="arrow-right" onClick={startFull} disabled={!Runner} title={Runner ? undefined : RUNNER_MISSING} style={Runner ? undefined : { opacity: 0.5, cursor: "not-allowed" }}>
                  Start
                </Button>
              </div>
            </div>
          ))}
          {!Runner && done && <p className="ma-note" data-testid="runner-missing">{RUNNER_MISSING}</p>}
        </div>
        {!done && (
          <div className="ma-lock-pill">
            <Icon name="lock" size={14} /> Complete your Blueprint to unlock full tests
          </div>
        )}
      </div>
    </div>
  );
}
