import { describe, expect, it } from "vitest";
import type { TeamBattingLine, TeamPitchingLine, TeamRank } from "../../api/commands";
import { field_tables, field_value, rank_tone, standout_figures, standouts } from "./team_review_rules";

function bat(player_id: number, war: number, over: Partial<TeamBattingLine> = {}): TeamBattingLine {
  return {
    player_id,
    name: `Bat ${player_id}`,
    position: "SS",
    g: 50,
    pa: 200,
    ab: 180,
    r: 30,
    h: 54,
    doubles: 10,
    triples: 1,
    hr: 8,
    rbi: 40,
    bb: 15,
    so: 30,
    hbp: 3,
    sb: 5,
    cs: 1,
    sf: 2,
    war,
    ...over,
  };
}

function arm(player_id: number, war: number, over: Partial<TeamPitchingLine> = {}): TeamPitchingLine {
  return {
    player_id,
    name: `Arm ${player_id}`,
    position: "SP",
    g: 14,
    gs: 14,
    w: 8,
    l: 3,
    sv: 0,
    outs: 250,
    h: 70,
    r: 30,
    er: 27,
    bb: 25,
    so: 90,
    hr: 6,
    hbp: 2,
    fip_base: 80,
    war,
    ...over,
  };
}

describe("Team Review's standouts", () => {
  it.each([
    ["the six highest of both lists together", [1.2, 3.0, 0.4, 2.2], [2.5, 0.1, 1.9, 0.8], "B2 P1 B4 P3 B1 P4"],
    ["fewer lines than six", [0.5], [1.5], "P1 B1"],
    ["no games played", [], [], ""],
    ["equal WAR keeps batting lines first", [1.0, 1.0], [1.0], "B1 B2 P1"],
    ["negative WAR still fills the six", [-0.4, -1.1, 0.2], [-0.2, -2.0, 0.0, 0.1], "B3 P4 P3 P1 B1 B2"],
  ])("%s", (_, batting, pitching, order) => {
    const stats = {
      batting: batting.map((w, i) => bat(i + 1, w)),
      pitching: pitching.map((w, i) => arm(i + 1, w)),
      fielding: [],
    };
    const shown = standouts(stats).map((s) => `${s.kind === "batting" ? "B" : "P"}${s.line.player_id}`);
    expect(shown.join(" ")).toBe(order);
  });

  it("keeps a two-way player's lines apart", () => {
    const shown = standouts({ batting: [bat(9, 2.0)], pitching: [arm(9, 1.5)], fielding: [] });
    expect(shown.map((s) => [s.kind, s.line.player_id])).toEqual([
      ["batting", 9],
      ["pitching", 9],
    ]);
  });

  it.each([
    ["a hitter", { kind: "batting" as const, line: bat(1, 2) }, "AVG .300 · HR 8 · RBI 40"],
    [
      "a hitter without an at bat",
      { kind: "batting" as const, line: bat(1, 0, { ab: 0, h: 0 }) },
      "AVG --- · HR 8 · RBI 40",
    ],
    ["a pitcher", { kind: "pitching" as const, line: arm(1, 2) }, "ERA 2.92 · IP 83.1 · SO 90"],
    [
      "a pitcher without an out",
      { kind: "pitching" as const, line: arm(1, 0, { outs: 0 }) },
      "ERA --- · IP 0.0 · SO 90",
    ],
  ])("shows %s by three figures", (_, standout, text) => {
    expect(
      standout_figures(standout)
        .map((f) => `${f.label} ${f.value}`)
        .join(" · "),
    ).toBe(text);
  });
});

function rank(key: TeamRank["key"], group: TeamRank["group"], over: Partial<TeamRank> = {}): TeamRank {
  return {
    key,
    label: key.toUpperCase(),
    title: key,
    group,
    kind: "rate",
    value: 0.3,
    league: 0.28,
    national: 10,
    teams: 120,
    conference: 2,
    conference_teams: 12,
    ...over,
  };
}

describe("Team Review against the field", () => {
  it("makes one table per group in the answer's order, titled by the first row's counts", () => {
    const tables = field_tables([
      rank("avg", "batting", { teams: 118, conference_teams: 11 }),
      rank("era", "pitching", { teams: 117, conference_teams: 10 }),
      rank("hr", "batting"),
      rank("fpct", "fielding"),
    ]);
    expect(tables.map((t) => [t.label, t.rows.map((r) => r.key), t.nationalTitle, t.conferenceTitle])).toEqual([
      ["Batting", ["avg", "hr"], "National rank, of 118", "Conference rank, of 11"],
      ["Pitching", ["era"], "National rank, of 117", "Conference rank, of 10"],
      ["Fielding", ["fpct"], "National rank, of 120", "Conference rank, of 12"],
    ]);
    expect(field_tables([])).toEqual([]);
  });

  it.each([
    ["rate", 0.2876, ".288"],
    ["rate", 1, "1.000"],
    ["per", 4.567, "4.57"],
    ["per", 0, "0.00"],
    ["count", 45.5, "46"],
    ["count", 12.2, "12"],
  ] as const)("shows a %s value %d as %s", (kind, value, text) => {
    expect(field_value(kind, value)).toBe(text);
  });

  it.each([
    // rank, count, tone
    [1, 120, "good"],
    [30, 120, "good"],
    [31, 120, null],
    [90, 120, null],
    [91, 120, "bad"],
    [3, 10, "good"],
    [4, 10, null],
    [7, 10, null],
    [8, 10, "bad"],
    [1, 1, "good"],
    [2, 2, "bad"],
  ])("marks rank %i of %i as %s", (r, count, tone) => {
    expect(rank_tone(r, count)).toBe(tone);
  });
});
