import { createServer, type IncomingMessage, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { createServiceApi } from "./api";

// A small loopback service that records each request and answers from a table of routes.
interface Seen {
  method: string;
  url: string;
  headers: IncomingMessage["headers"];
  body: string;
}
let server: Server;
let origin: string;
const seen: Seen[] = [];
const routes: Record<string, { status?: number; body: string }> = {
  "GET /api/practice/sample": { body: JSON.stringify({ questions: [{ id: 1, question_text: "q" }] }) },
  "POST /api/review": { body: JSON.stringify({}) },
  "GET /api/questions/fetch": { status: 500, body: "database down" },
  "POST /api/ivrel": { status: 429, body: JSON.stringify({ message: "slow down" }) },
  "POST /api/ai-tutor": { body: "<html>not json" },
  "POST /api/explain": { body: JSON.stringify({ error: "no model" }) },
  "GET /api/insights": { body: JSON.stringify({ hasData: true, totalSessions: 4 }) },
  "POST /api/newsletter": { status: 502, body: "" },
  "POST /api/account/delete": { status: 401, body: JSON.stringify({ error: "bad token" }) },
  "GET /api/admin/director-stats": { status: 403, body: JSON.stringify({ error: "nope" }) },
  "POST /api/coach": { body: JSON.stringify({ plan: "# Plan" }) },
  "POST /api/variant": { body: JSON.stringify({ variant: { question: "Q?", options: ["a", "b"], correctAnswer: 1, rationale: "r" } }) },
};

beforeAll(async () => {
  server = createServer((req, res) => {
    let body = "";
    req.on("data", (c) => (body += c));
    req.on("end", () => {
      seen.push({ method: req.method!, url: req.url!, headers: req.headers, body });
      const route = routes[`${req.method} ${req.url!.split("?")[0]}`] ?? { status: 404, body: "{}" };
      res.writeHead(route.status ?? 200, { "Content-Type": "application/json" });
      res.end(route.body);
    });
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((r) => server.close(() => r())));

const last = () => seen[seen.length - 1];

describe("service API requests", () => {
  it("sample: query keys, exclusion list, default exam", async () => {
    const api = createServiceApi(origin);
    const r = await api.practiceSample({ count: 10, domain: "Algebra", exclude: [3, "q9"], difficulty: "Hard" });
    expect(r).toEqual({ ok: true, status: 200, value: [{ id: 1, question_text: "q" }] });
    const url = new URL(last().url, origin);
    expect([...url.searchParams]).toEqual([["count", "10"], ["exam", "Digital SAT"], ["domain", "Algebra"], ["difficulty", "Hard"], ["exclude", "3,q9"]]);
  });

  it("POST bodies are JSON with the content type", async () => {
    const api = createServiceApi(origin);
    const r = await api.review([1, "x"]);
    expect(r.ok && r.value).toEqual({});
    expect(last().headers["content-type"]).toBe("application/json");
    expect(JSON.parse(last().body)).toEqual({ ids: [1, "x"] });
    const v = await api.variant({ questionText: "t", options: ["a", "b"], correctAnswer: 0, domain: "Algebra", difficulty: "Easy" });
    expect(v.ok && v.value.variant).toEqual({ question: "Q?", options: ["a", "b"], correctAnswer: 1, rationale: "r" });
  });

  it("question fetch repeats domain parameters and reports a failed status with its text", async () => {
    const api = createServiceApi(origin);
    const r = await api.questionsFetch([["examType", "SAT"], ["domain", "Algebra"], ["domain", "Advanced Math"], ["limit", "88"]]);
    expect(r).toEqual({ ok: false, failure: { kind: "status", status: 500, body: "database down" } });
    expect(new URL(last().url, origin).searchParams.getAll("domain")).toEqual(["Algebra", "Advanced Math"]);
  });

  it("busy tutor, unreadable reply, reply without options", async () => {
    const api = createServiceApi(origin);
    const busy = await api.ivrel({ messages: [{ role: "user", content: "hi" }], context: { exam: "ACT" } });
    expect(busy.ok && busy.value).toEqual({ reply: undefined, busy: true, message: "slow down" });
    expect(await api.aiTutor({ messages: [] })).toEqual({ ok: false, failure: { kind: "unreadable", status: 200 } });
    const ex = await api.explain({ questionText: "q", options: [], correctIndex: 0, domain: "d", difficulty: "Easy", exam: "SAT" });
    expect(ex.ok && ex.value).toEqual({ overall: "", options: undefined, error: "no model" });
  });

  it("missing fields read as empty values", async () => {
    const r = await createServiceApi(origin).insights();
    expect(r.ok && r.value).toEqual({
      hasData: true, totalSessions: 4, uniqueUsers: 0, avgImprovement: 0, scoreHistory: [], timeCurve: [], domainData: [], adaptivePaths: [],
    });
  });

  it("headers for account deletion and director statistics", async () => {
    const api = createServiceApi(origin);
    const del = await api.accountDelete("tok123");
    expect(del.ok && del.value).toEqual({ deleted: false, error: "bad token" });
    expect(last().headers.authorization).toBe("Bearer tok123");
    expect(last().headers["content-type"]).toBeUndefined();
    expect(last().body).toBe("");
    const dir = await api.directorStats("pw");
    expect(dir.ok).toBe(false);
    expect(last().headers["x-director-secret"]).toBe("pw");
  });

  it("newsletter reply is not read; a network failure is a value", async () => {
    const n = await createServiceApi(origin).newsletter("a@b.co", "inline");
    expect(n.ok).toBe(false);
    expect(JSON.parse(last().body)).toEqual({ email: "a@b.co", source: "inline" });
    const down = createServiceApi("http://127.0.0.1:1");
    expect(await down.coach({ exam: "SAT", predicted: 0, target: 1550, days: null, hours: 8, domains: [] })).toEqual({
      ok: false,
      failure: { kind: "network" },
    });
  });
});
