// One loader for the vendor's calculator script: each script element is added once per id, and
// every panel waiting on it hears the same outcome. A script that is missing, fails, or has not
// produced the API in time sends the panels to the offline calculator.

export const VENDOR_TIMEOUT_MS = 4000;

export interface VendorCalculator {
  destroy(): void;
}
export interface VendorApi {
  GraphingCalculator(element: HTMLElement, options?: Record<string, unknown>): VendorCalculator;
}
export type ScriptOutcome = { ok: true; api: VendorApi } | { ok: false; reason: "no-key" | "error" | "timeout" | "no-api" };
type Listener = (outcome: ScriptOutcome) => void;

interface Entry {
  outcome: ScriptOutcome | null;
  waiting: Set<Listener>;
}
const entries = new Map<string, Entry>();

export function vendorScriptUrl(base: string, version: string, key: string | null): string | null {
  if (!key) return null;
  return `${base.replace(/\/+$/, "")}/v${version}/calculator.js?apiKey=${encodeURIComponent(key)}`;
}

function vendorApi(): VendorApi | null {
  const d = (window as unknown as { Desmos?: Partial<VendorApi> }).Desmos;
  return d && typeof d.GraphingCalculator === "function" ? (d as VendorApi) : null;
}

function settle(entry: Entry, outcome: ScriptOutcome) {
  entry.outcome = outcome;
  const listeners = [...entry.waiting];
  entry.waiting.clear();
  for (const l of listeners) l(outcome);
}

function watch(id: string, script: HTMLScriptElement, timeoutMs: number): Entry {
  const entry: Entry = { outcome: null, waiting: new Set() };
  entries.set(id, entry);
  const timer = setTimeout(() => {
    if (!entry.outcome) settle(entry, { ok: false, reason: "timeout" });
  }, timeoutMs);
  script.addEventListener("load", () => {
    clearTimeout(timer);
    const api = vendorApi();
    // a late load still serves the panels opened from now on
    if (api) settle(entry, { ok: true, api });
    else if (!entry.outcome) settle(entry, { ok: false, reason: "no-api" });
  });
  script.addEventListener("error", () => {
    clearTimeout(timer);
    if (!entry.outcome) settle(entry, { ok: false, reason: "error" });
  });
  return entry;
}

// Calls back once with the script's outcome (at once when it is already known) and returns a
// function that stops waiting, so a panel closed before the outcome hears nothing.
export function whenVendorReady(
  id: string,
  src: string | null,
  onOutcome: Listener,
  { parent = "head", timeoutMs = VENDOR_TIMEOUT_MS }: { parent?: "head" | "body"; timeoutMs?: number } = {},
): () => void {
  let entry = entries.get(id);
  if (!entry) {
    const existing = document.getElementById(id);
    if (existing instanceof HTMLScriptElement) {
      entry = watch(id, existing, timeoutMs);
      const api = vendorApi();
      if (api) settle(entry, { ok: true, api });
    } else if (!src) {
      onOutcome({ ok: false, reason: "no-key" });
      return () => {};
    } else {
      const script = document.createElement("script");
      script.id = id;
      script.src = src;
      script.async = true;
      entry = watch(id, script, timeoutMs);
      document[parent].appendChild(script);
    }
  }
  if (entry.outcome) {
    const o = entry.outcome;
    onOutcome(o.ok ? { ok: true, api: vendorApi() ?? o.api } : o);
    return () => {};
  }
  const e = entry;
  e.waiting.add(onOutcome);
  return () => {
    e.waiting.delete(onOutcome);
  };
}
