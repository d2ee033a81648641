// Rules of the offline graphing calculator: what each expression row means and the view's zoom.
// Loaded only with the offline calculator, so mathjs never reaches other pages.
import { all, create, type MathNode } from "mathjs";

const math = create(all);
const naturalLog = math.log;
// Calculator users expect ln for the natural log and a one-argument log in base 10.
math.import(
  {
    ln: (v: unknown) => naturalLog(v as number),
    log: math.typed("log", {
      any: (v: unknown) => math.log10(v as number),
      "any, any": (v: unknown, base: unknown) => naturalLog(v as number, base as number),
    }),
  },
  { override: true },
);

export const GRAPH_VARIABLE = "x";

export type RowResult =
  | { kind: "empty" }
  | { kind: "function"; at: (x: number) => number }
  | { kind: "constant"; value: string }
  | { kind: "assignment"; name: string; value: string }
  | { kind: "error"; message: string };

type Scope = Map<string, unknown>;

// Keyboard-friendly symbols people paste from elsewhere.
export function normalize(text: string): string {
  return text
    .replace(/[−–]/g, "-")
    .replace(/[×·]/g, "*")
    .replace(/÷/g, "/")
    .replace(/π/g, "pi")
    .replace(/√/g, "sqrt")
    .trim();
}

// Names an expression reads that it does not bind itself; function names in calls are not included.
function freeSymbols(node: MathNode, bound: ReadonlySet<string> = new Set()): Set<string> {
  const found = new Set<string>();
  const walk = (n: MathNode, b: ReadonlySet<string>) => {
    if (n.type === "SymbolNode") {
      const name = (n as unknown as { name: string }).name;
      if (!b.has(name)) found.add(name);
      return;
    }
    if (n.type === "FunctionAssignmentNode") {
      const f = n as unknown as { params: string[]; expr: MathNode };
      walk(f.expr, new Set([...b, ...f.params]));
      return;
    }
    n.forEach((child, path) => {
      if (n.type === "FunctionNode" && path === "fn") return;
      walk(child, b);
    });
  };
  walk(node, bound);
  return found;
}

// A symbol is usable when an earlier row defined it or mathjs knows it (pi, e, i, …). Unknown names
// would otherwise be read as units ("a" as a year, "b" as a byte), which only confuses a calculator.
function unknownSymbol(symbols: Set<string>, scope: Scope, allowed: ReadonlySet<string>): string | null {
  for (const name of symbols) {
    if (allowed.has(name) || scope.has(name)) continue;
    if (Object.prototype.hasOwnProperty.call(math, name)) continue;
    return name;
  }
  return null;
}

function toReal(v: unknown): number {
  if (typeof v === "number") return v;
  if (math.isComplex(v)) return Math.abs(v.im) < 1e-12 ? v.re : NaN;
  if (math.isBigNumber(v) || math.isFraction(v)) return Number(v);
  return NaN;
}

function isPlottable(v: unknown): boolean {
  return typeof v === "number" || math.isComplex(v) || math.isBigNumber(v) || math.isFraction(v);
}

export function formatValue(v: unknown): string {
  return math.format(v, { precision: 10 });
}

function describe(err: unknown): string {
  const text = err instanceof Error ? err.message : String(err);
  return text.replace(/\s*\(char \d+\)$/, "");
}

// A function of one variable, evaluated in its own copy of the scope so later rows cannot change it.
function plotter(body: MathNode, param: string, scope: Scope): { at: (x: number) => number } | { error: string } {
  const own: Scope = new Map(scope);
  const code = body.compile();
  const at = (x: number) => {
    own.set(param, x);
    try {
      return toReal(code.evaluate(own));
    } catch {
      return NaN;
    }
  };
  // One probe catches calls to undefined functions and results that are not numbers.
  try {
    own.set(param, 0.7310585);
    const probe = code.evaluate(own);
    if (!isPlottable(probe)) return { error: "This does not give a number" };
  } catch (err) {
    return { error: describe(err) };
  }
  return { at };
}

