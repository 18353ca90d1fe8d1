import { describe, expect, it } from "vitest";
import type { SaveSummary } from "../api/commands";
import { newest_first, preview_rows } from "./menu_rules";

const base: SaveSummary = {
  id: "a",
  name: "Spring",
  year: 2029,
  phase: "recruiting",
  school: null,
  nickname: null,
  conference: null,
  universe: null,
  last_played: 100,
};

describe("a save's preview", () => {
  it.each<[string, Partial<SaveSummary>, Array<[string, string]>]>([
    ["no school chosen yet", {}, [["School", "Not chosen yet"]]],
    ["a school without a nickname", { school: "Harbor State" }, [["School", "Harbor State"]]],
    [
      "a school, its conference and universe",
      { school: "Harbor State", nickname: "Gulls", conference: "Coastal", universe: "Big League" },
      [
        ["School", "Harbor State Gulls"],
        ["Conference", "Coastal"],
        ["Universe", "Big League"],
      ],
    ],
  ])("%s", (_, over, head) => {
    const rows = preview_rows({ ...base, ...over });
    expect(rows.slice(0, head.length)).toEqual(head);
    expect(rows.slice(head.length).map(([label]) => label)).toEqual(["Season", "Current phase", "Last played"]);
    expect(rows[head.length]).toEqual(["Season", "2029"]);
  });
});

describe("the saves' order", () => {
  it("lists the last played first and keeps ties as they came", () => {
    const saves = [
      { ...base, id: "old", last_played: 1 },
      { ...base, id: "tie1", last_played: 5 },
      { ...base, id: "new", last_played: 9 },
      { ...base, id: "tie2", last_played: 5 },
    ];
    expect(newest_first(saves).map((s) => s.id)).toEqual(["new", "tie1", "tie2", "old"]);
  });
});
