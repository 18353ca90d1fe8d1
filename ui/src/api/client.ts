// The one door to the back end. `invoke` sends a command by name with its
// arguments exactly as given and resolves with the answer, or rejects with
// the back end's failure text. `api` has one method per command, taking its
// values in the table's order. The client never retries and has no time-out.

import type { JsonObject, JsonValue } from "./json";
import { detectTransport, failure_text, type Transport } from "./transport";
import type {
  ArgsOf,
  RatingTriple,
  CommandName,
  ConferenceEdit,
  Until,
  Card,
  ImportFile,
  Pregame,
  Position,
  ResultOf,
  Rules,
  Scope,
  SimScope,
  Slot,
  RankingFilterArg,
  RatingsPage,
  RatingsViewArg,
  RecruitRow,
  RecruitsPage,
  RecruitsViewArg,
  RankingPage,
  Span,
  Action,
  Universe,
} from "./commands";
import { read_bracket_stage, read_stage } from "./stages";

let transport: Transport | null = null;

export function currentTransport(): Transport {
  transport ??= detectTransport();
  return transport;
}

// Replaces the host's transport (tests, and hosts found after start-up).
export function setTransport(next: Transport | null): void {
  transport = next;
}

type ArgsParam<N extends CommandName> =
  Record<string, never> extends ArgsOf<N> ? [args?: ArgsOf<N>] : [args: ArgsOf<N>];

export function invoke<N extends CommandName>(name: N, ...rest: ArgsParam<N>): Promise<ResultOf<N>> {
  const args = (rest[0] ?? {}) as JsonObject;
  let sent: Promise<JsonValue>;
  try {
    sent = currentTransport().call(name, args);
  } catch (error) {
    // A host that throws instead of rejecting still fails only this call.
    return Promise.reject(failure_text(error));
  }
  return sent.then(
    (answer) => read_answer(name, answer as ResultOf<N>),
    (reason: unknown) => Promise.reject(failure_text(reason)),
  );
}

type Readers = { [N in CommandName]?: (answer: ResultOf<N>) => ResultOf<N> };

// The answers that carry a game's stage go through the one stage reader: a
// stage the interface does not know fails the call, with the command named,
// instead of reaching a screen that would match it against nothing.
const READERS: Readers = {
  schedule: (games) => games.map((g) => ({ ...g, stage: read_stage(g.stage) })),
  brackets: (brackets) => brackets.map((b) => ({ ...b, stage: read_bracket_stage(b.stage) })),
  home_week: (week) => ({
    ...week,
    games: week.games.map((g) => ({ ...g, stage: read_stage(g.stage) })),
    schedule: week.schedule.map((g) => ({ ...g, stage: read_stage(g.stage) })),
  }),
};

function read_answer<N extends CommandName>(name: N, answer: ResultOf<N>): ResultOf<N> | Promise<never> {
  const reader = READERS[name] as ((a: ResultOf<N>) => ResultOf<N>) | undefined;
  if (reader === undefined) return answer;
  try {
    return reader(answer);
  } catch (error) {
    return Promise.reject(`the ${name} answer is damaged: ${failure_text(error)}`);
  }
}

function ratings([recruiting, scouting, development]: RatingTriple) {
  return { recruiting, scouting, development };
}

const NO_PICK: Pregame = { starter: null, order: null };

