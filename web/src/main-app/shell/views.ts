// The shell's view table: sidebar groups, icons, which views carry the top bar and its subtitle.
import { examProfile } from "@/domain/profile";
import type { ProgressSummary } from "@/domain/stats";
import type { ViewKey } from "../types";

export interface ViewRow {
  key: ViewKey;
  group: "Study" | "Progress" | "Account" | null;
  icon: string;
  topBar: boolean;
  subtitle: (c: { first: string; dash: ProgressSummary; exam: string }) => string;
}

const fixed = (s: string) => () => s;

export const VIEW_TABLE: readonly ViewRow[] = [
  {
    key: "Dashboard",
    group: "Study",
    icon: "layout-dashboard",
    topBar: true,
    subtitle: ({ first, dash }) =>
      dash.has ? `Welcome back, ${first} — scored to your account.` : `Welcome, ${first} — take your Blueprint to begin.`,
  },
  { key: "Practice", group: "Study", icon: "pencil-ruler", topBar: false, subtitle: fixed("Pick difficulty, focus and length — drawn from your live bank.") },
  { key: "Play", group: "Study", icon: "gamepad-2", topBar: false, subtitle: fixed("Gamified practice — 3 lives, build a streak, earn XP.") },
  { key: "Flashcards", group: "Study", icon: "layers", topBar: false, subtitle: fixed("Spaced-repetition decks — vocab + core concepts.") },
  { key: "Full Tests", group: "Study", icon: "file-text", topBar: true, subtitle: fixed("Adaptive, module-routed, fully scored — just like test day.") },
  { key: "Ivrel AI", group: "Study", icon: "sparkles", topBar: false, subtitle: fixed("Reads your real results to find what to fix.") },
  { key: "AI Coach", group: "Study", icon: "compass", topBar: true, subtitle: fixed("A personalized study strategy from your real data.") },
  { key: "Study Plan", group: "Study", icon: "calendar-check", topBar: true, subtitle: fixed("Adaptive blueprint to test day.") },
  {
    key: "Statistics",
    group: "Progress",
    icon: "bar-chart-3",
    topBar: true,
    subtitle: ({ dash }) => (dash.has ? "Your real metrics across every session." : "Take a test to populate your stats."),
  },
  {
    key: "Score Reports",
    group: "Progress",
    icon: "file-bar-chart",
    topBar: true,
    subtitle: ({ dash }) => (dash.has ? "Your latest scored result." : "No scored tests yet."),
  },
  { key: "History", group: "Progress", icon: "history", topBar: true, subtitle: fixed("Every test you've taken — review any question.") },
  { key: "Achievements", group: "Progress", icon: "medal", topBar: true, subtitle: fixed("Badges, daily goals, and your weekly XP league.") },
  { key: "Leaderboard", group: "Progress", icon: "trophy", topBar: true, subtitle: ({ exam }) => `${examProfile(exam).short} top 20 · this season` },
  { key: "Settings", group: "Account", icon: "settings", topBar: true, subtitle: fixed("Manage your account, goals, and preferences.") },
  { key: "Review", group: null, icon: "", topBar: false, subtitle: fixed("") },
  { key: "Search", group: null, icon: "", topBar: false, subtitle: fixed("") },
];

export const SIDEBAR_GROUPS = ["Study", "Progress", "Account"] as const;

export function viewRow(key: ViewKey): ViewRow {
  return VIEW_TABLE.find((v) => v.key === key) ?? VIEW_TABLE[0];
}

/** First letters of at most the first two words, in capitals. */
export function initialsOf(name: unknown, none: string): string {
  const words = typeof name === "string" ? name.trim().split(/\s+/).filter(Boolean) : [];
  const s = words.slice(0, 2).map((w) => w[0]!.toUpperCase()).join("");
  return s || none;
}

export function firstNameOf(fullName: unknown): string {
  const w = typeof fullName === "string" ? fullName.trim().split(/\s+/)[0] : "";
  return w || "Alex";
}
