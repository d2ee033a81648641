"use client";
// "Statistics" view (Part 7.3). Contract stub; body follows.
import type { StatisticsViewProps } from "../types";

export type { StatisticsViewProps };

export function StatisticsView(props: StatisticsViewProps) {
  void props;
  return <div style={{ padding: 32 }}>Statistics</div>;
}
