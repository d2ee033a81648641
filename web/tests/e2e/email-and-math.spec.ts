import { expect, test, type Page } from "@playwright/test";

const GUIDE = "/sat-guide/algebra";
const DAY = 86_400_000;

async function withStorage(page: Page, items: Record<string, string>) {
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v.startsWith("ago:") ? String(Date.now() - Number(v.slice(4))) : v);
  }, items);
}

test.describe("e-mail capture box", () => {
  const box = (page: Page) => page.getByRole("region", { name: "Newsletter" });

  test("guide variant texts", async ({ page }) => {
    await page.goto(GUIDE);
    await expect(box(page).getByRole("heading")).toHaveText("Master this domain faster");
    await expect(box(page)).toContainText("Get weekly practice tips and strategy breakdowns for every SAT domain — free.");
    await expect(box(page)).toContainText("Free forever. Unsubscribe anytime. No spam.");
    await expect(box(page).getByRole("button", { name: "Subscribe" })).toBeVisible();
  });

  test("dismissed 6 days ago stays hidden", async ({ page }) => {
    await withStorage(page, { tarvelon_email_dismissed: `ago:${6 * DAY}` });
    await page.goto(GUIDE);
    await expect(page.getByRole("heading", { level: 1 })).toBeVisible();
    await page.waitForTimeout(300);
    await expect(box(page)).toHaveCount(0);
    expect(await page.evaluate(() => localStorage.getItem("tarvelon_email_dismissed"))).not.toBeNull();
  });

  test("dismissed 8 days ago shows again and forgets the dismissal", async ({ page }) => {
    await withStorage(page, { tarvelon_email_dismissed: `ago:${8 * DAY}` });
    await page.goto(GUIDE);
    await expect(box(page)).toBeVisible();
    expect(await page.evaluate(() => localStorage.getItem("tarvelon_email_dismissed"))).toBeNull();
  });

  test("dismiss hides it and remembers the time", async ({ page }) => {
    await page.goto(GUIDE);
    const before = Date.now();
    await box(page).getByRole("button", { name: "Dismiss" }).click();
    await expect(box(page)).toHaveCount(0);
    const stored = Number(await page.evaluate(() => localStorage.getItem("tarvelon_email_dismissed")));
    expect(stored).toBeGreaterThanOrEqual(before - 5000);
    await page.reload();
    await expect(page.getByRole("heading", { level: 1 })).toBeVisible();
    await expect(box(page)).toHaveCount(0);
  });

  test("validation messages, cleared by typing", async ({ page }) => {
    await page.goto(GUIDE);
    const input = box(page).getByLabel("Email address");
    await box(page).getByRole("button", { name: "Subscribe" }).click();
    await expect(box(page).getByRole("alert")).toHaveText("Please enter your email address.");
    await input.fill("student@school");
    await expect(box(page).getByRole("alert")).toHaveCount(0);
    await box(page).getByRole("button", { name: "Subscribe" }).click();
    await expect(box(page).getByRole("alert")).toHaveText("Please enter a valid email address.");
  });

  test("subscribing sends the address and variant, then stays subscribed", async ({ page }) => {
    await page.goto(GUIDE);
    await box(page).getByLabel("Email address").fill("student@school.edu");
    const sent = page.waitForRequest((r) => r.url().endsWith("/api/newsletter") && r.method() === "POST");
    await box(page).getByRole("button", { name: "Subscribe" }).click();
    expect((await sent).postDataJSON()).toEqual({ email: "student@school.edu", source: "inline" });
    await expect(box(page)).toContainText("You're in!");
    await expect(box(page)).toContainText("Check your inbox for a confirmation. See you next Monday 🎉");
    expect(await page.evaluate(() => localStorage.getItem("tarvelon_email_subscribed"))).toBe("true");
    await page.reload();
    await expect(page.getByRole("heading", { level: 1 })).toBeVisible();
    await expect(box(page)).toHaveCount(0);
  });
});

test("KaTeX style sheet and fonts load from the served export", async ({ page, baseURL }) => {
  const failed: string[] = [];
  const fonts: string[] = [];
  page.on("requestfailed", (r) => failed.push(r.url()));
  page.on("response", (r) => {
    if (/\.(woff2?|ttf)(\?|$)/.test(r.url())) {
      fonts.push(r.url());
      if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
    }
  });
  await page.goto("/drill");
  // Set math in the page with KaTeX's own classes so its faces are requested.
  const loaded = await page.evaluate(async () => {
    const el = document.createElement("div");
    el.innerHTML = '<span class="katex"><span class="mord mathnormal">x</span><span class="mord">2</span><span class="mop op-symbol large-op">∑</span></span>';
    document.body.appendChild(el);
    const faces = ["KaTeX_Main", "KaTeX_Math", "KaTeX_Size2"];
    const style = italicOrNot;
    function italicOrNot(f: string) {
      return f === "KaTeX_Math" ? "italic 20px" : "20px";
    }
    await Promise.all(faces.map((f) => document.fonts.load(`${style(f)} ${f}`, "x∑2")));
    return faces.map((f) => document.fonts.check(`${style(f)} ${f}`, "x"));
  });
  expect(loaded).toEqual([true, true, true]);
  expect(fonts.some((u) => u.includes("KaTeX_Main") && u.startsWith(baseURL!))).toBe(true);
  expect(failed).toEqual([]);
});
