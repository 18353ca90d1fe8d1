import { describe, expect, it } from "vitest";
import type { Finish, SeasonRow } from "../../api/commands";
import {
  NO_REVIEW_FILTER,
  champion_of,
  change_text,
  omaha_field,
  per_game,
  prestige_moves,
  review_conferences,
  review_filtered,
  team_head,
  type ReviewFilter,
} from "./review_rules";

let next_id = 1;
function season(
  school: string,
  finish: Finish,
  rpi: number | null,
  before = 50,
  after = 50,
  conference = "BW",
): SeasonRow {
  return {
    program_id: next_id++,
    school,
    conference,
    year: 2027,
    w: 40,
    l: 20,
    conf_w: 20,
    conf_l: 10,
    conf_rank: 2,
    rpi_rank: rpi,
    class_rank: null,
    finish,
    prestige_before: before,
    prestige_after: after,
    runs_for: 300,
    runs_against: 200,
    coach_id: 1,
    coach: "Pat Quinn",
  };
}

const schools = (rows: SeasonRow[]) => rows.map((r) => r.school);

// Rows as the back end answers them: best finish first, then RPI rank.
describe("the National Review's boxes", () => {
  const rows = [
    season("Avon", "champion", 3, 60, 64),
    season("Bree", "finals", 1, 70, 72),
    season("Cole", "cws", 8, 55, 59),
    season("Dale", "super", 2, 50, 46),
    season("Gale", "regional", 20, 45, 45),
    season("Hale", "conference", null, 20, 24),
    season("Fern", "none", 80, 30, 29),
    season("Eden", "none", 90, 40, 36),
  ];

  it("lists the Omaha field with its labels", () => {
    expect(omaha_field(rows).map((t) => `${t.row.school}:${t.label}`)).toEqual([
      "Avon:Champion",
      "Bree:Runner-up",
      "Cole:Championship Series",
    ]);
    expect(omaha_field([season("X", "super", 1)])).toEqual([]);
  });

  it("takes three gains and three drops, ties in display order", () => {
    const moves = prestige_moves(rows);
    expect(schools(moves.gains)).toEqual(["Avon", "Cole", "Hale"]);
    expect(schools(moves.drops)).toEqual(["Dale", "Eden", "Fern"]);
    expect(prestige_moves([season("Flat", "none", 1)])).toEqual({ gains: [], drops: [] });
  });

  it("shows a banner only with a champion", () => {
    expect(champion_of(rows)?.school).toBe("Avon");
    expect(champion_of([season("X", "finals", 1), season("Y", "cws", 2)])).toBeUndefined();
  });
});

describe("the National Review's filters", () => {
  const rows = [
    season("Avon State", "champion", 3, 50, 50, "ACC"),
    season("Bree", "cws", 4, 50, 50, "BW"),
    season("Cole", "regional", 5, 50, 50, "BW"),
    season("Dale", "conference", 30, 50, 50, "ACC"),
    season("Eden", "none", 60, 50, 50, "MWC"),
  ];
  const filter = (change: Partial<ReviewFilter>) => review_filtered(rows, { ...NO_REVIEW_FILTER, ...change });

  it.each([
    ["nothing set", {}, ["Avon State", "Bree", "Cole", "Dale", "Eden"]],
    ["a school, ignoring case", { search: "STATE" }, ["Avon State"]],
    ["a conference", { conference: "BW" }, ["Bree", "Cole"]],
    ["the national tournament", { finish: "tournament" as const }, ["Avon State", "Bree", "Cole"]],
    ["Omaha teams", { finish: "omaha" as const }, ["Avon State", "Bree"]],
    ["one finish", { finish: "conference" as const }, ["Dale"]],
    ["no postseason", { finish: "none" as const }, ["Eden"]],
    ["filters combine", { conference: "ACC", finish: "omaha" as const }, ["Avon State"]],
    ["no schools match", { search: "nowhere" }, []],
  ])("%s", (_, change, shown) => {
    expect(schools(filter(change))).toEqual(shown);
  });

  it("lists the conferences sorted, once each", () => {
    expect(review_conferences(rows)).toEqual(["ACC", "BW", "MWC"]);
  });

  it("runs per game count at least one game", () => {
    expect(per_game(300, { w: 40, l: 20 })).toBe("5.0");
    expect(per_game(0, { w: 0, l: 0 })).toBe("0.0");
  });
});

describe("the Team Review head", () => {
  it.each([
    ["champion", "National Champions"],
    ["finals", "National Finals"],
    ["cws", "Championship Series"],
    ["super", "Super Regional"],
    ["regional", "Regional"],
    ["conference", "Conf Tournament"],
    ["none", "No Postseason"],
  ] as const)("a %s finish is titled %s", (finish, title) => {
    expect(team_head(season("Avon", finish, 5)).title).toBe(title);
  });

  it("writes the season, records, RPI and prestige", () => {
    const head = team_head({ ...season("Avon", "super", 7, 51, 55), conf_rank: 1 });
    expect(head).toMatchObject({
      season: "2027 season",
      record: "40-20",
      conference: "20-10 in BW, 1st",
      rpi: "7",
      prestige: "51 → 55",
      changeText: "+4",
    });
    expect(team_head(season("Avon", "none", null, 40, 40))).toMatchObject({ rpi: null, changeText: "No change" });
    expect(change_text(-3)).toBe("\u22123");
  });
});
