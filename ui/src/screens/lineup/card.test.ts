import { describe, expect, it } from "vitest";
import type { Card } from "../../api/commands";
import { ordinal } from "../../parts/words";
import {
  expected_starts,
  hitter_map,
  lineup_ovr,
  move_slot,
  out_of_position,
  put_in_slot,
  put_in_turn,
  rest_marks,
  set_backup,
  set_role,
  set_slot_position,
  working_sits,
} from "./card";
import { lineup_view, staff_card } from "./test_fixture";

const ids = (card: Card) => card.order.map((s) => s.player_id);
const positions = (card: Card) => card.order.map((s) => s.position);

describe("batting order edits", () => {
  it("swaps two starters, their positions staying with the spots", () => {
    const card = put_in_slot(staff_card(), 0, 104);
    expect(ids(card)).toEqual([104, 102, 103, 101, 105, 106, 107, 108, 109]);
    expect(positions(card)).toEqual(positions(staff_card()));
    expect(card.depth).toEqual(staff_card().depth);
  });

  it("hands a bench player's backup duty to the starter he replaces", () => {
    const card = put_in_slot(staff_card(), 3, 111); // the spare shortstop starts at SS
    expect(ids(card)[3]).toBe(111);
    expect(card.depth.find((d) => d.position === "SS")).toEqual({ position: "SS", backup: 104, rest_below: 60 });
    expect(card.depth.find((d) => d.position === "C")?.backup).toBe(110);
  });

  it("gives a spot a position and the spot that held it the old one", () => {
    const card = set_slot_position(staff_card(), 8, "C");
    expect(positions(card)).toEqual(["DH", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "C"]);
  });

  it("moves a hitter with his position, and leaves the order alone out of range", () => {
    const card = move_slot(staff_card(), 0, 2);
    expect(ids(card).slice(0, 3)).toEqual([102, 103, 101]);
    expect(positions(card).slice(0, 3)).toEqual(["1B", "2B", "C"]);
    expect(move_slot(staff_card(), 0, 9)).toEqual(staff_card());
  });
});

describe("depth chart edits", () => {
  const staff = [{ position: "1B" as const, backup: 112, rest_below: 91 }];
  const cases: Array<[string, Card, number | null, { backup: number | null; rest_below: number } | undefined]> = [
    [
      "an empty spot taking the staff's choice takes the staff's line",
      staff_card(),
      112,
      { backup: 112, rest_below: 91 },
    ],
    ["an empty spot taking anyone else starts at Never", staff_card(), 110, { backup: 110, rest_below: 0 }],
    [
      "a spot with a backup keeps its line",
      { ...staff_card(), depth: [{ position: "1B", backup: 110, rest_below: 40 }] },
      112,
      { backup: 112, rest_below: 40 },
    ],
    [
      "clearing keeps the line",
      { ...staff_card(), depth: [{ position: "1B", backup: 110, rest_below: 40 }] },
      null,
      { backup: null, rest_below: 40 },
    ],
  ];
  it.each(cases)("%s", (_name, card, player, want) => {
    const entry = set_backup(card, "1B", player, staff).depth.find((d) => d.position === "1B");
    expect(entry && { backup: entry.backup, rest_below: entry.rest_below }).toEqual(want);
  });
});

describe("pitching staff edits", () => {
  it("trades turns between starters and hands a reliever's role to the starter he replaces", () => {
    expect(put_in_turn(staff_card(), 0, 203).rotation).toEqual([203, 202, 201, 204]);
    const closer_starts = put_in_turn(staff_card(), 1, 206);
    expect(closer_starts.rotation).toEqual([201, 206, 203, 204]);
    expect(closer_starts.closer).toBe(202);
    const bullpen_starts = put_in_turn(staff_card(), 3, 209);
    expect(bullpen_starts.rotation[3]).toBe(209);
    expect([bullpen_starts.closer, bullpen_starts.setup]).toEqual([206, 207]);
  });

  it("swaps closer and setup man when one takes the other's role", () => {
    const card = set_role(staff_card(), "closer", 207);
    expect([card.closer, card.setup]).toEqual([207, 206]);
    expect(set_role(staff_card(), "setup", null).setup).toBeNull();
    expect(set_role(staff_card(), "setup", 210).closer).toBe(206);
  });
});

describe("what follows from a card", () => {
  it("sits tired starters for fresher backups, each backup once, in fill order", () => {
    const view = lineup_view();
    const tired = (id: number, condition: number) => {
      const h = view.hitters.find((x) => x.player_id === id);
      if (h) h.condition = condition;
    };
    tired(101, 60); // the catcher, below his line of 70
    tired(104, 59); // the shortstop, below 60
    const card: Card = {
      ...staff_card(),
      depth: [
        { position: "SS", backup: 110, rest_below: 60 },
        { position: "C", backup: 110, rest_below: 70 },
        { position: "CF", backup: 112, rest_below: 0 },
      ],
    };
    // C comes before SS, so 110 catches and the shortstop plays on.
    expect(working_sits(card, hitter_map(view))).toEqual([{ position: "C", starter: 101, backup: 110 }]);
    tired(110, 50);
    expect(working_sits(card, hitter_map(view))).toEqual([]);
  });

  it("counts four starts without a backup and reads the table by rest line with one", () => {
    const view = lineup_view();
    expect(expected_starts(view, undefined)).toBe(4);
    expect(expected_starts(view, { position: "C", backup: null, rest_below: 90 })).toBe(4);
    expect(expected_starts(view, { position: "C", backup: 110, rest_below: 50 })).toBe(3);
  });

  it("rates the order at its spots and counts hitters out of position", () => {
    const view = lineup_view();
    const hitters = hitter_map(view);
    expect(out_of_position(staff_card(), hitters)).toBe(0);
    const moved = set_slot_position(staff_card(), 0, "1B");
    expect(out_of_position(moved, hitters)).toBe(2);
    expect(lineup_ovr(staff_card(), hitters)).toBe(62);
  });

  it("writes ordinals as a scorer would", () => {
    expect([1, 2, 3, 4, 9, 11, 12, 13, 21, 22].map(ordinal)).toEqual([
      "1st",
      "2nd",
      "3rd",
      "4th",
      "9th",
      "11th",
      "12th",
      "13th",
      "21st",
      "22nd",
    ]);
  });
});

describe("rest slider marks", () => {
  it.each([
    ["neither mark", undefined, undefined, []],
    ["only the starter's condition", 70, undefined, [{ at: 70, label: "Now" }]],
    ["only the staff's line", undefined, 40, [{ at: 40, label: "Staff" }]],
    [
      "both, far enough apart",
      80,
      68,
      [
        { at: 80, label: "Now" },
        { at: 68, label: "Staff" },
      ],
    ],
    ["both, overlapping: merged half-way", 75, 64, [{ at: 70, label: "Now · Staff" }]],
    ["both on the same value", 50, 50, [{ at: 50, label: "Now · Staff" }]],
  ] as const)("%s", (_, now, staff, marks) => {
    expect(rest_marks(now, staff)).toEqual(marks);
  });
});
