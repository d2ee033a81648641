// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { OfflineCalculator } from "./OfflineCalculator";

afterEach(cleanup);

const input = (n: number) => screen.getByLabelText(`Expression ${n}`) as HTMLInputElement;
const type = (n: number, text: string) => fireEvent.change(input(n), { target: { value: text } });
const lines = () => [...screen.getByTestId("offline-plot").querySelectorAll("svg path.oc-line")];
const row = (n: number) => input(n).closest("li")!;
// The x-axis labels as numbers (d3 writes minus as U+2212).
const xTicks = () =>
  [...screen.getByTestId("offline-plot").querySelectorAll(".x.axis .tick text")].map((t) => Number(t.textContent!.replace("−", "-")));

describe("OfflineCalculator", () => {
  it("plots functions of x in their own colours, shows constants and uses assignments in later rows", () => {
    render(<OfflineCalculator />);
    expect(screen.getByTestId("offline-calculator").querySelector("svg")).not.toBeNull();
    expect(lines()).toHaveLength(0);

    type(1, "y = x^2 - 3");
    fireEvent.click(screen.getByText("Add expression"));
    type(2, "3*4+2");
    fireEvent.keyDown(input(2), { key: "Enter" });
    expect(document.activeElement).toBe(input(3));
    type(3, "a = 2");
    fireEvent.click(screen.getByText("Add expression"));
    type(4, "a x^2");
    fireEvent.click(screen.getByText("Add expression"));
    type(5, "f(x)=sin(x)");

    expect(within(row(2)).getByText("= 14")).toBeTruthy();
    expect(within(row(3)).getByText("a = 2")).toBeTruthy();
    const plotted = lines().map((p) => p.getAttribute("class")!.match(/oc-c\d/)![0]);
    expect(plotted).toHaveLength(3);
    expect(new Set(plotted).size).toBe(3);
    expect(lines().every((p) => (p.getAttribute("d") ?? "").length > 10)).toBe(true);
  });

  it("shows an error on a bad row without losing the others, and removing a row takes its line away", () => {
    render(<OfflineCalculator />);
    type(1, "2x + 1");
    fireEvent.click(screen.getByText("Add expression"));
    type(2, "2 +");
    expect(within(row(2)).getByRole("alert").textContent).toMatch(/unexpected/i);
    fireEvent.click(screen.getByText("Add expression"));
    type(3, "b x");
    expect(within(row(3)).getByRole("alert").textContent).toBe("b is not defined");
    expect(lines()).toHaveLength(1);

    fireEvent.click(screen.getByRole("button", { name: "Remove row 1" }));
    expect(lines()).toHaveLength(0);
    expect(input(1).value).toBe("2 +");
  });

  it("zooms in and out around the centre and resets, keeping the plotted rows", () => {
    render(<OfflineCalculator />);
    type(1, "x");
    const widest = () => Math.max(...xTicks().map(Math.abs));
    expect(widest()).toBe(10);
    fireEvent.click(screen.getByRole("button", { name: "Zoom in" }));
    expect(widest()).toBeLessThanOrEqual(5);
    fireEvent.click(screen.getByRole("button", { name: "Zoom out" }));
    fireEvent.click(screen.getByRole("button", { name: "Zoom out" }));
    expect(widest()).toBeGreaterThanOrEqual(15);
    type(1, "2x");
    expect(widest()).toBeGreaterThanOrEqual(15);
    fireEvent.click(screen.getByRole("button", { name: "Reset view" }));
    expect(widest()).toBe(10);
    expect(lines()).toHaveLength(1);
  });
});
