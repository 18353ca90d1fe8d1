// The command table as the interface sees it: every command the back end
// answers, the arguments it takes (camelCase keys, as sent) and what it
// answers. This file is the one place that lists them all; screens call the
// methods of `api`, which send positional values under the table's keys.
//
// Answers that a screen's area has not described yet are plain JSON; the area
// narrows its own entries when it builds its screens.
//
// The answers' types live in ./answers, a file an area; this file passes
// them on so importers name them from here.

import type {
  Action,
  BoxScore,
  BracketView,
  Card,
  Depth,
  GameDayView,
  LineupModel,
  PostseasonAnswer,
  Pregame,
  Slot,
  TeamRank,
  TeamStats,
} from "./answers/games";
import type {
  Achievement,
  AppInfo,
  ConferenceEdit,
  ConferenceStandings,
  CrashReport,
  GameState,
  ImportFile,
  NationalGame,
  Pennant,
  RecordsMeta,
  RpiMove,
  Rules,
  SaveSummary,
  ScheduleRow,
  Scope,
  SeasonRow,
  Settings,
  SimScope,
  Span,
  TimelineYear,
  TrainingState,
  Universe,
  UniverseEntry,
  Until,
} from "./answers/league";
import type {
  AllocationEffects,
  BudgetView,
  CoachEffects,
  CoachHistory,
  CoachRatings,
  CoachingCareer,
  EvaluationView,
  Mandate,
} from "./answers/office";
import type {
  AutoWeekReport,
  ClassRanking,
  ConferenceSummaryRow,
  PitchView,
  PromotionsView,
  RecruitDetail,
  RecruitRow,
  RecruitingState,
  RecruitsPage,
  RecruitsViewArg,
  RevenueReview,
  SigningReport,
  SlateSeries,
  SwapOptions,
} from "./answers/offseason";
import type {
  AwardCeremony,
  AwardRow,
  BoardRow,
  ConferenceYear,
  DevelopmentReportRow,
  HistoryPoint,
  Leaderboard,
  LedgerRow,
  PlayerProfile,
  Position,
  ProgramCard,
  ProgramPreview,
  RankingFilterArg,
  RankingPage,
  RatingsLine,
  RatingsPage,
  RatingsViewArg,
  RecordBook,
  RosterAnswer,
  StaffRow,
} from "./answers/players";
import type {
  Carving,
  GamePreview,
  HomeWeek,
  HometownMap,
  OddsRow,
  PollRow,
  RivalRow,
  RivalrySeries,
  RushmoreCandidate,
  RushmoreView,
  SeasonPreview,
  WeekNote,
} from "./answers/program";
import type { JsonValue } from "./json";

export type * from "./answers/league";
export type * from "./answers/players";
export type * from "./answers/games";
export type * from "./answers/office";
export type * from "./answers/program";
export type * from "./answers/offseason";

type None = Record<string, never>;
type Cmd<A, R = JsonValue> = { args: A; result: R };
type ProgramArg = { programId: number };
type IdArg = { id: string };
type PlayerArg = { playerId: number };
type GameArg = { gameId: number };
type WeekArg = { week: number };
type YearArg = { year: number };
type Ratings3 = { recruiting: number; scouting: number; development: number };

// What open_folder answers when nothing could show the folder: where it is.
export type FolderUnopened = { path: string; opened: false };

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
  open_folder: Cmd<{ kind: string }, FolderUnopened | null>;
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
  postseason_run: Cmd<None, PostseasonAnswer>;
  home_week: Cmd<{ programId: number; week?: number }, HomeWeek>;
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
  postseason_run: [],
  home_week: ["programId", "week"],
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
