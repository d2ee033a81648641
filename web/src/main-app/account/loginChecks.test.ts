import { describe, expect, it } from "vitest";
import { afterSignIn, loginCheck, nextCount, normalizeEmail } from "./loginChecks";

const ok = { email: "ada@school.edu", password: "secret1", firstName: "Ada", confirm: "secret1" };

describe("login page checks", () => {
  it.each([
    { mode: "signin", f: ok, msg: null },
    { mode: "signin", f: { ...ok, email: "  Ada@School.EDU " }, msg: null },
    { mode: "signin", f: { ...ok, email: "ada@school" }, msg: "Enter a valid email address." },
    { mode: "signin", f: { ...ok, email: "a da@x.io" }, msg: "Enter a valid email address." },
    { mode: "signup", f: { ...ok, password: "12345", firstName: "" }, msg: "Password must be at least 6 characters." },
    { mode: "signup", f: { ...ok, firstName: "  " }, msg: "First name is required." },
    { mode: "signup", f: { ...ok, confirm: "secret2" }, msg: "Passwords do not match." },
    { mode: "signin", f: { ...ok, firstName: "", confirm: "x" }, msg: null },
  ] as const)("$mode $f.email / $f.password → $msg", ({ mode, f, msg }) => {
    expect(loginCheck(mode, f)).toBe(msg);
  });

  it("e-mail is trimmed and lower-cased; next defaults to the dashboard; the counter moves by −2..+2", () => {
    expect(normalizeEmail("  Ada@School.EDU ")).toBe("ada@school.edu");
    expect(afterSignIn("?next=/history")).toBe("/history");
    expect(afterSignIn("")).toBe("/dashboard");
    for (const away of ["?next=https://evil.example", "?next=//evil.example", "?next=/\\evil.example"]) expect(afterSignIn(away)).toBe("/dashboard");
    expect([0, 0.2, 0.5, 0.99].map((r) => nextCount(100, () => r))).toEqual([98, 99, 100, 102]);
  });
});
