import { describe, expect, it } from "vitest";
import { abbrev_label, add_options, move_options, short_count } from "./board_rules";
import type { WorkingProgram } from "./league";

function program(key: string, school: string, conference: string): WorkingProgram {
  return { key, school, nickname: "", prestige: 50, primary: "#000", secondary: "#fff", conference };
}

describe("the board's pickers", () => {
  const programs = [
    program("z", "Zion", "WCC"),
    program("a", "Ames", "BIG"),
    program("m", "Mesa", "new-1"),
    program("b", "Boone", "WCC"),
  ];
  const abbrevs = new Map([
    ["WCC", "WCC"],
    ["BIG", "—"],
  ]);

  it("offers the other conferences' programs by school, each with where it is now", () => {
    expect(add_options(programs, "WCC", abbrevs)).toEqual([
      { value: "", label: "Choose…" },
      { value: "a", label: "Ames", sub: "—" },
      // A conference the map does not know shows its key.
      { value: "m", label: "Mesa", sub: "new-1" },
    ]);
  });

  it("offers every conference to move to, with its count and a mark for a blank name", () => {
    const conferences = [
      { key: "WCC", abbrev: " WCC ", name: "West Coast" },
      { key: "new-1", abbrev: "  ", name: "New Conference" },
    ];
    expect(move_options(conferences, new Map([["WCC", 2]]))).toEqual([
      { value: "WCC", label: "WCC", sub: "2" },
      { value: "new-1", label: "—", sub: "0" },
    ]);
    expect(abbrev_label(conferences[1]!)).toBe("—");
  });
});

describe("a short conference", () => {
  it.each([
    [0, false],
    [1, true],
    [3, true],
    [4, false],
  ])("%i members: %s", (n, short) => {
    expect(short_count(n)).toBe(short);
  });
});
