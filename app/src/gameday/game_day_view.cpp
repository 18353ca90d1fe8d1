/*
 * Builds the complete view of one game from its two sides, an already replayed state and the save.
 * The players' sheets are made from the sides first, and later steps look players up among them to
 * add to them, so that order matters. Index 0 is the away team and index 1 the home team
 * throughout. Every read goes through the handle passed in, so a caller inside a transaction sees
 * its own writes in the view.
 */
#include "gameday/game_day_view.hpp"

#include <tuple>
#include <utility>

#include "engine/schedule/calendar.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/roster.hpp"
#include "lineup/cards.hpp"
#include "lineup/fatigue.hpp"
#include "season/season_games.hpp"
#include "stats/team_lines.hpp"

namespace tp {

namespace {

// A program with no entry in the season's records keeps the sheet's default wins and losses; the
// lookup uses find so that a missing record is not an error.
Result<TeamSheet> load_team_sheet(Sql& db, std::int64_t program_id, const SeasonGames& games) {
    using Row = std::tuple<std::string, std::string, std::string, std::string>;
    auto [school, nickname, primary, secondary] = TP_TRY(db.one<Row>(
        "SELECT school, nickname, primary_color, secondary_color FROM programs WHERE id = ?1",
        program_id));
    TeamSheet t;
    t.program_id = program_id;
    t.school = std::move(school);
    t.nickname = std::move(nickname);
    t.colors.primary = std::move(primary);
    t.colors.secondary = std::move(secondary);
    if (const auto it = games.records.find(program_id); it != games.records.end()) {
        t.w = it->second.wins;
        t.l = it->second.losses;
    }
    return t;
}

// The user's card to start from and his staff as it stands on the game's day.
Result<void> add_pregame(Sql& db, const GameRow& row, const ScheduledGame& game,
                         const std::array<Side, 2>& sides, GameDayView& view) {
    // Dereferenced without a check here because build_game_day_view has already refused a save
    // without a user program.
    const std::int64_t program = *row.user_program_id;
    const RosterMap rosters = TP_TRY(load_roster_players(db, program));
    // Without a roster entry the card and the starters are left out, but the bat odds below are
    // still added, since they take only the view and the sides.
    if (const auto roster = rosters.find(program); roster != rosters.end()) {
        const CheckedCardMap cards = TP_TRY(load_valid_cards(db, rosters));
        const auto card = cards.find(program);
        const auto& hitters = roster->second.hitters;
        // The staff cannot make an order out of fewer than nine hitters.
        if (card != cards.end())
            view.card = card_slots(hitters, card->second.order);
        else if (hitters.size() >= kSpots)
            view.card = card_slots(hitters, auto_lineup(hitters));

        // Both the window of recent pitching and the readiness are measured from the game's own
        // day.
        const RecentPitching recent =
            TP_TRY(load_recent_pitching(db, row.year, recent_since(game.day)));
        add_starters(view, sides, pitcher_readiness(roster->second.pitchers, recent, game.day));
    }
    add_bat_odds(view, sides);
    return {};
}

// Covers everyone now listed under either program plus anyone with a batting line in this game, so
// a player who batted is still found after his program_id changes. UNION drops duplicates: a
// player matched by both halves comes back once.
Result<void> add_all_names(Sql& db, const GameRow& row, const ScheduledGame& game,
                           GameDayView& view) {
    using Row =
        std::tuple<std::int64_t, std::string, std::string, std::string, std::string, std::int64_t>;
    Stmt s = TP_TRY(db.prepare(
        // Two indexed lookups: one OR across both would scan every player.
        "SELECT id, first_name, last_name, hometown, home_state, hs_class FROM players "
        "WHERE program_id IN (?1, ?2) UNION "
        "SELECT id, first_name, last_name, hometown, home_state, hs_class FROM players "
        "WHERE id IN (SELECT player_id FROM batting_lines WHERE game_id = ?3)"));
    TP_TRY(s.bind(game.away_id, game.home_id, game.id));
    while (TP_TRY(s.step())) {
        auto [id, first, last, town, state, hs_class] = TP_TRY(s.row<Row>());
        add_names(view.players,
                  PlayerNames{id, std::move(first), std::move(last), std::move(town),
                              std::move(state), hs_class},
                  row.year);
    }
    return {};
}

// Both programs' lines of the year on the sheets of their players; a line of
// a player outside this game is dropped.
Result<void> add_season_lines(Sql& db, const GameRow& row, const ScheduledGame& game,
                              GameDayView& view) {
    // The sheets must exist before this runs. Looking players up with find rather than by index
    // means a line never creates a sheet for someone who is not in the game.
    for (const std::int64_t program : {game.away_id, game.home_id}) {
        const TeamSeasonLines lines = TP_TRY(program_season_lines(db, program, row.year));
        for (const SeasonBattingLine& line : lines.batting)
            if (const auto it = view.players.find(line.player_id); it != view.players.end())
                it->second.batting = batting_line_json(line);
        for (const SeasonPitchingLine& line : lines.pitching)
            if (const auto it = view.players.find(line.player_id); it != view.players.end())
                it->second.pitching = pitching_line_json(line);
    }
    return {};
}

}  // namespace

Result<GameDayView> build_game_day_view(Sql& db, const GameRow& row, const ScheduledGame& game,
                                        const std::array<Side, 2>& sides, const LiveState& state,
                                        Started started) {
    if (!row.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    GameDayView view;
    // With home program 12 and away program 7, a user of 12 gets 1 and a user of 7 gets 0,
    // matching the order of view.teams below.
    view.user_side = game.home_id == *row.user_program_id ? 1 : 0;
    view.players = side_sheets(sides);
    // Once the game has started, the card, the starters and the odds are not filled in.
    if (started == Started::No) TP_TRY(add_pregame(db, row, game, sides, view));
    TP_TRY(add_all_names(db, row, game, view));
    TP_TRY(add_season_lines(db, row, game, view));

    // Loaded once and shared by both team sheets.
    const SeasonGames games = TP_TRY(load_season_games(db, row.year));
    view.teams[0] = TP_TRY(load_team_sheet(db, game.away_id, games));
    view.teams[1] = TP_TRY(load_team_sheet(db, game.home_id, games));

    view.game_id = game.id;
    view.stage = game.stage;
    view.week = game_week(game.day);
    view.weekday = std::string(weekday_name(game.day));
    view.started = started == Started::Yes;
    view.state = state;
    return view;
}

}  // namespace tp
