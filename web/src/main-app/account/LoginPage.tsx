"use client";
import { Eye, EyeOff } from "lucide-react";
import { useEffect, useId, useState, type FormEvent, type ReactNode } from "react";
import { trackEvent } from "@/shell/analytics";
import { authCallbackUrl, getBackend } from "@/services/backend";
import { Button, Logo } from "@/ui/kit";
import { afterSignIn, loginCheck, nextCount, normalizeEmail, type LoginMode } from "./loginChecks";
import "../shell/main-app.css";

function GoogleLogo() {
  return (
    <svg width="18" height="18" viewBox="0 0 48 48" aria-hidden="true">
      <path fill="#EA4335" d="M24 9.5c3.5 0 6.6 1.2 9.1 3.6l6.8-6.8C35.8 2.4 30.3 0 24 0 14.6 0 6.6 5.4 2.7 13.3l7.9 6.1C12.5 13.6 17.8 9.5 24 9.5z" />
      <path fill="#4285F4" d="M46.5 24.5c0-1.6-.1-3.1-.4-4.5H24v9h12.7c-.6 3-2.3 5.5-4.8 7.2l7.7 6c4.5-4.2 6.9-10.3 6.9-17.7z" />
      <path fill="#FBBC05" d="M10.6 28.6c-.5-1.4-.8-3-.8-4.6s.3-3.2.8-4.6l-7.9-6.1C1 16.6 0 20.2 0 24s1 7.4 2.7 10.7l7.9-6.1z" />
      <path fill="#34A853" d="M24 48c6.5 0 11.9-2.1 15.9-5.8l-7.7-6c-2.2 1.5-5 2.3-8.2 2.3-6.2 0-11.5-4.1-13.4-9.8l-7.9 6.1C6.6 42.6 14.6 48 24 48z" />
    </svg>
  );
}

function PasswordField({ label, value, onChange, shown, onToggle, extra }: { label: string; value: string; onChange: (v: string) => void; shown: boolean; onToggle: () => void; extra?: ReactNode }) {
  const id = useId();
  return (
    <div className="tz-field">
      <span style={{ justifyContent: "space-between" }}>
        <label htmlFor={id}>{label}</label>
        {extra}
      </span>
      <span style={{ position: "relative", display: "flex" }}>
        <input id={id} type={shown ? "text" : "password"} value={value} onChange={(e) => onChange(e.target.value)} style={{ flex: 1, paddingRight: 44 }} />
        <button type="button" className="tz-plain" onClick={onToggle} aria-label={shown ? "Hide password" : "Show password"} style={{ position: "absolute", right: 12, top: "50%", transform: "translateY(-50%)", color: "var(--fg-subtle)" }}>
          {shown ? <EyeOff size={17} aria-hidden="true" /> : <Eye size={17} aria-hidden="true" />}
        </button>
      </span>
    </div>
  );
}

