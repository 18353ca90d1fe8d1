import { afterEach, describe, expect, it } from "vitest";
import type { Action, GameDayView } from "../../api/commands";
import {
  box_result_toast,
  advice_key,
  decisions_line,
  dugout_intent,
  half_moved,
  live_inning_cells,
  move_hitter,
  put_in,
  result_toast,
  season_pitching,
  set_position,
  start_him,
  stop_reason,
  stored_speed,
  stored_stops,
  today_batting,
  type Focus,
  type Stops,
} from "./rules";
import { view } from "./test_fixture";

afterEach(() => window.localStorage.clear());

type Situation = {
  inning?: number;
  away?: number;
  home?: number;
  bases?: [number | null, number | null, number | null];
  advice?: Action | null;
};

function at(s: Situation): GameDayView {
  const v = view({ started: true });
  v.state.inning = s.inning ?? 3;
  v.state.teams[0].runs = s.away ?? 0;
  v.state.teams[1].runs = s.home ?? 0;
  v.state.bases = s.bases ?? [null, null, null];
  v.state.advice = s.advice ?? null;
  return v;
}

describe("auto-play stops", () => {
  const none = advice_key(null);
  const pitcher: Action = { kind: "pitcher", id: 13 };
  const rows: Array<[string, Situation, string, Stops, string | null]> = [
    ["quiet inning plays on", {}, none, "chances", null],
    ["new advice stops", { advice: pitcher }, none, "advice", "Staff advice"],
    ["advice already noted does not stop", { advice: pitcher }, JSON.stringify(pitcher), "advice", null],
    ["advice that went away stops too", {}, JSON.stringify(pitcher), "advice", "Staff advice"],
    ["runner on second stops under RISP", { bases: [null, 4, null] }, none, "chances", "Scoring chance"],
    ["runner on third stops under Late", { bases: [null, null, 4] }, none, "late", "Scoring chance"],
    ["runner on first only plays on", { bases: [4, null, null] }, none, "chances", null],
    ["Advice ignores runners in scoring position", { bases: [4, 5, 6] }, none, "advice", null],
    ["late and close stops under Late", { inning: 7, away: 3, home: 1 }, none, "late", "Late and close"],
    ["late but three runs apart plays on", { inning: 8, away: 4, home: 1 }, none, "late", null],
    ["sixth inning is not late", { inning: 6, away: 1, home: 1 }, none, "late", null],
    ["late and close is only a Late stop", { inning: 9, away: 1, home: 1 }, none, "chances", null],
    ["advice comes before late and close", { inning: 9, advice: pitcher }, none, "late", "Staff advice"],
    [
      "late and close comes before the scoring chance",
      { inning: 9, bases: [null, 3, null] },
      none,
      "late",
      "Late and close",
    ],
  ];
  it.each(rows)("%s", (_, situation, noted, stops, reason) => {
    expect(stop_reason(at(situation), noted, stops)).toBe(reason);
  });

  it("ends Sim Inning when the half or the inning changes", () => {
    const v = at({ inning: 4 });
    v.state.top = false;
    expect(half_moved({ inning: 4, top: false }, v)).toBe(false);
    expect(half_moved({ inning: 3, top: false }, v)).toBe(true);
    expect(half_moved({ inning: 4, top: true }, v)).toBe(true);
  });
});

describe("pace settings", () => {
  it.each([
    ["fast", "fast"],
    ["instant", "instant"],
    ["slow", "normal"],
    [null, "normal"],
  ])("speed %s reads as %s", (stored, speed) => {
    if (stored !== null) window.localStorage.setItem("gameday.speed", stored);
    expect(stored_speed()).toBe(speed);
  });
  it.each([
    ["advice", "advice"],
    ["late", "late"],
    ["risp", "chances"],
    [null, "chances"],
  ])("stops %s reads as %s", (stored, stops) => {
    if (stored !== null) window.localStorage.setItem("gameday.stops", stored);
    expect(stored_stops()).toBe(stops);
  });
});

describe("pick edits", () => {
  const order = [
    { player_id: 1, position: "C" as const },
    { player_id: 2, position: "1B" as const },
    { player_id: 3, position: "DH" as const },
  ];
  it("moves a hitter and leaves the ends alone", () => {
    expect(move_hitter(order, 0, 1).map((s) => s.player_id)).toEqual([2, 1, 3]);
    expect(move_hitter(order, 0, -1)).toEqual(order);
    expect(move_hitter(order, 2, 1)).toEqual(order);
  });
  it("trades positions with whoever holds the new one", () => {
    expect(set_position(order, 0, "1B")).toEqual([
      { player_id: 1, position: "1B" },
      { player_id: 2, position: "C" },
      { player_id: 3, position: "DH" },
    ]);
  });
  it("puts a bench man in the spot, or trades spots with a man already batting", () => {
    expect(put_in(order, 1, 9)).toEqual([order[0], { player_id: 9, position: "1B" }, order[2]]);
    expect(put_in(order, 0, 3)).toEqual([{ player_id: 3, position: "C" }, order[1], { player_id: 1, position: "DH" }]);
  });
  it("starts a sitting card player in the spot that holds his card position", () => {
    expect(start_him(order, { player_id: 8, position: "DH" })).toEqual([
      order[0],
      order[1],
      { player_id: 8, position: "DH" },
    ]);
  });
});

