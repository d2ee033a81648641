"use client";
// "Statistics": insights, counters, trend, section rings, accuracy bars, activity and records.
import { useRef } from "react";
import { examProfile } from "@/domain/profile";
import { roundHalfUp } from "@/domain/numbers";
import { mainTrendLabel } from "@/domain/stats";
import { Badge, CountUp, RevealingBarRow, Ring } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { useBecomingVisible } from "@/ui/visible";
import type { StatisticsViewProps } from "../types";
import { ActivityHeatmap } from "./ActivityHeatmap";
import { ScoreTrendChart } from "./ScoreTrendChart";
import { bestDifficulty, scoreDelta, sectionPercent, trendScores } from "./charts";
import "../study.css";
import "./progress.css";

export type { StatisticsViewProps };

const RING_COLOURS = ["var(--cyan-400)", "var(--brand-500)", "#6E56CF", "#11A150"];

function tint(color: string): string {
  return color.startsWith("#") ? `${color}1A` : "var(--bg-muted)";
}

function Counter({ icon, color, value, label, prefix, suffix }: { icon: string; color: string; value: number; label: string; prefix?: string; suffix?: string }) {
  return (
    <div className="ma-card ma-counter">
      <span className="ma-icon-tile" style={{ background: tint(color), color }}>
        <Icon name={icon} size={18} />
      </span>
      <CountUp to={value} prefix={prefix} suffix={suffix} color="var(--fg)" big={28} label={label} />
    </div>
  );
}

