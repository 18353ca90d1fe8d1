import { describe, expect, it } from "vitest";
import type { GameState } from "../api/commands";
import { more_sims, phase_actions, result_notice, type ActionFacts, type ScheduleGame } from "./actions";
import type { HasScreen, ViewKey } from "./navigation";
import { game, state } from "./test_fixtures";

const everything: HasScreen = () => true;

function facts(over: Partial<ActionFacts> & { game?: GameState; view?: ViewKey } = {}): ActionFacts {
  return {
    game: state(),
    view: "home",
    has: everything,
    schedule: [],
    unused_picks: 0,
    coach_points: 0,
    budget_unset: false,
    ...over,
  };
}

// The buttons as the header shows them: label, then what marks them.
function shown(f: ActionFacts): string[] {
  return phase_actions(f).map((a) =>
    [
      a.label,
      a.primary ? "primary" : "",
      a.disabled ? "disabled" : "",
      a.confirm ? `asks "${a.confirm}"` : "",
      a.run.kind === "go"
        ? `goes to ${a.run.view}`
        : a.run.kind === "sim"
          ? `sim ${JSON.stringify(a.run.scope)}`
          : a.run.kind,
      a.menu ? `menu ${a.menu.map((m) => m.label).join(" / ")}` : "",
    ]
      .filter(Boolean)
      .join(", "),
  );
}

