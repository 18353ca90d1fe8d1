// The table of all commands. Each line names a command, its argument keys in
// decoding order and the area function that answers it; one function a
// group of areas, joined in `game_commands()` in the table's order.
#include "commands.hpp"

#include "achievements/achievements.hpp"
#include "budget/allocation.hpp"
#include "budget/assistant_market.hpp"
#include "budget/budget_view.hpp"
#include "budget/projects.hpp"
#include "career/career_views.hpp"
#include "career/coach_points.hpp"
#include "career/evaluation_view.hpp"
#include "career/mandate_view.hpp"
#include "conferences/conference_summary.hpp"
#include "conferences/swaps.hpp"
#include "gameday/live_game.hpp"
#include "history/conference_history.hpp"
#include "history/honors.hpp"
#include "history/ledger.hpp"
#include "history/program_history.hpp"
#include "history/timeline.hpp"
#include "home/home_read.hpp"
#include "host/settings.hpp"
#include "legacy/hometown_map.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rival_views.hpp"
#include "legacy/rushmore_views.hpp"
#include "lib/crash.hpp"
#include "lib/log.hpp"
#include "lineup/card_json.hpp"
#include "lineup/lineup_view.hpp"
#include "lineup/save_card.hpp"
#include "previews/game_preview.hpp"
#include "previews/poll.hpp"
#include "previews/season_preview.hpp"
#include "previews/standings_odds.hpp"
#include "promotion/promotions.hpp"
#include "records/awards_query.hpp"
#include "records/leaders_commands.hpp"
#include "records/season_review.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/views/detail.hpp"
#include "recruiting/views/state.hpp"
#include "recruiting/week/auto_week.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/week/scouting.hpp"
#include "results/box_score.hpp"
#include "results/bracket_view.hpp"
#include "results/postseason_run.hpp"
#include "roster/development_report.hpp"
#include "roster/positions.hpp"
#include "roster/profile.hpp"
#include "roster/release.hpp"
#include "roster/roster_views.hpp"
#include "season/rpi_moves.hpp"
#include "season/schedule_views.hpp"
#include "season/standings.hpp"
#include "season/week_notes.hpp"
#include "stats/team_lines.hpp"
#include "stats/team_ranks.hpp"
#include "store/action_json.hpp"
#include "store/rules.hpp"
#include "store/universe_json.hpp"
#include "training/training.hpp"
#include "universes/tier_ladder.hpp"
#include "universes/universes.hpp"
#include "world/league.hpp"
#include "world/league_rules.hpp"
#include "world/programs.hpp"
#include "year/advance.hpp"
#include "year/game_state.hpp"
#include "year/invite_command.hpp"
#include "year/job_offer_command.hpp"
#include "year/pennants.hpp"
#include "year/saves.hpp"
#include "year/sim.hpp"

