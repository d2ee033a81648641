// Titles and subtitles of the question sets, per caller.
import { examProfile } from "@/domain/profile";
import type { PracticeKind } from "../types";

export function sessionSubtitle(kind: PracticeKind | "mistakes", exam: string): string {
  const p = examProfile(exam);
  switch (kind) {
    case "blueprint":
      return `${p.short} adaptive · from your live question bank`;
    case "play":
      return `${p.full} · 3 lives · earn XP`;
    case "mistakes":
    case "review":
      return `${p.full} · redo what you missed`;
    case "search":
      return `${p.full} · questions matching your search`;
    default:
      return `${p.full} · learn mode`;
  }
}

export function plural(n: number, word: string): string {
  return `${n} ${word}${n === 1 ? "" : "s"}`;
}
