"use client";
import type { User } from "@supabase/supabase-js";
import { lazy, Suspense, useState, type FormEvent, type ReactNode } from "react";
import { examNameOf, type ExamName } from "@/domain/exams";
import { bookmarksOf, toggleBookmark } from "@/domain/bookmarks";
import { examProfile } from "@/domain/profile";
import { convertResult, type ResultKind } from "@/domain/scores";
import { buildProgressSummary, type Profile, type SessionRecord } from "@/domain/stats";
import { Avatar, Badge, Logo } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { OnboardingWizard, type WizardAnswers } from "../account/OnboardingWizard";
import { FullTestsView } from "../exams/FullTestsView";
import { HistoryView } from "../history/HistoryView";
import { PracticeView } from "../practice/PracticeView";
import { HomeView } from "../progress/HomeView";
import { ScoreReportsView } from "../progress/ScoreReportsView";
import { StatisticsView } from "../progress/StatisticsView";
import { SettingsView } from "../settings/SettingsView";
import type { QuestionId, SessionResult, ViewKey } from "../types";
import { LaterView } from "./LaterView";
import { firstNameOf, initialsOf, SIDEBAR_GROUPS, VIEW_TABLE, viewRow } from "./views";

// Loaded on first use: their code is not needed to open the app.
const ExamRunner = lazy(() => import("../exams/ExamRunner"));
const Flashcards = lazy(() => import("./LaterView").then((m) => ({ default: () => <m.LaterView view="Flashcards" /> })));
const Achievements = lazy(() => import("./LaterView").then((m) => ({ default: () => <m.LaterView view="Achievements" /> })));

