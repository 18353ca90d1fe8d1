// A program's week and story: the home screen, the week's notes, the poll,
// the previews and odds, the hometown map, rivals and Mount Rushmore.

import type { Stage } from "../stages";
import type { BoxScore, PostseasonAnswer, TeamRank } from "./games";
import type { ConferenceStandings, Finish, RpiMove, Scope, ScheduleRow, SeasonRow } from "./league";
import type { Mandate } from "./office";
import type { AwardKind, Colors, Position, RecordBook, RosterAnswer } from "./players";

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

// A side's wins and losses at one venue.
export type VenueRecord = { w: number; l: number };

// One game of the user's coming week with both probable starters and each
// side's regular-season record where it plays that game.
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
  ours_venue: VenueRecord;
  theirs_venue: VenueRecord;
};

// One bar of the record tile: up for a win, its height in per cent of the
// largest margin.
export type RecordBar = { win: boolean; height: number };

// The Home page in one read. `streak`: +n won the last n games, -n lost them,
// 0 before any game; `last_ten` counts `n` games, ten or fewer, postseason
// included. `series_opponent` is the week's main opponent, whose ranks
// `ranks` carries beside ours. Every other member is its own command's
// answer: `rpi_moves` and `week_notes` of the week asked (empty without
// one), `postseason_run` only in the postseason, `last_box` the last played
// game's box score. Any of these members that failed answers null or [] and
// its text is in `errors`, in the page's order; a failed mandate or notes
// read leaves no text.
export type HomeWeek = {
  games: HomeGame[];
  rpi: RpiPoint[];
  streak: number;
  last_ten: { w: number; l: number; n: number };
  series_opponent: number | null;
  record: { bars: RecordBar[]; run_differential: number };
  schedule: ScheduleRow[];
  standings: ConferenceStandings[];
  rpi_moves: RpiMove[];
  week_notes: WeekNote[];
  mandate: Mandate | null;
  leaders: RecordBook | null;
  postseason_run: PostseasonAnswer | null;
  roster: RosterAnswer | null;
  last_box: BoxScore | null;
  ranks: { ours: TeamRank[]; theirs: TeamRank[] } | null;
  errors: string[];
};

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
  // The back end's word on who won.
  home_won: boolean;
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
// side (a stored tie goes to the away side), and one rivalry's series season
// by season.
export type RivalMeeting = {
  game_id: number;
  year: number;
  stage: Stage;
  home: boolean;
  runs_for: number;
  runs_against: number;
  won: boolean;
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
