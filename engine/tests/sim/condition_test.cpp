/*
 * Pins hitter fatigue to exact numbers: a condition worked out from recent games, a random load
 * for a game, and the weekly starts that go with a rest line. The condition cases pass a
 * hand-written history straight in, while the load cases rebuild the generator from its key to
 * predict the draw. The weekly starts come from one table shared by the whole process, so the last
 * test has many threads ask for it together and then compares it with a separate build.
 */
#include "engine/sim/condition.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int32_t kDay = 30;

// The load is narrowed to eight bits, so a case must keep it within 0 to 255; the ones here stop
// at 150.
BattingAppearance start_at(std::int32_t day, Position p, int load) {
    return {day, static_cast<std::uint8_t>(load), p, true};
}

TEST(Condition, recent_games_wear_a_hitter_down) {
    struct Row {
        const char* name;
        std::vector<BattingAppearance> appearances;
        int condition;
    };
    // The loss grows with the load and fades with age. A catcher's start at load 100 costs 18 the
    // day after and the start before it adds 11, so two in a row leave 100 - 18 - 11 = 71. At load
    // 150 a start still costs 9 three days later and nothing after four.
    const Row rows[] = {
        {"no games", {}, 100},
        {"catcher started yesterday", {start_at(kDay - 1, Position::C, 100)}, 82},
        {"catcher started the last two days",
         {start_at(kDay - 1, Position::C, 100), start_at(kDay - 2, Position::C, 100)},
         71},
        {"heavy catcher start three days ago", {start_at(kDay - 3, Position::C, 150)}, 91},
        {"heavy catcher start four days ago", {start_at(kDay - 4, Position::C, 150)}, 100},
        {"a game today counts in full", {start_at(kDay, Position::Short, 100)}, 88},
        {"pinch hit today",
         {BattingAppearance{kDay, 150, std::nullopt, false}},
         97},  // 150 x 2 / 100
        {"DH started today", {start_at(kDay, Position::DH, 150)}, 91},
        {"infielder off the bench today",
         {BattingAppearance{kDay, 100, Position::Second, false}},
         96},
        {"a game after the day counts nowhere", {start_at(kDay + 1, Position::C, 150)}, 100},
        {"a game seven days back counts nowhere", {start_at(kDay - 7, Position::C, 150)}, 100},
        {"streak of six costs 25",
         {start_at(kDay - 1, Position::DH, 50), start_at(kDay - 2, Position::DH, 50),
          start_at(kDay - 3, Position::DH, 50), start_at(kDay - 4, Position::DH, 50),
          start_at(kDay - 5, Position::DH, 50), start_at(kDay - 6, Position::DH, 50)},
         75},
        {"heavy week cannot go below zero",
         {start_at(kDay, Position::C, 150), start_at(kDay, Position::C, 150),
          start_at(kDay, Position::C, 150)},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(condition_on_day(row.appearances, kDay), row.condition);
    }
}

TEST(Condition, daily_roll_is_keyed_by_seed_game_and_player_only) {
    for (std::int64_t player = 1; player <= 200; ++player) {
        // The two calls differ in day, position and start flag, so equal loads show that none of
        // these feeds the key.
        const BattingAppearance a = seeded_day_roll(3, Position::C, true, 77, 1234, player);
        const BattingAppearance b = seeded_day_roll(90, std::nullopt, false, 77, 1234, player);
        EXPECT_EQ(a.load, b.load);
        EXPECT_GE(a.load, 50);
        EXPECT_LE(a.load, 150);
        EXPECT_EQ(b.day, 90);
        EXPECT_EQ(b.position, std::nullopt);
        EXPECT_FALSE(b.started);
    }
    // Negative ids enter as their two's-complement bits.
    Rng rng = rng_from_key(seed_hash({77, kSaltDailyRoll, key_input(-5), key_input(-1)}));
    // The load is 50 plus one draw from 0 to 100. The key's order is part of the contract: seed,
    // salt, game, player.
    EXPECT_EQ(seeded_day_roll(0, std::nullopt, true, 77, -5, -1).load, 50 + rng_range(rng, 0, 100));
}

TEST(WeeklyStarts, rows_match_the_known_values) {
    const WeeklyStartsTable& table = weekly_starts_table();
    const auto row = [&](Position p) { return table[index_of(p)]; };

    for (int p = 0; p < kHitterPositionCount; ++p) {
        EXPECT_EQ(table[p][0], 4.0);
        for (int r = 1; r < kRestLineCount; ++r)
            EXPECT_LE(table[p][r], table[p][r - 1]);
    }
    for (int p = index_of(Position::First); p <= index_of(Position::Right); ++p)
        EXPECT_EQ(table[p], row(Position::First));

    const auto dh = row(Position::DH);
    for (int r = 0; r <= 95; ++r)
        EXPECT_EQ(dh[r], 4.0) << r;
    for (int r = 96; r <= 100; ++r)
        EXPECT_EQ(dh[r], 3.0) << r;

    const auto field = row(Position::First);
    for (int r = 0; r <= 89; ++r)
        EXPECT_EQ(field[r], 4.0) << r;
    EXPECT_EQ(field[90], 3.953125);
    for (int r = 96; r <= 100; ++r)
        EXPECT_EQ(field[r], 3.0) << r;

    const auto c = row(Position::C);
    for (int r = 0; r <= 45; ++r)
        EXPECT_EQ(c[r], 4.0) << r;
    EXPECT_EQ(c[46], 3.984375);
    EXPECT_EQ(c[75], 3.2734375);
    EXPECT_EQ(c[90], 2.453125);
    EXPECT_EQ(c[100], 2.0234375);
}

TEST(WeeklyStarts, rest_lines_above_100_read_as_100) {
    for (int p = 0; p < kHitterPositionCount; ++p) {
        const auto position = static_cast<Position>(p);
        EXPECT_EQ(weekly_starts(position, 200), weekly_starts(position, 100));
        EXPECT_EQ(weekly_starts(position, 46), weekly_starts_table()[p][46]);
    }
}

TEST(WeeklyStarts, is_built_once_when_many_threads_ask_at_once) {
    // ctest runs each test in its own process, so this is the first use there.
    constexpr int kThreads = 16;
    // Holds every thread until all sixteen have arrived, so that their requests overlap. Each then
    // writes its own slot of a vector sized beforehand, which needs no lock.
    std::latch go(kThreads);
    std::vector<const WeeklyStartsTable*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            seen[i] = &weekly_starts_table();
        });
    for (std::thread& t : threads)
        t.join();
    // Read after the joins and before the direct build below, so that build cannot enter the
    // count.
    EXPECT_EQ(weekly_starts_table_builds(), 1);
    for (const WeeklyStartsTable* t : seen)
        EXPECT_EQ(t, seen[0]);
    EXPECT_EQ(*seen[0], build_weekly_starts_table());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
