// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { VENDOR_TIMEOUT_MS, vendorScriptUrl, whenVendorReady, type ScriptOutcome, type VendorApi } from "./vendorScript";

// The vendor's script cannot load here: tests play its part by setting the global and firing the element's events.
const fakeApi: VendorApi = { GraphingCalculator: () => ({ destroy() {} }) };
const win = window as unknown as { Desmos?: VendorApi };
let seq = 0;
let id = "";

function listen(src: string | null = "https://vendor.test/calculator.js") {
  const heard: ScriptOutcome[] = [];
  const stop = whenVendorReady(id, src, (o) => heard.push(o));
  return { heard, stop };
}
const script = () => document.getElementById(id) as HTMLScriptElement;
const reasons = (heard: ScriptOutcome[]) => heard.map((o) => (o.ok ? "ok" : o.reason));

beforeEach(() => {
  id = `vendor-${++seq}`;
});
afterEach(() => {
  delete win.Desmos;
  document.head.replaceChildren();
  vi.useRealTimers();
});

describe("whenVendorReady", () => {
  it("adds one async script for all waiting panels, tells each of the load, and answers later panels at once", () => {
    const a = listen();
    const b = listen();
    expect(document.querySelectorAll(`#${id}`)).toHaveLength(1);
    expect(script().async).toBe(true);
    expect(script().parentElement).toBe(document.head);
    expect(a.heard).toEqual([]);

    win.Desmos = fakeApi;
    script().dispatchEvent(new Event("load"));
    expect(reasons(a.heard)).toEqual(["ok"]);
    expect(reasons(b.heard)).toEqual(["ok"]);

    const c = listen();
    expect(reasons(c.heard)).toEqual(["ok"]);
    expect(document.querySelectorAll(`#${id}`)).toHaveLength(1);
  });

  it.each<[string, () => void, string]>([
    ["a failed script", () => script().dispatchEvent(new Event("error")), "error"],
    ["a script that loads without the API", () => script().dispatchEvent(new Event("load")), "no-api"],
  ])("%s is reported to waiting and later panels", (_, happen, reason) => {
    const a = listen();
    happen();
    expect(reasons(a.heard)).toEqual([reason]);
    expect(reasons(listen().heard)).toEqual([reason]);
  });

  it("gives up after the timeout, and a late load still serves panels opened afterwards", () => {
    vi.useFakeTimers();
    const a = listen();
    vi.advanceTimersByTime(VENDOR_TIMEOUT_MS - 1);
    expect(a.heard).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(reasons(a.heard)).toEqual(["timeout"]);

    win.Desmos = fakeApi;
    script().dispatchEvent(new Event("load"));
    expect(reasons(a.heard)).toEqual(["timeout"]);
    expect(reasons(listen().heard)).toEqual(["ok"]);
  });

  it("tells nothing to a panel that stopped waiting", () => {
    const a = listen();
    a.stop();
    win.Desmos = fakeApi;
    script().dispatchEvent(new Event("load"));
    expect(a.heard).toEqual([]);
  });

  it("without a key adds no script and reports at once", () => {
    expect(reasons(listen(null).heard)).toEqual(["no-key"]);
    expect(document.getElementById(id)).toBeNull();
  });

  it("uses a script element already on the page", () => {
    const existing = document.createElement("script");
    existing.id = id;
    document.head.appendChild(existing);
    win.Desmos = fakeApi;
    expect(reasons(listen().heard)).toEqual(["ok"]);
    expect(document.querySelectorAll(`#${id}`)).toHaveLength(1);
  });
});

describe("vendorScriptUrl", () => {
  it.each<[string, string, string | null, string | null]>([
    ["https://www.desmos.com/api", "1.10", "0123456789abcdef0123456789abcdef", "https://www.desmos.com/api/v1.10/calculator.js?apiKey=0123456789abcdef0123456789abcdef"],
    ["https://mirror.test/api/", "1.9", "a&b", "https://mirror.test/api/v1.9/calculator.js?apiKey=a%26b"],
    ["https://www.desmos.com/api", "1.9", null, null],
  ])("%s v%s", (base, version, key, expected) => {
    expect(vendorScriptUrl(base, version, key)).toBe(expected);
  });
});
