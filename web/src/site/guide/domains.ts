export interface GuideDomain {
  slug: string;
  title: string;
  section: string;
  share: string;
  tagline: string;
}

export const GUIDE_DOMAINS: readonly GuideDomain[] = [
  { slug: "information-and-ideas", title: "SAT Information & Ideas", section: "SAT Reading & Writing Domain", share: "~26% of R&W", tagline: "Comprehension, evidence, and data reasoning." },
  { slug: "craft-and-structure", title: "SAT Craft & Structure", section: "SAT Reading & Writing Domain", share: "~28% of R&W", tagline: "Vocabulary in context, text structure, and author purpose." },
  { slug: "expression-of-ideas", title: "SAT Expression of Ideas", section: "SAT Reading & Writing Domain", share: "~20% of R&W", tagline: "Rhetorical synthesis and transitions." },
  { slug: "standard-english-conventions", title: "SAT Standard English Conventions", section: "SAT Reading & Writing Domain", share: "~26% of R&W", tagline: "Pure grammar — the most gameable domain on the SAT." },
  { slug: "algebra", title: "SAT Algebra", section: "SAT Math Domain", share: "~35% of Math", tagline: "The foundation of the entire Math section." },
  { slug: "advanced-math", title: "SAT Advanced Math", section: "SAT Math Domain", share: "~35% of Math", tagline: "Quadratics, exponentials, and the bulk of Module 2 difficulty." },
  { slug: "problem-solving-and-data-analysis", title: "SAT Problem-Solving & Data Analysis", section: "SAT Math Domain", share: "~15% of Math", tagline: "Ratios, percentages, and stats — the easiest points if you read carefully." },
  { slug: "geometry-and-trigonometry", title: "SAT Geometry & Trigonometry", section: "SAT Math Domain", share: "~15% of Math", tagline: "Area, volume, triangles, and the unit circle." },
];
