// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { ErrorGuard } from "./ErrorScreen";

afterEach(cleanup);

function Broken(): never {
  throw new Error("view exploded");
}

it("a drawing error replaces the app with the error screen and is logged", () => {
  const log = vi.spyOn(console, "error").mockImplementation(() => {});
  render(
    <ErrorGuard>
      <Broken />
    </ErrorGuard>,
  );
  expect(screen.getByText("Something went wrong.")).toBeTruthy();
  expect(screen.getByText("The app hit an unexpected error. Reloading usually fixes it.")).toBeTruthy();
  expect(screen.getByRole("button", { name: "Reload" })).toBeTruthy();
  expect(screen.getByRole("button", { name: "Back to home" })).toBeTruthy();
  expect(screen.getByText("view exploded").tagName).toBe("PRE");
  expect(log.mock.calls.some((c) => c[0] === "Tarvelon app error:" && (c[1] as Error).message === "view exploded")).toBe(true);
  log.mockRestore();
});
