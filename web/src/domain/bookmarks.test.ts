import { describe, expect, it } from "vitest";
import { bookmarksOf, isBookmarked, toggleBookmark } from "./bookmarks";

describe("bookmarks", () => {
  it("reads only a list from the profile", () => {
    expect(bookmarksOf({ bookmarks: [3, "q7"] })).toEqual([3, "q7"]);
    for (const p of [{ bookmarks: "3" }, {}, null, undefined]) expect(bookmarksOf(p)).toEqual([]);
  });

  it("matches ids by their text form and toggles keeping the order", () => {
    expect(isBookmarked([12, "a"], "12")).toBe(true);
    expect(toggleBookmark([12, "a"], "b")).toEqual([12, "a", "b"]);
    expect(toggleBookmark([12, "a", "b"], "12")).toEqual(["a", "b"]);
  });
});
