// The season screens' view of the back end's season answers: the standings
// table, one game's box score and the postseason's brackets, typed here and
// read through the shared client.

import { invoke } from "../../api/client";
import type { Stage, Weekday } from "../../api/commands";

export type WinLoss = readonly [wins: number, losses: number];
export type Berth = "clinched" | "alive" | "out";

export type StandingsLine = {
  program_id: number;
  school: string;
  conf_w: number;
  conf_l: number;
  w: number;
  l: number;
  rpi_rank: number | null;
  rpi_prior: number | null;
  rpi: number | null;
  sos_rank: number | null;
  vs_top50: WinLoss;
  runs_for: number;
  runs_against: number;
  hits: number;
  home_runs: number;
  stolen_bases: number;
  conf_rem: number;
  last10: WinLoss;
  streak: number;
  berth: Berth | null;
};

export type ConferenceTable = {
  conference_id: number;
  name: string;
  abbrev: string;
  berths: number;
  tier: number | null;
  up: number;
  down: number;
  rows: StandingsLine[];
};

export type BoxBattingRow = {
  player_id: number;
  name: string;
  position: string;
  ab: number;
  r: number;
  h: number;
  rbi: number;
  bb: number;
  so: number;
  doubles: number;
  triples: number;
  hr: number;
  sb: number;
  entered: "pinch_hitter" | "pinch_runner" | "defense" | null;
};

export type BoxPitchingRow = {
  player_id: number;
  name: string;
  outs: number;
  h: number;
  r: number;
  er: number;
  bb: number;
  so: number;
  hr: number;
  pitches: number;
  decision: "W" | "L" | "S" | null;
};

export type BoxTeam = {
  program_id: number;
  school: string;
  nickname: string;
  runs: number;
  hits: number;
  errors: number;
  innings: number[];
  batting: BoxBattingRow[];
  pitching: BoxPitchingRow[];
};

export type BoxScore = {
  id: number;
  year: number;
  week: number;
  weekday: Weekday;
  stage: Stage;
  teams: [away: BoxTeam, home: BoxTeam];
};

export type BracketStage = Exclude<Stage, "regular">;
export type BracketFormat = "double_elim" | "series" | "single";
export type BracketTeamView = { seed: number; program_id: number; school: string; w: number; l: number };
export type BracketGameView = {
  id: number;
  slot: number;
  day: number;
  home_id: number;
  away_id: number;
  home_runs: number | null;
  away_runs: number | null;
};
export type BracketView = {
  id: number;
  stage: BracketStage;
  number: number;
  name: string;
  format: BracketFormat;
  champion_id: number | null;
  teams: BracketTeamView[];
  games: BracketGameView[];
};

export const season_api = {
  standings: () => invoke("standings") as unknown as Promise<ConferenceTable[]>,
  boxScore: (gameId: number) => invoke("box_score", { gameId }) as unknown as Promise<BoxScore>,
  brackets: () => invoke("brackets") as unknown as Promise<BracketView[]>,
};
