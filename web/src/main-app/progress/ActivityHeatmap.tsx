"use client";
// 14 weeks of sessions as a grid of squares, oldest column first.
import { useMemo } from "react";
import { MAIN_GRID_COLOURS, mainActivityGrid } from "@/domain/stats";
import { localMidnight } from "@/domain/dates";

function label(n: number, day: string): string {
  const d = localMidnight(day);
  const when = d ? d.toLocaleDateString("en-US", { month: "short", day: "numeric" }) : day;
  return `${n} ${n === 1 ? "session" : "sessions"} · ${when}`;
}

export function ActivityHeatmap({ activity }: { activity: Record<string, number> }) {
  const columns = useMemo(() => mainActivityGrid(activity, new Date()), [activity]);
  return (
    <div>
      <div style={{ overflowX: "auto" }}>
        <div style={{ display: "flex", gap: 4 }} data-testid="heatmap">
          {columns.map((col, c) => (
            <div key={c} style={{ display: "flex", flexDirection: "column", gap: 4 }}>
              {col.map((cell) => (
                <div key={cell.day} title={label(cell.count, cell.day)} data-count={cell.count} style={{ width: 15, height: 15, borderRadius: 4, background: cell.colour }} />
              ))}
            </div>
          ))}
        </div>
      </div>
      <div style={{ display: "flex", justifyContent: "flex-end", alignItems: "center", gap: 4, marginTop: 10, fontSize: 12, color: "var(--fg-muted)" }}>
        <span>Less</span>
        {MAIN_GRID_COLOURS.map((c) => (
          <span key={c} style={{ width: 13, height: 13, borderRadius: 3, background: c, display: "inline-block" }} />
        ))}
        <span>More</span>
      </div>
    </div>
  );
}