namespace tp {

namespace {

// A command that moves the season on: once its writes have committed, the
// achievements it earned are judged here, once, rather than inside the areas.
template <class F>
auto judged(F fn) {
    // The lambda keeps its own copy of fn, because judged has long returned when the table calls
    // it. Its parameters are auto, so the argument types cannot be deduced from a wrapped handler;
    // the type list written at t.save has to supply them.
    return [fn](OpenSave& save, auto... args) -> Result<json::Value> {
        // The arguments are the lambda's own copies and fn is their last user, so they are moved
        // on. After this line they are moved-from and must not be read.
        Result<json::Value> answer = fn(save, std::move(args)...);
        // A command that returns an error skips the check. On success the check runs after fn has
        // returned, so it sees the state the command left behind, and the command's own answer
        // goes back to the caller unchanged.
        if (answer) evaluate_achievements(save);
        return answer;
    };
}

// The host: logging, settings, the universe library, save files and achievements.
void host_commands(CommandTable& t) {
    // Log and crash reports
    t.free<std::string>("log_error", keys("message"), Logging::Faults, log_error);
    // Both arguments are strings, so the compiler cannot notice if the two keys trade places: the
    // message would simply arrive as the detail.
    t.free<std::string, std::string>("report_crash", keys("message", "detail"), Logging::Silent,
                                     report_crash);
    t.free<>("last_crash", keys(), Logging::Silent, last_crash);
    t.free<>("dismiss_crash", keys(), Logging::Silent, dismiss_crash);

    // Settings and the shell
    t.free<>("get_settings", keys(), Logging::Silent, get_settings);
    // The whole Settings value travels in one argument, so a caller changing one setting sends the
    // others along with it.
    t.free<Settings>("set_settings", keys("settings"), Logging::Silent, set_settings);
    t.free<>("app_info", keys(), Logging::Silent, app_info);
    // The kind comes in as plain text, so decoding it cannot rule out an unknown word; that falls
    // to the handler.
    t.free<std::string>("open_folder", keys("kind"), Logging::Silent, open_folder);
    t.free<>("quit_app", keys(), Logging::Silent, quit_app);

    // Universe library
    t.free<>("list_universes", keys(), Logging::Silent, list_universes_command);
    t.free<std::string>("universe_detail", keys("id"), Logging::Silent, universe_detail_command);
    t.free<std::string, std::vector<ImportFile>>("import_universe", keys("name", "files"),
                                                 Logging::Silent, import_universe_command);
    t.free<Universe>("save_universe", keys("universe"), Logging::Silent, save_universe_command);
    t.free<std::string>("delete_universe", keys("id"), Logging::Silent, delete_universe_command);
    t.free<std::string>("show_universe_files", keys("id"), Logging::Silent,
                        show_universe_files_command);

    // Save files
    t.session<std::string, std::optional<Universe>, std::optional<Rules>>(
        "create_save", keys("name", "universe", "rules"), Logging::Silent, create_save_command);
    t.session<std::string>("open_save", keys("id"), Logging::Silent, open_save_command);
    t.free<>("list_saves", keys(), Logging::Silent, list_saves_command);
    t.session<>("close_save", keys(), Logging::Silent, close_save_command);
    t.session<std::string>("delete_save", keys("id"), Logging::Silent, delete_save_command);
    // The one save command in this table registered with Logging::Silent; the others use
    // Logging::Faults. Keep that in mind when copying this line for a new save command.
    t.save<>("game_state", keys(), Logging::Silent, game_state_command);
    t.free<>("career_pennants", keys(), Logging::Silent, career_pennants_command);

    // Achievements
    t.free<>("achievements", keys(), Logging::Silent, achievements_command);
    t.session<>("take_unlocks", keys(), Logging::Silent, take_unlocks_command);
}

// The program chosen and the league it plays in.
void league_commands(CommandTable& t) {
    // Choosing the program
    t.save<>("list_programs", keys(), Logging::Faults, list_programs_command);
    t.save<std::int64_t>("program_preview", keys("programId"), Logging::Faults,
                         program_preview_command);
    // Two runs of equal types stand side by side here, two strings and three 32-bit numbers. The
    // compiler accepts any order within a run, so the keys must match the handler's parameters by
    // hand: first name before last name, then recruiting, scouting, development.
    t.save<std::int64_t, std::string, std::string, std::int32_t, std::int32_t, std::int32_t>(
        "choose_program",
        keys("programId", "firstName", "lastName", "recruiting", "scouting", "development"),
        Logging::Faults, choose_program_command);

    // League
    t.save<>("league", keys(), Logging::Faults, league_command);
    // All edits arrive as one list in a single call, so the handler has the full set in hand
    // before it changes anything.
    t.save<std::vector<ConferenceEdit>>("realign", keys("conferences"), Logging::Faults,
                                        realign_command);
    // A free command among save commands: it works on the universe passed in as its argument and
    // needs no open save.
    t.free<Universe>("tier_universe", keys("universe"), Logging::Silent, tier_universe_command);
    t.save<>("league_rules", keys(), Logging::Faults, league_rules_command);
    // evaluate_coaches and mandate load the rules from the save on each run instead of keeping a
    // copy. A stored change to coach_firing therefore counts from the next grading on, while
    // grades already written stay as they are.
    t.save<Rules>("set_league_rules", keys("rules"), Logging::Faults, set_league_rules_command);
}

// The moves that carry the season on.
void season_commands(CommandTable& t) {
    // The season
    t.save<>("advance", keys(), Logging::Faults, judged(advance_command));
    // The wrapper surrounds the whole command, so achievements are judged once per call whatever
    // the scope, not once for each step inside it.
    t.save<SimScope>("sim", keys("scope"), Logging::Faults, judged(sim_command));
    t.save<>("play_next_game", keys(), Logging::Faults, judged(play_next_game_command));
}

// The coach and his staff.
void career_commands(CommandTable& t) {
    // The coaching career
    t.save<std::int64_t>("accept_offer", keys("programId"), Logging::Faults,
                         judged(accept_offer_command));
    // Outside preseason, regular season and postseason, or without a program or head coach, this
    // succeeds with a null value. Callers have to tell that null apart from an error.
    t.save<>("mandate", keys(), Logging::Faults, mandate_command);
    t.save<>("evaluation", keys(), Logging::Faults, evaluation_command);
    // The points spent here are earned in evaluate_coaches, which adds them only for the user's
    // coach and only when his grade is worth more than zero. The three numbers share one type, so
    // their key order has to match the handler's.
    t.save<std::int32_t, std::int32_t, std::int32_t>("spend_coach_points",
                                                     keys("recruiting", "scouting", "development"),
                                                     Logging::Faults, spend_coach_points_command);
    // The three ratings come in as arguments, so the effects can be asked for without an open
    // save. This is the only entry that passes Run::Inline.
    t.free<std::int32_t, std::int32_t, std::int32_t>(
        "coach_effects", keys("recruiting", "scouting", "development"), Logging::Silent,
        coach_effects_command, Run::Inline);
    t.save<>("coaching_career", keys(), Logging::Faults, coaching_career_command);
    t.save<std::int64_t>("coach_history", keys("coachId"), Logging::Faults, coach_history_command);
    t.save<>("coach_market", keys(), Logging::Faults, coach_market_command);
    // A computer head coach fired by evaluate_coaches becomes an assistant without a program, in
    // the pool assistants are hired from. One who retires also loses his program but keeps his
    // role and is marked retired.
    t.save<std::int64_t>("hire_coach", keys("coachId"), Logging::Faults, hire_coach_command);
    t.save<std::int64_t>("fire_coach", keys("coachId"), Logging::Faults, fire_coach_command);
}

// A game played by hand.
void game_day_commands(CommandTable& t) {
    // Game Day
    t.save<Pregame>("game_day", keys("pick"), Logging::Faults, game_day_command);
    // Registered without the judged wrapper, unlike game_action and game_sim below: the table runs
    // no achievement check when a game is started, only after the commands that play it.
    t.save<Pregame>("start_game", keys("pick"), Logging::Faults, start_game_command);
    // The check follows every successful action, not just the last one of a game, so
    // evaluate_achievements has to cope with being called many times while a game is in progress.
    t.save<Action>("game_action", keys("action"), Logging::Faults, judged(game_action_command));
    t.save<RunMode>("game_sim", keys("until"), Logging::Faults, judged(game_sim_command));
    t.save<std::int64_t, bool>("set_managed", keys("gameId", "on"), Logging::Faults,
                               set_managed_command);
}

// What the season looks like: its games, tables, awards and previews.
void season_view_commands(CommandTable& t) {
    // Season views
    t.save<std::int64_t>("schedule", keys("programId"), Logging::Faults, schedule_command);
    t.save<std::int32_t>("national_games", keys("week"), Logging::Faults, national_games_command);
    t.save<std::int64_t>("box_score", keys("gameId"), Logging::Faults, box_score_command);
    t.save<>("brackets", keys(), Logging::Faults, brackets_command);
    t.save<>("postseason_run", keys(), Logging::Faults, postseason_run_command);
    t.save<std::int64_t>("team_stats", keys("programId"), Logging::Faults, team_stats_command);
    t.save<std::int64_t>("team_ranks", keys("programId"), Logging::Faults, team_ranks_command);
    t.save<>("standings", keys(), Logging::Faults, standings_command);
    t.save<std::int32_t>("rpi_moves", keys("week"), Logging::Faults, rpi_moves_command);
    // The week is optional and the program is not. The handler must therefore be ready for an
    // empty week, which is a different thing from week 0.
    t.save<std::int64_t, std::optional<std::int32_t>>("home_week", keys("programId", "week"),
                                                      Logging::Faults, home_week_command);
    t.save<std::int32_t>("week_notes", keys("week"), Logging::Faults, week_notes_command);

    // Awards
    t.save<std::int64_t>("awards", keys("year"), Logging::Faults, awards_command);
    t.save<std::int64_t>("award_ceremony", keys("year"), Logging::Faults, award_ceremony_command);

    // Previews
    t.save<std::optional<std::int64_t>>("preseason_poll", keys("year"), Logging::Faults,
                                        preseason_poll_command);
    t.save<std::int64_t>("game_preview", keys("gameId"), Logging::Faults, game_preview_command);
    t.save<>("standings_odds", keys(), Logging::Faults, standings_odds_command);
    t.save<>("season_preview", keys(), Logging::Faults, season_preview_command);
}

// Records, legacy and the league's past.
void history_commands(CommandTable& t) {
    // The record book
    t.save<Span, Scope>("leaders", keys("span", "scope"), Logging::Faults, leaders_command);
    // Six arguments in a fixed order, the last two optional. A new argument needs its type and its
    // key at the same position in both lists, and the handler's parameter there too.
    t.save<Span, Scope, std::string, bool, std::optional<RankingPage>,
           std::optional<RankingFilter>>(
        "leaderboard", keys("span", "scope", "stat", "pitching", "page", "filter"), Logging::Faults,
        leaderboard_command);
    t.save<>("records_meta", keys(), Logging::Faults, records_meta_command);
    t.save<>("season_review", keys(), Logging::Faults, season_review_command);

    // Program legacy
    t.save<std::int64_t>("hometown_map", keys("programId"), Logging::Faults, hometown_map_command);
    t.save<std::int64_t>("rivals", keys("programId"), Logging::Faults, rivals_command);
    // Both ids are 64-bit program ids, so swapping the keys would compile and ask for the same
    // pair from the other side.
    t.save<std::int64_t, std::int64_t>("rivalry_series", keys("programId", "rivalId"),
                                       Logging::Faults, rivalry_series_command);
    t.save<std::int64_t>("rushmore_unpick", keys("playerId"), Logging::Faults,
                         rushmore_unpick_command);
    t.save<>("history_timeline", keys(), Logging::Faults, history_timeline_command);

    // The league's history
    t.save<>("program_ledger", keys(), Logging::Faults, program_ledger_command);
    t.save<std::int64_t>("conference_history", keys("conferenceId"), Logging::Faults,
                         conference_history_command);
    t.save<std::int64_t>("program_history", keys("programId"), Logging::Faults,
                         program_history_command);
    t.save<std::int64_t>("program_honors", keys("programId"), Logging::Faults,
                         program_honors_command);
    t.save<Scope>("rushmore", keys("scope"), Logging::Faults, rushmore_command);
    t.save<>("rushmore_candidates", keys(), Logging::Faults, rushmore_candidates_command);
    t.save<std::int64_t>("rushmore_carvings", keys("year"), Logging::Faults,
                         rushmore_carvings_command);
    // playerId is required and replaceId may be empty, so the handler has to cover both cases. An
    // empty replaceId is not the same as an id of 0.
    t.save<std::int64_t, std::optional<std::int64_t>>(
        "rushmore_pick", keys("playerId", "replaceId"), Logging::Faults, rushmore_pick_command);
}

// The team: lineup card, roster and training.
void team_commands(CommandTable& t) {
    // Lineup card
    t.save<>("lineup", keys(), Logging::Faults, lineup_command);
    t.save<Card>("save_lineup", keys("card"), Logging::Faults, save_lineup_command);
    t.save<>("reset_lineup", keys(), Logging::Faults, reset_lineup_command);
    t.save<std::vector<Slot>>("auto_depth", keys("order"), Logging::Faults, auto_depth_command);

    // Roster
    t.save<std::int64_t>("roster", keys("programId"), Logging::Faults, roster_command);
    t.save<std::optional<RatingsView>>("player_ratings", keys("view"), Logging::Faults,
                                       player_ratings_command);
    t.save<>("position_board", keys(), Logging::Faults, position_board_command);
    // The position is passed as plain text, unlike the Slot values of auto_depth, so the handler
    // has to deal with a word that names no position.
    t.save<std::int64_t, std::string>("relist_player", keys("playerId", "position"),
                                      Logging::Faults, relist_player_command);
    t.save<std::int64_t>("release_player", keys("playerId"), Logging::Faults,
                         release_player_command);
    t.save<std::int64_t>("player_profile", keys("playerId"), Logging::Faults,
                         player_profile_command);
    t.save<std::int64_t>("player_history", keys("playerId"), Logging::Faults,
                         player_history_command);
    t.save<std::int64_t>("development_report", keys("programId"), Logging::Faults,
                         development_report_command);

    // Preseason training
    t.save<>("training", keys(), Logging::Faults, training_command);
    // The rating is unsigned, so the handler never sees a negative one, but an overly large value
    // can still reach it and has to be checked there.
    t.save<std::int64_t, std::uint64_t>("train", keys("playerId", "rating"), Logging::Faults,
                                        train_command);
}

// The program's money, conference and schedule.
void program_commands(CommandTable& t) {
    // Program investment
    t.save<>("budget", keys(), Logging::Faults, budget_command);
    t.free<std::int64_t, std::int64_t>("allocation_forecast", keys("development", "recruiting"),
                                       Logging::Silent, allocation_forecast_command);
    // Development comes before recruiting here and in allocation_forecast, the reverse of the
    // coach commands, where recruiting leads. Both are 64-bit numbers, so a key list copied from
    // those would compile and swap the two amounts.
    t.save<std::int64_t, std::int64_t>("set_allocation", keys("development", "recruiting"),
                                       Logging::Faults, set_allocation_command);
    // Starting a project is followed by an achievement check, while renovate below is registered
    // plain and gets none from this table.
    t.save<FacilityKind>("start_project", keys("facility"), Logging::Faults,
                         judged(start_project_command));
    t.save<FacilityKind>("renovate", keys("facility"), Logging::Faults, renovate_command);

    // Conferences
    t.save<>("conference_summary", keys(), Logging::Faults, conference_summary_command);
    t.save<std::int64_t>("conference_revenue_review", keys("programId"), Logging::Faults,
                         conference_revenue_review_command);
    t.save<std::int64_t>("promotions", keys("programId"), Logging::Faults, promotions_command);
    // The argument is the conference to join, not a program as in the two entries above. An invite
    // has to be taken before Season Review is left, because fill_head_vacancies then sets every
    // open invite of the year to declined.
    t.save<std::int64_t>("accept_invite", keys("conferenceId"), Logging::Faults,
                         accept_invite_command);

    // Swapping a non-conference opponent
    t.save<>("swap_slate", keys(), Logging::Faults, swap_slate_command);
    t.save<std::int64_t>("swap_options", keys("gameId"), Logging::Faults, swap_options_command);
    // The game comes first and the new opponent second. Both are plain 64-bit ids, so neither the
    // compiler nor decoding can tell a game id from a program id if they are exchanged.
    t.save<std::int64_t, std::int64_t>("swap_opponent", keys("gameId", "programId"),
                                       Logging::Faults, swap_opponent_command);
}

// Recruiting, from the first scouting report to signing day.
void recruiting_commands(CommandTable& t) {
    // Recruiting
    t.save<>("finish_signing", keys(), Logging::Faults, judged(finish_signing_command));
    t.save<std::int64_t>("scout", keys("recruitId"), Logging::Faults, scout_command);
    t.save<std::int64_t, std::int64_t>("pitch_start", keys("recruitId", "coachId"), Logging::Faults,
                                       pitch_start_command);
    // An empty card and card 0 are two different inputs, because the optional wraps an unsigned
    // number. A handler that tested the value for zero would mix them up.
    t.save<std::optional<std::uint64_t>>("pitch_play", keys("card"), Logging::Faults,
                                         pitch_play_command);
    t.save<std::int64_t, std::int64_t>("pitch_auto", keys("recruitId", "coachId"), Logging::Faults,
                                       pitch_auto_command);
    t.save<>("auto_recruit_week", keys(), Logging::Faults, auto_recruit_week_command);
    t.save<>("end_recruiting_week", keys(), Logging::Faults, judged(end_recruiting_week_command));
    t.save<std::optional<BoardView>>("recruits", keys("view"), Logging::Faults, recruits_command);
    t.save<std::int64_t>("recruit", keys("id"), Logging::Faults, recruit_command);
    t.save<std::int64_t, bool>("favorite_recruit", keys("recruitId", "on"), Logging::Faults,
                               favorite_recruit_command);
    // The recruits are signed as one list, so the achievement check runs once after the whole call
    // rather than once per recruit.
    t.save<std::vector<std::int64_t>>("sign_recruits", keys("recruitIds"), Logging::Faults,
                                      judged(sign_recruits_command));
    t.save<>("recruiting_state", keys(), Logging::Faults, recruiting_state_command);
    t.save<>("class_rankings", keys(), Logging::Faults, class_rankings_command);
}

}  // namespace

// Builds a fresh table on each call and returns it by value. A new group function has to be called
// here as well, or its commands are never registered. The hook set at the end belongs to the
// table, so single entries need not ask for it.
CommandTable game_commands() {
    CommandTable t;
    host_commands(t);
    league_commands(t);
    season_commands(t);
    career_commands(t);
    game_day_commands(t);
    season_view_commands(t);
    history_commands(t);
    team_commands(t);
    program_commands(t);
    recruiting_commands(t);
    // Nothing reads or moves a new year that lacks what its move makes.
    t.before_save_commands(make_unmade_year);
    return t;
}

}  // namespace tp