/** The standalone "/login": signs in and up directly at the backend, then continues to `next`. */
export function LoginPage() {
  const [mode, setMode] = useState<LoginMode>("signin");
  const [firstName, setFirstName] = useState("");
  const [lastName, setLastName] = useState("");
  const [phone, setPhone] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [showPw, setShowPw] = useState(false);
  const [showConfirm, setShowConfirm] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [info, setInfo] = useState("");
  const [count, setCount] = useState(1247);

  useEffect(() => {
    const t = window.setInterval(() => setCount((c) => nextCount(c)), 2800);
    return () => window.clearInterval(t);
  }, []);

  function switchTo(m: LoginMode) {
    setMode(m);
    setError("");
    setInfo("");
    setFirstName("");
    setLastName("");
    setPhone("");
    setConfirm("");
  }

  async function submit(e: FormEvent) {
    e.preventDefault();
    setError("");
    setInfo("");
    const failed = loginCheck(mode, { email, password, firstName, confirm });
    if (failed) {
      setError(failed);
      return;
    }
    setBusy(true);
    try {
      const auth = getBackend().auth;
      const address = normalizeEmail(email);
      if (mode === "signin") {
        const { error: err } = await auth.signInWithPassword({ email: address, password });
        if (err) {
          setError(err.message);
          return;
        }
        window.location.assign(afterSignIn(window.location.search));
        return;
      }
      const first = firstName.trim();
      const last = lastName.trim();
      const { error: err } = await auth.signUp({
        email: address,
        password,
        options: {
          emailRedirectTo: authCallbackUrl(),
          data: { full_name: `${first} ${last}`.trim(), first_name: first, last_name: last, phone: phone.trim() },
        },
      });
      if (err) {
        setError(err.message);
        return;
      }
      trackEvent("sign_up", { method: "email" });
      switchTo("signin");
      setInfo("Check your email to confirm your account, then sign in.");
    } catch {
      setError("Something went wrong. Please try again.");
    } finally {
      setBusy(false);
    }
  }

  async function google() {
    setError("");
    try {
      const { error: err } = await getBackend().auth.signInWithOAuth({ provider: "google", options: { redirectTo: authCallbackUrl() } });
      if (err) setError(err.message);
    } catch {
      setError("Google sign-in is unavailable right now.");
    }
  }

  return (
    <div className="tz-login">
      <aside className="tz-login-aside">
        <a href="/" className="tz-login-back">← Back to home</a>
        <div>
          <h1 className="display-2" style={{ color: "#fff", margin: 0 }}>
            Sign in.
            <br />
            <span style={{ color: "var(--cyan-400)" }}>Skip the plateau.</span>
          </h1>
          <ul className="tz-login-claims">
            <li><strong>+140</strong> average points gained after six weeks of adaptive practice</li>
            <li><strong>17 min</strong> Blueprint diagnostic maps every domain</li>
            <li><strong>4,000+</strong> original questions, each with a worked explanation</li>
          </ul>
        </div>
        <Logo dark height={26} />
      </aside>
      <main className="tz-login-main">
        <div className="tz-auth-card">
          <div className="tz-segment" role="tablist" aria-label="Sign in or sign up" style={{ marginBottom: 22 }}>
            <button type="button" role="tab" aria-selected={mode === "signin"} className={mode === "signin" ? "is-on" : ""} onClick={() => switchTo("signin")}>Sign In</button>
            <button type="button" role="tab" aria-selected={mode === "signup"} className={mode === "signup" ? "is-on" : ""} onClick={() => switchTo("signup")}>Start Free</button>
          </div>
          <button type="button" className="tz-btn tz-secondary" onClick={google} style={{ width: "100%", display: "flex", alignItems: "center", justifyContent: "center", gap: 10, padding: "11px 20px", borderRadius: "var(--radius-md)", border: "1px solid var(--border-strong)", background: "#fff", font: "inherit", fontWeight: 600, cursor: "pointer" }}>
            <GoogleLogo /> Continue with Google
          </button>
          <div className="tz-or"><span>or</span></div>
          <form className="tz-form" onSubmit={submit} noValidate>
            {mode === "signup" && (
              <div className="tz-two">
                <label className="tz-field">
                  <span>First Name *</span>
                  <input value={firstName} onChange={(e) => setFirstName(e.target.value)} placeholder="First name" autoComplete="given-name" />
                </label>
                <label className="tz-field">
                  <span>Last Name</span>
                  <input value={lastName} onChange={(e) => setLastName(e.target.value)} placeholder="Last name" autoComplete="family-name" />
                </label>
              </div>
            )}
            {mode === "signup" && (
              <label className="tz-field">
                <span>Phone Number</span>
                <input value={phone} onChange={(e) => setPhone(e.target.value)} placeholder="+1 (555) 000-0000" autoComplete="tel" />
              </label>
            )}
            <label className="tz-field">
              <span>Email *</span>
              <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} placeholder="you@school.edu" autoComplete="email" />
            </label>
            <PasswordField
              label="Password *"
              value={password}
              onChange={setPassword}
              shown={showPw}
              onToggle={() => setShowPw(!showPw)}
              extra={<a href="/auth/forgot-password" className="tz-link" style={{ fontSize: 13 }}>Forgot?</a>}
            />
            {mode === "signup" && (
              <PasswordField label="Confirm Password *" value={confirm} onChange={setConfirm} shown={showConfirm} onToggle={() => setShowConfirm(!showConfirm)} />
            )}
            {error && <p className="tz-field-error" role="alert">{error}</p>}
            {info && <p className="tz-info-box" role="status">{info}</p>}
            <Button type="submit" full disabled={busy}>
              {busy ? "Just a sec…" : mode === "signin" ? "Sign In →" : "Start Free →"}
            </Button>
          </form>
          <p className="body-sm" style={{ marginTop: 18 }}>
            <strong className="mono" data-testid="live-count">{count.toLocaleString("en-US")}</strong> students prepping right now. Every day you wait is a question they&apos;ve seen and you haven&apos;t.
          </p>
          <p className="caption" style={{ marginTop: 18 }}>Secured by 256-bit encryption. We never see your password.</p>
          <p className="caption">Not affiliated with or endorsed by the College Board.</p>
        </div>
      </main>
    </div>
  );
}
