import { afterEach, describe, expect, it } from "vitest";
import type { ProfileHonor } from "../../api/commands";
import {
  CAREER_TAB_KEY,
  career_tabs,
  group_games,
  group_summary,
  honor_table,
  place_preview,
  read_career_tab,
  record_tone,
  shown_tab,
} from "./profile_rules";
import { entry, profile, season } from "../../parts/test_profile";

afterEach(() => window.localStorage.clear());

describe("career tab", () => {
  it.each([
    { name: "nothing stored", stored: null, expected: "standard" },
    { name: "a known tab", stored: "fielding", expected: "fielding" },
    { name: "an unknown value", stored: "splits", expected: "standard" },
  ])("reads $name as $expected", ({ stored, expected }) => {
    if (stored !== null) window.localStorage.setItem(CAREER_TAB_KEY, stored);
    expect(read_career_tab()).toBe(expected);
  });

  it("offers fielding only to a fielder with rows and ratings only with a history", () => {
    const fielder = profile({
      fielding: [
        {
          year: 2027,
          program_id: 4,
          position: "SS",
          g: 1,
          pa: 4,
          outs: 27,
          po: 1,
          a: 2,
          e: 0,
          oaa: 0,
          fld: 0,
          rng: 0,
          arm: 0,
          frm: 0,
        },
      ],
    });
    expect(career_tabs(fielder)).toEqual(["standard", "advanced", "fielding"]);
    expect(career_tabs({ ...fielder, position: "SP" })).toEqual(["standard", "advanced"]);
    expect(career_tabs(profile({ rating_history: [{ year: 2027, class: "FR", ovr: 50, ratings: [] }] }))).toEqual([
      "standard",
      "advanced",
      "ratings",
    ]);
  });

  it("shows Standard for a stored tab the player doesn't offer", () => {
    expect(shown_tab("ratings", ["standard", "advanced"])).toBe("standard");
    expect(shown_tab("advanced", ["standard", "advanced"])).toBe("advanced");
  });
});

describe("game log groups", () => {
  it("counts a week's record and starts a stage's group after the last week", () => {
    const games = [
      entry(1, true),
      entry(2, true),
      entry(2, false),
      entry(2, true),
      entry(9, false, { stage: "conference" }),
      entry(9, true, { stage: "conference" }),
    ];
    const groups = group_games(games);
    expect(groups.map((g) => [g.short, g.label, g.w, g.l])).toEqual([
      ["1", "Week 1", 1, 0],
      ["2", "Week 2", 2, 1],
      ["CT", "Conference Tournament", 1, 1],
    ]);
    expect(groups.map((g) => record_tone(g.w, g.l))).toEqual(["good", "good", "plain"]);
    expect(record_tone(0, 2)).toBe("bad");
  });

  it("counts a stored tie as the back end decided it: the away side's win", () => {
    const tied = { runs_for: 4, runs_against: 4 };
    const groups = group_games([entry(3, false, { ...tied, home: true }), entry(3, true, { ...tied, home: false })]);
    expect(groups.map((g) => [g.w, g.l])).toEqual([[1, 1]]);
  });

  it("starts a new group whenever the week changes back", () => {
    expect(group_games([entry(1, true), entry(2, true), entry(1, true)]).map((g) => g.short)).toEqual(["1", "2", "1"]);
  });

  it.each([
    {
      name: "a hitter's line with the counts that are not zero",
      games: [
        entry(1, true, {
          batting: { position: "SS", ab: 4, r: 1, h: 2, doubles: 0, triples: 0, hr: 1, rbi: 3, bb: 0, so: 1, sb: 0 },
        }),
        entry(1, false),
      ],
      pitcher: false,
      expected: "4-for-8, 1 HR, 4 RBI",
    },
    {
      name: "a pitcher's line",
      games: [
        entry(1, true, {
          batting: null,
          pitching: { started: true, outs: 17, h: 5, r: 2, er: 2, bb: 1, so: 7, hr: 0, pitches: 96, decision: "W" },
        }),
      ],
      pitcher: true,
      expected: "5.2 IP, 2 ER, 7 SO, 1 BB",
    },
    { name: "a pitcher without a pitching line", games: [entry(1, true)], pitcher: true, expected: "" },
  ])("sums $name", ({ games, pitcher, expected }) => {
    expect(group_summary(games, pitcher)).toBe(expected);
  });
});

describe("honors", () => {
  const honor = (over: Partial<ProfileHonor>): ProfileHonor => ({
    year: 2028,
    kind: "all_conference",
    conference: "EA",
    team: 1,
    slot: "SS",
    ...over,
  });

  it("orders kinds by title and keeps national honors first in a cell", () => {
    const table = honor_table(
      [
        honor({ kind: "gold_glove" }),
        honor({ kind: "gold_glove", conference: null }),
        honor({ kind: "all_american", conference: null, team: 2 }),
        honor({ year: 2029 }),
      ],
      [season(2027), season(2028, { class: "SO" })],
    );
    expect(table.years.map((y) => y.head)).toEqual(["FR 2027", "SO 2028", "2029"]);
    expect(table.rows.map((r) => r.kind)).toEqual(["all_american", "gold_glove", "all_conference"]);
    expect(table.rows[1]?.cells[1]?.map((h) => h.conference)).toEqual([null, "EA"]);
  });
});

describe("preview placement", () => {
  const window_size = { width: 1400, height: 900 };
  it.each([
    {
      name: "below the link",
      link: { left: 100, top: 100, bottom: 120 },
      expected: { left: 100, top: 128, width: 310 },
    },
    {
      name: "above when it would run off the bottom",
      link: { left: 100, top: 700, bottom: 720 },
      expected: { left: 100, top: 492, width: 310 },
    },
    {
      name: "inside the right edge",
      link: { left: 1300, top: 100, bottom: 120 },
      expected: { left: 1078, top: 128, width: 310 },
    },
  ])("puts the card $name", ({ link, expected }) => {
    expect(place_preview(link, 200, window_size)).toEqual(expected);
  });

  it("narrows the card to the window and works in the page's own pixels", () => {
    expect(place_preview({ left: 0, top: 10, bottom: 30 }, 100, { width: 300, height: 600 }).width).toBe(276);
    expect(place_preview({ left: 260, top: 260, bottom: 286 }, 200, window_size, 1.3)).toEqual({
      left: 200,
      top: 228,
      width: 310,
    });
  });
});
