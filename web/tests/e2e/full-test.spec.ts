import { expect, test, type Page } from "@playwright/test";
import { answersMatch, type QuestionRecord } from "../../src/domain/answers";
import { runnerModuleQuestions } from "../../src/domain/exams";

// A whole Digital SAT in the runner against the real backend and bank, with the page's clock
// faked so a 32-minute module can run out in seconds. Then History: the saved test, its
// review cards, the mistakes filtered and redone.
const BACKEND = process.env.TARVELON_E2E_BACKEND;
const ANON_KEY = process.env.TARVELON_E2E_ANON_KEY ?? "tarvelon-local-anon-key";
const SLOW = { timeout: 30_000 };

test.skip(!BACKEND, "needs tarvelon-backend (scripts/e2e starts one)");
test.use({ actionTimeout: 20_000 });

const email = `runner-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;
const password = "correct-horse-42";
const GONE_ID = "retired-item-0001";

type Shown = QuestionRecord & { options: string[] };

async function backend(path: string, init: RequestInit & { token?: string } = {}) {
  const headers: Record<string, string> = { apikey: ANON_KEY, "Content-Type": "application/json" };
  if (init.token) headers.Authorization = `Bearer ${init.token}`;
  const res = await fetch(`${BACKEND}${path}`, { ...init, headers });
  const body = await res.text();
  expect(res.status, body).toBeLessThan(300);
  return body ? JSON.parse(body) : null;
}

// An onboarded student with one Blueprint on record (it unlocks the catalogue) whose only
// miss is an item the bank no longer has.
async function seedStudent() {
  await backend("/auth/v1/signup", {
    method: "POST",
    body: JSON.stringify({ email, password, data: { full_name: "Grace Hopper", exam: "Digital SAT", target: 1450, onboarded: true } }),
  });
  const session = await backend("/auth/v1/token?grant_type=password", { method: "POST", body: JSON.stringify({ email, password }) });
  await backend("/rest/v1/user_test_sessions", {
    method: "POST",
    token: session.access_token,
    body: JSON.stringify({
      user_id: session.user.id,
      completed_at: new Date(Date.now() - 86_400_000).toISOString(),
      rw_score: 500,
      math_score: 500,
      composite_score: 1000,
      total_time_seconds: 600,
      domain_scores: { __exam: "SAT", __kind: "blueprint", Algebra: { correct: 0, total: 1 } },
      answers: [{ question_id: GONE_ID, domain: "Algebra", difficulty: "Easy", is_correct: false, answered: true }],
    }),
  });
}

test.beforeAll(seedStudent);

/** The questions of the next sample reply, as the runner shows them. */
function nextModule(page: Page) {
  return page
    .waitForResponse((r) => r.url().includes("/api/practice/sample"), SLOW)
    .then(async (r) => ({ url: new URL(r.url()), questions: runnerModuleQuestions((await r.json()).questions as QuestionRecord[]) as Shown[] }));
}

const keyIndex = (q: Shown) => q.options.findIndex((o) => answersMatch(o, q.correct_answer));

async function finishByNavigator(page: Page, count: number) {
  await page.getByRole("button", { name: `Question 1 of ${count}` }).click();
  await page.getByTestId("navigator").getByRole("button", { name: String(count), exact: true }).click();
  await page.getByRole("button", { name: "Finish module" }).click();
}

test("a full SAT: routed Hard, a module timed out, saved as full, reviewed in History", async ({ page }) => {
  test.setTimeout(420_000);
  await page.clock.install();
  // the vendor calculator cannot load: our own one takes its place
  await page.route(/desmos\.com/, (route) => route.abort());

  await page.goto("/app/");
  await page.getByPlaceholder("you@school.edu").fill(email);
  await page.getByPlaceholder("••••••••").fill(password);
  await page.getByRole("button", { name: "Sign in", exact: true }).click();
  const sidebar = page.getByRole("complementary", { name: "Main app" });
  await sidebar.getByRole("button", { name: "Full Tests" }).click({ timeout: 30_000 });
  await page.getByTestId("catalogue-row").first().getByRole("button", { name: "Start" }).click();
  await expect(page.getByText("Full Digital SAT — test mode")).toBeVisible(SLOW);

  // Module 1 of Reading and Writing, every answer right
  let module = nextModule(page);
  await page.getByRole("button", { name: "Start the test" }).click();
  const rw1 = await module;
  expect(rw1.url.searchParams.get("section")).toBe("rw");
  expect(rw1.url.searchParams.get("difficulty")).toBeNull();
  const n1 = rw1.questions.length;
  expect(n1).toBeGreaterThan(10);
  await expect(page.getByTestId("runner-clock")).toHaveText("32:00", SLOW);
  const entries: { id: string; answered: boolean; correct: boolean }[] = [];
  for (let i = 0; i < n1; i++) {
    const q = rw1.questions[i];
    await expect(page.getByRole("button", { name: `Question ${i + 1} of ${n1}` })).toBeVisible();
    await page.getByTestId("question").locator(".ma-choice").nth(keyIndex(q)).click();
    entries.push({ id: String(q.id), answered: true, correct: true });
    if (i < n1 - 1) await page.getByRole("button", { name: "Next", exact: true }).click();
  }
  module = nextModule(page);
  await page.getByRole("button", { name: "Finish module" }).click();

  // Module 2 is Hard; two answers, then the clock runs out on the rest
  const rw2 = await module;
  expect(rw2.url.searchParams.get("difficulty")).toBe("Hard");
  const n2 = rw2.questions.length;
  await expect(page.getByRole("button", { name: `Question 1 of ${n2}` })).toBeVisible(SLOW);
  for (let i = 0; i < n2; i++) {
    const q = rw2.questions[i];
    if (i < 2) {
      await page.getByTestId("question").locator(".ma-choice").first().click();
      await page.getByRole("button", { name: "Next", exact: true }).click();
    }
    entries.push({ id: String(q.id), answered: i < 2, correct: i < 2 && keyIndex(q) === 0 });
  }
  await page.getByText("Hide timer").click();
  await expect(page.getByTestId("runner-clock")).toHaveCount(0);
  // time stands still from here; each step runs one second of the countdown's timer
  // a margin, because the page's time keeps running between reading it and pausing
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 2000);
  const onBreak = page.getByText("Stretch, breathe, hydrate.", { exact: false });
  for (let s = 0; s < 4000 && !(await onBreak.isVisible()); s++) await page.clock.runFor(1000);
  await expect(onBreak).toBeVisible();
  await page.clock.resume();

  module = nextModule(page);
  await page.getByRole("button", { name: "Resume now" }).click();
  const m1 = await module;
  expect(m1.url.searchParams.get("section")).toBe("math");
  const n3 = m1.questions.length;
  await expect(page.getByRole("button", { name: `Question 1 of ${n3}` })).toBeVisible(SLOW);

  // the tools of Math: the reference sheet and the calculator, which plots offline
  await page.getByTitle("Reference").click();
  await expect(page.getByTestId("reference-sheet").locator("figure")).toHaveCount(12);
  await page.getByLabel("Close reference").click();
  await page.getByTitle("Calculator").click();
  const calc = page.getByTestId("runner-calculator");
  await expect(calc.getByTestId("offline-calculator")).toBeVisible(SLOW);
  await calc.getByLabel("Expression 1").fill("y = x^2 - 3");
  const line = calc.getByTestId("offline-plot").locator("path.oc-line").first();
  await expect(line).toBeVisible(SLOW);
  expect(((await line.getAttribute("d")) ?? "").length).toBeGreaterThan(20);
  await calc.getByRole("button", { name: "Close calculator" }).click();
  await expect(calc).toHaveCount(0);

  for (const q of m1.questions) entries.push({ id: String(q.id), answered: false, correct: false });
  module = nextModule(page);
  await finishByNavigator(page, n3);
  const m2 = await module;
  const n4 = m2.questions.length;
  await expect(page.getByRole("button", { name: `Question 1 of ${n4}` })).toBeVisible(SLOW);
  for (const q of m2.questions) entries.push({ id: String(q.id), answered: false, correct: false });
  await finishByNavigator(page, n4);

  const total = n1 + n2 + n3 + n4;
  const correct = entries.filter((e) => e.correct).length;
  const pct = Math.round((100 * correct) / total);
  const result = page.getByTestId("runner-result");
  await expect(result.getByTestId("runner-accuracy")).toHaveText(`${correct} / ${total} correct · ${pct}% accuracy`, SLOW);
  await expect(result.getByTestId("runner-math")).toHaveText("200");

  // saved as a full test: Score Reports, then History lists it first
  const saved = page.waitForResponse((r) => r.url().includes("/rest/v1/user_test_sessions") && r.request().method() === "POST");
  await result.getByRole("button", { name: "See full score report" }).click();
  const insert = JSON.parse((await saved).request().postData() ?? "{}");
  expect(insert.domain_scores.__kind).toBe("full");
  expect(insert.answers).toHaveLength(total);
  await expect(page.getByTestId("score-reports")).toBeVisible(SLOW);

  await sidebar.getByRole("button", { name: "History" }).click();
  const history = page.getByTestId("history");
  const rows = history.getByTestId("history-row");
  await expect(rows).toHaveCount(2, SLOW);
  await expect(rows.first()).toContainText(`${total} questions · ${pct}% accuracy`);
  await rows.first().click();
  await expect(history.getByTestId("review-card")).toHaveCount(total, SLOW);
  await expect(history.getByText("You skipped this").first()).toBeVisible();
  await history.getByRole("button", { name: "Back to history" }).click();
  await rows.nth(1).click();
  await expect(history.getByTestId("review-card-missing")).toContainText("Question 1 · Algebra · this item is no longer in the bank", SLOW);
  await history.getByRole("button", { name: "Back to history" }).click();

  // the first answer met walking the newest record first decides a question's status; the
  // runner may draw a question again in a later module
  const latest = new Map<string, { answered: boolean; correct: boolean }>();
  for (const e of entries) if (!latest.has(e.id)) latest.set(e.id, e);
  if (!latest.has(GONE_ID)) latest.set(GONE_ID, { answered: true, correct: false });
  const misses = [...latest.values()].filter((e) => !e.correct);
  const skipped = misses.filter((e) => !e.answered).length;
  await history.getByRole("tab", { name: `My mistakes · ${misses.length}` }).click();
  await expect(history.getByText(`${misses.length} of ${misses.length} shown`)).toBeVisible(SLOW);
  await history.getByRole("button", { name: "Skipped", exact: true }).click();
  await expect(history.getByText(`${skipped} of ${misses.length} shown`)).toBeVisible();
  expect(skipped).toBeGreaterThanOrEqual(n2 - 2);
  await history.getByRole("button", { name: `Redo these (${skipped})` }).click();
  await expect(page.getByText("Mistake review").first()).toBeVisible(SLOW);
  await expect(page.getByText(/^Question 1 of \d+$/)).toBeVisible(SLOW);
});
