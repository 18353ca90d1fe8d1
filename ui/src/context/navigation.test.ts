import { describe, expect, it } from "vitest";
import type { Phase } from "../api/commands";
import {
  current_week,
  navigation_items,
  opening_view,
  shown_view,
  view_fits,
  type HasScreen,
  type NavFacts,
  type ViewKey,
} from "./navigation";
import { state } from "./test_fixtures";

const everything: HasScreen = () => true;

describe("view_fits", () => {
  it.each<[ViewKey, Phase, number, boolean]>([
    ["phase", "preseason", 0, true],
    ["phase", "regular_season", 0, false],
    ["phase", "postseason", 0, false],
    ["cuts", "roster_attrition", 0, true],
    ["cuts", "recruiting", 0, false],
    ["positions", "preseason", 0, true],
    ["training", "regular_season", 0, false],
    ["class-rankings", "development", 0, true],
    ["class-rankings", "class_rankings", 0, false],
    ["national", "postseason_wrap", 0, true],
    ["awards", "program_investment", 0, false],
    ["evaluation", "postseason", 0, false],
    ["conference-summary", "postseason_wrap", 0, true],
    ["promotion", "postseason_wrap", 0, false],
    ["promotion", "postseason_wrap", 2, true],
    ["home", "development", 0, true],
    ["postseason", "preseason", 0, true],
    ["program", "recruiting", 0, true],
  ])("%s in %s (promotion %i): %s", (view, phase, promotion, fits) => {
    expect(view_fits(view, { phase, promotion })).toBe(fits);
  });

  it("shows a view whose screen isn't built as home", () => {
    const game = { phase: "regular_season" as const, promotion: 0 };
    expect(shown_view("standings", game, (v) => v !== "standings")).toBe("home");
    expect(shown_view("standings", game, everything)).toBe("standings");
    expect(shown_view("cuts", game, everything)).toBe("home");
  });
});

describe("opening_view", () => {
  it.each<[string, Partial<Parameters<typeof state>[0]>, ViewKey]>([
    ["a game of the day", { phase: "regular_season", game_day: { game_id: 3, started: true } }, "game"],
    ["the regular season", { phase: "regular_season" }, "home"],
    ["the postseason", { phase: "postseason" }, "postseason"],
    ["a phase with its own screen", { phase: "recruiting" }, "phase"],
  ])("%s", (_name, over, view) => {
    expect(opening_view(state(over))).toBe(view);
  });
});

describe("navigation_items", () => {
  const facts = (phase: Phase, over: Partial<NavFacts> = {}): NavFacts => ({
    game: { phase, promotion: 0, game_day: null },
    view: "home",
    unused_picks: 0,
    coach_points: 0,
    ...over,
  });
  const keys = (f: NavFacts, has: HasScreen = everything) =>
    navigation_items(f, has).map((i) => (i.task ? `*${i.label}` : i.label));

  it.each<[string, NavFacts, string[]]>([
    [
      "preseason: the preview and the preseason tasks first",
      facts("preseason", { unused_picks: 2 }),
      [
        "*Preview",
        "*Positions",
        "*Training",
        "*Lineup & Staff",
        "*Schedule",
        "Home",
        "Roster",
        "Stats",
        "Finances",
        "Scoreboard",
        "Standings",
        "Rankings",
        "Leaderboards",
        "Career",
        "History",
      ],
    ],
    [
      "regular season with a game of the day",
      facts("regular_season", {
        game: { phase: "regular_season", promotion: 0, game_day: { game_id: 1, started: false } },
      }),
      [
        "*Game Day",
        "Home",
        "Schedule",
        "Roster",
        "Lineup",
        "Stats",
        "Finances",
        "Scoreboard",
        "Standings",
        "Rankings",
        "Leaderboards",
        "Career",
        "History",
      ],
    ],
    [
      "season review without promotion",
      facts("postseason_wrap"),
      [
        "*Team Review",
        "*National Review",
        "*Conference Summary",
        "*Awards",
        "*Evaluation",
        "Home",
        "Schedule",
        "Roster",
        "Lineup",
        "Stats",
        "Finances",
        "Scoreboard",
        "Standings",
        "Postseason",
        "Rankings",
        "Leaderboards",
        "Career",
        "History",
      ],
    ],
    [
      "budget: the phase screen instead of Finances",
      facts("program_investment"),
      [
        "*Budget",
        "Home",
        "Schedule",
        "Roster",
        "Lineup",
        "Stats",
        "Scoreboard",
        "Standings",
        "Postseason",
        "Rankings",
        "Leaderboards",
        "Career",
        "History",
      ],
    ],
    [
      "development lists the class rankings",
      facts("development"),
      [
        "*Development",
        "Home",
        "Schedule",
        "Roster",
        "Lineup",
        "Stats",
        "Finances",
        "Scoreboard",
        "Standings",
        "Postseason",
        "Rankings",
        "Class Rankings",
        "Leaderboards",
        "Career",
        "History",
      ],
    ],
  ])("%s", (_name, f, expected) => {
    expect(keys(f)).toEqual(expected);
  });

  it("shows Promotion & Relegation only in a league that promotes", () => {
    const labels = (promotion: number) =>
      keys(facts("postseason_wrap", { game: { phase: "postseason_wrap", promotion, game_day: null } }));
    expect(labels(0)).not.toContain("*Promotion & Relegation");
    expect(labels(2)).toContain("*Promotion & Relegation");
  });

  it("badges unused picks and unplaced points, and only when there are some", () => {
    const badge = (f: NavFacts, key: string) => navigation_items(f, everything).find((i) => i.key === key)?.badge;
    expect(badge(facts("preseason", { unused_picks: 2 }), "training")).toBe(2);
    expect(badge(facts("preseason"), "training")).toBeUndefined();
    expect(badge(facts("postseason_wrap", { coach_points: 3 }), "evaluation")).toBe(3);
  });

  it("leaves out entries whose screen isn't built", () => {
    const only_home_and_roster: HasScreen = (view) => view === "home" || view === "roster";
    expect(keys(facts("recruiting"), only_home_and_roster)).toEqual(["Home", "Roster"]);
  });
});

describe("current_week", () => {
  it.each<[number | null, Phase, number]>([
    [5, "regular_season", 4],
    [1, "regular_season", 1],
    [null, "preseason", 1],
    [null, "postseason", 14],
    [20, "postseason", 14],
  ])("week %s in %s opens on %i", (week, phase, expected) => {
    expect(current_week({ week, phase })).toBe(expected);
  });
});
