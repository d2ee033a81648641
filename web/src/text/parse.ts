// Turns question text into text runs and math pieces, detecting math that arrives undelimited.

export type Piece =
  | { kind: "text"; lines: string[] }
  | { kind: "math"; tex: string; display: boolean };

// Existing math, tried in this order at the first position any of them matches.
const MATH_PIECE = /\$\$[\s\S]*?\$\$|\\\[[\s\S]*?\\\]|\\\([\s\S]*?\\\)|\$[^$\n]+\$/g;

const COMMANDS = [
  "frac", "sqrt", "cbrt", "times", "cdot", "div", "pm", "mp", "le", "leq", "ge", "geq", "neq", "approx", "equiv",
  "pi", "theta", "phi", "alpha", "beta", "gamma", "delta", "epsilon", "mu", "sigma", "omega", "lambda", "kappa",
  "rho", "tau", "chi", "psi", "eta", "xi", "nu", "zeta", "infty", "sin", "cos", "tan", "cot", "sec", "csc", "log",
  "ln", "lim", "sum", "prod", "int", "partial", "nabla", "forall", "exists", "in", "notin", "cup", "cap", "subset",
  "supset", "circ", "perp", "parallel", "angle", "triangle", "vec", "hat", "bar", "dot", "ddot", "overline", "underline",
];
const BRACE_GROUP = String.raw`\{[^{}]*(?:\{[^{}]*\})*[^{}]*\}`;
const COMMAND = new RegExp(String.raw`\\(?:${COMMANDS.join("|")})(?:${BRACE_GROUP}){0,4}`, "g");
const SCRIPTED = /\b[A-Za-z0-9]+(?:[_^](?:\{[^{}]*\}|[A-Za-z0-9+\-]+))+/g;

function splitMath(text: string): { math: boolean; s: string }[] {
  const out: { math: boolean; s: string }[] = [];
  let last = 0;
  for (const m of text.matchAll(MATH_PIECE)) {
    if (m.index! > last) out.push({ math: false, s: text.slice(last, m.index) });
    out.push({ math: true, s: m[0] });
    last = m.index! + m[0].length;
  }
  if (last < text.length) out.push({ math: false, s: text.slice(last) });
  return out;
}

function autoMath(plain: string): string {
  return plain
    .replace(/\bsqrt\(([^)]*)\)/g, "\\sqrt{$1}")
    .replace(/(\d+)\/(\d+)(?!\d)/g, "\\frac{$1}{$2}")
    .replace(/\(([^)]*)\)\/\(([^)]*)\)/g, "\\frac{$1}{$2}")
    .replace(COMMAND, (m) => `$${m}$`)
    .replace(SCRIPTED, (m) => (m.length <= 40 ? `$${m}$` : m));
}

/** Steps 1 to 4: the text with every math piece delimited. */
export function prepareRichText(text: string): string {
  const signs = text.replace(/\u2212/g, "-").replace(/\u00d7/g, "\\times").replace(/²/g, "^2").replace(/³/g, "^3");
  const joined = splitMath(signs)
    .map((p) => (p.math ? p.s : autoMath(p.s)))
    .join("");
  return joined.replace(/\${2,}/g, "$");
}

/** Step 5's split: display math, inline math, and text cut at line breaks. */
export function parseRichText(text: string | null | undefined): Piece[] {
  if (!text) return [];
  const pieces: Piece[] = [];
  for (const p of splitMath(prepareRichText(text))) {
    if (!p.s) continue;
    const s = p.s;
    if (p.math && s.startsWith("\\[")) pieces.push({ kind: "math", tex: s.slice(2, -2).trim(), display: true });
    else if (p.math && s.startsWith("\\(")) pieces.push({ kind: "math", tex: s.slice(2, -2).trim(), display: false });
    else if (p.math && s.startsWith("$") && s.length > 2) pieces.push({ kind: "math", tex: s.slice(1, -1).trim(), display: false });
    else pieces.push({ kind: "text", lines: s.split("\n") });
  }
  return pieces;
}
