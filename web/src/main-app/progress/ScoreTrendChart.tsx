"use client";
// Score trend line with its area, dashed grid and points, drawn straight as SVG.
import { useId } from "react";
import { trendGeometry } from "./charts";

export function ScoreTrendChart({ values, color = "var(--brand-600)", format = (v: number) => String(Math.round(v)) }: { values: number[]; color?: string; format?: (v: number) => string }) {
  const gradientId = useId();
  if (values.length < 2) {
    return (
      <div className="ma-trend-empty" data-testid="trend-empty">
        Take at least two tests to see your score trend.
      </div>
    );
  }
  const g = trendGeometry(values);
  return (
    <svg viewBox="0 0 520 180" preserveAspectRatio="none" width="100%" height={180} data-testid="trend-chart" role="img" aria-label="Score trend">
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0%" stopColor={color} stopOpacity={0.22} />
          <stop offset="100%" stopColor={color} stopOpacity={0} />
        </linearGradient>
      </defs>
      {g.grid.map((l, i) => (
        <g key={i}>
          <line x1={0} x2={520} y1={l.y} y2={l.y} stroke="var(--border)" strokeDasharray="3 4" />
          <text x={8} y={l.y - 4} fontSize={9} fontFamily="var(--font-mono)" fill="var(--fg-subtle)">
            {format(l.value)}
          </text>
        </g>
      ))}
      <path d={g.area} fill={`url(#${gradientId})`} />
      <path d={g.line} fill="none" stroke={color} strokeWidth={2.5} strokeLinecap="round" strokeLinejoin="round" />
      {g.points.map((p, i) => (
        <circle key={i} cx={p.x} cy={p.y} r={i === g.points.length - 1 ? 4.5 : 2.5} fill="#fff" stroke={color} strokeWidth={2} />
      ))}
    </svg>
  );
}
