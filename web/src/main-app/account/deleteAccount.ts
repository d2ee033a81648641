// Account deletion through the service: the session's token proves who asks.
import type { ServiceApi } from "@/services/api";

export interface DeleteDeps {
  accessToken: () => Promise<string | null>;
  api: Pick<ServiceApi, "accountDelete">;
  /** Signs out and clears the root's state. */
  signOut: () => Promise<void>;
  alert: (text: string) => void;
  goHome: () => void;
}

export async function deleteAccount(d: DeleteDeps): Promise<void> {
  try {
    const token = await d.accessToken();
    if (!token) {
      d.alert("Please sign in again, then retry.");
      return;
    }
    const r = await d.api.accountDelete(token);
    if (!r.ok) {
      // an unreadable reply counts as an empty one: only its status matters
      if (r.failure.kind === "network") throw new Error("Failed to fetch");
      if (r.failure.kind !== "unreadable" || r.failure.status < 200 || r.failure.status >= 300) throw new Error("Failed to delete account");
    } else if (!r.value.deleted) {
      throw new Error(r.value.error || "Failed to delete account");
    }
    await d.signOut();
    d.alert("Your account and data have been permanently deleted.");
    d.goHome();
  } catch (e) {
    d.alert(`Could not delete account: ${e instanceof Error ? e.message : String(e)}`);
  }
}
