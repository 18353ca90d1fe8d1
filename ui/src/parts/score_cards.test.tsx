import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { NationalGame } from "../api/commands";
import { ScoreCard } from "./score_cards";

afterEach(cleanup);

describe("a score card marks the winner", () => {
  // The winner is the back end's word, also on a stored tie.
  const game = (away_runs: number | null, home_runs: number | null, home_won: boolean | null): NationalGame =>
    ({
      id: 1,
      weekday: "Tue",
      away_id: 50,
      away: "Coastal Tech",
      home_id: 1,
      home: "North State",
      away_runs,
      home_runs,
      home_won,
    }) as NationalGame;
  it.each([
    ["the home side on more runs", game(2, 5, true), ["North State"]],
    ["the away side on more runs", game(6, 3, false), ["Coastal Tech"]],
    ["the away side on a stored tie, as the back end counts it", game(7, 7, false), ["Coastal Tech"]],
    ["nobody before the game", game(null, null, null), []],
  ])("%s", (_, g, winners) => {
    const { container } = render(
      <ScoreCard game={g} me={null} abbrev={new Map()} selected={false} onOpen={() => undefined} />,
    );
    const marked = [...container.querySelectorAll(".score-line.is-winner")].map((l) =>
      [g.away, g.home].find((school) => l.textContent?.includes(school)),
    );
    expect(marked).toEqual(winners);
  });
});
