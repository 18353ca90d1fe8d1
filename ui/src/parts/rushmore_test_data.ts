// Mount Rushmore records for tests.
import type { RushmoreCandidate } from "../api/commands";

export function candidate(id: number, over: Partial<RushmoreCandidate> = {}): RushmoreCandidate {
  return {
    player_id: id,
    name: `Pat Player${id}`,
    position: "SS",
    program_id: 1,
    school: "School 1",
    colors: { primary: "#102030", secondary: "#f0e0d0" },
    face_key: `${id}|Pat Player${id}|Town, ST`,
    first: 2029,
    last: 2031,
    seasons: 3,
    war: 5,
    score: 0.5,
    qualified: true,
    honors: [],
    titles: 0,
    omaha: 0,
    best_finish: "none",
    best_year: null,
    carved: null,
    picked_by: null,
    ...over,
  };
}
