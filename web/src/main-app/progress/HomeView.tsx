"use client";
// Home ("Dashboard"): where the student stands and what to do today, from the progress summary.
import { ACT_DOMAINS, SAT_DOMAINS_MATH_FIRST } from "@/domain/answers";
import { examProfile } from "@/domain/profile";
import { Badge, Button, Reveal, Ring, useCountUp } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import type { HomeViewProps } from "../types";
import { firstName, shortDate } from "./charts";
import "../study.css";
import "./progress.css";

export type { HomeViewProps };

/** Rounded count-up without thousands separators. */
function PlainCountUp({ to }: { to: number }) {
  const [ref, value] = useCountUp<HTMLSpanElement>(to);
  return (
    <span ref={ref} data-count-up data-testid="predicted">
      {Math.round(value)}
    </span>
  );
}

export function HomeView({ go, profile, dash, exam, onTopic }: HomeViewProps) {
  const p = examProfile(exam);
  const name = firstName(profile, "there");
  if (!dash.has) {
    return (
      <div className="ma-page">
        <section className="ma-hero" data-testid="home-welcome">
          <Icon name="target" size={40} style={{ color: "var(--cyan-400)" }} />
          <div style={{ flex: 1, minWidth: 240 }}>
            <h2 className="ma-hero-heading">Welcome, {name}. Let&apos;s get a real number.</h2>
            <p className="ma-hero-text">
              You haven&apos;t taken a scored test yet, so there&apos;s nothing to predict — and we won&apos;t invent one. Run the Blueprint on your real question bank and your predicted {p.full} score, weak domains, and plan all populate from it.
            </p>
            <Button variant="cyan" size="lg" icon="play" onClick={() => go("Full Tests")}>Take your Blueprint</Button>
          </div>
        </section>
      </div>
    );
  }

  const dream = typeof profile.dream === "string" && profile.dream.trim() ? profile.dream : "your goal";
  const weak = dash.weak ?? p.weak;
  const bars = dash.domains.length > 0 ? dash.domains.map(([n, pct, color]) => ({ name: n, pct, color })) : p.domains.map((d) => ({ ...d }));
  const topics: readonly string[] = exam === "ACT" ? ACT_DOMAINS : SAT_DOMAINS_MATH_FIRST;
  const startToday = () => (dash.weak ? onTopic(dash.weak) : go("Practice"));

  return (
    <div className="ma-page" data-testid="home">
      <Reveal>
        <div className="ma-greeting">
          <div>
            <h2 className="ma-greeting-heading">Good to see you, {name}.</h2>
            <div className="ma-note" style={{ fontSize: 15 }}>You&apos;re on track for {dream}. Let&apos;s close the gap to your target.</div>
          </div>
          <div style={{ display: "flex", gap: 8, flexWrap: "wrap" }}>
            {dash.days !== null && (
              <Badge tone="brand" icon="calendar">
                {dash.days} days to test day
              </Badge>
            )}
            <Badge tone="cyan" icon="sparkles">
              {dash.count} scored {dash.count === 1 ? "test" : "tests"}
            </Badge>
          </div>
        </div>
      </Reveal>

      <div className="ma-two">
        <section className="ma-dark-card ma-predict">
          <div style={{ flex: 1, minWidth: 0 }}>
            <div className="ma-overline ma-overline-light">Predicted {p.full}</div>
            <div className="ma-composite">
              <PlainCountUp to={dash.predicted} />
            </div>
            {dash.lift !== 0 && (
              <Badge tone={dash.lift > 0 ? "success" : "danger"} icon="trending-up">
                {dash.lift > 0 ? `+${dash.lift}` : dash.lift} since first test
              </Badge>
            )}
            <div style={{ display: "flex", gap: 20, marginTop: 14 }}>
              {dash.sections
                .filter(([, s]) => s !== null)
                .map(([label, s]) => (
                  <div key={label}>
                    <div className="ma-dim">{label}</div>
                    <div className="ma-big-light">{s}</div>
                  </div>
                ))}
            </div>
          </div>
          <Ring pct={dash.toGoal} size={140} stroke={14} color="var(--cyan-400)" track="rgba(255,255,255,.12)">
            <div className="ma-big-light">{dash.toGoal}%</div>
            <div className="ma-dim">to goal</div>
          </Ring>
        </section>
        <section className="ma-card">
          <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", marginBottom: 8 }}>
            <div className="ma-overline" style={{ margin: 0 }}>Today&apos;s blueprint</div>
            <Badge tone="brand" icon="zap">Adaptive</Badge>
          </div>
          <div className="ma-plan-row">
            <Icon name="circle-dot" size={16} />
            <div style={{ flex: 1 }}>
              <div style={{ fontWeight: 600 }} data-testid="weak-drill">{weak} drill</div>
              <div className="ma-note">Your weakest domain</div>
            </div>
            <Badge tone="danger">Focus</Badge>
          </div>
          <div className="ma-plan-row">
            <Icon name="circle-dot" size={16} />
            <div style={{ flex: 1 }}>
              <div style={{ fontWeight: 600 }}>Mixed practice set</div>
              <div className="ma-note">10 questions</div>
            </div>
          </div>
          <div className="ma-plan-row">
            <Icon name="clipboard-check" size={16} />
            <div style={{ flex: 1 }}>
              <div style={{ fontWeight: 600 }}>Full adaptive test</div>
              <div className="ma-note">~64 min</div>
            </div>
          </div>
          <Button full onClick={startToday} style={{ marginTop: 12 }}>Start today&apos;s session</Button>
        </section>
      </div>

      <Reveal>
        <div className="ma-shortcuts">
          <div className="ma-dark-card ma-clickable" role="button" tabIndex={0} onClick={() => go("Full Tests")} onKeyDown={(e) => e.key === "Enter" && go("Full Tests")}>
            <div className="ma-overline ma-overline-light">Full-length tests</div>
            <div className="ma-shortcut-title">Take a full adaptive test</div>
            <div className="ma-dim">{p.full} · MST routing · fully scored</div>
            <Button
              variant="cyan"
              size="sm"
              style={{ marginTop: 12 }}
              onClick={() => {
                go("Full Tests");
              }}
            >
              Open
            </Button>
          </div>
          <button type="button" className="ma-card ma-shortcut" onClick={() => onTopic(weak)}>
            <Icon name="crosshair" size={20} style={{ color: "var(--danger)" }} />
            <div className="ma-shortcut-title ma-dark-text">Practice your weak domain</div>
            <div className="ma-note">{weak}</div>
          </button>
          <button type="button" className="ma-card ma-shortcut" onClick={() => go("Ivrel AI")}>
            <Icon name="sparkles" size={20} style={{ color: "var(--brand-600)" }} />
            <div className="ma-shortcut-title ma-dark-text">Ask Ivrel</div>
            <div className="ma-note">Your AI tutor — reads your results</div>
          </button>
        </div>
      </Reveal>

      <Reveal>
        <section className="ma-card">
          <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 10, flexWrap: "wrap" }}>
            <div>
              <h3 className="ma-card-title" style={{ margin: 0 }}>Practice by topic</h3>
              <div className="ma-note">Drill any {p.short} domain — 10 real questions from the bank.</div>
            </div>
            <Badge tone="brand">{topics.length} topics</Badge>
          </div>
          <div className="ma-pills" style={{ marginTop: 14 }}>
            {topics.map((t) => (
              <button key={t} type="button" className="ma-pill" onClick={() => onTopic(t)}>
                {t} <Icon name="arrow-right" size={12} />
              </button>
            ))}
          </div>
        </section>
      </Reveal>

      <div className="ma-two">
        <section className="ma-card">
          <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", marginBottom: 14 }}>
            <h3 className="ma-card-title" style={{ margin: 0 }}>Domain mastery</h3>
            <button type="button" className="ma-link" onClick={() => go("Score Reports")}>Full report →</button>
          </div>
          <div style={{ display: "grid", gap: 12 }} data-testid="mastery">
            {bars.slice(0, 5).map((d) => (
              <div key={d.name} className="ma-mastery-row">
                <span className="ma-mastery-label">{d.name}</span>
                <div className="ma-mastery-track">
                  <div style={{ width: `${Math.min(100, d.pct)}%`, height: "100%", background: d.color, borderRadius: 999 }} />
                </div>
                <span className="mono" style={{ fontSize: 13 }}>{d.pct}%</span>
              </div>
            ))}
          </div>
        </section>
        <section className="ma-card">
          <h3 className="ma-card-title">Recent tests</h3>
          {dash.recent.map((r, i) => (
            <div key={i} className="ma-record-row">
              <span className="ma-icon-tile" style={{ background: "var(--brand-50)", color: "var(--brand-600)" }}>
                <Icon name="file-text" size={16} />
              </span>
              <div style={{ flex: 1 }}>
                <div style={{ fontWeight: 600 }}>
                  {i === 0 ? "Latest test" : "Test"} #{Math.max(dash.count, dash.recent.length) - i}
                </div>
                <div className="ma-note">{shortDate(r.when)}</div>
              </div>
              <b className="mono">{r.score}</b>
            </div>
          ))}
        </section>
      </div>
    </div>
  );
}
