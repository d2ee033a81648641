// Lifetime XP levels, XP awards, badges, league tiers and the simulated league peers.
import { roundHalfUp } from "./numbers";

export const XP_STORAGE_KEY = "tarvelon_xp";

const LEVELS: readonly [number, number, string][] = [
  [5000, 10, "Exam Master"], [3500, 9, "Expert"], [2500, 8, "Advanced"], [1800, 7, "Proficient"],
  [1200, 6, "Skilled"], [800, 5, "Competent"], [500, 4, "Intermediate"], [250, 3, "Developing"],
  [100, 2, "Beginner"], [0, 1, "Novice"],
];

/** A stored value that is not a whole non-negative number reads as 0. */
export function parseLifetimeXp(stored: string | null | undefined): number {
  if (stored === null || stored === undefined || !/^\s*\d+\s*$/.test(stored)) return 0;
  const n = Number(stored);
  return Number.isSafeInteger(n) ? n : 0;
}

export interface LevelCard {
  level: number;
  name: string;
  xp: number;
  next: number | null;
  /** Bar fill from zero to the next threshold, 0..100. */
  fill: number;
  toNext: number | null;
}

export function levelCard(xp: number): LevelCard {
  const i = LEVELS.findIndex(([at]) => xp >= at);
  const [, level, name] = LEVELS[i < 0 ? LEVELS.length - 1 : i];
  const next = i > 0 ? LEVELS[i - 1][0] : i < 0 ? LEVELS[LEVELS.length - 2][0] : null;
  return {
    level,
    name,
    xp,
    next,
    fill: next === null ? 100 : Math.min(100, (xp / next) * 100),
    toNext: next === null ? null : next - xp,
  };
}

// ---- Awards --------------------------------------------------------------------------------

export function speedRoundCorrect(secondsLeft: number): number {
  return 10 + (secondsLeft > 90 ? 5 : secondsLeft > 60 ? 3 : 1);
}

/** A wrong answer in the speed round costs 5, never taking the game below 0. */
export function speedRoundWrong(gameXp: number): number {
  return Math.max(0, gameXp - 5);
}

export function streakMasterCorrect(streakIncludingThis: number): number {
  return 5 * streakIncludingThis;
}

export const DOMAIN_CHALLENGE_CORRECT = 20;

export function mainGameCorrect(streakBefore: number): number {
  return 10 + 2 * streakBefore;
}

// ---- Badges --------------------------------------------------------------------------------

export interface BadgeInputs {
  count?: number;
  streak?: number;
  best?: number;
  answered?: number;
  accuracy?: number;
  lift?: number;
}

export interface Badge {
  name: string;
  description: string;
  icon: string;
  earned: boolean;
  progress: number | null;
}

export function badges(summary: BadgeInputs | null | undefined, exam: string): Badge[] {
  const s = {
    count: summary?.count ?? 0,
    streak: summary?.streak ?? 0,
    best: summary?.best ?? 0,
    answered: summary?.answered ?? 0,
    accuracy: summary?.accuracy ?? 0,
    lift: summary?.lift ?? 0,
  };
  const act = exam === "ACT";
  const mk = (name: string, description: string, icon: string, value: number, goal: number, showProgress: boolean): Badge => ({
    name,
    description,
    icon,
    earned: value >= goal,
    progress: value >= goal || !showProgress ? null : Math.min(1, Math.max(0, value / goal)),
  });
  const club = (sat: number, actScore: number): Badge =>
    act
      ? mk(`ACT ${actScore}+`, `Reach ${actScore}`, "award", s.best, actScore, false)
      : mk(`${sat} Club`, `Reach ${sat}`, "award", s.best, sat, false);
  return [
    mk("First steps", "Complete your diagnostic", "flag", s.count, 1, false),
    mk("Warmed up", "Answer 50 questions", "list-checks", s.answered, 50, true),
    mk("Grinder", "Answer 200 questions", "dumbbell", s.answered, 200, true),
    mk("Marathoner", "Answer 500 questions", "infinity", s.answered, 500, true),
    mk("3-day streak", "Practice 3 days in a row", "flame", s.streak, 3, true),
    mk("Week warrior", "7-day streak", "flame", s.streak, 7, true),
    mk("Unstoppable", "30-day streak", "flame", s.streak, 30, true),
    mk("Sharpshooter", "Hit 80% overall accuracy", "crosshair", s.accuracy, 80, true),
    mk("Deadeye", "Hit 90% overall accuracy", "target", s.accuracy, 90, true),
    mk("Big leap", act ? "Gain +4 points" : "Gain +100 points", "trending-up", s.lift, act ? 4 : 100, false),
    club(1200, 26),
    club(1400, 30),
    club(1500, 33),
    club(1550, 35),
  ];
}

// ---- League --------------------------------------------------------------------------------

export function leagueTier(weekXp: number): { name: string; colour: string } {
  if (weekXp >= 1500) return { name: "Platinum", colour: "#6E56CF" };
  if (weekXp >= 800) return { name: "Gold", colour: "#F5A524" };
  if (weekXp >= 300) return { name: "Silver", colour: "#9AA6BC" };
  return { name: "Bronze", colour: "#C7894F" };
}

export const LEAGUE_PEERS: readonly { name: string; factor: number; plus: number }[] = [
  { name: "Maya R.", factor: 1.6, plus: 120 },
  { name: "Jonah K.", factor: 1.3, plus: 80 },
  { name: "Priya S.", factor: 1.1, plus: 40 },
  { name: "Leo M.", factor: 0.8, plus: 20 },
  { name: "Ava T.", factor: 0.6, plus: 0 },
  { name: "Noah B.", factor: 0.4, plus: 0 },
  { name: "Zoe L.", factor: 0.2, plus: 0 },
];

export interface LeagueRow {
  rank: number;
  name: string;
  xp: number;
  you: boolean;
}

/** Peers and the student by weekly XP, high to low; on a tie peers keep their order and the student comes after them. */
export function weeklyLeague(weekXp: number, profile: Record<string, unknown> | null | undefined): LeagueRow[] {
  const own = (typeof profile?.full_name === "string" && profile.full_name) || (typeof profile?.name === "string" && profile.name) || "You";
  const rows = [
    ...LEAGUE_PEERS.map((p) => ({ name: p.name, xp: roundHalfUp(p.factor * weekXp) + p.plus, you: false })),
    { name: `${own} (you)`, xp: weekXp, you: true },
  ];
  return rows
    .map((r, i) => ({ r, i }))
    .sort((a, b) => b.r.xp - a.r.xp || a.i - b.i)
    .map((e, k) => ({ ...e.r, rank: k + 1 }));
}

export function dailyGoal(profile: Record<string, unknown> | null | undefined): number {
  const g = profile?.dailyGoal;
  return typeof g === "number" && Number.isFinite(g) && g > 0 ? g : 20;
}

export function dailyGoalRing(todayAnswered: number, goal: number) {
  return {
    pct: Math.min(100, roundHalfUp((todayAnswered / goal) * 100)),
    reading: `${todayAnswered}/${goal}`,
    line: todayAnswered >= goal ? "Done for today — nice!" : `${goal - todayAnswered} questions to go today`,
  };
}
