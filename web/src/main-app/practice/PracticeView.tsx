"use client";
// Practice set-up screen and question session view (Part 6.1). Contract stub; body follows.
import type { PracticeViewProps } from "../types";

export type { PracticeViewProps };

export function PracticeView(props: PracticeViewProps) {
  return (
    <div style={{ padding: 32 }}>
      <h2>{props.title}</h2>
      <button type="button" onClick={props.onExit}>Exit</button>
    </div>
  );
}