describe("phase_actions", () => {
  const review = (view: ViewKey, over: Partial<GameState> = {}, more: Partial<ActionFacts> = {}) =>
    facts({ game: state({ phase: "postseason_wrap", ...over }), view, ...more });

  it.each<[string, ActionFacts, string[]]>([
    [
      "a waiting game of the day is the only action",
      facts({ game: state({ game_day: { game_id: 4, started: false } }) }),
      ["Game Day, primary, goes to game"],
    ],
    [
      "a started one is resumed",
      facts({ game: state({ phase: "postseason", game_day: { game_id: 4, started: true } }) }),
      ["Resume Game, primary, goes to game"],
    ],
    [
      "preseason with every pick spent",
      facts({ game: state({ phase: "preseason" }) }),
      ["Start Season, primary, advance"],
    ],
    [
      "preseason with one pick left",
      facts({ game: state({ phase: "preseason" }), unused_picks: 1 }),
      ['Start Season, primary, asks "Start With 1 Pick Unused", advance'],
    ],
    [
      "preseason with three picks left",
      facts({ game: state({ phase: "preseason" }), unused_picks: 3 }),
      ['Start Season, primary, asks "Start With 3 Picks Unused", advance'],
    ],
    [
      "every regular-season game played",
      facts({ game: state({ can_advance: true, week: null }) }),
      ["Start Postseason, primary, advance"],
    ],
    [
      "a regular-season week",
      facts(),
      ["Play Next Game, play_next_game", 'Sim Week 3, primary, sim "week", menu Sim to End of Season'],
    ],
    [
      "postseason, still alive",
      facts({ game: state({ phase: "postseason", standing: "alive" }) }),
      ['Sim Day, sim "day", menu Sim this Round / Sim to End of Postseason', "Play Next Game, primary, play_next_game"],
    ],
    [
      "postseason, alive by the record but with no game of its own in the brackets",
      facts({ game: state({ phase: "postseason", standing: "alive" }), postseason_game: false }),
      ['Sim this Round, primary, sim "round", menu Sim Day / Sim to End of Postseason'],
    ],
    [
      "postseason, a game of its own in the brackets",
      facts({ game: state({ phase: "postseason", standing: "alive" }), postseason_game: true }),
      ['Sim Day, sim "day", menu Sim this Round / Sim to End of Postseason', "Play Next Game, primary, play_next_game"],
    ],
    [
      "postseason, knocked out: no game of its own to play",
      facts({ game: state({ phase: "postseason", standing: "out" }) }),
      ['Sim this Round, primary, sim "round", menu Sim Day / Sim to End of Postseason'],
    ],
    [
      "a recruiting week with everything used",
      facts({
        game: state({ phase: "recruiting", recruiting_week: 2, recruiting_stage: "pitching" }),
        recruiting_left: { pitches: 0, scouts: 0 },
      }),
      ["End Week 2, primary, end_recruiting_week"],
    ],
    [
      "a recruiting week with pitches and a scouting left",
      facts({
        game: state({ phase: "recruiting", recruiting_week: 2, recruiting_stage: "pitching" }),
        recruiting_left: { pitches: 5, scouts: 1 },
      }),
      ['End Week 2, primary, asks "End With 5 Pitches and 1 Scouting Unused", end_recruiting_week'],
    ],
    [
      "a recruiting week with one pitch left",
      facts({
        game: state({ phase: "recruiting", recruiting_week: 4, recruiting_stage: "pitching" }),
        recruiting_left: { pitches: 1, scouts: 0 },
      }),
      ['End Week 4, primary, asks "End With 1 Pitch Unused", end_recruiting_week'],
    ],
    [
      "postseason over",
      facts({ game: state({ phase: "postseason", can_advance: true, standing: "champion" }) }),
      ["Season Review, primary, advance"],
    ],
    ["review: the team review leads on", review("phase"), ["National Review, goes to national"]],
    ["review: national", review("national"), ["Conference Summary, goes to conference-summary"]],
    ["review: summary without promotion skips to awards", review("conference-summary"), ["Awards, goes to awards"]],
    [
      "review: summary with promotion",
      review("conference-summary", { promotion: 2 }),
      ["Promotion & Relegation, goes to promotion"],
    ],
    ["review: promotion", review("promotion", { promotion: 2 }), ["Awards, goes to awards"]],
    ["review: awards", review("awards"), ["Evaluation, goes to evaluation"]],
    [
      "review: evaluation, free to go",
      review("evaluation", { can_advance: true }),
      ["Continue to Budget, primary, advance"],
    ],
    [
      "review: points to place",
      review("evaluation", { can_advance: true }, { coach_points: 2 }),
      ['Continue to Budget, primary, asks "Continue With 2 Points Unplaced", advance'],
    ],
    [
      "review: one point to place",
      review("evaluation", { can_advance: true }, { coach_points: 1 }),
      ['Continue to Budget, primary, asks "Continue With 1 Point Unplaced", advance'],
    ],
    ["review: fired, on the evaluation", review("evaluation"), ["Take a Job to Continue, disabled, advance"]],
    ["review: fired, elsewhere", review("home"), ["Choose Your Next Job, goes to evaluation"]],
    ["budget", facts({ game: state({ phase: "program_investment" }) }), ["Continue to Roster Turnover, advance"]],
    [
      "budget with an unset amount",
      facts({ game: state({ phase: "program_investment" }), budget_unset: true }),
      ['Continue to Roster Turnover, asks "Drop Unset Budget and Continue", advance'],
    ],
    [
      "turnover, away from the cuts",
      facts({ game: state({ phase: "roster_attrition" }), view: "phase" }),
      ["Continue to Cut Players, goes to cuts"],
    ],
    [
      "turnover, on the cuts",
      facts({ game: state({ phase: "roster_attrition" }), view: "cuts" }),
      ["Start Recruiting, advance"],
    ],
    [
      "recruiting week 2",
      facts({ game: state({ phase: "recruiting", recruiting_week: 2, recruiting_stage: "pitching" }) }),
      ["End Week 2, primary, end_recruiting_week"],
    ],
    [
      "signing day",
      facts({ game: state({ phase: "recruiting", recruiting_week: 5, recruiting_stage: "signing" }) }),
      ['Auto-Sign Rest, asks "Staff Signs the Rest", finish_signing'],
    ],
    [
      "signing finished",
      facts({ game: state({ phase: "recruiting", recruiting_week: 6, recruiting_stage: "done", can_advance: true }) }),
      ["Continue to Class Rankings, advance"],
    ],
    ["class rankings", facts({ game: state({ phase: "class_rankings" }) }), ["Continue to Development, advance"]],
    ["development", facts({ game: state({ phase: "development" }) }), ["Start 2028 Preseason, advance"]],
  ])("%s", (_name, f, expected) => {
    expect(shown(f)).toEqual(expected);
  });

  it("steps over review screens that aren't built yet", () => {
    const built: HasScreen = (view) => view === "phase" || view === "awards";
    const f = (view: ViewKey) =>
      facts({ game: state({ phase: "postseason_wrap", can_advance: true }), view, has: built });
    expect(shown(f("phase"))).toEqual(["Awards, goes to awards"]);
    expect(shown(f("awards"))).toEqual(["Continue to Budget, advance"]);
  });

  it("goes straight on to recruiting while the cuts screen isn't built", () => {
    const f = facts({ game: state({ phase: "roster_attrition" }), view: "home", has: (v) => v !== "cuts" });
    expect(shown(f)).toEqual(["Start Recruiting, advance"]);
  });
});

