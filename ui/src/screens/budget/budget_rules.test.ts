import { describe, expect, it } from "vitest";
import type { FacilityRow } from "../../api/commands";
import {
  axis_ticks,
  booster_moves,
  booster_tiles,
  condition_badge,
  development_range,
  effect_text,
  facility_actions,
  facility_facts,
  fixed_cost_lines,
  forecast_text,
  gift_change,
  grant_line,
  is_dirty,
  mirrored_ticks,
  next_line,
  project_toast,
  recruiting_range,
  reserves_after,
  reserves_sub,
  season_label,
  set_budget_state,
  staff_room,
  staff_tiles,
  tick_step,
} from "./budget_rules";
import { booster, books, budget_view, facility, first_view } from "./test_view";

const M = "\u2212";

describe("the allocation", () => {
  const view = budget_view(); // stored 300K and 200K, reserves $1M

  it.each([
    ["the stored amounts", true, 300_000, 200_000, false],
    ["a moved slider", true, 325_000, 200_000, true],
    ["moved on the read-only page", false, 325_000, 200_000, false],
  ])("%s: dirty %s", (_, editable, development, recruiting, dirty) => {
    expect(is_dirty(editable, view, { development, recruiting })).toBe(dirty);
  });

  it("is never dirty before the first books", () => {
    expect(is_dirty(true, first_view(), { development: 25_000, recruiting: 0 })).toBe(false);
  });

  it.each([
    [300_000, 200_000, 1_000_000, true, undefined],
    [500_000, 200_000, 800_000, true, undefined],
    [0, 0, 1_500_000, true, undefined],
    [1_300_000, 250_000, -50_000, false, `Short $50K`],
  ])("%s and %s leave %s in reserves (Set Budget %s)", (development, recruiting, after, enabled, title) => {
    const amounts = { development, recruiting };
    expect(reserves_after(view, amounts)).toBe(after);
    const dirty = is_dirty(true, view, amounts);
    const state = set_budget_state(dirty, after, false);
    expect(state.enabled).toBe(enabled && dirty);
    expect(state.title).toBe(title);
  });

  it("keeps Set Budget disabled while another action runs", () => {
    expect(set_budget_state(true, 10, true).enabled).toBe(false);
  });

  it.each([
    ["usual amounts", 300_000, 2_000_000, "$1M"],
    ["exactly a million", 1_000_000, 2_000_000, "$1M"],
    ["a stored amount above the range", 2_500_000, 2_500_000, "$2.50M"],
  ])("development slider with %s", (_, stored, max, far) => {
    const range = development_range(stored);
    expect(range.max).toBe(max);
    expect(range.marks.map((m) => m.label)).toEqual(["$0", "$500K", far]);
    expect(range.marks[2]?.at).toBe(Math.max(1_000_000, stored));
  });

  it.each([
    [200_000, 1_000_000, 600_000, "$600K"],
    [750_000, 1_000_000, 750_000, "$750K"],
    [1_200_000, 1_200_000, 1_200_000, "$1.20M"],
  ])("recruiting slider with %s stored", (stored, max, at, label) => {
    const range = recruiting_range(stored);
    expect(range.max).toBe(max);
    expect(range.marks.map((m) => m.label)).toEqual(["$0", "$300K", label]);
    expect(range.marks[2]?.at).toBe(at);
  });

  it("words the reserves tile", () => {
    expect(reserves_sub(view, true, -50_000)).toBe(`→ ${M}$50K once set`);
    expect(reserves_sub(view, false, 1_000_000)).toBe("$500K allocated");
    expect(
      reserves_sub(budget_view({ current: books(2027, { development: 0, recruiting: 0 }) }), false, 0),
    ).toBeUndefined();
  });
});

describe("the books", () => {
  it.each([
    [500_000, "University grant $500K next season."],
    [0, "University grant ended."],
    [null, null],
  ])("a grant of %s reads %s", (grant, text) => {
    expect(grant_line(grant)).toBe(text);
  });

  it("shows the exit fee only in a year that paid one", () => {
    const labels = (c: number, p: number | null) =>
      fixed_cost_lines(books(2027, { exit_fee: c }), p === null ? null : books(2026, { exit_fee: p })).map(
        ([, l]) => l,
      );
    expect(labels(0, 0)).not.toContain("Conference exit fee");
    expect(labels(0, null)).not.toContain("Conference exit fee");
    expect(labels(0, 250_000)).toContain("Conference exit fee");
    expect(labels(250_000, null)).toContain("Conference exit fee");
  });

  it.each([
    [0, 100_000, [0, 100_000]],
    [400_000, 100_000, [0, 100_000, 200_000, 300_000, 400_000]],
    [410_000, 250_000, [0, 250_000, 500_000]],
    [3_200_000, 1_000_000, [0, 1_000_000, 2_000_000, 3_000_000, 4_000_000]],
    [9_000_000, 2_500_000, [0, 2_500_000, 5_000_000, 7_500_000, 10_000_000]],
    [250_000_000, 100_000_000, [0, 100_000_000, 200_000_000, 300_000_000]],
  ])("an axis up to %s steps by %s", (max, step, ticks) => {
    expect(tick_step(max)).toBe(step);
    expect(axis_ticks(max)).toEqual(ticks);
  });

  it("mirrors the axis below zero and labels seasons by their last two digits", () => {
    expect(mirrored_ticks(150_000)).toEqual([-200_000, -100_000, 0, 100_000, 200_000]);
    expect([season_label(2027), season_label(2105)]).toEqual(["'27", "'05"]);
  });
});

