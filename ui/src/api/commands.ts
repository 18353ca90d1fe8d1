// The command table as the interface sees it: every command the back end
// answers, the arguments it takes (camelCase keys, as sent) and what it
// answers. This file is the one place that lists them all; screens call the
// methods of `api`, which send positional values under the table's keys.
//
// Answers that a screen's area has not described yet are plain JSON; the area
// narrows its own entries when it builds its screens.

import type { JsonObject, JsonValue } from "./json";
import type { Naming } from "../naming/naming";
import type { BracketStage, Stage } from "./stages";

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
  signing_wave: number;
  game_day: { game_id: number; started: boolean } | null;
  standing: "alive" | "out" | "champion" | null;
  promotion: number;
};

// The stage a game is played in, and the reader of its text, live in ./stages.
export type { BracketStage, Stage } from "./stages";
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

export type Position = "C" | "1B" | "2B" | "SS" | "3B" | "LF" | "CF" | "RF" | "DH" | "SP" | "RP";

// How a record-book value is shown: "ip" values are outs, shown as innings.
export type StatFormat = "dec1" | "avg" | "pct" | "count" | "era" | "ip";
// One ranked line; tied values share the rank of the first of them.
export type LeaderRow = {
  rank: number;
  pa: number;
  outs: number;
  player_id: number;
  name: string;
  position: Position;
  program_id: number;
  school: string;
  years: string;
  value: number;
};
export type StatTable = { stat: string; title: string; format: StatFormat; rows: LeaderRow[] };
// Both sides always present, each in the record book's table order.
export type RecordBook = { batting: StatTable[]; pitching: StatTable[] };
// One page of a full ranking: `limit` lines from the `offset`-th.
export type RankingPage = { offset: number; limit: number };
// What a full ranking shows: the lines whose name, school or years hold the
// search (case ignored), of one listed position, of one program, by rank or
// by player or school A to Z. Each line keeps its rank in the whole list.
export type RankingFilterArg = {
  search: string;
  position: Position | null;
  programId: number | null;
  sort: "rank" | "player" | "school";
};
// Asked for a page, a ranking also tells how many lines it shows (`total`),
// with a filter how many it has in all (`all`), where the page starts (a page
// past the end is the last one) and the listed positions among all its lines.
export type Leaderboard = RecordBook & { total?: number; all?: number; offset?: number; positions?: Position[] };

// "IN" for this year's signees, "FR" to "SR", "--" for anyone else.
export type ClassLabel = "IN" | "FR" | "SO" | "JR" | "SR" | "--";

export type Colors = { primary: string; secondary: string };

// A season's player awards and the award ceremony.
// One award or finalist with the season behind it; `extra_stats` holds
// [value, label] pairs. Finalists carry team 1 and no slot.
export type AwardRow = {
  year: number;
  kind: AwardKind;
  conference_id: number | null;
  conference: string | null;
  team: number;
  slot: string | null;
  player_id: number;
  name: string;
  position: Position;
  class: "FR" | "SO" | "JR" | "SR" | "--";
  program_id: number;
  school: string;
  nickname: string;
  colors: Colors;
  line: string;
  face_key: string;
  extra_stats: [string, string][];
};

// A coach of the year (rank 1) or a finalist for it.
export type CoachFinalist = {
  year: number;
  conference_id: number | null;
  rank: number;
  coach_id: number;
  name: string;
  program_id: number;
  school: string;
  nickname: string;
  colors: Colors;
  w: number;
  l: number;
  rpi_rank: number | null;
  finish: string;
  poll_rank: number | null;
};

export type AwardCeremony = {
  coach_finalists: CoachFinalist[];
  conference_id: number;
  conference: string;
  finalists: AwardRow[];
  awards: AwardRow[];
};

// The league's history: the all-time table, a conference's years and a
// program's seasons.
// One program's line in the all-time table; `omaha` counts trips to the
// final site, `tourneys` national tournament appearances.
export type LedgerRow = {
  program_id: number;
  school: string;
  conference: string;
  seasons: number;
  w: number;
  l: number;
  titles: number;
  finals: number;
  omaha: number;
  tourneys: number;
  conf_titles: number;
  conf_tourneys: number;
  best: Finish;
  best_year: number;
  last_title: number | null;
  prestige: number;
  prestige_start: number;
};

// A conference's closed season: its champions, bids and deepest run.
export type ConferenceYear = {
  year: number;
  regular: TeamSeason | null;
  tournament: TeamSeason | null;
  bids: number;
  deepest: TeamSeason | null;
};

// A program as the shared program card writes it.
export type ProgramCard = {
  id: number;
  school: string;
  nickname: string;
  conference: string;
  city: string;
  state: string;
  prestige: number;
  team_ovr: number;
  colors: Colors;
};

// A rostered player; `ratings` is his set in whole points: eight hitting
// ratings, or five pitching ones for SP and RP.
export type RosterPlayer = {
  id: number;
  first_name: string;
  last_name: string;
  position: Position;
  class: ClassLabel;
  bats: string;
  throws: string;
  hometown: string;
  home_state: string;
  potential: string;
  ovr: number;
  ratings: number[];
};

export type RosterAnswer = { program: ProgramCard; players: RosterPlayer[] };

// A coach of a program's staff with what his ratings are worth.
export type StaffRow = {
  id: number;
  name: string;
  role: string;
  recruiting: number;
  scouting: number;
  development: number;
  salary: number;
  pitches: number;
  scouts: number;
  picks: number;
  dev_change: number;
};

// What the Staff section of the budget screen reads of the budget view: every
// hire and release answers the whole view, which carries these.
export type StaffBudget = { staff: StaffRow[]; staff_development: number; bonus_pitches: number; bonus_scouts: number };

export type FacilityLevel = { label: string; level: number };

// What the program chooser shows beside the list.
export type ProgramPreview = {
  reserves: number;
  facilities: FacilityLevel[];
  boosters: number;
  booster_capacity: number;
  assistants: StaffRow[];
  best: RosterPlayer[];
};

