"use client";
import type { User } from "@supabase/supabase-js";
import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Profile, SessionRecord } from "@/domain/stats";
import { serviceApi } from "@/services/api";
import { getBackend } from "@/services/backend";
import { sessionTables } from "@/services/tables";
import { ErrorGuard } from "../shell/ErrorScreen";
import { deleteAccount } from "./deleteAccount";
import { LoadingView } from "./LoadingView";
import { saveSessionRecord } from "./saveSession";
import { SignInView } from "./SignInView";
import "../shell/main-app.css";

export type Phase = "loading" | "auth" | "app";

/** Time the student waits for a slow backend before the sign-in view shows. */
export const START_WATCH_MS = 7000;

const goHome = () => window.location.assign("/");

// The shell and its views are most of the page's code: the sign-in view draws without them.
const loadShell = () => import("../shell/Shell");
const Shell = lazy(() => loadShell().then((m) => ({ default: m.Shell })));

export function MainAppRoot() {
  const client = useMemo(() => getBackend(), []);
  const tables = useMemo(() => sessionTables(() => client), [client]);
  const [phase, setPhase] = useState<Phase>("loading");
  const [user, setUser] = useState<User | null>(null);
  const [profile, setProfile] = useState<Profile | null>(null);
  const [sessions, setSessions] = useState<SessionRecord[]>([]);
  const phaseRef = useRef<Phase>("loading");
  const userRef = useRef<User | null>(null);
  phaseRef.current = phase;
  userRef.current = user;

  const loadSessions = useCallback(
    async (userId: string) => {
      try {
        const r = await tables.latest50(userId);
        setSessions(r.error ? [] : r.data);
      } catch {
        setSessions([]);
      }
    },
    [tables],
  );

  const load = useCallback(async () => {
    try {
      const { data } = await client.auth.getSession();
      const u = data.session?.user;
      if (!u) {
        setPhase("auth");
        return;
      }
      setUser(u);
      userRef.current = u;
      setProfile({ ...(u.user_metadata ?? {}) });
      await loadSessions(u.id);
      setPhase("app");
    } catch (e) {
      console.error("Tarvelon auth load failed:", e);
      setPhase("auth");
    }
  }, [client, loadSessions]);

  const clear = useCallback(() => {
    setUser(null);
    userRef.current = null;
    setProfile(null);
    setSessions([]);
    setPhase("auth");
  }, []);

  useEffect(() => {
    void load();
    const timer = window.setTimeout(() => {
      if (phaseRef.current === "loading") setPhase("auth");
    }, START_WATCH_MS);
    const { data } = client.auth.onAuthStateChange((event) => {
      // the client holds a lock while it notifies: read the session after it is released
      if (event === "SIGNED_IN" || event === "TOKEN_REFRESHED") window.setTimeout(() => void load(), 0);
      else if (event === "SIGNED_OUT") clear();
    });
    return () => {
      window.clearTimeout(timer);
      try {
        data.subscription.unsubscribe();
      } catch {
        // already gone
      }
    };
  }, [client, load, clear]);

  const onSaveProfile = useCallback(
    async (p: Profile) => {
      const next = { ...p, onboarded: true };
      setProfile(next);
      try {
        await client.auth.updateUser({ data: next });
      } catch {
        // the shown profile stays until the next load
      }
    },
    [client],
  );

  const onSaveSession = useCallback(
    (record: Record<string, unknown>) =>
      saveSessionRecord(userRef.current?.id, record, {
        insert: (r) => tables.insert(r as never),
        reload: () => loadSessions(userRef.current!.id),
        alert: (t) => window.alert(t),
        log: (...a) => console.error(...a),
      }),
    [tables, loadSessions],
  );

  const onSignOut = useCallback(async () => {
    try {
      await client.auth.signOut();
    } catch {
      // signed out locally whatever the backend said
    }
    clear();
  }, [client, clear]);

  const onDeleteAccount = useCallback(
    () =>
      deleteAccount({
        accessToken: async () => (await client.auth.getSession()).data.session?.access_token ?? null,
        api: serviceApi(),
        signOut: onSignOut,
        alert: (t) => window.alert(t),
        goHome,
      }),
    [client, onSignOut],
  );

  useEffect(() => {
    // fetch the shell's code while the student types
    if (phase === "auth") void loadShell().catch(() => undefined);
  }, [phase]);

  if (phase === "loading") return <LoadingView />;
  if (phase === "auth" || !user) return <SignInView onAuthed={load} onHome={goHome} />;
  return (
    <div className="tz-app-frame">
      <ErrorGuard>
        <Suspense fallback={<LoadingView />}>
          <Shell
            user={user}
            profile={profile ?? {}}
            sessions={sessions}
            onSignOut={onSignOut}
            onSaveProfile={onSaveProfile}
            onSaveSession={onSaveSession}
            onDeleteAccount={onDeleteAccount}
            onExit={goHome}
          />
        </Suspense>
      </ErrorGuard>
    </div>
  );
}
