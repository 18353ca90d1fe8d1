import { describe, expect, it } from "vitest";
import type { PlayEvent } from "../../api/commands";
import { play_text, plays_to_stage, stage_frames, sub_text } from "./plays";
import { play, view } from "./test_fixture";

const NAMES: Record<number, string> = { 1: "Ash", 2: "Birch", 3: "Cole", 4: "Dunn", 10: "Jory" };
const last = (id: number) => NAMES[id] ?? `#${id}`;
const mv = (player: number, from: number, to: number) => ({ player, from, to });

describe("play texts", () => {
  const rows: Array<[string, Partial<PlayEvent>, string]> = [
    ["strikeout", { event: "strikeout", batter: 1 }, "Ash strikes out"],
    [
      "walk with the bases loaded",
      { event: "walk", batter: 1, runs: 1, moves: [mv(4, 3, 4), mv(3, 2, 3), mv(2, 1, 2), mv(1, 0, 1)] },
      "Ash walks, Cole to third, Birch to second, Dunn scores",
    ],
    ["intentional walk", { event: "intentional_walk", batter: 1, moves: [mv(1, 0, 1)] }, "Ash walked intentionally"],
    ["hit by pitch", { event: "hit_by_pitch", batter: 1, moves: [mv(1, 0, 1)] }, "Ash hit by a pitch"],
    ["single with a zone", { event: "single", batter: 1, zone: "LF", moves: [mv(1, 0, 1)] }, "Ash singles to left"],
    [
      "single, runner thrown out two bases on",
      { event: "single", batter: 1, zone: "RF", moves: [mv(2, 1, 0), mv(1, 0, 1)] },
      "Ash singles to right, Birch thrown out at third",
    ],
    [
      "double, runner from first thrown out at home",
      { event: "double", batter: 1, zone: "CF", moves: [mv(2, 1, 0), mv(1, 0, 2)] },
      "Ash doubles to center, Birch thrown out at home",
    ],
    [
      "triple scoring two",
      { event: "triple", batter: 1, zone: "RF", runs: 2, moves: [mv(3, 2, 4), mv(2, 1, 4), mv(1, 0, 3)] },
      "Ash triples to right, Cole and Birch score",
    ],
    [
      "solo home run leaves the batter out of the scorers",
      { event: "home_run", batter: 1, runs: 1, moves: [mv(1, 0, 4)] },
      "Ash homers",
    ],
    [
      "two-run home run",
      { event: "home_run", batter: 1, runs: 2, moves: [mv(2, 1, 4), mv(1, 0, 4)] },
      "Ash homers, Birch scores",
    ],
    [
      "grand slam",
      { event: "home_run", batter: 1, runs: 4, moves: [mv(4, 3, 4), mv(3, 2, 4), mv(2, 1, 4), mv(1, 0, 4)] },
      "Ash hits a grand slam, Dunn, Cole and Birch score",
    ],
    [
      "ground out to short",
      { event: "ground_out", batter: 1, zone: "SS", moves: [mv(1, 0, 0)] },
      "Ash grounds out to short",
    ],
    [
      "ground out to the pitcher has no zone word",
      { event: "ground_out", batter: 1, zone: "SP", moves: [mv(1, 0, 0)] },
      "Ash grounds out",
    ],
    [
      "fielder's choice",
      { event: "fielders_choice", batter: 1, zone: "2B", moves: [mv(2, 1, 0), mv(1, 0, 1)] },
      "Ash reaches on a fielder's choice, Birch out at second",
    ],
    [
      "fielder's choice at home",
      { event: "fielders_choice", batter: 1, moves: [mv(4, 3, 0), mv(1, 0, 1)] },
      "Ash reaches on a fielder's choice, Dunn out at home",
    ],
    [
      "double play",
      { event: "double_play", batter: 1, zone: "SS", moves: [mv(2, 1, 0), mv(1, 0, 0)] },
      "Ash grounds into a double play",
    ],
    [
      "fly out, runner thrown out at third",
      { event: "fly_out", batter: 1, zone: "CF", moves: [mv(3, 2, 0), mv(1, 0, 0)] },
      "Ash flies out to center, Cole thrown out at third",
    ],
    [
      "sacrifice fly",
      { event: "sac_fly", batter: 1, zone: "LF", runs: 1, moves: [mv(4, 3, 4), mv(1, 0, 0)] },
      "Ash hits a sacrifice fly to left, Dunn scores",
    ],
    ["line out", { event: "line_out", batter: 1, zone: "3B", moves: [mv(1, 0, 0)] }, "Ash lines out to third"],
    [
      "error by the shortstop",
      { event: "reached_on_error", batter: 1, zone: "SS", moves: [mv(1, 0, 1)] },
      "Ash reaches on an error by the shortstop",
    ],
    [
      "error without a zone",
      { event: "reached_on_error", batter: 1, moves: [mv(1, 0, 1)] },
      "Ash reaches on an error by the defense",
    ],
    ["stolen base names the runner", { event: "stolen_base", batter: 1, moves: [mv(2, 1, 2)] }, "Birch steals second"],
    [
      "caught stealing names the base after his",
      { event: "caught_stealing", batter: 1, moves: [mv(2, 1, 0)] },
      "Birch caught stealing second",
    ],
    [
      "caught stealing home",
      { event: "caught_stealing", batter: 1, moves: [mv(4, 3, 0)] },
      "Dunn caught stealing home",
    ],
    [
      "wild pitch",
      { event: "wild_pitch", batter: 1, runs: 1, moves: [mv(4, 3, 4), mv(2, 1, 2)] },
      "Wild pitch, Birch to second, Dunn scores",
    ],
    [
      "sacrifice bunt",
      { event: "sac_bunt", batter: 1, moves: [mv(2, 1, 2), mv(1, 0, 0)] },
      "Ash sacrifices, Birch to second",
    ],
    ["runs without moves", { event: "single", batter: 1, runs: 2, moves: [] }, "Ash singles, 2 runs score"],
    ["one run without moves", { event: "walk", batter: 1, runs: 1, moves: [] }, "Ash walks, a run scores"],
    [
      "a run with only the batter's move listed",
      { event: "walk", batter: 1, runs: 1, moves: [mv(1, 0, 1)] },
      "Ash walks, a run scores",
    ],
  ];
  it.each(rows)("%s", (_, over, text) => {
    expect(play_text(play(over), last)).toBe(text);
  });

  it("writes each substitution", () => {
    const base = { at: 0, inning: 1, top: true, team: 1 as const, player_in: 10, player_out: 1, position: null };
    expect(sub_text({ ...base, kind: "pitcher" }, last)).toBe("Jory pitching for Ash");
    expect(sub_text({ ...base, kind: "pinch_hitter", position: "C" }, last)).toBe("Jory pinch hits for Ash");
    expect(sub_text({ ...base, kind: "pinch_runner", position: "C" }, last)).toBe("Jory pinch runs for Ash");
    expect(sub_text({ ...base, kind: "defense", position: "LF" }, last)).toBe("Jory in at LF for Ash");
    expect(sub_text({ ...base, kind: "switch", player_in: 2, position: "SS" }, last)).toBe(
      "Birch to SS, Ash trades with him",
    );
  });
});

