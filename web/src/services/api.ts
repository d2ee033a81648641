// One typed function per service endpoint. Every failure comes back as a value: the caller
// turns it into its own fixed sentence.
import type { QuestionRecord } from "@/domain/answers";
import { settings } from "./settings";

export type ServiceFailure =
  | { kind: "network" }
  | { kind: "unreadable"; status: number }
  | { kind: "status"; status: number; body: string };

export type ServiceReply<T> = { ok: true; status: number; value: T } | { ok: false; failure: ServiceFailure };

export interface ChatMessage {
  role: "system" | "user" | "assistant";
  content: string;
}

export interface Variant {
  question: string;
  options: string[];
  correctAnswer: number | string;
  rationale: string;
}

export interface ExplainOption {
  letter: string;
  verdict: string;
  why: string;
}

export interface ExplainReply {
  overall: string;
  options?: ExplainOption[];
  error?: string;
}

// Reply values: a key that may be missing is optional, so callers can build them in tests.
export interface VariantReply { variant?: Variant; error?: string }
export interface FetchReply { questions: QuestionRecord[]; error?: string }
export interface TutorReply { reply?: string; busy: boolean; message?: string }
export interface SignupReply { existing: boolean; error?: string }
export interface DeleteReply { deleted: boolean; error?: string }

export interface Insights {
  hasData: boolean;
  totalSessions: number;
  uniqueUsers: number;
  avgImprovement: number;
  scoreHistory: number[];
  timeCurve: number[];
  domainData: { name: string; accuracy: number; color: string; arc: number }[];
  adaptivePaths: { label: string; pct: number; color: string }[];
}

export interface ResourceFolder {
  id: string | number;
  name: string;
  color: string;
  description?: string;
  resource_count: number;
}

export interface Resource {
  id: string | number;
  folder_id: string | number;
  title: string;
  description?: string;
  tags: string[];
  resource_type: "pdf" | "video" | "link";
  file_url: string;
  file_size_bytes?: number;
  updated_at: string;
}

type Json = Record<string, unknown>;

const obj = (v: unknown): Json => (v && typeof v === "object" && !Array.isArray(v) ? (v as Json) : {});
const list = <T>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const text = (v: unknown): string | undefined => (typeof v === "string" ? v : undefined);

export interface SampleQuery {
  count: number;
  exam?: string;
  domain?: string;
  difficulty?: string;
  exclude?: (string | number)[];
  q?: string;
  section?: string;
}

