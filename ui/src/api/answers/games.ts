// One game from every side: box scores, the postseason brackets, team
// statistics, the lineup card and a managed game.

import type { BracketStage, Stage } from "../stages";
import type { Weekday } from "./league";
import type { ClassLabel, Colors, Position } from "./players";

// One played game's box score: the away side first, then the home side.
export type BoxBattingRow = {
  player_id: number;
  name: string;
  position: Position | ""; // as played; "" for a player who never took the field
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
  // The side's star of the game, as the last game's card names him; null
  // without batting lines.
  star: number | null;
};

export type BoxScore = {
  id: number;
  year: number;
  week: number;
  weekday: Weekday;
  stage: Stage;
  teams: [away: BoxTeam, home: BoxTeam];
  // The back end's word on who won: a stored tie goes to the away side.
  home_won: boolean;
};

// The postseason's brackets of the current year, by id.
export type BracketFormat = "double_elim" | "series" | "single";

export type BracketTeamView = {
  seed: number;
  program_id: number;
  school: string;
  w: number;
  l: number;
  out: boolean; // out of this bracket: another school won it or the losses reached the limit
};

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

// Where the user's program stands in the postseason, as the back end reads
// the brackets, and whether Play Next Game has a game of his to stop at.
export type PostseasonRun =
  | { kind: "champion"; bracket: string }
  // Alive with a game set: the opponent, home or away, the game's slot.
  | { kind: "next"; bracket: string; opponent: string; home: boolean; game_id: number }
  // Alive in an undecided bracket whose next game waits on other games.
  | { kind: "alive"; bracket: string; w: number; l: number }
  // Won a bracket; the next stage hasn't placed it yet.
  | { kind: "advanced"; bracket: string }
  // Out of its conference tournament, or never in one, before the field is set.
  | { kind: "waiting_field"; bracket: string | null; by: string | null }
  | { kind: "eliminated"; bracket: string; by: string | null }
  | { kind: "missed_field"; bracket: string | null; by: string | null };
export type PostseasonAnswer = { run: PostseasonRun | null; has_game: boolean };

// A player's season line at one program; also the lineup view's rows.
export type TeamBattingLine = {
  player_id: number;
  name: string;
  position: Position; // the player's listed position
  g: number;
  pa: number;
  ab: number;
  r: number;
  h: number;
  doubles: number;
  triples: number;
  hr: number;
  rbi: number;
  bb: number;
  so: number;
  hbp: number;
  sb: number;
  cs: number;
  sf: number;
  war: number;
};

export type TeamPitchingLine = {
  player_id: number;
  name: string;
  position: Position;
  g: number;
  gs: number;
  w: number;
  l: number;
  sv: number;
  outs: number;
  h: number;
  r: number;
  er: number;
  bb: number;
  so: number;
  hr: number;
  hbp: number;
  fip_base: number; // FIP = 3 × (13 hr + 3 (bb + hbp) − 2 so + fip_base) / outs
  war: number;
};

// Fielding runs are above the average fielder at the position that year.
export type TeamFieldingRow = {
  player_id: number;
  name: string;
  year: number;
  program_id: number;
  position: Exclude<Position, "DH">;
  g: number;
  pa: number;
  outs: number;
  po: number;
  a: number;
  e: number;
  oaa: number;
  fld: number;
  rng: number;
  arm: number;
  frm: number;
};

export type TeamStats = {
  batting: TeamBattingLine[];
  pitching: TeamPitchingLine[];
  fielding: TeamFieldingRow[];
};

// One team statistic against every program that has played this season.
export type TeamRank = {
  key: "rpg" | "avg" | "obp" | "slg" | "hr" | "sb" | "era" | "ra" | "whip" | "k9" | "bb9" | "hr9" | "fpct" | "e";
  label: string;
  title: string;
  group: "batting" | "pitching" | "fielding";
  kind: "per" | "rate" | "count";
  value: number;
  league: number;
  national: number;
  teams: number;
  conference: number;
  conference_teams: number;
};

// ---- Lineup card ----------------------------------------------------------

export type HitPosition = "C" | "1B" | "2B" | "SS" | "3B" | "LF" | "CF" | "RF" | "DH";
export type PitchPosition = "SP" | "RP";
export type Hand = "L" | "R" | "S";

// One batting spot of a card: who bats there and where he fields.
export type Slot = { player_id: number; position: HitPosition };
// A lineup spot's backup and the condition below which its starter rests.
export type Depth = { position: HitPosition; backup: number | null; rest_below: number };
export type Card = { order: Slot[]; rotation: number[]; closer: number | null; setup: number | null; depth: Depth[] };

export type Readiness = {
  percent: number;
  pitches_7_days: number;
  consecutive_days: number;
  pitched_today: boolean;
  start_available: boolean;
  relief_available: boolean;
  start_ready_in: number;
  relief_ready_in: number;
};

// A player's season at one fielding position, as his team's fielding rows carry it.
export type FieldingLine = Omit<TeamFieldingRow, "player_id" | "name">;

export type HitterRow = {
  player_id: number;
  name: string;
  listed: HitPosition;
  bats: Hand;
  ovr_at: number[]; // C, 1B, 2B, SS, 3B, LF, CF, RF, DH
  batting: number[]; // contact, power, eye, speed
  fielding: number[]; // c_glove, if_glove, of_glove, arm
  stats: TeamBattingLine | null;
  fielding_stats: FieldingLine[];
  condition: number;
};

