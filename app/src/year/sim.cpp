// The day commands: their refusals, the reach of each scope, and the waiting
// loop of the user's next game.
#include "year/sim.hpp"

#include <fmt/format.h>

#include <limits>

#include "engine/schedule/calendar.hpp"
#include "gameday/live_game.hpp"
#include "results/play_days.hpp"
#include "stats/open_year_sums.hpp"
#include "year/game_state.hpp"

namespace tp {

namespace {

constexpr std::string_view kUsersNextGame =
    "year = ?1 AND home_runs IS NULL AND (home_id = ?2 OR away_id = ?2) ORDER BY day, id LIMIT 1";

bool plays_games(Phase phase) {
    return phase == Phase::RegularSeason || phase == Phase::Postseason;
}

Error sim_refusal(std::string_view text) {
    return Error::fixed(text);
}

// Days past the last a season can count are played as "no limit".
std::int32_t capped_day(std::int64_t day) {
    return day > kNoLastDay ? kNoLastDay : static_cast<std::int32_t>(day);
}

}  // namespace

Result<SimReach> sim_reach(Sql& db, const GameRow& row, SimScope scope, std::int32_t day) {
    const std::int64_t d = day;
    switch (scope.kind) {
        case SimScopeKind::Day:
            return SimReach{day, std::nullopt};
        case SimScopeKind::Week:
            // The regular season's weeks run Monday to Sunday; a postseason
            // week is the seven days from the open one.
            if (row.phase == Phase::RegularSeason)
                return SimReach{capped_day(d / kDaysPerWeek * kDaysPerWeek + 6), std::nullopt};
            return SimReach{capped_day(d + 6), std::nullopt};
        case SimScopeKind::Round: {
            const auto stage = TP_TRY(db.maybe<Stage>(
                "SELECT stage FROM games WHERE year = ?1 AND home_runs IS NULL ORDER BY day, id "
                "LIMIT 1",
                row.year));
            return SimReach{kNoLastDay, stage};
        }
        case SimScopeKind::Phase:
            return SimReach{kNoLastDay, std::nullopt};
        case SimScopeKind::ToWeek: {
            // The last day of the week before, so that week's games are next.
            const std::int64_t last = kDaysPerWeek * std::int64_t{scope.week} - 8;
            if (last < std::numeric_limits<std::int32_t>::min() || last > kNoLastDay)
                return std::unexpected(
                    Error::message(fmt::format("week {} is out of range", scope.week)));
            return SimReach{static_cast<std::int32_t>(last), std::nullopt};
        }
    }
    return SimReach{day, std::nullopt};
}

Result<void> sim_days(Db& db, SimScope scope) {
    return in_playing_transaction(db, [&](Tx& w) { return sim_days(w, scope); });
}

Result<void> sim_days(Tx& db, SimScope scope) {
    const GameRow row = TP_TRY(load_game_row(db));
    if (TP_TRY(load_game_day(db, row)))
        return std::unexpected(sim_refusal("today's game comes first"));
    if (!plays_games(row.phase))
        return std::unexpected(sim_refusal("there are no games to play in this phase"));
    if (scope.kind == SimScopeKind::Round && row.phase != Phase::Postseason)
        return std::unexpected(sim_refusal("sim this round is only available in the postseason"));
    if (scope.kind == SimScopeKind::ToWeek && row.phase != Phase::RegularSeason)
        return std::unexpected(
            sim_refusal("sim to a week is only available in the regular season"));

    const auto day = TP_TRY(next_open_day(db, row.year));
    // A week beyond any day is refused even with nothing left to play.
    const SimReach reach = TP_TRY(sim_reach(db, row, scope, day.value_or(0)));
    if (!day) return {};
    return play_days(db, reach.until, reach.stop_stage);
}

Result<std::optional<std::int64_t>> play_to_next_game(Db& db) {
    return in_playing_transaction(db, [](Tx& w) { return play_to_next_game(w); });
}

Result<std::optional<std::int64_t>> play_to_next_game(Tx& db) {
    const GameRow row = TP_TRY(load_game_row(db));
    if (!plays_games(row.phase))
        return std::unexpected(sim_refusal("there are no games to play in this phase"));

    bool played = false;
    std::optional<std::int32_t> waited_on;
    for (;;) {
        // 1. The user's next game: everything before it is played, and it
        // waits for Game Day.
        if (row.user_program_id) {
            const auto game = TP_TRY(find_game(db, kUsersNextGame, row.year, *row.user_program_id));
            if (game) {
                // The mark and the days are one write: a failure keeps neither.
                TP_TRY(set_game_managed(db, row, game->id, true));
                TP_TRY(play_days(db, game->day));
                return std::optional<std::int64_t>(game->id);
            }
        }

        // 2. Alive in the postseason without a game yet: one more day, so the
        // other brackets move on and the next round may bring one.
        const auto day = TP_TRY(next_open_day(db, row.year));
        const auto standing = TP_TRY(postseason_standing(db, row));
        if (standing == Standing::Alive && day && day != waited_on) {
            TP_TRY(play_days(db, *day));
            played = true;
            waited_on = day;
            continue;
        }

        // 3. Nothing more will come.
        if (!played) return std::unexpected(sim_refusal("no game on your schedule"));
        return std::optional<std::int64_t>{};
    }
}

// The day commands answer the game state as it reads after their writes,
// read inside the same transaction: a failed read undoes the days rather
// than reporting an error for days that were played.
Result<json::Value> sim_command(OpenSave& save, SimScope scope) {
    return in_playing_transaction(save.conn, [&](Tx& w) -> Result<json::Value> {
        TP_TRY(sim_days(w, scope));
        return game_state_json(TP_TRY(load_game_state(save.save_id, w)));
    });
}

Result<json::Value> play_next_game_command(OpenSave& save) {
    return in_playing_transaction(save.conn, [&](Tx& w) -> Result<json::Value> {
        TP_TRY(play_to_next_game(w));
        return game_state_json(TP_TRY(load_game_state(save.save_id, w)));
    });
}

Result<json::Value> set_managed_command(OpenSave& save, std::int64_t game_id, bool on) {
    Transaction tx = TP_TRY(Transaction::begin(save.conn));
    const GameRow row = TP_TRY(load_game_row(tx.writes()));
    TP_TRY(set_game_managed(tx.writes(), row, game_id, on));
    json::Value answer = game_state_json(TP_TRY(load_game_state(save.save_id, tx.writes())));
    TP_TRY(tx.commit());
    return answer;
}

}  // namespace tp

