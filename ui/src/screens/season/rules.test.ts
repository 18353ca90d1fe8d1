import { describe, expect, it } from "vitest";
import type { ScheduleRow } from "../../api/commands";
import { ordinal } from "../../parts/words";
import {
  batting_position,
  cut_after,
  field_columns,
  game_label,
  games_behind,
  inning_cells,
  note_text,
  postseason_tabs,
  rank_move,
  rpi_text,
  run_status,
  shown_tab,
  streak_text,
  tab_brackets,
  with_records,
  type PostseasonTab,
} from "./rules";
import type { BoxBattingRow, BracketStage, BracketView } from "./wire";

// A row as the back end answers it, its winner said by the back end.
const game = (id: number, runs: [number, number] | null, won: boolean | null = null, home = true): ScheduleRow => ({
  id,
  day: id,
  week: 1,
  weekday: "Fri",
  stage: "regular",
  home,
  conference: false,
  opponent_id: 100 + id,
  opponent: `School ${id}`,
  runs_for: runs ? runs[0] : null,
  runs_against: runs ? runs[1] : null,
  managed: false,
  rival: false,
  won,
});

describe("running record", () => {
  it("counts through the week and leaves unplayed rows empty", () => {
    const rows = with_records([
      game(1, [5, 2], true),
      game(2, [3, 1], true),
      game(3, [9, 8], true),
      game(4, [0, 4], false),
      game(5, null),
    ]);
    expect(rows.map((r) => r.record)).toEqual(["1-0", "2-0", "3-0", "3-1", ""]);
    expect(rows.map((r) => r.won)).toEqual([true, true, true, false, null]);
  });

  // A stored tie goes to the away side; the back end says so in `won`.
  it("counts a stored tie as the back end's word: lost at home, won away", () => {
    const rows = with_records([game(1, [3, 3], false, true), game(2, [3, 3], true, false)]);
    expect(rows.map((r) => [r.won, r.record])).toEqual([
      [false, "0-1"],
      [true, "1-1"],
    ]);
  });
});

describe("line score cells", () => {
  it.each([
    ["home skipped the ninth", [0, 1, 0, 0, 0, 0, 2, 0, 0], [1, 0, 0, 2, 0, 0, 0, 1], 9, "x"],
    ["home batted the ninth", [0, 0, 0, 0, 0, 0, 0, 0, 1], [0, 0, 0, 0, 0, 0, 0, 0, 2], 9, "2"],
    ["extra innings widen the table", [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], 11, "0"],
  ])("%s", (_, away, home, columns, last_home) => {
    const cells = inning_cells(away, home);
    expect(cells.columns).toBe(columns);
    expect(cells.home[columns - 1]).toBe(last_home);
    expect(cells.away).toHaveLength(columns);
  });

  it("leaves a short game's unplayed innings blank, not x", () => {
    const cells = inning_cells([1, 0, 0, 0, 0, 0, 0], [2, 0, 0, 0, 0, 0, 0]);
    expect(cells.columns).toBe(9);
    expect(cells.home.slice(7)).toEqual(["", ""]);
    expect(cells.away.slice(7)).toEqual(["", ""]);
  });
});

describe("box score texts", () => {
  it.each([
    [null, "SS", "SS"],
    ["pinch_hitter", "DH", "PH"],
    ["pinch_hitter", "1B", "PH-1B"],
    ["pinch_runner", "LF", "PR-LF"],
    ["defense", "CF", "CF"],
  ] as const)("entered %s at %s reads %s", (entered, position, text) => {
    expect(batting_position({ entered, position })).toBe(text);
  });

  it("lists note players with counts above one", () => {
    const row = (name: string, doubles: number) => ({ name, doubles }) as BoxBattingRow;
    expect(note_text([row("A. One", 1), row("B. Two", 0), row("C. Three", 2)], "doubles")).toBe("A. One, C. Three 2");
  });
});

