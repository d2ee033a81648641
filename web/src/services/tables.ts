// Typed reads and writes of user_test_sessions and sat_question_bank.
import type { SupabaseClient } from "@supabase/supabase-js";
import type { QuestionRecord } from "@/domain/answers";
import type { SessionRecord } from "@/domain/stats";
import { getBackend, guarded, type BackendResult } from "./backend";

export const SESSIONS = "user_test_sessions";
export const BANK = "sat_question_bank";

export type NewSessionRecord = Omit<SessionRecord, "id" | "completed_at"> & { user_id: string };

const DASHBOARD_COLUMNS = "id, rw_score, math_score, composite_score, rw_higher_path, math_higher_path, total_time_seconds, domain_scores, completed_at";
const COACH_COLUMNS = "composite_score, rw_score, math_score, domain_scores, total_time_seconds, completed_at";
const DRILL_COLUMNS = "id, question_text, raw_original_text, options, correct_answer, rationale, domain, difficulty, image_url";
const TOPIC_COLUMNS = "id, question_text, options, correct_answer, rationale, domain, difficulty, raw_original_text, is_spr";
const GAME_COLUMNS = "id, question_text, raw_original_text, options, correct_answer, rationale, domain, difficulty, is_spr";

export function sessionTables(c: () => SupabaseClient = getBackend) {
  const own = (columns: string, userId: string) => c().from(SESSIONS).select(columns).eq("user_id", userId);
  return {
    /** Main app root: newest 50, all columns. */
    latest50: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own("*", userId).order("completed_at", { ascending: false }).limit(50)),
    insert: (record: NewSessionRecord): Promise<BackendResult<null>> => guarded(null, () => c().from(SESSIONS).insert(record)),
    /** Full test session, drill and game modes: the answers of every record (the seen set). */
    answersOnly: (userId: string): Promise<BackendResult<Pick<SessionRecord, "answers">[]>> => guarded([], () => own("answers", userId)),
    dashboard: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own(DASHBOARD_COLUMNS, userId).order("completed_at", { ascending: false }).limit(20)),
    history: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own("*", userId).order("completed_at", { ascending: false }).limit(50)),
    analytics: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own("*", userId).order("completed_at", { ascending: true })),
    studyPlan: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own("*", userId).order("completed_at", { ascending: false })),
    coach: (userId: string): Promise<BackendResult<SessionRecord[]>> =>
      guarded([], () => own(COACH_COLUMNS, userId).order("completed_at", { ascending: false })),
  };
}

export function bankTables(c: () => SupabaseClient = getBackend) {
  return {
    /** Timed drill: one domain, a difficulty unless "All", 50 rows. */
    drill: (domain: string, difficulty: string): Promise<BackendResult<QuestionRecord[]>> =>
      guarded([], () => {
        let q = c().from(BANK).select(DRILL_COLUMNS).eq("domain", domain);
        if (difficulty !== "All") q = q.eq("difficulty", difficulty);
        return q.limit(50);
      }),
    /** Topic practice: module and domain, a difficulty unless "all", 50 rows. */
    topic: (module: string, domain: string, difficulty: string): Promise<BackendResult<QuestionRecord[]>> =>
      guarded([], () => {
        let q = c().from(BANK).select(TOPIC_COLUMNS).eq("module", module).eq("domain", domain);
        if (difficulty !== "all") q = q.eq("difficulty", difficulty);
        return q.limit(50);
      }),
    /** Exact number of bank rows of one domain. */
    domainCount: async (domain: string): Promise<BackendResult<number>> => {
      try {
        const { count, error } = await c().from(BANK).select("id", { count: "exact", head: true }).eq("domain", domain);
        return error ? { data: 0, error: { message: error.message } } : { data: count ?? 0, error: null };
      } catch (e) {
        return { data: 0, error: { message: e instanceof Error ? e.message : String(e) } };
      }
    },
    /** Game modes: 50 rows of one domain, or 200 of any. */
    games: (domain: string | null): Promise<BackendResult<QuestionRecord[]>> =>
      guarded([], () => {
        const q = c().from(BANK).select(GAME_COLUMNS);
        return domain ? q.eq("domain", domain).limit(50) : q.limit(200);
      }),
  };
}
