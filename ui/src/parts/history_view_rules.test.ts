import { describe, expect, it } from "vitest";
import type { AwardRow, ConferenceYear, LedgerRow, SeasonRow, TeamSeason } from "../api/commands";
import {
  ALL_CONFERENCES,
  change_text,
  conference_tiles,
  deepest_note,
  filter_ledger,
  honors_empty_text,
  honors_in_scope,
  ledger_conferences,
  ledger_status,
  pct_text,
  program_honor_text,
  program_tiles,
  program_trend,
  season_sort_keys,
  trophy_counts,
} from "./history_view_rules";
import { ordinal } from "./words";

function ledger(school: string, conference: string, seasons = 3): LedgerRow {
  return {
    program_id: school.length,
    school,
    conference,
    seasons,
    w: 0,
    l: 0,
    titles: 0,
    finals: 0,
    omaha: 0,
    tourneys: 0,
    conf_titles: 0,
    conf_tourneys: 0,
    best: "none",
    best_year: 2027,
    last_title: null,
    prestige: 50,
    prestige_start: 50,
  };
}

function season(year: number, fields: Partial<SeasonRow> = {}): SeasonRow {
  return {
    program_id: 1,
    school: "Alder",
    conference: "EA",
    year,
    w: 30,
    l: 20,
    conf_w: 15,
    conf_l: 9,
    conf_rank: 2,
    rpi_rank: 20,
    class_rank: 10,
    finish: "none",
    prestige_before: 50,
    prestige_after: 52,
    runs_for: 250,
    runs_against: 200,
    coach_id: 1,
    coach: "Ann Lee",
    ...fields,
  };
}

function award(kind: AwardRow["kind"], conference: string | null, team = 1): AwardRow {
  return {
    year: 2027,
    kind,
    conference_id: conference === null ? null : 1,
    conference,
    team,
    slot: null,
    player_id: 1,
    name: "Ray Avila",
    position: "SS",
    class: "SO",
    program_id: 1,
    school: "Alder",
    nickname: "Owls",
    colors: { primary: "#000000", secondary: "#ffffff" },
    line: "",
    face_key: "",
    extra_stats: [],
  };
}

describe("the league view", () => {
  const rows = [ledger("Alder State", "EA", 5), ledger("Birch", "WE"), ledger("alder", "WE")];

  it.each([
    ["all, no search", ALL_CONFERENCES, "", ["Alder State", "Birch", "alder"]],
    ["search ignores case and blanks", ALL_CONFERENCES, "  ALDER ", ["Alder State", "alder"]],
    ["one conference", "WE", "", ["Birch", "alder"]],
    ["conference and search", "WE", "ald", ["alder"]],
    ["nothing matches", "EA", "birch", []],
  ])("%s", (_name, conference, search, schools) => {
    expect(filter_ledger(rows, conference, search).map((r) => r.school)).toEqual(schools);
  });

  it("counts the shown programs and names the first row's seasons", () => {
    expect(ledger_status(2, rows)).toBe("2 programs · 5 seasons");
    expect(ledger_status(1, [ledger("Birch", "WE", 1)])).toBe("1 programs · 1 season");
  });

  it("offers each conference once, sorted, by its name where known", () => {
    expect(ledger_conferences(rows, { conferences: [{ id: 2, name: "West", abbrev: "WE" }] })).toEqual([
      { value: "EA", label: "EA" },
      { value: "WE", label: "West" },
    ]);
  });

  it.each([
    [5, 3, ".625"],
    [0, 0, ".000"],
    [4, 0, "1.000"],
  ])("%i-%i is %s", (w, l, text) => {
    expect(pct_text(w, l)).toBe(text);
  });
});

describe("shared texts", () => {
  it.each([
    [3, "+3"],
    [-2, "\u22122"],
    [0, "0"],
  ])("change %i", (n, text) => {
    expect(change_text(n)).toBe(text);
  });

  it.each([
    [1, "1st"],
    [2, "2nd"],
    [3, "3rd"],
    [4, "4th"],
    [11, "11th"],
    [12, "12th"],
    [13, "13th"],
    [21, "21st"],
    [112, "112th"],
    [123, "123rd"],
  ])("ordinal %i", (n, text) => {
    expect(ordinal(n)).toBe(text);
  });
});

