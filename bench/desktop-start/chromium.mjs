// Prints one line per run: ms from launching Debian's Chromium to the home page's load event.
import { createRequire } from "node:module";
const require = createRequire(new URL("../../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const runs = Number(process.env.RUNS ?? 5);
for (let i = 0; i < runs; i++) {
  const start = performance.now();
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic"],
  });
  const page = await browser.newPage();
  await page.goto(process.env.URL, { waitUntil: "load" });
  console.log((performance.now() - start).toFixed(1));
  await browser.close();
}
