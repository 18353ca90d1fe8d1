import { describe, expect, it } from "vitest";
import type { ConferenceStandings, NationalGame, ProgramCard, StandingsRow, Weekday } from "../../api/commands";
import {
  average_rpi,
  conference_entry,
  conference_members,
  national_picture,
  race_line,
  roster_strength,
  rpi_place,
  scoreboard_games,
  scoreboard_panel,
  search_members,
} from "./conference_rules";
import { standings_row, standings_table } from "../../parts/test_data";

const row = (program_id: number, rpi_rank: number | null, over: Partial<StandingsRow> = {}) =>
  standings_row(program_id, `School ${program_id}`, { rpi_rank, ...over });

const table = standings_table;

const card = (id: number, over: Partial<ProgramCard> = {}): ProgramCard => ({
  id,
  school: `School ${id}`,
  nickname: "Owls",
  conference: "AAC",
  city: "Ashford",
  state: "OH",
  prestige: 50,
  team_ovr: 60,
  colors: { primary: "#112233", secondary: "#ffffff" },
  ...over,
});

describe("average RPI and its place", () => {
  const a = table(1, "A", [row(1, 10), row(2, 30), row(3, null)]); // 20
  const b = table(2, "B", [row(4, 5), row(5, 15)]); // 10
  const c = table(3, "C", [row(6, null)]); // none
  const d = table(4, "D", [row(7, 20), row(8, 20)]); // 20, tied with A
  const all = [a, b, c, d];

  it.each([
    ["ranks of the rows that have one", a, 20],
    ["no row ranked", c, null],
    ["no rows at all", table(9, "Z", []), null],
  ])("average: %s", (_, t, expected) => {
    expect(average_rpi(t)).toBe(expected);
  });

  it.each([
    ["best average is first", b, { place: 1, of: 3 }],
    ["ties share a place", a, { place: 2, of: 3 }],
    ["ties share a place (other)", d, { place: 2, of: 3 }],
    ["none without an average", c, null],
  ])("place: %s", (_, t, expected) => {
    expect(rpi_place(t, all)).toEqual(expected);
  });
});

describe("the conference's entry and members", () => {
  const meta = {
    conferences: [
      { id: 1, name: "Alpha Conference", abbrev: "A" },
      { id: 7, name: "Gone Conference", abbrev: "GONE" },
    ],
  };
  const standings = [table(1, "A", [row(2, 4), row(1, null)])];

  it.each([
    ["in the standings", "A", 1, 2],
    ["only in the metadata: an empty stand-in", "GONE", 7, 0],
  ])("%s", (_, abbrev, id, rows) => {
    const entry = conference_entry(abbrev, standings, meta);
    expect(entry?.conference_id).toBe(id);
    expect(entry?.rows).toHaveLength(rows);
  });

  it("knows nothing of an unknown abbreviation", () => {
    expect(conference_entry("NOPE", standings, meta)).toBeNull();
  });

  it("takes the listed programs with a row, each with its row", () => {
    const members = conference_members(standings[0] as ConferenceStandings, [card(1), card(2), card(3)]);
    expect(members.map((m) => [m.id, m.row.rpi_rank])).toEqual([
      [1, null],
      [2, 4],
    ]);
  });

  it("picks the national picture and the strongest rosters", () => {
    const members = conference_members(table(1, "A", [row(1, 40), row(2, null), row(3, 3), row(4, 12)]), [
      card(1, { team_ovr: 70, school: "Bryce" }),
      card(2, { team_ovr: 70, school: "Avon" }),
      card(3, { team_ovr: 55 }),
      card(4, { team_ovr: 80 }),
    ]);
    expect(national_picture(members).map((m) => m.id)).toEqual([3, 4, 1]);
    expect(roster_strength(members).map((m) => m.id)).toEqual([4, 2, 1, 3]);
  });

  it.each([
    ["before conference play", [row(1, null, { w: 3, l: 1 }), row(2, null)], "Conference play has not started"],
    [
      "once a member has played one",
      [row(1, null, { conf_w: 2, conf_l: 1 }), row(2, null, { conf_l: 2 })],
      "School 1 leads the standings · 2-1",
    ],
  ])("race line %s", (_, rows, line) => {
    expect(race_line(table(1, "A", rows))).toBe(line);
  });
});

