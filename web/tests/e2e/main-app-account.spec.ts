import { expect, test, type Page } from "@playwright/test";

// The main app's account road against the real backend (scripts/e2e starts one on a fresh folder).
const BACKEND = process.env.TARVELON_E2E_BACKEND;
test.skip(!BACKEND, "needs tarvelon-backend (scripts/e2e starts it)");

const PASSWORD = "study-hard-42";
const uniqueEmail = (tag: string) => `${tag}.${Date.now()}.${Math.random().toString(36).slice(2, 7)}@example.test`;

const signInHeading = (page: Page) => page.getByRole("heading", { name: "Sign in to Tarvelon." });
const topTitle = (page: Page, name: string) => page.locator(".tz-topbar-title h1", { hasText: name });

async function signUpInApp(page: Page, email: string, name = "Ada Park") {
  await expect(signInHeading(page)).toBeVisible();
  await page.getByRole("button", { name: "Create one" }).click();
  await expect(page.getByRole("heading", { name: "Let's build your blueprint." })).toBeVisible();
  await page.getByLabel("Full name").fill(name);
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password").fill(PASSWORD);
  await page.getByRole("button", { name: "Create account", exact: true }).click();
}

async function finishWizard(page: Page, exam: "Digital SAT" | "ACT" = "Digital SAT") {
  await expect(page.getByText("Which exam are you preparing for?")).toBeVisible();
  if (exam !== "Digital SAT") await page.getByRole("radio", { name: new RegExp(`^${exam}`) }).click();
  await page.getByRole("button", { name: "MIT" }).click();
  await page.getByRole("button", { name: "Create account & run diagnostic" }).click();
  await expect(topTitle(page, "Dashboard")).toBeVisible();
}

async function newStudent(page: Page, tag: string, exam: "Digital SAT" | "ACT" = "Digital SAT") {
  const email = uniqueEmail(tag);
  await page.goto("/app");
  await signUpInApp(page, email);
  await finishWizard(page, exam);
  return email;
}

async function signInInApp(page: Page, email: string, password = PASSWORD) {
  await expect(signInHeading(page)).toBeVisible();
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password").fill(password);
  await page.getByRole("button", { name: "Sign in", exact: true }).click();
}

/** Resolves when the profile write (the metadata update) has been answered. */
function profileWritten(page: Page) {
  return page.waitForResponse((r) => r.url().includes("/auth/v1/user") && r.request().method() === "PUT" && r.ok());
}

