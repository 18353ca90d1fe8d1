import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { budget_cells, budget_outlook, PitchBudget, PitchCard } from "./pitch";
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

type CellText = string;
function cells(budget: number, remaining: number, preview: readonly [number, number] | null, last = 0): CellText {
  return budget_cells(budget, remaining, preview, last)
    .map((c) => (c.over ? "|" : "") + (c.just ? "J" : c.spent ? "S" : c.sure ? "s" : c.maybe ? "m" : "."))
    .join("");
}

describe("PitchBudget", () => {
  it.each([
    ["nothing spent", 6, 6, null, 0, "......"],
    ["a pitch just played", 8, 3, null, 2, "SSSJJ..."],
    ["a preview within the points left", 8, 5, [1, 3], 0, "SSSsmm.."],
    ["a preview that may bust", 12, 5, [3, 6], 2, "SSSSSJJsssmm|m"],
    ["a bust without a preview", 6, -2, null, 5, "SSSJJJ|J|J"],
    ["a deep bust draws at most eight extra cells", 4, -20, null, 0, "SSSS" + "|J".repeat(8)],
  ] as const)("%s", (_, budget, remaining, preview, last, expected) => {
    expect(cells(budget, remaining, preview, last)).toBe(expected);
  });

  it.each([
    [5, [6, 8], "busts"],
    [5, [3, 6], "0–2 left, or bust"],
    [5, [2, 4], "1–3 left"],
    [5, [2, 2], "3 left"],
  ] as const)("with %s left a card costing %j reads %s", (remaining, preview, text) => {
    expect(budget_outlook(remaining, preview)).toBe(text);
  });

  it("shows the points left, never below zero, on a meter", () => {
    render(<PitchBudget budget={6} remaining={-2} />);
    const meter = screen.getByRole("meter", { name: "Pitch budget" });
    expect(meter.getAttribute("aria-valuenow")).toBe("0");
    expect(meter.getAttribute("aria-valuemax")).toBe("6");
  });
});

describe("PitchCard", () => {
  it.each([
    [[2, 3], 5, "safe", "Safe"],
    [[6, 8], 5, "bust", "Busts"],
    [[3, 6], 5, "risky", "25%"],
  ] as const)("a cost of %j with %s left is %s", (cost, left, risk, label) => {
    const onPlay = vi.fn();
    const onPreview = vi.fn();
    render(
      <PitchCard
        name="Home visit"
        cost={cost}
        effect={[4, 4]}
        budgetLeft={left}
        hotkey="1"
        onPlay={onPlay}
        onPreview={onPreview}
      />,
    );
    const card = screen.getByRole("button");
    expect(card.classList).toContain(risk);
    expect(card.textContent).toContain(label);
    expect(card.textContent).toContain("+4");
    fireEvent.mouseEnter(card);
    fireEvent.mouseLeave(card);
    fireEvent.click(card);
    expect(onPreview.mock.calls).toEqual([[true], [false]]);
    expect(onPlay).toHaveBeenCalledTimes(1);
  });
});