describe("lines", () => {
  it("writes today's batting line", () => {
    const line = { pa: 4, ab: 3, h: 2, doubles: 1, triples: 0, hr: 0, rbi: 2, bb: 1, so: 0, sb: 0 };
    expect(today_batting(line as never)).toBe("2-for-3, 2B, 2 RBI, BB");
    expect(today_batting({ ...line, pa: 0 } as never)).toBe("");
  });
  it("writes a season pitching line", () => {
    expect(season_pitching({ outs: 20, er: 5, so: 9 } as never)).toBe("6.75 ERA · 6.2 IP · 9 K");
    expect(season_pitching(null)).toBe("No innings this season");
  });
});

describe("result", () => {
  it("names the result from the user's side", () => {
    const v = at({ away: 2, home: 5 });
    expect(result_toast(v)).toEqual({ title: "W 5-2 vs Harbor State", tone: "good" });
    v.user_side = 0;
    expect(result_toast(v)).toEqual({ title: "L 2-5 at Mill Valley", tone: "bad" });
  });
  it("names a staffed game's result from the box score, from the user's side", () => {
    const box = {
      teams: [
        { school: "Harbor State", runs: 3 },
        { school: "Mill Valley", runs: 7 },
      ],
    } as never;
    expect(box_result_toast(box, 0)).toEqual({ title: "L 3-7 at Mill Valley", tone: "bad" });
    expect(box_result_toast(box, 1)).toEqual({ title: "W 7-3 vs Harbor State", tone: "good" });
  });
  it("lists only the decisions that exist", () => {
    const v = at({});
    v.state.teams[0].pitching = [{ player_id: 32, decision: "L" } as never];
    v.state.teams[1].pitching = [{ player_id: 12, decision: "W" } as never, { player_id: 13, decision: null } as never];
    expect(decisions_line(v, (id) => v.players[String(id)]?.name ?? "")).toBe("W: Al Lowe · L: Al Nash");
  });
});

describe("the live line score", () => {
  function at(away: number[], home: number[], over: boolean) {
    const v = view({ started: true });
    const [a, h] = v.state.teams;
    return {
      ...v,
      state: {
        ...v.state,
        over,
        teams: [
          { ...a, innings: away },
          { ...h, innings: home },
        ] as typeof v.state.teams,
      },
    };
  }
  const blank = (n: number) => Array.from({ length: n }, () => "");
  it.each([
    ["the first inning", [0], [], false, ["0", ...blank(8)], blank(9)],
    [
      "a game won by the home side in the ninth",
      [1, 0, 0, 0, 0, 0, 0, 0, 0],
      [0, 0, 0, 0, 0, 0, 0, 0, 2],
      true,
      ["1", ...Array(8).fill("0")],
      [...Array(8).fill("0"), "2"],
    ],
    [
      "a home half never needed",
      [0, 0, 0, 0, 0, 0, 0, 0, 0],
      [1, 0, 0, 0, 0, 0, 0, 0],
      true,
      Array(9).fill("0"),
      ["1", ...Array(7).fill("0"), "x"],
    ],
    [
      "an unfinished home half in play",
      [0, 0, 0, 0, 0, 0, 0, 0, 0],
      [1, 0, 0, 0, 0, 0, 0, 0],
      false,
      Array(9).fill("0"),
      ["1", ...Array(7).fill("0"), ""],
    ],
    ["extra innings", Array(11).fill(0), Array(10).fill(0), true, Array(11).fill("0"), [...Array(10).fill("0"), "x"]],
  ])("%s", (_, away, home, over, away_cells, home_cells) => {
    const v = at(away, home, over);
    expect(live_inning_cells(v, 0)).toEqual(away_cells);
    expect(live_inning_cells(v, 1)).toEqual(home_cells);
  });
});

describe("the dugout's intent line", () => {
  // We are home and in the field: Opp1 leads off their top half against Lowe.
  it.each<[string, Focus | null, [number | null, number | null, number | null], string | null]>([
    ["nothing focused", null, [null, null, null], null],
    ["our pitcher", { kind: "pitcher" }, [null, null, null], "Replace Lowe"],
    ["the batter", { kind: "batter" }, [null, null, null], "Pinch hit for Opp1"],
    ["a runner on second", { kind: "runner", base: 1 }, [null, 24, null], "Pinch run for Opp4 · 2B"],
    ["an empty base", { kind: "runner", base: 2 }, [null, 24, null], null],
    ["one of our fielders", { kind: "fielder", id: 4 }, [null, null, null], "Replace Dunn · SS"],
    ["a fielder no longer in the game", { kind: "fielder", id: 10 }, [null, null, null], null],
  ])("%s", (_, focus, bases, text) => {
    const v = view({ started: true });
    v.state.bases = bases;
    expect(dugout_intent(v, focus)).toBe(text);
  });
});