describe("facilities", () => {
  const growth = (g: number) => ({ growth: g, appeal: null, ticket: null });

  it.each([
    ["indoor", growth(1.0), "Hitters standard growth"],
    ["indoor", growth(1.08), "Hitters +8% growth"],
    ["dev_center", growth(0.92), `Pitchers ${M}8% growth`],
    ["dev_center", growth(1.004), "Pitchers standard growth"],
    ["clubhouse", { growth: null, appeal: 6, ticket: null }, "+6 with every recruit"],
    ["field", { growth: null, appeal: null, ticket: 2.5 }, "+$2.50 a ticket"],
    ["stadium", { growth: null, appeal: null, ticket: null }, ""],
  ] as const)("%s with %j reads %s", (kind, effect, text) => {
    expect(effect_text(kind, effect)).toBe(text);
  });

  const with_next = (kind: FacilityRow["kind"], next: Partial<NonNullable<FacilityRow["next"]>>) => {
    const row = facility(kind);
    return { ...row, next: { ...(row.next as NonNullable<FacilityRow["next"]>), ...next } };
  };

  it.each([
    ["stadium", { new_fans: null }, ""],
    ["stadium", { new_fans: 0 }, "No new seats would sell at today's crowds"],
    ["stadium", { new_fans: 350, payback_seasons: 1 }, "Sells 350 more a game · pays back in 1 season"],
    ["stadium", { new_fans: 350, payback_seasons: 7 }, "Sells 350 more a game · pays back in 7 seasons"],
    [
      "field",
      { effect: { growth: null, appeal: null, ticket: 2.5 }, payback_seasons: 4 },
      "+$2.50 a ticket · pays back in 4 seasons",
    ],
    ["indoor", { effect: growth(1.0), payback_seasons: 4 }, "Hitters standard growth"],
  ] as const)("the next %s level with %j forecasts %s", (kind, next, text) => {
    expect(forecast_text(with_next(kind, next))).toBe(text);
  });

  it("says what is building, what comes next, or the top", () => {
    expect(next_line(facility("stadium", { building: [2, 2029] }))).toBe("Level 2 opens 2029");
    expect(next_line(facility("stadium", { building: [1, 2028], renovating: true }))).toBe("Renovating · reopens 2028");
    expect(next_line(facility("clubhouse", { next: null }))).toBe("Top level");
    expect(next_line(with_next("clubhouse", { effect: { growth: null, appeal: 6, ticket: null } }))).toBe(
      "Level 2: $900K · opens 2029 · +6 with every recruit",
    );
  });

  it.each([
    ["stadium", "new", { text: "New", tip: "Draws 10% bigger crowds" }],
    ["indoor", "new", { text: "New", tip: "Opened within three seasons" }],
    ["stadium", "dated", { text: "Dated", tip: "Draws smaller crowds" }],
    ["field", "worn", { text: "Worn", tip: "Plays at level 0" }],
    ["field", "good", null],
  ] as const)("a %s in %s condition is badged %j", (kind, condition, badge) => {
    expect(condition_badge(facility(kind, { condition, effective: 0 }))).toEqual(badge);
  });

  it("lists the card's facts", () => {
    const stadium = facility("stadium", {
      earned: 120_000,
      payback: { cost: 900_000, returned: -10_000, paid_year: null },
    });
    expect(facility_facts(stadium, books(2027))).toEqual([
      ["Seats", "2,500"],
      ["Crowds", "2,500 a game · 500 turned away"],
      ["Earned", "$120K from level 1 seats"],
      ["Payback", "$0 of $900K"],
      ["Upkeep", "$40K"],
    ]);
    const paid = facility("field", {
      level: 0,
      payback: { cost: 500_000, returned: 600_000, paid_year: 2026 },
      effect: { growth: null, appeal: null, ticket: 1.25 },
    });
    expect(facility_facts(paid, null)).toEqual([
      ["Payback", "Paid back 2026"],
      ["Upkeep", "$40K"],
    ]);
    // Without a level a growth still has an effect to show.
    expect(facility_facts(facility("indoor", { level: 0, effect: growth(0.84) }), null)).toContainEqual([
      "Effect",
      `Hitters ${M}16% growth`,
    ]);
  });

  it.each([
    ["affordable", facility("clubhouse"), 1_000_000, true, false, { build: true, renovate: null, short: null }],
    ["short", facility("clubhouse"), 850_000, true, false, { build: false, renovate: null, short: "Short $50K" }],
    [
      "while an action runs",
      facility("clubhouse"),
      1_000_000,
      true,
      true,
      { build: false, renovate: null, short: null },
    ],
    [
      "building",
      facility("clubhouse", { building: [2, 2029] }),
      1_000_000,
      true,
      false,
      { build: null, renovate: null, short: null },
    ],
    [
      "read-only",
      facility("clubhouse", { renovation: { cost: 100, ready_year: 2028 } }),
      1_000_000,
      false,
      false,
      { build: null, renovate: null, short: null },
    ],
    [
      "dated",
      facility("clubhouse", { renovation: { cost: 400_000, ready_year: 2028 } }),
      500_000,
      true,
      false,
      { build: false, renovate: true, short: "Short $400K" },
    ],
  ])("Build and Renovate when %s", (_, row, reserves, editable, running, want) => {
    const got = facility_actions(row, reserves, editable, running);
    expect(got.build === null ? null : got.build.enabled).toBe(want.build);
    expect(got.renovate === null ? null : got.renovate.enabled).toBe(want.renovate);
    expect(got.short).toBe(want.short);
    if (got.build && !got.build.enabled && !running) expect(got.build.title).toBe(want.short);
  });

  it("toasts the project the answered view shows", () => {
    const before = facility("stadium");
    expect(project_toast("build", before, facility("stadium", { building: [2, 2029] }))).toEqual({
      title: "Stadium: level 2 under way",
      body: "Opens 2029",
      tone: "good",
    });
    expect(project_toast("build", before, undefined)).toEqual({ title: "Stadium: level 2 under way", tone: "good" });
    expect(project_toast("renovate", before, facility("stadium", { building: [1, 2028], renovating: true }))).toEqual({
      title: "Stadium: renovation under way",
      body: "Reopens 2028",
      tone: "good",
    });
  });
});

