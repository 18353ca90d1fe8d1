import { afterEach, describe, expect, it } from "vitest";
import type { CoachEffects, CoachRatings, Mandate } from "../api/commands";
import { RENAMED_TERMS, setNaming } from "../naming/naming";
import {
  can_add,
  can_take,
  effects_line,
  goal_short,
  goal_text,
  mandate_blocks,
  mandate_met,
  mandate_tile,
  place_label,
  point_word,
  rank_track,
  remaining,
  security_footnote,
} from "./career_rules";

const MANDATE: Mandate = {
  goal: { kind: "tournament", rpi: 40 },
  expectation: 60,
  rpi: 12,
  pace: "ahead",
  security: 50,
  status: "stable",
  seasons: 3,
  grace: 0,
  firing: true,
};

afterEach(() => setNaming(null));

describe("goal texts", () => {
  it.each([
    [{ kind: "omaha", rpi: 4 }, "Reach Championship Series", "Championship Series"],
    [{ kind: "super", rpi: 12 }, "Reach a Super Regional", "Super Regional"],
    [{ kind: "tournament", rpi: 40 }, "Make the National Tournament", "National Tournament"],
    [{ kind: "rpi", rpi: 80 }, "Finish in the RPI top 80", "RPI top 80"],
  ] as const)("%o reads %s / %s", (goal, long, short) => {
    expect(goal_text(goal)).toBe(long);
    expect(goal_short(goal)).toBe(short);
  });

  it("goes through the save's naming", () => {
    setNaming({ playoff: "Big Dance", series_trip: "Omaha" });
    expect(goal_text({ kind: "omaha", rpi: 3 })).toBe("Reach Omaha");
    expect(goal_text({ kind: "tournament", rpi: 30 })).toBe("Make the Big Dance");
    expect(goal_short({ kind: "tournament", rpi: 30 })).toBe("Big Dance");
  });
  it("shows no real-world term under a universe's own names", () => {
    setNaming({ playoff: "Big Dance", series: "Summit", series_short: "Summit", series_trip: "The Summit" });
    const kinds = ["omaha", "super", "tournament"] as const;
    const texts = kinds.flatMap((kind) => [goal_text({ kind, rpi: 8 }), goal_short({ kind, rpi: 8 })]);
    expect(texts.filter((t) => RENAMED_TERMS.some((term) => t.includes(term)))).toEqual([]);
  });
});

describe("mandate met or missed", () => {
  it.each([
    ["omaha reached", { kind: "omaha", rpi: 8 }, "cws", null, true],
    ["omaha, a super regional is short", { kind: "omaha", rpi: 8 }, "super", 3, false],
    ["super, a title beats it", { kind: "super", rpi: 16 }, "champion", null, true],
    ["super, a regional is short", { kind: "super", rpi: 16 }, "regional", null, false],
    ["tournament, a regional", { kind: "tournament", rpi: 40 }, "regional", null, true],
    ["tournament, the conference final is short", { kind: "tournament", rpi: 40 }, "conference", 12, false],
    ["rpi at the target", { kind: "rpi", rpi: 60 }, "none", 60, true],
    ["rpi one outside", { kind: "rpi", rpi: 60 }, "champion", 61, false],
    ["rpi without a rank", { kind: "rpi", rpi: 60 }, "none", null, false],
  ] as const)("%s", (_name, goal, finish, rpi, met) => {
    expect(mandate_met(goal, finish, rpi)).toBe(met);
  });
});

describe("security footnote", () => {
  it.each([
    [{ firing: true, grace: 2, seasons: 1 }, "Protected this season"],
    [{ firing: true, grace: 0, seasons: 4 }, "Season 4"],
    [{ firing: false, grace: 2, seasons: 1 }, "Firing off"],
    [{ firing: false, grace: 0, seasons: 9 }, "Firing off"],
  ])("%o reads %s", (t, text) => expect(security_footnote(t)).toBe(text));
});

