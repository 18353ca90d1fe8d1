import { describe, expect, it } from "vitest";
import type { PennantKind } from "../api/commands";
import { hang_pennants, pennant_tilt, pennant_title } from "./pennant_layout";

describe("hang_pennants", () => {
  it.each<[string, PennantKind[], Array<[number, number, number]>, number]>([
    // [x, y, row] per pennant; the canvas height
    ["one national at the top right", ["national"], [[372, 48, 0]], 760],
    [
      "two small pennants share a row",
      ["conference", "tournament"],
      [
        [442, 48, 0],
        [104, 48, 0],
      ],
      760,
    ],
    [
      "a third that would pass the left edge starts a row below the tallest",
      ["national", "conference", "conference"],
      [
        [372, 48, 0],
        [442, 202, 1],
        [104, 202, 1],
      ],
      760,
    ],
    [
      "a pennant too wide for what is left starts the next row",
      ["cws", "national", "national", "national", "national", "national"],
      [
        [422, 48, 0],
        [372, 182, 1],
        [372, 336, 2],
        [372, 490, 3],
        [372, 644, 4],
        [372, 798, 5],
      ],
      798 + 124 + 48,
    ],
  ])("%s", (_name, kinds, expected, height) => {
    const { hung, height: h } = hang_pennants(kinds);
    expect(hung.map((p) => [p.x, p.y, p.row])).toEqual(expected);
    expect(h).toBe(height);
  });

  it("tilts pennant i by 0.7 times ((37 i) mod 7 minus 3) degrees", () => {
    const tilts = [0, 1, 2, 3, 4, 5, 6, 7].map((i) => Number(pennant_tilt(i).toFixed(2)));
    expect(tilts).toEqual([-2.1, -0.7, 0.7, 2.1, -1.4, 0, 1.4, -2.1]);
  });
});

describe("pennant_title", () => {
  it.each([
    [{ kind: "national", series_name: "Championship Series", conference: "SEC" }, "National Champions"],
    [{ kind: "cws", series_name: "Championship Series", conference: "SEC" }, "Championship Series"],
    [{ kind: "tournament", series_name: "x", conference: "ACC" }, "ACC Tournament"],
    [{ kind: "conference", series_name: "x", conference: "ACC" }, "ACC Champions"],
    [{ kind: "conference", series_name: "x", conference: null }, "Conference Champions"],
  ] as const)("%o", (pennant, title) => {
    expect(pennant_title(pennant)).toBe(title);
  });
});
