"use client";
import { useEffect, useRef, useState, type ReactNode } from "react";
import type { ExamName } from "@/domain/exams";
import { examProfile } from "@/domain/profile";
import type { Profile, ProgressSummary } from "@/domain/stats";
import { Avatar, Badge, Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import type { GoFn } from "../types";
import { initialsOf } from "../shell/views";
import { formFromProfile, priorityDomainsOf, profileFromForm, targetFor, type SettingsForm, type SwitchKey } from "./settingsModel";

export interface SettingsViewProps {
  profile: Profile;
  exam: ExamName;
  onExamChange: (exam: ExamName) => void;
  onDeleteAccount: () => void;
  onSaveProfile: (p: Profile) => void;
  dash: ProgressSummary;
  go: GoFn;
}

const SECTIONS = [
  { id: "Account", icon: "user" },
  { id: "Goals & Target", icon: "target" },
  { id: "Notifications", icon: "bell" },
  { id: "Preferences", icon: "sliders-horizontal" },
  { id: "Security", icon: "shield" },
] as const;
type Section = (typeof SECTIONS)[number]["id"];
type SaveId = "account" | "goal" | "weekly" | "notif" | "prefs";

export const DELETE_CONFIRM = "Permanently delete your account and ALL your data? This cannot be undone.";

function Card({ title, line, children }: { title: string; line?: string; children: ReactNode }) {
  return (
    <section className="tz-card">
      <h2 className="h4">{title}</h2>
      {line && <p className="body-sm" style={{ margin: "4px 0 16px" }}>{line}</p>}
      {children}
    </section>
  );
}

function Field({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <label className="tz-field">
      <span>{label}</span>
      {children}
      {hint && <small className="caption">{hint}</small>}
    </label>
  );
}

function Toggle({ label, line, on, onFlip }: { label: string; line: string; on: boolean; onFlip: () => void }) {
  return (
    <div className="tz-setting-row">
      <span>
        <strong>{label}</strong>
        <span className="body-sm" style={{ display: "block" }}>{line}</span>
      </span>
      <button type="button" role="switch" aria-checked={on} aria-label={label} className={`tz-switch${on ? " is-on" : ""}`} onClick={onFlip}>
        <span />
      </button>
    </div>
  );
}

function Choice<T extends string>({ label, options, value, onPick }: { label: string; options: readonly T[]; value: T; onPick: (v: T) => void }) {
  return (
    <div className="tz-segment" role="radiogroup" aria-label={label}>
      {options.map((o) => (
        <button key={o} type="button" role="radio" aria-checked={value === o} className={value === o ? "is-on" : ""} onClick={() => onPick(o)}>
          {o}
        </button>
      ))}
    </div>
  );
}

export function SettingsView({ profile, exam, onExamChange, onDeleteAccount, onSaveProfile, go }: SettingsViewProps) {
  const [section, setSection] = useState<Section>("Account");
  const [f, setF] = useState<SettingsForm>(() => formFromProfile(profile, exam));
  const [saved, setSaved] = useState<SaveId | null>(null);
  const timer = useRef<number | undefined>(undefined);
  const p = examProfile(exam);
  const set = (patch: Partial<SettingsForm>) => setF((cur) => ({ ...cur, ...patch }));
  const flip = (k: SwitchKey) => setF((cur) => ({ ...cur, switches: { ...cur.switches, [k]: !cur.switches[k] } }));

  // a new exam brings its own target and priority domains; other edits stay
  const firstExam = useRef(exam);
  useEffect(() => {
    if (firstExam.current === exam) return;
    firstExam.current = exam;
    setF((cur) => ({ ...cur, target: targetFor(profile, exam), priorityDomains: priorityDomainsOf(profile) }));
  }, [exam]);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  function save(id: SaveId) {
    onSaveProfile(profileFromForm(profile, exam, f));
    setSaved(id);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setSaved(null), 2200);
  }

  const saveRow = (id: SaveId) => (
    <div className="tz-save-row">
      <Button icon="check" onClick={() => save(id)}>Save changes</Button>
      {saved === id && (
        <span className="tz-saved" role="status">
          <Icon name="check" size={15} /> Saved to your account
        </span>
      )}
    </div>
  );

  const togglePriority = (d: string) =>
    set({ priorityDomains: f.priorityDomains.includes(d) ? f.priorityDomains.filter((x) => x !== d) : [...f.priorityDomains, d] });

  let body: ReactNode;
  if (section === "Account") {
    body = (
      <>
        <Card title="Profile photo" line="This appears on your profile and the leaderboard.">
          <div style={{ display: "flex", alignItems: "center", gap: 14 }}>
            <Avatar initials={initialsOf(f.name || "You", "Y")} size={64} />
            <Button variant="secondary" size="sm" icon="upload">Upload</Button>
            <Button variant="ghost" size="sm">Remove</Button>
          </div>
        </Card>
        <Card title="Account details">
          <div className="tz-form-grid">
            <Field label="Full name">
              <input value={f.name} onChange={(e) => set({ name: e.target.value })} placeholder="Your full name" />
            </Field>
            <Field label="Email" hint="Contact support to change your sign-in email.">
              <input value={typeof profile.email === "string" ? profile.email : ""} readOnly disabled />
            </Field>
            <Field label="Current school">
              <input value={f.school} onChange={(e) => set({ school: e.target.value })} placeholder="Your high school" />
            </Field>
            <Field label="Graduation year">
              <input value={f.gradYear} onChange={(e) => set({ gradYear: e.target.value })} placeholder="2027" />
            </Field>
            <Field label="Phone">
              <input value={f.phone} onChange={(e) => set({ phone: e.target.value })} placeholder="(optional)" />
            </Field>
            <Field label="Time zone">
              <input value={f.timezone} onChange={(e) => set({ timezone: e.target.value })} placeholder="e.g. Pacific (PT)" />
            </Field>
          </div>
          {saveRow("account")}
        </Card>
      </>
    );
  } else if (section === "Goals & Target") {
    body = (
      <>
        <Card title="Score goal" line="Ivrel uses this to shape your study plan and pacing targets. SAT and ACT keep separate targets.">
          <div className="tz-form">
            <div className="tz-field">
              <span>Exam</span>
              <Choice label="Exam" options={["Digital SAT", "ACT"] as const} value={exam} onPick={onExamChange} />
              <small className="caption">Switch to set a target for each test — both plans run in parallel.</small>
            </div>
            <label className="tz-field">
              <span>Target {p.short} score</span>
              <span className="tz-slider-row">
                <input
                  type="range"
                  min={exam === "ACT" ? 10 : 1000}
                  max={exam === "ACT" ? 36 : 1600}
                  step={exam === "ACT" ? 1 : 10}
                  value={f.target}
                  onChange={(e) => set({ target: Number(e.target.value) })}
                  aria-label={`Target ${p.short} score`}
                />
                <output className="mono">{f.target}</output>
              </span>
            </label>
            <Field label="Test date" hint="Your plan is paced to this date (per exam).">
              <input type="date" value={f.testDate} onChange={(e) => set({ testDate: e.target.value })} />
            </Field>
          </div>
          {saveRow("goal")}
        </Card>
        <Card title="Weekly study goal" line="How much time you want to commit each week.">
          <label className="tz-field">
            <span>{f.hours} hours / week</span>
            <span className="tz-slider-row">
              <input type="range" min={1} max={20} step={1} value={f.hours} onChange={(e) => set({ hours: Number(e.target.value) })} aria-label="Weekly study hours" />
              <output className="mono">{f.hours}h</output>
            </span>
          </label>
          <div className="tz-field" style={{ marginTop: 14 }}>
            <span>Priority domains · {f.priorityDomains.length} selected</span>
            <small className="caption">Tap to choose what Ivrel front-loads in your {p.short} plan.</small>
            <div className="tz-chips">
              {p.domains.map((d) => (
                <button key={d.name} type="button" aria-pressed={f.priorityDomains.includes(d.name)} className={`tz-chip${f.priorityDomains.includes(d.name) ? " is-on" : ""}`} onClick={() => togglePriority(d.name)}>
                  {d.name}
                </button>
              ))}
            </div>
          </div>
          {saveRow("weekly")}
        </Card>
        <Card title="Diagnostic" line="Retake your Blueprint anytime to refresh your predicted score and weak-area map.">
          <Button variant="secondary" icon="refresh-cw" onClick={() => go("Full Tests")}>Retake Blueprint diagnostic</Button>
        </Card>
      </>
    );
  } else if (section === "Notifications") {
    body = (
      <>
        <Card title="Reminders" line="Stay on plan without checking the app.">
          <Toggle label="Daily study reminder" line="A nudge at your preferred time" on={f.switches.notifDaily} onFlip={() => flip("notifDaily")} />
          <Toggle label="Streak at risk" line="Alert if you're about to break a streak" on={f.switches.notifStreak} onFlip={() => flip("notifStreak")} />
          <Toggle label="Weekly progress report" line="Every Sunday, by email" on={f.switches.notifWeekly} onFlip={() => flip("notifWeekly")} />
          <Field label="Reminder time">
            <input type="time" defaultValue="18:00" />
          </Field>
        </Card>
        <Card title="Updates">
          <Toggle label="Score & analytics updates" line="When a new report is ready" on={f.switches.notifScore} onFlip={() => flip("notifScore")} />
          <Toggle label="Product news & tips" line="Occasional, never spammy" on={f.switches.notifNews} onFlip={() => flip("notifNews")} />
          {saveRow("notif")}
        </Card>
      </>
    );
  } else if (section === "Preferences") {
    body = (
      <>
        <Card title="Appearance">
          <div className="tz-setting-row">
            <span>
              <strong>Theme</strong>
              <span className="body-sm" style={{ display: "block" }}>Choose how Tarvelon looks</span>
            </span>
            <Choice label="Theme" options={["Light", "Dark", "System"] as const} value={f.theme} onPick={(theme) => set({ theme })} />
          </div>
          <Toggle label="Larger text" line="Increase question font size" on={f.switches.prefBigText} onFlip={() => flip("prefBigText")} />
        </Card>
        <Card title="Practice">
          <Toggle label="Show question timer" line="Display the countdown during practice" on={f.switches.prefTimer} onFlip={() => flip("prefTimer")} />
          <Toggle label="Sound effects" line="Feedback chimes on answers" on={f.switches.prefSound} onFlip={() => flip("prefSound")} />
          <div className="tz-setting-row">
            <span>
              <strong>Default difficulty</strong>
              <span className="body-sm" style={{ display: "block" }}>Where adaptive drills start</span>
            </span>
            <Choice label="Default difficulty" options={["Easy", "Medium", "Hard"] as const} value={f.difficulty} onPick={(difficulty) => set({ difficulty })} />
          </div>
          {saveRow("prefs")}
        </Card>
      </>
    );
  } else {
    body = (
      <>
        <Card title="Password">
          <div className="tz-form-grid">
            <Field label="Current password">
              <input type="password" defaultValue="secret" autoComplete="off" />
            </Field>
            <Field label="New password">
              <input type="password" autoComplete="new-password" />
            </Field>
            <Field label="Confirm new password">
              <input type="password" autoComplete="new-password" />
            </Field>
          </div>
          <div className="tz-save-row">
            <Button variant="secondary">Update password</Button>
          </div>
        </Card>
        <Card title="Active sessions">
          <div className="tz-setting-row">
            <span>
              <strong>Chrome on MacBook Air</strong>
              <span className="body-sm" style={{ display: "block" }}>San Francisco, CA · active now</span>
            </span>
            <Badge tone="success">This device</Badge>
          </div>
          <div className="tz-setting-row">
            <span>
              <strong>Tarvelon for iPhone</strong>
              <span className="body-sm" style={{ display: "block" }}>Last active 2 days ago</span>
            </span>
            <Button variant="ghost" size="sm">Sign out</Button>
          </div>
          <div className="tz-save-row">
            <Button variant="secondary" icon="log-out">Sign out of all devices</Button>
          </div>
        </Card>
        <section className="tz-card tz-danger">
          <h2 className="h4">Danger zone</h2>
          <p className="body-sm" style={{ margin: "4px 0 16px" }}>Permanently delete your account and all your data. This cannot be undone.</p>
          <div className="tz-setting-row">
            <span>
              <strong>Delete account</strong>
              <span className="body-sm" style={{ display: "block" }}>Removes your profile, scores, and history forever.</span>
            </span>
            <Button
              icon="trash-2"
              style={{ background: "var(--danger)", boxShadow: "none" }}
              onClick={() => {
                if (window.confirm(DELETE_CONFIRM)) onDeleteAccount();
              }}
            >
              Delete account
            </Button>
          </div>
        </section>
      </>
    );
  }

  return (
    <div className="tz-settings">
      <nav className="tz-settings-nav" aria-label="Settings sections">
        {SECTIONS.map((s) => (
          <button key={s.id} type="button" className={`tz-side-item${section === s.id ? " is-on" : ""}`} aria-current={section === s.id ? "true" : undefined} onClick={() => setSection(s.id)}>
            <Icon name={s.icon} size={17} /> {s.id}
          </button>
        ))}
      </nav>
      <div className="tz-settings-body">{body}</div>
    </div>
  );
}
