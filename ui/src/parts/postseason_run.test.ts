import { describe, expect, it } from "vitest";
import type { BracketGameView, BracketView } from "../api/commands";
import { has_game_to_play, postseason_run, run_sentence } from "./postseason_run";

const ME = 7;
const SCHOOLS: Record<number, string> = { 7: "Ridgeway", 8: "Harbor State", 9: "Lakeside", 10: "Pine Bluff" };

let next_id = 1;
// A game: [home, away, home runs, away runs] with null runs for unplayed.
function g(home: number, away: number, hr: number | null = null, ar: number | null = null): BracketGameView {
  return { id: next_id++, slot: next_id, day: next_id, home_id: home, away_id: away, home_runs: hr, away_runs: ar };
}

function bracket(over: Partial<BracketView> & { ids: number[] }): BracketView {
  const { ids, ...rest } = over;
  const games = rest.games ?? [];
  const teams = ids.map((id, i) => {
    let w = 0;
    let l = 0;
    for (const x of games) {
      if (x.home_runs === null || x.away_runs === null || (x.home_id !== id && x.away_id !== id)) continue;
      const won = x.home_id === id ? x.home_runs > x.away_runs : x.away_runs > x.home_runs;
      if (won) w += 1;
      else l += 1;
    }
    return { seed: i + 1, program_id: id, school: SCHOOLS[id] ?? "", w, l };
  });
  return {
    id: next_id++,
    stage: "conference",
    number: 11,
    name: "NCC Tournament",
    format: "double_elim",
    champion_id: null,
    teams,
    games,
    ...rest,
  };
}

describe("postseason_run", () => {
  const cases: Array<[string, BracketView[], string | null, boolean]> = [
    ["no brackets yet", [], null, false],
    [
      "not in a conference tournament, field not picked",
      [bracket({ ids: [8, 9], games: [g(8, 9)] })],
      "Not in a conference tournament. The National Tournament field is picked once the conference tournaments end.",
      false,
    ],
    [
      "out of its tournament before the field",
      [bracket({ ids: [7, 8, 9], games: [g(7, 8, 1, 4), g(9, 7, 6, 2)] })],
      "Out of the NCC Tournament, beaten by Lakeside. The National Tournament field is picked once the conference tournaments end.",
      false,
    ],
    [
      "a game set in its bracket",
      [bracket({ ids: [7, 8], games: [g(8, 7)] })],
      "Alive in the NCC Tournament. Next game: at Harbor State.",
      true,
    ],
    [
      "alive but waiting on the bracket's other games",
      [bracket({ ids: [7, 8, 9], games: [g(7, 8, 5, 1), g(9, 10)] })],
      "Alive in the NCC Tournament at 1-0. The next game is set once the bracket's other games are played.",
      true,
    ],
    [
      "won its tournament, the field not placed yet",
      [bracket({ ids: [7, 8], champion_id: 7, games: [g(7, 8, 3, 2)] })],
      "Won the NCC Tournament. Waiting to be placed in the next round.",
      false,
    ],
    [
      "out of the field",
      [
        bracket({ ids: [8, 9], champion_id: 8 }),
        bracket({ stage: "regional", name: "Lakeside Regional", ids: [9, 10] }),
      ],
      "Missed the National Tournament field.",
      false,
    ],
    [
      "a single game lost in the regionals",
      [
        bracket({ ids: [7, 8], champion_id: 7 }),
        bracket({
          stage: "regional",
          name: "Pine Bluff Regional",
          format: "single",
          ids: [10, 7],
          games: [g(10, 7, 2, 1)],
        }),
      ],
      "Eliminated in the Pine Bluff Regional, beaten by Pine Bluff.",
      false,
    ],
    [
      "champion of the finals",
      [bracket({ stage: "final", name: "National Finals", format: "series", ids: [7, 8], champion_id: 7 })],
      "Won the National Finals.",
      false,
    ],
  ];
  it.each(cases)("%s", (_, brackets, sentence, playable) => {
    const run = postseason_run(brackets, ME);
    expect(run === null ? null : run_sentence(run, "National Tournament field")).toBe(sentence);
    expect(has_game_to_play(run)).toBe(playable);
  });
});
