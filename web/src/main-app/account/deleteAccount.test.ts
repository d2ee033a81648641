import { describe, expect, it, vi } from "vitest";
import type { ServiceReply } from "@/services/api";
import { deleteAccount } from "./deleteAccount";

type Reply = ServiceReply<{ deleted: boolean; error?: string }>;

function run(token: string | null, reply: Reply) {
  const d = {
    accessToken: async () => token,
    api: { accountDelete: vi.fn(async () => reply) },
    signOut: vi.fn(async () => {}),
    alert: vi.fn(),
    goHome: vi.fn(),
  };
  return deleteAccount(d).then(() => d);
}

describe("account deletion", () => {
  it.each([
    { name: "no session", token: null, reply: { ok: true, status: 200, value: { deleted: true } }, alert: "Please sign in again, then retry.", out: false },
    { name: "deleted", token: "t", reply: { ok: true, status: 200, value: { deleted: true } }, alert: "Your account and data have been permanently deleted.", out: true },
    { name: "deleted, unreadable reply", token: "t", reply: { ok: false, failure: { kind: "unreadable", status: 204 } }, alert: "Your account and data have been permanently deleted.", out: true },
    { name: "refused with a reason", token: "t", reply: { ok: true, status: 401, value: { deleted: false, error: "Invalid token" } }, alert: "Could not delete account: Invalid token", out: false },
    { name: "refused, unreadable reply", token: "t", reply: { ok: false, failure: { kind: "unreadable", status: 500 } }, alert: "Could not delete account: Failed to delete account", out: false },
    { name: "service unreachable", token: "t", reply: { ok: false, failure: { kind: "network" } }, alert: "Could not delete account: Failed to fetch", out: false },
  ] as { name: string; token: string | null; reply: Reply; alert: string; out: boolean }[])("$name", async ({ token, reply, alert, out }) => {
    const d = await run(token, reply);
    expect(d.alert).toHaveBeenCalledWith(alert);
    expect(d.alert).toHaveBeenCalledTimes(1);
    expect(d.signOut).toHaveBeenCalledTimes(out ? 1 : 0);
    expect(d.goHome).toHaveBeenCalledTimes(out ? 1 : 0);
    if (token) expect(d.api.accountDelete).toHaveBeenCalledWith("t");
  });
});
