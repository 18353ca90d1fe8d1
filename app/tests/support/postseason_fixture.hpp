// Saves whose regular season is over, for tests of the postseason: a league
// of conferences of given sizes, every program with a played schedule (a
// conference round robin and three games outside it), and a stand-in for the
// day simulation that writes scores for the next open day's games and moves
// the brackets on.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/universe/rules.hpp"
#include "lib/db.hpp"
#include "season/postseason.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

inline constexpr std::int64_t kSeasonYear = 2027;
inline constexpr std::int32_t kLastRegularDay = 97;

// A program's made-up strength; the schedule's results follow it with some
// noise so that records, RPI and standings spread out.
inline std::int64_t strength(std::int64_t program) {
    return (program * 37) % 101;
}

// Programs are numbered 1, 2, ... conference by conference; conference ids
// run 1, 2, ... in the order of `sizes`.
inline Db season_save(const std::vector<int>& sizes, const Rules& rules,
                      std::string_view phase = "postseason") {
    Db db = memory_save();
    insert_game_row(db, 7, kSeasonYear, phase);
    EXPECT_TRUE(db.execute("UPDATE game SET rules = ?1", rules_json(rules)));

    std::vector<std::vector<std::int64_t>> members;
    std::int64_t next_id = 1;
    for (std::size_t c = 0; c < sizes.size(); ++c) {
        const auto conf = static_cast<std::int64_t>(c + 1);
        EXPECT_TRUE(db.execute("INSERT INTO conferences (id, name, abbrev) VALUES (?1, ?2, ?3)",
                               conf, fmt::format("Conference {}", conf), fmt::format("C{}", conf)));
        members.emplace_back();
        for (int i = 0; i < sizes[c]; ++i) {
            const std::int64_t id = next_id++;
            auto r = db.execute(
                "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, "
                "lon, prestige, roster_limit) VALUES (?1, ?2, ?3, 'Owls', 'Town', 'ST', 0, 0, 50, "
                "34)",
                id, conf, fmt::format("School {:03}", id));
            EXPECT_TRUE(r) << r.error().text();
            members.back().push_back(id);
        }
    }
    const std::int64_t programs = next_id - 1;

    // Facilities of every kind of standard: stadiums of level 0 to 3, fields
    // of level 2 or 3 opened 0 to 29 years ago.
    for (std::int64_t id = 1; id <= programs; ++id) {
        EXPECT_TRUE(db.execute(
            "INSERT INTO facilities (program_id, kind, level, opened_year) VALUES (?1, 'stadium', "
            "?2, ?3), (?1, 'field', ?4, ?5)",
            id, id % 4, kSeasonYear - 3, 2 + id % 2, kSeasonYear - id % 30));
    }

    // (home, away, conference game)
    std::vector<std::tuple<std::int64_t, std::int64_t, bool>> games;
    for (const auto& m : members)
        for (std::size_t i = 0; i < m.size(); ++i)
            for (std::size_t j = i + 1; j < m.size(); ++j)
                games.emplace_back((i + j) % 2 ? m[i] : m[j], (i + j) % 2 ? m[j] : m[i], true);
    for (std::int64_t p = 1; p <= programs; ++p)
        for (std::int64_t step : {5, 11, 23})
            if (programs > step) games.emplace_back(p, (p - 1 + step) % programs + 1, false);

    for (std::size_t k = 0; k < games.size(); ++k) {
        const auto [home, away, conference] = games[k];
        const std::int64_t noise = static_cast<std::int64_t>((k * 53) % 41) - 20;
        const bool home_won = strength(home) + noise > strength(away);
        // The last game falls on the regular season's last day.
        const auto day = k + 1 == games.size() ? kLastRegularDay
                                               : static_cast<std::int32_t>(1 + k % kLastRegularDay);
        auto r = db.execute(
            "INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, "
            "away_runs) VALUES (?1, ?2, 'regular', ?3, ?4, ?5, ?6, ?7)",
            kSeasonYear, day, conference, home, away, home_won ? 6 : 2, home_won ? 3 : 7);
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// Which side wins a postseason game: (game id, bracket number, slot).
using WinnerRule = std::function<bool(std::int64_t, std::int64_t, std::int32_t)>;

// Home wins about two games in three, spread by game id.
inline bool mostly_home(std::int64_t game_id, std::int64_t, std::int32_t) {
    return game_id % 3 != 0;
}

// Plays the next open day's games with scores by `home_wins` and moves the
// brackets on, in one transaction. False when no game is open.
inline bool play_next_day(Db& db, const WinnerRule& home_wins = mostly_home) {
    auto tx = Transaction::begin(db);
    if (!tx) {
        ADD_FAILURE() << tx.error().text();
        return false;
    }
    const auto day = next_open_day(db, kSeasonYear);
    EXPECT_TRUE(day) << day.error().text();
    if (!day || !*day) return false;
    using Row = std::tuple<std::int64_t, std::optional<std::int64_t>, std::int32_t>;
    const auto games = db.all<Row>(
        "SELECT g.id, b.number, g.slot FROM games g LEFT JOIN brackets b ON b.id = g.bracket_id "
        "WHERE g.year = ?1 AND g.day = ?2 AND g.home_runs IS NULL ORDER BY g.id",
        kSeasonYear, **day);
    if (!games) {
        ADD_FAILURE() << games.error().text();
        return false;
    }
    for (const auto& [id, number, slot] : *games) {
        const bool home = home_wins(id, number.value_or(0), slot);
        EXPECT_TRUE(db.execute("UPDATE games SET home_runs = ?1, away_runs = ?2 WHERE id = ?3",
                               home ? 5 : 1, home ? 4 : 3, id));
    }
    const auto row = load_game_row(db);
    if (!row) {
        ADD_FAILURE() << row.error().text();
        return false;
    }
    const auto r = advance_postseason(tx->writes(), *row);
    EXPECT_TRUE(r) << r.error().text();
    EXPECT_TRUE(tx->commit());
    return true;
}

inline std::optional<std::int64_t> final_champion_of(Db& db) {
    const auto c = final_champion(db, kSeasonYear);
    EXPECT_TRUE(c) << c.error().text();
    return c ? *c : std::nullopt;
}

// Plays day after day until the final has a champion, at most `days` days.
inline std::optional<std::int64_t> play_to_champion(Db& db,
                                                    const WinnerRule& home_wins = mostly_home,
                                                    int days = 60) {
    for (int d = 0; d < days && !final_champion_of(db); ++d)
        if (!play_next_day(db, home_wins)) break;
    return final_champion_of(db);
}

}  // namespace tp::test
