// The opening of a recruit class on the twelve-program league: its size from
// the open roster spots, stars by bands, frozen ranks, identical rows for the
// same seed, the calendar, and the ranks the repair on open puts back.
#include "recruiting/world/class_opening.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/world/world.hpp"
#include "store/game_row.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"
#include "year/repairs.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc1a55e5;
constexpr std::int64_t kYear = 2027;

using test::count_of;
using test::error_text;
using test::exec_ok;

// The league as the move into recruiting finds it: seniors gone.
Db league_after_departures(std::uint64_t seed = kSeed) {
    Db db = test::world_save(seed, test::twelve_universe(), kYear);
    exec_ok(db, "UPDATE game SET phase = 'recruiting' WHERE id = 1");
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    return db;
}

std::int64_t open_spots(Db& db) {
    return count_of(db,
                    "SELECT SUM(MAX(0, p.roster_limit - (SELECT COUNT(*) FROM players x WHERE "
                    "x.program_id = p.id AND x.status = 'rostered'))) FROM programs p");
}

std::int64_t class_size(Db& db) {
    return count_of(db,
                    "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND status = 'recruit'");
}

void open_ok(Db& db, std::uint64_t seed = kSeed) {
    auto r = test::in_transaction(db, open_recruiting_class, seed, kYear);
    ASSERT_TRUE(r) << error_text(r);
}

TEST(StarsForPlace, bands_round_half_away_from_zero) {
    // n = 10: the bands end at 0, 1, 4 (3.5) and 7.
    std::vector<int> ten;
    for (std::size_t p = 0; p < 10; ++p)
        ten.push_back(stars_for_place(p, 10));
    EXPECT_EQ(ten, (std::vector<int>{4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));
    // n = 100: 3 five-stars, 9 four, 23 three, 35 two, 30 one.
    std::map<int, int> hundred;
    for (std::size_t p = 0; p < 100; ++p)
        ++hundred[stars_for_place(p, 100)];
    EXPECT_EQ(hundred, (std::map<int, int>{{5, 3}, {4, 9}, {3, 23}, {2, 35}, {1, 30}}));
    // n = 50: 0.03 x 50 = 1.5 rounds up to 2 five-stars.
    EXPECT_EQ(stars_for_place(1, 50), 5);
    EXPECT_EQ(stars_for_place(2, 50), 4);
    EXPECT_EQ(stars_for_place(0, 1), 2);  // 0.7 rounds to 1: the lone recruit gets two
}

TEST(OpenRecruitingClass, the_class_is_a_quarter_larger_than_the_open_spots) {
    Db db = league_after_departures();
    const std::int64_t open = open_spots(db);
    ASSERT_GT(open, 0);
    open_ok(db);
    EXPECT_EQ(class_size(db), static_cast<std::int64_t>(std::round(1.25 * open)));
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND (stars IS NULL "
                       "OR program_id IS NOT NULL)"),
              0);
    EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 1);
    EXPECT_EQ(count_of(db, "SELECT signing_wave FROM game"), 0);
}

TEST(OpenRecruitingClass, halves_round_up_and_no_spot_means_no_class) {
    const struct {
        std::int64_t open;
        std::int64_t size;
    } cases[] = {{0, 0}, {2, 3}, {1, 1}, {6, 8}};
    for (const auto& c : cases) {
        Db db = league_after_departures();
        exec_ok(db,
                "UPDATE programs SET roster_limit = (SELECT COUNT(*) FROM players x WHERE "
                "x.program_id = programs.id AND x.status = 'rostered')");
        exec_ok(db, fmt::format("UPDATE programs SET roster_limit = roster_limit + {} WHERE id = 3",
                                c.open));
        exec_ok(db, "UPDATE game SET recruiting_week = 0, signing_wave = 9 WHERE id = 1");
        ASSERT_EQ(open_spots(db), c.open);
        open_ok(db);
        EXPECT_EQ(class_size(db), c.size) << c.open;
        EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 1) << c.open;
        EXPECT_EQ(count_of(db, "SELECT signing_wave FROM game"), 0) << c.open;
    }
}

