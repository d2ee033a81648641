"use client";
import { useState, type FormEvent } from "react";
import { serviceApi } from "@/services/api";
import { authCallbackUrl, getBackend } from "@/services/backend";
import { Button, Logo } from "@/ui/kit";
import { ScoreReport } from "@/ui/ScoreReport";

type Mode = "signin" | "signup";

const TEXTS: Record<Mode, { eyebrow: string; heading: string; line: string; submit: string }> = {
  signup: {
    eyebrow: "Create your account",
    heading: "Let's build your blueprint.",
    line: "Your progress, scores, and plan are saved to your account — on any device.",
    submit: "Create account",
  },
  signin: {
    eyebrow: "Welcome back",
    heading: "Sign in to Tarvelon.",
    line: "Your data is scored to your account, not this device.",
    submit: "Sign in",
  },
};

export const EXISTING_ACCOUNT = "That email already has an account — check your password.";

/** Main-app sign-in: the service creates accounts, then a password sign-in follows at once. */
export function SignInView({ onAuthed, onHome }: { onAuthed: () => void | Promise<void>; onHome: () => void }) {
  const [mode, setMode] = useState<Mode>("signin");
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const t = TEXTS[mode];

  async function submit(e: FormEvent) {
    e.preventDefault();
    setError("");
    setBusy(true);
    try {
      const auth = getBackend().auth;
      let existing = false;
      if (mode === "signup") {
        const r = await serviceApi().authSignup({ email, password, name });
        const reply = r.ok ? r.value : { existing: false, error: undefined };
        const status = r.ok ? r.status : r.failure.kind === "unreadable" ? r.failure.status : 0;
        if (!r.ok && r.failure.kind === "network") throw new Error("");
        existing = reply.existing;
        if ((status < 200 || status >= 300) && !existing) throw new Error(reply.error || "Could not create your account.");
      }
      const { error: signInError } = await auth.signInWithPassword({ email, password });
      if (signInError) throw new Error(existing ? EXISTING_ACCOUNT : signInError.message);
      await onAuthed();
    } catch (err) {
      setError((err instanceof Error && err.message) || "Something went wrong. Try again.");
    } finally {
      setBusy(false);
    }
  }

  async function google() {
    try {
      const { error: e } = await getBackend().auth.signInWithOAuth({ provider: "google", options: { redirectTo: authCallbackUrl("/app") } });
      if (e) setError("Google sign-in needs to be enabled in Supabase → Auth → Providers.");
    } catch {
      setError("Google sign-in is unavailable right now.");
    }
  }

  const switchMode = () => {
    setMode(mode === "signin" ? "signup" : "signin");
    setError("");
  };

  return (
    <div className="tz-auth">
      <div className="tz-auth-form-col">
        <div className="tz-auth-card">
          <button type="button" className="tz-plain" onClick={onHome} aria-label="Home">
            <Logo height={30} />
          </button>
          <p className="overline" style={{ marginTop: 28 }}>{t.eyebrow}</p>
          <h1 className="h2" style={{ margin: "6px 0 8px" }}>{t.heading}</h1>
          <p className="body-sm" style={{ marginBottom: 22 }}>{t.line}</p>
          <Button variant="secondary" full icon="chrome" onClick={google}>
            Continue with Google
          </Button>
          <div className="tz-or"><span>or</span></div>
          <form onSubmit={submit} className="tz-form">
            {mode === "signup" && (
              <label className="tz-field">
                <span>Full name</span>
                <input value={name} onChange={(e) => setName(e.target.value)} placeholder="Your full name" required autoComplete="name" />
              </label>
            )}
            <label className="tz-field">
              <span>Email</span>
              <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} placeholder="you@school.edu" required autoComplete="email" />
            </label>
            <label className="tz-field">
              <span>Password</span>
              <input
                type="password"
                value={password}
                onChange={(e) => setPassword(e.target.value)}
                placeholder="••••••••"
                required
                minLength={6}
                autoComplete={mode === "signup" ? "new-password" : "current-password"}
              />
            </label>
            {error && <div className="tz-error-box" role="alert">{error}</div>}
            <Button type="submit" full disabled={busy}>
              {busy ? "Please wait…" : t.submit}
            </Button>
          </form>
          <p className="body-sm" style={{ marginTop: 18, textAlign: "center" }}>
            {mode === "signin" ? "Don't have an account? " : "Already have an account? "}
            <button type="button" className="tz-link" onClick={switchMode}>
              {mode === "signin" ? "Create one" : "Sign in"}
            </button>
          </p>
        </div>
      </div>
      <aside className="tz-auth-aside tz-hide-sm" aria-hidden="true">
        <div style={{ maxWidth: 380 }}>
          <ScoreReport exam="Digital SAT" />
          <p className="tz-auth-quote">“Every test you take is scored to your account and feeds your plan.”</p>
          <p style={{ color: "var(--neutral-400)", fontSize: 14 }}>Your prep, on every device.</p>
        </div>
      </aside>
    </div>
  );
}
