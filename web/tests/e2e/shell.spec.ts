import { expect, test, type Page } from "@playwright/test";

test.describe("sign-in redirect guard", () => {
  test("a code in the query shows the overlay and goes to the callback with next=/app", async ({ page }) => {
    // The overlay lives only until the location is replaced; a watcher notes it in session
    // storage, which survives that same-origin navigation.
    await page.addInitScript(() => {
      new MutationObserver(() => {
        const overlay = document.querySelector(".tz-guard");
        if (overlay?.textContent?.includes("Signing you in…")) sessionStorage.setItem("overlay", getComputedStyle(overlay).position);
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto("/about?code=xyz");
    await page.waitForURL((u) => u.pathname === "/auth/callback");
    expect(new URL(page.url()).search).toBe("?code=xyz&next=%2Fapp");
    expect(await page.evaluate(() => sessionStorage.getItem("overlay"))).toBe("fixed");
  });

  test("the next parameter is carried", async ({ page }) => {
    await page.goto("/?code=a1&next=/history");
    await page.waitForURL("**/auth/callback?code=a1&next=%2Fhistory");
  });

  test("tokens in the fragment on /app stay there", async ({ page }) => {
    await page.goto("/app#access_token=abc&refresh_token=def");
    await page.waitForTimeout(1000);
    await expect(page.getByText("Signing you in…")).toHaveCount(0);
    expect(new URL(page.url()).pathname).toBe("/app");
  });

  test("tokens in the fragment elsewhere go to /app", async ({ page }) => {
    await page.goto("/#access_token=abc");
    await page.waitForURL((u) => u.pathname.replace(/\/$/, "") === "/app");
  });

  test("/auth/ paths are left alone", async ({ page }) => {
    await page.goto("/auth/callback?code=zz");
    await page.waitForTimeout(500);
    expect(new URL(page.url()).search).toBe("?code=zz");
    await expect(page.getByText("Signing you in…")).toHaveCount(0);
  });
});

test.describe("site header", () => {
  test("900 px shows the menu button, 901 px the inline items", async ({ page }) => {
    await page.setViewportSize({ width: 900, height: 700 });
    await page.goto("/about");
    const burger = page.getByRole("button", { name: "Toggle menu" });
    const inline = page.getByRole("navigation", { name: "Site", exact: true });
    await expect(burger).toBeVisible();
    await expect(inline).toBeHidden();
    await page.setViewportSize({ width: 901, height: 700 });
    await expect(burger).toBeHidden();
    await expect(inline).toBeVisible();
    await expect(inline.getByRole("link")).toHaveText(["Product", "Practice", "Resources", "Company"]);
  });

  const activeItem = (page: Page) => page.getByRole("navigation", { name: "Site", exact: true }).locator('[aria-current="page"]');

  test("active section by path", async ({ page }) => {
    await page.goto("/sat-guide/algebra");
    await expect(activeItem(page)).toHaveText("Resources");
    await page.goto("/test/session");
    await expect(activeItem(page)).toHaveText("Practice");
    await page.goto("/about");
    await expect(activeItem(page)).toHaveText("Company");
    await page.goto("/dashboard");
    await expect(activeItem(page)).toHaveCount(0);
  });

  test("signed out: Start free test; the narrow menu lists items, Blog and closes on navigation", async ({ page }) => {
    await page.goto("/");
    await expect(page.getByRole("link", { name: "Start free test" })).toHaveAttribute("href", "/exam-select");
    await page.setViewportSize({ width: 600, height: 800 });
    await page.getByRole("button", { name: "Toggle menu" }).click();
    const menu = page.getByRole("navigation", { name: "Site menu" });
    await expect(menu.getByRole("link")).toHaveText(["Product", "Practice", "Resources", "Company", "Blog", "Start a Test →"]);
    await expect(menu.getByText("Sign out")).toHaveCount(0);
    await menu.getByRole("link", { name: "Company" }).click();
    await page.waitForURL((u) => u.pathname.startsWith("/about"));
    await expect(menu).toHaveCount(0);
  });
});

test.describe("bottom navigation bar", () => {
  const active = (page: Page) => page.getByRole("navigation", { name: "Main" }).locator('[aria-current="page"]');

  test("active items below 1024 px", async ({ page }) => {
    await page.setViewportSize({ width: 800, height: 600 });
    await page.goto("/dashboard");
    await expect(page.getByRole("navigation", { name: "Main" }).getByRole("link")).toHaveText(["Home", "Practice", "Dashboard", "Leaderboard", "Profile"]);
    await expect(active(page)).toHaveText(["Dashboard", "Profile"]);
    await page.goto("/");
    await expect(active(page)).toHaveText(["Home"]);
    await page.goto("/leaderboard");
    await expect(active(page)).toHaveText(["Leaderboard"]);
  });

  test("hidden from 1024 px, and the body keeps room for it below", async ({ page }) => {
    await page.setViewportSize({ width: 1024, height: 700 });
    await page.goto("/");
    await expect(page.getByRole("navigation", { name: "Main" })).toBeHidden();
    expect(await page.evaluate(() => getComputedStyle(document.body).paddingBottom)).toBe("0px");
    await page.setViewportSize({ width: 1023, height: 700 });
    await expect(page.getByRole("navigation", { name: "Main" })).toBeVisible();
    expect(await page.evaluate(() => getComputedStyle(document.body).paddingBottom)).toBe("72px");
  });
});

test.describe("scroll-to-top and theme", () => {
  test("appears past 400 px and scrolls back", async ({ page }) => {
    await page.setViewportSize({ width: 800, height: 400 });
    await page.goto("/about");
    await page.evaluate(() => {
      document.body.style.minHeight = "3000px";
    });
    const btn = page.locator(".tz-scroll-top");
    await expect(btn).not.toHaveClass(/is-shown/);
    await page.evaluate(() => window.scrollTo(0, 401));
    await expect(btn).toHaveClass(/is-shown/);
    await btn.click();
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(0);
  });

  test("light theme even when the system asks for dark", async ({ page }) => {
    await page.emulateMedia({ colorScheme: "dark" });
    await page.goto("/");
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe("rgb(255, 255, 255)");
    await expect(page.locator("html")).toHaveAttribute("data-theme", "light");
    await expect(page.locator("html")).toHaveAttribute("lang", "en");
  });

  test("no animation under reduced motion", async ({ page }) => {
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.goto("/about");
    expect(await page.locator(".tz-page-enter").evaluate((el) => getComputedStyle(el).animationName)).toBe("none");
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await page.goto("/about");
    expect(await page.locator(".tz-page-enter").evaluate((el) => getComputedStyle(el).animationName)).toBe("tz-enter");
  });
});

test("with every tag id unset, nothing is fetched from outside", async ({ page, baseURL }) => {
  const outside: string[] = [];
  page.on("request", (r) => {
    const u = new URL(r.url());
    if (u.origin !== new URL(baseURL!).origin && !u.hostname.startsWith("127.")) outside.push(r.url());
  });
  await page.goto("/");
  await page.waitForTimeout(2500);
  expect(outside).toEqual([]);
});