namespace tp::json {

namespace {

Decoded<SimScopeKind> scope_named(const std::string& name, Position at) {
    return variant_named<SimScopeKind>(name, kSimScopeTexts, at);
}

}  // namespace

Decoded<SimScope> Decode<SimScope>::read(const Value& v) {
    if (v.kind() == Kind::String) {
        const auto kind = scope_named(v.as_string(), v.end);
        if (!kind) return std::unexpected(kind.error());
        if (*kind == SimScopeKind::ToWeek)
            return std::unexpected(
                Error{"invalid type: unit variant, expected newtype variant", v.end});
        return SimScope{*kind, 0};
    }
    if (v.kind() != Kind::Object) return std::unexpected(invalid_type(v, "string or map"));

    // A repeated key counts once, as it does in any argument.
    const Object& members = v.as_object();
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < members.size() && !later; ++j)
            later = members[j].key == members[i].key;
        if (!later) ++distinct;
    }
    if (distinct != 1) return std::unexpected(invalid_value(v, "map with a single key"));
    const Member& only = members.back();
    const auto kind = scope_named(only.key, only.key_end);
    if (!kind) return std::unexpected(kind.error());
    if (*kind != SimScopeKind::ToWeek) {
        if (!only.value.is_null()) return std::unexpected(invalid_type(only.value, "unit variant"));
        return SimScope{*kind, 0};
    }
    const auto week = decode<std::int32_t>(only.value);
    if (!week) return std::unexpected(week.error());
    return SimScope{SimScopeKind::ToWeek, *week};
}

}  // namespace tp::json
