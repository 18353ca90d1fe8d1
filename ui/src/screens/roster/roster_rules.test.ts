import { describe, expect, it } from "vitest";
import type { BoardRow, Position } from "../../api/commands";
import { suggested_position } from "./roster_rules";

// Overalls C, 1B, 2B, SS, 3B, LF, CF, RF, DH with the named ones changed.
function hitter(listed: Position, at: Partial<Record<Position, number>>): Pick<BoardRow, "listed" | "ovr_at"> {
  const order: Position[] = ["C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH"];
  return { listed, ovr_at: order.map((p) => at[p] ?? 40) };
}

describe("suggested_position", () => {
  it.each<[string, Pick<BoardRow, "listed" | "ovr_at">, Position | null]>([
    [
      "a DH edge that ties the best fielding spot, and a spot only 1 better",
      hitter("SS", { SS: 61, "2B": 62, DH: 65 }),
      null,
    ],
    ["a fielding spot 3 better", hitter("SS", { SS: 61, "2B": 64, DH: 65 }), "2B"],
    ["a DH clear of every spot after its handicap", hitter("SS", { SS: 61, "2B": 62, DH: 68 }), "DH"],
    ["the listed spot already best", hitter("C", { C: 70, "1B": 69 }), null],
    ["a listed DH who fields better", hitter("DH", { DH: 55, LF: 60 }), "LF"],
    ["a starter who would relieve better", { listed: "SP", ovr_at: [50, 54] }, "RP"],
    ["a reliever 2 short of a suggestion", { listed: "RP", ovr_at: [52, 50] }, null],
  ])("%s", (_, row, expected) => {
    expect(suggested_position(row)).toBe(expected);
  });
});