export function createServiceApi(origin: string = settings.serviceOrigin, fetchImpl: typeof fetch = (...a) => fetch(...a)) {
  async function call(
    method: "GET" | "POST",
    path: string,
    opts: { query?: [string, string][]; body?: unknown; headers?: Record<string, string>; checkStatus?: boolean } = {},
  ): Promise<ServiceReply<Json>> {
    const qs = opts.query && opts.query.length ? `?${new URLSearchParams(opts.query).toString()}` : "";
    const headers: Record<string, string> = { ...(opts.headers ?? {}) };
    if (method === "POST" && opts.body !== undefined) headers["Content-Type"] = "application/json";
    let res: Response;
    try {
      res = await fetchImpl(`${origin}${path}${qs}`, {
        method,
        headers,
        body: method === "POST" && opts.body !== undefined ? JSON.stringify(opts.body) : undefined,
      });
    } catch {
      return { ok: false, failure: { kind: "network" } };
    }
    let raw: string;
    try {
      raw = await res.text();
    } catch {
      return { ok: false, failure: { kind: "network" } };
    }
    if (opts.checkStatus && !res.ok) return { ok: false, failure: { kind: "status", status: res.status, body: raw } };
    try {
      return { ok: true, status: res.status, value: obj(JSON.parse(raw)) };
    } catch {
      return { ok: false, failure: { kind: "unreadable", status: res.status } };
    }
  }

  const map = <T>(r: ServiceReply<Json>, f: (j: Json, status: number) => T): ServiceReply<T> =>
    r.ok ? { ok: true, status: r.status, value: f(r.value, r.status) } : r;

  const variantOf = (v: unknown): Variant | undefined => {
    const o = obj(v);
    if (!("question" in o)) return undefined;
    return {
      question: text(o.question) ?? "",
      options: list<string>(o.options),
      correctAnswer: (o.correctAnswer as number | string) ?? "",
      rationale: text(o.rationale) ?? "",
    };
  };

  return {
    /** GET /api/practice/sample: `questions`, missing → empty. */
    async practiceSample(query: SampleQuery) {
      const p: [string, string][] = [["count", String(query.count)], ["exam", query.exam || "Digital SAT"]];
      if (query.section) p.push(["section", query.section]);
      if (query.domain) p.push(["domain", query.domain]);
      if (query.difficulty) p.push(["difficulty", query.difficulty]);
      if (query.exclude && query.exclude.length) p.push(["exclude", query.exclude.join(",")]);
      if (query.q) p.push(["q", query.q]);
      return map(await call("GET", "/api/practice/sample", { query: p }), (j) => list<QuestionRecord>(j.questions));
    },

    /** POST /api/review: id → question, missing → empty. */
    async review(ids: (string | number)[]) {
      return map(await call("POST", "/api/review", { body: { ids } }), (j) => obj(j.questions) as Record<string, QuestionRecord>);
    },

    /** GET /api/questions/fetch: a non-success status is a failure carrying the reply text. */
    async questionsFetch(params: [string, string][]) {
      return map(await call("GET", "/api/questions/fetch", { query: params, checkStatus: true }), (j): FetchReply => ({
        questions: list<QuestionRecord>(j.questions),
        error: text(j.error),
      }));
    },

    async questionDiagram(body: { question_id: string | number; question_text: string }) {
      return map(await call("POST", "/api/questions/diagram", { body }), (j): { url?: string } => ({ url: text(j.url) || undefined }));
    },

    async variant(body: { questionText: string; options: string[]; correctAnswer: number; domain: string; difficulty: string }) {
      return map(await call("POST", "/api/variant", { body }), (j): VariantReply => ({ variant: variantOf(j.variant), error: text(j.error) }));
    },

    async quorbel(body: {
      questionId: string | number;
      questionText: string;
      options: string[];
      correctAnswer: string;
      domain: string;
      difficulty: string;
      userId: string | null;
    }) {
      return map(await call("POST", "/api/quorbel", { body }), (j): VariantReply => ({ variant: variantOf(j.variant), error: text(j.error) }));
    },

    async explain(body: { questionText: string; options: string[]; correctIndex: number; domain: string; difficulty: string; exam: string }) {
      return map(await call("POST", "/api/explain", { body }), (j): ExplainReply => ({
        overall: text(j.overall) ?? "",
        options: Array.isArray(j.options) ? list<ExplainOption>(j.options) : undefined,
        error: text(j.error),
      }));
    },

    /** POST /api/ivrel: the reply under any of its accepted keys; 429 marks a busy tutor. */
    async ivrel(body: { messages: ChatMessage[]; context: Record<string, unknown> }) {
      return map(await call("POST", "/api/ivrel", { body }), (j, status): TutorReply => {
        const choice = obj(list<unknown>(j.choices)[0]);
        const reply = text(j.reply) ?? text(j.message) ?? text(j.content) ?? text(obj(choice.message).content);
        return { reply: status === 429 ? undefined : reply, busy: status === 429, message: text(j.message) };
      });
    },

    async coach(context: { exam: string; predicted: number; target: number; days: number | null; hours: number; domains: [string, number, string][] }) {
      return map(await call("POST", "/api/coach", { body: { context } }), (j): { plan?: string } => ({ plan: text(j.plan) }));
    },

    async aiTutor(body: { messages: ChatMessage[]; userId?: string }) {
      return map(await call("POST", "/api/ai-tutor", { body }), (j): { reply?: string } => ({ reply: text(j.reply) }));
    },

    async aiCoach(body: { messages: ChatMessage[]; userId?: string; sessionData: Record<string, unknown> | null }) {
      return map(await call("POST", "/api/ai-coach", { body }), (j): { reply?: string } => ({ reply: text(j.reply) }));
    },

    async insights() {
      return map(await call("GET", "/api/insights"), (j): Insights => ({
        hasData: j.hasData === true,
        totalSessions: num(j.totalSessions),
        uniqueUsers: num(j.uniqueUsers),
        avgImprovement: num(j.avgImprovement),
        scoreHistory: list<number>(j.scoreHistory),
        timeCurve: list<number>(j.timeCurve),
        domainData: list(j.domainData),
        adaptivePaths: list(j.adaptivePaths),
      }));
    },

    async resources() {
      return map(await call("GET", "/api/resources"), (j) => ({
        folders: list<ResourceFolder>(j.folders),
        resources: list<Resource>(j.resources),
      }));
    },

    /** POST /api/newsletter: nothing is read from the reply. */
    async newsletter(email: string, source: string) {
      return map(await call("POST", "/api/newsletter", { body: { email, source } }), () => null);
    },

    async authSignup(body: { email: string; password: string; name: string }) {
      return map(await call("POST", "/api/auth/signup", { body }), (j): SignupReply => ({ existing: j.existing === true, error: text(j.error) }));
    },

    /** POST /api/account/delete: a non-success status carries the service's error text. */
    async accountDelete(accessToken: string) {
      const r = await call("POST", "/api/account/delete", { headers: { Authorization: `Bearer ${accessToken}` } });
      return map(r, (j, status): DeleteReply => ({ deleted: status >= 200 && status < 300, error: status >= 300 ? text(j.error) ?? "Failed to delete account" : undefined }));
    },

    /** GET /api/admin/director-stats: a non-success status means a wrong password. */
    async directorStats(secret: string) {
      return map(await call("GET", "/api/admin/director-stats", { headers: { "x-director-secret": secret }, checkStatus: true }), (j) => ({
        cohort: obj(j.cohort),
        students: list<Record<string, unknown>>(j.students),
      }));
    },
  };
}

export type ServiceApi = ReturnType<typeof createServiceApi>;

let api: ServiceApi | null = null;
export function serviceApi(): ServiceApi {
  api ??= createServiceApi();
  return api;
}
