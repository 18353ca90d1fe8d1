// Saves with played games written row by row, for tests of what is read
// after the games: a game row, two conferences, programs and players, games
// with their scores, and batting and pitching lines with fielding in
// thousandths. Each line added brings the box totals up to date, as storing a
// game does.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lib/db.hpp"
#include "support/box_totals_check.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

// The save's game row and the default of add_game both use it, so games added without a year fall
// in the save's own year.
inline constexpr std::int64_t kStatsYear = 2027;

// A failed write is recorded under its name and the setup carries on, so later failures in a test
// may follow from the first.
inline void run_ok(const Result<void>& r, std::string_view what) {
    EXPECT_TRUE(r) << what << ": " << error_text(r);
}

// Conferences 1 "EA" and 2 "WE"; programs 1 to `programs`, the first half
// in conference 1, named "School 01" and on.
inline Db stats_save(int programs = 4, std::string_view phase = "regular_season") {
    Db db = memory_save();
    insert_game_row(db, 11, kStatsYear, phase);
    run_ok(db.exec("INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA'), "
                   "(2, 'West', 'WE')"),
           "conferences");
    // The division rounds up for odd counts: 4 programs split 2 and 2, 5 split 3 and 2. Two-digit
    // numbers keep the names in id order up to 99.
    for (int p = 1; p <= programs; ++p)
        run_ok(db.execute("INSERT INTO programs (id, conference_id, school, nickname, city, state, "
                          "lat, lon, prestige, roster_limit) "
                          "VALUES (?1, ?2, ?3, 'Owls', 'Town', 'ST', 0, 0, 50, 34)",
                          p, p <= (programs + 1) / 2 ? 1 : 2, fmt::format("School {:02}", p)),
               "program");
    return db;
}

inline void add_player(Db& db, std::int64_t id, std::int64_t program, std::string_view position,
                       std::string_view first = "Sam", std::string_view last = "") {
    // With no surname given the id makes one, so player 7 becomes `Player7` and can be told from
    // the others.
    const std::string surname = last.empty() ? fmt::format("Player{}", id) : std::string(last);
    run_ok(db.execute("INSERT INTO players (id, program_id, status, first_name, last_name, "
                      "position, bats, throws, hs_class, hometown, home_state, home_lat, home_lon) "
                      "VALUES (?1, ?2, 'rostered', ?3, ?4, ?5, 'R', 'R', 2025, 'Town', 'ST', 0, 0)",
                      id, program, first, surname, position),
           "player");
}

// A played game (or an unplayed one with no runs given).
inline std::int64_t add_game(Db& db, std::int64_t home, std::int64_t away,
                             std::optional<std::uint32_t> home_runs = 0,
                             std::optional<std::uint32_t> away_runs = 0, std::int32_t day = 1,
                             std::int64_t year = kStatsYear, std::string_view stage = "regular") {
    // Leaving the runs out gives a played game that ended 0 to 0; an unplayed one needs
    // std::nullopt passed for both. Hits and errors are 0 whatever the score.
    run_ok(
        db.execute("INSERT INTO games (year, day, stage, home_id, away_id, home_runs, away_runs, "
                   "home_hits, away_hits, home_errors, away_errors, linescore) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, 0, 0, 0, '')",
                   year, day, stage, home, away, home_runs, away_runs),
        "game");
    return db.last_insert_rowid();
}

// The counts are stored as given and none is derived, so a test that sets `h` must also set `ab`
// and `pa` if it needs them to fit.
struct Bat {
    std::int64_t game = 0;
    std::int64_t player = 0;
    std::int64_t program = 0;
    std::string position = "SS";
    std::int32_t slot = 0;
    std::uint32_t pa = 0, ab = 0, r = 0, h = 0, doubles = 0, triples = 0, hr = 0, rbi = 0, bb = 0,
                  so = 0, hbp = 0, sb = 0, cs = 0, sf = 0;
    std::uint32_t fo = 0, po = 0, a = 0, e = 0;
    std::int64_t oaa = 0, fld = 0, rng = 0, arm = 0, frm = 0;  // thousandths
    std::optional<std::string> entered = std::nullopt;
};

// Add the game first: the totals take the year from it, and a line without its game counts in none
// of them. The arguments follow the column list, where slot comes before position, not the order
// in Bat.
inline void add_bat(Db& db, const Bat& b) {
    run_ok(db.execute("INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, "
                      "pa, ab, r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, "
                      "fo, po, a, e, oaa, fld, rng, arm, frm) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                      "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
                      "?23, ?24, ?25, ?26, ?27, ?28, ?29)",
                      b.game, b.player, b.program, b.slot, b.position, b.pa, b.ab, b.r, b.h,
                      b.doubles, b.triples, b.hr, b.rbi, b.bb, b.so, b.hbp, b.sb, b.cs, b.sf,
                      b.entered, b.fo, b.po, b.a, b.e, b.oaa, b.fld, b.rng, b.arm, b.frm),
           "batting line");
    // Clears the totals and sums them again from all lines, so the order of adding does not
    // matter.
    run_ok(recount_box_totals(db), "box totals");
}

// A `seq` of 0 marks a start in the totals: two lines of one program in a year, with `seq` 0 and
// 1, give p_lines 2 and p_starts 1.
struct Pitch {
    std::int64_t game = 0;
    std::int64_t player = 0;
    std::int64_t program = 0;
    std::int32_t seq = 0;
    std::uint32_t outs = 0, bf = 0, pitches = 0, h = 0, r = 0, er = 0, bb = 0, so = 0, hbp = 0,
                  hr = 0;
    std::optional<std::string> decision = std::nullopt;
    std::int64_t def = 0;  // thousandths
};

inline void add_pitch(Db& db, const Pitch& p) {
    run_ok(db.execute("INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, "
                      "pitches, h, r, er, bb, so, hbp, hr, decision, def) VALUES (?1, ?2, ?3, ?4, "
                      "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
                      p.game, p.player, p.program, p.seq, p.outs, p.bf, p.pitches, p.h, p.r, p.er,
                      p.bb, p.so, p.hbp, p.hr, p.decision, p.def),
           "pitching line");
    // Batting and pitching share one team row per program and year, so these sums go into the row
    // batting made, or into a new one if there is no batting.
    run_ok(recount_box_totals(db), "box totals");
}

}  // namespace tp::test
