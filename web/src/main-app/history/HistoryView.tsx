"use client";
// "History": saved results question by question, the mistakes with filters and a redo, and
// the bookmarked questions, each shown on a review card.
import { useState } from "react";
import { correctChoiceIndex, positionLetter, toText, type AnswerEntry, type QuestionId, type QuestionRecord } from "@/domain/answers";
import { bookmarksOf, isBookmarked } from "@/domain/bookmarks";
import type { ExamName } from "@/domain/exams";
import { examProfile } from "@/domain/profile";
import { composite, type SessionRecord } from "@/domain/stats";
import { serviceApi } from "@/services/api";
import { RichText } from "@/text/RichText";
import { Badge, Button, type BadgeTone } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { shortDate } from "../progress/charts";
import { ExplainPanel } from "../questions/ExplainPanel";
import { useLatestGate } from "../questions/sourcing";
import type { HistoryViewProps } from "../types";
import {
  entriesOf,
  entryFromMistake,
  entryIds,
  filterMistakes,
  listedRecords,
  lookUp,
  missBannerText,
  mistakeDomains,
  NO_FILTERS,
  recordAccuracy,
  recordFor,
  verdictOf,
  type LookupMap,
  type MistakeFilters,
  type ReviewFn,
  type Verdict,
} from "./history";
import "../study.css";
import "../practice/practice.css";
import "./history.css";

export type { HistoryViewProps };

type Tab = "history" | "mistakes" | "saved";

const realReview: ReviewFn = (ids) => serviceApi().review(ids);

