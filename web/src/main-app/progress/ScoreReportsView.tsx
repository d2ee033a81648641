"use client";
// "Score Reports" view (Part 7.3). Contract stub; body follows.
import type { ScoreReportsViewProps } from "../types";

export type { ScoreReportsViewProps };

export function ScoreReportsView(props: ScoreReportsViewProps) {
  void props;
  return <div style={{ padding: 32 }}>Score Reports</div>;
}
