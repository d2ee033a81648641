// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { VendorApi } from "./vendorScript";

// The vendor's calculator cannot run here, so a recording stand-in plays it; the offline
// calculator that replaces it is the real one.
const RUNNER_KEY = "0123456789abcdef0123456789abcdef";
const SHARED_KEY = "fedcba9876543210fedcba9876543210";
const win = window as unknown as { Desmos?: VendorApi };
let created: { el: HTMLElement; options?: Record<string, unknown> }[] = [];
let destroyed = 0;
let destroyThrows = false;

function installVendor(createThrows = false) {
  win.Desmos = {
    GraphingCalculator(el, options) {
      if (createThrows) throw new Error("bad key");
      created.push({ el, options });
      return {
        destroy() {
          destroyed++;
          if (destroyThrows) throw new Error("already gone");
        },
      };
    },
  };
}
function loadScript(id: string) {
  act(() => {
    document.getElementById(id)!.dispatchEvent(new Event("load"));
  });
}

// jsdom has no PointerEvent; without it the pointer's coordinates are lost on the way to React.
if (typeof window.PointerEvent === "undefined") {
  class PointerEventShim extends MouseEvent {
    pointerId: number;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
    }
  }
  (window as unknown as { PointerEvent: unknown }).PointerEvent = PointerEventShim;
}

// The first offline calculator of a run waits for mathjs and function-plot to be compiled.
const OFFLINE = { timeout: 15_000 };

// Settings are read when their module loads, so each test imports the panels afresh with its own keys.
async function panels(keys: { runner?: string; shared?: string } = { runner: RUNNER_KEY, shared: SHARED_KEY }) {
  vi.resetModules();
  vi.stubEnv("NEXT_PUBLIC_CALCULATOR_SCRIPT_BASE", "https://vendor.test/api");
  vi.stubEnv("NEXT_PUBLIC_CALCULATOR_KEY_RUNNER", keys.runner ?? "");
  vi.stubEnv("NEXT_PUBLIC_CALCULATOR_KEY_SHARED", keys.shared ?? "");
  const [{ RunnerCalculator }, { CalculatorPanel }] = await Promise.all([import("./RunnerCalculator"), import("./CalculatorPanel")]);
  return { RunnerCalculator, CalculatorPanel };
}

