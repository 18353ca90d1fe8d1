import { describe, expect, it } from "vitest";
import type { ScheduleRow, TeamBattingLine, TeamPitchingLine } from "../../api/commands";
import { with_records } from "../../parts/season_rules";
import {
  band_line,
  batting_leaders,
  heat_fill,
  meeting_result,
  next_up,
  panel_game,
  pick_rival,
  pitching_leaders,
  recent_results,
  rival_record_text,
  rival_stage,
  rival_streak,
  series_text,
} from "./program_rules";

const game = (id: number, runs: [number, number] | null, stage: ScheduleRow["stage"] = "regular"): ScheduleRow => ({
  id,
  day: id,
  week: Math.ceil(id / 4),
  weekday: "Fri",
  stage,
  home: id % 2 === 0,
  conference: id % 3 === 0,
  opponent_id: 100 + id,
  opponent: `School ${id}`,
  runs_for: runs ? runs[0] : null,
  runs_against: runs ? runs[1] : null,
  managed: false,
  rival: false,
  won: runs ? runs[0] > runs[1] : null,
});

describe("rivalry texts", () => {
  it.each([
    ["ahead", 12, 8, "Leads 12-8", "12-8"],
    ["behind", 3, 7, "Trails 3-7", "3-7"],
    ["level", 4, 4, "Tied 4-4", "4-4"],
    ["never met", 0, 0, "Tied 0-0", "—"],
  ])("%s: series and record", (_, w, l, series, record) => {
    expect(series_text(w, l)).toBe(series);
    expect(rival_record_text(w, l)).toBe(record);
  });

  it.each([
    [0, "—", "faint"],
    [3, "W3", "good"],
    [-2, "L2", "bad"],
  ])("streak %i", (n, text, tone) => {
    expect(rival_streak(n)).toEqual({ text, tone });
  });

  it.each([
    ["won", 5, 3, true, "W 5-3", "good"],
    ["lost", 2, 6, false, "L 2-6", "bad"],
    ["a stored tie away, the away side's", 4, 4, true, "W 4-4", "good"],
    ["a stored tie at home", 4, 4, false, "L 4-4", "bad"],
  ])("meeting %s", (_, runs_for, runs_against, won, text, tone) => {
    expect(meeting_result({ runs_for, runs_against, won })).toEqual({ text, tone });
  });

  it.each([
    ["overfull", 1.7, 100],
    ["negative", -0.2, 0],
    ["half", 0.5, 50],
  ])("heat bar %s", (_, share, fill) => {
    expect(heat_fill(share)).toBe(fill);
  });

  it.each([
    [
      "program known, postseason meetings",
      "Northfield",
      { w: 12, l: 8, post_w: 3, post_l: 1 },
      "Northfield leads 12-8 · 3-1 postseason",
    ],
    ["program unknown", null, { w: 2, l: 5, post_w: 0, post_l: 0 }, "Trails 2-5"],
    ["never met", "Northfield", { w: 0, l: 0, post_w: 0, post_l: 0 }, "Northfield tied 0-0"],
  ])("band line: %s", (_, school, rival, line) => {
    expect(band_line(school, rival)).toBe(line);
  });

  it("stage labels go through the save's naming", () => {
    expect(rival_stage("conference")).toBe("Conf tourney");
    expect(rival_stage("final")).toBe("National Finals");
    expect(rival_stage("cws")).toBe("Championship Series");
    expect(rival_stage("super")).toBe("Super regional");
  });
});

describe("rival selection", () => {
  const rows = (...ids: number[]) => ids.map((program_id) => ({ program_id }));
  it.each([
    ["nothing chosen: the hottest", rows(4, 9), null, 4],
    ["choice still a rival: kept", rows(4, 9), 9, 9],
    ["choice dropped out: the hottest", rows(4, 9), 7, 4],
    ["empty list: the old choice stays", rows(), 7, 7],
    ["empty list, nothing chosen", rows(), null, null],
  ])("%s", (_, list, selected, expected) => {
    expect(pick_rival(list, selected)).toBe(expected);
  });
});

describe("the program's games", () => {
  const lines = with_records([
    game(1, [5, 2]),
    game(2, [1, 4]),
    game(3, [3, 2]),
    game(4, [7, 0]),
    game(5, [2, 3]),
    game(6, [6, 5]),
    game(7, null),
    game(8, null),
    game(9, null),
    game(10, null),
    game(11, null),
  ]);

  it("keeps the running record over played games only", () => {
    expect(lines.map((l) => l.record)).toEqual(["1-0", "1-1", "2-1", "3-1", "3-2", "4-2", "", "", "", "", ""]);
  });

  it("counts postseason games in the record after the regular season", () => {
    const with_post = with_records([
      game(1, [5, 2]),
      game(2, null),
      game(3, [1, 2], "regional"),
      game(4, [4, 3], "regional"),
    ]);
    expect(with_post.map((l) => l.record)).toEqual(["1-0", "", "1-1", "2-1"]);
  });

  it("lists the last five results newest first and the next four games", () => {
    expect(recent_results(lines).map((l) => l.id)).toEqual([6, 5, 4, 3, 2]);
    expect(next_up(lines).map((l) => l.id)).toEqual([7, 8, 9, 10]);
  });

  it("has neither before the first game nor after the last", () => {
    const none = with_records([]);
    expect(recent_results(none)).toEqual([]);
    expect(next_up(with_records([game(1, [1, 0])]))).toEqual([]);
  });

  it.each([
    ["nothing chosen: the latest result", null, 6],
    ["a played game chosen", 3, 3],
    ["an unplayed game cannot be chosen", 8, 6],
    ["a game of another list", 99, 6],
  ])("side panel: %s", (_, chosen, expected) => {
    expect(panel_game(lines, chosen)).toBe(expected);
  });

  it("side panel has no game before the first result", () => {
    expect(panel_game(with_records([game(1, null)]), null)).toBeNull();
  });
});

describe("team leaders", () => {
  const bat = (player_id: number, h: number) => ({ player_id, h }) as TeamBattingLine;
  const pit = (player_id: number, outs: number) => ({ player_id, outs }) as TeamPitchingLine;
  it("takes the five with most hits, ties in the stats' order", () => {
    const rows = [bat(1, 10), bat(2, 30), bat(3, 10), bat(4, 12), bat(5, 10), bat(6, 40), bat(7, 10)];
    expect(batting_leaders(rows).map((r) => r.player_id)).toEqual([6, 2, 4, 1, 3]);
  });
  it("takes pitchers with an out, most outs first", () => {
    const rows = [pit(1, 0), pit(2, 27), pit(3, 3), pit(4, 0)];
    expect(pitching_leaders(rows).map((r) => r.player_id)).toEqual([2, 3]);
  });
});
