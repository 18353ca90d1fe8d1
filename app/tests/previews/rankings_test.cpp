// The preseason rankings step: a fresh built-in world ranked whole and once,
// nothing outside the preseason or over a ranked year, the order by poll
// score, the stored tenths, and a failure at any statement that leaves the
// year unranked for the next open to rank whole.
#include "previews/rankings.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "lib/id_values.hpp"
#include "previews/team_strength.hpp"
#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

constexpr std::uint64_t kSeed = 0x9e11e5;

std::int64_t rows_of(Db& db, std::int64_t year) {
    return *db.one<std::int64_t>("SELECT COUNT(*) FROM preseason_rankings WHERE year = ?1", year);
}

const Db& builtin_world() {
    static const Db db = world_save(kSeed);
    return db;
}

TEST(PreseasonRankings, a_fresh_world_ranks_every_rostered_program_once) {
    Db db = copy_of(builtin_world());
    ASSERT_TRUE(ensure_preseason_rankings(db));
    const auto programs =
        count_of(db, "SELECT COUNT(DISTINCT program_id) FROM players WHERE status = 'rostered'");
    ASSERT_GT(programs, 300);
    EXPECT_EQ(rows_of(db, 2027), programs);
    // Ranks 1 to N without a gap or a shared place.
    EXPECT_EQ(count_of(db, "SELECT COUNT(DISTINCT rank) FROM preseason_rankings"), programs);
    EXPECT_EQ(count_of(db, "SELECT MIN(rank) FROM preseason_rankings"), 1);
    EXPECT_EQ(count_of(db, "SELECT MAX(rank) FROM preseason_rankings"), programs);
    // The stored power is the units' weighted mean, in tenths.
    const UnitsMap units = *team_strengths(db, std::nullopt);
    for (const auto& [id, u] : units) {
        const auto power =
            db.one<std::int64_t>("SELECT power FROM preseason_rankings WHERE program_id = ?1", id);
        ASSERT_TRUE(power);
        EXPECT_EQ(*power, stored_tenths(team_power(u))) << id;
    }

    // A second run writes nothing.
    const auto before = dump_tables(db);
    ASSERT_TRUE(ensure_preseason_rankings(db));
    EXPECT_EQ(dump_tables(db), before);
}

TEST(PreseasonRankings, other_phases_and_ranked_years_write_nothing) {
    Db db = copy_of(builtin_world());
    ASSERT_TRUE(db.execute("UPDATE game SET phase = 'regular_season' WHERE id = 1"));
    ASSERT_TRUE(ensure_preseason_rankings(db));
    EXPECT_EQ(rows_of(db, 2027), 0);

    // One row of the year is enough to leave it as it is.
    ASSERT_TRUE(db.execute("UPDATE game SET phase = 'preseason' WHERE id = 1"));
    ASSERT_TRUE(db.execute("INSERT INTO preseason_rankings VALUES (2027, 1, 1, 500, 1, 2, 3, 4)"));
    ASSERT_TRUE(ensure_preseason_rankings(db));
    EXPECT_EQ(rows_of(db, 2027), 1);
}

TEST(PreseasonRankings, a_failure_at_any_statement_leaves_the_year_unranked) {
    const auto nth = sweep_faults(
        builtin_world(), [](Db& d) { return ensure_preseason_rankings(d); }, "preseason rankings",
        {// The inserts: a sample is enough.
         .next = [](std::uint64_t n) { return n > 20 ? n + 38 : n + 1; },
         .failed =
             [](Db& copy, const Error&, std::uint64_t n) {
                 // The next run ranks the year whole.
                 ASSERT_TRUE(ensure_preseason_rankings(copy)) << "statement " << n;
                 EXPECT_GT(rows_of(copy, 2027), 300) << "statement " << n;
             }});
    EXPECT_GT(nth, 300u);  // every insert was reached
}

TEST(PreseasonRankings, the_poll_score_orders_and_ties_go_to_the_lower_id) {
    std::vector<RankingCandidate> c = {
        {3, {}, 50.3, 50.3}, {7, {}, 49.9736, 50.7736}, {9, {}, 48.0, 50.3},
        {2, {}, 40.0, -0.0}, {1, {}, 40.0, 0.0},
    };
    sort_candidates(c);
    std::vector<std::int64_t> order;
    for (const auto& x : c)
        order.push_back(x.program_id);
    EXPECT_EQ(order, (std::vector<std::int64_t>{7, 3, 9, 1, 2}));
}

