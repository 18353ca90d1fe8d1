// Every screen that names an event or an award writes it in real-world terms
// and lets the naming layer rewrite them. Each screen here is drawn under a
// universe whose names share nothing with the built-in ones or the
// real-world terms, and no term may be left anywhere a user reads: text,
// tooltips or labels.

import { act, cleanup, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../api/client";
import type { GameState, OddsRow, SeasonRow } from "../api/commands";
import type { JsonValue } from "../api/json";
import { RENAMED_TERMS, setNaming, type Naming } from "../naming/naming";
import { award, ceremony, coach } from "../parts/award_test_data";
import { CoachHistoryBody } from "../parts/coach_profile";
import { history, stop } from "../parts/coach_test_data";
import { odds_state } from "../parts/odds_rules";
import { answer_from, standings_row, standings_table } from "../parts/test_data";
import { AwardsCeremonyScreen } from "../screens/awards/ceremony_screen";
import { NationalReviewView } from "../screens/review/national_review_screen";
import { BoostersSection } from "../screens/budget/boosters";
import { booster, budget_view } from "../screens/budget/test_view";
import { RivalDetail } from "../screens/program/rivals";
import { RankingsView } from "../screens/season/rankings_screen";
import { StandingsScreen } from "../screens/season/standings_screen";
import { TeamReviewScreen } from "../screens/review/team_review_screen";
import { ShellContext, type ShellApi } from "../context/context";
import { state } from "../context/test_fixtures";

const ELSEWHERE: Naming = {
  playoff: "Grand Bracket",
  series: "Summit Series",
  series_short: "Summit",
  series_trip: "the Summit",
  finals: "Summit Finals",
  player_of_year: "Most Valuable",
  pitcher_of_year: "Best Arm",
  freshman_of_year: "Best Rookie",
  coach_of_year: "Top Skipper",
  all_american: "All-Realm",
  all_conference: "All-League",
  gold_glove: "Iron Mitt",
  silver_slugger: "Golden Bat",
};

afterEach(() => {
  cleanup();
  setTransport(null);
  setNaming();
});

const settle = () => act(async () => new Promise((r) => setTimeout(r, 0)));

// The terms a user could read on the page: its text and every tooltip and label.
function terms_shown(): string[] {
  const texts = [document.body.textContent ?? ""];
  for (const el of document.body.querySelectorAll("*"))
    for (const name of ["title", "aria-label", "placeholder", "alt"]) {
      const value = el.getAttribute(name);
      if (value) texts.push(value);
    }
  return RENAMED_TERMS.filter((term) => texts.some((t) => t.includes(term)));
}

const shell = (over: Partial<GameState> = {}) =>
  ({
    game: state(over),
    version: 1,
    week: 3,
    pages: { program: true, conference: true },
    header: { eyebrow: "2027", record: null, actions: null },
    openProgram: () => undefined,
    openConference: () => undefined,
    changed: () => undefined,
    gameState: () => undefined,
  }) as unknown as ShellApi;

function show(node: ReactNode, over: Partial<GameState> = {}) {
  render(<ShellContext.Provider value={shell({ ...over, naming: ELSEWHERE })}>{node}</ShellContext.Provider>);
}

function season(program_id: number, school: string, finish: SeasonRow["finish"]): SeasonRow {
  return {
    program_id,
    school,
    conference: "ONE",
    year: 2027,
    w: 40,
    l: 20,
    conf_w: 20,
    conf_l: 10,
    conf_rank: 1,
    rpi_rank: program_id,
    class_rank: null,
    finish,
    prestige_before: 50,
    prestige_after: 52,
    runs_for: 300,
    runs_against: 250,
    coach_id: null,
    coach: null,
  };
}

const standing = (program_id: number, school: string) =>
  standings_row(program_id, school, {
    conf_w: 3,
    conf_l: 1,
    w: 8,
    l: 4,
    rpi_rank: program_id,
    rpi: 0.6,
    sos_rank: program_id,
    vs_top50: [1, 1],
    runs_for: 60,
    runs_against: 40,
    conf_rem: 10,
    last10: [7, 3],
    streak: 2,
  });

describe("a universe's own names on every screen", () => {
  it.each([
    ["cws", "omaha"],
    ["finals", "tournament"],
    ["regional", "super"],
  ] as const)("Team Review: a %s finish judged by the %s goal", async (finish, kind) => {
    setNaming(ELSEWHERE);
    answer_from({
      season_review: [season(7, "Alpha", finish)] as unknown as JsonValue,
      evaluation: { goal: { kind, rpi: 0 }, finish, rpi: 4 } as unknown as JsonValue,
      team_stats: { batting: [], pitching: [], fielding: [] },
      team_ranks: [],
      roster: {
        program: { id: 7, school: "Alpha", colors: { primary: "#123456", secondary: "#abcdef" } },
        players: [],
      } as unknown as JsonValue,
      rushmore_carvings: [],
    });
    show(<TeamReviewScreen />, { phase: "postseason_wrap" });
    await settle();
    expect(document.body.textContent).toContain("Mandate");
    expect(terms_shown()).toEqual([]);
  });

  it("National Review: the field and the finishes", () => {
    setNaming(ELSEWHERE);
    show(
      <NationalReviewView
        rows={[
          season(1, "Alpha", "champion"),
          season(2, "Bravo", "finals"),
          season(3, "Carver", "cws"),
          season(4, "Dane", "regional"),
        ]}
      />,
    );
    expect(terms_shown()).toEqual([]);
  });

  it("Standings and Rankings: the chances' headers, their tooltips and the Odds section", async () => {
    setNaming(ELSEWHERE);
    const standings = [standings_table(1, "ONE", [standing(7, "Alpha")], { name: "One", berths: 4 })];
    const odds: OddsRow[] = [
      {
        program_id: 7,
        now: { conf_title: 0.5, field: 0.8, cws: 0.1 },
        opening: { conf_title: 0.4, field: 0.7, cws: 0.2 },
      },
    ];
    answer_from({
      standings: standings as unknown as JsonValue,
      standings_odds: odds as unknown as JsonValue,
    });
    show(<StandingsScreen />);
    await settle();
    expect(document.body.textContent).toContain("Opening Day");
    expect(terms_shown()).toEqual([]);
    cleanup();

    show(<RankingsView standings={standings} poll={[]} odds={odds_state(odds)} userProgram={7} />);
    expect(document.body.textContent).toContain("Opening Day");
    expect(terms_shown()).toEqual([]);
  });

  it("Awards: every step of the ceremony and its summary", async () => {
    setNaming(ELSEWHERE);
    const kinds = [
      "player_of_year",
      "pitcher_of_year",
      "freshman_of_year",
      "all_american",
      "all_conference",
      "gold_glove",
      "silver_slugger",
    ] as const;
    const awards = kinds.map((kind, i) => award({ kind, player_id: i + 1, name: `Player ${i + 1}` }));
    answer_from({
      award_ceremony: ceremony({
        awards,
        finalists: awards.slice(0, 3),
        coach_finalists: [coach()],
      }) as unknown as JsonValue,
    });
    show(<AwardsCeremonyScreen />, { phase: "postseason_wrap", user_program_id: 1 });
    await settle();
    const steps = document.querySelectorAll<HTMLButtonElement>('[aria-label="Ceremony steps"] button');
    expect(steps.length).toBeGreaterThan(0);
    for (const step of steps) {
      await act(async () => step.click());
      expect(terms_shown(), step.textContent ?? "").toEqual([]);
    }
  });

  it("Coach history: the postseason tiles, seasons and honors", () => {
    setNaming(ELSEWHERE);
    show(
      <CoachHistoryBody
        view={history({
          seasons: [
            { year: 2028, program_id: 4, school: "Arbor", w: 44, l: 16, finish: "finals", rpi: 3, fired: false },
            { year: 2027, program_id: 4, school: "Arbor", w: 40, l: 20, finish: "cws", rpi: 6, fired: false },
          ],
          stops: [stop(4, 2027, { school: "Arbor", last: 2028, w: 84, l: 36 })],
          honors: [
            { year: 2028, program_id: 4, school: "Arbor", conference: null },
            { year: 2027, program_id: 4, school: "Arbor", conference: "ONE" },
          ],
        })}
      />,
    );
    expect(terms_shown()).toEqual([]);
  });

  it("Budget: the alumni boosters' backgrounds beside their wishes", () => {
    setNaming(ELSEWHERE);
    show(
      <BoostersSection
        view={budget_view({
          boosters: [
            booster(1, { background: "Shortstop, 2030\u201333. Three-time All-American.", player_id: 11 }),
            booster(2, { background: "Center fielder, 2031. Gold Glove.", player_id: 12, new: true }),
            booster(3, { background: "Starting pitcher, 2029\u201331. ONE Silver Slugger." }),
          ],
        })}
      />,
    );
    expect(document.body.textContent).toContain("Three-time All-Realm.");
    expect(document.body.textContent).toContain("Joined");
    expect(terms_shown()).toEqual([]);
  });

  it("Rivalries: the postseason meetings' stages", async () => {
    setNaming(ELSEWHERE);
    const meeting = (game_id: number, stage: "cws" | "final" | "super") => ({
      game_id,
      year: 2026 + game_id,
      stage,
      home: true,
      runs_for: 5,
      runs_against: 3,
      eliminated: stage === "final",
    });
    answer_from({
      rivalry_series: {
        rival: {
          program_id: 4,
          school: "Arbor",
          conference: "ONE",
          since: 2027,
          heat: 40,
          heat_share: 1,
          w: 3,
          l: 0,
          last10_w: 3,
          last10_l: 0,
          streak: 3,
          post_w: 3,
          post_l: 0,
          close_w: 0,
          close_l: 0,
          last: null,
        },
        seasons: [{ year: 2027, w: 3, l: 0, runs_for: 15, runs_against: 9 }],
        postseason: [meeting(1, "super"), meeting(2, "cws"), meeting(3, "final")],
      },
    });
    show(<RivalDetail programId={7} selected={4} version={1} />);
    await settle();
    expect(document.body.textContent).toContain("Summit Finals");
    expect(terms_shown()).toEqual([]);
  });
});