describe("the program history view", () => {
  it("sums the record and counts the tiles", () => {
    const rows = [
      season(2027, { finish: "champion", conf_rank: 1 }),
      season(2026, { finish: "conference", w: 20, l: 30 }),
      season(2025, { finish: "regional", conf_rank: 1 }),
      season(2024, { finish: "cws" }),
    ];
    expect(program_tiles(rows)).toEqual({ record: "110-90", tournaments: 3, cws: 2, confTitles: 2, titles: 1 });
  });

  it("sorts missing RPI and class ranks last and ranks by their smaller number first", () => {
    const ranked = season_sort_keys(season(2027, { rpi_rank: 3, class_rank: 40 }));
    const worse = season_sort_keys(season(2026, { rpi_rank: 90, class_rank: 41 }));
    const missing = season_sort_keys(season(2025, { rpi_rank: null, class_rank: null }));
    // A numeric column's first click sorts descending.
    expect(ranked.rpi).toBeGreaterThan(worse.rpi);
    expect(worse.rpi).toBeGreaterThan(missing.rpi);
    expect(worse.classRank).toBeGreaterThan(missing.classRank);
    expect(ranked.classRank).toBeGreaterThan(worse.classRank);
  });

  it("keys the per-game columns on games played, allowed runs best when fewest", () => {
    const keys = season_sort_keys(season(2027, { w: 0, l: 0, runs_for: 0, runs_against: 7 }));
    expect(keys.rs).toBe(0);
    expect(keys.ra).toBe(-7);
    expect(keys.wl).toBe(0);
    expect(season_sort_keys(season(2027, { coach: null })).coach).toBe("");
  });

  it.each([
    ["w", [season(2027, { w: 41 }), season(2026, { w: 8 })], [0, 50], [0, 10, 20, 30, 40, 50], false],
    ["w", [season(2027, { w: 3 })], [0, 10], [0, 10], false],
    ["rpi", [season(2027, { rpi_rank: 12 }), season(2026, { rpi_rank: null })], [1, 50], [1, 50], true],
    ["rpi", [season(2027, { rpi_rank: 101 })], [1, 150], [1, 50, 100, 150], true],
    ["prestige", [season(2027)], [0, 100], [0, 25, 50, 75, 100], false],
  ] as const)("the %s trend's range and grid", (metric, rows, domain, ticks, invert) => {
    const trend = program_trend(rows, metric);
    expect(trend.domain).toEqual(domain);
    expect(trend.ticks).toEqual(ticks);
    expect(trend.invert).toBe(invert);
  });

  it("draws oldest first, a season without a rank as a gap, and notes each point", () => {
    const rows = [
      season(2027, { rpi_rank: null, w: 35, l: 15 }),
      season(2026, { prestige_before: 60, prestige_after: 55 }),
      season(2025),
    ];
    const rpi = program_trend(rows, "rpi");
    expect(rpi.name).toBe("RPI rank");
    expect(rpi.points.map((p) => [p.label, p.value])).toEqual([
      ["2025", 20],
      ["2026", 20],
      ["2027", null],
    ]);
    expect(rpi.points[2]?.note).toBe("35-15");
    // The prestige note keeps the plain hyphen-minus.
    expect(program_trend(rows, "prestige").points.map((p) => p.note)).toEqual(["+2", "-5", "+2"]);
    expect(program_trend(rows, "w").name).toBe("Wins");
  });
});

describe("the honors section", () => {
  // The default naming: the universe's own award names.
  it.each([
    [award("all_american", null, 1), "All-National, first team"],
    [award("all_american", null, 2), "All-National, second team"],
    [award("all_american", null, 3), "All-National, third team"],
    [award("all_american", null, 4), "All-National, 4 team"],
    [award("all_conference", "EA"), "EA All-Conference"],
    [award("gold_glove", null), "National Fielding Award"],
    [award("gold_glove", "EA"), "EA Fielding Award"],
    [award("silver_slugger", null), "National Hitting Award"],
    [award("silver_slugger", "WE"), "WE Hitting Award"],
    [award("player_of_year", null), "Player of the Year"],
    [award("player_of_year", "EA"), "EA Player of the Year"],
    [award("pitcher_of_year", null), "Pitcher of the Year"],
    [award("freshman_of_year", "WE"), "WE Freshman of the Year"],
  ])("%#: %s", (row, text) => {
    expect(program_honor_text(row)).toBe(text);
  });

  it("counts trophies over every row whatever the scope, twelve in order", () => {
    const rows = [
      award("gold_glove", null),
      award("gold_glove", "EA"),
      award("gold_glove", "EA"),
      award("all_conference", "EA"),
    ];
    const counts = trophy_counts(rows);
    expect(counts).toHaveLength(12);
    expect(counts[0]).toEqual({ label: "National POY", count: 0 });
    expect(counts[4]).toEqual({ label: "National Fielding Award", count: 1 });
    expect(counts[9]).toEqual({ label: "All-Conference", count: 1 });
    expect(counts[10]).toEqual({ label: "Conference Fielding Award", count: 2 });
    expect(trophy_counts([]).every((t) => t.count === 0)).toBe(true);
  });

  it("shows the scope newest first and names an empty one", () => {
    const old = { ...award("gold_glove", null), year: 2025 };
    const rows = [old, award("all_conference", "EA"), award("all_american", null)];
    expect(honors_in_scope(rows, "national").map((r) => r.kind)).toEqual(["all_american", "gold_glove"]);
    expect(honors_in_scope(rows, "all")).toHaveLength(3);
    expect(rows[0]).toBe(old);
    expect(honors_empty_text("national")).toBe("No national honors yet");
    expect(honors_empty_text("all")).toBe("No honors yet");
  });
});

describe("the conference history", () => {
  const team = (program_id: number, finish: TeamSeason["finish"]): TeamSeason => ({
    program_id,
    school: `S${program_id}`,
    conference: "EA",
    w: 30,
    l: 20,
    conf_w: 15,
    conf_l: 9,
    rpi_rank: null,
    finish,
  });
  const years: ConferenceYear[] = [
    { year: 2027, regular: team(1, "none"), tournament: null, bids: 0, deepest: null },
    { year: 2026, regular: null, tournament: team(2, "cws"), bids: 3, deepest: team(2, "champion") },
    { year: 2025, regular: team(3, "none"), tournament: null, bids: 2, deepest: team(3, "cws") },
  ];

  it("names a year without bids and a deepest run by its finish", () => {
    expect(deepest_note(years[0]!)).toBe("No bids");
    expect(deepest_note(years[1]!)).toBe("National Champion");
  });

  it("sums its tiles", () => {
    expect(conference_tiles(years)).toEqual({ seasons: 3, bids: 5, titles: 1, cws: 2 });
    expect(conference_tiles([])).toEqual({ seasons: 0, bids: 0, titles: 0, cws: 0 });
  });
});
