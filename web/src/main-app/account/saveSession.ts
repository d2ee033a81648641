// Saving a result against a backend whose table may be older than the app: an insert that
// names an unknown column is retried without that column, at most eight inserts in all.

export const MAX_INSERTS = 8;

export type InsertFn = (record: Record<string, unknown>) => Promise<{ error: { message: string } | null }>;

export interface SaveDeps {
  insert: InsertFn;
  reload: () => Promise<void>;
  alert: (text: string) => void;
  log: (...args: unknown[]) => void;
}

/** The column an unknown-column message names, when the record has a key of exactly that name. */
export function removableColumn(message: string, record: Record<string, unknown>): string | null {
  for (const key of Object.keys(record)) {
    if (message.includes(`find the '${key}' column`)) return key;
  }
  return null;
}

/** Inserts the record, stripping named unknown columns; returns the error that remains, if any. */
export async function insertStripping(record: Record<string, unknown>, insert: InsertFn): Promise<string | null> {
  let current = { ...record };
  let remaining: string | null = null;
  for (let attempt = 0; attempt < MAX_INSERTS; attempt++) {
    const { error } = await insert(current);
    if (!error) return null;
    remaining = error.message;
    const column = removableColumn(error.message, current);
    if (!column) break;
    const { [column]: _dropped, ...rest } = current;
    current = rest;
  }
  return remaining;
}

export const saveFailedAlert = (message: string) => `Heads up: your result could not be saved (${message}).`;

/** The root's save: insert for the user, tell the student when it failed, reload the list either way. */
export async function saveSessionRecord(userId: string | null | undefined, record: Record<string, unknown>, deps: SaveDeps): Promise<void> {
  if (!userId) return;
  try {
    const message = await insertStripping({ ...record, user_id: userId }, deps.insert);
    if (message !== null) {
      deps.log("[Tarvelon] save session failed:", message);
      deps.alert(saveFailedAlert(message));
    }
    await deps.reload();
  } catch (e) {
    deps.log("[Tarvelon] save session error:", e);
  }
}
