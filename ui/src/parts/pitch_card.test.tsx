import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { budget_cells, budget_outlook, PitchBudget, PitchCard } from "./pitch_card";

afterEach(cleanup);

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
    [[2, 3], 0, "safe", "Safe"],
    [[6, 8], 1, "bust", "Busts"],
    [[3, 6], 0.25, "risky", "25%"],
    [[2, 4], 1 / 3, "risky", "33%"],
  ] as const)("a cost of %j busting with chance %s is %s", (cost, bust, risk, label) => {
    const onPlay = vi.fn();
    const onPreview = vi.fn();
    render(
      <PitchCard
        name="Home visit"
        cost={cost}
        effect={[4, 4]}
        bust={bust}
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
