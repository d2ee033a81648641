"use client";
// "Ivrel's read on your prep": fixed text over the progress summary; no request is made.
import { examProfile } from "@/domain/profile";
import type { Profile, ProgressSummary } from "@/domain/stats";
import { positiveNumeric } from "@/domain/numbers";
import { Badge, Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import type { GoFn } from "../types";

export function ivrelCardValues(profile: Profile, dash: ProgressSummary) {
  const p = examProfile(profile.exam);
  const target = positiveNumeric(profile.target) ?? p.defTarget;
  const predicted = dash.has ? dash.predicted : p.predicted;
  const weak = dash.weak ?? p.weak;
  return { short: p.short, target, predicted, weak, gap: Math.max(0, target - predicted) };
}

export function IvrelCard({ profile, dash, go, onStartFull, onDrill }: { profile: Profile; dash: ProgressSummary; go: GoFn; onStartFull?: () => void; onDrill?: (domain: string) => void }) {
  const v = ivrelCardValues(profile, dash);
  return (
    <section className="ma-card" data-testid="ivrel-card">
      <div style={{ display: "flex", alignItems: "center", gap: 12, flexWrap: "wrap" }}>
        <span className="ma-tile-gradient">
          <Icon name="sparkles" size={20} />
        </span>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div className="ma-card-title" style={{ margin: 0 }}>Ivrel&apos;s read on your prep</div>
          <div className="mono ma-note">AI analysis · from your Blueprint diagnostic</div>
        </div>
        <Badge tone="gradient">{v.short} plan ready</Badge>
      </div>
      <div className="ma-tiles-3">
        <div className="ma-tile">
          <div className="ma-tile-label">Predicted now</div>
          <div className="ma-tile-value">{v.predicted}</div>
        </div>
        <div className="ma-tile">
          <div className="ma-tile-label">Your target</div>
          <div className="ma-tile-value" style={{ color: "var(--brand-600)" }}>{v.target}</div>
        </div>
        <div className="ma-tile">
          <div className="ma-tile-label">Gap to close</div>
          <div className="ma-tile-value" style={{ color: "var(--warning)" }}>+{v.gap}</div>
        </div>
      </div>
      <p style={{ lineHeight: 1.6, margin: "0 0 14px" }}>
        <b>{v.weak}</b> is your biggest scoring opportunity — it&apos;s dragging your {v.short} composite the most. Take a full-length test next: it&apos;s weighted toward your weak band, so it&apos;ll tell us if the plan is working. I&apos;ll re-read your blueprint the moment you finish.
      </p>
      <div style={{ display: "flex", gap: 8, flexWrap: "wrap" }}>
        <Button size="sm" icon="file-text" onClick={() => (onStartFull ? onStartFull() : go("Full Tests"))}>Take a full test</Button>
        <Button size="sm" variant="secondary" icon="crosshair" onClick={() => (onDrill ? onDrill(v.weak) : go("Practice"))}>Drill {v.weak}</Button>
        <Button size="sm" variant="ghost" icon="sparkles" onClick={() => go("Ivrel AI")}>Ask Ivrel why</Button>
      </div>
    </section>
  );
}