// One line of the league-wide ratings list.
export type RatingsLine = RosterPlayer & {
  program_id: number;
  school: string;
  conference_id: number;
  conference: string;
};
// The page of the ratings list a panel shows, searched (case ignored in the
// names, school and conference), filtered and sorted by one of its columns
// (their keys: "player", "school", "conf", "pos", "yr", "ovr", "pot",
// "hitting-0".."hitting-7", "pitching-0".."pitching-4") by the back end.
export type RatingsViewArg = {
  conferenceId: number | null;
  programId: number | null;
  search: string;
  position: Position | null;
  classLabel: string | null;
  sort: string;
  desc: boolean;
  offset: number;
  limit: number;
};
// The page, how many lines match, every line of the league, and where the
// page starts (the last page when asked past the end).
export type RatingsPage = { rows: RatingsLine[]; total: number; all: number; offset: number };

// One player of the position board; `ovr_at` follows his group's positions
// (C to DH, or SP and RP).
export type BoardRow = {
  id: number;
  name: string;
  class: ClassLabel;
  potential: string;
  listed: Position;
  original: Position;
  ovr_at: number[];
  trained: boolean;
};

// One season of a player's overall.
export type HistoryPoint = { year: number; ovr: number };

// The shown status of a player, whatever his stored one.
export type ProfileStatus = "recruit" | "unsigned" | "rostered" | "incoming" | "graduated" | "left";

export type ProfileProgram = { id: number; school: string; nickname: string; conference: string; colors: Colors };

export type SeasonBatting = {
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
};

// `fip_base` sums over seasons into a career FIP.
export type SeasonPitching = {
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
  fip_base: number;
};

// One season at one program; `war` is null when it was not a finite number.
export type ProfileSeason = {
  year: number;
  program_id: number;
  school: string;
  class: ClassLabel;
  batting: SeasonBatting;
  pitching: SeasonPitching;
  war: number | null;
};

// One season at one position in the field; the run values are above the
// league's average at the position that year.
export type ProfileFielding = {
  year: number;
  program_id: number;
  position: Position;
  g: number;
  pa: number;
  outs: number;
  po: number;
  a: number;
  e: number;
  oaa: number | null;
  fld: number | null;
  rng: number | null;
  arm: number | null;
  frm: number | null;
};

export type GameBatting = {
  position: string;
  ab: number;
  r: number;
  h: number;
  doubles: number;
  triples: number;
  hr: number;
  rbi: number;
  bb: number;
  so: number;
  sb: number;
};

export type GamePitching = {
  started: boolean;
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

// One finished game of the year in which he batted, pitched or both.
export type GameLogEntry = {
  game_id: number;
  week: number;
  weekday: Weekday;
  stage: Stage;
  home: boolean;
  opponent: string;
  opponent_id: number;
  runs_for: number;
  runs_against: number;
  batting: GameBatting | null;
  pitching: GamePitching | null;
};

// His ratings in one season; a rating the record lacks is null.
export type RatingSnapshot = { year: number; class: ClassLabel; ovr: number; ratings: (number | null)[] };

export type AwardKind =
  | "player_of_year"
  | "pitcher_of_year"
  | "freshman_of_year"
  | "all_american"
  | "all_conference"
  | "gold_glove"
  | "silver_slugger";

// `conference` is null for a national award; `team` is the all-American team.
export type ProfileHonor = {
  year: number;
  kind: AwardKind;
  conference: string | null;
  team: number;
  slot: string | null;
};

// A former player who gives to a program; `left` is null while he still does.
export type BoosterLink = { program_id: number; school: string; joined: number; left: number | null };

// Everything about one player. Recruits and unsigned players come without
// potential, overall, ratings or rating history.
export type PlayerProfile = {
  id: number;
  first_name: string;
  last_name: string;
  position: Position;
  playing: Position | null;
  class: ClassLabel;
  status: ProfileStatus;
  bats: string;
  throws: string;
  hometown: string;
  home_state: string;
  program: ProfileProgram | null;
  stars: number | null;
  national_rank: number | null;
  position_rank: number | null;
  recruit_position: Position | null;
  signed: [year: number, wave: number] | null;
  potential: string | null;
  ovr: number | null;
  ratings: number[] | null;
  seasons: ProfileSeason[];
  fielding: ProfileFielding[];
  games: GameLogEntry[];
  rating_history: RatingSnapshot[];
  honors: ProfileHonor[];
  booster: BoosterLink | null;
};

export type RatingChange = { name: string; before: number; after: number };

// One developed player of a program this year, largest gain first.
export type DevelopmentReportRow = {
  player_id: number;
  name: string;
  position: Position;
  class: ClassLabel;
  potential: string;
  ovr_before: number;
  ovr_after: number;
  expected: number;
  ratings: RatingChange[];
};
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
};

export type BoxScore = {
  id: number;
  year: number;
  week: number;
  weekday: Weekday;
  stage: Stage;
  teams: [away: BoxTeam, home: BoxTeam];
};

// The postseason's brackets of the current year, by id.
export type BracketFormat = "double_elim" | "series" | "single";