export const api = {
  achievements: () => invoke("achievements"),
  appInfo: () => invoke("app_info"),
  careerPennants: () => invoke("career_pennants"),
  closeSave: () => invoke("close_save"),
  createSave: (name: string, universe?: Universe | null, rules?: Rules | null) =>
    invoke("create_save", { name, universe: universe ?? null, rules: rules ?? null }),
  deleteSave: (id: string) => invoke("delete_save", { id }),
  dismissCrash: () => invoke("dismiss_crash"),
  gameState: () => invoke("game_state"),
  getSettings: () => invoke("get_settings"),
  lastCrash: () => invoke("last_crash"),
  listSaves: () => invoke("list_saves"),
  logError: (message: string) => invoke("log_error", { message }),
  openFolder: (kind: string) => invoke("open_folder", { kind }),
  openSave: (id: string) => invoke("open_save", { id }),
  quitApp: () => invoke("quit_app"),
  reportCrash: (message: string, detail: string) => invoke("report_crash", { message, detail }),
  setSettings: (settings: ArgsOf<"set_settings">["settings"]) => invoke("set_settings", { settings }),
  takeUnlocks: () => invoke("take_unlocks"),
  chooseProgram: (programId: number, firstName: string, lastName: string, coach: RatingTriple) =>
    invoke("choose_program", { programId, firstName, lastName, ...ratings(coach) }),
  deleteUniverse: (id: string) => invoke("delete_universe", { id }),
  importUniverse: (name: string, files: ImportFile[]) => invoke("import_universe", { name, files }),
  league: () => invoke("league"),
  leagueRules: () => invoke("league_rules"),
  listPrograms: () => invoke("list_programs"),
  listUniverses: () => invoke("list_universes"),
  programPreview: (programId: number) => invoke("program_preview", { programId }),
  realign: (conferences: ConferenceEdit[]) => invoke("realign", { conferences }),
  saveUniverse: (universe: Universe) => invoke("save_universe", { universe }),
  setLeagueRules: (rules: Rules) => invoke("set_league_rules", { rules }),
  showUniverseFiles: (id: string) => invoke("show_universe_files", { id }),
  universeDetail: (id: string) => invoke("universe_detail", { id }),
  advance: () => invoke("advance"),
  boxScore: (gameId: number) => invoke("box_score", { gameId }),
  brackets: () => invoke("brackets"),
  postseasonRun: () => invoke("postseason_run"),
  homeWeek: (programId: number, week: number) => invoke("home_week", { programId, week }),
  nationalGames: (week: number) => invoke("national_games", { week }),
  playNextGame: () => invoke("play_next_game"),
  rpiMoves: (week: number) => invoke("rpi_moves", { week }),
  schedule: (programId: number) => invoke("schedule", { programId }),
  sim: (scope: SimScope) => invoke("sim", { scope }),
  standings: () => invoke("standings"),
  teamRanks: (programId: number) => invoke("team_ranks", { programId }),
  teamStats: (programId: number) => invoke("team_stats", { programId }),
  weekNotes: (week: number) => invoke("week_notes", { week }),
  autoDepth: (order: Slot[]) => invoke("auto_depth", { order }),
  developmentReport: (programId: number) => invoke("development_report", { programId }),
  lineup: () => invoke("lineup"),
  playerHistory: (playerId: number) => invoke("player_history", { playerId }),
  playerProfile: (playerId: number) => invoke("player_profile", { playerId }),
  playerRatings: (view: RatingsViewArg) => invoke("player_ratings", { view }) as Promise<RatingsPage>,
  positionBoard: () => invoke("position_board"),
  releasePlayer: (playerId: number) => invoke("release_player", { playerId }),
  relistPlayer: (playerId: number, position: Position) => invoke("relist_player", { playerId, position }),
  resetLineup: () => invoke("reset_lineup"),
  roster: (programId: number) => invoke("roster", { programId }),
  saveLineup: (card: Card) => invoke("save_lineup", { card }),
  train: (playerId: number, rating: number) => invoke("train", { playerId, rating }),
  training: () => invoke("training"),
  awardCeremony: (year: number) => invoke("award_ceremony", { year }),
  awards: (year: number) => invoke("awards", { year }),
  historyTimeline: () => invoke("history_timeline"),
  leaderboard: (
    span: Span,
    scope: Scope,
    stat: string,
    pitching: boolean,
    page?: RankingPage,
    filter?: RankingFilterArg,
  ) =>
    invoke("leaderboard", {
      span,
      scope,
      stat,
      pitching,
      ...(page === undefined ? {} : { page }),
      ...(filter === undefined ? {} : { filter }),
    }),
  leaders: (span: Span, scope: Scope) => invoke("leaders", { span, scope }),
  recordsMeta: () => invoke("records_meta"),
  seasonReview: () => invoke("season_review"),
  gameAction: (action: Action) => invoke("game_action", { action }),
  gameDay: (pick?: Pregame) => invoke("game_day", { pick: pick ?? NO_PICK }),
  gameSim: (until: Until) => invoke("game_sim", { until }),
  setManaged: (gameId: number, on: boolean) => invoke("set_managed", { gameId, on }),
  startGame: (pick: Pregame) => invoke("start_game", { pick }),
  autoRecruitWeek: () => invoke("auto_recruit_week"),
  classRankings: () => invoke("class_rankings"),
  endRecruitingWeek: () => invoke("end_recruiting_week"),
  favoriteRecruit: (recruitId: number, on: boolean) => invoke("favorite_recruit", { recruitId, on }),
  finishSigning: () => invoke("finish_signing"),
  pitchAuto: (recruitId: number, coachId: number) => invoke("pitch_auto", { recruitId, coachId }),
  pitchPlay: (card?: number | null) => invoke("pitch_play", card === undefined ? {} : { card }),
  pitchStart: (recruitId: number, coachId: number) => invoke("pitch_start", { recruitId, coachId }),
  recruit: (id: number) => invoke("recruit", { id }),
  recruitingState: () => invoke("recruiting_state"),
  recruits: () => invoke("recruits") as Promise<RecruitRow[]>,
  recruitsPage: (view: RecruitsViewArg) => invoke("recruits", { view }) as Promise<RecruitsPage>,
  scout: (recruitId: number) => invoke("scout", { recruitId }),
  signRecruits: (recruitIds: number[]) => invoke("sign_recruits", { recruitIds }),
  allocationForecast: (development: number, recruiting: number) =>
    invoke("allocation_forecast", { development, recruiting }),
  budget: () => invoke("budget"),
  renovate: (facility: string) => invoke("renovate", { facility }),
  setAllocation: (development: number, recruiting: number) => invoke("set_allocation", { development, recruiting }),
  startProject: (facility: string) => invoke("start_project", { facility }),
  acceptOffer: (programId: number) => invoke("accept_offer", { programId }),
  coachEffects: (coach: RatingTriple) => invoke("coach_effects", ratings(coach)),
  coachHistory: (coachId: number) => invoke("coach_history", { coachId }),
  coachMarket: () => invoke("coach_market"),
  coachingCareer: () => invoke("coaching_career"),
  evaluation: () => invoke("evaluation"),
  fireCoach: (coachId: number) => invoke("fire_coach", { coachId }),
  hireCoach: (coachId: number) => invoke("hire_coach", { coachId }),
  mandate: () => invoke("mandate"),
  spendCoachPoints: (coach: RatingTriple) => invoke("spend_coach_points", ratings(coach)),
  acceptInvite: (conferenceId: number) => invoke("accept_invite", { conferenceId }),
  conferenceRevenueReview: (programId: number) => invoke("conference_revenue_review", { programId }),
  conferenceSummary: () => invoke("conference_summary"),
  promotions: (programId: number) => invoke("promotions", { programId }),
  swapOpponent: (gameId: number, programId: number) => invoke("swap_opponent", { gameId, programId }),
  swapOptions: (gameId: number) => invoke("swap_options", { gameId }),
  swapSlate: () => invoke("swap_slate"),
  tierUniverse: (universe: Universe) => invoke("tier_universe", { universe }),
  gamePreview: (gameId: number) => invoke("game_preview", { gameId }),
  preseasonPoll: (year?: number | null) => invoke("preseason_poll", { year: year ?? null }),
  seasonPreview: () => invoke("season_preview"),
  standingsOdds: () => invoke("standings_odds"),
  conferenceHistory: (conferenceId: number) => invoke("conference_history", { conferenceId }),
  hometownMap: (programId: number) => invoke("hometown_map", { programId }),
  programHistory: (programId: number) => invoke("program_history", { programId }),
  programHonors: (programId: number) => invoke("program_honors", { programId }),
  programLedger: () => invoke("program_ledger"),
  rivalrySeries: (programId: number, rivalId: number) => invoke("rivalry_series", { programId, rivalId }),
  rivals: (programId: number) => invoke("rivals", { programId }),
  rushmore: (scope: Scope) => invoke("rushmore", { scope }),
  rushmoreCandidates: () => invoke("rushmore_candidates"),
  rushmoreCarvings: (year: number) => invoke("rushmore_carvings", { year }),
  rushmorePick: (playerId: number, replaceId?: number | null) =>
    invoke("rushmore_pick", replaceId === undefined ? { playerId } : { playerId, replaceId }),
  rushmoreUnpick: (playerId: number) => invoke("rushmore_unpick", { playerId }),
};