export function HistoryView({ sessions, exam, profile, dash, onBookmark, onMistakeReview, review = realReview }: HistoryViewProps & { review?: ReviewFn }) {
  const gate = useLatestGate();
  const [tab, setTab] = useState<Tab>("history");
  const [opened, setOpened] = useState<SessionRecord | null>(null);
  const [filters, setFilters] = useState<MistakeFilters>(NO_FILTERS);
  const [map, setMap] = useState<LookupMap>({});
  const [loading, setLoading] = useState(false);

  const short = examProfile(exam).short;
  const bookmarks = bookmarksOf(profile);
  const items = dash.mistakeItems;
  const records = listedRecords(sessions, exam);

  function startLookUp(ids: QuestionId[]) {
    const ticket = gate.begin();
    setLoading(ids.length > 0);
    void lookUp(review, ids).then((m) => {
      if (!gate.current(ticket)) return;
      setMap(m);
      setLoading(false);
    });
  }

  function choose(t: Tab) {
    setTab(t);
    setOpened(null);
    if (t === "mistakes") setFilters(NO_FILTERS);
    startLookUp(t === "saved" ? bookmarks : t === "mistakes" ? items.map((i) => i.question_id) : []);
  }

  function open(r: SessionRecord) {
    setOpened(r);
    startLookUp(entryIds(r));
  }

  function close() {
    setOpened(null);
    startLookUp([]);
  }

  function redo(ids: QuestionId[]) {
    if (ids.length > 0) onMistakeReview(ids);
  }

  const card = (place: number, entry: AnswerEntry | null, rec: QuestionRecord | null, key: string) => (
    <ReviewCard key={key} place={place} entry={entry} rec={rec} exam={exam} bookmarks={bookmarks} onBookmark={onBookmark} />
  );

  let body;
  if (tab === "history" && opened) {
    const entries = entriesOf(opened);
    const date = shortDate(opened.completed_at);
    body = (
      <>
        <div>
          <Button variant="ghost" size="sm" icon="arrow-left" onClick={close}>
            Back to history
          </Button>
        </div>
        <section className="hv-band" data-testid="record-band">
          <div className="hv-band-cell">
            <b>{composite(opened)}</b>
            <span>{`${short} score`}</span>
          </div>
          <div className="hv-band-cell">
            <b>{`${recordAccuracy(opened)}%`}</b>
            <span>accuracy</span>
          </div>
          <div className="hv-band-cell">
            <b>{entries.length}</b>
            <span>questions</span>
          </div>
          <div className="hv-band-date">{date}</div>
        </section>
        {loading ? (
          <Loading text="Loading your answers…" />
        ) : (
          <div className="hv-cards">{entries.map((e, i) => card(i + 1, e, recordFor(map, e.question_id), `${i}`))}</div>
        )}
      </>
    );
  } else if (tab === "history") {
    body = (
      <>
        {dash.misses.length > 0 && (
          <section className="hv-banner" data-testid="misses-banner">
            <span className="hv-banner-icon">
              <Icon name="rotate-ccw" size={20} />
            </span>
            <div className="hv-banner-text">
              <h3>Review your misses</h3>
              <p>{missBannerText(dash.misses.length)}</p>
            </div>
            <Button icon="play" onClick={() => redo(dash.misses)}>
              Start review
            </Button>
          </section>
        )}
        {records.length === 0 ? (
          <p className="hv-empty">{`No ${short} tests yet. Take a Blueprint or a practice set and it'll show up here for review.`}</p>
        ) : (
          <div className="hv-rows">
            {records.map((r, i) => (
              // The row is the target; its Review button only makes it reachable by keyboard.
              <div key={r.id ?? i} className="hv-row" data-testid="history-row" onClick={() => open(r)}>
                <span className="hv-row-icon">
                  <Icon name="file-text" size={18} />
                </span>
                <div className="hv-row-main">
                  <div className="hv-row-title">{`${short} test · ${shortDate(r.completed_at)}`}</div>
                  <div className="hv-row-sub">{`${entriesOf(r).length} questions · ${recordAccuracy(r)}% accuracy`}</div>
                </div>
                <div className="hv-row-score">
                  <span>Score</span>
                  <b>{composite(r)}</b>
                </div>
                <Button variant="secondary" size="sm">
                  Review
                </Button>
              </div>
            ))}
          </div>
        )}
      </>
    );
  } else if (tab === "saved") {
    body =
      bookmarks.length === 0 ? (
        <p className="hv-empty">No saved questions yet. Tap the bookmark icon when reviewing a test to save tricky questions here.</p>
      ) : loading ? (
        <Loading text="Loading saved questions…" />
      ) : (
        <div className="hv-cards">{bookmarks.map((id, i) => card(i + 1, null, recordFor(map, id), String(id)))}</div>
      );
  } else if (items.length === 0) {
    body = <p className="hv-empty">No mistakes yet. Anything you get wrong — or skip — in a test or practice set lands here, with filters, so you can redo exactly those.</p>;
  } else {
    const domains = mistakeDomains(items);
    const shown = filterMistakes(items, filters);
    const set = (k: keyof MistakeFilters) => (v: string) => setFilters((f) => ({ ...f, [k]: v }));
    body = (
      <>
        <section className="hv-filters">
          <FilterRow
            label="Show"
            value={filters.status}
            onChange={set("status")}
            options={[
              ["all", "All"],
              ["wrong", "Got wrong"],
              ["skipped", "Skipped"],
            ]}
          />
          <FilterRow
            label="Difficulty"
            value={filters.difficulty}
            onChange={set("difficulty")}
            options={[
              ["all", "All"],
              ["Easy", "Easy"],
              ["Medium", "Medium"],
              ["Hard", "Hard"],
            ]}
          />
          {domains.length > 1 && (
            <FilterRow label="Domain" value={filters.domain} onChange={set("domain")} options={[["all", "All"], ...domains.map((d) => [d, d] as [string, string])]} />
          )}
        </section>
        <div className="hv-shown">
          <span>{`${shown.length} of ${items.length} shown`}</span>
          <Button icon="repeat" size="sm" disabled={shown.length === 0} onClick={() => redo(shown.map((i) => i.question_id))}>
            {`Redo these (${shown.length})`}
          </Button>
        </div>
        {loading ? (
          <Loading text="Loading your mistakes…" />
        ) : shown.length === 0 ? (
          <p className="hv-empty">No mistakes match these filters.</p>
        ) : (
          <div className="hv-cards">{shown.map((it, i) => card(i + 1, entryFromMistake(it), recordFor(map, it.question_id), it.question_id))}</div>
        )}
      </>
    );
  }

  const tabs: [Tab, string][] = [
    ["history", "Test history"],
    ["mistakes", items.length > 0 ? `My mistakes · ${items.length}` : "My mistakes"],
    ["saved", bookmarks.length > 0 ? `Saved · ${bookmarks.length}` : "Saved"],
  ];

  return (
    <div className="ma-page hv-page" data-testid="history">
      <div className="hv-tabs" role="tablist" aria-label="History">
        {tabs.map(([key, label]) => (
          <button key={key} type="button" role="tab" aria-selected={tab === key} className={`hv-tab${tab === key ? " is-on" : ""}`} onClick={() => choose(key)}>
            {label}
          </button>
        ))}
      </div>
      {body}
    </div>
  );
}

