"use client";
// "Full Tests" view: Blueprint diagnostic and test catalogue (Part 5.5). Contract stub; body follows.
import type { FullTestsViewProps } from "../types";

export type { FullTestsViewProps };

export function FullTestsView(props: FullTestsViewProps) {
  void props;
  return <div style={{ padding: 32 }}>Full Tests</div>;
}
