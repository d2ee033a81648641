"use client";
// "Score Reports": the latest scored composite, its sections, the trajectory and the domain breakdown.
import { examProfile } from "@/domain/profile";
import { Badge, BarRow, Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import type { ScoreReportsViewProps } from "../types";
import { ScoreTrendChart } from "./ScoreTrendChart";
import { sectionPercent, trendScores } from "./charts";
import "../study.css";
import "./progress.css";

export type { ScoreReportsViewProps };

export function ScoreReportsView({ exam, dash, go }: ScoreReportsViewProps) {
  if (!dash.has) {
    return (
      <div className="ma-page">
        <section className="ma-card ma-empty-card">
          <Icon name="file-bar-chart" size={36} style={{ color: "var(--brand-600)" }} />
          <h2 className="ma-card-title" style={{ margin: 0 }}>No scored reports yet</h2>
          <p>Take the Blueprint and your composite, section scores, and 8-domain breakdown appear here — all computed from your real answers.</p>
          <Button icon="target" onClick={() => go("Full Tests")}>Take your Blueprint</Button>
        </section>
      </div>
    );
  }
  const domains = dash.domains.length > 0 ? dash.domains.map(([name, pct, color]) => ({ name, pct, color })) : examProfile(exam).domains.map((d) => ({ ...d }));
  return (
    <div className="ma-page" data-testid="score-reports">
      <div className="ma-two">
        <section className="ma-dark-card">
          <div style={{ display: "flex", justifyContent: "space-between", gap: 16 }}>
            <div>
              <div className="ma-overline ma-overline-light">Composite · latest scored test</div>
              <div className="ma-composite" data-testid="composite">{dash.predicted}</div>
              {dash.lift !== 0 && (
                <Badge tone={dash.lift > 0 ? "success" : "danger"} icon="trending-up">
                  {dash.lift > 0 ? `+${dash.lift}` : dash.lift} from first test
                </Badge>
              )}
            </div>
            <div style={{ textAlign: "right" }}>
              <div className="ma-dim">Accuracy</div>
              <div className="ma-big-light">{dash.accuracy}%</div>
            </div>
          </div>
          <div className="ma-section-tiles">
            {dash.sections
              .filter(([, s]) => s !== null)
              .map(([label, score]) => (
                <div key={label} className="ma-section-tile" data-testid="section-tile">
                  <div className="ma-dim">{label}</div>
                  <div className="ma-big-light">{score}</div>
                  <div className="ma-thin-track">
                    <div style={{ width: `${Math.min(100, sectionPercent(exam, score))}%`, height: "100%", background: "var(--cyan-400)", borderRadius: 999 }} />
                  </div>
                </div>
              ))}
          </div>
        </section>
        <section className="ma-card">
          <h3 className="ma-card-title" style={{ marginBottom: 4 }}>Score trajectory</h3>
          <div className="ma-note" style={{ marginBottom: 12 }}>
            {dash.count} {dash.count === 1 ? "test" : "tests"} · target {dash.target}
            {dash.lift > 0 ? ` · +${dash.lift} so far` : ""}
          </div>
          <ScoreTrendChart values={trendScores(dash.trend)} />
        </section>
      </div>
      <section className="ma-card" data-testid="domain-analytics">
        <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 10, flexWrap: "wrap", marginBottom: 14 }}>
          <h3 className="ma-card-title" style={{ margin: 0 }}>8-Domain precision analytics</h3>
          {dash.weak && (
            <Badge tone="danger" icon="alert-triangle">
              {dash.weak} needs work
            </Badge>
          )}
        </div>
        <div className="ma-bars-2">
          {domains.map((d) => (
            <BarRow key={d.name} label={d.name} pct={d.pct} color={d.color} />
          ))}
        </div>
      </section>
    </div>
  );
}