function evaluateRow(text: string, scope: Scope): RowResult {
  const source = normalize(text);
  if (source === "") return { kind: "empty" };
  let node: MathNode;
  try {
    node = math.parse(source);
  } catch (err) {
    return { kind: "error", message: describe(err) };
  }
  if (node.type === "BlockNode") return { kind: "error", message: "One expression per row" };

  if (node.type === "FunctionAssignmentNode") {
    const f = node as unknown as { name: string; params: string[]; expr: MathNode };
    const missing = unknownSymbol(freeSymbols(f.expr), scope, new Set(f.params));
    if (missing) return { kind: "error", message: `${missing} is not defined` };
    if (f.name === GRAPH_VARIABLE) return { kind: "error", message: `${GRAPH_VARIABLE} is the graph's variable` };
    const defined = new Map(scope);
    node.compile().evaluate(defined);
    if (f.params.length !== 1) {
      scope.set(f.name, defined.get(f.name));
      return { kind: "assignment", name: f.name, value: "defined" };
    }
    const plot = plotter(f.expr, f.params[0], defined);
    if ("error" in plot) return { kind: "error", message: plot.error };
    scope.set(f.name, defined.get(f.name));
    return { kind: "function", at: plot.at };
  }

  if (node.type === "AssignmentNode") {
    const a = node as unknown as { name?: string; object: MathNode; value: MathNode };
    if (a.object.type !== "SymbolNode" || !a.name) return { kind: "error", message: "Only a name can be assigned" };
    const name = a.name;
    const symbols = freeSymbols(a.value);
    if (name === "y") {
      if (symbols.has("y")) return { kind: "error", message: "y cannot depend on itself" };
      const missing = unknownSymbol(symbols, scope, new Set([GRAPH_VARIABLE]));
      if (missing) return { kind: "error", message: `${missing} is not defined` };
      const plot = plotter(a.value, GRAPH_VARIABLE, scope);
      return "error" in plot ? { kind: "error", message: plot.error } : { kind: "function", at: plot.at };
    }
    if (name === GRAPH_VARIABLE) return { kind: "error", message: `${GRAPH_VARIABLE} is the graph's variable` };
    if (symbols.has(GRAPH_VARIABLE)) {
      return { kind: "error", message: `${name} cannot depend on x; write ${name}(x) = … for a function` };
    }
    const missing = unknownSymbol(symbols, scope, new Set());
    if (missing) return { kind: "error", message: `${missing} is not defined` };
    try {
      const value = a.value.compile().evaluate(new Map(scope));
      if (typeof value === "function" || value === undefined) return { kind: "error", message: "This does not give a value" };
      scope.set(name, value);
      return { kind: "assignment", name, value: formatValue(value) };
    } catch (err) {
      return { kind: "error", message: describe(err) };
    }
  }

  const symbols = freeSymbols(node);
  const missing = unknownSymbol(symbols, scope, new Set([GRAPH_VARIABLE]));
  if (missing) return { kind: "error", message: `${missing} is not defined` };
  if (symbols.has(GRAPH_VARIABLE)) {
    const plot = plotter(node, GRAPH_VARIABLE, scope);
    return "error" in plot ? { kind: "error", message: plot.error } : { kind: "function", at: plot.at };
  }
  try {
    const value = node.compile().evaluate(new Map(scope));
    if (typeof value === "function" || value === undefined) return { kind: "error", message: "This does not give a value" };
    return { kind: "constant", value: formatValue(value) };
  } catch (err) {
    return { kind: "error", message: describe(err) };
  }
}

// Rows are read top to bottom: a name or function defined in one row is usable in the rows below it.
export function evaluateRows(texts: readonly string[]): RowResult[] {
  const scope: Scope = new Map();
  return texts.map((text) => {
    try {
      return evaluateRow(text, scope);
    } catch (err) {
      return { kind: "error", message: describe(err) };
    }
  });
}

// ---- view --------------------------------------------------------------------------------------

export type Domain = readonly [number, number];
export interface View {
  x: Domain;
  y: Domain;
}

export const DEFAULT_HALF_WIDTH = 10;
export const ZOOM_STEP = 2;
const MIN_SPAN = 1e-6;
const MAX_SPAN = 1e8;

// Centred on the origin, x from -10 to 10, y scaled so one unit is as tall as it is wide.
export function defaultView(width: number, height: number): View {
  const half = DEFAULT_HALF_WIDTH;
  const ratio = width > 0 && height > 0 ? height / width : 1;
  return { x: [-half, half], y: [-half * ratio, half * ratio] };
}

function around([lo, hi]: Domain, span: number): Domain {
  const centre = (lo + hi) / 2;
  return [centre - span / 2, centre + span / 2];
}

// factor < 1 zooms in (a smaller window on the plane), > 1 zooms out; both axes keep their centre.
// Past the span limits the view stays as it is rather than distorting one axis.
export function zoomView(view: View, factor: number): View {
  const spanX = (view.x[1] - view.x[0]) * factor;
  const spanY = (view.y[1] - view.y[0]) * factor;
  if (!(factor > 0) || [spanX, spanY].some((s) => !(s >= MIN_SPAN && s <= MAX_SPAN))) return view;
  return { x: around(view.x, spanX), y: around(view.y, spanY) };
}

// After the plot area is resized: x stays, y keeps its centre and takes the new aspect.
export function fitView(view: View, width: number, height: number): View {
  if (!(width > 0 && height > 0)) return view;
  const span = ((view.x[1] - view.x[0]) * height) / width;
  return { x: view.x, y: around(view.y, span) };
}