describe("member search", () => {
  const members = conference_members(table(1, "A", [row(1, null), row(2, null), row(3, null)]), [
    card(1, { school: "Harbor State", nickname: "Gulls", city: "Bayport", state: "ME" }),
    card(2, { school: "Ridge College", nickname: "Rams", city: "Harborview", state: "VT" }),
    card(3, { school: "Plains Tech", nickname: "Hawks", city: "Dale", state: "KS" }),
  ]);
  it.each([
    ["empty text shows all", "", [1, 2, 3]],
    ["blank text shows all", "   ", [1, 2, 3]],
    ["school or city, any case", "HARBOR", [1, 2]],
    ["nickname", "rams", [2]],
    ["state", " ks ", [3]],
    ["city and state joined", "dale ks", [3]],
    ["nothing matches", "zebra", []],
  ])("%s", (_, text, ids) => {
    expect(search_members(members, text).map((m) => m.id)).toEqual(ids);
  });
});

describe("conference scoreboard", () => {
  const days: Weekday[] = ["Tue", "Fri", "Sat", "Sun"];
  // Fourteen weeks of a small slate: members 1 and 2, others 8 and 9.
  const season: NationalGame[] = Array.from({ length: 14 }, (_, w) =>
    days.flatMap((weekday, d) => {
      const id = (w + 1) * 100 + d * 10;
      const base = {
        day: w * 7 + d,
        week: w + 1,
        weekday,
        rival: false,
        home_hits: null,
        away_hits: null,
        home_errors: null,
        away_errors: null,
      };
      const final = w < 6;
      return [
        {
          ...base,
          id,
          home_id: 1,
          home: "One",
          away_id: 2,
          away: "Two",
          conference: weekday !== "Tue",
          home_runs: final ? 3 : null,
          away_runs: final ? 2 : null,
          home_won: final ? true : null,
        },
        {
          ...base,
          id: id + 1,
          home_id: 8,
          home: "Eight",
          away_id: 2,
          away: "Two",
          conference: false,
          home_runs: final ? 1 : null,
          away_runs: final ? 4 : null,
          home_won: final ? false : null,
        },
        {
          ...base,
          id: id + 2,
          home_id: 8,
          home: "Eight",
          away_id: 9,
          away: "Nine",
          conference: false,
          home_runs: null,
          away_runs: null,
          home_won: null,
        },
      ];
    }),
  ).flat();
  const members = new Set([1, 2]);
  const week = (n: number) => season.filter((g) => g.week === n);

  it.each(Array.from({ length: 14 }, (_, i) => i + 1))("week %i: member games, by day and kind", (n) => {
    const games = week(n);
    expect(scoreboard_games(games, members, "all", "all")).toHaveLength(8);
    expect(scoreboard_games(games, members, "Fri", "all")).toHaveLength(2);
    expect(scoreboard_games(games, members, "all", "conference")).toHaveLength(3);
    expect(scoreboard_games(games, members, "Tue", "conference")).toHaveLength(0);
    expect(scoreboard_games(games, members, "Mon", "all")).toHaveLength(0);
    expect(scoreboard_games(games, new Set(), "all", "all")).toHaveLength(0);
  });

  it.each([
    ["a chosen final", 101, 1, 101],
    ["nothing chosen: the user's first final", null, 2, 100],
    ["the user plays no final in view: the first final", null, 5, 100],
    ["an unplayed game cannot be chosen", 102, 8, 101],
  ])("side panel: %s", (_, chosen, me, expected) => {
    const shown = scoreboard_games(week(1), new Set([1, 2, 8]), "all", "all");
    expect(scoreboard_panel(shown, chosen, me)).toBe(expected);
  });

  it("side panel is empty when no game in view is final", () => {
    expect(scoreboard_panel(week(10), null, 1)).toBeNull();
  });
});
