// Every route of the export with its document head. Pages that are not built yet say so.
import type { Metadata } from "next";

export interface RouteInfo {
  path: string;
  title: string;
  description: string;
  /** Heading of the placeholder while the page itself is not built. */
  heading: string;
  /** Whether the route links the math style sheet. */
  math?: boolean;
}

export const COMPARE_PAGES = [
  { slug: "private-tutoring", name: "private tutoring" },
  { slug: "classroom-courses", name: "classroom prep courses" },
  { slug: "prep-books", name: "prep books" },
  { slug: "video-courses", name: "video courses" },
] as const;

export const FOUNDER_PAGES = [
  { slug: "elena-varga", name: "Elena Varga" },
  { slug: "marcus-okafor", name: "Marcus Okafor" },
] as const;

const R = (path: string, title: string, description: string, heading: string, math = false): RouteInfo => ({ path, title, description, heading, math });

export const ROUTES: readonly RouteInfo[] = [
  R("/", "Tarvelon — Digital SAT & ACT Prep", "Full-length adaptive SAT and ACT practice tests, an AI tutor and progress tracking.", "Tarvelon"),
  R("/app", "Tarvelon App — Study for the Digital SAT and ACT", "Your Tarvelon study space: diagnostic, practice, full tests, tutor and progress in one place.", "The Tarvelon app", true),
  R("/login", "Sign In or Create an Account | Tarvelon", "Sign in to Tarvelon or create a free account to save your practice results.", "Sign in"),
  R("/exam-select", "Practice Hub — Choose Your SAT, PSAT & ACT Exam | Tarvelon", "Select from full-length Digital SAT, SAT Diagnostic, PSAT 10, and topic-specific practice modes. Adaptive difficulty with real-time scoring.", "Practice Hub"),
  R("/practice", "Practice Hub - Choose Your SAT, PSAT & ACT Exam | Tarvelon", "Select from full-length Digital SAT, SAT Diagnostic, PSAT 10, ACT, and topic-specific practice modes. Adaptive difficulty with real-time scoring.", "Practice Hub"),
  R("/practice/topic", "Topic Practice — SAT Questions by Domain | Tarvelon", "Practise SAT questions by domain and difficulty with no timer and instant explanations.", "Topic Practice", true),
  R("/practice/play", "Play & Practice — SAT Game Modes | Tarvelon", "Speed rounds, streaks and domain challenges: earn XP while you practise for the SAT.", "Play & Practice"),
  R("/drill", "Targeted AI Drill — Timed SAT Domain Practice | Tarvelon", "Focus on a specific domain with 10 curated questions. Build streaks and master your weak areas.", "Targeted AI Drill", true),
  R("/test/session", "Adaptive Practice Test — Tarvelon", "Take a timed, adaptive Digital SAT or ACT practice test with real multistage routing. Instant scoring and domain analytics.", "Adaptive Practice Test", true),
  R("/dashboard", "Your Progress Dashboard | Tarvelon", "Your scores, streak, domain mastery and recent tests at a glance.", "Dashboard"),
  R("/dashboard/director", "Director Dashboard — Cohort Statistics | Tarvelon", "Cohort statistics for school and district directors.", "Director Dashboard"),
  R("/history", "Test History | Tarvelon", "Every practice test you have taken, with scores, changes and review.", "Test History"),
  R("/insights", "Platform Insights — How Students Improve | Tarvelon", "Aggregate, anonymous insights into how Tarvelon students improve over time.", "Insights"),
  R("/analytics", "Deep Analytics — Your SAT Performance | Tarvelon", "Every practice session is a step closer to your goal: trends, domains, timing and difficulty.", "Deep Analytics"),
  R("/study-plan", "Your Study Plan | Tarvelon", "A personalised weekly roadmap based on your test performance.", "Your Study Plan"),
  R("/leaderboard", "Leaderboard | Tarvelon", "See how your practice stacks up this season.", "Leaderboard"),
  R("/ai-tutor", "Ivrel AI Tutor — Ask Anything About the SAT | Tarvelon", "Chat with Ivrel, the Tarvelon AI tutor, about any question or concept.", "AI Tutor"),
  R("/ai-coach", "AI Study Coach — Your SAT Strategy | Tarvelon", "A study strategy built from your own results by the Tarvelon AI coach.", "AI Coach"),
  R("/sat-score-calculator", "Free SAT Score Calculator 2025-2026 | Tarvelon", "Calculate your Digital SAT score instantly. Convert raw correct answers to scaled scores, see your percentile, and compare against college benchmarks — no login required.", "SAT Score Calculator"),
  R("/act-score-calculator", "ACT Score Calculator (2026) — Estimate Your Composite Free | Tarvelon", "Free ACT score calculator. Enter your raw correct answers for English, Math, Reading, and Science to estimate your scaled section scores and ACT composite (1–36).", "ACT Score Calculator"),
  R("/sat-percentile-calculator", "SAT Percentile Calculator — What Your SAT Score Means (2026) | Tarvelon", "Free SAT percentile calculator. Enter your SAT total to see your national percentile and what college tier it puts you in. Find out if your SAT score is good.", "SAT Percentile Calculator"),
  R("/sat-act-converter", "SAT to ACT Score Converter (2026) — Free Concordance Calculator | Tarvelon", "Convert your SAT score to ACT (and ACT to SAT) instantly with the official College Board / ACT concordance. Free score conversion chart + calculator to decide which test to take.", "SAT–ACT Converter"),
  R("/sat-study-plan", "Free SAT Study Plan Generator (2026) — Week-by-Week Schedule | Tarvelon", "Build a free, personalized SAT study plan in seconds. Enter your test date, current score, and target — get a week-by-week schedule that actually raises your score.", "SAT Study Plan Generator"),
  R("/resources", "SAT & ACT Resource Library | Tarvelon", "Guides, worksheets and videos for the Digital SAT and the ACT.", "Resource Library"),
  R("/about", "About Tarvelon", "Who we are and why we build adaptive SAT and ACT prep.", "About Tarvelon"),
  R("/features", "Features | Tarvelon", "Adaptive full-length tests, an AI tutor, domain analytics and a study plan in one desktop app.", "Features"),
  R("/how-it-works", "How It Works | Tarvelon", "From a 17-minute diagnostic to test day: how Tarvelon adapts to you.", "How It Works"),
  R("/why-tarvelon", "Why Tarvelon | Tarvelon", "Why students choose Tarvelon for the Digital SAT and the ACT.", "Why Tarvelon"),
  R("/compare", "Compare SAT Prep Options | Tarvelon", "How Tarvelon compares with other ways to prepare for the SAT.", "Compare"),
  ...COMPARE_PAGES.map((c) => R(`/compare/${c.slug}`, `Tarvelon vs ${c.name} | Tarvelon`, `How Tarvelon compares with ${c.name} for SAT preparation.`, `Tarvelon vs ${c.name}`)),
  R("/managing-directors", "Our Team | Tarvelon", "The people behind Tarvelon.", "Our Team"),
  ...FOUNDER_PAGES.map((f) => R(`/managing-directors/${f.slug}`, `${f.name} — Managing Director | Tarvelon`, `${f.name}, managing director and co-founder of Tarvelon.`, f.name)),
  R("/sat-guide", "SAT Guide — All Eight Digital SAT Domains | Tarvelon", "A guide to the eight domains of the Digital SAT with strategies and practice links.", "SAT Guide"),
  R("/terms", "Terms of Service | Tarvelon", "The terms that apply to your use of Tarvelon.", "Terms of Service"),
  R("/privacy", "Privacy Policy | Tarvelon", "How Tarvelon handles your data.", "Privacy Policy"),
  R("/appdownload", "Download Tarvelon for Desktop | Tarvelon", "Download the Tarvelon desktop app for SAT and ACT prep.", "Download Tarvelon"),
];

export function route(path: string): RouteInfo {
  const r = ROUTES.find((x) => x.path === path);
  if (!r) throw new Error(`unknown route ${path}`);
  return r;
}

export function routeMetadata(path: string): Metadata {
  const r = route(path);
  return { title: r.title, description: r.description, openGraph: { title: r.title, description: r.description, type: "website" } };
}

export const NOT_FOUND_TITLE = "Page Not Found | Tarvelon";
