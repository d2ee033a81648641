"use client";
// The formula reference the runner opens in Math: twelve drawn cards and three facts.
import type { ReactNode } from "react";
import { Icon } from "@/ui/Icon";

// Outline figures in a 48 × 40 box; stroke and fill come from the card's style.
const FIGURES: Record<string, ReactNode> = {
  circle: (
    <>
      <circle cx="24" cy="20" r="15" />
      <line x1="24" y1="20" x2="39" y2="20" />
      <circle cx="24" cy="20" r="1.3" className="rs-dot" />
    </>
  ),
  rect: <rect x="6" y="9" width="36" height="22" />,
  triangle: (
    <>
      <polygon points="6,33 42,33 18,7" />
      <line x1="18" y1="7" x2="18" y2="33" strokeDasharray="2 2" />
    </>
  ),
  right: (
    <>
      <polygon points="8,33 40,33 8,7" />
      <polyline points="8,28 13,28 13,33" />
    </>
  ),
  cuboid: (
    <>
      <rect x="6" y="14" width="26" height="20" />
      <polyline points="6,14 16,6 42,6 32,14" />
      <polyline points="42,6 42,26 32,34" />
    </>
  ),
  cylinder: (
    <>
      <ellipse cx="24" cy="9" rx="13" ry="4" />
      <path d="M11 9 V31 A13 4 0 0 0 37 31 V9" />
    </>
  ),
  sphere: (
    <>
      <circle cx="24" cy="20" r="15" />
      <ellipse cx="24" cy="20" rx="15" ry="5" strokeDasharray="2 2" />
    </>
  ),
  cone: (
    <>
      <ellipse cx="24" cy="32" rx="13" ry="4" />
      <polyline points="11,32 24,5 37,32" />
      <line x1="24" y1="5" x2="24" y2="32" strokeDasharray="2 2" />
    </>
  ),
  pyramid: (
    <>
      <polygon points="8,32 32,32 40,25 24,5" />
      <line x1="24" y1="5" x2="32" y2="32" />
      <polyline points="8,32 16,25 40,25" strokeDasharray="2 2" />
      <line x1="16" y1="25" x2="24" y2="5" strokeDasharray="2 2" />
    </>
  ),
};

export const REFERENCE_CARDS: readonly { formula: string; caption: string; figure: keyof typeof FIGURES }[] = [
  { formula: "A = πr²", caption: "Circle area", figure: "circle" },
  { formula: "C = 2πr", caption: "Circumference", figure: "circle" },
  { formula: "A = ℓw", caption: "Rectangle", figure: "rect" },
  { formula: "A = ½bh", caption: "Triangle", figure: "triangle" },
  { formula: "c² = a² + b²", caption: "Pythagorean", figure: "right" },
  { formula: "30-60-90 → x, x√3, 2x", caption: "Special right △", figure: "right" },
  { formula: "45-45-90 → s, s, s√2", caption: "Special right △", figure: "right" },
  { formula: "V = ℓwh", caption: "Rect. solid", figure: "cuboid" },
  { formula: "V = πr²h", caption: "Cylinder", figure: "cylinder" },
  { formula: "V = 4/3 πr³", caption: "Sphere", figure: "sphere" },
  { formula: "V = 1/3 πr²h", caption: "Cone", figure: "cone" },
  { formula: "V = 1/3 ℓwh", caption: "Pyramid", figure: "pyramid" },
];

const FACTS = [
  "• The number of degrees of arc in a circle is 360.",
  "• The number of radians of arc in a circle is 2π.",
  "• The sum of the measures in degrees of the angles of a triangle is 180.",
];

export function ReferenceSheet({ onClose }: { onClose: () => void }) {
  return (
    <div className="rs-backdrop" onClick={onClose} data-testid="reference-sheet">
      <div className="rs-sheet" role="dialog" aria-modal="true" aria-labelledby="rs-title" onClick={(e) => e.stopPropagation()}>
        <div className="rs-head">
          <h2 id="rs-title">Reference</h2>
          <button type="button" className="tz-icon-btn" aria-label="Close reference" onClick={onClose}>
            <Icon name="x" size={18} />
          </button>
        </div>
        <div className="rs-grid">
          {REFERENCE_CARDS.map((c) => (
            <figure key={c.formula} className="rs-card">
              <svg viewBox="0 0 48 40" width="72" height="60" aria-hidden="true" className="rs-figure">
                {FIGURES[c.figure]}
              </svg>
              <div className="mono rs-formula">{c.formula}</div>
              <figcaption className="rs-caption">{c.caption}</figcaption>
            </figure>
          ))}
        </div>
        <div className="rs-facts">
          {FACTS.map((f) => (
            <p key={f}>{f}</p>
          ))}
        </div>
      </div>
    </div>
  );
}
