// The backend client (auth and the two tables), one per page.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { settings } from "./settings";

// The desktop host serves pages under a custom scheme that keeps no cookies, so the session
// lives in the web view's local storage (persisted per origin like the rest of its storage).
export const SESSION_STORAGE_KEY = "tarvelon_auth_session";

let client: SupabaseClient | null = null;

export function makeBackendClient(url: string, key: string, storage?: Storage): SupabaseClient {
  return createClient(url, key, {
    auth: {
      storage,
      storageKey: SESSION_STORAGE_KEY,
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: true,
    },
  });
}

function browserStorage(): Storage | undefined {
  try {
    return typeof window !== "undefined" ? window.localStorage : undefined;
  } catch {
    return undefined;
  }
}

export function getBackend(): SupabaseClient {
  client ??= makeBackendClient(settings.backendUrl, settings.backendKey, browserStorage());
  return client;
}

export interface BackendError {
  message: string;
}

export interface BackendResult<T> {
  data: T;
  error: BackendError | null;
}

/** Backend calls report failures as an error next to empty data; thrown exceptions become the same. */
export async function guarded<T>(
  empty: T,
  run: () => PromiseLike<{ data: unknown; error: { message: string } | null }>,
): Promise<BackendResult<T>> {
  try {
    const { data, error } = await run();
    if (error) return { data: empty, error: { message: error.message } };
    return { data: (data ?? empty) as T, error: null };
  } catch (e) {
    return { data: empty, error: { message: e instanceof Error ? e.message : String(e) } };
  }
}

export async function currentUser(c: SupabaseClient = getBackend()) {
  try {
    const { data } = await c.auth.getUser();
    return data.user ?? null;
  } catch {
    return null;
  }
}

export async function signOut(c: SupabaseClient = getBackend()): Promise<void> {
  try {
    await c.auth.signOut();
  } catch {
    // the caller reloads the page whatever happened
  }
}

/** The address external sign-in returns to. */
export function authCallbackUrl(next?: string): string {
  const origin = typeof window !== "undefined" ? window.location.origin : settings.siteUrl;
  return `${origin}/auth/callback${next ? `?next=${next}` : ""}`;
}