describe("boosters", () => {
  it("sums the tiles with and without books", () => {
    const view = budget_view({
      boosters: [
        booster(1, { enthusiasm: 60, enthusiasm_change: 5, new: true }),
        booster(2, { enthusiasm: 41, enthusiasm_change: -2 }),
        booster(3, { enthusiasm: 40, enthusiasm_change: null }),
      ],
      departed: [booster(9)],
    });
    expect(booster_tiles(view)).toEqual({
      gave: { value: "$200K", change: 50_000 },
      enthusiasm: { value: "47", sub: "+2 after 2027" },
      capacity: { value: "$300K", sub: "$100K untapped" },
      count: { value: "3", sub: "1 new · 1 left" },
    });
    const first = booster_tiles(first_view({ boosters: [booster(1, { last_gift: 100_000 })] }));
    expect(first.gave).toEqual({ value: "$100K" });
    expect(first.enthusiasm).toEqual({ value: "50" });
    expect(first.capacity).toEqual({ value: "$100K" });
    expect(first.count).toEqual({ value: "1" });
    expect(booster_tiles(first_view({ boosters: [] })).enthusiasm.value).toBe("—");
  });

  it("lists met wishes, newcomers and departures", () => {
    const view = budget_view({
      boosters: [
        booster(1, { met: "Win the conference" }),
        booster(2, { new: true, background: "Surgeon", capacity: 250_000 }),
        booster(3),
      ],
      departed: [booster(4, { enthusiasm: 9, last_gift: 20_000 })],
    });
    expect(booster_moves(view).map((m) => [m.kind, m.booster.id, ...m.details])).toEqual([
      ["Wish met", 1, "Win the conference"],
      ["Joined", 2, "Surgeon", "Up to $250K a year"],
      ["Left", 4, "Enthusiasm 9", "Gave $20K"],
    ]);
    expect(booster_moves(budget_view())).toEqual([]);
  });

  it.each([
    [null, 50_000, null],
    [0, 50_000, null],
    [50_000, 50_000, null],
    [40_000, 50_000, 10_000],
    [60_000, 50_000, -10_000],
  ])("a gift of %s before and %s now changes by %s", (prior_gift, last_gift, change) => {
    expect(gift_change(booster(1, { prior_gift, last_gift }))).toBe(change);
  });
});

describe("staff", () => {
  it("sums the tiles with the budget's bonus", () => {
    expect(staff_tiles(budget_view())).toEqual({
      payroll: { value: "$460K", sub: "2 of 5 assistants" },
      pitches: { value: "14", sub: "2 from budget" },
      scouting: { value: "7", sub: "1 from budget" },
      picks: { value: "9", sub: "Each preseason" },
    });
    expect(staff_tiles(first_view()).pitches).toEqual({ value: "12" });
  });

  it.each([
    [0, "5 open spots", null],
    [4, "1 open spot", null],
    [5, null, "Staff full"],
  ])("%s assistants: %s", (n, open, block) => {
    expect(staff_room({ assistants: n, assistant_limit: 5 })).toEqual({ open, hire_block: block });
  });
});
