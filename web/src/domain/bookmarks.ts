// The student's saved questions: the profile's `bookmarks` list of question ids. Ids may come
// back from storage as numbers or texts, so they are compared by their text form.
import type { QuestionId } from "./answers";

export function bookmarksOf(profile: { bookmarks?: unknown } | null | undefined): QuestionId[] {
  return Array.isArray(profile?.bookmarks) ? (profile.bookmarks as QuestionId[]) : [];
}

export function isBookmarked(list: readonly QuestionId[], id: QuestionId): boolean {
  return list.some((b) => String(b) === String(id));
}

/** Appended when absent, removed when present. */
export function toggleBookmark(list: readonly QuestionId[], id: QuestionId): QuestionId[] {
  return isBookmarked(list, id) ? list.filter((b) => String(b) !== String(id)) : [...list, id];
}
