// What the settings view reads from the profile and what its "Save changes" writes back.
import { examProfile } from "@/domain/profile";
import { numberOrZero, positiveNumber } from "@/domain/numbers";
import type { Profile } from "@/domain/stats";

export type Theme = "Light" | "Dark" | "System";
export type DefaultDifficulty = "Easy" | "Medium" | "Hard";

export const SWITCHES = ["notifDaily", "notifStreak", "notifWeekly", "notifScore", "notifNews", "prefTimer", "prefSound", "prefBigText"] as const;
export type SwitchKey = (typeof SWITCHES)[number];
const SWITCH_DEFAULT: Record<SwitchKey, boolean> = {
  notifDaily: true, notifStreak: true, notifWeekly: true, notifScore: true, notifNews: false, prefTimer: true, prefSound: false, prefBigText: false,
};

export interface SettingsForm {
  name: string;
  school: string;
  gradYear: string;
  phone: string;
  timezone: string;
  target: number;
  hours: number;
  testDate: string;
  priorityDomains: string[];
  difficulty: DefaultDifficulty;
  theme: Theme;
  switches: Record<SwitchKey, boolean>;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");
const oneOf = <T extends string>(v: unknown, allowed: readonly T[], fallback: T): T => (allowed.includes(v as T) ? (v as T) : fallback);

/** Target of the current exam: its own key, then `target`, then the exam's default (0 counts as missing). */
export function targetFor(profile: Profile, exam: string): number {
  // the wizard's slider leaves its value as text
  const read = (v: unknown) => (numberOrZero(v) > 0 ? numberOrZero(v) : undefined);
  const p = examProfile(exam);
  // `target` belongs to whichever exam was saved last: an SAT 1500 is no ACT target
  const shared = read(profile.target);
  const onScale = shared !== undefined && shared >= p.min && shared <= p.max ? shared : undefined;
  return read(exam === "ACT" ? profile.targetACT : profile.targetSAT) ?? onScale ?? p.defTarget;
}

export function priorityDomainsOf(profile: Profile): string[] {
  return Array.isArray(profile.priorityDomains) ? profile.priorityDomains.filter((d): d is string => typeof d === "string") : [];
}

export function formFromProfile(profile: Profile, exam: string): SettingsForm {
  return {
    name: text(profile.full_name) || text(profile.name),
    school: text(profile.school),
    gradYear: text(profile.gradYear),
    phone: text(profile.phone),
    timezone: text(profile.timezone),
    target: targetFor(profile, exam),
    hours: positiveNumber(profile.hours) ?? 8,
    testDate: text(profile.testDate),
    priorityDomains: priorityDomainsOf(profile),
    difficulty: oneOf(profile.difficulty, ["Easy", "Medium", "Hard"] as const, "Medium"),
    theme: oneOf(profile.theme, ["Light", "Dark", "System"] as const, "Light"),
    switches: Object.fromEntries(SWITCHES.map((k) => [k, typeof profile[k] === "boolean" ? profile[k] : SWITCH_DEFAULT[k]])) as Record<SwitchKey, boolean>,
  };
}

/** Every section saves the same whole profile. */
export function profileFromForm(profile: Profile, exam: string, f: SettingsForm): Profile {
  return {
    ...profile,
    full_name: f.name,
    name: f.name,
    school: f.school,
    gradYear: f.gradYear,
    phone: f.phone,
    timezone: f.timezone,
    target: f.target,
    [exam === "ACT" ? "targetACT" : "targetSAT"]: f.target,
    hours: f.hours,
    testDate: f.testDate,
    priorityDomains: f.priorityDomains,
    difficulty: f.difficulty,
    exam,
    theme: f.theme,
    ...f.switches,
  };
}
