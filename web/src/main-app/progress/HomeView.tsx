"use client";
// Main-app home, the "Dashboard" view (Part 7.2). Contract stub; body follows.
import type { HomeViewProps } from "../types";

export type { HomeViewProps };

export function HomeView(props: HomeViewProps) {
  void props;
  return <div style={{ padding: 32 }}>Dashboard</div>;
}
