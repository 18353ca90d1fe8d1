// Two small programs in a save, built row by row so every number is known:
// program 1 with hitters 101..112 and pitchers 201..210, program 2 with
// hitters 301..312 and pitchers 401..410, program 3 with nobody. The first
// nine hitters hold C..DH in position order, then a second catcher, a
// shortstop and a centre fielder; the pitchers are five SP then five RP.
// Ratings follow a fixed formula, so a roster can also be built by hand.
// Helpers add played games with box lines and store lineup cards.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sim/condition.hpp"
#include "lib/db.hpp"
#include "lineup/cards.hpp"
#include "support/save_test_support.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

inline constexpr std::uint64_t kTeamSeed = 0x7ea3f1e1d;
inline constexpr std::int64_t kTeamYear = 2027;
inline constexpr std::size_t kFixtureHitters = 12;
inline constexpr std::size_t kFixturePitchers = 10;

inline constexpr std::array<Position, kFixtureHitters> kFixtureHitterPositions = {
    Position::C,     Position::First, Position::Second, Position::Short,
    Position::Third, Position::Left,  Position::Center, Position::Right,
    Position::DH,    Position::C,     Position::Short,  Position::Center};

inline std::int64_t fixture_hitter_id(std::int64_t program, std::size_t k) {
    return 200 * program - 99 + static_cast<std::int64_t>(k);  // 101.., 301..
}
inline std::int64_t fixture_pitcher_id(std::int64_t program, std::size_t k) {
    return 200 * program + 1 + static_cast<std::int64_t>(k);  // 201.., 401..
}

// A rating in tenths, 300..799, different for every player and column.
inline std::int64_t fixture_tenths(std::int64_t id, std::size_t column) {
    return 300 + (id * 37 + static_cast<std::int64_t>(column) * 53 + id * id % 11) % 500;
}

inline Hand fixture_bats(std::size_t k) {
    return std::array{Hand::R, Hand::L, Hand::S}[k % 3];
}
inline Hand fixture_throws(std::size_t k) {
    return k % 4 == 1 ? Hand::L : Hand::R;
}

// The roster of program 1 or 2 exactly as the loader should build it.
inline TeamRoster hand_roster(std::int64_t program) {
    TeamRoster r;
    for (std::size_t k = 0; k < kFixtureHitters; ++k) {
        Hitter h;
        h.id = fixture_hitter_id(program, k);
        h.listed = kFixtureHitterPositions[k];
        h.bats = fixture_bats(k);
        for (std::size_t c = 0; c < h.ratings.size(); ++c)
            h.ratings[c] = static_cast<double>(fixture_tenths(h.id, c)) / 10.0;
        r.hitters.push_back(h);
    }
    for (std::size_t k = 0; k < kFixturePitchers; ++k) {
        Pitcher p;
        p.id = fixture_pitcher_id(program, k);
        p.listed = k < 5 ? Position::SP : Position::RP;
        p.throws = fixture_throws(k);
        for (std::size_t c = 0; c < p.ratings.size(); ++c)
            p.ratings[c] = static_cast<double>(fixture_tenths(p.id, 8 + c)) / 10.0;
        r.pitchers.push_back(p);
    }
    return r;
}

inline void insert_player(Db& db, std::int64_t id, std::int64_t program, std::string_view position,
                          std::string_view bats, std::string_view throws,
                          std::string_view status = "rostered") {
    const bool pitcher = position == "SP" || position == "RP";
    std::array<std::optional<std::int64_t>, 13> r{};
    for (std::size_t c = 0; c < r.size(); ++c)
        if (pitcher == (c >= 8)) r[c] = fixture_tenths(id, c);
    auto ok = db.execute(
        "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
        "throws, hs_class, hometown, home_state, home_lat, home_lon, contact, power, eye, speed, "
        "c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq) "
        "VALUES (?1, ?2, ?3, 'First', 'Last', ?4, ?5, ?6, 2025, 'Town', 'ST', 30.0, -90.0, ?7, "
        "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
        id, program, status, position, bats, throws, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7],
        r[8], r[9], r[10], r[11], r[12]);
    ASSERT_TRUE(ok) << ok.error().text();
}

inline void add_fixture_program(Db& db, std::int64_t program) {
    for (std::size_t k = 0; k < kFixtureHitters; ++k)
        insert_player(db, fixture_hitter_id(program, k), program,
                      position_text(kFixtureHitterPositions[k]), hand_text(fixture_bats(k)),
                      hand_text(fixture_throws(k)));
    for (std::size_t k = 0; k < kFixturePitchers; ++k)
        insert_player(db, fixture_pitcher_id(program, k), program, k < 5 ? "SP" : "RP", "R",
                      hand_text(fixture_throws(k)));
}

inline Db team_save(std::uint64_t seed = kTeamSeed) {
    Db db = memory_save();
    insert_game_row(db, seed, kTeamYear, "regular_season");
    exec_ok(db, "INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA')");
    for (int p = 1; p <= 3; ++p) {
        auto ok = db.execute(
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit) VALUES (?1, 1, ?2, 'Owls', 'Town', 'ST', 30.0, -90.0, 50, 35)",
            p, fmt::format("School {}", p));
        EXPECT_TRUE(ok) << ok.error().text();
    }
    add_fixture_program(db, 1);
    add_fixture_program(db, 2);
    return db;
}

