import { describe, expect, it } from "vitest";
import type { TeamProjection } from "../../api/commands";
import { rename } from "../../naming/naming";
import {
  at_least_chance,
  odds_lines,
  odds_text,
  phi,
  series_days,
  series_expected,
  unit_change,
  win_range,
} from "./season_preview_rules";

describe("odds text", () => {
  it.each([
    [0, "OTB"],
    [-0.1, "OTB"],
    [0.5, "EVEN"],
    // 100 × 0.505 / 0.495 = 102.02 → 100 on the step of 5
    [0.505, "EVEN"],
    [0.75, "\u2212300"],
    [0.25, "+300"],
    // Steps: below 200 by 5, then 10, 25, 50, 100, 250, 500, 1000.
    [0.4, "+150"],
    [1 / 2.96, "+195"], // 196 → step 5
    [0.3, "+230"], // 233.3 → step 10
    [0.15, "+575"], // 566.7 → step 25 → 575
    [0.08, "+1150"], // 1150 → step 50
    [0.04, "+2400"], // 2400 → step 100
    [0.015, "+6500"], // 6566.7 → step 250 → 6500
    [0.006, "+16500"], // 16566.7 → step 500 → 16500
    [0.003, "+33000"], // 33233.3 → step 1000 → 33000
    [0.001, "+50000"], // 99900, capped
    [0.9, "\u2212900"],
    [0.99, "\u221210000"], // 9900 → step 250
    [0.999, "\u221210000"], // 99900, capped
    [1, "\u221210000"],
  ])("%s reads %s", (p, text) => {
    expect(odds_text(p)).toBe(text);
  });

  it("rounds to the step of the raw value on either side of each boundary", () => {
    // Underdog lines at raw values just under and at each boundary.
    const at = (raw: number) => odds_text(100 / (raw + 100));
    expect([at(197), at(199), at(200), at(498), at(500), at(990), at(1000), at(1990), at(2000)]).toEqual([
      "+195",
      "+200",
      "+200",
      "+500",
      "+500",
      "+1000",
      "+1000",
      "+2000",
      "+2000",
    ]);
    expect([at(4990), at(5000), at(9990), at(10000), at(24990), at(25000), at(25400)]).toEqual([
      "+5000",
      "+5000",
      "+10000",
      "+10000",
      "+25000",
      "+25000",
      "+25000",
    ]);
  });
});

describe("the normal distribution", () => {
  it.each([
    [0, 0.5],
    [1, 0.841345],
    [-1, 0.158655],
    [1.96, 0.975002],
    [-2.5, 0.00621],
    [3, 0.99865],
  ])("Φ(%s) ≈ %s", (x, value) => {
    expect(phi(x)).toBeCloseTo(value, 5);
  });
});

describe("win total", () => {
  const counts = (spread: Record<number, number>, length = 57) => Array.from({ length }, (_, n) => spread[n] ?? 0);

  it.each([
    [
      "no last season, narrow counts: spread floored at 2",
      30,
      counts({ 30: 10 }),
      null,
      { spread: 2, low: 24, high: 36, likelyLow: 28, likelyHigh: 32 },
    ],
    [
      "last season far below widens the left end",
      30,
      counts({ 30: 10 }),
      20,
      { spread: 2, low: 18, high: 36, likelyLow: 28, likelyHigh: 32 },
    ],
    [
      "last season far above widens the right end",
      30,
      counts({ 30: 10 }),
      40,
      { spread: 2, low: 24, high: 42, likelyLow: 28, likelyHigh: 32 },
    ],
    [
      "ends clamped to the entries",
      3,
      counts({ 2: 1, 4: 1 }, 8),
      null,
      { spread: 2, low: 0, high: 7, likelyLow: 1, likelyHigh: 5 },
    ],
    [
      "wide counts give their own spread",
      30,
      counts({ 26: 1, 34: 1 }),
      null,
      { spread: 4, low: 18, high: 42, likelyLow: 26, likelyHigh: 34 },
    ],
    ["no counts at all", 0, [0], null, { spread: 2, low: 0, high: 0, likelyLow: 0, likelyHigh: 0 }],
  ])("%s", (_name, wins, list, last, expected) => {
    expect(win_range(wins, list, last)).toMatchObject(expected);
  });

  it("gives the chance of at least n wins from the curve", () => {
    const range = win_range(30, counts({ 30: 1 }), null);
    expect(at_least_chance(30, range)).toBeCloseTo(phi(0.25), 9);
    expect(at_least_chance(0, range)).toBeGreaterThan(0.999);
  });
});