export type BracketTeamView = {
  seed: number;
  program_id: number;
  school: string;
  w: number;
  l: number;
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

// The three coach ratings travel as one list: recruiting, scouting, development.
export type RatingTriple = readonly [recruiting: number, scouting: number, development: number];

// The user's head coach: his three ratings and the points not yet placed.
export type CoachRatings = { recruiting: number; scouting: number; development: number; points: number };

// What a set of ratings gives: weekly pitches and the pitch budget, weekly
// scoutings, training picks, and where each stepped value rises next.
export type CoachEffects = {
  pitches: number;
  budget: number;
  scouts: number;
  picks: number;
  next: [recruiting: number | null, scouting: number | null, development: number | null];
};

export type GoalKind = "omaha" | "super" | "tournament" | "rpi";
export type Goal = { kind: GoalKind; rpi: number };
export type Pace = "ahead" | "on_track" | "behind";
export type SecurityBand = "secure" | "stable" | "hot_seat" | "danger";

// What the university expects of the user's coach while a season runs.
export type Mandate = {
  goal: Goal;
  expectation: number;
  rpi: number | null;
  pace: Pace | null;
  security: number;
  status: SecurityBand;
  seasons: number;
  grace: number;
  firing: boolean;
};

// One offseason's books of a program, in whole dollars (the ticket price in
// cents): the season's income, the fixed costs, and what was allocated.
export type Books = {
  year: number;
  conference: number;
  tickets: number;
  postseason: number;
  boosters: number;
  donors: number;
  camps: number;
  university: number;
  salaries: number;
  scholarships: number;
  upkeep: number;
  travel: number;
  operations: number;
  exit_fee: number;
  development: number;
  recruiting: number;
  projects: number;
  home_games: number;
  demand: number;
  fans: number;
  ticket_price: number;
};

// A year's books with the reserves they left behind.
export type BooksHistory = Books & { reserves: number };

export type FacilityKind = "stadium" | "clubhouse" | "indoor" | "dev_center" | "field";
export type FacilityCondition = "new" | "good" | "dated" | "worn";

// What a facility does: growth for the two training halls, appeal with
// recruits for the clubhouse, dollars a ticket for the field.
export type FacilityEffect = { growth: number | null; appeal: number | null; ticket: number | null };

export type FacilityNext = {
  level: number;
  cost: number;
  ready_year: number;
  upkeep: number;
  capacity: number | null;
  effect: FacilityEffect;
  new_fans: number | null;
  gain: number | null;
  payback_seasons: number | null;
};

export type FacilityRow = {
  kind: FacilityKind;
  label: string;
  level: number;
  opened_year: number;
  condition: FacilityCondition;
  effective: number;
  capacity: number | null;
  upkeep: number;
  effect: FacilityEffect;
  earned: number | null;
  payback: { cost: number; returned: number; paid_year: number | null } | null;
  // [the level being built, the year it opens]
  building: [number, number] | null;
  renovating: boolean;
  next: FacilityNext | null;
  renovation: { cost: number; ready_year: number } | null;
};

export type BoosterView = {
  id: number;
  name: string;
  background: string;
  capacity: number;
  enthusiasm: number;
  wish: string;
  last_gift: number;
  prior_gift: number | null;
  enthusiasm_change: number | null;
  met: string | null;
  new: boolean;
  player_id: number | null;
};

// What an allocation buys: the development input and the weekly bonuses.
export type AllocationEffects = { development_input: number; bonus_pitches: number; bonus_scouts: number };

// The user's program's money and assets, as every budget command answers.
export type BudgetView = AllocationEffects & {
  reserves: number;
  current: Books | null;
  previous: Books | null;
  history: BooksHistory[];
  grant: number | null;
  facilities: FacilityRow[];
  boosters: BoosterView[];
  departed: BoosterView[];
  staff: StaffRow[];
  staff_development: number;
};

// Season Review's evaluation: the season's grade and verdict, job security,
// the offers, the program's invites priced and the league's carousel.
export type OfferStatus = "open" | "accepted" | "declined";
export type OfferEntry = {
  program_id: number;
  school: string;
  nickname: string;
  conference: string;
  prestige: number;
  team_ovr: number;
  w: number;
  l: number;
  finish: Finish;
  opened: "fired" | "retired";
  status: OfferStatus;
};
export type InviteEntry = {
  conference_id: number;
  abbrev: string;
  name: string;
  members: number;
  prestige: number;
  payout: number;
  current_payout: number;
  travel: number;
  current_travel: number;
  exit_fee: number;
  swap_id: number;
  swap_school: string;
  status: OfferStatus;
};
export type InvitesView = { on: boolean; next: number | null; champion: boolean; from: string; invites: InviteEntry[] };
export type CarouselEntry = {
  program_id: number;
  school: string;
  prestige: number;
  coach_id: number;
  coach: string;
  seasons: number;
  departure: Departure;
  yours: boolean;
};
export type EvaluationView = {
  year: number;
  school: string;
  expectation: number | null;
  score: number | null;
  goal: Goal;
  rpi: number | null;
  finish: Finish;
  w: number;
  l: number;
  class_rank: number | null;
  expected_class_rank: number | null;
  recruiting: number | null;
  grade: number | null;
  verdict: Verdict;
  grades: Array<number | null>;
  security_before: number;
  security: number;
  status: SecurityBand;
  seasons: number;
  fired: boolean;
  firing: boolean;
  moved_to: string | null;
  offers: OfferEntry[];
  invites: InvitesView;
  carousel: CarouselEntry[];
  points: number;
  coach: CoachRatings;
};

// A coach's career: his graded seasons and his stops, one per unbroken run
// at a program, newest first.
export type Verdict = "exceeded" | "met" | "fell_short" | "failed";
export type Departure = "fired" | "retired" | "left";
export type CareerSeason = {
  year: number;
  program_id: number;
  school: string;
  w: number;
  l: number;
  finish: Finish;
  rpi: number | null;
  expectation: number | null;
  score: number | null;
  grade: number | null;
  verdict: Verdict;
  security: number;
  fired: boolean;
};
export type CoachStop = {
  program_id: number;
  school: string;
  first: number;
  last: number | null;
  w: number;
  l: number;
  titles: number;
  omaha: number;
  tournaments: number;
  prestige_start: number;
  prestige_end: number;
  ended: Departure | null;
};
export type TurnedDownOffer = { year: number; program_id: number; school: string; prestige: number };
export type CoachingCareer = {
  name: string;
  seasons: CareerSeason[];
  stops: CoachStop[];
  turned_down: TurnedDownOffer[];
  reputation: number | null;
  firing: boolean;
  coach: CoachRatings;
  coach_id: number;
};
export type HistorySeason = Pick<
  CareerSeason,
  "year" | "program_id" | "school" | "w" | "l" | "finish" | "rpi" | "fired"
>;
// A coach-of-the-year award; `conference` is null for the national one.
export type CoachHonor = { year: number; program_id: number; school: string; conference: string | null };
export type CoachHistory = {
  name: string;
  yours: boolean;
  retired: boolean;
  program_id: number | null;
  school: string | null;
  seasons: HistorySeason[];
  stops: CoachStop[];
  honors: CoachHonor[];
};

type None = Record<string, never>;
type Cmd<A, R = JsonValue> = { args: A; result: R };
type ProgramArg = { programId: number };
type IdArg = { id: string };
type PlayerArg = { playerId: number };
type GameArg = { gameId: number };
type WeekArg = { week: number };
type YearArg = { year: number };
type Ratings3 = { recruiting: number; scouting: number; development: number };

// The home screen: the user's week at a glance and the week's notes.
export type RpiPoint = { week: number; rank: number };

// A probable starter's card: who he is and his line of the year so far.
export type StarterCard = {
  player_id: number;
  first_name: string;
  last_name: string;
  hometown: string;
  home_state: string;
  class: "FR" | "SO" | "JR" | "SR" | "--";
  throws: "L" | "R";
  w: number;
  l: number;
  outs: number;
  er: number;
};

// One game of the user's coming week with both probable starters.
export type HomeGame = {
  game_id: number;
  day: number;
  week: number;
  weekday: string;
  stage: Stage;
  home: boolean;
  conference: boolean;
  opponent_id: number;
  ours: StarterCard;
  theirs: StarterCard;
};

export type HomeWeek = { games: HomeGame[]; rpi: RpiPoint[] };

// A news item of a week: a new conference leader or a long winning streak.
export type WeekNote = {
  program_id: number;
  school: string;
  label: "Conference race" | "Winning streak";
  title: string;
};

// One program of the preseason poll, frozen when the year opened; units are
// lineup, defense, rotation and bullpen in rating points.
export type TeamUnitsList = [lineup: number, defense: number, rotation: number, bullpen: number];
export type PollRow = {
  rank: number;
  program_id: number;
  school: string;
  conference: string;
  prestige: number;
  power: number;
  units: TeamUnitsList;
  last: { w: number; l: number; rpi_rank: number | null; finish: Finish } | null;
};

// One game before it is played: both teams as they would take the field.
export type PreviewBatter = {
  player_id: number;
  name: string;
  position: string;
  bats: string;
  pa: number;
  avg: number;
  ops: number;
  hr: number;
};
export type PreviewTeam = {
  program_id: number;
  school: string;
  w: number;
  l: number;
  conf_w: number;
  conf_l: number;
  rpi_rank: number | null;
  last10: [number, number];
  streak: number;
  starter: StarterCard;
  units: TeamUnitsList;
  lineup: PreviewBatter[];
};
export type PreviewMeeting = {
  game_id: number;
  week: number;
  weekday: string;
  stage: Stage;
  home_id: number;
  home_runs: number;
  away_runs: number;
};
export type GamePreview = {
  id: number;
  week: number;
  weekday: string;
  stage: Stage;
  conference: boolean;
  rival: boolean;
  teams: [away: PreviewTeam, home: PreviewTeam];
  home_win: number;
  meetings: PreviewMeeting[];
};

// A program's chances this season: the conference title, the national field
// and the last national round; the opening line only in the regular season.
export type StandingsOdds = { conf_title: number; field: number; cws: number };
export type OddsRow = { program_id: number; now: StandingsOdds; opening: StandingsOdds | null };

export type PreviewUnit = {
  label: "Lineup" | "Defense" | "Rotation" | "Bullpen";
  value: number;
  national: number;
  conference: number;
  last: number | null;
};
export type TeamProjection = {
  wins: number;
  losses: number;
  conf_wins: number;
  conf_losses: number;
  conf_place: number;
  win_counts: number[];
  conf_title: number;
  conf_tournament: number;
  field: number;
  national_seed: number;
  super_regional: number;
  cws: number;
  champion: number;
};
export type ConferenceProjectionRow = {
  program_id: number;
  school: string;
  poll_rank: number | null;
  power: number;
  wins: number;
  losses: number;
  conf_wins: number;
  conf_losses: number;
  conf_title: number;
  field: number;
};
export type ScheduleSeries = {
  week: number;
  days: string[];
  opponent_id: number;
  opponent: string;
  home: boolean;
  conference: boolean;
  poll_rank: number | null;
  power: number;
  win_prob: number;
  expected_wins: number;
  record: [wins: number, losses: number] | null;
};
export type PreviewNewcomer = {
  id: number;
  name: string;
  position: Position;
  ovr: number;
  stars: number | null;
  potential: string;
};
export type PreviewPlayer = {
  id: number;
  name: string;
  position: Position;
  class: string;
  ovr: number;
  line: string;
  war: number | null;
};
export type PreviewSlot = { slot: string; player: PreviewPlayer };
export type PreviewBreakout = { id: number; name: string; position: Position; before: number; after: number };
export type SeasonPreview = {
  year: number;
  school: string;
  conference: string;
  poll_rank: number | null;
  conf_poll_rank: number;
  conf_size: number;
  power: number;
  power_rank: number;
  units: PreviewUnit[];
  projection: TeamProjection;
  conference_table: ConferenceProjectionRow[];
  last: SeasonRow | null;
  last_regular: [wins: number, losses: number] | null;
  last_poll_rank: number | null;
  schedule: ScheduleSeries[];
  sos_rank: number;
  home_games: number;
  away_games: number;
  ranked_series: number;
  returning: number;
  newcomers: PreviewNewcomer[];
  departures: PreviewPlayer[];
  war_returning: number | null;
  lineup: PreviewSlot[];
  staff: PreviewSlot[];
  breakouts: PreviewBreakout[];
  outlook: string[];
};
// Where a program's players come from: its campus, and everyone rostered
// there now or with a season there, by id, with miles from campus.
export type HometownPlayer = {
  id: number;
  first_name: string;
  last_name: string;
  position: string;
  hometown: string;
  home_state: string;
  lat: number;
  lon: number;
  miles: number;
  first_year: number | null;
  last_year: number | null;
  current: boolean;
};
export type HometownMap = {
  campus: { city: string; state: string; lat: number; lon: number };
  players: HometownPlayer[];
};
// A program's rivals, hottest first, with the head-to-head counted from its
// side (a tie is a loss), and one rivalry's series season by season.
export type RivalMeeting = {
  game_id: number;
  year: number;
  stage: Stage;
  home: boolean;
  runs_for: number;
  runs_against: number;
};
export type RivalRow = {
  program_id: number;
  school: string;
  conference: string;
  since: number;
  heat: number;
  heat_share: number;
  w: number;
  l: number;
  last10_w: number;
  last10_l: number;
  streak: number;
  post_w: number;
  post_l: number;
  close_w: number;
  close_l: number;
  last: RivalMeeting | null;
};
export type RivalrySeason = { year: number; w: number; l: number; runs_for: number; runs_against: number };
export type RivalryPostseasonMeeting = RivalMeeting & { eliminated: boolean };
export type RivalrySeries = { rival: RivalRow; seasons: RivalrySeason[]; postseason: RivalryPostseasonMeeting[] };
// Mount Rushmore: a face or candidate of one mountain, the mountain with its
// next in line and log, and the automatic carvings of one season close.
export type HonorCount = { kind: AwardKind; national: boolean; count: number };
export type RushmoreCandidate = {
  player_id: number;
  name: string;
  position: Position;
  program_id: number;
  school: string;
  colors: Colors;
  face_key: string;
  first: number;
  last: number;
  seasons: number;
  war: number | null;
  score: number | null;
  qualified: boolean;
  honors: HonorCount[];
  titles: number;
  omaha: number;
  best_finish: Finish;
  best_year: number | null;
  carved: number | null;
  picked_by: string | null;
};
export type RushmoreLogEntry = {
  year: number;
  player_id: number;
  name: string;
  school: string;
  replaced_id: number | null;
  replaced: string | null;
  picked_by: string | null;
};
export type RushmoreView = {
  faces: RushmoreCandidate[];
  next: RushmoreCandidate[];
  events: RushmoreLogEntry[];
  editable: boolean;
  seasons: number;
};
export type Carving = {
  scope: Scope["kind"];
  scope_id: number;
  title: string;
  rank: number | null;
  face: RushmoreCandidate;
  replaced_id: number | null;
  replaced: string | null;
};
// A recruiting pitch as the card game shows it: three cards while it is
// open, each a range of cost and of effect; the result once it has ended.
export type PitchRange = { min: number; max: number };
export type PitchCard = { cost: PitchRange; effect: PitchRange };
export type PitchPlay = { card: PitchCard; cost: number; effect: number };
export type PitchStatus = "open" | "banked" | "exhausted" | "busted";
export type PitchView = {
  recruit_id: number;
  coach_id: number;
  budget: number;
  remaining: number;
  gained: number;
  status: PitchStatus;
  hand: PitchCard[] | null;
  plays: PitchPlay[];
  result: number | null;
};

// A program as the swap screens show it: rank and power from its preseason
// ranking of the year (null without one), miles from the user's campus.
export type OpponentCard = {
  program_id: number;
  school: string;
  conference: string;
  rank: number | null;
  power: number | null;
  miles: number | null;
};

// One series of the user's regular season: a Tuesday game, or one week's
// other games against one opponent; it carries its first game's id and flags.
export type SlateSeries = {
  game_id: number;
  week: number;
  midweek: boolean;
  home: boolean;
  conference: boolean;
  games: number;
  opponent: OpponentCard;
};

// A program the series could be traded for, with the program it meets now.
export type SwapOption = OpponentCard & { opponent_id: number; opponent: string };

export type SwapOptions = {
  week: number;
  midweek: boolean;
  home: boolean;
  current: OpponentCard;
  options: SwapOption[];
};

// A conference before and after the closed season, and its postseason.
export type ConferenceSummaryRow = {
  conference_id: number;
  conference: string;
  name: string;
  members_before: number;
  members: number;
  prestige_before: number | null;
  prestige: number | null;
  payout_before: number | null;
  payout: number | null;
  rank_before: number | null;
  rank: number | null;
  bids: number;
  omaha: number;
  best_finish: Finish;
};

// A program that changes tier at the season close, under the tier it leaves.
export type PromotionMover = {
  program_id: number;
  school: string;
  conf_w: number;
  conf_l: number;
  conf_rank: number;
  rpi_rank: number | null;
  to: string;
};

export type PromotionTier = {
  conference_id: number;
  abbrev: string;
  name: string;
  tier: number;
  promoted: PromotionMover[];
  relegated: PromotionMover[];
};

// The year's moves between tiers, tiers with movers only, top first; `home`
// the conference the asked program played the year in.
export type PromotionsView = {
  moving: number;
  home: number | null;
  tiers: PromotionTier[];
};

// What a program's conference pays it at the next budget, and paid last.
export type RevenueReview = {
  conference_id: number;
  conference: string;
  name: string;
  members: number;
  average_prestige: number;
  starting_average_prestige: number | null;
  projected_payout: number;
  previous_payout: number | null;
};

export type ClassStanding = { rank: number; points: number };
export type RecruitingCoach = {
  coach_id: number;
  name: string;
  role: string;
  recruiting: number;
  used: number;
  max: number;
};
export type RecruitingState = {
  week: number;
  wave: number;
  coaches: RecruitingCoach[];
  scouts_used: number;
  scouts_max: number;
  coverage: number;
  open_slots: number;
  recommended_signings: number[];
  signed: number;
  on_board: number;
  class: ClassStanding | null;
};
// A school in a recruit's signing line: its colours and open roster spots.
export type LineEntry = { school: string; colors: Colors; open: number };
// Where the user stands in a recruit's line on Signing Day: `place` from 1,
// the first three schools ahead, the school behind, and how many schools
// are out of it.
export type SigningLine = { place: number; out: number; ahead: LineEntry[]; next: LineEntry | null };
// One recruit of the class board as the user sees him.
export type RecruitRow = {
  id: number;
  first_name: string;
  last_name: string;
  position: Position;
  hometown: string;
  home_state: string;
  stars: number;
  ovr: { lo: number; hi: number } | null;
  potential: string | null;
  scouted: boolean;
  interest: number;
  rank: number;
  pitched_this_week: boolean;
  pitches: number;
  gained: number;
  busts: number;
  favorite: boolean;
  signed_with: string | null;
  leading: boolean;
  line: SigningLine | null;
  national_rank: number;
  position_rank: number;
  miles: number;
  depth: number;
  need: number;
  rival: string | null;
  margin: number;
  gap: number;
};
// The page of the recruit board its screen shows: one tab's rows that pass
// the filters (positions, stars, the user's rank or on Signing Day his place
// in line at most `reach`, within `range` miles, the need, and the search in
// the names and home, ignoring case and accents; 0, empty and null keep
// all), in the board's order or sorted by one of its columns (their keys:
// "fav", "pos", "name", "stars", "natl", "posrk", "ovr", "pot", "need",
// "miles", "gained", "line", "interest", "gap"), by the back end.
export type RecruitTab = "all" | "favorites" | "scouted" | "unscouted" | "pitched" | "leading" | "signed" | "unsigned";
export type RecruitsViewArg = {
  tab: RecruitTab;
  positions: Position[];
  stars: number | null;
  reach: number;
  range: number;
  need: "all" | "high" | "med";
  search: string;
  sort: string | null;
  desc: boolean;
  offset: number;
  limit: number;
};
// The page, how many rows of the tab match, the class, where the page starts
// (the last page when asked past the end), each tab's matching rows, and on
// Signing Day the unsigned rows the user leads or waits on with a pitch or a
// star (empty on other days).
export type RecruitsPage = {
  rows: RecruitRow[];
  total: number;
  all: number;
  offset: number;
  counts: Record<RecruitTab, number>;
  signing: RecruitRow[];
};
export type InterestParts = {
  prestige: number;
  location: number;
  playing_time: number;
  fit: number;
  facilities: number;
};
export type InterestEntry = {
  program_id: number;
  school: string;
  rank: number;
  parts: InterestParts;
  pitches: number;
  total: number;
};
export type RecruitDetail = {
  recruit: RecruitRow;
  bats: string;
  throws: string;
  ratings: { lo: number; hi: number }[] | null;
  top: InterestEntry[];
  mine: InterestEntry | null;
  pitches: { week: number; coach: string; gain: number; busted: boolean }[];
  reach: number;
};
export type RecruitHead = { recruit_id: number; name: string; position: Position; stars: number };
export type AutoWeekReport = {
  scouted: RecruitHead[];
  pitches: (RecruitHead & { coach: string; gain: number; before: number; after: number })[];
};
export type CommittedRecruit = RecruitHead & {
  national_rank: number;
  school: string;
  colors: Colors;
  wave: number;
  passed: boolean;
};
export type SigningMove = RecruitHead & { before: SigningLine; after: SigningLine };
export type SigningReport = {
  first_wave: number;
  last_wave: number;
  signed: CommittedRecruit[];
  lost: CommittedRecruit[];
  moves: SigningMove[];
  national: CommittedRecruit[];
  national_count: number;
  class_before: ClassStanding;
  class_after: ClassStanding;
  done: boolean;
};
export type ClassRanking = {
  program_id: number;
  school: string;
  conference: string;
  rank: number;
  points: number;
  signees: number;
  five: number;
  four: number;
  three: number;
  two: number;
  one: number;
  avg_stars: number | null;
  best: string | null;
  best_id: number | null;
};
export type Commands = {
  achievements: Cmd<None, Achievement[]>;
  app_info: Cmd<None, AppInfo>;
  career_pennants: Cmd<None, Pennant[]>;
  close_save: Cmd<None, null>;
  create_save: Cmd<{ name: string; universe: Universe | null; rules: Rules | null }, GameState>;
  delete_save: Cmd<IdArg, null>;
  dismiss_crash: Cmd<None, null>;
  game_state: Cmd<None, GameState>;
  get_settings: Cmd<None, Settings>;
  last_crash: Cmd<None, CrashReport | null>;
  list_saves: Cmd<None, SaveSummary[]>;
  log_error: Cmd<{ message: string }, null>;
  open_folder: Cmd<{ kind: string }, null>;
  open_save: Cmd<IdArg, GameState>;
  quit_app: Cmd<None, null>;
  report_crash: Cmd<{ message: string; detail: string }, string>;
  set_settings: Cmd<{ settings: Settings }, Settings>;
  take_unlocks: Cmd<None, Achievement[]>;
  choose_program: Cmd<{ programId: number; firstName: string; lastName: string } & Ratings3, GameState>;
  delete_universe: Cmd<IdArg, null>;
  import_universe: Cmd<{ name: string; files: ImportFile[] }, UniverseEntry>;
  league: Cmd<None>;
  league_rules: Cmd<None, Rules>;
  list_programs: Cmd<None, ProgramCard[]>;
  list_universes: Cmd<None, UniverseEntry[]>;
  program_preview: Cmd<ProgramArg, ProgramPreview>;
  realign: Cmd<{ conferences: ConferenceEdit[] }>;
  save_universe: Cmd<{ universe: Universe }, UniverseEntry>;
  set_league_rules: Cmd<{ rules: Rules }>;
  show_universe_files: Cmd<IdArg, null>;
  universe_detail: Cmd<IdArg, Universe>;
  advance: Cmd<None, GameState>;
  box_score: Cmd<GameArg, BoxScore>;
  brackets: Cmd<None, BracketView[]>;
  home_week: Cmd<ProgramArg, HomeWeek>;
  national_games: Cmd<WeekArg, NationalGame[]>;
  play_next_game: Cmd<None, GameState>;
  rpi_moves: Cmd<WeekArg, RpiMove[]>;
  schedule: Cmd<ProgramArg, ScheduleRow[]>;
  sim: Cmd<{ scope: SimScope }, GameState>;
  team_ranks: Cmd<ProgramArg, TeamRank[]>;
  team_stats: Cmd<ProgramArg, TeamStats>;
  standings: Cmd<None, ConferenceStandings[]>;
  week_notes: Cmd<WeekArg, WeekNote[]>;
  auto_depth: Cmd<{ order: Slot[] }, Depth[]>;
  development_report: Cmd<ProgramArg, DevelopmentReportRow[]>;
  lineup: Cmd<None, LineupModel>;
  player_history: Cmd<PlayerArg, HistoryPoint[]>;
  player_profile: Cmd<PlayerArg, PlayerProfile>;
  player_ratings: Cmd<{ view?: RatingsViewArg }, RatingsLine[] | RatingsPage>;
  position_board: Cmd<None, BoardRow[]>;
  release_player: Cmd<PlayerArg, null>;
  relist_player: Cmd<{ playerId: number; position: Position }, BoardRow[]>;
  reset_lineup: Cmd<None, LineupModel>;
  roster: Cmd<ProgramArg, RosterAnswer>;
  save_lineup: Cmd<{ card: Card }, LineupModel>;
  train: Cmd<{ playerId: number; rating: number }, number>;
  training: Cmd<None, TrainingState>;
  award_ceremony: Cmd<YearArg, AwardCeremony>;
  awards: Cmd<YearArg, AwardRow[]>;
  history_timeline: Cmd<None, TimelineYear[]>;
  leaderboard: Cmd<
    { span: Span; scope: Scope; stat: string; pitching: boolean; page?: RankingPage; filter?: RankingFilterArg },
    Leaderboard
  >;
  leaders: Cmd<{ span: Span; scope: Scope }, RecordBook>;
  records_meta: Cmd<None, RecordsMeta>;
  season_review: Cmd<None, SeasonRow[]>;
  game_action: Cmd<{ action: Action }, GameDayView>;
  game_day: Cmd<{ pick: Pregame }, GameDayView>;
  game_sim: Cmd<{ until: Until }, GameDayView>;
  set_managed: Cmd<{ gameId: number; on: boolean }, GameState>;
  start_game: Cmd<{ pick: Pregame }, GameDayView>;
  auto_recruit_week: Cmd<None, AutoWeekReport>;
  class_rankings: Cmd<None, ClassRanking[]>;
  end_recruiting_week: Cmd<None, GameState>;
  favorite_recruit: Cmd<{ recruitId: number; on: boolean }, null>;
  finish_signing: Cmd<None, GameState>;
  pitch_auto: Cmd<{ recruitId: number; coachId: number }, PitchView>;
  pitch_play: Cmd<{ card?: number | null }, PitchView>;
  pitch_start: Cmd<{ recruitId: number; coachId: number }, PitchView>;
  recruit: Cmd<{ id: number }, RecruitDetail>;
  recruiting_state: Cmd<None, RecruitingState>;
  recruits: Cmd<{ view?: RecruitsViewArg }, RecruitRow[] | RecruitsPage>;
  scout: Cmd<{ recruitId: number }, null>;
  sign_recruits: Cmd<{ recruitIds: number[] }, { game: GameState; report: SigningReport }>;
  allocation_forecast: Cmd<{ development: number; recruiting: number }, AllocationEffects>;
  budget: Cmd<None, BudgetView>;
  renovate: Cmd<{ facility: string }, BudgetView>;
  set_allocation: Cmd<{ development: number; recruiting: number }, BudgetView>;
  start_project: Cmd<{ facility: string }, BudgetView>;
  accept_offer: Cmd<ProgramArg, GameState>;
  coach_effects: Cmd<Ratings3, CoachEffects>;
  coach_history: Cmd<{ coachId: number }, CoachHistory>;
  coach_market: Cmd<None, StaffRow[]>;
  coaching_career: Cmd<None, CoachingCareer>;
  evaluation: Cmd<None, EvaluationView>;
  fire_coach: Cmd<{ coachId: number }, BudgetView>;
  hire_coach: Cmd<{ coachId: number }, BudgetView>;
  mandate: Cmd<None, Mandate | null>;
  spend_coach_points: Cmd<Ratings3, CoachRatings>;
  accept_invite: Cmd<{ conferenceId: number }, GameState>;
  conference_revenue_review: Cmd<ProgramArg, RevenueReview | null>;
  conference_summary: Cmd<None, ConferenceSummaryRow[]>;
  promotions: Cmd<ProgramArg, PromotionsView>;
  swap_opponent: Cmd<{ gameId: number; programId: number }, SlateSeries[]>;
  swap_options: Cmd<GameArg, SwapOptions>;
  swap_slate: Cmd<None, SlateSeries[]>;
  tier_universe: Cmd<{ universe: Universe }, Universe>;
  game_preview: Cmd<GameArg, GamePreview | null>;
  preseason_poll: Cmd<{ year: number | null }, PollRow[]>;
  season_preview: Cmd<None, SeasonPreview>;
  standings_odds: Cmd<None, OddsRow[] | null>;
  conference_history: Cmd<{ conferenceId: number }, ConferenceYear[]>;
  hometown_map: Cmd<ProgramArg, HometownMap>;
  program_history: Cmd<ProgramArg, SeasonRow[]>;
  program_honors: Cmd<ProgramArg, AwardRow[]>;
  program_ledger: Cmd<None, LedgerRow[]>;
  rivalry_series: Cmd<{ programId: number; rivalId: number }, RivalrySeries | null>;
  rivals: Cmd<ProgramArg, RivalRow[]>;
  rushmore: Cmd<{ scope: Scope }, RushmoreView>;
  rushmore_candidates: Cmd<None, RushmoreCandidate[]>;
  rushmore_carvings: Cmd<YearArg, Carving[]>;
  rushmore_pick: Cmd<{ playerId: number; replaceId?: number | null }, null>;
  rushmore_unpick: Cmd<PlayerArg, null>;
};

export type CommandName = keyof Commands;
export type ArgsOf<N extends CommandName> = Commands[N]["args"];
export type ResultOf<N extends CommandName> = Commands[N]["result"];

// The argument keys of a command's arguments; none for `None`, whose keys
// would otherwise read as every string.
type KeysOf<A> = string extends keyof A ? never : keyof A & string;

// Commands declared ahead of the back end, for areas still being built. No
// screen calls one (commands.test.ts holds every call the screens make to
// the back end's table); each leaves this list the day the back end answers
// it, and the test fails until it does.
export const plannedCommands: readonly string[] = [];

// Every command's argument keys as data, for the check against the back
// end's own table (commands.test.ts). The compiler holds this list and the
// types above to the same keys: a key missing here, or one the types do not
// have, fails the build.
export const commandKeys = {
  achievements: [],
  app_info: [],
  career_pennants: [],
  close_save: [],
  create_save: ["name", "universe", "rules"],
  delete_save: ["id"],
  dismiss_crash: [],
  game_state: [],
  get_settings: [],
  last_crash: [],
  list_saves: [],
  log_error: ["message"],
  open_folder: ["kind"],
  open_save: ["id"],
  quit_app: [],
  report_crash: ["message", "detail"],
  set_settings: ["settings"],
  take_unlocks: [],
  choose_program: ["programId", "firstName", "lastName", "recruiting", "scouting", "development"],
  delete_universe: ["id"],
  import_universe: ["name", "files"],
  league: [],
  league_rules: [],
  list_programs: [],
  list_universes: [],
  program_preview: ["programId"],
  realign: ["conferences"],
  save_universe: ["universe"],
  set_league_rules: ["rules"],
  show_universe_files: ["id"],
  universe_detail: ["id"],
  advance: [],
  box_score: ["gameId"],
  brackets: [],
  home_week: ["programId"],
  national_games: ["week"],
  play_next_game: [],
  rpi_moves: ["week"],
  schedule: ["programId"],
  sim: ["scope"],
  standings: [],
  team_ranks: ["programId"],
  team_stats: ["programId"],
  week_notes: ["week"],
  auto_depth: ["order"],
  development_report: ["programId"],
  lineup: [],
  player_history: ["playerId"],
  player_profile: ["playerId"],
  player_ratings: ["view"],
  position_board: [],
  release_player: ["playerId"],
  relist_player: ["playerId", "position"],
  reset_lineup: [],
  roster: ["programId"],
  save_lineup: ["card"],
  train: ["playerId", "rating"],
  training: [],
  award_ceremony: ["year"],
  awards: ["year"],
  history_timeline: [],
  leaderboard: ["span", "scope", "stat", "pitching", "page", "filter"],
  leaders: ["span", "scope"],
  records_meta: [],
  season_review: [],
  game_action: ["action"],
  game_day: ["pick"],
  game_sim: ["until"],
  set_managed: ["gameId", "on"],
  start_game: ["pick"],
  auto_recruit_week: [],
  class_rankings: [],
  end_recruiting_week: [],
  favorite_recruit: ["recruitId", "on"],
  finish_signing: [],
  pitch_auto: ["recruitId", "coachId"],
  pitch_play: ["card"],
  pitch_start: ["recruitId", "coachId"],
  recruit: ["id"],
  recruiting_state: [],
  recruits: ["view"],
  scout: ["recruitId"],
  sign_recruits: ["recruitIds"],
  allocation_forecast: ["development", "recruiting"],
  budget: [],
  renovate: ["facility"],
  set_allocation: ["development", "recruiting"],
  start_project: ["facility"],
  accept_offer: ["programId"],
  coach_effects: ["recruiting", "scouting", "development"],
  coach_history: ["coachId"],
  coach_market: [],
  coaching_career: [],
  evaluation: [],
  fire_coach: ["coachId"],
  hire_coach: ["coachId"],
  mandate: [],
  spend_coach_points: ["recruiting", "scouting", "development"],
  accept_invite: ["conferenceId"],
  conference_revenue_review: ["programId"],
  conference_summary: [],
  promotions: ["programId"],
  swap_opponent: ["gameId", "programId"],
  swap_options: ["gameId"],
  swap_slate: [],
  tier_universe: ["universe"],
  game_preview: ["gameId"],
  preseason_poll: ["year"],
  season_preview: [],
  standings_odds: [],
  conference_history: ["conferenceId"],
  hometown_map: ["programId"],
  program_history: ["programId"],
  program_honors: ["programId"],
  program_ledger: [],
  rivalry_series: ["programId", "rivalId"],
  rivals: ["programId"],
  rushmore: ["scope"],
  rushmore_candidates: [],
  rushmore_carvings: ["year"],
  rushmore_pick: ["playerId", "replaceId"],
  rushmore_unpick: ["playerId"],
} as const satisfies { [N in CommandName]: readonly KeysOf<ArgsOf<N>>[] };

type Unlisted = {
  [N in CommandName]: Exclude<KeysOf<ArgsOf<N>>, (typeof commandKeys)[N][number]>;
}[CommandName];
export const everyKeyListed: [Unlisted] extends [never] ? true : { unlisted: Unlisted } = true;
