import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { GradeChip, Meter, Pips, Rating, SignedNumber, Stars } from "./values";

afterEach(cleanup);

describe("value displays", () => {
  it.each([
    ["a range", [47, 55] as const, "47–55", ["h50", "is-wide"]],
    ["a narrow range", [60, 64] as const, "60–64", ["h60"]],
    ["a single value", 72, "72", ["h70"]],
    ["no value", null, "—", ["rating-none"]],
  ])("Rating shows %s", (_, value, text, classes) => {
    render(<Rating value={value} />);
    const chip = screen.getByText(text);
    for (const c of classes) expect(chip.classList).toContain(c);
    if (!classes.includes("is-wide")) expect(chip.classList).not.toContain("is-wide");
  });

  it("Rating with off shows no band", () => {
    render(<Rating value={83} off />);
    expect(screen.getByText("83").className).not.toMatch(/\bh\d0\b/);
  });

  it("GradeChip without a grade is a dashed question mark", () => {
    render(
      <>
        <GradeChip grade={null} />
        <GradeChip grade="B+" />
      </>,
    );
    expect(screen.getByText("?").getAttribute("title")).toBe("Not scouted");
    expect(screen.getByText("B+").classList).toContain("gB");
  });

  it.each([
    [4, false, "+4", "tone-good"],
    [-4, false, "−4", "tone-bad"],
    [-4, true, "−4", "tone-good"],
    [0, false, "0", "tone-muted"],
    [0.2, false, "0", "tone-muted"],
  ])("SignedNumber %s (invert %s) reads %s in %s", (value, invert, text, tone) => {
    render(<SignedNumber value={value} invert={invert} />);
    expect(screen.getByText(text).classList).toContain(tone);
  });

  it("labels stars and pips for assistive technology", () => {
    render(
      <>
        <Stars count={3} />
        <Pips value={2} next={4} />
        <Pips value={1} max={3} label="Facilities" />
      </>,
    );
    expect(screen.getByRole("img", { name: "3 stars" }).querySelectorAll(".star-on")).toHaveLength(3);
    const pips = screen.getByRole("img", { name: "Level 2 of 5, 4 building" });
    expect([...pips.children].map((p) => p.className)).toEqual([
      "pip is-on",
      "pip is-on",
      "pip is-building",
      "pip is-building",
      "pip",
    ]);
    expect(screen.getByRole("img", { name: "Facilities 1 of 3" })).toBeTruthy();
  });

  it("Meter fills within its track and marks an overrun", () => {
    const { container } = render(<Meter label="Roster" value={40} max={35} ticks />);
    expect(container.querySelector(".meter")?.classList).toContain("is-over");
    expect((container.querySelector(".meter-fill") as HTMLElement).style.width).toBe("100%");
    // No ticks on a scale too long to count.
    expect(container.querySelectorAll(".meter-tick")).toHaveLength(0);
  });
});
