import { describe, expect, it } from "vitest";
import type { ClassLabel, ProfileHonor } from "../../api/commands";
import { profile, season } from "../../parts/test_profile";
import { career_summary, release_toast, split_roster, turnover_counts } from "./turnover_rules";

const of_classes = (classes: ClassLabel[]) => classes.map((c, id) => ({ id, class: c }));
const many = (n: number, c: ClassLabel) => Array.from({ length: n }, () => c);

describe("the roster's split and counts", () => {
  it("sends seniors off and keeps every other class, in roster order", () => {
    const { departing, returning } = split_roster(of_classes(["SR", "FR", "IN", "SR", "--", "JR", "SO"]));
    expect(departing.map((p) => p.id)).toEqual([0, 3]);
    expect(returning.map((p) => p.id)).toEqual([1, 2, 4, 5, 6]);
  });

  it.each([
    ["36 with 5 seniors", [...many(5, "SR"), ...many(31, "JR")], { departing: 5, returning: 31, open_slots: 3 }],
    ["36 returning", many(36, "SO"), { departing: 0, returning: 36, open_slots: 0 }],
    ["a full 34", many(34, "FR"), { departing: 0, returning: 34, open_slots: 0 }],
    ["only seniors", many(6, "SR"), { departing: 6, returning: 0, open_slots: 34 }],
    ["nobody", [], { departing: 0, returning: 0, open_slots: 34 }],
  ] as [string, ClassLabel[], ReturnType<typeof turnover_counts>][])("%s", (_, classes, expected) => {
    const { departing, returning } = split_roster(of_classes(classes));
    expect(turnover_counts(departing.length, returning.length)).toEqual(expected);
  });
});

describe("the departing card's career summary", () => {
  const pitching = {
    g: 14,
    gs: 12,
    w: 7,
    l: 3,
    sv: 1,
    outs: 220,
    h: 60,
    r: 30,
    er: 26,
    bb: 25,
    so: 81,
    hr: 5,
    hbp: 2,
    fip_base: 0,
  };
  const honor = (year: number, over: Partial<ProfileHonor> = {}): ProfileHonor => ({
    year,
    kind: "all_conference",
    conference: "EA",
    team: 1,
    slot: "SS",
    ...over,
  });

  it("sums a hitter's seasons into AVG, OBP, SLG, HR, RBI and WAR", () => {
    const summary = career_summary(profile({ position: "SS", seasons: [season(2027), season(2028, { war: 0.8 })] }));
    expect(summary.heading).toBe("Career · 2 seasons");
    // 84 hits in 280 at bats; on base 84 + 30 + 6 of 280 + 30 + 6 + 4.
    expect(summary.tiles).toEqual([
      { label: "AVG", value: ".300" },
      { label: "OBP", value: ".375" },
      { label: "SLG", value: ".457" },
      { label: "HR", value: "8" },
      { label: "RBI", value: "44" },
      { label: "WAR", value: "2.0" },
    ]);
  });

  it("writes a pitcher's W-L, ERA, SO, IP, SV and WAR, by his listed position", () => {
    const summary = career_summary(
      profile({ position: "RP", playing: "1B", seasons: [season(2029, { pitching, war: -0.04 })] }),
    );
    expect(summary.heading).toBe("Career · 1 season");
    expect(summary.tiles).toEqual([
      { label: "W-L", value: "7-3" },
      { label: "ERA", value: "3.19" },
      { label: "SO", value: "81" },
      { label: "IP", value: "73.1" },
      { label: "SV", value: "1" },
      { label: "WAR", value: "0.0" },
    ]);
  });

  it("has no tiles for a player without a college game", () => {
    expect(career_summary(profile({ seasons: [] }))).toEqual({ heading: "Career", tiles: [], honors: [] });
  });

  it("lists honors newest first, keeping a year's national honor ahead", () => {
    const summary = career_summary(
      profile({
        seasons: [season(2027)],
        honors: [
          honor(2027),
          honor(2029, { kind: "gold_glove", conference: null }),
          honor(2029),
          honor(2028, { kind: "freshman_of_year", slot: null }),
        ],
      }),
    );
    expect(summary.honors.map((h) => h.year)).toEqual([2029, 2029, 2028, 2027]);
    expect(summary.honors[0]?.line).toMatch(/^National .*, SS$/);
    expect(summary.honors[1]?.line).toBe("EA All-Conference, SS");
  });
});

describe("the cut's toast", () => {
  it("names the player and his position, class and overall", () => {
    expect(release_toast({ first_name: "Sam", last_name: "Lane", position: "CF", class: "JR", ovr: 47 })).toEqual({
      title: "Released Sam Lane",
      body: "CF · JR · 47 OVR",
    });
  });
});
