import { describe, expect, it } from "vitest";
import type { HometownPlayer } from "../api/commands";
import {
  hometown_summary,
  map_towns,
  miles_text,
  next_in_town,
  percent_text,
  span_players,
  state_rows,
  tip_flipped,
  town_radius,
  years_text,
  type HometownSpan,
  type Projector,
} from "./hometown_rules";
import { home_player } from "./hometown_test_data";

// Longitude and latitude as the position; a longitude of 999 is off the map.
const flat: Projector = (lon, lat) => (lon === 999 ? null : [lon, lat]);
const OFF = 999;

describe("map towns", () => {
  it("groups by hometown and state, and draws bigger towns first, ties in order of creation", () => {
    const players = [
      home_player({ id: 1, hometown: "Springfield", home_state: "MO", lon: 10, lat: 1 }),
      home_player({ id: 2, hometown: "Springfield", home_state: "IL", lon: 20, lat: 2 }),
      home_player({ id: 3, hometown: "Dover", home_state: "DE", lon: 30, lat: 3 }),
      home_player({ id: 4, hometown: "Springfield", home_state: "IL", lon: 21, lat: 2 }),
      home_player({ id: 5, hometown: "Dover", home_state: "DE", lon: 30, lat: 3 }),
      home_player({ id: 6, hometown: "Ames", home_state: "IA", lon: 40, lat: 4 }),
    ];
    const towns = map_towns(players, flat);
    expect(towns.map((t) => [t.hometown, t.state, t.players.map((p) => p.id)])).toEqual([
      ["Springfield", "IL", [2, 4]],
      ["Dover", "DE", [3, 5]],
      ["Springfield", "MO", [1]],
      ["Ames", "IA", [6]],
    ]);
    // The first player places the town.
    expect(towns[0]).toMatchObject({ x: 20, y: 2 });
  });

  it("leaves off players whose town has no place yet, and takes the first placed player's position and miles", () => {
    const players = [
      home_player({ id: 1, hometown: "Nowhere", home_state: "XX", lon: OFF, miles: 5 }),
      home_player({ id: 2, hometown: "Nowhere", home_state: "XX", lon: 50, lat: 5, miles: 70 }),
      home_player({ id: 3, hometown: "Nowhere", home_state: "XX", lon: OFF, miles: 9 }),
      home_player({ id: 4, hometown: "San Juan", home_state: "PR", lon: OFF }),
    ];
    const towns = map_towns(players, flat);
    expect(towns).toHaveLength(1);
    expect(towns[0]).toMatchObject({ x: 50, y: 5, miles: 70 });
    expect(towns[0]?.players.map((p) => p.id)).toEqual([2, 3]);
  });

  it.each([
    [1, 4],
    [2, 7.2],
    [5, 10.4],
    [21, 18],
    [40, 18],
  ])("a town of %i has radius %d", (n, r) => {
    expect(town_radius(n)).toBeCloseTo(r, 10);
  });

  it.each([
    ["no selection", null, 11],
    ["the first", 11, 12],
    ["the middle", 12, 13],
    ["the last, wrapping", 13, 11],
    ["a player elsewhere", 99, 11],
  ])("a click after %s selects the next", (_, selected, want) => {
    const town = { players: [11, 12, 13].map((id) => home_player({ id })) };
    expect(next_in_town(town, selected)).toBe(want);
  });

  it.each([
    [0, false],
    [604.5, false],
    [604.6, true],
    [975, true],
  ])("the tip at x %d opens to the left: %s", (x, left) => {
    expect(tip_flipped(x)).toBe(left);
  });
});

