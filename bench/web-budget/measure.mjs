// First-load JavaScript per route of the static export: every script the route's page
// document loads (legacy nomodule polyfills excepted), compressed as the asset table serves it (Brotli, quality 11) and gzip -9.
import { readFileSync, readdirSync, statSync, existsSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const out = process.argv[2];
if (!out || !existsSync(join(out, "index.html"))) {
  console.error(`no export at ${out}; build it with: cd web && npx next build`);
  process.exit(2);
}

const BUDGETS = [
  { route: "/", kb: 150 },
  ...["/sat-score-calculator", "/act-score-calculator", "/sat-percentile-calculator", "/sat-act-converter", "/sat-study-plan"].map((route) => ({ route, kb: 180 })),
];

function pages(dir) {
  const found = [];
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (name === "_next") continue;
    if (statSync(p).isDirectory()) found.push(...pages(p));
    else if (name === "index.html") found.push(p);
  }
  return found;
}

const cache = new Map();
function sizes(src) {
  if (!cache.has(src)) {
    const bytes = readFileSync(join(out, src.split("?")[0]));
    cache.set(src, {
      raw: bytes.length,
      br: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
      gz: gzipSync(bytes, { level: 9 }).length,
    });
  }
  return cache.get(src);
}

const rows = [];
for (const file of pages(out)) {
  const html = readFileSync(file, "utf8");
  // nomodule scripts are legacy polyfills that module-capable web views never fetch
  const scripts = new Set(
    [...html.matchAll(/<script([^>]*)\ssrc="([^"]+)"([^>]*)>/g)].filter((m) => !/nomodule/i.test(m[1] + m[3])).map((m) => m[2]),
  );
  const total = { raw: 0, br: 0, gz: 0 };
  for (const s of scripts) {
    const z = sizes(s);
    total.raw += z.raw;
    total.br += z.br;
    total.gz += z.gz;
  }
  const route = "/" + relative(out, file).replace(/index\.html$/, "").replace(/\/$/, "");
  rows.push({ route, scripts: scripts.size, ...total });
}
rows.sort((a, b) => a.route.localeCompare(b.route));

const kb = (n) => (n / 1024).toFixed(1).padStart(7);
// Baseline of the same run: the lightest route, i.e. what the framework and the shell cost alone.
const baseline = rows.reduce((m, r) => (r.br < m.br ? r : m), rows[0]);
console.log(`first-load JS per route (KB; br = Brotli q11 as in the asset table, gz = gzip -9); baseline = lightest route ${baseline.route}`);
console.log(`${"route".padEnd(44)} scripts     raw      br      gz  br/baseline`);
for (const r of rows) {
  console.log(`${r.route.padEnd(44)} ${String(r.scripts).padStart(7)} ${kb(r.raw)} ${kb(r.br)} ${kb(r.gz)}  ${(r.br / baseline.br).toFixed(2).padStart(6)}`);
}
let failed = 0;
console.log("\nbudgets (Brotli as served; gzip shown for reference):");
for (const b of BUDGETS) {
  const r = rows.find((x) => x.route === b.route);
  if (!r) {
    console.log(`${b.route.padEnd(30)} missing from the export`);
    failed++;
    continue;
  }
  const ratio = r.br / 1024 / b.kb;
  if (ratio > 1) failed++;
  console.log(`${b.route.padEnd(30)} ${kb(r.br)} KB br (${kb(r.gz).trim()} KB gz) of ${b.kb} KB  ratio ${ratio.toFixed(2)}  ${ratio <= 1 ? "within budget" : "OVER BUDGET"}`);
}
process.exit(failed ? 1 : 0);
