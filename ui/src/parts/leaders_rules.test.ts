import { describe, expect, it } from "vitest";
import type { LeaderRow, RankingFilterArg, RecordBook, StatTable } from "../api/commands";
import {
  NO_FILTER,
  empty_ranking,
  first_choice,
  format_stat,
  kept_year,
  listed_positions,
  page_at,
  page_rows,
  page_total,
  panel_request,
  ranking_filter,
  rates_note,
  scope_for,
  team_leaders,
  with_group,
  with_page,
  paged_ranking,
  ranking_page,
  type RankingFilter,
} from "./leaders_rules";

describe("format_stat", () => {
  it.each([
    [0.3, "avg", ".300"],
    [0.3125, "avg", ".313"],
    [0, "avg", ".000"],
    [1, "avg", "1.000"],
    [1.2346, "avg", "1.235"],
    [0.1234, "pct", "12.3%"],
    [0, "pct", "0.0%"],
    [1, "pct", "100.0%"],
    [2.456, "era", "2.46"],
    [0, "era", "0.00"],
    [3.14, "dec1", "3.1"],
    [-1.26, "dec1", "-1.3"],
    [-0.04, "dec1", "0.0"],
    [0, "ip", "0.0"],
    [1, "ip", "0.1"],
    [2, "ip", "0.2"],
    [200, "ip", "66.2"],
    [201, "ip", "67.0"],
    [17, "count", "17"],
    [5, "anything", "5"],
  ])("%s as %s shows %s", (value, format, shown) => {
    expect(format_stat(value, format)).toBe(shown);
  });
});

describe("panel choices", () => {
  const national = { kind: "national" } as const;

  it("starts on the season in leaderboards mode and on best seasons in records mode", () => {
    expect(first_choice("leaderboards", [2028, 2027], national)).toMatchObject({
      span: "season",
      year: 2028,
      group: "batting",
      category: null,
    });
    expect(first_choice("records", [], national)).toMatchObject({ span: "best_seasons", year: null });
  });

  it.each([
    [2027, [2028, 2027], 2027],
    [2026, [2028, 2027], 2028],
    [null, [2028], 2028],
    [2027, [], null],
  ])("keeps year %s in %j as %s", (year, years, kept) => {
    expect(kept_year(year, years)).toBe(kept);
  });

  it("switching the group with a category open opens the new group's WAR; All categories returns", () => {
    const open = { ...first_choice("leaderboards", [2027], national), category: "AVG" };
    const pitching = with_group(open, "pitching");
    expect(pitching).toMatchObject({ group: "pitching", category: "WAR" });
    expect(panel_request(pitching)).toEqual({
      command: "leaderboard",
      span: { kind: "season", year: 2027 },
      scope: national,
      stat: "WAR",
      pitching: true,
    });
    const all = { ...pitching, category: null };
    expect(panel_request(all)).toEqual({ command: "leaders", span: { kind: "season", year: 2027 }, scope: national });
    expect(with_group(all, "batting").category).toBeNull();
    expect(with_group(open, "ratings")).toMatchObject({ group: "ratings", category: null });
  });

  it.each([
    ["ratings asks nothing", { group: "ratings" as const }, null],
    ["a season without a year asks nothing", { year: null }, null],
    [
      "career sends its kind",
      { span: "career" as const },
      { command: "leaders", span: { kind: "career" }, scope: national },
    ],
  ])("%s", (_, change, request) => {
    expect(panel_request({ ...first_choice("leaderboards", [2027], national), ...change })).toEqual(request);
  });

  it.each([
    [
      "conference picks the user's",
      "conference" as const,
      { program: 5, conference: 2 },
      { kind: "conference", id: 2 },
    ],
    [
      "conference without one picks the first listed",
      "conference" as const,
      { program: 5, conference: null },
      { kind: "conference", id: 7 },
    ],
    ["program picks the user's", "program" as const, { program: 5, conference: 2 }, { kind: "program", id: 5 }],
    ["national", "national" as const, { program: 5, conference: 2 }, { kind: "national" }],
  ])("scope %s", (_, kind, own, scope) => {
    const meta = {
      conferences: [
        { id: 7, name: "Atlantic", abbrev: "ATL" },
        { id: 2, name: "Big West", abbrev: "BW" },
      ],
      programs: [{ id: 5, school: "Avon" }],
    };
    expect(scope_for(kind, meta, own)).toEqual(scope);
  });

  it("the rates note follows the span and the group", () => {
    expect(rates_note({ span: "career", group: "batting" }).text).toBe("Rates: 300 PA or 100 IP");
    expect(rates_note({ span: "season", group: "pitching" }).title).toContain("2 PA or 1 IP per team game");
    expect(rates_note({ span: "season", group: "ratings" })).toEqual({ text: "Current roster ratings" });
  });
});

const row = (
  rank: number,
  name: string,
  school: string,
  position: LeaderRow["position"],
  program_id: number,
  years = "2027",
): LeaderRow => ({
  rank,
  pa: 100,
  outs: 0,
  player_id: rank * 100 + name.length,
  name,
  position,
  program_id,
  school,
  years,
  value: 0.3,
});

