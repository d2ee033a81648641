import { describe, expect, it } from "vitest";
import { formFromProfile, profileFromForm, targetFor } from "./settingsModel";

describe("settings target per exam", () => {
  it.each([
    { profile: { targetACT: 30, target: 1500 }, exam: "ACT", shown: 30 },
    { profile: { targetACT: 30, target: 1500 }, exam: "Digital SAT", shown: 1500 },
    { profile: { targetSAT: 0, target: 0 }, exam: "Digital SAT", shown: 1550 },
    { profile: {}, exam: "ACT", shown: 34 },
    { profile: { targetSAT: "1450" }, exam: "Digital SAT", shown: 1450 },
    { profile: { target: 1530 }, exam: "ACT", shown: 34 },
    { profile: { target: "31" }, exam: "ACT", shown: 31 },
    { profile: { target: 31 }, exam: "Digital SAT", shown: 1550 },
  ])("$exam with $profile shows $shown", ({ profile, exam, shown }) => {
    expect(targetFor(profile, exam)).toBe(shown);
  });
});

describe("settings form", () => {
  it("defaults for an empty profile", () => {
    const f = formFromProfile({}, "Digital SAT");
    expect(f).toMatchObject({ name: "", hours: 8, difficulty: "Medium", theme: "Light", priorityDomains: [] });
    expect(f.switches).toEqual({
      notifDaily: true, notifStreak: true, notifWeekly: true, notifScore: true, notifNews: false, prefTimer: true, prefSound: false, prefBigText: false,
    });
  });

  it("saving writes the whole profile: name into both keys, the current exam's target, switches, other keys kept", () => {
    const before = { name: "Old", targetSAT: 1400, bookmarks: [3], srs: { a: 1 }, exam: "Digital SAT" };
    const f = { ...formFromProfile(before, "ACT"), name: "Ada Park", target: 31 };
    f.switches.notifNews = true;
    const saved = profileFromForm(before, "ACT", f);
    expect(saved).toMatchObject({ full_name: "Ada Park", name: "Ada Park", target: 31, targetACT: 31, targetSAT: 1400, exam: "ACT", notifNews: true, bookmarks: [3], srs: { a: 1 } });
  });
});
