// The small readers of the season's games and brackets that several areas
// share: the next open day, the user's game of the day, a bracket's teams
// and the postseason standing, so their answers are fixed in one place.
#include "season/season_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "engine/stage.hpp"
#include "season/form.hpp"

namespace tp {

// Answers where the season stands by querying the games and brackets afresh on each call; nothing
// is cached between calls. A game counts as unplayed while its home_runs is null. The day's game
// is the live one if there is one, else the user's earliest open game once the league's first open
// day has reached it. The postseason answer finds the latest bracket holding the user's program,
// then looks at that bracket's champion or, before there is one, at the program's losses in it.
std::string_view standing_text(Standing standing) {
    switch (standing) {
        case Standing::Alive:
            return "alive";
        case Standing::Out:
            return "out";
        case Standing::Champion:
            return "champion";
    }
    return "alive";
}

// MIN over no rows still yields one row holding null, so a finished year, or one without games,
// comes back as none and not as a missing row.
Result<std::optional<std::int32_t>> next_open_day(Sql& db, std::int64_t year) {
    return db.one<std::optional<std::int32_t>>(
        "SELECT MIN(day) FROM games WHERE year = ?1 AND home_runs IS NULL", year);
}

Result<std::optional<std::int64_t>> live_game_id(Sql& db) {
    return db.maybe<std::int64_t>("SELECT game_id FROM live_games");
}

// The clause is pasted in after WHERE, so it may also carry ORDER BY and LIMIT. Values belong in
// the two bound parameters, not in the clause text.
Result<std::optional<ScheduledGame>> find_game(Sql& db, std::string_view clause, std::int64_t first,
                                               std::int64_t second) {
    using Row = std::tuple<std::int64_t, Stage, std::int64_t, std::int64_t, std::int32_t, bool>;
    const auto row = TP_TRY(db.maybe<Row>(
        fmt::format("SELECT id, stage, home_id, away_id, day, managed FROM games WHERE {}", clause),
        first, second));
    if (!row) return std::optional<ScheduledGame>{};
    const auto& [id, stage, home, away, day, managed] = *row;
    return std::optional<ScheduledGame>(ScheduledGame{id, stage, home, away, day, managed});
}

// The id order matters to postseason_standing, which takes the last matching bracket as the
// program's current one.
Result<std::vector<Bracket>> load_brackets(Sql& db, std::int64_t year) {
    using Row = std::tuple<std::int64_t, Stage, std::int64_t, BracketFormat, std::int32_t,
                           std::optional<std::int64_t>>;
    const auto rows =
        TP_TRY(db.all<Row>("SELECT id, stage, number, format, first_day, champion_id FROM brackets "
                           "WHERE year = ?1 ORDER BY id",
                           year));
    std::vector<Bracket> out;
    out.reserve(rows.size());
    for (const auto& [id, stage, number, format, first_day, champion] : rows)
        out.push_back({id, stage, number, format, first_day, champion});
    return out;
}

Result<std::vector<std::int64_t>> bracket_team_ids(Sql& db, std::int64_t bracket_id) {
    return db.all<std::int64_t>(
        "SELECT program_id FROM bracket_teams WHERE bracket_id = ?1 ORDER BY seed", bracket_id);
}

Result<std::optional<std::int64_t>> final_champion(Sql& db, std::int64_t year) {
    const auto row = TP_TRY(db.maybe<std::optional<std::int64_t>>(
        "SELECT champion_id FROM brackets WHERE year = ?1 AND stage = ?2", year, Stage::Final));
    // Two cases end as none: no final bracket exists yet, or it exists and its champion_id is
    // still null.
    if (!row) return std::optional<std::int64_t>{};
    return *row;
}

Result<std::optional<GameDaySlot>> load_game_day(Sql& db, const GameRow& row) {
    // A live game wins over everything below, whatever the phase and whether or not a user program
    // is set.
    if (const auto live = TP_TRY(live_game_id(db)))
        return std::optional<GameDaySlot>(GameDaySlot{*live, true});
    const bool playing = row.phase == Phase::RegularSeason || row.phase == Phase::Postseason;
    if (!playing || !row.user_program_id) return std::optional<GameDaySlot>{};
    const auto game = TP_TRY(find_game(db,
                                       "year = ?1 AND home_runs IS NULL AND (home_id = ?2 OR "
                                       "away_id = ?2) ORDER BY day, id LIMIT 1",
                                       row.year, *row.user_program_id));
    if (!game) return std::optional<GameDaySlot>{};
    const auto next = TP_TRY(next_open_day(db, row.year));
    // The user's game must also fall on the league's first open day. If it is on day 12 while
    // another game of day 10 is unplayed, there is no slot yet.
    if (next && game->managed && game->day == *next)
        return std::optional<GameDaySlot>(GameDaySlot{game->id, false});
    return std::optional<GameDaySlot>{};
}

Result<std::optional<Standing>> postseason_standing(Sql& db, const GameRow& row) {
    if (row.phase != Phase::Postseason || !row.user_program_id) return std::optional<Standing>{};
    const std::int64_t program = *row.user_program_id;
    const auto brackets = TP_TRY(load_brackets(db, row.year));
    // all_of is true for an empty list as well, so the program is Alive before any bracket is
    // drawn and while conference brackets are the only ones.
    const bool conference_only =
        std::all_of(brackets.begin(), brackets.end(),
                    [](const Bracket& b) { return b.stage == Stage::Conference; });
    if (conference_only) return std::optional<Standing>(Standing::Alive);

    // Points into brackets, which must stay unchanged until the function returns.
    const Bracket* last = nullptr;
    for (const Bracket& b : brackets) {
        if (b.stage == Stage::Conference) continue;
        const auto teams = TP_TRY(bracket_team_ids(db, b.id));
        if (std::find(teams.begin(), teams.end(), program) != teams.end()) last = &b;
    }
    if (!last) return std::optional<Standing>(Standing::Out);
    if (last->champion_id) {
        if (*last->champion_id != program) return std::optional<Standing>(Standing::Out);
        // Winning a bracket before the final leaves the program Alive, even while the next stage's
        // bracket does not exist yet.
        return std::optional<Standing>(last->stage == Stage::Final ? Standing::Champion
                                                                   : Standing::Alive);
    }
    const auto losses = TP_TRY(db.one<std::int64_t>(
        "SELECT COUNT(*) FROM games WHERE bracket_id = ?1 AND home_runs IS NOT NULL AND "
        "(home_id = ?2 OR away_id = ?2) AND NOT " TP_SIDE_WON("", "?2"),
        last->id, program));
    // One loss ends a Single bracket; in the other format a program with one loss is still Alive
    // and the second puts it Out.
    const std::int64_t allowed = last->format == BracketFormat::Single ? 1 : 2;
    return std::optional<Standing>(losses >= allowed ? Standing::Out : Standing::Alive);
}

}  // namespace tp