function Loading({ text }: { text: string }) {
  return (
    <div className="hv-loading" role="status">
      <span className="hv-spinner" aria-hidden="true" />
      {text}
    </div>
  );
}

function FilterRow({ label, value, options, onChange }: { label: string; value: string; options: [string, string][]; onChange: (v: string) => void }) {
  return (
    <div className="hv-filter" role="group" aria-label={label}>
      <span className="hv-filter-label">{label}</span>
      <div className="ma-pills">
        {options.map(([v, text]) => (
          <button key={v} type="button" className={`ma-pill${value === v ? " ma-pill-on" : ""}`} aria-pressed={value === v} onClick={() => onChange(v)}>
            {text}
          </button>
        ))}
      </div>
    </div>
  );
}

const VERDICTS: Record<Verdict, { text: string; tone: BadgeTone }> = {
  correct: { text: "You answered correctly", tone: "success" },
  skipped: { text: "You skipped this", tone: "warning" },
  missed: { text: "You missed this", tone: "danger" },
};

// A saved question has no answer of its own: it shows a bookmark mark and no verdict.
function Marker({ entry }: { entry: AnswerEntry | null }) {
  if (!entry) {
    return (
      <span className="hv-mark-saved" role="img" aria-label="Saved">
        <Icon name="bookmark-check" size={14} />
      </span>
    );
  }
  const ok = entry.is_correct === true;
  return (
    <span className={ok ? "ma-tick" : "ma-cross"} role="img" aria-label={ok ? "Correct" : "Not correct"}>
      <Icon name={ok ? "check" : "x"} size={14} stroke={2.5} />
    </span>
  );
}

interface ReviewCardProps {
  place: number;
  entry: AnswerEntry | null;
  rec: QuestionRecord | null;
  exam: ExamName;
  bookmarks: QuestionId[];
  onBookmark?: (id: QuestionId) => void;
}

function ReviewCard({ place, entry, rec, exam, bookmarks, onBookmark }: ReviewCardProps) {
  if (!rec) {
    return (
      <div className="hv-card-missing" data-testid="review-card-missing">
        <Marker entry={entry} />
        <span>{`Question ${place} · ${toText(entry?.domain) || "—"} · this item is no longer in the bank`}</span>
      </div>
    );
  }
  const choices = Array.isArray(rec.options) ? rec.options.map((o) => toText(o)) : [];
  const key = correctChoiceIndex(rec);
  const stem = toText(rec.question_text);
  const saved = isBookmarked(bookmarks, rec.id);
  const verdict = entry ? VERDICTS[verdictOf(entry)] : null;
  return (
    <article className="hv-card" data-testid="review-card">
      <div className="hv-card-top">
        <Marker entry={entry} />
        {verdict && <Badge tone={verdict.tone}>{verdict.text}</Badge>}
        <span className="hv-meta">{`${toText(rec.domain) || "—"} · ${toText(rec.difficulty) || "—"}`}</span>
        {onBookmark && (
          <button
            type="button"
            className={`ma-chip hv-save${saved ? " ma-chip-on" : ""}`}
            aria-label="Save question"
            title="Save question"
            aria-pressed={saved}
            onClick={() => onBookmark(rec.id)}
          >
            <Icon name={saved ? "bookmark-check" : "bookmark"} size={15} />
          </button>
        )}
      </div>
      <div className="ma-stem">
        <RichText text={stem} />
      </div>
      {choices.length > 0 && (
        <ol className="hv-choices">
          {choices.map((c, i) => (
            <li key={i} className={`ma-choice hv-choice${i === key ? " ma-choice-key" : ""}`}>
              <span className="ma-letter">{positionLetter("session", i)}</span>
              <span className="ma-choice-text">
                <RichText text={c} />
              </span>
              {i === key && (
                <span className="hv-key-tick" role="img" aria-label="Correct answer">
                  <Icon name="check" size={16} stroke={2.5} />
                </span>
              )}
            </li>
          ))}
        </ol>
      )}
      {rec.rationale && (
        <div className="hv-why">
          <b>Why: </b>
          <RichText text={rec.rationale} />
        </div>
      )}
      <ExplainPanel key={String(rec.id)} questionText={stem} options={choices} correctIndex={key} domain={rec.domain} difficulty={rec.difficulty} exam={exam} />
    </article>
  );
}