test.describe("main app account", () => {
  // every step talks to the real backend; a busy machine needs room
  test.describe.configure({ timeout: 120_000 });
  test("Open app → sign up → wizard → shell; reload keeps the session; sign out and back in", async ({ page }) => {
    await page.goto("/");
    const started = Date.now();
    await page.getByRole("link", { name: "Open app" }).first().click();
    await expect(signInHeading(page)).toBeVisible();
    const ms = Date.now() - started;
    test.info().annotations.push({ type: "Open app → sign-in view (ms)", description: String(ms) });
    console.log(`[measure] Open app → sign-in view drawn: ${ms} ms`);

    const email = uniqueEmail("road");
    await signUpInApp(page, email, "Ada Park");
    // the wizard is pre-filled from the account
    await expect(page.getByLabel("Full name")).toHaveValue("Ada Park");
    await expect(page.getByLabel("Email")).toHaveValue(email);
    await page.getByRole("radio", { name: /^ACT/ }).click();
    await expect(page.getByText("Target ACT score")).toBeVisible();
    await expect(page.getByRole("slider", { name: "Target ACT score" })).toHaveValue("34");
    const wizardSaved = profileWritten(page);
    await finishWizard(page, "ACT");
    await expect(page.getByText("Welcome, Ada — take your Blueprint to begin.")).toBeVisible();
    await wizardSaved;
    await expect(page.locator(".tz-exam-switch").getByRole("radio", { name: "ACT" })).toHaveAttribute("aria-checked", "true");

    await page.reload();
    await expect(topTitle(page, "Dashboard")).toBeVisible();
    await expect(page.getByText("Which exam are you preparing for?")).toHaveCount(0);
    await expect(page.locator(".tz-exam-switch").getByRole("radio", { name: "ACT" })).toHaveAttribute("aria-checked", "true");
    await expect(page.locator(".tz-side-profile")).toContainText(email);

    await page.locator(".tz-sidebar").getByRole("button", { name: "Sign out" }).click();
    await expect(signInHeading(page)).toBeVisible();
    await page.reload();
    await expect(signInHeading(page)).toBeVisible();

    await signInInApp(page, email);
    await expect(topTitle(page, "Dashboard")).toBeVisible();
  });

  test("shell: top-bar search, the narrow layout at 900 px and the view table's later views", async ({ page }) => {
    await newStudent(page, "shell");
    const search = page.getByRole("textbox", { name: "Search questions" });
    await search.fill("   ");
    await search.press("Enter");
    await expect(search).toHaveValue("");
    await expect(topTitle(page, "Dashboard")).toBeVisible();
    await search.fill("  triangle ");
    await search.press("Enter");
    await expect(page.getByRole("heading", { name: 'Search · "triangle"' })).toBeVisible();

    await page.locator(".tz-sidebar").getByRole("button", { name: "Leaderboard" }).click();
    await expect(page.getByText("SAT top 20 · this season")).toBeVisible();
    await expect(page.getByText("This view is not available in this build yet.")).toBeVisible();

    await page.setViewportSize({ width: 900, height: 700 });
    await expect(page.locator(".tz-sidebar")).toBeHidden();
    await expect(page.locator(".tz-exam-switch")).toBeHidden();
    await expect(page.getByRole("textbox", { name: "Search questions" })).toBeHidden();
    await page.locator(".tz-topbar").getByRole("button", { name: "Home" }).click();
    await page.waitForURL((u) => u.pathname === "/");
  });

  test("sign-up with a taken address: right password signs in, wrong one says the address exists", async ({ page }) => {
    const email = await newStudent(page, "taken");
    await page.locator(".tz-sidebar").getByRole("button", { name: "Sign out" }).click();
    await signUpInApp(page, email);
    await expect(topTitle(page, "Dashboard")).toBeVisible();
    await page.locator(".tz-sidebar").getByRole("button", { name: "Sign out" }).click();

    await page.getByRole("button", { name: "Create one" }).click();
    await page.getByLabel("Full name").fill("Someone Else");
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password").fill("not-the-password");
    await page.getByRole("button", { name: "Create account", exact: true }).click();
    await expect(page.locator(".tz-error-box")).toHaveText("That email already has an account — check your password.");
  });

  test("settings: edits on two sections are saved whole and come back after a reload", async ({ page }) => {
    await newStudent(page, "settings");
    await page.locator(".tz-sidebar").getByRole("button", { name: "Settings", exact: true }).click();
    await expect(topTitle(page, "Settings")).toBeVisible();
    await page.getByLabel("Full name").fill("Grace Hopper");
    await page.getByLabel("Current school").fill("Lincoln High");

    await page.getByRole("button", { name: "Goals & Target" }).click();
    const target = page.getByRole("slider", { name: "Target SAT score" });
    await expect(target).toHaveValue("1550");
    await target.focus();
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    await expect(target).toHaveValue("1530");
    await page.getByRole("button", { name: "Geometry", exact: true }).click();
    await expect(page.getByText("Priority domains · 1 selected")).toBeVisible();

    await page.getByRole("button", { name: "Notifications" }).click();
    await page.getByRole("switch", { name: "Product news & tips" }).click();
    const settingsSaved = profileWritten(page);
    await page.getByRole("button", { name: "Save changes" }).last().click();
    await expect(page.getByText("Saved to your account")).toBeVisible();
    await expect(page.locator(".tz-side-profile")).toContainText("Grace Hopper");
    // The note shows at once; a reload must wait for the write itself to land.
    await settingsSaved;

    await page.reload();
    await page.locator(".tz-sidebar").getByRole("button", { name: "Settings", exact: true }).click();
    await expect(page.getByLabel("Full name")).toHaveValue("Grace Hopper");
    await expect(page.getByLabel("Current school")).toHaveValue("Lincoln High");
    await page.getByRole("button", { name: "Goals & Target" }).click();
    await expect(page.getByRole("slider", { name: "Target SAT score" })).toHaveValue("1530");
    await expect(page.getByText("Priority domains · 1 selected")).toBeVisible();
    // the ACT keeps its own target
    await page.getByRole("radiogroup", { name: "Exam", exact: true }).getByRole("radio", { name: "ACT" }).click();
    await expect(page.getByRole("slider", { name: "Target ACT score" })).toHaveValue("34");
    await page.getByRole("button", { name: "Notifications" }).click();
    await expect(page.getByRole("switch", { name: "Product news & tips" })).toHaveAttribute("aria-checked", "true");
  });

  test("account deletion: declining keeps the account, accepting removes it and sign-in then fails", async ({ page }) => {
    const email = await newStudent(page, "delete");
    await page.locator(".tz-sidebar").getByRole("button", { name: "Settings", exact: true }).click();
    await page.getByRole("button", { name: "Security" }).click();

    const dialogs: string[] = [];
    page.on("dialog", (d) => {
      dialogs.push(d.message());
      if (d.type() === "confirm" && dialogs.length === 1) void d.dismiss();
      else void d.accept();
    });
    await page.getByRole("button", { name: "Delete account" }).click();
    await expect.poll(() => dialogs.length).toBe(1);
    expect(dialogs[0]).toBe("Permanently delete your account and ALL your data? This cannot be undone.");
    await expect(topTitle(page, "Settings")).toBeVisible();

    await page.getByRole("button", { name: "Delete account" }).click();
    await page.waitForURL((u) => u.pathname === "/" || u.pathname === "");
    expect(dialogs.slice(1)).toEqual([
      "Permanently delete your account and ALL your data? This cannot be undone.",
      "Your account and data have been permanently deleted.",
    ]);

    await page.goto("/app");
    await signInInApp(page, email);
    await expect(page.locator(".tz-error-box")).toBeVisible();
    await expect(signInHeading(page)).toBeVisible();
  });

  test("a result insert refused for an unknown column is retried without it, with no alert", async ({ page }) => {
    await newStudent(page, "retry");
    const bodies: Record<string, unknown>[] = [];
    await page.route("**/rest/v1/user_test_sessions**", async (route) => {
      const req = route.request();
      if (req.method() !== "POST") return route.continue();
      const body = JSON.parse(req.postData() ?? "{}") as Record<string, unknown>;
      bodies.push(body);
      if (bodies.length > 1) return route.continue();
      // First insert: ask the real backend about a table that lacks the record's columns, with
      // total_time_seconds first, so its own "Could not find the 'total_time_seconds' column"
      // reply comes back, as from a backend whose table is older than the app.
      const { total_time_seconds, ...rest } = body;
      const reply = await route.fetch({
        url: req.url().replace("user_test_sessions", "sat_question_bank"),
        postData: JSON.stringify({ total_time_seconds, ...rest }),
      });
      expect(await reply.text()).toContain("find the 'total_time_seconds' column");
      return route.fulfill({ response: reply });
    });
    const alerts: string[] = [];
    page.on("dialog", (d) => {
      alerts.push(d.message());
      void d.dismiss();
    });

    await page.locator(".tz-sidebar").getByRole("button", { name: "Practice", exact: true }).click();
    await page.getByRole("radio", { name: "5", exact: true }).click();
    await page.getByRole("button", { name: "Begin practice" }).click();
    const foot = page.locator(".ma-session-foot");
    for (let i = 0; i < 5; i++) {
      await page.locator('[data-testid="question"] [role="listitem"]').first().click();
      const finish = foot.getByRole("button", { name: "Finish" });
      if (await finish.isVisible()) {
        await finish.click();
        break;
      }
      await foot.getByRole("button", { name: "Next" }).click();
    }
    await page.getByRole("button", { name: "Continue" }).click();
    await expect(topTitle(page, "Score Reports")).toBeVisible();
    await expect.poll(() => bodies.length).toBe(2);
    expect(bodies[0]).toHaveProperty("total_time_seconds");
    expect(bodies[1]).not.toHaveProperty("total_time_seconds");
    expect(bodies[1]).toHaveProperty("user_id");
    expect((bodies[1].domain_scores as Record<string, unknown>).__kind).toBe("practice");
    // the list reloads with the saved row: the reports now have a result
    await expect(page.getByText("Your latest scored result.")).toBeVisible();
    expect(alerts).toEqual([]);
  });
});

