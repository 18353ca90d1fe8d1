// Players and their numbers: the record book's tables, awards, the all-time
// table, program cards, rosters, staff, the ratings list and a player's profile.

import type { Stage } from "../stages";
import type { Finish, TeamSeason, Weekday } from "./league";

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
export type StaffBudget = {
  staff: StaffRow[];
  staff_development: number;
  bonus_pitches: number;
  bonus_scouts: number;
  assistants: number;
  assistant_limit: number;
};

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
  won: boolean;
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