TEST(PreseasonRankings, prestige_moves_the_order_never_the_stored_power) {
    // At prestige 50 everywhere the order is the power's.
    Db level = copy_of(builtin_world());
    ASSERT_TRUE(level.execute("UPDATE programs SET prestige = 50"));
    ASSERT_TRUE(ensure_preseason_rankings(level));
    EXPECT_EQ(count_of(level,
                       "SELECT COUNT(*) FROM preseason_rankings a JOIN preseason_rankings b "
                       "ON b.rank = a.rank + 1 WHERE b.power > a.power"),
              0);
    const auto mid = *level.one<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
        "SELECT program_id, rank, power FROM preseason_rankings WHERE rank = 150");

    // Prestige 99 lifts one program by 1.96 points of poll score.
    Db lifted = copy_of(builtin_world());
    ASSERT_TRUE(lifted.execute("UPDATE programs SET prestige = 50"));
    ASSERT_TRUE(
        lifted.execute("UPDATE programs SET prestige = 99 WHERE id = ?1", std::get<0>(mid)));
    ASSERT_TRUE(ensure_preseason_rankings(lifted));
    const auto now = *lifted.one<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT rank, power FROM preseason_rankings WHERE program_id = ?1", std::get<0>(mid));
    EXPECT_LT(std::get<0>(now), std::get<1>(mid));
    EXPECT_EQ(std::get<1>(now), std::get<2>(mid));
    // It passed exactly the programs whose power is less than 1.96 above its own.
    EXPECT_EQ(std::get<0>(now),
              1 + count_of(lifted, fmt::format("SELECT COUNT(*) FROM preseason_rankings WHERE "
                                               "program_id != {} AND power > {}",
                                               std::get<0>(mid), std::get<2>(mid) + 20)));
}

TEST(StoredTenths, rounds_halves_away_from_zero_and_saturates) {
    struct Row {
        double points;
        std::int64_t tenths;
    };
    const Row rows[] = {
        {52.25, 523},
        {52.249, 522},
        {-0.25, -3},
        {50.0, 500},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(stored_tenths(r.points), r.tenths) << r.points;
}

TEST(CollectIdValues, a_repeated_key_keeps_the_last_value_and_a_null_fails) {
    Db db = memory_save();
    Stmt pairs = *db.prepare("SELECT 1, 10 UNION ALL SELECT 1, 20");
    EXPECT_EQ(*collect_id_values(pairs), (IdValues{{1, 20}}));
    for (const char* sql : {"SELECT 1, NULL", "SELECT NULL, 1", "SELECT 1, 'x'"}) {
        Stmt bad = *db.prepare(sql);
        auto r = collect_id_values(bad);
        ASSERT_FALSE(r) << sql;
        EXPECT_EQ(r.error().kind, ErrorKind::Damaged) << sql;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

#include <filesystem>

#include "support/league_fixture.hpp"
#include "support/temp_folder.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;
using namespace tp::test;

std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(PreseasonRankings, a_creation_failing_in_the_rankings_leaves_no_save) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    const auto create = [&](std::uint64_t nth) {
        return prepare_new_save(folder, "Ranked", twelve_universe(), small_rules(), kSeed, nth);
    };
    // The first statement count that no longer fails: creation runs to its end.
    std::uint64_t failing = 1, done = 1;
    while (!create(done)) {
        failing = done;
        done *= 2;
    }
    fs::remove_all(folder);
    while (done - failing > 1) {
        const std::uint64_t mid = failing + (done - failing) / 2;
        if (create(mid)) {
            done = mid;
            fs::remove_all(folder);
        } else {
            failing = mid;
        }
    }
    // The rankings step runs near the end, before the log is written back:
    // a failure anywhere in it leaves nothing behind.
    for (std::uint64_t nth = done > 60 ? done - 60 : 1; nth < done; ++nth) {
        EXPECT_FALSE(create(nth)) << "statement " << nth;
        EXPECT_EQ(files_in(folder), 0u) << "statement " << nth;
        EXPECT_TRUE(list_saves(folder)->empty()) << "statement " << nth;
    }
    auto made = create(0);
    ASSERT_TRUE(made) << made.error().text();
    EXPECT_EQ(*made->save.conn.one<std::int64_t>("SELECT COUNT(*) FROM preseason_rankings"), 12);
}

TEST(PreseasonRankings, opening_a_preseason_save_without_rankings_ranks_its_year) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    {
        auto made = prepare_new_save(folder, "Open", twelve_universe(), small_rules(), kSeed);
        ASSERT_TRUE(made) << made.error().text();
        ASSERT_TRUE(made->save.conn.execute("DELETE FROM preseason_rankings"));
    }
    auto opened = prepare_open_save(folder, "open");
    ASSERT_TRUE(opened) << opened.error().text();
    EXPECT_EQ(*opened->save.conn.one<std::int64_t>("SELECT COUNT(*) FROM preseason_rankings"), 12);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
