import { describe, expect, it } from "vitest";
import {
  browser_back,
  go_back,
  go_to,
  location_of,
  open_page,
  place_after_state,
  type Place,
  type StateMoves,
} from "./pages";

const start = (view: Parameters<typeof location_of>[0]): Place => ({ at: location_of(view), stack: [] });
const where = (p: Place) =>
  p.at.view === "program"
    ? `program ${p.at.program}`
    : p.at.view === "conference"
      ? `conference ${p.at.conference}`
      : p.at.view;

describe("program and conference pages", () => {
  it("come back from a conference page to the program page it was opened from", () => {
    let p = open_page(start("home"), { kind: "program", id: 4 });
    p = open_page(p, { kind: "conference", abbrev: "SEC" });
    expect(where(p)).toBe("conference SEC");
    p = go_back(p);
    expect(where(p)).toBe("program 4");
    expect(where(go_back(p))).toBe("home");
  });

  it("come back home from a page opened at home, and home again when the trail is empty", () => {
    const p = open_page(start("home"), { kind: "program", id: 9 });
    const back = go_back(p);
    expect(where(back)).toBe("home");
    expect(where(go_back(back))).toBe("home");
  });

  it("take the browser's Back to the screen a page was opened from, and nowhere from a screen", () => {
    const p = open_page(start("history"), { kind: "program", id: 9 });
    expect(where(browser_back(p))).toBe("history");
    const screen = start("history");
    expect(browser_back(screen)).toBe(screen);
  });

  it("restart the trail when opened from another screen", () => {
    let p = open_page(start("standings"), { kind: "program", id: 1 });
    p = go_to(p, "rankings");
    p = open_page(p, { kind: "program", id: 2 });
    expect(p.stack.map((l) => l.view)).toEqual(["rankings"]);
  });

  it("ignore opening the page already shown", () => {
    const p = open_page(open_page(start("home"), { kind: "program", id: 4 }), { kind: "conference", abbrev: "ACC" });
    expect(open_page(p, { kind: "conference", abbrev: "ACC" })).toBe(p);
  });

  it("open a conference on its first tab", () => {
    const p = open_page(
      { at: { ...location_of("conference"), conference: "ACC", tab: "history" }, stack: [] },
      { kind: "conference", abbrev: "SEC" },
    );
    expect(p.at.tab).toBe("overview");
    expect(go_back(p).at.tab).toBe("history");
  });
});

describe("a game state arriving", () => {
  const state = (phase: StateMoves["phase"], game: number | null = null): StateMoves => ({
    phase,
    game_day: game === null ? null : { game_id: game, started: false },
  });
  const wrap = state("postseason_wrap");
  const cases: [string, Place, StateMoves, StateMoves, boolean, string][] = [
    // The save just opened: the opening page is the phase's, a read of the
    // same state moves nothing, and the user's pick stays.
    ["a fresh read after opening", start("phase"), wrap, wrap, false, "phase"],
    ["a fresh read after the user's pick", start("national"), wrap, wrap, false, "national"],
    ["a new phase", start("lineup"), state("preseason"), state("regular_season"), false, "home"],
    ["a new phase with a page of its own", start("home"), state("postseason"), wrap, false, "phase"],
    [
      "a new phase the user picked a page under",
      start("lineup"),
      state("preseason"),
      state("regular_season"),
      true,
      "lineup",
    ],
    ["a new game of the day", start("home"), state("regular_season"), state("regular_season", 7), false, "game"],
    [
      "the same game of the day again",
      start("home"),
      state("regular_season", 7),
      state("regular_season", 7),
      false,
      "home",
    ],
    [
      "a new game of the day the user picked a page under",
      start("roster"),
      state("regular_season"),
      state("regular_season", 7),
      true,
      "roster",
    ],
    // An answer that lands after the user has moved on: nothing changed it
    // would announce, so his page stays whether or not he picked it since.
    [
      "a late answer of the phase already shown",
      start("stats"),
      state("regular_season"),
      state("regular_season"),
      true,
      "stats",
    ],
  ];
  it.each(cases)("%s", (_name, place, before, next, picked, view) => {
    expect(place_after_state(place, before, next, picked).at.view).toBe(view);
  });

  it("keeps the trail and the page itself when nothing moves", () => {
    const p = open_page(start("history"), { kind: "program", id: 3 });
    expect(place_after_state(p, wrap, wrap, false)).toBe(p);
    expect(place_after_state(p, state("postseason"), wrap, false).stack).toEqual(p.stack);
  });
});