export interface ShellProps {
  user: User;
  profile: Profile;
  sessions: SessionRecord[];
  onSignOut: () => void;
  onSaveProfile: (p: Profile) => void;
  onSaveSession: (record: Record<string, unknown>) => void;
  onDeleteAccount: () => void;
  onExit: () => void;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

export function Shell(props: ShellProps) {
  const { user, profile, sessions, onSaveProfile, onSaveSession, onExit } = props;
  const [exam, setExam] = useState<ExamName>(examNameOf(profile.exam));
  const [view, setView] = useState<ViewKey>("Dashboard");
  const [topic, setTopic] = useState<string | null>(null);
  const [reviewIds, setReviewIds] = useState<QuestionId[] | null>(null);
  const [autoStart, setAutoStart] = useState(false);
  const [searchText, setSearchText] = useState("");
  const [searchField, setSearchField] = useState("");

  if (profile.onboarded !== true) {
    return (
      <OnboardingWizard
        prefill={{ name: text(profile.full_name) || text(profile.name), email: user.email || text(profile.email) }}
        onComplete={(a: WizardAnswers) => {
          onSaveProfile({ ...a });
          setExam(a.exam === "ACT" ? "ACT" : "Digital SAT");
        }}
        onBack={onExit}
      />
    );
  }

  const shown: Profile = { ...profile, full_name: text(profile.full_name) || text(profile.name), email: user.email || profile.email, exam };
  const dash = buildProgressSummary(sessions, profile, exam);
  const bookmarks = bookmarksOf(profile);
  const full = examProfile(exam).full;
  const go = (v: ViewKey) => setView(v);
  const onTopic = (d: string | null) => {
    setTopic(d);
    setView("Practice");
  };
  // onStartFull is handed to AI Coach and Ivrel AI when those views land
  const onStartFull = () => {
    setAutoStart(true);
    setView("Full Tests");
  };
  const onBookmark = (id: QuestionId) => {
    onSaveProfile({ ...profile, bookmarks: toggleBookmark(bookmarks, id) });
  };
  const onMistakeReview = (ids: QuestionId[]) => {
    setReviewIds(ids.length > 0 ? ids : null);
    if (ids.length > 0) setView("Review");
  };
  // the switch does not wait for the save
  const finish = (result: SessionResult, kind: ResultKind, next: ViewKey = "Score Reports") => {
    onSaveSession({ ...convertResult(result, exam, kind) });
    setView(next);
  };
  const leavePractice = () => {
    setTopic(null);
    setView("Dashboard");
  };

  let body: ReactNode;
  switch (view) {
    case "Dashboard":
      body = <HomeView go={go} profile={shown} dash={dash} exam={exam} onTopic={onTopic} />;
      break;
    case "Practice":
      body = (
        <PracticeView
          key={`practice-${exam}-${topic ?? ""}`}
          kind="practice"
          mode="learn"
          exam={exam}
          domain={topic}
          title={topic ?? "Practice"}
          defaultCount={10}
          countChoices={[5, 10, 15, 20]}
          dash={dash}
          bookmarks={bookmarks}
          onBookmark={onBookmark}
          onExit={leavePractice}
          onDone={(r) => {
            setTopic(null);
            finish(r, "practice");
          }}
        />
      );
      break;
    case "Play":
      body = (
        <PracticeView
          key={`play-${exam}`}
          kind="play"
          mode="play"
          exam={exam}
          title="Play mode"
          defaultCount={15}
          countChoices={[10, 15, 20, 25]}
          bookmarks={bookmarks}
          onBookmark={onBookmark}
          onExit={leavePractice}
          onDone={(r) => {
            setTopic(null);
            finish(r, "play", "Dashboard");
          }}
        />
      );
      break;
    case "Full Tests":
      body = (
        <FullTestsView
          go={go}
          profile={shown}
          dash={dash}
          bookmarks={bookmarks}
          onBookmark={onBookmark}
          onTopic={onTopic}
          autoStart={autoStart}
          onAutoStarted={() => setAutoStart(false)}
          onDone={(r, kind) => finish(r, kind || "full")}
          Runner={ExamRunner}
        />
      );
      break;
    case "Statistics":
      body = <StatisticsView exam={exam} dash={dash} />;
      break;
    case "Score Reports":
      body = <ScoreReportsView exam={exam} dash={dash} go={go} />;
      break;
    case "Settings":
      body = (
        <SettingsView
          profile={shown}
          exam={exam}
          onExamChange={setExam}
          onDeleteAccount={props.onDeleteAccount}
          onSaveProfile={onSaveProfile}
          dash={dash}
          go={go}
        />
      );
      break;
    case "Review":
      body = (
        <PracticeView
          key={`review-${(reviewIds ?? []).join(",")}`}
          kind="review"
          mode="learn"
          exam={exam}
          title="Mistake review"
          subtitle={`${full} · redo what you missed`}
          ids={reviewIds ?? []}
          bookmarks={bookmarks}
          onBookmark={onBookmark}
          onExit={() => setView("History")}
          onDone={(r) => finish(r, "review", "History")}
        />
      );
      break;
    case "Search":
      body = (
        <PracticeView
          key={`search-${searchText}`}
          kind="search"
          mode="learn"
          exam={exam}
          title={`Search · "${searchText}"`}
          subtitle={`${full} · questions matching your search`}
          defaultCount={10}
          searchText={searchText}
          bookmarks={bookmarks}
          onBookmark={onBookmark}
          onExit={() => setView("Dashboard")}
          onDone={(r) => finish(r, "practice")}
        />
      );
      break;
    case "Flashcards":
      body = <Flashcards />;
      break;
    case "Achievements":
      body = <Achievements />;
      break;
    case "History":
      body = (
        <HistoryView
          key={`history-${exam}`}
          sessions={sessions}
          exam={exam}
          profile={profile}
          dash={dash}
          onBookmark={onBookmark}
          onMistakeReview={onMistakeReview}
        />
      );
      break;
    default:
      // Ivrel AI, AI Coach, Study Plan, Leaderboard: later issues
      body = <LaterView view={view} />;
  }

  const row = viewRow(view);
  const first = firstNameOf(shown.full_name);
  const name = text(shown.full_name);
  const email = text(shown.email);

  function search(e: FormEvent) {
    e.preventDefault();
    const q = searchField.trim();
    if (q) {
      setSearchText(q);
      setView("Search");
    }
    setSearchField("");
  }

  return (
    <div className="tz-shell">
      <aside className="tz-sidebar tz-hide-sm" aria-label="Main app">
        <button type="button" className="tz-plain tz-sidebar-logo" onClick={onExit} aria-label="Tarvelon home">
          <Logo height={26} />
        </button>
        <nav className="tz-sidebar-nav">
          {SIDEBAR_GROUPS.map((g) => (
            <div key={g} className="tz-sidebar-group">
              <p className="tz-sidebar-label">{g}</p>
              {VIEW_TABLE.filter((v) => v.group === g).map((v) => {
                const on = v.key === view;
                return (
                  <button
                    key={v.key}
                    type="button"
                    className={`tz-side-item${on ? " is-on" : ""}`}
                    aria-current={on ? "page" : undefined}
                    onClick={() => setView(v.key)}
                  >
                    <Icon name={v.icon} size={18} stroke={on ? 2.3 : 1.75} />
                    {v.key}
                  </button>
                );
              })}
            </div>
          ))}
        </nav>
        <div className="tz-sidebar-foot">
          <button
            type="button"
            className={`tz-side-profile${view === "Settings" ? " is-on" : ""}`}
            onClick={() => setView("Settings")}
            aria-label="Profile and settings"
          >
            <Avatar initials={initialsOf(name, "U")} size={34} />
            <span className="tz-side-profile-text">
              <strong>{name || "You"}</strong>
              <span>{email || `Target: ${typeof profile.target === "number" || typeof profile.target === "string" ? profile.target : 1550}`}</span>
            </span>
          </button>
          <button type="button" className="tz-icon-btn" title="Sign out" aria-label="Sign out" onClick={props.onSignOut}>
            <Icon name="log-out" size={18} />
          </button>
        </div>
      </aside>
      <div className="tz-work">
        {row.topBar && (
          <header className="tz-topbar">
            <button type="button" className="tz-icon-btn tz-show-sm" onClick={onExit} aria-label="Home" title="Home">
              <Icon name="home" size={18} />
            </button>
            <div className="tz-topbar-title">
              <h1>{view}</h1>
              <p>{row.subtitle({ first, dash, exam })}</p>
            </div>
            <div className="tz-topbar-tools">
              <div className="tz-exam-switch tz-hide-sm" role="radiogroup" title="Switch exam — prep for both">
                {(["Digital SAT", "ACT"] as const).map((e) => (
                  <button key={e} type="button" role="radio" aria-checked={exam === e} className={exam === e ? "is-on" : ""} onClick={() => setExam(e)}>
                    {e === "ACT" ? "ACT" : "SAT"}
                  </button>
                ))}
              </div>
              <form className="tz-search tz-hide-sm" onSubmit={search} role="search">
                <Icon name="search" size={16} />
                <input value={searchField} onChange={(e) => setSearchField(e.target.value)} placeholder="Search questions…" aria-label="Search questions" />
              </form>
              {dash.streak > 0 && (
                <Badge tone="warning" icon="flame">
                  {dash.streak}-day streak
                </Badge>
              )}
              <span className="tz-icon-btn" aria-hidden="true">
                <Icon name="bell" size={18} />
              </span>
            </div>
          </header>
        )}
        <main className={row.topBar ? "tz-work-scroll" : "tz-work-fill"}>
          <Suspense fallback={<div className="tz-view-loading">Loading…</div>}>{body}</Suspense>
        </main>
      </div>
    </div>
  );
}
