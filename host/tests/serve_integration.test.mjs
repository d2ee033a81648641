// tarvelon-serve over loopback: every file of the real export comes back byte for byte with
// the type a browser needs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative, sep } from "node:path";

const bin = process.env.TARVELON_BIN;
const out = process.env.TARVELON_WEB_OUT;
let server;
let base;

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    return statSync(p).isDirectory() ? walk(p) : [p];
  });
}

function expectedType(key, bytes) {
  const starts = (...sig) => sig.every((b, i) => bytes[i] === b);
  if (!key.endsWith(".svg")) {
    if (starts(0x89, 0x50, 0x4e, 0x47)) return "image/png";
    if (starts(0xff, 0xd8, 0xff)) return "image/jpeg";
    if (starts(0x00, 0x00, 0x01, 0x00)) return "image/vnd.microsoft.icon";
    if (bytes.subarray(8, 12).toString() === "WEBP") return "image/webp";
    if (bytes.subarray(0, 4).toString() === "wOF2" || bytes.subarray(0, 4).toString() === "wOFF") return "application/font-woff";
    if (starts(0x00, 0x01, 0x00, 0x00, 0x00)) return "application/font-sfnt";
    if (bytes.subarray(0, 5).toString() === "<?xml") return "text/xml";
    if (/^\s*<!doctype html[ >]/i.test(bytes.subarray(0, 64).toString())) return "text/html";
  }
  const ext = key.includes(".") ? key.slice(key.lastIndexOf(".") + 1) : "";
  return { js: "text/javascript", css: "text/css", txt: "text/plain", html: "text/html", json: "application/json", svg: "image/svg+xml" }[ext] ?? "text/html";
}

before(async () => {
  server = spawn(join(bin, "tarvelon-serve"), [], { env: { ...process.env, TARVELON_SERVE_PORT: "0" } });
  base = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("tarvelon-serve did not start")), 10000);
    server.stdout.on("data", (d) => {
      const m = /listening on (http:\/\/\S+)/.exec(d.toString());
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    server.on("exit", (code) => reject(new Error(`tarvelon-serve exited with ${code}`)));
  });
});

after(() => server?.kill("SIGTERM"));

test("every key of the export answers with its bytes and type", async () => {
  const files = walk(out);
  assert.ok(files.length > 20, "the export looks empty");
  for (const file of files) {
    const key = "/" + relative(out, file).split(sep).join("/");
    const bytes = readFileSync(file);
    const url = base + key.split("/").map(encodeURIComponent).join("/");
    const res = await fetch(url);
    assert.equal(res.status, 200, key);
    assert.equal(res.headers.get("content-type"), expectedType(key, bytes), key);
    assert.ok(Buffer.from(await res.arrayBuffer()).equals(bytes), `bytes of ${key}`);
  }
});

test("routes resolve like the desktop window's scheme", async () => {
  const home = readFileSync(join(out, "index.html"));
  const about = readFileSync(join(out, "about/index.html"));
  const cases = [
    ["/", home, "text/html"],
    ["/about", about, "text/html"],
    ["/about/", about, "text/html"],
    ["/about.txt?_rsc=x1", home, "text/html"],
    ["/index.txt?_rsc=x1", readFileSync(join(out, "index.txt")), "text/plain"],
    ["/no-such-page", home, "text/html"],
    ["/sat-guide/algebra", readFileSync(join(out, "sat-guide/algebra/index.html")), "text/html"],
  ];
  for (const [path, body, type] of cases) {
    const res = await fetch(base + path);
    assert.equal(res.status, 200, path);
    assert.equal(res.headers.get("content-type"), type, path);
    assert.ok(Buffer.from(await res.arrayBuffer()).equals(body), path);
  }
});

test("HEAD answers the headers without a body", async () => {
  const res = await fetch(base + "/about", { method: "HEAD" });
  assert.equal(res.status, 200);
  assert.equal(res.headers.get("content-type"), "text/html");
  assert.equal((await res.arrayBuffer()).byteLength, 0);
});
