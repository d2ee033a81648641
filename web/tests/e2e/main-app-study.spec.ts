import { expect, test, type Page } from "@playwright/test";

// The study road of the main app against the real backend and its question bank:
// Blueprint → Score Reports → home, then a learn-mode practice set with the tutor panel.
const BACKEND = process.env.TARVELON_E2E_BACKEND;
const SLOW = { timeout: 30_000 };
const ANON_KEY = process.env.TARVELON_E2E_ANON_KEY ?? "tarvelon-local-anon-key";

test.skip(!BACKEND, "needs tarvelon-backend (scripts/e2e starts one)");
test.describe.configure({ mode: "serial" });
test.use({ actionTimeout: 20_000 });

const email = `study-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;
const password = "correct-horse-42";

async function createOnboardedAccount() {
  // The wizard has its own suite; this road starts from a finished profile.
  const res = await fetch(`${BACKEND}/auth/v1/signup`, {
    method: "POST",
    headers: { apikey: ANON_KEY, "Content-Type": "application/json" },
    body: JSON.stringify({ email, password, data: { full_name: "Ada Lovelace", exam: "Digital SAT", target: 1400, onboarded: true } }),
  });
  expect(res.status, await res.clone().text()).toBeLessThan(300);
}

async function signIn(page: Page) {
  await page.getByPlaceholder("you@school.edu").fill(email);
  await page.getByPlaceholder("••••••••").fill(password);
  await page.getByRole("button", { name: "Sign in", exact: true }).click();
}

test.beforeAll(createOnboardedAccount);

const sidebar = (page: Page) => page.getByRole("complementary", { name: "Main app" });

test("Blueprint to Score Reports to home", async ({ page }) => {
  test.setTimeout(240_000);

  await page.goto("/");
  const t0 = Date.now();
  await page.getByRole("link", { name: "Open app" }).first().click();
  // generous waits: the machine is shared with compilers while this suite runs
  await expect(page.getByPlaceholder("you@school.edu")).toBeVisible({ timeout: 30_000 });
  const toSignIn = Date.now() - t0;

  await signIn(page);
  await expect(page.getByText("Welcome, Ada. Let's get a real number.")).toBeVisible(SLOW);
  await page.getByRole("button", { name: "Take your Blueprint" }).click();
  await expect(page.getByText("Take your Blueprint Diagnostic first.")).toBeVisible();
  await expect(page.getByText("Complete your Blueprint to unlock full tests")).toBeVisible();
  await page.getByRole("button", { name: "Start Blueprint" }).click();

  await expect(page.getByRole("heading", { name: "Blueprint Diagnostic" })).toBeVisible();
  await expect(page.getByText("SAT adaptive · from your live question bank")).toBeVisible();
  // The sample asks for 10; typed-answer items come back without choices and are left out
  // of a choice view, so the set may be shorter.
  const counter = page.getByText(/^Question 1 of \d+$/);
  await expect(counter).toBeVisible(SLOW);
  const n = Number((await counter.textContent())!.split(" of ")[1]);
  expect(n).toBeGreaterThanOrEqual(2);
  expect(n).toBeLessThanOrEqual(10);
  let typeset = 0;
  for (let i = 1; i <= n; i++) {
    await expect(page.getByText(`Question ${i} of ${n}`)).toBeVisible();
    typeset += await page.getByTestId("question").locator(".katex").count();
    // the first choice on even questions, the second on odd ones: a mix of right and wrong
    await page.getByTestId("question").locator(".ma-choice").nth(i % 2).click();
    await page.getByRole("button", { name: i === n ? "Finish" : "Next" }).click();
  }
  expect(typeset, "math typeset in at least one Blueprint question").toBeGreaterThan(0);

  const results = page.getByTestId("results");
  await expect(results.getByText("Blueprint Diagnostic complete")).toBeVisible();
  await expect(results.getByText(new RegExp(`^You got \\d+ of ${n} right\\.$`))).toBeVisible();
  await expect(results.getByText("Accuracy by domain")).toBeVisible();
  const t1 = Date.now();
  await results.getByRole("button", { name: "Continue" }).click();
  const reports = page.getByTestId("score-reports");
  await expect(reports.getByTestId("composite")).toHaveText(/^\d{3,4}$/, SLOW);
  await expect(reports.getByTestId("domain-analytics").locator("span", { hasText: /%$/ }).first()).toBeVisible();
  const toReports = Date.now() - t1;

  const composite = Number(await reports.getByTestId("composite").textContent());
  expect(composite).toBeGreaterThanOrEqual(400);
  expect(composite).toBeLessThanOrEqual(1600);
  await expect(reports.getByTestId("section-tile")).toHaveCount(2);
  await expect(reports.getByText(/needs work$/)).toBeVisible();
  await expect(reports.getByText("Take at least two tests to see your score trend.")).toBeVisible();

  await sidebar(page).getByRole("button", { name: "Dashboard" }).click();
  const home = page.getByTestId("home");
  await expect(home.getByText("Good to see you, Ada.")).toBeVisible();
  await expect(home.getByTestId("predicted")).toHaveText(String(composite), { timeout: 5_000 });
  await expect(home.getByTestId("weak-drill")).toHaveText(/ drill$/);
  await expect(page.getByText("1-day streak")).toBeVisible();
  await expect(home.getByText("1 scored test")).toBeVisible();

  await sidebar(page).getByRole("button", { name: "Statistics" }).click();
  const stats = page.getByTestId("statistics");
  await expect(stats.getByText("Key insights")).toBeVisible();
  await expect(stats.locator(".ma-counter", { hasText: "Questions answered" }).locator("[data-count-up]")).toHaveText(String(n));
  await expect(stats.getByTestId("heatmap").locator('[data-count="1"]')).toHaveCount(1);

  await sidebar(page).getByRole("button", { name: "Full Tests" }).click();
  await expect(page.getByText("Blueprint complete — full tests unlocked.")).toBeVisible();
  await expect(page.getByTestId("catalogue-row").first()).toContainText("Full Test #2");
  await page.getByTestId("catalogue-row").first().getByRole("button", { name: "Start" }).click();
  await expect(page.getByText("Full Digital SAT — test mode")).toBeVisible();
  await page.getByRole("button", { name: "Cancel" }).click();
  await expect(page.getByTestId("catalogue-row").first()).toContainText("Full Test #2");

  console.log(`[measure] Open app → sign-in view: ${toSignIn} ms; Blueprint Continue → Score Reports drawn: ${toReports} ms`);
  test.info().annotations.push({ type: "timing", description: `open→sign-in ${toSignIn} ms; blueprint→reports ${toReports} ms` });
});

test("learn-mode practice with an explanation and a question chat", async ({ page }) => {
  test.setTimeout(180_000);
  await page.goto("/app");
  await expect(page.getByPlaceholder("you@school.edu")).toBeVisible({ timeout: 30_000 });
  await signIn(page);
  await sidebar(page).getByRole("button", { name: "Practice" }).click();
  const setup = page.getByTestId("practice-setup");
  await expect(setup.getByRole("heading", { name: "Set up your practice" })).toBeVisible();
  await expect(setup.getByText(/missed questions? available to redo|Any question from your live bank/)).toBeVisible();
  await setup.getByRole("radio", { name: "5", exact: true }).click();
  await setup.getByRole("button", { name: "Begin practice" }).click();

  const counter = page.getByText(/^Question 1 of \d+$/);
  await expect(counter).toBeVisible(SLOW);
  const n = Number((await counter.textContent())!.split(" of ")[1]);
  const next = page.getByRole("button", { name: n === 1 ? "Finish" : "Next" });
  await expect(next).toHaveAttribute("aria-disabled", "true");
  await page.getByTestId("question").locator(".ma-choice").first().click();
  await expect(page.getByTestId("feedback")).toContainText(/Correct!|Not quite\. Answer:/);
  await expect(next).toHaveAttribute("aria-disabled", "false");

  const explain = page.getByRole("button", { name: "Explain every choice" });
  await explain.click();
  await expect(page.getByRole("button", { name: "Explained" })).toBeVisible(SLOW);
  await expect(page.getByTestId("explanation")).toContainText(/Correct — |In short: /);

  await page.getByRole("button", { name: "Try a variant" }).click();
  // a variant when the item has a template, otherwise the service's reason in place of the card
  await expect(page.getByTestId("variant-card").or(page.locator(".ma-variant-error"))).toBeVisible(SLOW);

  await page.getByRole("button", { name: "Ask Ivrel about this" }).click();
  const input = page.getByPlaceholder("e.g. Why isn't B correct?");
  await input.fill("   ");
  await input.press("Enter");
  await expect(page.getByTestId("question-chat").locator(".ma-msg")).toHaveCount(0);
  await input.fill("Why is this the answer?");
  await input.press("Enter");
  await expect(page.getByTestId("question-chat").locator(".ma-msg-ivrel")).toHaveCount(1, SLOW);

  for (let i = 1; i <= n; i++) {
    if (i > 1) await page.getByTestId("question").locator(".ma-choice").first().click();
    await page.getByRole("button", { name: i === n ? "Finish" : "Next" }).click();
  }
  const results = page.getByTestId("results");
  await expect(results.getByText("Practice complete")).toBeVisible();
  await results.getByRole("button", { name: "Continue" }).click();
  await expect(page.getByTestId("score-reports")).toBeVisible();
});

test("a header search opens a learn set of matching questions", async ({ page }) => {
  test.setTimeout(120_000);
  await page.goto("/app");
  await expect(page.getByPlaceholder("you@school.edu")).toBeVisible({ timeout: 30_000 });
  await signIn(page);
  const search = page.getByRole("textbox", { name: "Search questions" });
  await search.fill("  circle  ");
  await search.press("Enter");
  await expect(page.getByRole("heading", { name: 'Search · "circle"' })).toBeVisible();
  await expect(page.getByText("Digital SAT · questions matching your search")).toBeVisible();
  await expect(page.getByText(/^Question 1 of \d+$/).or(page.getByText("No questions available yet"))).toBeVisible(SLOW);
  await page.getByRole("button", { name: "Exit" }).click();
  await expect(page.getByTestId("home").or(page.getByTestId("home-welcome"))).toBeVisible();
});
