// RPI moves: which weeks have them, which games count, who is listed, and
// the answer's key order; over the built-in league's whole regular season,
// every week ranks everyone and each week starts where the last one ended.
#include "season/rpi_moves.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/postseason/rpi.hpp"
#include "lib/json.hpp"
#include "support/league_fixture.hpp"
#include "support/regular_season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kYear = 2027;

std::vector<RpiMove> moves_of(Db& db, std::int32_t week) {
    auto m = rpi_moves(db, kYear, week);
    EXPECT_TRUE(m) << m.error().text();
    return m ? std::move(*m) : std::vector<RpiMove>{};
}

void add_game(Db& db, std::int32_t day, std::int64_t home, std::int64_t away,
              std::optional<std::int32_t> home_runs, std::optional<std::int32_t> away_runs,
              std::string_view stage = "regular") {
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, home_id, away_id, home_runs, away_runs) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        kYear, day, stage, home, away, home_runs, away_runs);
    ASSERT_TRUE(r) << r.error().text();
}

TEST(RpiMoves, a_week_counts_finished_regular_season_games_through_it) {
    Db db = test::world_save(0x4b1, test::twelve_universe());
    add_game(db, 1, 1, 2, 5, 2);
    add_game(db, 2, 5, 6, 3, 3);  // a tie goes to the visitors
    add_game(db, 6, 3, 4, 1, 0);
    // Week 2: program 7 plays its first game.
    add_game(db, 8, 7, 1, 4, 0);
    add_game(db, 13, 2, 3, 2, 1);
    // Never counted: a postseason game, an unplayed game, and week 3.
    add_game(db, 9, 1, 2, 0, 9, "conference");
    add_game(db, 10, 4, 1, std::nullopt, std::nullopt);
    add_game(db, 14, 1, 3, 0, 9);

    const std::vector<RpiMove> moves = moves_of(db, 2);
    std::map<std::int64_t, RpiMove> by_id;
    for (const RpiMove& m : moves)
        by_id.emplace(m.program_id, m);
    // Program 7 is ranked among everyone but has no earlier rank to move from.
    EXPECT_EQ(by_id.size(), 6u);
    EXPECT_FALSE(by_id.contains(7));
    // The same games in the order they were stored, by hand.
    const std::vector<TeamGame> week_one = {{1, 2, true, true},  {2, 1, false, false},
                                            {5, 6, false, true}, {6, 5, true, false},
                                            {3, 4, true, true},  {4, 3, false, false}};
    std::vector<TeamGame> through_week_two = week_one;
    through_week_two.insert(
        through_week_two.end(),
        {{7, 1, true, true}, {1, 7, false, false}, {2, 3, true, true}, {3, 2, false, false}});
    const RankMap ranks = rpi_ranks(through_week_two);
    const RankMap prior = rpi_ranks(week_one);
    for (const auto& [id, m] : by_id) {
        EXPECT_EQ(m.rank, static_cast<std::uint32_t>(ranks.at(id))) << id;
        EXPECT_EQ(m.prior, static_cast<std::uint32_t>(prior.at(id))) << id;
        EXPECT_EQ(m.school, *db.one<std::string>("SELECT school FROM programs WHERE id = ?1", id));
    }
    EXPECT_EQ(std::pair(by_id.at(1).w, by_id.at(1).l), std::pair(1u, 1u));
    EXPECT_EQ(std::pair(by_id.at(5).w, by_id.at(5).l), std::pair(0u, 1u));
    EXPECT_EQ(std::pair(by_id.at(6).w, by_id.at(6).l), std::pair(1u, 0u));
    EXPECT_EQ(std::pair(by_id.at(3).w, by_id.at(3).l), std::pair(1u, 1u));
    for (std::size_t i = 1; i < moves.size(); ++i)
        EXPECT_LT(moves[i - 1].rank, moves[i].rank);
}

TEST(RpiMoves, no_week_before_means_no_moves) {
    Db db = test::world_save(0x4b1, test::twelve_universe());
    for (const std::int32_t week : {2, 5})
        EXPECT_TRUE(moves_of(db, week).empty()) << "no games, week " << week;
    // Nothing played before week 2: week 2 has no earlier ranks, week 3 has.
    add_game(db, 7, 1, 2, 5, 2);
    add_game(db, 8, 3, 4, 5, 2);
    EXPECT_TRUE(moves_of(db, 2).empty());
    EXPECT_EQ(moves_of(db, 3).size(), 4u);
}

TEST(RpiMoves, the_answer_keeps_its_keys_in_order) {
    EXPECT_EQ(json::write(rpi_move_json({42, "Bay State", 17, 4, 3, 9})),
              R"({"program_id":42,"school":"Bay State","w":17,"l":4,"rank":3,"prior":9})");
}

// ---- The built-in league after its regular season ---------------------------

TEST(BuiltinSeasonRpiMoves, weeks_outside_two_to_fourteen_have_no_moves) {
    Db& db = test::builtin_regular_season();
    for (const std::int32_t week : {INT32_MIN, -1, 0, 1, 15, 16, INT32_MAX})
        EXPECT_TRUE(moves_of(db, week).empty()) << week;
}

TEST(BuiltinSeasonRpiMoves, every_week_ranks_everyone_from_where_the_last_week_ended) {
    Db& db = test::builtin_regular_season();
    const auto programs = *db.one<std::uint32_t>("SELECT COUNT(*) FROM programs");
    std::map<std::int64_t, std::uint32_t> last_ranks;
    for (std::int32_t week = 2; week <= 14; ++week) {
        const std::vector<RpiMove> moves = moves_of(db, week);
        ASSERT_EQ(moves.size(), programs) << week;
        for (std::uint32_t i = 0; i < programs; ++i) {
            const RpiMove& m = moves[i];
            EXPECT_EQ(m.rank, i + 1) << week;
            if (!last_ranks.empty()) {
                EXPECT_EQ(m.prior, last_ranks.at(m.program_id)) << week;
            }
            const auto played = *db.one<std::uint32_t>(
                "SELECT COUNT(*) FROM games WHERE year = ?1 AND stage = 'regular' AND day < ?2 "
                "AND home_runs IS NOT NULL AND (home_id = ?3 OR away_id = ?3)",
                kYear, 7 * week, m.program_id);
            EXPECT_EQ(m.w + m.l, played) << week << " " << m.program_id;
        }
        last_ranks.clear();
        for (const RpiMove& m : moves)
            last_ranks[m.program_id] = m.rank;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