test.describe("login page", () => {
  test.describe.configure({ timeout: 120_000 });

  test("checks in order, sign-up with a trimmed lower-case address, sign_up event, then sign-in goes to next", async ({ page }) => {
    const email = uniqueEmail("login");
    await page.goto("/login?next=/history");
    const counter = page.getByTestId("live-count");
    await expect(page.getByText("students prepping right now.")).toBeVisible();
    await expect(counter).toHaveText(/^1,2\d\d$/);

    await page.getByRole("tab", { name: "Start Free" }).click();
    await page.getByLabel("Email *").fill(`  ${email.toUpperCase()}  `);
    await page.getByLabel("Password *", { exact: true }).fill("12345");
    await page.getByRole("button", { name: "Start Free →" }).click();
    await expect(page.getByText("Password must be at least 6 characters.")).toBeVisible();
    await page.getByLabel("Password *", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Start Free →" }).click();
    await expect(page.getByText("First name is required.")).toBeVisible();
    await page.getByLabel("First Name *").fill(" Lin ");
    await page.getByLabel("Last Name").fill("Wu ");
    await page.getByLabel("Confirm Password *").fill("other-password");
    await page.getByRole("button", { name: "Start Free →" }).click();
    await expect(page.getByText("Passwords do not match.")).toBeVisible();
    await page.getByLabel("Confirm Password *").fill(PASSWORD);

    const signUp = page.waitForRequest((r) => r.url().includes("/auth/v1/signup") && r.method() === "POST");
    await page.getByRole("button", { name: "Start Free →" }).click();
    const body = (await signUp).postDataJSON() as { email: string; data: Record<string, string> };
    expect(body.email).toBe(email);
    expect(body.data).toMatchObject({ full_name: "Lin Wu", first_name: "Lin", last_name: "Wu", phone: "" });
    await expect(page.getByText("Check your email to confirm your account, then sign in.")).toBeVisible();
    await expect(page.getByRole("tab", { name: "Sign In" })).toHaveAttribute("aria-selected", "true");
    const events = await page.evaluate(() => (window as unknown as { dataLayer?: unknown[] }).dataLayer ?? []);
    expect(events).toContainEqual({ event: "sign_up", method: "email" });

    await page.getByLabel("Password *", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Sign In →" }).click();
    await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/history");
  });
});
