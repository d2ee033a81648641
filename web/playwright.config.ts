import { defineConfig } from "@playwright/test";

// Runs against a served export (scripts/e2e starts tarvelon-serve and passes its address).
// The browser is Debian's Chromium; Playwright never downloads one.
export default defineConfig({
  testDir: "tests/e2e",
  timeout: 30_000,
  expect: { timeout: 7_000 },
  workers: 2,
  retries: 0,
  reporter: [["list"]],
  use: {
    baseURL: process.env.TARVELON_E2E_URL ?? "http://127.0.0.1:8080",
    browserName: "chromium",
    headless: true,
    viewport: { width: 1280, height: 800 },
    launchOptions: {
      executablePath: process.env.TARVELON_CHROMIUM ?? "/usr/bin/chromium",
      args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
    },
  },
});