TEST(OpenRecruitingClass, rows_carry_one_rating_set_and_ranks) {
    Db db = league_after_departures();
    open_ok(db);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND position IN "
                       "('SP', 'RP') AND (contact IS NOT NULL OR power IS NOT NULL OR eye IS "
                       "NOT NULL OR speed IS NOT NULL OR c_glove IS NOT NULL OR if_glove IS "
                       "NOT NULL OR of_glove IS NOT NULL OR arm IS NOT NULL OR stamina IS "
                       "NULL OR iq IS NULL)"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND position NOT IN "
                       "('SP', 'RP') AND (stamina IS NOT NULL OR fastball IS NOT NULL OR "
                       "offspeed IS NOT NULL OR control IS NOT NULL OR iq IS NOT NULL OR "
                       "contact IS NULL OR arm IS NULL)"),
              0);
    EXPECT_GT(
        count_of(db, "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND position = 'RP'"), 0);

    // The stored ranks are those of the ranking over the stored class.
    auto recruits = load_class_recruits(db, kYear);
    ASSERT_TRUE(recruits) << error_text(recruits);
    const RecruitRanks ranks = rank_recruits(kSeed, *recruits);
    using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::string>;
    auto stored = db.all<Row>(
        "SELECT national_rank, position_rank, recruit_position, position FROM players WHERE "
        "hs_class = 2027 ORDER BY id");
    ASSERT_TRUE(stored) << error_text(stored);
    ASSERT_EQ(stored->size(), recruits->size());
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const auto& [national, position_rank, recruit_position, position] = (*stored)[i];
        EXPECT_EQ(national, ranks.national[i]);
        EXPECT_EQ(position_rank, ranks.position[i]);
        EXPECT_EQ(recruit_position, position);
    }
    // Ranks 1..n, and stars never rise down the national order.
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(DISTINCT national_rank) FROM players WHERE hs_class = "
                       "2027 AND national_rank BETWEEN 1 AND " +
                           std::to_string(recruits->size())),
              static_cast<std::int64_t>(recruits->size()));
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players a JOIN players b ON a.hs_class = 2027 AND "
                       "b.hs_class = 2027 AND a.national_rank < b.national_rank AND a.stars < "
                       "b.stars"),
              0);
}

TEST(OpenRecruitingClass, the_same_seed_and_year_give_the_same_class) {
    Db a = league_after_departures();
    Db b = league_after_departures();
    open_ok(a);
    open_ok(b);
    EXPECT_EQ(test::dump_tables(a), test::dump_tables(b));
    Db c = league_after_departures();
    open_ok(c, kSeed + 1);
    auto class_rows = [](Db& db) {
        return db.all<std::string>(
            "SELECT first_name || last_name || position || stars FROM players WHERE hs_class = "
            "2027 ORDER BY id");
    };
    EXPECT_NE(*class_rows(a), *class_rows(c));
}

TEST(OpenRecruitingClass, a_failed_move_into_recruiting_changes_nothing) {
    Db db = league_after_departures();
    exec_ok(db, "UPDATE game SET phase = 'roster_attrition' WHERE id = 1");
    const auto n = test::sweep_faults(
        db, [](Db& d) { return advance_phase(d); }, "into recruiting");
    Db moved = test::copy_of(db);
    ASSERT_TRUE(advance_phase(moved));
    EXPECT_EQ(count_of(moved, "SELECT recruiting_week FROM game"), 1);
    // Every recruit's row (several a statement) and rank (one each, a class
    // of five recruits for four open spots) were in reach of the sweep.
    EXPECT_GT(n, static_cast<std::uint64_t>(open_spots(db)) * 5 / 4);
}

// The overall at his position of each player the filter picks: their mean
// and spread.
struct Overalls {
    std::size_t n = 0;
    double mean = 0.0;
    double sd = 0.0;
};

Overalls overalls(Db& db, std::string_view where) {
    auto s = db.prepare(fmt::format(
        "SELECT position, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, stamina, "
        "fastball, offspeed, control, iq FROM players WHERE {}",
        where));
    if (!s) {
        ADD_FAILURE() << error_text(s);
        return {};
    }
    std::vector<double> values;
    while (*s->step()) {
        const Position position = *stored_position(*s->get<std::string>(0));
        values.push_back(overall_rating(position, *read_ratings(*s, 1, position)));
    }
    Overalls out;
    out.n = values.size();
    if (values.empty()) return out;
    for (double v : values)
        out.mean += v;
    out.mean /= static_cast<double>(out.n);
    for (double v : values)
        out.sd += (v - out.mean) * (v - out.mean);
    out.sd = std::sqrt(out.sd / static_cast<double>(out.n));
    return out;
}

