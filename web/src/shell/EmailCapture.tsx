"use client";
import { Loader2, Mail, X } from "lucide-react";
import { useEffect, useState, type FormEvent } from "react";
import { DISMISSED_KEY, SUBSCRIBED_KEY, emailBoxVisibility, emailError } from "./emailBox";

type Phase = "hidden" | "idle" | "loading" | "success";

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function EmailCapture({
  variant = "banner",
  title = "Get free SAT tips every week",
  subtitle = "Join 3,000+ students. Free strategies, score tips, and study plans — every Monday.",
}: {
  variant?: string;
  title?: string;
  subtitle?: string;
}) {
  const [phase, setPhase] = useState<Phase>("hidden");
  const [email, setEmail] = useState("");
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    const s = storage();
    const v = emailBoxVisibility(s?.getItem(SUBSCRIBED_KEY) ?? null, s?.getItem(DISMISSED_KEY) ?? null, Date.now());
    if (v.clearDismissal) s?.removeItem(DISMISSED_KEY);
    setPhase(v.show ? "idle" : "hidden");
  }, []);

  if (phase === "hidden") return null;

  const dismiss = () => {
    setPhase("hidden");
    storage()?.setItem(DISMISSED_KEY, String(Date.now()));
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setError(null);
    const problem = emailError(email);
    if (problem) {
      setError(problem);
      return;
    }
    setPhase("loading");
    try {
      const { serviceApi } = await import("@/services/api");
      await serviceApi().newsletter(email, variant);
    } catch {
      // the visitor sees the success state whatever the service did
    }
    setPhase("success");
    storage()?.setItem(SUBSCRIBED_KEY, "true");
  };

  const banner = variant === "banner";
  return (
    <section className={`tz-email tz-email-${banner ? "banner" : "inline"}`} aria-label="Newsletter">
      {phase === "success" ? (
        <div className="tz-email-success" role="status">
          <strong>You&apos;re in!</strong>
          <span>Check your inbox for a confirmation. See you next Monday 🎉</span>
        </div>
      ) : (
        <>
          <button type="button" className="tz-email-dismiss" aria-label="Dismiss" onClick={dismiss}>
            <X size={18} aria-hidden="true" />
          </button>
          <div className="tz-email-icon" aria-hidden="true">
            <Mail size={20} />
          </div>
          <h3 className="tz-email-title">{title}</h3>
          <p className="tz-email-sub">{subtitle}</p>
          <form className="tz-email-form" onSubmit={submit} noValidate>
            <input
              type="email"
              name="email"
              aria-label="Email address"
              placeholder="you@lincolnhigh.edu"
              value={email}
              disabled={phase === "loading"}
              aria-invalid={error ? true : undefined}
              onChange={(e) => {
                setEmail(e.target.value);
                if (error) setError(null);
              }}
            />
            <button type="submit" className="tz-btn tz-primary" disabled={phase === "loading"}>
              {phase === "loading" ? (
                <>
                  <Loader2 size={16} className="tz-spin" aria-hidden="true" /> Subscribing…
                </>
              ) : (
                "Subscribe"
              )}
            </button>
          </form>
          {error && (
            <p className="tz-email-error" role="alert">
              {error}
            </p>
          )}
          <p className="tz-email-fine">Free forever. Unsubscribe anytime. No spam.</p>
        </>
      )}
    </section>
  );
}
