// The game as the shell and the season screens read it: saves, universes and
// rules, the game state, and a season's results, schedules and standings.

import type { Naming } from "../../naming/naming";
import type { JsonObject } from "../json";
import type { Stage } from "../stages";
import type { AwardRow } from "./players";

// Structured arguments owned by the areas that use them.
export type ConferenceEdit = JsonObject;
// How far the live game runs before it stops for the user again.
export type Until = "pause" | "half" | "end";
// How far `sim` plays: a day, a week, a postseason round, the rest of the
// phase, or up to (not into) a given week.
export type SimScope = "day" | "week" | "round" | "phase" | { to_week: number };
// Which seasons a ranking reads: one season, every single season, or whole careers.
export type Span = { kind: "season"; year: number } | { kind: "best_seasons" } | { kind: "career" };
// Whose lines a ranking reads: the nation, one conference or one program.
export type Scope = { kind: "national" } | { kind: "conference"; id: number } | { kind: "program"; id: number };

export type Settings = { fullscreen: boolean; reduce_motion: boolean };
export type CrashReport = { time: number; report: string };

export type SaveSummary = {
  id: string;
  name: string;
  year: number;
  phase: string;
  school: string | null;
  nickname: string | null;
  conference: string | null;
  universe: string | null;
  last_played: number;
};

export type PennantKind = "national" | "cws" | "tournament" | "conference";
export type Pennant = {
  series_name: string;
  kind: PennantKind;
  year: number;
  school: string;
  nickname: string;
  conference: string | null;
  primary_color: string | null;
  secondary_color: string | null;
};

// A universe as the library answers it and as new games and the library take
// it back: programs name their conference by abbreviation.
export type UniverseConference = { abbrev: string; name: string };
export type UniverseProgram = {
  conference: string;
  school: string;
  nickname: string;
  city: string;
  state: string;
  lat: number;
  lon: number;
  prestige: number;
  primary: string;
  secondary: string;
};
export type Universe = {
  name: string;
  naming: Naming;
  conferences: UniverseConference[];
  programs: UniverseProgram[];
};

// One universe of the library; `error` says why its files don't read.
export type UniverseEntry = {
  id: string;
  name: string;
  builtin: boolean;
  programs: number;
  conferences: number;
  error: string | null;
};

// A file picked for import, whole.
export type ImportFile = { name: string; text: string };

export type ConferenceTournaments = "standard" | "four_team" | "none";
export type Rules = {
  field: number;
  automatic_bids: boolean;
  conference_tournaments: ConferenceTournaments;
  hosting_standards: boolean;
  conference_weekends: number;
  midweek_games: boolean;
  coach_firing: boolean;
  conference_invites: boolean;
  promotion: number;
};

export type Achievement = { id: string; name: string; description: string; unlocked: number | null };

// What the shell reads of the standings: the full table serves.
export type StandingsGroup = ConferenceStandings;

export type TrainingPick = { player_id: number; rating: string; gain: number };
export type TrainingState = { used: number; max: number; picks: TrainingPick[] };
// The choices the record screens offer: years newest first, the league by name.
export type RecordsMeta = {
  years: number[];
  award_years: number[];
  conferences: { id: number; name: string; abbrev: string }[];
  programs: { id: number; school: string }[];
};
export type AppInfo = { version: string; steam: boolean };

export type Phase =
  | "preseason"
  | "regular_season"
  | "postseason"
  | "postseason_wrap"
  | "program_investment"
  | "roster_attrition"
  | "recruiting"
  | "class_rankings"
  | "development";

// The recruiting calendar's stage, named by the back end from its week.
export type RecruitingStage = "closed" | "pitching" | "signing" | "done";

export type GameState = {
  naming: Naming;
  save_id: string;
  name: string;
  year: number;
  phase: Phase;
  user_program_id: number | null;
  transfers_enabled: boolean;
  next_day: number | null;
  week: number | null;
  can_advance: boolean;
  recruiting_week: number;
  recruiting_stage: RecruitingStage;
  signing_wave: number;
  game_day: { game_id: number; started: boolean } | null;
  standing: "alive" | "out" | "champion" | null;
  promotion: number;
};

