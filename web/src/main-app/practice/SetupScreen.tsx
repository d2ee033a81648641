"use client";
// Choosing difficulty, focus, pool and length before a practice or play set.
import { useState } from "react";
import { shortDomains } from "@/domain/profile";
import { Button } from "@/ui/kit";
import type { Difficulty } from "../types";
import { plural } from "./subtitles";

export type Pool = "All" | "My mistakes" | "Unseen";

export interface SetupChoice {
  difficulty: Difficulty | null;
  domain: string | null;
  pool: Pool;
  count: number;
}

export interface SetupScreenProps {
  kind: "practice" | "play";
  title: string;
  subtitle: string;
  exam: string;
  presetDomain?: string | null;
  countChoices: number[];
  defaultCount: number;
  misses: number;
  seen: number;
  onBegin: (choice: SetupChoice) => void;
  onCancel: () => void;
}

const LEVELS = ["Easy", "Medium", "Hard", "Mixed"] as const;
const POOLS: Pool[] = ["All", "My mistakes", "Unseen"];

export function SetupScreen(p: SetupScreenProps) {
  const [level, setLevel] = useState<(typeof LEVELS)[number]>("Mixed");
  const [domain, setDomain] = useState<string | null>(null);
  const [pool, setPool] = useState<Pool>("All");
  const [count, setCount] = useState(p.defaultCount);
  const poolHint =
    pool === "All" ? "Any question from your live bank" : pool === "My mistakes" ? `${plural(p.misses, "missed question")} available to redo` : `Skips the ${p.seen} you've already attempted`;

  return (
    <div className="ma-setup" data-testid="practice-setup">
      <h2 className="ma-setup-title">Set up your {p.title.toLowerCase()}</h2>
      <p className="ma-session-sub">{p.subtitle}</p>

      <Field label="Difficulty">
        <Segments options={LEVELS} value={level} onChange={setLevel} />
      </Field>

      {!p.presetDomain && (
        <Field label="Focus" hint="Drill one domain or mix them all.">
          <div className="ma-pills">
            {[null, ...shortDomains(p.exam)].map((d) => (
              <button key={d ?? "all"} type="button" className={`ma-pill ${domain === d ? "ma-pill-on" : ""}`} onClick={() => setDomain(d)}>
                {d ?? "All domains"}
              </button>
            ))}
          </div>
        </Field>
      )}

      {p.kind === "practice" && (
        <Field label="Question pool" hint={poolHint}>
          <Segments options={POOLS} value={pool} onChange={setPool} />
        </Field>
      )}

      <Field label="Number of questions">
        <Segments options={p.countChoices} value={count} onChange={setCount} />
      </Field>

      <div style={{ display: "flex", gap: 10, marginTop: 8 }}>
        <Button
          iconRight="arrow-right"
          onClick={() => p.onBegin({ difficulty: level === "Mixed" ? null : level, domain: p.presetDomain ?? domain, pool, count })}
        >
          Begin {p.kind === "play" ? "game" : "practice"}
        </Button>
        <Button variant="ghost" onClick={p.onCancel}>Cancel</Button>
      </div>
    </div>
  );
}

function Field({ label, hint, children }: { label: string; hint?: string; children: React.ReactNode }) {
  return (
    <div className="ma-field">
      <div className="ma-field-label">{label}</div>
      {hint && <div className="ma-field-hint">{hint}</div>}
      {children}
    </div>
  );
}

function Segments<T extends string | number>({ options, value, onChange }: { options: readonly T[]; value: T; onChange: (v: T) => void }) {
  return (
    <div className="ma-segments" role="radiogroup">
      {options.map((o) => (
        <button key={String(o)} type="button" role="radio" aria-checked={o === value} className={`ma-segment ${o === value ? "ma-segment-on" : ""}`} onClick={() => onChange(o)}>
          {o}
        </button>
      ))}
    </div>
  );
}