describe("the full ranking", () => {
  const rows = [
    row(1, "Zane Abbot", "Carver", "SS", 1),
    row(2, "amos Bell", "Avon", "C", 2, "2027-2028"),
    row(2, "Cole Dunn", "Brill", "SS", 3),
    row(4, "Bo Evans", "Avon", "CF", 2),
    row(5, "Dax Ford", "Carver", "SS", 1),
  ];
  const filter = (change: Partial<RankingFilter>) => ({ ...NO_FILTER, ...change });

  it.each([
    ["no filter asks for none", {}, 1, null],
    ["a position", { position: "SS" as const }, 1, { search: "", position: "SS", programId: null, sort: "rank" }],
    [
      "a search is sent trimmed",
      { search: "  AMOS " },
      1,
      { search: "AMOS", position: null, programId: null, sort: "rank" },
    ],
    ["a blank search is no search", { search: "   " }, 1, null],
    ["your program sends the user's", { mine: true }, 7, { search: "", position: null, programId: 7, sort: "rank" }],
    ["your program without a program is no filter", { mine: true }, null, null],
    ["a name sort", { sort: "player" as const }, 1, { search: "", position: null, programId: null, sort: "player" }],
    [
      "filters combine",
      { position: "SS" as const, mine: true, sort: "school" as const, search: "ann" },
      3,
      { search: "ann", position: "SS", programId: 3, sort: "school" },
    ],
  ])("%s", (_, change, user, asked) => {
    expect(ranking_filter(filter(change), user)).toEqual(asked);
  });

  it("lists the positions that occur in roster order", () => {
    expect(listed_positions(rows)).toEqual(["C", "SS", "CF"]);
  });

  it.each([
    [0, 25, 1],
    [25, 25, 1],
    [26, 25, 2],
    [101, 50, 3],
  ])("%i rows in pages of %i make %i pages", (count, size, pages) => {
    expect(page_total(count, size)).toBe(pages);
  });

  it("holds the page inside the count and slices it", () => {
    const many = Array.from({ length: 60 }, (_, i) => i);
    expect(page_at(5, 60, 25)).toBe(2);
    expect(page_at(-1, 60, 25)).toBe(0);
    expect(page_rows(many, 2, 25)).toEqual([50, 51, 52, 53, 54, 55, 56, 57, 58, 59]);
    expect(page_rows(many, 9, 50)).toEqual(many.slice(50));
  });

  it.each([
    ["the ranking asks for its page", 2, 50, { offset: 100, limit: 50 }],
    ["a page before the first asks for the first", -3, 25, { offset: 0, limit: 25 }],
  ])("%s", (_, page, size, asked) => {
    expect(ranking_page(page, size)).toEqual(asked);
  });

  it("reads what a paged answer says of the whole ranking, and nothing of a whole list", () => {
    const book = { batting: [], pitching: [] };
    expect(paged_ranking(book)).toBeNull();
    expect(paged_ranking({ ...book, total: 80, offset: 75, positions: ["RP", "C", "SS"] })).toEqual({
      total: 80,
      all: 80,
      offset: 75,
      positions: ["C", "SS", "RP"],
    });
    expect(paged_ranking({ ...book, total: 3, all: 80, offset: 0 })).toEqual({
      total: 3,
      all: 80,
      offset: 0,
      positions: [],
    });
    const request = {
      command: "leaderboard" as const,
      span: { kind: "career" as const },
      scope: { kind: "national" as const },
      stat: "WAR",
      pitching: true,
    };
    expect(with_page(request, { offset: 25, limit: 25 })).toEqual({ ...request, page: { offset: 25, limit: 25 } });
    expect(with_page(request, null)).toEqual(request);
    const only: RankingFilterArg = { search: "bell", position: null, programId: null, sort: "rank" };
    expect(with_page(request, { offset: 0, limit: 25 }, only)).toEqual({
      ...request,
      page: { offset: 0, limit: 25 },
      filter: only,
    });
    expect(
      with_page({ command: "leaders", span: request.span, scope: request.scope }, { offset: 0, limit: 25 }),
    ).toEqual({ command: "leaders", span: request.span, scope: request.scope });
  });

  it("says why a ranking is empty", () => {
    expect(empty_ranking(0)).toBe("No qualifiers");
    expect(empty_ranking(12)).toBe("No matching entries");
  });
});

describe("team_leaders", () => {
  const table = (stat: string, rows: LeaderRow[], format: StatTable["format"] = "count"): StatTable => ({
    stat,
    title: stat,
    format,
    rows,
  });
  it("takes AVG, HR, RBI, ERA, SO and SV in that order, skipping empty tables", () => {
    const top = row(1, "Al", "Avon", "C", 2);
    const book: RecordBook = {
      batting: [table("WAR", [top], "dec1"), table("HR", [top]), table("AVG", [top], "avg"), table("RBI", [])],
      pitching: [table("SV", [top]), table("ERA", [top], "era")],
    };
    expect(team_leaders(book).map((t) => `${t.code}:${t.format}`)).toEqual([
      "AVG:avg",
      "HR:count",
      "ERA:era",
      "SV:count",
    ]);
    expect(team_leaders({ batting: [table("AVG", [])], pitching: [] })).toEqual([]);
  });
});