// The stage a game is played in, and the reader of its text, live in ./stages.
export type { BracketStage, Stage } from "../stages";
// How far a program got in a season, deepest last.
export type Finish = "none" | "conference" | "regional" | "super" | "cws" | "finals" | "champion";
// One program's closed season: its record, finish and prestige, the runs of
// every played game that year and the head coach graded there.
export type SeasonRow = {
  program_id: number;
  school: string;
  conference: string;
  year: number;
  w: number;
  l: number;
  conf_w: number;
  conf_l: number;
  conf_rank: number;
  rpi_rank: number | null;
  class_rank: number | null;
  finish: Finish;
  prestige_before: number;
  prestige_after: number;
  runs_for: number;
  runs_against: number;
  coach_id: number | null;
  coach: string | null;
};

// One program's season in short, as the history lists it.
export type TeamSeason = {
  program_id: number;
  school: string;
  conference: string;
  w: number;
  l: number;
  conf_w: number;
  conf_l: number;
  rpi_rank: number | null;
  finish: Finish;
};

// A labelled line of a year's story; only record-book stories name a
// player and carry a second line.
export type TimelineStory = {
  label: string;
  title: string;
  detail: string | null;
  program_id: number | null;
  player_id: number | null;
};

// One closed season of the league's history.
export type TimelineYear = {
  year: number;
  champion: TeamSeason | null;
  runner_up: TeamSeason | null;
  final_series: string | null;
  omaha: TeamSeason[];
  rpi_top: TeamSeason | null;
  preseason_top: TeamSeason | null;
  awards: AwardRow[];
  stories: TimelineStory[];
};

export type Weekday = "Mon" | "Tue" | "Wed" | "Thu" | "Fri" | "Sat" | "Sun";

// One game of one program's season, from that program's side.
export type ScheduleRow = {
  id: number;
  day: number;
  week: number;
  weekday: Weekday;
  stage: Stage;
  home: boolean;
  conference: boolean;
  opponent_id: number;
  opponent: string;
  runs_for: number | null;
  runs_against: number | null;
  managed: boolean;
  rival: boolean;
  // The back end's word on who won; null while unplayed.
  won: boolean | null;
};

// One regular-season game of a week, both sides; the line is null until played.
export type NationalGame = {
  id: number;
  day: number;
  week: number;
  weekday: Weekday;
  home_id: number;
  home: string;
  away_id: number;
  away: string;
  home_runs: number | null;
  away_runs: number | null;
  home_hits: number | null;
  away_hits: number | null;
  home_errors: number | null;
  away_errors: number | null;
  conference: boolean;
  rival: boolean;
  // The back end's word on who won; null while unplayed.
  home_won: boolean | null;
};

// A record as a pair: [wins, losses].
export type WinLoss = readonly [wins: number, losses: number];

// Where a program stands in its conference's tournament race.
export type Berth = "clinched" | "alive" | "out";

// One program's line in its conference's table. Ranks and the RPI are null
// until it has played; `rpi_prior` (the rank at the start of the week) is
// null in the first week and once the regular season is complete.
export type StandingsRow = {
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

// One conference's table, rows in standing order. `berths` is the number of
// tournament places (0, 4 or 8); `up` and `down` the promotion and
// relegation zones at the top and bottom (0 when none).
export type ConferenceStandings = {
  conference_id: number;
  name: string;
  abbrev: string;
  berths: number;
  tier: number | null;
  up: number;
  down: number;
  rows: StandingsRow[];
};

// A program's national RPI rank after a week beside its rank a week before,
// with its regular-season record through the week; best rank first.
export type RpiMove = {
  program_id: number;
  school: string;
  w: number;
  l: number;
  rank: number;
  prior: number;
};
