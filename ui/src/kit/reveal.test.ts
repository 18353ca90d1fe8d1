import { describe, expect, it } from "vitest";
import { needs_reveal } from "./reveal";

// A frame 500 px tall from 100 down.
const frame = { top: 100, bottom: 600 };

describe("needs_reveal", () => {
  it.each([
    ["a pane wholly in sight", { top: 200, bottom: 500 }, false],
    ["a pane stacked far under the frame", { top: 1900, bottom: 2300 }, true],
    ["a pane scrolled above the frame", { top: -400, bottom: 50 }, true],
    ["a pane whose foot runs under the frame's edge", { top: 400, bottom: 700 }, true],
    ["a pane taller than the frame, filling it", { top: 50, bottom: 900 }, false],
    ["a pane held in view, a sliver of its foot cut", { top: 112, bottom: 620 }, false],
    ["a pane taller than the frame, its top half way down", { top: 350, bottom: 1200 }, true],
  ])("%s", (_, box, wanted) => {
    expect(needs_reveal(box, frame)).toBe(wanted);
  });
});
