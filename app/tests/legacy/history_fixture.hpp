// A small league's history written straight into a save: two conferences of
// three programs, games with any stage, score and line score, and closed
// seasons with their finish and conference place.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "lib/db.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

// Programs 1 to 3 play in conference 1, 4 to 6 in conference 2.
inline Db history_save(std::int64_t year = 2030, std::string_view phase = "postseason") {
    // The tables come from memory_save, and the rows below fill them in dependency order:
    // conferences before the programs that name them.
    Db db = memory_save();
    insert_game_row(db, 11, year, phase);
    // A failed insert is reported with EXPECT because gtest's ASSERT macros need a function
    // returning void, and this one returns the save.
    for (std::int64_t c = 1; c <= 2; ++c)
        EXPECT_TRUE(db.execute("INSERT INTO conferences (id, name, abbrev) VALUES (?1, ?2, ?3)", c,
                               fmt::format("Conference {}", c), fmt::format("C{}", c)));
    // Program 4 becomes "School 4" in conference 2. Each campus sits at latitude and longitude 0
    // in the same town, so a test that needs a real place must update the row itself.
    for (std::int64_t id = 1; id <= 6; ++id) {
        auto r = db.execute(
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit) VALUES (?1, ?2, ?3, 'Owls', 'Town', 'ST', 0, 0, 50, 34)",
            id, id <= 3 ? 1 : 2, fmt::format("School {}", id));
        EXPECT_TRUE(r) << r.error().text();
    }
    return db;
}

// Callers use designated initializers, which C++ accepts only in the order the fields are declared
// here, so moving a field breaks them. With nothing set, program 1 beats program 2 at home 5 to 3.
struct GameRowSpec {
    std::int64_t year = 2030;
    std::int64_t day = 1;
    std::string_view stage = "regular";
    std::int64_t home = 1;
    std::int64_t away = 2;
    // Leave both scores as nullopt for a game that has not been played.
    std::optional<std::int64_t> home_runs = 5;
    std::optional<std::int64_t> away_runs = 3;
    // The view owns no text, so the string behind it must outlive the add_game call.
    std::optional<std::string_view> linescore = std::nullopt;
    std::int64_t slot = 0;
};

// Returns the row id of the new game, which tests compare with the game_id the views report.
// SQLite does not advance that id on a failed insert, so after a reported failure the result is no
// new game's id.
inline std::int64_t add_game(Db& db, const GameRowSpec& g) {
    auto r = db.execute(
        "INSERT INTO games (year, day, slot, stage, home_id, away_id, home_runs, away_runs, "
        "linescore) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        g.year, g.day, g.slot, g.stage, g.home, g.away, g.home_runs, g.away_runs, g.linescore);
    EXPECT_TRUE(r) << r.error().text();
    return db.last_insert_rowid();
}

// Writes the row that marks a program's season as closed. Wins and losses stay 0 and prestige
// stays at 50, so a record a test expects has to come from its games and not from here.
inline void add_season(Db& db, std::int64_t program, std::int64_t year, std::int64_t conf_rank,
                       std::string_view finish = "none",
                       std::optional<std::int64_t> conference = std::nullopt) {
    auto r = db.execute(
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
        "prestige_before, prestige_after, conference_id) "
        "VALUES (?1, ?2, 0, 0, 0, 0, ?3, ?4, 50, 50, ?5)",
        program, year, conf_rank, finish, conference);
    EXPECT_TRUE(r) << r.error().text();
}

}  // namespace tp::test

namespace tp::test {

// Players 1 to n, departed long ago unless told otherwise.
inline void add_past_player(Db& db, std::int64_t id, std::int64_t program,
                            std::string_view status = "departed", std::string_view position = "SS",
                            std::int64_t hs_class = 2000) {
    // The name follows from the id, so player 2 is Pat Player2. The program given here is the
    // player's present or last one; the years played anywhere come from add_season_line.
    auto r = db.execute(
        "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
        "throws, hs_class, hometown, home_state, home_lat, home_lon) "
        "VALUES (?1, ?2, ?3, 'Pat', ?4, ?5, 'R', 'R', ?6, 'Town', 'ST', 0, 0)",
        id, program, status, fmt::format("Player{}", id), position, hs_class);
    EXPECT_TRUE(r) << r.error().text();
}

// A frozen season line: plate appearances with hits and homers in the
// given share (a good hitter's by default), and pitching outs.
inline void add_season_line(Db& db, std::int64_t player, std::int64_t year, std::int64_t program,
                            std::int64_t pa, std::int64_t outs = 0, std::int64_t hits_per_ten = 3) {
    // SQLite divides integers and drops the remainder: 100 plate appearances at 3 hits per ten
    // give 300 / 10 = 30 hits and 300 / 60 = 5 homers, while 50 give 15 and 2. Walks are 0, so
    // at-bats equal plate appearances. Pitching games are 10 once there are outs, otherwise 0.
    auto r = db.execute(
        "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, hr, bb, p_g, "
        "p_outs) VALUES (?1, ?2, ?3, 50, ?4, ?4, ?4 * ?7 / 10, ?4 * ?7 / 60, 0, ?5, ?6)",
        player, year, program, pa, outs > 0 ? 10 : 0, outs, hits_per_ten);
    EXPECT_TRUE(r) << r.error().text();
}

inline void add_award(Db& db, std::int64_t year, std::string_view kind,
                      std::optional<std::int64_t> conference, std::int64_t team,
                      std::int64_t player, std::int64_t program) {
    // The last three arguments are plain integers in the order team, player, program, so the
    // compiler does not catch two of them swapped.
    auto r = db.execute(
        "INSERT INTO awards (year, kind, conference_id, team, player_id, program_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        year, kind, conference, team, player, program);
    EXPECT_TRUE(r) << r.error().text();
}

inline void add_head_coach(Db& db, std::int64_t id, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) "
        "VALUES (?1, ?2, 'Ann', 'Lee', 'head', 50)",
        id, program);
    EXPECT_TRUE(r) << r.error().text();
}

}  // namespace tp::test