describe("more_sims", () => {
  // Conference play starts in week 5; week 6 has no weekend game.
  const season: ScheduleGame[] = [
    game(3, "Fri", { opponent: "Lakeside" }),
    game(4, "Tue", { opponent: "Midweek U" }),
    game(4, "Sat", { opponent: "Coastal", home: false }),
    game(5, "Fri", { opponent: "Ridge Tech", conference: true }),
    game(6, "Wed", { opponent: "Valley" }),
    game(7, "Sun", { opponent: "Harbor State", conference: true, home: false }),
    game(8, "Sat", { opponent: "Final Four", stage: "conference", conference: true }),
  ];
  const listed = (week: number) => more_sims(season, week).map((e) => [e.label, e.note ?? "", JSON.stringify(e.run)]);

  it("from week 3 offers conference play, each later week with its weekend game, and the end", () => {
    expect(listed(3)).toEqual([
      ["Sim to Conference Play", "Week 5", '{"kind":"sim","scope":{"to_week":5}}'],
      ["Sim to Week 4", "at Coastal", '{"kind":"sim","scope":{"to_week":4}}'],
      ["Sim to Week 5", "vs Ridge Tech", '{"kind":"sim","scope":{"to_week":5}}'],
      ["Sim to Week 6", "Bye", '{"kind":"sim","scope":{"to_week":6}}'],
      ["Sim to Week 7", "at Harbor State", '{"kind":"sim","scope":{"to_week":7}}'],
      ["Sim to End of Season", "", '{"kind":"sim","scope":"phase"}'],
    ]);
  });

  it("from week 4 leaves out conference play, which is next week", () => {
    expect(listed(4).map(([label]) => label)).toEqual([
      "Sim to Week 5",
      "Sim to Week 6",
      "Sim to Week 7",
      "Sim to End of Season",
    ]);
  });

  it("in the last week offers only the end of the season", () => {
    expect(listed(7).map(([label]) => label)).toEqual(["Sim to End of Season"]);
  });
});

describe("result_notice", () => {
  // `won` is the back end's word; a stored tie goes to the away side.
  const played = (g: ScheduleGame, rf: number, ra: number, won = rf > ra): ScheduleGame => ({
    ...g,
    runs_for: rf,
    runs_against: ra,
    won,
  });
  const a = game(3, "Fri", { opponent: "Lakeside" });
  const b = game(3, "Sat", { opponent: "Lakeside" });
  const c = game(3, "Sun", { opponent: "Coastal", home: false });
  const old = played(game(2, "Fri"), 5, 1);

  it.each<[string, ScheduleGame[], ScheduleGame[], { title: string; body?: string; tone?: string } | null]>([
    ["nothing new", [old, a], [old, a], null],
    [
      "one loss away",
      [old, c],
      [old, played(c, 2, 7)],
      { title: "L 2-7 at Coastal", body: "1-1 overall", tone: "bad" },
    ],
    [
      "one win at home",
      [old, a],
      [old, played(a, 4, 3)],
      { title: "W 4-3 vs Lakeside", body: "2-0 overall", tone: "good" },
    ],
    [
      "two wins and a loss",
      [old, a, b, c],
      [old, played(a, 6, 2), played(b, 1, 3), played(c, 9, 8)],
      { title: "Went 2-1", body: "3-1 overall", tone: "good" },
    ],
    [
      "a stored tie away is a win, at home a loss",
      [old, a, c],
      [old, played(a, 3, 3, false), played(c, 2, 2, true)],
      { title: "Went 1-1", body: "2-1 overall" },
    ],
    ["a split has no tone", [a, b], [played(a, 1, 0), played(b, 0, 1)], { title: "Went 1-1", body: "1-1 overall" }],
    [
      "more losses than wins",
      [a, b, c],
      [played(a, 1, 2), played(b, 0, 1), played(c, 3, 0)],
      { title: "Went 1-2", body: "1-2 overall", tone: "bad" },
    ],
  ])("%s", (_name, before, after, expected) => {
    expect(result_notice(before, after)).toEqual(expected);
  });
});
