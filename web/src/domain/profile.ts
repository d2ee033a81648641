// The fixed per-exam table of constants and sample display values.
import type { ExamName } from "./exams";

export interface ExamProfile {
  short: "SAT" | "ACT";
  full: ExamName;
  min: number;
  max: number;
  step: number;
  defTarget: number;
  scaleSuffix: string;
  predicted: number;
  weak: string;
  sections: readonly { label: string; score: number; pct: number }[];
  domains: readonly { name: string; pct: number; color: string }[];
  duration: string;
  modules: string;
}

export const EXAM_PROFILES: Record<ExamName, ExamProfile> = {
  "Digital SAT": {
    short: "SAT",
    full: "Digital SAT",
    min: 400,
    max: 1600,
    step: 10,
    defTarget: 1550,
    scaleSuffix: "/1600",
    predicted: 1490,
    weak: "Geometry",
    sections: [
      { label: "Reading & Writing", score: 740, pct: 86 },
      { label: "Math", score: 750, pct: 88 },
    ],
    domains: [
      { name: "Algebra", pct: 94, color: "#0054F0" },
      { name: "Advanced Math", pct: 87, color: "#009CFC" },
      { name: "Problem Solving", pct: 79, color: "#1FA9FF" },
      { name: "Geometry", pct: 68, color: "#F5A524" },
      { name: "Info & Ideas", pct: 96, color: "#6E56CF" },
      { name: "Craft & Structure", pct: 91, color: "#8B7BE8" },
      { name: "Expression", pct: 84, color: "#11A150" },
      { name: "Conventions", pct: 88, color: "#2DB46B" },
    ],
    duration: "2h 14m",
    modules: "4 modules",
  },
  ACT: {
    short: "ACT",
    full: "ACT",
    min: 1,
    max: 36,
    step: 1,
    defTarget: 34,
    scaleSuffix: "/36",
    predicted: 32,
    weak: "Trigonometry",
    sections: [
      { label: "English", score: 33, pct: 92 },
      { label: "Math", score: 31, pct: 86 },
      { label: "Reading", score: 33, pct: 92 },
      { label: "Science", score: 30, pct: 83 },
    ],
    domains: [
      { name: "Pre-Algebra", pct: 92, color: "#0054F0" },
      { name: "Elementary Algebra", pct: 88, color: "#009CFC" },
      { name: "Geometry", pct: 70, color: "#F5A524" },
      { name: "Trigonometry", pct: 66, color: "#F5A524" },
      { name: "Grammar & Usage", pct: 94, color: "#6E56CF" },
      { name: "Rhetorical Skills", pct: 89, color: "#8B7BE8" },
      { name: "Reading: Prose", pct: 85, color: "#11A150" },
      { name: "Science Reasoning", pct: 82, color: "#2DB46B" },
    ],
    duration: "2h 55m",
    modules: "4 sections",
  },
};

/** Any key other than "ACT" reads as the Digital SAT. */
export function examProfile(exam: unknown): ExamProfile {
  return exam === "ACT" ? EXAM_PROFILES.ACT : EXAM_PROFILES["Digital SAT"];
}

/** Short domain names offered as the practice focus list. */
export function shortDomains(exam: unknown): string[] {
  return examProfile(exam).domains.map((d) => d.name);
}

/** What the sample score-report card shows for an exam. */
export function sampleReport(exam: unknown) {
  const p = examProfile(exam);
  const act = p.short === "ACT";
  return {
    full: p.full,
    score: act ? 34 : 1540,
    scaleSuffix: p.scaleSuffix,
    sections: p.sections.slice(0, act ? 4 : 2).map((s) => ({ ...s, label: s.label === "Reading & Writing" ? "R&W" : s.label })),
    gain: act ? "+8 pts" : "+140 pts",
    domains: p.domains.slice(0, 4),
  };
}
