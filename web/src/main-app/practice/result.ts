// Turning a finished question set into the result object the shell saves.
import { answersMatch, type AnswerEntry, type QuestionRecord } from "@/domain/answers";
import { DOMAIN_PALETTE } from "@/domain/stats";
import { roundHalfUp } from "@/domain/numbers";
import { mainGameCorrect } from "@/domain/xp";
import type { SessionMode, SessionResult } from "../types";

export type ChoiceQuestion = QuestionRecord & { options: string[] };

/** chosen[i] is the text of the choice picked at position i, or undefined. */
export function buildResult(questions: readonly ChoiceQuestion[], chosen: readonly (string | undefined)[], mode: SessionMode, seconds: number): SessionResult {
  const byDomain: Record<string, { c: number; t: number }> = {};
  const answers: AnswerEntry[] = [];
  let correct = 0;
  questions.forEach((q, i) => {
    const pick = chosen[i];
    const answered = pick !== undefined;
    // play counts only what was answered before the game ended
    if (mode === "play" && !answered) return;
    const ok = answered && answersMatch(pick, q.correct_answer);
    const domain = q.domain || "Other";
    const tally = (byDomain[domain] ??= { c: 0, t: 0 });
    tally.t++;
    if (ok) {
      tally.c++;
      correct++;
    }
    const entry: AnswerEntry = { question_id: q.id, domain, is_correct: ok, answered };
    if (q.difficulty !== undefined) entry.difficulty = q.difficulty;
    answers.push(entry);
  });
  const total = answers.length;
  return { correct, total, pct: total > 0 ? roundHalfUp((correct / total) * 100) : 0, byDomain, answers, time: seconds };
}

/** Domains from the lowest accuracy up; equal accuracies keep first-seen order (insertion order of byDomain). */
export function domainAccuracy(byDomain: SessionResult["byDomain"]): { name: string; pct: number; color: string }[] {
  return Object.entries(byDomain)
    .map(([name, t], i) => ({ name, pct: t.t > 0 ? roundHalfUp((t.c / t.t) * 100) : 0, i }))
    .sort((a, b) => a.pct - b.pct || a.i - b.i)
    .map((d, k) => ({ name: d.name, pct: d.pct, color: DOMAIN_PALETTE[k % DOMAIN_PALETTE.length] }));
}

export interface PlayState {
  lives: number;
  xp: number;
  streak: number;
  best: number;
  over: boolean;
}

export const PLAY_START: PlayState = { lives: 3, xp: 0, streak: 0, best: 0, over: false };

/** Scoring of one revealed answer in play mode. */
export function playStep(s: PlayState, correct: boolean): PlayState {
  if (correct) {
    const streak = s.streak + 1;
    return { ...s, xp: s.xp + mainGameCorrect(s.streak), streak, best: Math.max(s.best, streak) };
  }
  const lives = s.lives - 1;
  return { ...s, streak: 0, lives, over: lives <= 0 };
}

export function clock(seconds: number): string {
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}