describe("odds rows", () => {
  const p: TeamProjection = {
    wins: 30,
    losses: 26,
    conf_wins: 15,
    conf_losses: 15,
    conf_place: 5,
    win_counts: [],
    conf_title: 0.1,
    conf_tournament: 0.12,
    field: 0.5,
    national_seed: 0.2,
    super_regional: 0.15,
    cws: 0.05,
    champion: 0.01,
  };
  const rows = (field: number, conference_tournaments: "standard" | "none" = "standard") =>
    odds_lines(p, { field, conference_tournaments }).map((r) => `${r.label} | ${r.title}`);

  it.each([
    [
      64,
      [
        "Conference title | Won or shared the regular-season title",
        "Conference tournament | Won the conference tournament",
        "NCAA field | Made the field of 64",
        "National seed | A top-16 seed, hosting a regional",
        "Super regional | Won a regional",
        "Omaha | Reached the College World Series",
        "National title | Won the CWS Finals",
      ],
    ],
    [
      32,
      [
        "Conference title | Won or shared the regular-season title",
        "Conference tournament | Won the conference tournament",
        "NCAA field | Made the field of 32",
        "National seed | A top-8 seed, hosting a regional",
        "Omaha | Reached the College World Series",
        "National title | Won the CWS Finals",
      ],
    ],
    [
      16,
      [
        "Conference title | Won or shared the regular-season title",
        "Conference tournament | Won the conference tournament",
        "NCAA field | Made the field of 16",
        "National seed | A top-8 seed",
        "Super regional | Made the field",
        "Omaha | Reached the College World Series",
        "National title | Won the CWS Finals",
      ],
    ],
    [
      8,
      [
        "Conference title | Won or shared the regular-season title",
        "Conference tournament | Won the conference tournament",
        "NCAA field | Made the field of 8",
        "National seed | A top-8 seed",
        "Omaha | Reached the College World Series",
        "National title | Won the CWS Finals",
      ],
    ],
    [
      4,
      [
        "Conference title | Won or shared the regular-season title",
        "Conference tournament | Won the conference tournament",
        "NCAA field | Made the field of 4",
        "National seed | A top-4 seed",
        "Omaha | Reached the College World Series",
        "National title | Won the CWS Finals",
      ],
    ],
  ])("a field of %s", (field, expected) => {
    // The marked words follow the naming in effect.
    expect(rows(field)).toEqual(expected.map(rename));
  });

  it("leaves the conference tournament out when the league has none", () => {
    expect(rows(64, "none").some((r) => r.startsWith("Conference tournament"))).toBe(false);
    expect(rows(64, "none")).toHaveLength(6);
  });
});

describe("short lines", () => {
  it.each([
    [60, null, null],
    [60.2, 60, "Even with last year"],
    [60.44, 60, "Even with last year"],
    [60.46, 60, "+0.5 from last year"],
    [57.5, 60, "\u22122.5 from last year"],
  ])("unit %s against %s", (value, last, text) => {
    expect(unit_change(value, last)?.text ?? null).toBe(text);
  });

  it("writes a series' days and its expected wins or record", () => {
    expect(series_days(["Fri", "Sat", "Sun"])).toBe("Fri–Sun");
    expect(series_days(["Tue"])).toBe("Tue");
    expect(series_expected({ record: null, expected_wins: 1.46, days: ["Fri", "Sat", "Sun"] })).toBe("1.5 of 3");
    expect(series_expected({ record: [1, 0], expected_wins: 1.46, days: ["Fri", "Sat", "Sun"] })).toBe("1-0");
  });
});
