// Shared types of the main app (/app). Helper B created this file; helper A may add to it.
// Profile, summary and record types come from the domain layer and are only re-exported here.
import type { ComponentType } from "react";
import type { AnswerEntry, QuestionId } from "@/domain/answers";
import type { ExamName } from "@/domain/exams";
import type { ResultKind } from "@/domain/scores";
import type { Profile, ProgressSummary } from "@/domain/stats";

export type { ExamName, Profile, ProgressSummary, ResultKind, AnswerEntry, QuestionId };

/** The view keys of the shell's view table. */
export type ViewKey =
  | "Dashboard"
  | "Practice"
  | "Play"
  | "Flashcards"
  | "Full Tests"
  | "Ivrel AI"
  | "AI Coach"
  | "Study Plan"
  | "Statistics"
  | "Score Reports"
  | "History"
  | "Achievements"
  | "Leaderboard"
  | "Settings"
  | "Review"
  | "Search";

/** Shows a view of the shell. */
export type GoFn = (view: ViewKey) => void;

/** The result object a question session hands to its done action. */
export interface SessionResult {
  correct: number;
  total: number;
  pct: number;
  byDomain: Record<string, { c: number; t: number }>;
  answers: AnswerEntry[];
  time: number;
}

/** Session modes of a question set. */
export type SessionMode = "test" | "learn" | "play";

/** The kind a question session is opened for: decides the set-up screen and the callers' table row. */
export type PracticeKind = "practice" | "play" | "review" | "search" | "blueprint";

export type Difficulty = "Easy" | "Medium" | "Hard";

/**
 * Props of the question session view and, for kinds "practice" and "play", the set-up
 * screen in front of it. Kinds "blueprint", "review" and "search" go straight to the session.
 */
export interface PracticeViewProps {
  kind: PracticeKind;
  mode: SessionMode;
  exam: ExamName;
  title: string;
  /** Defaults to the callers' table subtitle for the kind. */
  subtitle?: string;
  /** Preset domain (the shell's topic), or none. */
  domain?: string | null;
  difficulty?: Difficulty | null;
  exclude?: QuestionId[] | null;
  /** Ids to look up instead of sampling (Mistake review). */
  ids?: QuestionId[] | null;
  /** Search words (Search view). */
  searchText?: string | null;
  /** Set-up screen: count choices and the default count; without set-up, the count requested. */
  countChoices?: number[];
  defaultCount?: number;
  /** Progress summary (missed and seen lists for the question pool). */
  dash?: ProgressSummary | null;
  bookmarks?: QuestionId[];
  onBookmark?: (id: QuestionId) => void;
  onExit: () => void;
  onDone: (result: SessionResult) => void;
}

/** Props of the exam runner (its own issue builds it); the full-test view passes them on. */
export interface ExamRunnerProps {
  exam: ExamName;
  profile: Profile;
  bookmarks?: QuestionId[];
  onBookmark?: (id: QuestionId) => void;
  onExit: () => void;
  onDone: (result: SessionResult) => void;
}

export interface FullTestsViewProps {
  go: GoFn;
  /** The shown profile, with `exam` set to the current exam. */
  profile: Profile;
  dash: ProgressSummary;
  bookmarks?: QuestionId[];
  onBookmark?: (id: QuestionId) => void;
  onTopic: (domain: string | null) => void;
  autoStart?: boolean;
  onAutoStarted?: () => void;
  /** Convert and save the result as `kind` (the shell then shows "Score Reports"). */
  onDone: (result: SessionResult, kind: ResultKind) => void;
  /** Optional: the lazily loaded exam runner; without it a row's Start is disabled with a reason. */
  Runner?: ComponentType<ExamRunnerProps> | null;
}

export interface HomeViewProps {
  go: GoFn;
  profile: Profile;
  dash: ProgressSummary;
  exam: ExamName;
  onTopic: (domain: string | null) => void;
}

export interface StatisticsViewProps {
  exam: ExamName;
  dash: ProgressSummary;
}

export interface ScoreReportsViewProps {
  exam: ExamName;
  dash: ProgressSummary;
  go: GoFn;
}

export interface HistoryViewProps {
  /** The loaded records, newest first. */
  sessions: import("@/domain/stats").SessionRecord[];
  exam: ExamName;
  profile: Profile;
  dash: ProgressSummary;
  /** Toggles the id in the profile's bookmarks and saves the profile. */
  onBookmark?: (id: QuestionId) => void;
  /** Opens the "Mistake review" set; called only with a non-empty list. */
  onMistakeReview: (ids: QuestionId[]) => void;
}