describe("standings marks", () => {
  it.each([
    [0, 8, null],
    [4, 8, 4],
    [8, 8, null],
    [8, 6, null],
  ])("berths %i of %i rows cut after %s", (berths, rows, cut) => expect(cut_after(berths, rows)).toBe(cut));

  it.each([
    [{ conf_w: 10, conf_l: 2 }, { conf_w: 10, conf_l: 2 }, "—"],
    [{ conf_w: 10, conf_l: 2 }, { conf_w: 8, conf_l: 3 }, "1.5"],
    [{ conf_w: 10, conf_l: 2 }, { conf_w: 7, conf_l: 5 }, "3"],
    [{ conf_w: 5, conf_l: 5 }, { conf_w: 6, conf_l: 4 }, "—"],
  ])("games behind %o for %o", (first, row, text) => expect(games_behind(first, row)).toBe(text));

  it.each([
    [0, "—"],
    [3, "W3"],
    [-2, "L2"],
  ])("streak %i", (s, text) => expect(streak_text(s)).toBe(text));

  it.each([
    [5, 8, "↑3"],
    [9, 4, "↓5"],
    [4, 4, ""],
    [4, null, ""],
  ])("rank %i from %s", (rank, prior, text) => expect(rank_move({ rpi_rank: rank, rpi_prior: prior })).toBe(text));

  it("writes the rating and ordinals", () => {
    expect(rpi_text(0.58731)).toBe(".5873");
    expect([1, 2, 3, 4, 11, 12, 13, 21, 22, 101, 111].map(ordinal)).toEqual([
      "1st",
      "2nd",
      "3rd",
      "4th",
      "11th",
      "12th",
      "13th",
      "21st",
      "22nd",
      "101st",
      "111th",
    ]);
  });
});

describe("brackets", () => {
  it("labels double-elimination games by slot", () => {
    expect([1, 2, 3, 4, 5, 6, 7].map((s) => game_label("double_elim", s))).toEqual([
      "G1",
      "G2",
      "Elim",
      "Winners",
      "Elim",
      "Final",
      "If Nec.",
    ]);
    expect(game_label("series", 3)).toBe("G3");
    expect(game_label("single", 1)).toBe("Final");
  });

  const bracket = (over: Partial<BracketView>): BracketView => ({
    id: 1,
    stage: "regional",
    number: 1,
    name: "X Regional",
    format: "double_elim",
    champion_id: null,
    teams: [{ seed: 1, program_id: 7, school: "X", w: 1, l: 1, out: false }],
    games: [],
    ...over,
  });

  it.each([
    ["champion", { champion_id: 7 }, "Won"],
    ["still in", {}, "Live"],
    [
      "out, as the back end answers",
      { teams: [{ seed: 1, program_id: 7, school: "X", w: 1, l: 2, out: true }] },
      "Out",
    ],
    ["not in the bracket", { teams: [] }, "Live"],
  ])("%s", (_, over, status) => expect(run_status(bracket(over), 7)).toBe(status));

  it("puts the final first in the championship tab, then by number", () => {
    const list = [
      bracket({ id: 3, stage: "cws", number: 2 }),
      bracket({ id: 2, stage: "cws", number: 1 }),
      bracket({ id: 9, stage: "final", number: 1 }),
    ];
    expect(tab_brackets(list, "cws").map((b) => b.id)).toEqual([9, 2, 3]);
  });

  it.each<[string, BracketStage[], PostseasonTab | null, PostseasonTab[], PostseasonTab | null]>([
    ["nothing yet", [], null, [], null],
    ["conference tournaments only", ["conference"], null, ["conference"], "conference"],
    ["regionals open on their tab", ["conference", "regional"], null, ["conference", "regional", "field"], "regional"],
    ["the final is drawn on the series' tab", ["final"], null, ["cws"], "cws"],
    [
      "a chosen tab stays",
      ["conference", "regional", "super"],
      "field",
      ["conference", "regional", "super", "field"],
      "field",
    ],
    ["a chosen tab that is gone falls back", ["conference"], "super", ["conference"], "conference"],
  ])("tabs: %s", (_, stages, chosen, tabs, shown) => {
    const list = postseason_tabs(stages.map((stage, i) => bracket({ id: i + 1, stage })));
    expect(list).toEqual(tabs);
    expect(shown_tab(list, chosen)).toBe(shown);
  });
});

describe("field tree", () => {
  it("feeds each super from regionals e and 17 - e, and the brackets from 1,4,5,8 and 2,3,6,7", () => {
    const [regionals, supers, cws, final] = field_columns(64);
    expect(supers?.map((s) => s.number)).toEqual([1, 4, 5, 8, 2, 3, 6, 7]);
    expect(regionals?.slice(0, 4).map((s) => s.number)).toEqual([1, 16, 4, 13]);
    expect(cws).toHaveLength(2);
    expect(final).toHaveLength(1);
  });
  it.each([
    [64, ["regional", "super", "cws", "final"]],
    [32, ["regional", "cws", "final"]],
    [16, ["super", "cws", "final"]],
    [8, ["cws", "final"]],
  ])("a field of %i has the rounds %o", (field, stages) => {
    expect(field_columns(field).map((c) => c[0]?.stage)).toEqual(stages);
  });
});
