import { expect, test } from "@playwright/test";
import { ROUTES } from "../../src/site/routes";

test.describe("every route answers with its own title", () => {
  for (const r of ROUTES) {
    test(r.path, async ({ page }) => {
      const res = await page.goto(r.path);
      expect(res?.status()).toBe(200);
      await expect(page).toHaveTitle(r.title);
      await expect(page.locator('meta[name="description"]')).toHaveAttribute("content", r.description);
    });
  }

  test("titles are all different", () => {
    expect(new Set(ROUTES.map((r) => r.title)).size).toBe(ROUTES.length);
  });

  test("unbuilt pages say so under the site header", async ({ page }) => {
    await page.goto("/leaderboard");
    await expect(page.getByRole("link", { name: "Tarvelon home" })).toBeVisible();
    await expect(page.getByRole("heading", { level: 1, name: "Leaderboard" })).toBeVisible();
    await expect(page.getByText("Coming soon")).toBeVisible();
  });
});

test.describe("not-found page", () => {
  test("content and links", async ({ page }) => {
    await page.goto("/404");
    await expect(page).toHaveTitle("Page Not Found | Tarvelon");
    await expect(page.getByText("Lost in transit")).toBeVisible();
    await expect(page.getByText("404", { exact: true })).toBeVisible();
    await expect(page.getByRole("heading", { level: 1 })).toHaveText("This page is uncharted territory");
    await expect(page.getByText("The page you're looking for doesn't exist, was moved, or is still being engineered.")).toBeVisible();
    await expect(page.getByRole("link", { name: "Back to Home" })).toHaveAttribute("href", "/");
    await expect(page.getByRole("link", { name: "My Dashboard" })).toHaveAttribute("href", "/dashboard");
    for (const [name, href] of [["Take a Test", "/exam-select"], ["Features", "/features"], ["About", "/about"]]) {
      await expect(page.getByRole("link", { name, exact: true })).toHaveAttribute("href", href);
    }
    await expect(page.getByText("Error 404 — page not found")).toBeVisible();
  });

  test("the 404 numeral shifts every 2400 ms", async ({ page }) => {
    await page.goto("/404");
    const code = page.locator(".tz-404-code");
    await expect(code).not.toHaveClass(/is-shifted/);
    await expect(code).toHaveClass(/is-shifted/, { timeout: 4000 });
  });

  test("following an unknown link inside the app shows it", async ({ page }) => {
    await page.goto("/about");
    await page.evaluate(() => {
      const a = document.createElement("a");
      a.href = "/no-such-page";
      a.id = "lost";
      a.textContent = "lost";
      document.body.prepend(a);
    });
    await page.click("#lost");
    await expect(page.getByText(/uncharted territory|Study smarter/)).toBeVisible();
  });
});