describe("hometown texts", () => {
  it.each([
    ["a freshman now", { first_year: null, last_year: null, current: true }, "Now"],
    ["nobody's year", { first_year: null, last_year: null, current: false }, ""],
    ["one season", { first_year: 2031, last_year: 2031, current: false }, "2031"],
    ["several seasons", { first_year: 2028, last_year: 2031, current: true }, "2028–31"],
    ["across a century", { first_year: 2098, last_year: 2103, current: false }, "2098–03"],
  ])("years of %s", (_, p, text) => {
    expect(years_text(p)).toBe(text);
  });

  it.each([
    [0, "0 mi"],
    [250, "250 mi"],
    [1234, "1,234 mi"],
  ])("%i miles read %s", (miles, text) => {
    expect(miles_text(miles)).toBe(text);
  });

  it.each([
    [1, 3, "33%"],
    [2, 3, "67%"],
    [1, 8, "13%"],
    [4, 4, "100%"],
    [0, 0, "–"],
  ])("%i of %i is %s", (x, n, text) => {
    expect(percent_text(x, n)).toBe(text);
  });
});

describe("hometown summary", () => {
  const of = (miles: number[], states: string[] = miles.map(() => "LA")) =>
    hometown_summary(
      "LA",
      miles.map((m, i) => home_player({ miles: m, home_state: states[i] ?? "LA" })),
    );

  it("takes the upper middle of an even count, and counts the near, the in-state and the states", () => {
    expect(of([10, 300, 50, 900], ["LA", "TX", "LA", "CA"])).toEqual({
      players: 4,
      states: 3,
      in_state: 2,
      near: 2,
      median: 300,
      farthest: 900,
    });
  });

  it.each([
    ["an odd count", [700, 5, 60], 60, 700],
    ["one player", [250], 250, 250],
    ["no players", [], 0, 0],
  ])("with %s", (_, miles, median, farthest) => {
    expect(of(miles)).toMatchObject({ median, farthest });
  });

  it("counts exactly 250 miles as near", () => {
    expect(of([250, 251]).near).toBe(1);
  });
});

describe("players by state", () => {
  const states = (...s: string[]) => s.map((home_state) => ({ home_state }));

  it("orders by count, then state, and keeps the first rows", () => {
    const players = states("TX", "LA", "TX", "AL", "MS", "LA", "TX", "CA");
    expect(state_rows(players)).toEqual([
      { state: "TX", count: 3 },
      { state: "LA", count: 2 },
      { state: "AL", count: 1 },
      { state: "CA", count: 1 },
      { state: "MS", count: 1 },
    ]);
    expect(state_rows(players, 2).map((r) => r.state)).toEqual(["TX", "LA"]);
  });

  it("keeps twelve unless told", () => {
    const many = states(..."ABCDEFGHIJKLMNOP".split("").map((c) => `${c}${c}`));
    expect(state_rows(many)).toHaveLength(12);
    expect(state_rows(many, 20)).toHaveLength(16);
  });
});

describe("span filter", () => {
  const players: HometownPlayer[] = [
    home_player({ id: 1, current: true, first_year: null, last_year: null }),
    home_player({ id: 2, current: true, first_year: 2020, last_year: 2022 }),
    home_player({ id: 3, current: false, first_year: 2027, last_year: 2029 }),
    home_player({ id: 4, current: false, first_year: 2026, last_year: 2028 }),
    home_player({ id: 5, current: false, first_year: 2023, last_year: 2024 }),
    home_player({ id: 6, current: false, first_year: 2021, last_year: 2023 }),
  ];
  const ids = (span: HometownSpan, years: number[]) => span_players(players, span, years).map((p) => p.id);

  it.each([
    ["roster", [2033, 2031, 2032], [1, 2]],
    ["all", [2033, 2031, 2032], [1, 2, 3, 4, 5, 6]],
    // From the latest award year, not the last listed: 2029 on, and 2024 on.
    ["last5", [2033, 2031, 2032], [1, 2, 3]],
    ["last10", [2033, 2031, 2032], [1, 2, 3, 4, 5]],
    ["all", [], [1, 2, 3, 4, 5, 6]],
    ["last5", [], [1, 2, 3, 4, 5, 6]],
    ["last10", [], [1, 2, 3, 4, 5, 6]],
    // The roster is the roster, award years or not.
    ["roster", [], [1, 2]],
  ] as const)("%s with award years %j", (span, years, want) => {
    expect(ids(span, [...years])).toEqual(want);
  });
});