export function StatisticsView({ exam, dash }: StatisticsViewProps) {
  const p = examProfile(exam);
  const scores = trendScores(dash.trend);
  const delta = scoreDelta(scores);
  const best = bestDifficulty(dash.byDifficulty);
  const strongest = dash.domains[dash.domains.length - 1];
  const weakest = dash.domains[0];
  const barsRef = useRef<HTMLDivElement>(null);
  const barsShown = useBecomingVisible(barsRef, 0.2);

  const tiles: { label: string; color: string; icon: string; value: string; line: string }[] = [];
  if (strongest) tiles.push({ label: "Strongest domain", color: "#11A150", icon: "trophy", value: strongest[0], line: `${strongest[1]}% accuracy` });
  if (weakest) tiles.push({ label: "Biggest opportunity", color: "#E5484D", icon: "crosshair", value: weakest[0], line: `${weakest[1]}% — drill this` });
  if (delta !== null)
    tiles.push({
      label: "Score trend",
      color: delta >= 0 ? "#11A150" : "#F5A524",
      icon: "trending-up",
      value: delta > 0 ? `+${delta} pts` : `${delta} pts`,
      line: mainTrendLabel(dash.trend) ?? "steady",
    });
  if (best) tiles.push({ label: "Best on", color: "#0054F0", icon: "gauge", value: `${best.name} questions`, line: `${best.pct}% correct` });

  return (
    <div className="ma-page" data-testid="statistics">
      {!dash.has && (
        <div className="ma-banner">
          <Icon name="info" size={16} /> Take a Blueprint or any practice set and these statistics fill in with your real results.
        </div>
      )}
      {dash.has && tiles.length > 0 && (
        <section className="ma-card">
          <h3 className="ma-card-title">Key insights</h3>
          <div className="ma-grid-4">
            {tiles.map((t) => (
              <div key={t.label} className="ma-insight">
                <span className="ma-icon-tile" style={{ background: tint(t.color), color: t.color }}>
                  <Icon name={t.icon} size={18} />
                </span>
                <div className="ma-note">{t.label}</div>
                <div style={{ fontWeight: 700 }}>{t.value}</div>
                <div className="ma-note">{t.line}</div>
              </div>
            ))}
          </div>
        </section>
      )}
      <div className="ma-grid-4">
        <Counter icon="list-checks" color="#0054F0" value={dash.answered} label="Questions answered" />
        <Counter icon="target" color="#11A150" value={dash.accuracy} suffix="%" label="Overall accuracy" />
        <Counter icon="file-text" color="#009CFC" value={dash.count} label="Tests taken" />
        <Counter icon="trending-up" color="#11A150" value={Math.max(0, dash.lift)} prefix="+" label="Points gained" />
      </div>
      <div className="ma-grid-4">
        <Counter icon="sparkles" color="#6E56CF" value={dash.predicted} label={`Predicted ${p.short}`} />
        <Counter icon="trophy" color="#0054F0" value={dash.best} label="Best score" />
        <Counter icon="goal" color="#F5A524" value={dash.toGoal} suffix="%" label="To your goal" />
        <Counter icon="check-circle-2" color="#1FA9FF" value={dash.correct} label="Correct answers" />
      </div>
      <div className="ma-two">
        <section className="ma-card">
          <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 10 }}>
            <h3 className="ma-card-title" style={{ margin: 0 }}>Score over time</h3>
            {dash.lift > 0 && <Badge tone="success">+{dash.lift} pts since your first</Badge>}
          </div>
          <div className="ma-note" style={{ margin: "4px 0 12px" }}>Your composite {p.short} score, every test</div>
          <ScoreTrendChart values={scores} />
        </section>
        <section className="ma-dark-card">
          <h3 className="ma-card-title" style={{ color: "#fff" }}>Latest section scores</h3>
          <div style={{ display: "flex", gap: 18, flexWrap: "wrap", justifyContent: "center" }}>
            {dash.sections.map(([label, score], i) => (
              <div key={label} style={{ textAlign: "center" }}>
                <Ring pct={sectionPercent(exam, score)} size={118} stroke={12} color={RING_COLOURS[i % 4]} track="rgba(255,255,255,.12)">
                  <div className="ma-big-light">{score ?? "—"}</div>
                </Ring>
                <div className="ma-dim" style={{ marginTop: 6 }}>{label}</div>
              </div>
            ))}
          </div>
        </section>
      </div>
      <div className="ma-two" ref={barsRef}>
        <section className="ma-card">
          <h3 className="ma-card-title">Accuracy by domain</h3>
          {dash.domains.length > 0 ? (
            <div className="ma-bars-2">
              {dash.domains.map(([name, pct, color]) => (
                <RevealingBarRow key={name} label={name} pct={pct} color={color} shown={barsShown} />
              ))}
            </div>
          ) : (
            <p className="ma-note">Practice some questions to see your domain accuracy.</p>
          )}
        </section>
        <section className="ma-card">
          <h3 className="ma-card-title" style={{ marginBottom: 4 }}>Accuracy by difficulty</h3>
          <div className="ma-note" style={{ marginBottom: 12 }}>How you do as questions get harder</div>
          <div style={{ display: "grid", gap: 12 }}>
            {(
              [
                ["Hard", "#E5484D"],
                ["Medium", "#F5A524"],
                ["Easy", "#11A150"],
              ] as const
            ).map(([name, color]) => {
              const t = dash.byDifficulty[name];
              const pct = t.t > 0 ? roundHalfUp((t.c / t.t) * 100) : 0;
              return <RevealingBarRow key={name} label={name} pct={pct} color={color} shown={barsShown} sub={t.t > 0 ? `${t.c}/${t.t} correct` : "no data yet"} />;
            })}
          </div>
        </section>
      </div>
      <div className="ma-two">
        <section className="ma-card">
          <h3 className="ma-card-title" style={{ marginBottom: 4 }}>Practice activity</h3>
          <div className="ma-note" style={{ marginBottom: 12 }}>Last 14 weeks</div>
          <ActivityHeatmap activity={dash.activity} />
        </section>
        <section className="ma-card">
          <h3 className="ma-card-title">Personal records</h3>
          {(
            [
              ["trophy", "Best score", dash.best > 0 ? String(dash.best) : "—"],
              ["list-checks", "Questions answered", String(dash.answered)],
              ["file-text", "Tests taken", String(dash.count)],
              ["target", "Overall accuracy", `${dash.accuracy}%`],
            ] as const
          ).map(([icon, label, value]) => (
            <div key={label} className="ma-record-row">
              <span className="ma-icon-tile" style={{ background: "var(--warning-tint)", color: "var(--warning-fg)" }}>
                <Icon name={icon} size={16} />
              </span>
              <span style={{ flex: 1 }}>{label}</span>
              <b>{value}</b>
            </div>
          ))}
        </section>
      </div>
    </div>
  );
}
