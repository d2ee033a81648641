"use client";
// Practice and Play open on the set-up screen; Blueprint, Review and Search go straight to the set.
import { useState } from "react";
import type { PracticeViewProps } from "../types";
import { QuestionSession } from "./QuestionSession";
import { SetupScreen, type SetupChoice } from "./SetupScreen";
import { sessionSubtitle } from "./subtitles";

export type { PracticeViewProps };

export function PracticeView(props: PracticeViewProps) {
  const [choice, setChoice] = useState<SetupChoice | null>(null);
  const common = {
    exam: props.exam,
    mode: props.mode,
    bookmarks: props.bookmarks,
    onBookmark: props.onBookmark,
    onExit: props.onExit,
    onDone: props.onDone,
  };
  const subtitle = props.subtitle ?? sessionSubtitle(props.kind, props.exam);

  if (props.kind === "practice" || props.kind === "play") {
    if (!choice) {
      return (
        <SetupScreen
          kind={props.kind}
          title={props.title}
          subtitle={subtitle}
          exam={props.exam}
          presetDomain={props.domain}
          countChoices={props.countChoices ?? (props.kind === "play" ? [10, 15, 20, 25] : [5, 10, 15, 20])}
          defaultCount={props.defaultCount ?? (props.kind === "play" ? 15 : 10)}
          misses={props.dash?.misses.length ?? 0}
          seen={props.dash?.seen.length ?? 0}
          onBegin={setChoice}
          onCancel={props.onExit}
        />
      );
    }
    const misses = props.dash?.misses ?? [];
    if (props.kind === "practice" && choice.pool === "My mistakes" && misses.length > 0) {
      return <QuestionSession {...common} title="Mistake practice" subtitle={sessionSubtitle("mistakes", props.exam)} count={choice.count} ids={misses.slice(0, choice.count)} />;
    }
    return (
      <QuestionSession
        {...common}
        title={props.title}
        subtitle={subtitle}
        count={choice.count}
        domain={choice.domain}
        difficulty={choice.difficulty}
        exclude={props.kind === "practice" && choice.pool === "Unseen" ? props.dash?.seen ?? [] : props.exclude}
      />
    );
  }

  return (
    <QuestionSession
      {...common}
      title={props.title}
      subtitle={subtitle}
      count={props.defaultCount ?? (props.ids && props.ids.length > 0 ? props.ids.length : 10)}
      domain={props.domain}
      difficulty={props.difficulty}
      exclude={props.exclude}
      ids={props.ids}
      search={props.searchText}
    />
  );
}
