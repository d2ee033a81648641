"use client";
import { sampleReport } from "@/domain/profile";
import { Badge, RevealingBarRow } from "./kit";

/** The sample score report card shown on the sign-in screen, in onboarding and on the home page. */
export function ScoreReport({ exam }: { exam: string }) {
  const r = sampleReport(exam);
  return (
    <div style={{ background: "#fff", borderRadius: "var(--radius-xl)", boxShadow: "var(--shadow-xl)", padding: 24, border: "1px solid var(--border)", minWidth: 280 }}>
      <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 8 }}>
        <span className="overline">Your score report</span>
        <Badge tone="gradient">{r.full}</Badge>
      </div>
      <div style={{ display: "flex", alignItems: "baseline", gap: 6, marginTop: 12 }}>
        <span className="score-numeral" style={{ fontSize: 52, color: "var(--ink-900)" }}>{r.score}</span>
        <span className="mono" style={{ color: "var(--fg-subtle)" }}>{r.scaleSuffix}</span>
        <span style={{ marginLeft: "auto" }}>
          <Badge tone="success" icon="trending-up">{r.gain}</Badge>
        </span>
      </div>
      <div style={{ display: "grid", gridTemplateColumns: `repeat(${r.sections.length}, minmax(0, 1fr))`, gap: 8, marginTop: 14 }}>
        {r.sections.map((s) => (
          <div key={s.label} style={{ background: "var(--bg-subtle)", borderRadius: "var(--radius-sm)", padding: "8px 10px" }}>
            <div className="caption">{s.label}</div>
            <div className="data" style={{ fontSize: 18, color: "var(--ink-900)" }}>{s.score}</div>
          </div>
        ))}
      </div>
      <div className="overline" style={{ marginTop: 18, marginBottom: 10 }}>Domain mastery</div>
      <div style={{ display: "grid", gap: 10 }}>
        {r.domains.map((d) => (
          <RevealingBarRow key={d.name} label={d.name} pct={d.pct} color={d.color} shown />
        ))}
      </div>
    </div>
  );
}
