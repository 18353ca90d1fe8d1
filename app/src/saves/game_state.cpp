// Computing the game-state record, step by step, from the save's tables.
#include "saves/game_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "universes/league_rules.hpp"
#include "universes/universe_json.hpp"

namespace tp {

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

BracketFormat parse_bracket_format(std::string_view text) {
    if (text == "double_elim") return BracketFormat::DoubleElim;
    if (text == "series") return BracketFormat::Series;
    return BracketFormat::Single;
}

// MIN over no rows still yields one row holding null, so db.one succeeds and the day is empty once
// every game of the year has a score. Games of all stages and programs count, not just the user's.
Result<std::optional<std::int32_t>> next_open_day(Db& db, std::int64_t year) {
    return db.one<std::optional<std::int32_t>>(
        "SELECT MIN(day) FROM games WHERE year = ?1 AND home_runs IS NULL", year);
}

Result<std::optional<std::int64_t>> live_game_id(Db& db) {
    return db.maybe<std::int64_t>("SELECT game_id FROM live_games");
}

// The clause is pasted into the SQL text, so it must be fixed text from the code, with values
// bound through ?1 and ?2. It may carry its own ORDER BY and LIMIT, as load_game_day's does;
// without an ORDER BY, which of several matches comes back is left to the database.
Result<std::optional<ScheduledGame>> find_game(Db& db, std::string_view clause, std::int64_t first,
                                               std::int64_t second) {
    using Row =
        std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t, std::int32_t, bool>;
    const auto row = TP_TRY(db.maybe<Row>(
        fmt::format("SELECT id, stage, home_id, away_id, day, managed FROM games WHERE {}", clause),
        first, second));
    if (!row) return std::optional<ScheduledGame>{};
    const auto& [id, stage, home, away, day, managed] = *row;
    return std::optional<ScheduledGame>(ScheduledGame{id, stage, home, away, day, managed});
}

// The id order matters: postseason_standing takes the last match in this list as the program's
// latest bracket.
Result<std::vector<Bracket>> load_brackets(Db& db, std::int64_t year) {
    using Row = std::tuple<std::int64_t, std::string, std::int64_t, std::string, std::int32_t,
                           std::optional<std::int64_t>>;
    const auto rows =
        TP_TRY(db.all<Row>("SELECT id, stage, number, format, first_day, champion_id FROM brackets "
                           "WHERE year = ?1 ORDER BY id",
                           year));
    std::vector<Bracket> out;
    out.reserve(rows.size());
    for (const auto& [id, stage, number, format, first_day, champion] : rows)
        out.push_back({id, stage, number, parse_bracket_format(format), first_day, champion});
    return out;
}

Result<std::vector<std::int64_t>> bracket_team_ids(Db& db, std::int64_t bracket_id) {
    return db.all<std::int64_t>(
        "SELECT program_id FROM bracket_teams WHERE bracket_id = ?1 ORDER BY seed", bracket_id);
}

// Two kinds of absence become one empty answer: no final bracket yet, and a final still undecided,
// whose row holds a null champion that *row hands on.
Result<std::optional<std::int64_t>> final_champion(Db& db, std::int64_t year) {
    const auto row = TP_TRY(db.maybe<std::optional<std::int64_t>>(
        "SELECT champion_id FROM brackets WHERE year = ?1 AND stage = 'final'", year));
    if (!row) return std::optional<std::int64_t>{};
    return *row;
}

Result<std::optional<std::int64_t>> head_coach_id(Db& db, std::int64_t program_id) {
    return db.maybe<std::int64_t>("SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'",
                                  program_id);
}

Result<bool> phase_can_advance(Db& db, const GameRow& row) {
    switch (row.phase) {
        case Phase::Preseason:
            return row.user_program_id.has_value();
        case Phase::RegularSeason:
            // Only games of the regular stage hold this phase. A year without such games has
            // nothing open, so it may be left.
            return !TP_TRY(db.one<bool>(
                "SELECT EXISTS (SELECT 1 FROM games WHERE year = ?1 AND stage = 'regular' "
                "AND home_runs IS NULL)",
                row.year));
        case Phase::Postseason:
            return TP_TRY(final_champion(db, row.year)).has_value();
        // Only a firing by the program the user still holds blocks the move; with no program, no
        // head coach or no evaluation this year, nothing does. If coach 7 was fired by program 12,
        // the phase stays shut while the user's program is 12. Once it is 30 and coach 7 heads it,
        // the evaluation still names 12, so the phase opens.
        case Phase::PostseasonWrap: {
            if (!row.user_program_id) return true;
            const auto coach = TP_TRY(head_coach_id(db, *row.user_program_id));
            if (!coach) return true;
            const auto evaluation = TP_TRY((db.maybe<std::tuple<std::int64_t, std::string>>(
                "SELECT program_id, outcome FROM evaluations WHERE coach_id = ?1 AND year = ?2",
                *coach, row.year)));
            if (!evaluation) return true;
            const auto& [program, outcome] = *evaluation;
            return !(outcome == "fired" && program == *row.user_program_id);
        }
        case Phase::Recruiting:
            // Equality, not a minimum: week 5 and week 7 would both hold the phase.
            return TP_TRY(load_recruiting_week(db)) == 6;
        case Phase::ProgramInvestment:
        case Phase::RosterAttrition:
        case Phase::ClassRankings:
        case Phase::Development:
            return true;
    }
    return true;
}

// A live game comes before everything else, whatever the phase, and is reported as started.
// Otherwise the user's earliest unplayed game is offered, but only when it is managed and no game
// of any program is open on an earlier day.
Result<std::optional<GameDaySlot>> load_game_day(Db& db, const GameRow& row) {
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
    // With open day 12 and the user's game on day 14, the slot stays empty until the games of days
    // 12 and 13 are played; next_open_day then gives 14 and the game is offered with started
    // false.
    if (next && game->managed && game->day == *next)
        return std::optional<GameDaySlot>(GameDaySlot{game->id, false});
    return std::optional<GameDaySlot>{};
}

// Judges the program by the latest non-conference bracket it is in: by that bracket's champion or,
// while there is none, by the program's losses there.
Result<std::optional<Standing>> postseason_standing(Db& db, const GameRow& row) {
    if (row.phase != Phase::Postseason || !row.user_program_id) return std::optional<Standing>{};
    const std::int64_t program = *row.user_program_id;
    const auto brackets = TP_TRY(load_brackets(db, row.year));
    // all_of is true for an empty list, so a postseason without any bracket rows reads as alive
    // too. Past this point a later-stage bracket exists, and being in none of them means out.
    const bool conference_only = std::all_of(
        brackets.begin(), brackets.end(), [](const Bracket& b) { return b.stage == "conference"; });
    if (conference_only) return std::optional<Standing>(Standing::Alive);

    const Bracket* last = nullptr;
    for (const Bracket& b : brackets) {
        if (b.stage == "conference") continue;
        const auto teams = TP_TRY(bracket_team_ids(db, b.id));
        if (std::find(teams.begin(), teams.end(), program) != teams.end()) last = &b;
    }
    if (!last) return std::optional<Standing>(Standing::Out);
    // A decided bracket settles it: another champion means out. Winning a bracket before the final
    // leaves the program alive, also while it has no place in a later bracket yet.
    if (last->champion_id) {
        if (*last->champion_id != program) return std::optional<Standing>(Standing::Out);
        return std::optional<Standing>(last->stage == "final" ? Standing::Champion
                                                              : Standing::Alive);
    }
    const auto losses = TP_TRY(db.one<std::int64_t>(
        "SELECT COUNT(*) FROM games WHERE bracket_id = ?1 AND home_runs IS NOT NULL AND "
        "((home_id = ?2 AND home_runs < away_runs) OR (away_id = ?2 AND away_runs < home_runs))",
        last->id, program));
    // One loss ends a single game; double elimination and series end at the second. A program at
    // 1-1 in a series is still alive, and its next loss puts it out.
    const std::int64_t allowed = last->format == BracketFormat::Single ? 1 : 2;
    return std::optional<Standing>(losses >= allowed ? Standing::Out : Standing::Alive);
}

Result<GameState> load_game_state(std::string_view save_id, Db& db) {
    using Head =
        std::tuple<std::string, std::int64_t, std::string, std::optional<std::int64_t>, bool>;
    const auto head = TP_TRY(db.maybe<Head>(
        "SELECT name, year, phase, user_program_id, transfers_enabled FROM game WHERE id = 1"));
    if (!head) return std::unexpected(Error::damaged("missing game row"));
    const auto& [name, year, phase_name, user_program_id, transfers_enabled] = *head;

    const GameRow row = TP_TRY(load_game_row(db));
    GameState s;
    // The week below follows from this day: days 0 to 6 are week 1, and day 97 gives 97 / 7 + 1 =
    // 14. With no open game left, both stay empty.
    s.next_day = TP_TRY(next_open_day(db, year));
    s.naming = TP_TRY(load_naming(db));
    s.save_id = std::string(save_id);
    s.name = name;
    s.year = year;
    s.phase = row.phase;
    s.user_program_id = user_program_id;
    s.transfers_enabled = transfers_enabled;
    // Day numbers are never negative, so the quotient rounds down.
    if (s.next_day) s.week = *s.next_day / 7 + 1;
    s.can_advance = TP_TRY(phase_can_advance(db, row));
    s.recruiting_week = TP_TRY(load_recruiting_week(db));
    s.signing_wave = TP_TRY(load_signing_wave(db));
    s.game_day = TP_TRY(load_game_day(db, row));
    s.standing = TP_TRY(postseason_standing(db, row));
    s.promotion = TP_TRY(load_rules(db)).promotion;
    return s;
}

json::Value game_state_json(const GameState& s) {
    json::Value v = json::Object{};
    v.add("naming", serialize_naming(s.naming));
    v.add("save_id", s.save_id);
    v.add("name", s.name);
    v.add("year", s.year);
    v.add("phase", phase_text(s.phase));
    v.add("user_program_id", s.user_program_id);
    v.add("transfers_enabled", s.transfers_enabled);
    v.add("next_day", s.next_day);
    v.add("week", s.week);
    v.add("can_advance", s.can_advance);
    v.add("recruiting_week", s.recruiting_week);
    v.add("signing_wave", s.signing_wave);
    if (s.game_day) {
        json::Value slot = json::Object{};
        slot.add("game_id", s.game_day->game_id);
        slot.add("started", s.game_day->started);
        v.add("game_day", std::move(slot));
    } else {
        v.add("game_day", nullptr);
    }
    if (s.standing)
        v.add("standing", standing_text(*s.standing));
    else
        v.add("standing", nullptr);
    v.add("promotion", unsigned{s.promotion});
    return v;
}

// advance_command builds its answer from the same two calls, so a change to the record shows in
// both commands.
Result<json::Value> game_state_command(OpenSave& save) {
    return game_state_json(TP_TRY(load_game_state(save.save_id, save.conn)));
}

}  // namespace tp
