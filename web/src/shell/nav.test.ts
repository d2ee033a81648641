import { describe, expect, it } from "vitest";
import { activeSection, bottomItemActive, BOTTOM_ITEMS, guardTarget } from "./nav";
import { emailBoxVisibility, emailError } from "./emailBox";

describe("header section", () => {
  it.each([
    ["/", "product"],
    ["/about/", "company"],
    ["/managing-directors/x", "company"],
    ["/test/session", "practice"],
    ["/practice/topic/", "practice"],
    ["/sat-guide/algebra", "resources"],
    ["/insights", "resources"],
    ["/dashboard", null],
    ["/app/", null],
  ])("%s → %s", (path, section) => {
    expect(activeSection(path)).toBe(section);
  });
});

describe("bottom bar", () => {
  const active = (path: string) => BOTTOM_ITEMS.filter((i) => bottomItemActive(path, i.href)).map((i) => i.label);
  it.each([
    ["/dashboard", ["Dashboard", "Profile"]],
    ["/dashboard/director/", ["Dashboard", "Profile"]],
    ["/", ["Home"]],
    ["/exam-select/", ["Practice"]],
    ["/leaderboard", ["Leaderboard"]],
    ["/about", []],
  ])("%s → %j", (path, labels) => {
    expect(active(path)).toEqual(labels);
  });
});

describe("sign-in redirect guard", () => {
  it.each([
    ["/about/", "?code=xyz", "", "/auth/callback?code=xyz&next=%2Fapp"],
    ["/", "?code=a%20b&next=/dashboard", "", "/auth/callback?code=a%20b&next=%2Fdashboard"],
    ["/auth/callback", "?code=xyz", "", null],
    ["/app/", "", "#access_token=t&type=x", null],
    ["/", "", "#access_token=t", "/app"],
    ["/history", "", "#refresh_token=r", "/app"],
    ["/", "", "#section", null],
    ["/", "?q=1", "", null],
  ])("%s%s%s → %s", (path, search, hash, out) => {
    expect(guardTarget(path, search, hash)).toBe(out);
  });
});

describe("e-mail box", () => {
  const DAY = 86_400_000;
  const NOW = 1_700_000_000_000;
  it.each([
    ["true", null, { show: false, clearDismissal: false }],
    [null, null, { show: true, clearDismissal: false }],
    [null, String(NOW - 6 * DAY), { show: false, clearDismissal: false }],
    [null, String(NOW - 8 * DAY), { show: true, clearDismissal: true }],
    [null, "garbage", { show: true, clearDismissal: true }],
    ["false", String(NOW - 1000), { show: false, clearDismissal: false }],
  ])("subscribed %j, dismissed %j", (sub, dis, out) => {
    expect(emailBoxVisibility(sub, dis, NOW)).toEqual(out);
  });
  it.each([
    ["", "Please enter your email address."],
    ["   ", "Please enter your email address."],
    ["student@school", "Please enter a valid email address."],
    [" student@school.edu", "Please enter a valid email address."],
    ["a b@school.edu", "Please enter a valid email address."],
    ["student@school.edu", null],
  ])("%j → %j", (typed, out) => {
    expect(emailError(typed)).toBe(out);
  });
});