describe("staging", () => {
  const rows: Array<[string, number | null, number, number, number]> = [
    ["one new play at normal speed", 5, 6, 1, 1],
    ["three new plays", 5, 8, 1, 3],
    ["four new plays show at once", 5, 9, 1, 0],
    ["instant speed stages nothing", 5, 6, 0, 0],
    ["fast speed still stages", 5, 6, 0.45, 1],
    ["the first view is never staged", null, 6, 1, 0],
    ["nothing new", 6, 6, 1, 0],
  ];
  it.each(rows)("%s", (_, before, after, factor, staged) => {
    expect(plays_to_stage(before, after, factor)).toBe(staged);
  });

  it("frames a three-out play with a break banner and scales every duration", () => {
    const v = view({ started: true });
    v.state.plays = [
      play({ event: "single", top: true, pitches: 2, runs: 1, moves: [mv(22, 3, 4), mv(21, 0, 1)] }),
      play({ outs: 2, pitches: 4 }),
    ];
    const normal = stage_frames(v, 2, 1, last);
    expect(normal.map((f) => f.kind)).toEqual([
      "lead",
      "pitch",
      "pitch",
      "flight",
      "result",
      "pitch",
      "pitch",
      "pitch",
      "pitch",
      "result",
      "break",
    ]);
    expect(normal[0]?.ms).toBe(280);
    expect(normal[1]?.ms).toBe(190); // 880 / 2 capped
    expect(normal[5]?.ms).toBe(190); // 880 / 4 = 220, capped
    const result = normal[4];
    expect(result?.kind === "result" && result.banner.tone).toBe("bad"); // the user is home; the away side scored
    const brk = normal[10];
    expect(brk?.kind === "break" && brk.banner.title).toBe("Middle 1st");
    expect(brk?.kind === "break" && brk.banner.text).toBe("Harbor State 1, Mill Valley 0");
    const fast = stage_frames(v, 2, 0.45, last);
    fast.forEach((f, i) => expect(f.ms).toBeCloseTo((normal[i]?.ms ?? 0) * 0.45));
    expect(stage_frames(v, 2, 0, last)).toEqual([]);
  });

  it("gives an intentional walk no pitch frames", () => {
    const v = view({ started: true });
    v.state.plays = [play({ event: "intentional_walk", pitches: 0, moves: [mv(21, 0, 1)] })];
    expect(stage_frames(v, 1, 1, last).map((f) => f.kind)).toEqual(["lead", "result"]);
  });

  it("gives a steal no pitch frames and a game-ending out no break", () => {
    const v = view({ started: true });
    v.state.over = true;
    v.state.plays = [play({ event: "stolen_base", moves: [mv(22, 1, 2)] }), play({ outs: 2, top: false })];
    const kinds = stage_frames(v, 2, 1, last).map((f) => f.kind);
    expect(kinds).toEqual(["lead", "result", "pitch", "pitch", "pitch", "pitch", "result"]);
  });
});
