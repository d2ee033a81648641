"use client";
import { useState } from "react";
import { examProfile } from "@/domain/profile";
import { authCallbackUrl, getBackend } from "@/services/backend";
import { Button, Logo } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { ScoreReport } from "@/ui/ScoreReport";

export type WizardExam = "Digital SAT" | "ACT" | "Both";

export interface WizardAnswers {
  name: string;
  email: string;
  school: string;
  exam: WizardExam;
  /** A number until the slider moves, then its decimal text. */
  target: number | string;
  testDate: string;
  dream: string;
}

const EXAMS: { id: WizardExam; line: string; icon: string }[] = [
  { id: "Digital SAT", line: "Scored out of 1600 · R&W + Math", icon: "pencil-ruler" },
  { id: "ACT", line: "Scored out of 36 · English·Math·Reading·Science", icon: "flask-conical" },
  { id: "Both", line: "Prep for the SAT and the ACT together", icon: "layers" },
];

const DREAMS = ["Stanford", "MIT", "Harvard", "Yale", "Princeton"];

export function OnboardingWizard({
  prefill,
  onComplete,
  onBack,
}: {
  prefill: { name: string; email: string };
  onComplete: (answers: WizardAnswers) => void;
  onBack: () => void;
}) {
  const [a, setA] = useState<WizardAnswers>({
    name: prefill.name || "",
    email: prefill.email || "",
    school: "",
    exam: "Digital SAT",
    target: 1550,
    testDate: "2026-08-23",
    dream: "",
  });
  const set = (patch: Partial<WizardAnswers>) => setA((cur) => ({ ...cur, ...patch }));
  const p = examProfile(a.exam);

  async function google() {
    try {
      const { error } = await getBackend().auth.signInWithOAuth({ provider: "google", options: { redirectTo: authCallbackUrl("/app") } });
      if (!error) return;
      window.alert("Google sign-in needs to be enabled in Supabase → Auth → Providers. Continuing in demo mode for now.");
    } catch {
      // no provider at all: carry on with what the student typed
    }
    onComplete(a);
  }

  return (
    <div className="tz-auth">
      <div className="tz-auth-form-col">
        <div className="tz-auth-card" style={{ maxWidth: 560 }}>
          <button type="button" className="tz-plain" onClick={onBack} aria-label="Back to home">
            <Logo height={30} />
          </button>
          <p className="overline" style={{ marginTop: 24 }}>Create your account</p>
          <h1 className="h2" style={{ margin: "6px 0 8px" }}>Let&apos;s build your blueprint.</h1>
          <p className="body-sm" style={{ marginBottom: 22 }}>
            Tell us a few things so Ivrel can personalize your plan. You can change any of it later in your profile.
          </p>

          <p className="tz-label">Which exam are you preparing for?</p>
          <div className="tz-choice-grid" role="radiogroup" aria-label="Exam">
            {EXAMS.map((e) => {
              const on = a.exam === e.id;
              return (
                <button
                  key={e.id}
                  type="button"
                  role="radio"
                  aria-checked={on}
                  className={`tz-choice${on ? " is-on" : ""}`}
                  onClick={() => set({ exam: e.id, target: examProfile(e.id).defTarget })}
                >
                  <Icon name={e.icon} size={20} />
                  <span style={{ flex: 1, textAlign: "left" }}>
                    <strong>{e.id}</strong>
                    <span className="body-sm" style={{ display: "block" }}>{e.line}</span>
                  </span>
                  {on && <Icon name="check-circle-2" size={18} style={{ color: "var(--brand-600)" }} />}
                </button>
              );
            })}
          </div>

          <div className="tz-form" style={{ marginTop: 18 }}>
            <label className="tz-field">
              <span><Icon name="user" size={14} /> Full name</span>
              <input value={a.name} onChange={(e) => set({ name: e.target.value })} placeholder="Your full name" />
            </label>
            <label className="tz-field">
              <span><Icon name="mail" size={14} /> Email</span>
              <input type="email" value={a.email} onChange={(e) => set({ email: e.target.value })} placeholder="you@school.edu" />
            </label>
            <div className="tz-two">
              <label className="tz-field">
                <span><Icon name="school" size={14} /> Current school</span>
                <input value={a.school} onChange={(e) => set({ school: e.target.value })} placeholder="Your high school" />
              </label>
              <label className="tz-field">
                <span><Icon name="calendar" size={14} /> Test date</span>
                <input type="date" value={a.testDate} onChange={(e) => set({ testDate: e.target.value })} />
              </label>
            </div>
            <label className="tz-field">
              <span>
                Target {p.short} score <span className="tz-note">· out of {p.max}</span>
              </span>
              <span className="tz-slider-row">
                <input
                  type="range"
                  min={p.min}
                  max={p.max}
                  step={p.step}
                  value={Number(a.target)}
                  onChange={(e) => set({ target: e.target.value })}
                  aria-label={`Target ${p.short} score`}
                />
                <output className="mono">{a.target}</output>
              </span>
            </label>
            <div className="tz-field">
              <span>
                Dream school <span className="tz-note">· we&apos;ll cheer you on</span>
              </span>
              <div className="tz-chips">
                {DREAMS.map((d) => (
                  <button key={d} type="button" className={`tz-chip${a.dream === d ? " is-on" : ""}`} onClick={() => set({ dream: d })}>
                    {d}
                  </button>
                ))}
              </div>
              <input value={a.dream} onChange={(e) => set({ dream: e.target.value })} placeholder="Or type any college…" aria-label="Dream school" />
            </div>
            <Button full iconRight="arrow-right" onClick={() => onComplete(a)}>
              Create account &amp; run diagnostic
            </Button>
            <Button full variant="secondary" icon="chrome" onClick={google}>
              Continue with Google
            </Button>
          </div>
        </div>
      </div>
      <aside className="tz-auth-aside tz-hide-sm" aria-hidden="true">
        <div style={{ maxWidth: 380 }}>
          <ScoreReport exam={a.exam === "ACT" ? "ACT" : "Digital SAT"} />
          <p className="tz-auth-quote">
            “The diagnostic showed me exactly which domains were costing me points. Ivrel&apos;s plan did the rest.”
          </p>
          <p style={{ color: "var(--neutral-400)", fontSize: 14 }}>
            {a.exam === "ACT" ? "Maya R., Rice University, Class of ’28 · 27 → 34" : "Daniel K., Georgia Tech, Class of ’28 · 1390 → 1580"}
          </p>
        </div>
      </aside>
    </div>
  );
}