// A recruit's quality is 44 + 7 x a normal draw and a program's fill-ins
// 34 + 0.08 x prestige + 4 x one, so even the most prestigious program fills
// its roster with players weaker than the class on average. A large class
// (every program short by hundreds) puts the sampling error near a tenth.
TEST(RecruitQuality, a_class_centres_on_44_with_spread_7_and_fill_ins_stay_below_it) {
    Db db = league_after_departures();
    const struct {
        std::int64_t program;
        std::int64_t prestige;
    } fills[] = {{1, 0}, {2, 25}, {3, 50}, {4, 75}, {5, 90}, {6, 99}};
    exec_ok(db, "UPDATE programs SET roster_limit = roster_limit + 400");
    for (const auto& f : fills)
        exec_ok(db, fmt::format("UPDATE programs SET prestige = {} WHERE id = {}", f.prestige,
                                f.program));
    open_ok(db);

    const Overalls recruits = overalls(db, "hs_class = 2027 AND status = 'recruit'");
    ASSERT_GT(recruits.n, 5000u);
    const double n = static_cast<double>(recruits.n);
    EXPECT_NEAR(recruits.mean, 44.0, 3.0 * 7.0 / std::sqrt(n));
    // Rounding each rating to whole points widens the spread by a hair.
    EXPECT_NEAR(recruits.sd, 7.0, 3.0 * 7.0 / std::sqrt(2.0 * n) + 0.05);

    // Nobody signed: the close fills every roster from scratch.
    const GameRow game = *load_game_row(db);
    auto closed = test::in_transaction(db, close_recruiting_class, game);
    ASSERT_TRUE(closed) << error_text(closed);
    for (const auto& f : fills) {
        const Overalls fill = overalls(
            db,
            fmt::format("hs_class = 2027 AND status = 'rostered' AND program_id = {}", f.program));
        SCOPED_TRACE(fmt::format("prestige {}: {} fill-ins, mean {:.2f}, sd {:.2f}", f.prestige,
                                 fill.n, fill.mean, fill.sd));
        ASSERT_GT(fill.n, 400u);
        const double centre = 34.0 + 0.08 * static_cast<double>(f.prestige);
        EXPECT_NEAR(fill.mean, centre, 3.0 * 4.0 / std::sqrt(static_cast<double>(fill.n)));
        EXPECT_LT(fill.mean, recruits.mean - 1.5);
    }
}

TEST(RepairRecruitRanks, a_class_without_ranks_gets_them_and_nothing_else_changes) {
    Db db = league_after_departures();
    open_ok(db);
    auto settled = repair_save(db);  // a save as any open leaves it
    ASSERT_TRUE(settled) << error_text(settled);
    const auto opened = test::dump_tables(db);

    exec_ok(db,
            "UPDATE players SET national_rank = NULL, position_rank = NULL, recruit_position "
            "= NULL WHERE hs_class = 2027");
    auto repaired = repair_save(db);
    ASSERT_TRUE(repaired) << error_text(repaired);
    EXPECT_EQ(test::dump_tables(db), opened);

    // One recruit without a rank is enough for the whole class to be ranked
    // again; a class of another year is left alone.
    exec_ok(db, "UPDATE players SET national_rank = NULL WHERE id = (SELECT MAX(id) FROM players)");
    exec_ok(db,
            "UPDATE players SET hs_class = 2026, national_rank = NULL WHERE id = (SELECT "
            "MIN(id) FROM players WHERE hs_class = 2027)");
    const auto old_class = test::dump_tables(db)["players"];
    ASSERT_TRUE(repair_save(db));
    auto tables = test::dump_tables(db);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND national_rank "
                       "IS NULL"),
              0);
    EXPECT_EQ(count_of(db,
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2026 AND national_rank "
                       "IS NULL AND stars IS NOT NULL"),
              1);
    EXPECT_NE(tables["players"], old_class);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
