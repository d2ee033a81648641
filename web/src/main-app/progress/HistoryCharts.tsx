"use client";
// The three charts the history page shows: score trajectory, section split and domain accuracy.
import { Bar, BarChart, CartesianGrid, Cell, Line, LineChart, ReferenceLine, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";

export interface ScoreRow {
  name: string;
  date: string;
  composite: number | null;
  rw: number | null;
  math: number | null;
}

export interface DomainRow {
  domain: string;
  fullName: string;
  pct: number;
  emoji?: string;
}

export type DomainAgg = Record<string, { correct: number; total: number }>;

const tooltipBox = { background: "var(--ink-900)", border: "1px solid rgba(255,255,255,.1)", borderRadius: 8, padding: "8px 10px", fontSize: 12, color: "#fff" } as const;

interface TipProps {
  active?: boolean;
  label?: string | number;
  payload?: readonly { name?: string | number; value?: unknown; color?: string; payload?: unknown }[];
}

function SeriesTip({ active, label, payload }: TipProps) {
  if (!active || !payload || payload.length === 0) return null;
  return (
    <div style={tooltipBox}>
      <div style={{ marginBottom: 4, opacity: 0.7 }}>{label}</div>
      {payload.map((p) => (
        <div key={String(p.name)} style={{ color: p.color }}>
          {p.name}: {String(p.value)}
        </div>
      ))}
    </div>
  );
}

export function ScoreTrajectoryChart({ chartData, avg }: { chartData: ScoreRow[]; avg?: number | null }) {
  return (
    <ResponsiveContainer width="100%" height={300}>
      <LineChart data={chartData} margin={{ top: 10, right: 10, bottom: 0, left: -10 }}>
        <CartesianGrid strokeDasharray="3 3" stroke="rgba(255,255,255,0.05)" />
        <XAxis dataKey="name" tick={{ fill: "rgba(255,255,255,0.35)", fontSize: 11 }} axisLine={false} tickLine={false} />
        <YAxis domain={["auto", "auto"]} tick={{ fontSize: 10 }} axisLine={false} tickLine={false} />
        <Tooltip content={<SeriesTip />} />
        {typeof avg === "number" && <ReferenceLine y={avg} stroke="rgba(255,255,255,0.15)" strokeDasharray="4 4" label="avg" />}
        <Line type="monotone" dataKey="composite" name="Total" stroke="#8b5cf6" strokeWidth={3} dot={{ r: 5, stroke: "#fff", strokeWidth: 2, fill: "#8b5cf6" }} activeDot={{ r: 8 }} />
        <Line type="monotone" dataKey="rw" name="R&W" stroke="#60a5fa" strokeWidth={2.5} dot={{ r: 4 }} strokeDasharray="6 3" />
        <Line type="monotone" dataKey="math" name="Math" stroke="#34d399" strokeWidth={2.5} dot={{ r: 4 }} strokeDasharray="6 3" />
      </LineChart>
    </ResponsiveContainer>
  );
}

export function SectionSplitChart({ chartData }: { chartData: ScoreRow[] }) {
  return (
    <ResponsiveContainer width="100%" height={200}>
      <BarChart data={chartData} margin={{ top: 5, right: 10, bottom: 0, left: -10 }} barCategoryGap="30%">
        <CartesianGrid vertical={false} strokeDasharray="3 3" stroke="rgba(255,255,255,0.05)" />
        <XAxis dataKey="name" axisLine={false} tickLine={false} tick={{ fontSize: 11 }} />
        <YAxis domain={[200, 800]} axisLine={false} tickLine={false} tick={{ fontSize: 10 }} />
        <Tooltip content={<SeriesTip />} />
        <Bar dataKey="rw" name="R&W" fill="#60a5fa" radius={[4, 4, 0, 0]} />
        <Bar dataKey="math" name="Math" fill="#8b5cf6" radius={[4, 4, 0, 0]} />
      </BarChart>
    </ResponsiveContainer>
  );
}

export function domainBarColour(pct: number): string {
  return pct >= 75 ? "#34d399" : pct >= 55 ? "#f59e0b" : "#f87171";
}

export function DomainAccuracyChart({ domainBarData, domainAgg }: { domainBarData: DomainRow[]; domainAgg: DomainAgg }) {
  function DomainTip({ active, payload }: TipProps) {
    const row = active && payload && payload[0] ? (payload[0].payload as DomainRow) : null;
    if (!row) return null;
    const t = domainAgg[row.fullName] ?? { correct: 0, total: 0 };
    return (
      <div style={tooltipBox}>
        <div style={{ fontWeight: 700 }}>{row.fullName}</div>
        <div>{row.pct}% accuracy</div>
        <div style={{ opacity: 0.7 }}>
          {t.correct}/{t.total} correct
        </div>
      </div>
    );
  }
  return (
    <ResponsiveContainer width="100%" height={240}>
      <BarChart data={domainBarData} layout="vertical" margin={{ top: 0, right: 20, bottom: 0, left: 100 }}>
        <CartesianGrid horizontal={false} strokeDasharray="3 3" stroke="rgba(255,255,255,0.05)" />
        <XAxis type="number" domain={[0, 100]} tickFormatter={(v: number) => `${v}%`} axisLine={false} tickLine={false} tick={{ fontSize: 10 }} />
        <YAxis type="category" dataKey="domain" width={95} axisLine={false} tickLine={false} tick={{ fontSize: 11 }} />
        <Tooltip content={<DomainTip />} />
        <Bar dataKey="pct" name="Accuracy" radius={[0, 6, 6, 0]}>
          {domainBarData.map((d) => (
            <Cell key={d.fullName} fill={domainBarColour(d.pct)} />
          ))}
        </Bar>
      </BarChart>
    </ResponsiveContainer>
  );
}
