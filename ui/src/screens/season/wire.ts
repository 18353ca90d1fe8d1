// The season screens' view of the back end's season answers: the standings
// table, one game's box score and the postseason's brackets, under the names
// the screens use, read through the shared client.

import { invoke } from "../../api/client";
import type { ConferenceStandings, StandingsRow } from "../../api/commands";

export type {
  Berth,
  BoxBattingRow,
  BoxPitchingRow,
  BoxScore,
  BoxTeam,
  BracketFormat,
  BracketGameView,
  BracketStage,
  BracketTeamView,
  BracketView,
  WinLoss,
} from "../../api/commands";
export type StandingsLine = StandingsRow;
export type ConferenceTable = ConferenceStandings;

export const season_api = {
  standings: () => invoke("standings"),
  boxScore: (gameId: number) => invoke("box_score", { gameId }),
  brackets: () => invoke("brackets"),
};