export type PitcherRow = {
  player_id: number;
  name: string;
  listed: PitchPosition;
  sp: number;
  rp: number;
  stamina: number;
  pitching: number[]; // stamina, fastball, offspeed, control, iq
  stats: TeamPitchingLine | null;
  readiness: Readiness;
  start_limit: number;
  relief_limit: number;
};

export type Sit = { player_id: number; replaced_by: number; position: HitPosition };

export type LineupModel = {
  custom: boolean;
  card: Card;
  auto: Card;
  hitters: HitterRow[];
  pitchers: PitcherRow[];
  readiness_day: number;
  next_game_day: number | null;
  sits: Sit[];
  weekly_starts: number[][]; // [C..DH][rest line 0..100]
};

// ---- Game Day --------------------------------------------------------------

// One decision of the user in a managed game; bases are 0 first to 2 third.
export type CallKind = "normal" | "bunt" | "steal" | "walk";
export type Action =
  | { kind: "pitcher"; id: number }
  | { kind: "pinch_hit"; id: number }
  | { kind: "pinch_run"; base: number; id: number }
  | { kind: "defense"; id: number; out: number }
  | { kind: "switch"; a: number; b: number }
  | { kind: "call"; call: CallKind }
  | { kind: "staff" };

// The lineup and starter the user picks before the first pitch; null leaves
// each to the card and the staff.
export type Pregame = { starter: number | null; order: Slot[] | null };

export type OutcomeOdds = { reach: number; k: number; hr: number };
export type OddsEntry = { id: number; odds: OutcomeOdds };

export type EventKind =
  | "strikeout"
  | "walk"
  | "hit_by_pitch"
  | "single"
  | "double"
  | "triple"
  | "home_run"
  | "ground_out"
  | "fielders_choice"
  | "double_play"
  | "fly_out"
  | "sac_fly"
  | "line_out"
  | "reached_on_error"
  | "stolen_base"
  | "caught_stealing"
  | "wild_pitch"
  | "sac_bunt"
  | "intentional_walk";

// A runner's trip on a play: from 0 the batter or 1-3 a base, to 0 out,
// 1-3 a base or 4 home.
export type Move = { player: number; from: number; to: number };

export type PlayEvent = {
  inning: number;
  top: boolean;
  batter: number;
  pitcher: number;
  event: EventKind;
  outs: number; // before the play
  runs: number;
  bases: number; // after the play: 1 first, 2 second, 4 third
  pitches: number;
  zone: Position | null;
  moves: Move[];
};

export type TeamSheet = {
  program_id: number;
  school: string;
  nickname: string;
  colors: Colors;
  w: number;
  l: number;
};

export type PlayerSheet = {
  name: string;
  last: string;
  face_key: string;
  class: ClassLabel;
  listed: Position;
  hand: Hand;
  ratings: number[]; // hitters: contact, power, eye, speed, c, if, of, arm; pitchers: sta, fb, off, ctl, iq
  ovr: number[]; // hitters: C..DH; pitchers: SP, RP
  condition: number | null;
  readiness: Readiness | null;
  limit: number | null;
  batting: TeamBattingLine | null;
  pitching: TeamPitchingLine | null;
};

export type GameBattingLine = {
  player_id: number;
  position: Position | null;
  entered: "pinch_hitter" | "pinch_runner" | "defense" | null;
  pa: number;
  ab: number;
  r: number;
  h: number;
  doubles: number;
  triples: number;
  hr: number;
  rbi: number;
  bb: number;
  so: number;
  hbp: number;
  sb: number;
  cs: number;
  sf: number;
  sh: number;
  fo: number;
  po: number;
  a: number;
  e: number;
  oaa: number;
  rng: number;
  arm: number;
  frm: number;
  fld: number;
};

export type GamePitchingLine = {
  player_id: number;
  started: boolean;
  outs: number;
  bf: number;
  pitches: number;
  h: number;
  r: number;
  er: number;
  bb: number;
  so: number;
  hbp: number;
  hr: number;
  def: number;
  decision: "W" | "L" | "S" | null;
};

export type LiveSpot = { id: number; position: HitPosition };

export type TeamState = {
  lineup: LiveSpot[];
  up: number;
  pitcher: { id: number; pitches: number; limit: number; fatigue: number };
  bench: number[];
  bullpen: number[];
  runs: number;
  hits: number;
  errors: number;
  innings: number[];
  batting: GameBattingLine[];
  pitching: GamePitchingLine[];
};

export type Substitution = {
  at: number; // plays recorded before it
  inning: number;
  top: boolean;
  team: 0 | 1;
  kind: "pitcher" | "pinch_hitter" | "pinch_runner" | "defense" | "switch";
  player_in: number;
  player_out: number;
  position: Position | null;
};

export type LiveState = {
  inning: number;
  top: boolean;
  outs: number;
  over: boolean;
  bases: [number | null, number | null, number | null];
  teams: [away: TeamState, home: TeamState];
  plays: PlayEvent[];
  subs: Substitution[];
  calls: CallKind[];
  advice: Action | null;
  odds: OutcomeOdds | null;
  bench_odds: OddsEntry[];
  pen_odds: OddsEntry[];
};

export type GameDayView = {
  game_id: number;
  started: boolean;
  stage: Stage;
  week: number;
  weekday: Weekday;
  user_side: 0 | 1;
  teams: [away: TeamSheet, home: TeamSheet];
  players: Record<string, PlayerSheet>;
  state: LiveState;
  starters: number[];
  card: Slot[];
  start_odds: OddsEntry[];
  bat_odds: OddsEntry[];
};
