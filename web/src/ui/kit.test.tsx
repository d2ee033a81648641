// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ICONS, Icon } from "./Icon";
import { Avatar, Badge, Button, CountUp, Logo, Ring, ringGeometry } from "./kit";
import { countUpValue, formatCount } from "./count";
import { initiallyVisible } from "./visible";
import { ScoreReport } from "./ScoreReport";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("Icon", () => {
  it("offers all 87 names and draws circle for an unknown one", () => {
    expect(Object.keys(ICONS)).toHaveLength(87);
    const { container } = render(<><Icon name="no-such-icon" /><Icon name="circle" /></>);
    const [unknown, circle] = container.querySelectorAll("svg");
    expect(unknown.getAttribute("data-icon")).toBe("circle");
    expect(unknown.innerHTML).toBe(circle.innerHTML);
    expect(unknown.getAttribute("width")).toBe("18");
    expect(unknown.getAttribute("stroke-width")).toBe("1.75");
  });
});

describe("kit components", () => {
  it("Avatar with src shows the picture and no initials", () => {
    const { container } = render(<><Avatar initials="AB" src="/p.png" /><Avatar initials="CD" /></>);
    const [withSrc, plain] = container.children;
    expect(withSrc.querySelector("img")).not.toBeNull();
    expect(withSrc.textContent).toBe("");
    expect(plain.textContent).toBe("CD");
  });

  it("Ring: 0 % draws only the track, 100 % a full circle", () => {
    const zero = render(<Ring pct={0} />).container;
    expect(zero.querySelectorAll("circle")).toHaveLength(1);
    cleanup();
    const full = render(<Ring pct={100} size={132} stroke={15} />).container;
    const arc = full.querySelector(".tz-ring-arc")!;
    expect(arc.getAttribute("r")).toBe("58.5");
    expect(Number(arc.getAttribute("stroke-dashoffset"))).toBe(0);
    expect(ringGeometry(25, 100, 10).offset).toBeCloseTo(ringGeometry(25, 100, 10).circumference * 0.75);
  });

  it("Button carries its classes and Badge its icon", () => {
    const { container } = render(<><Button variant="secondary" icon="plus">Add</Button><Badge icon="check">ok</Badge></>);
    expect(container.querySelector("button")!.className).toBe("tz-btn tz-secondary");
    expect(container.querySelectorAll("svg")).toHaveLength(2);
  });

  it("Logo white variant writes the word in white", () => {
    const { container } = render(<Logo dark height={40} />);
    const word = container.querySelectorAll("span")[1];
    expect(word.textContent).toBe("Tarvelon");
    expect(word.style.color).toBe("rgb(255, 255, 255)");
    expect(container.querySelector("rect")!.getAttribute("fill")).toBe("#ffffff");
  });

  it("score report card for each exam", () => {
    const sat = render(<ScoreReport exam="Digital SAT" />).container.textContent!;
    expect(sat).toContain("1540");
    expect(sat).toContain("R&W");
    expect(sat).toContain("+140 pts");
    cleanup();
    const act = render(<ScoreReport exam="ACT" />).container.textContent!;
    expect(act).toContain("34/36");
    expect(act).toContain("Science");
    expect(act).toContain("+8 pts");
  });
});

describe("count-up", () => {
  it("eases and formats", () => {
    expect(countUpValue(100, 0)).toBe(0);
    expect(countUpValue(100, 0.5)).toBe(87.5);
    expect(countUpValue(100, 1)).toBe(100);
    expect(formatCount(4.25, 1)).toBe("4.3");
    expect(formatCount(12500, 0)).toBe("12,500");
  });

  it.each([
    [4.25, 1, "4.3"],
    [12500, 0, "12,500"],
  ])("ends on the target %d with %d decimals", (to, decimals, shown) => {
    vi.useFakeTimers();
    const { container } = render(<CountUp to={to} decimals={decimals} prefix="~" suffix="+" />);
    act(() => {
      vi.advanceTimersByTime(1900);
    });
    expect(container.querySelector("[data-count-up]")!.textContent).toBe(`~${shown}+`);
  });
});

describe("becoming visible", () => {
  it.each([
    [null, true],
    [{ top: 100, bottom: 300 }, true],
    [{ top: 760, bottom: 900 }, false],
    [{ top: -400, bottom: -10 }, false],
  ])("rect %j in an 800 px window: %s", (rect, out) => {
    expect(initiallyVisible(rect, 800)).toBe(out);
  });
});