// A game between programs 1 and 2 unless told otherwise; unplayed when
// `played` is false.
struct GameOptions {
    bool played = true;
    std::int64_t home = 1;
    std::int64_t away = 2;
    std::string_view stage = "regular";
    std::int64_t year = kTeamYear;
};

inline void add_game(Db& db, std::int64_t id, std::int32_t day, const GameOptions& g = {}) {
    auto ok = db.execute(
        "INSERT INTO games (id, year, day, stage, home_id, away_id, home_runs, away_runs) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
        id, g.year, day, g.stage, g.home, g.away,
        g.played ? std::optional<std::int64_t>(3) : std::nullopt);
    ASSERT_TRUE(ok) << ok.error().text();
}

// Where the game finds a player's lines of a year, kept beside each line.
inline void add_box_year(Db& db, std::int64_t game, std::int64_t player) {
    auto ok = db.execute(
        "INSERT OR IGNORE INTO player_box_years (player_id, year, program_id) "
        "SELECT ?2, year, (SELECT program_id FROM players WHERE id = ?2) FROM games WHERE id = ?1",
        game, player);
    ASSERT_TRUE(ok) << ok.error().text();
}

inline void add_batting(Db& db, std::int64_t game, std::int64_t player, std::int64_t slot,
                        std::string_view position,
                        std::optional<std::string_view> entered = std::nullopt) {
    auto ok = db.execute(
        "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, r, h, "
        "doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered) "
        "VALUES (?1, ?2, (SELECT program_id FROM players WHERE id = ?2), ?3, ?4, "
        "4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, ?5)",
        game, player, slot, position, entered);
    ASSERT_TRUE(ok) << ok.error().text();
    add_box_year(db, game, player);
}

inline void add_pitching(Db& db, std::int64_t game, std::int64_t player, std::int64_t seq,
                         std::int64_t pitches) {
    auto ok = db.execute(
        "INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, h, r, "
        "er, bb, so, hbp, hr) VALUES (?1, ?2, (SELECT program_id FROM players WHERE id = ?2), ?3, "
        "9, 12, ?4, 3, 1, 1, 1, 2, 0, 0)",
        game, player, seq, pitches);
    ASSERT_TRUE(ok) << ok.error().text();
    add_box_year(db, game, player);
}

// The first game id from `from` on whose daily roll for the player is `roll`
// (0..100), so a test can place a game of a known load.
inline std::int64_t game_with_roll(std::int64_t player, std::uint32_t roll, std::int64_t from,
                                   std::uint64_t seed = kTeamSeed) {
    for (std::int64_t id = from;; ++id)
        if (seeded_day_roll(0, std::nullopt, true, seed, id, player).load == 50 + roll) return id;
}

// A good card for program 1 or 2: the first nine hitters at their listed
// positions in roster order, SPs 1-4 in the rotation, the first two RPs
// closing and setting up, the spare catcher, shortstop and centre fielder
// backing up their spots.
inline Card fixture_card(std::int64_t program) {
    Card c;
    for (std::size_t k = 0; k < 9; ++k)
        c.order.push_back(Slot{fixture_hitter_id(program, k), kFixtureHitterPositions[k]});
    for (std::size_t k = 0; k < 4; ++k)
        c.rotation.push_back(fixture_pitcher_id(program, k));
    c.closer = fixture_pitcher_id(program, 5);
    c.setup = fixture_pitcher_id(program, 6);
    c.depth = {Depth{Position::C, fixture_hitter_id(program, 9), 70},
               Depth{Position::Short, fixture_hitter_id(program, 10), 60},
               Depth{Position::Center, fixture_hitter_id(program, 11), 60}};
    return c;
}

// Stores the card's rows as the lineup screen would.
inline void store_card(Db& db, std::int64_t program, const Card& card) {
    auto row = [&](std::string_view kind, std::size_t slot, std::int64_t player,
                   std::optional<std::string_view> position) {
        auto ok = db.execute(
            "INSERT INTO lineup_cards (program_id, kind, slot, player_id, position) "
            "VALUES (?1, ?2, ?3, ?4, ?5)",
            program, kind, static_cast<std::int64_t>(slot), player, position);
        ASSERT_TRUE(ok) << ok.error().text();
    };
    for (std::size_t i = 0; i < card.order.size(); ++i)
        row("order", i, card.order[i].player_id, position_text(card.order[i].position));
    for (std::size_t i = 0; i < card.rotation.size(); ++i)
        row("rotation", i, card.rotation[i], std::nullopt);
    if (card.closer) row("closer", 0, *card.closer, std::nullopt);
    if (card.setup) row("setup", 0, *card.setup, std::nullopt);
    for (const Depth& d : card.depth) {
        auto ok = db.execute(
            "INSERT INTO depth_charts (program_id, position, player_id, rest_below) "
            "VALUES (?1, ?2, ?3, ?4)",
            program, position_text(d.position), d.backup, static_cast<std::int64_t>(d.rest_below));
        ASSERT_TRUE(ok) << ok.error().text();
    }
}

}  // namespace tp::test