beforeEach(() => {
  created = [];
  destroyed = 0;
  destroyThrows = false;
});
afterEach(() => {
  cleanup();
  delete win.Desmos;
  document.head.replaceChildren();
  vi.unstubAllEnvs();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("shared calculator panel", () => {
  it("adds the 1.9 script once for two panels, shows the notice until the calculator exists, and destroys on close", async () => {
    const { CalculatorPanel } = await panels();
    const first = render(<CalculatorPanel onClose={() => {}} />);
    render(<CalculatorPanel onClose={() => {}} />);

    const scripts = document.head.querySelectorAll("script#desmos-script");
    expect(scripts).toHaveLength(1);
    expect((scripts[0] as HTMLScriptElement).src).toBe(`https://vendor.test/api/v1.9/calculator.js?apiKey=${SHARED_KEY}`);
    expect(screen.getAllByText("Loading calculator…")).toHaveLength(2);

    installVendor();
    loadScript("desmos-script");
    expect(created.map((c) => c.options)).toEqual([
      { keypad: true, expressions: true, settingsMenu: false, zoomButtons: true },
      { keypad: true, expressions: true, settingsMenu: false, zoomButtons: true },
    ]);
    expect(screen.queryByText("Loading calculator…")).toBeNull();
    expect(first.container.querySelector('[data-testid="calculator-panel"]')!.contains(created[0].el)).toBe(true);

    destroyThrows = true;
    first.unmount();
    expect(destroyed).toBe(1);
  });

  it("creates at once when the script has already loaded; a failed creation is logged and the offline calculator takes over", async () => {
    const { CalculatorPanel } = await panels();
    render(<CalculatorPanel onClose={() => {}} />);
    installVendor();
    loadScript("desmos-script");
    cleanup();

    render(<CalculatorPanel onClose={() => {}} />);
    expect(created).toHaveLength(2);
    cleanup();

    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    installVendor(true);
    render(<CalculatorPanel onClose={() => {}} />);
    expect(error).toHaveBeenCalledWith("Desmos init failed:", expect.any(Error));
    expect(screen.getByText("Loading calculator…")).toBeTruthy();
    expect(await screen.findByTestId("offline-calculator", {}, OFFLINE)).toBeTruthy();
    expect(screen.queryByText("Loading calculator…")).toBeNull();
  });

  it("is dragged by its header from its first place, and the close button only closes", async () => {
    const { CalculatorPanel } = await panels();
    const onClose = vi.fn();
    render(<CalculatorPanel onClose={onClose} />);
    const panel = screen.getByTestId("calculator-panel");
    expect([panel.style.left, panel.style.top]).toEqual(["120px", "80px"]);
    expect(screen.getByText("📊 Graphing Calculator")).toBeTruthy();

    const head = screen.getByText("📊 Graphing Calculator").parentElement!;
    fireEvent.pointerDown(head, { clientX: 300, clientY: 200, button: 0 });
    fireEvent.pointerMove(head, { clientX: 340, clientY: 150 });
    fireEvent.pointerMove(head, { clientX: 350, clientY: 160 });
    fireEvent.pointerUp(head);
    fireEvent.pointerMove(head, { clientX: 500, clientY: 500 });
    expect([panel.style.left, panel.style.top]).toEqual(["170px", "40px"]);

    const close = screen.getByRole("button", { name: "Close calculator" });
    expect(close.textContent).toBe("✕");
    fireEvent.pointerDown(close, { clientX: 0, clientY: 0, button: 0 });
    fireEvent.pointerMove(head, { clientX: 50, clientY: 50 });
    fireEvent.click(close);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect([panel.style.left, panel.style.top]).toEqual(["170px", "40px"]);
  });
});

describe("runner calculator", () => {
  it("loads the 1.10 script with the runner's options and moves by the pointer's movement", async () => {
    const { RunnerCalculator } = await panels();
    const onClose = vi.fn();
    const view = render(<RunnerCalculator onClose={onClose} />);
    // fixed to the window even inside an animated page wrapper
    expect(screen.getByTestId("runner-calculator").parentElement).toBe(document.body);
    expect(view.container.childElementCount).toBe(0);
    const script = document.getElementById("desmos-api") as HTMLScriptElement;
    expect(script.src).toBe(`https://vendor.test/api/v1.10/calculator.js?apiKey=${RUNNER_KEY}`);
    expect(script.async).toBe(true);

    installVendor();
    loadScript("desmos-api");
    expect(created.map((c) => c.options)).toEqual([{ keypad: true, expressions: true, settingsMenu: false, border: false }]);

    const head = screen.getByText("Graphing Calculator").parentElement!;
    fireEvent.pointerDown(head, { clientX: 10, clientY: 10, button: 0 });
    fireEvent.pointerMove(head, { clientX: -20, clientY: 25 });
    expect(screen.getByTestId("runner-calculator").style.transform).toBe("translate(-30px, 15px)");

    fireEvent.click(screen.getByRole("button", { name: "Close calculator" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each<[string, (id: string) => void]>([
    ["a script that fails", (id) => document.getElementById(id)!.dispatchEvent(new Event("error"))],
    ["a script that never answers", () => vi.advanceTimersByTime(4000)],
  ])("shows the offline calculator for %s", async (_, fail) => {
    const { RunnerCalculator } = await panels();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    render(<RunnerCalculator onClose={() => {}} />);
    act(() => fail("desmos-api"));
    vi.useRealTimers();
    const offline = await screen.findByTestId("offline-calculator", {}, OFFLINE);
    expect(screen.getByTestId("runner-calculator").contains(offline)).toBe(true);
    expect(offline.querySelector("svg")).not.toBeNull();
  });

  it("without a key loads no script and goes offline", async () => {
    const { RunnerCalculator } = await panels({});
    render(<RunnerCalculator onClose={() => {}} />);
    expect(await screen.findByTestId("offline-calculator", {}, OFFLINE)).toBeTruthy();
    expect(document.getElementById("desmos-api")).toBeNull();
  });

  it("creates nothing when the script loads after the panel closed", async () => {
    const { RunnerCalculator } = await panels();
    const view = render(<RunnerCalculator onClose={() => {}} />);
    view.unmount();
    installVendor();
    loadScript("desmos-api");
    expect(created).toEqual([]);
  });
});
