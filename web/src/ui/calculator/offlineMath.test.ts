import { describe, expect, it } from "vitest";
import { defaultView, fitView, evaluateRows, zoomView, type RowResult, type View } from "./offlineMath";

// A row's outcome in one comparable line: plotted functions by their values at a few x.
function summary(r: RowResult): string {
  switch (r.kind) {
    case "function":
      return "fn " + [-2, 0, 3].map((x) => +r.at(x).toFixed(6)).join(",");
    case "constant":
      return "= " + r.value;
    case "assignment":
      return `${r.name} := ${r.value}`;
    case "error":
      return "error";
    case "empty":
      return "empty";
  }
}

describe("evaluateRows", () => {
  it.each<[string, string[], string[]]>([
    ["y = form", ["y = x^2 - 3"], ["fn 1,-3,6"]],
    ["named function", ["f(x)=2x"], ["fn -4,0,6"]],
    ["function of another letter is plotted over x", ["g(t) = t + 1"], ["fn -1,1,4"]],
    ["bare expression of x with implicit product", ["2x+1"], ["fn -3,1,7"]],
    ["y = constant is a horizontal line", ["y = 4"], ["fn 4,4,4"]],
    ["constant arithmetic", ["3*4+2"], ["= 14"]],
    ["fractions and constants", ["1/3", "2pi"], ["= 0.3333333333", "= 6.283185307"]],
    ["log is base 10, ln is natural", ["log(1000)", "ln(e^2)", "log(8, 2)"], ["= 3", "= 2", "= 3"]],
    ["pasted symbols", ["6 × 7 − 2", "√(16) ÷ 2"], ["= 40", "= 2"]],
    ["assignment used below", ["a = 2", "a x^2", "a + 1"], ["a := 2", "fn 8,0,18", "= 3"]],
    ["assignment from an earlier one", ["k = 3", "m = k^2"], ["k := 3", "m := 9"]],
    ["function used by later rows", ["f(x) = x^2", "f(3)", "y = f(x) + 1"], ["fn 4,0,9", "= 9", "fn 5,1,10"]],
    ["later redefinition does not change an earlier plot", ["a = 1", "y = a x", "a = 5", "a x"], ["a := 1", "fn -2,0,3", "a := 5", "fn -10,0,15"]],
    ["empty rows are skipped", ["", "  "], ["empty", "empty"]],
    ["non-real values are gaps", ["sqrt(x)"], ["fn NaN,0,1.732051"]],
    ["two-argument function is a definition", ["h(x, y) = x y", "h(2, 5)"], ["h := defined", "= 10"]],
  ])("%s", (_, rows, expected) => {
    expect(evaluateRows(rows).map(summary)).toEqual(expected);
  });

  it.each<[string, string[], RegExp]>([
    ["syntax error", ["2 +"], /unexpected/i],
    ["unbalanced", ["(x+1"], /parenthesis|expected/i],
    ["undefined name, not a unit", ["b + 1"], /b is not defined/],
    ["name used above its definition", ["c x", "c = 2"], /c is not defined/],
    ["undefined function", ["q(2)"], /undefined function q/i],
    ["undefined function inside a plot", ["y = q(x)"], /undefined function q/i],
    ["x cannot be assigned", ["x = 3"], /graph's variable/],
    ["a plain name cannot depend on x", ["a = x + 1"], /write a\(x\)/],
    ["y defined by itself", ["y = y + 1"], /itself/],
    ["two statements", ["a = 1; b = 2"], /one expression/i],
    ["a function name alone", ["sin"], /value/],
    ["runaway recursion", ["f(x) = f(x) + 1"], /call stack|recursion/i],
  ])("error: %s", (_, rows, message) => {
    const row = evaluateRows(rows)[0];
    expect(row.kind).toBe("error");
    expect(row.kind === "error" && row.message).toMatch(message);
  });

  it("keeps going after a bad row", () => {
    expect(evaluateRows(["1 +", "a = 4", "a / 2"]).map(summary)).toEqual(["error", "a := 4", "= 2"]);
  });
});

describe("view", () => {
  const v: View = { x: [-10, 10], y: [-5, 5] };

  it("starts on the origin with square units", () => {
    expect(defaultView(400, 200)).toEqual({ x: [-10, 10], y: [-5, 5] });
    expect(defaultView(0, 0)).toEqual({ x: [-10, 10], y: [-10, 10] });
  });

  it("fits y to a resized plot around its centre, x unchanged", () => {
    expect(fitView({ x: [0, 8], y: [1, 3] }, 400, 50)).toEqual({ x: [0, 8], y: [1.5, 2.5] });
    expect(fitView(v, 0, 100)).toBe(v);
  });

  it.each<[string, View, number, View]>([
    ["zoom in halves both spans around the centre", v, 0.5, { x: [-5, 5], y: [-2.5, 2.5] }],
    ["zoom out doubles them", v, 2, { x: [-20, 20], y: [-10, 10] }],
    ["off-centre view keeps its centre", { x: [0, 4], y: [10, 12] }, 0.5, { x: [1, 3], y: [10.5, 11.5] }],
    ["past the smallest span nothing changes", { x: [0, 1e-6], y: [0, 1e-6] }, 0.5, { x: [0, 1e-6], y: [0, 1e-6] }],
    ["past the largest span nothing changes", { x: [0, 1e8], y: [0, 1e7] }, 2, { x: [0, 1e8], y: [0, 1e7] }],
    ["a senseless factor changes nothing", v, 0, v],
  ])("%s", (_, view, factor, expected) => {
    expect(zoomView(view, factor)).toEqual(expected);
  });
});