describe("mandate widget blocks", () => {
  it.each([
    ["rank and pace", { rpi: 12, pace: "ahead" }, true],
    ["no rank yet", { rpi: null, pace: null }, false],
    ["a rank without a pace", { rpi: 12, pace: null }, false],
  ] as const)("%s: the middle block %s", (_, part, now) => {
    expect(mandate_blocks({ ...MANDATE, ...part }).now).toBe(now);
  });

  it("leaves the faint RPI line out of an rpi goal", () => {
    expect(mandate_blocks(MANDATE).rpi_line).toBe("RPI top 40");
    expect(mandate_blocks({ ...MANDATE, goal: { kind: "rpi", rpi: 80 } }).rpi_line).toBeNull();
  });
});

describe("rank track", () => {
  it.each([
    [1, 300, 100],
    [300, 300, 0],
    [400, 300, 0],
    [1, 1, 100],
  ])("rank %i of %i sits at %f%%", (rank, n, at) => expect(rank_track(rank, n)).toBeCloseTo(at, 9));
});

const COACH: CoachRatings = { recruiting: 74, scouting: 50, development: 99, points: 1 };

describe("coach-points panel", () => {
  it("counts what remains and disables the buttons at their ends", () => {
    const none = { recruiting: 0, scouting: 0, development: 0 };
    expect(remaining(COACH, none)).toBe(1);
    expect(can_add(COACH, none, "recruiting")).toBe(true);
    expect(can_add(COACH, none, "development")).toBe(false); // already 99
    expect(can_take(none, "recruiting")).toBe(false);
    const one = { ...none, recruiting: 1 };
    expect(remaining(COACH, one)).toBe(0);
    expect(can_add(COACH, one, "scouting")).toBe(false); // nothing left
    expect(can_take(one, "recruiting")).toBe(true);
  });

  it.each([
    [0, "points"],
    [1, "point"],
    [2, "points"],
  ])("%i remaining reads %s", (n, word) => expect(point_word(n)).toBe(word));

  it.each([
    [0, "Place Points"],
    [1, "Place 1 Point"],
    [3, "Place 3 Points"],
  ])("%i pending reads %s", (n, text) => expect(place_label(n)).toBe(text));
});

const effects = (
  pitches: number,
  budget: number,
  scouts: number,
  picks: number,
  next: CoachEffects["next"],
): CoachEffects => ({
  pitches,
  budget,
  scouts,
  picks,
  next,
});

describe("effects lines", () => {
  it("marks what a pending point raises and drops the next note once reached", () => {
    const now = effects(4, 34, 2, 4, [75, 68, null]);
    const pending = effects(5, 35, 2, 4, [null, 68, null]);
    expect(effects_line("recruiting", now, pending)).toEqual({
      items: [
        { text: "5 pitches a week", good: true },
        { text: "35-point budget", good: true },
      ],
      next: null,
    });
    expect(effects_line("recruiting", now, now).next).toBe("next pitch at 75");
    expect(effects_line("scouting", now, pending)).toEqual({
      items: [{ text: "2 scoutings a week", good: false }],
      next: "next scouting at 68",
    });
  });

  it("uses the singular for one", () => {
    const low = effects(2, 20, 1, 1, [25, 34, 25]);
    expect(effects_line("scouting", low, low).items[0]?.text).toBe("1 scouting a week");
    expect(effects_line("development", low, low)).toEqual({
      items: [
        { text: "1 training pick", good: false },
        { text: "player growth", good: false },
      ],
      next: "next pick at 25",
    });
  });
});

describe("Home's mandate tile", () => {
  it("reads the pace and the rank once the program has one", () => {
    const tile = mandate_tile(MANDATE, 300);
    expect(tile.title).toBe("Mandate · National Tournament");
    expect(tile.pace).toEqual({ label: "Ahead", tone: "good" });
    expect(tile.standing).toBe("RPI 12th · needs top 40");
    expect(tile.marks.rank).toBeCloseTo((1 - Math.log(12) / Math.log(300)) * 100, 9);
    expect(tile.security).toBe("50 · Season 3");
  });

  it("names the target while there is no rank", () => {
    const tile = mandate_tile({ ...MANDATE, rpi: null, pace: null, grace: 2, seasons: 1 }, 300);
    expect(tile.pace).toBeNull();
    expect(tile.target).toBe("RPI top 40");
    expect(tile.standing).toBe("Needs RPI top 40");
    expect(tile.marks.rank).toBeNull();
    expect(tile.security).toBe("50 · Protected this season");
  });
});
