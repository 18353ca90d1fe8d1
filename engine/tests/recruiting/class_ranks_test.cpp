// The recruits' national and position ranks and the programs' class table.
#include "engine/recruiting/class_ranks.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/recruiting/fog.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc1a55;

ClassRecruit recruit(std::int64_t id, std::uint8_t stars, std::int32_t ovr,
                     Position position = Position::C) {
    ClassRecruit r;
    r.id = id;
    r.first_name = "First" + std::to_string(id);
    r.last_name = "Last";
    r.stars = stars;
    r.ovr = ovr;
    r.position = position;
    return r;
}

// An id whose noise drops an overall of 50 by exactly `drop`.
std::int64_t id_with_drop(std::int32_t drop, std::int64_t from) {
    for (std::int64_t id = from; id < from + 100000; ++id)
        if (noisy_estimate(kSeed, id, 50) == 50 - drop) return id;
    // ADD_FAILURE records the failure without returning, which a helper with a return value needs:
    // the fatal ASSERT macros work only in void functions.
    ADD_FAILURE() << "no id drops " << drop;
    return 0;
}

TEST(RankRecruits, stars_then_estimate_then_id) {
    // Overalls of 80 and more are all estimated at 70: ranked by id.
    const std::vector<ClassRecruit> stars_only = {recruit(9, 4, 95), recruit(4, 4, 80),
                                                  recruit(6, 4, 88), recruit(2, 5, 30),
                                                  recruit(1, 3, 99)};
    const RecruitRanks r = rank_recruits(kSeed, stars_only);
    // Ranks stand in the order of the input, not in ranked order. Recruit 2 is first on five stars
    // despite his 30, then 4, 6 and 9 follow by id, and recruit 1 is last on three stars despite
    // his 99.
    EXPECT_EQ(r.national, (std::vector<std::int64_t>{4, 2, 3, 1, 5}));
    EXPECT_EQ(r.position, r.national);  // all catchers

    // 25 less 8 and 18 less anything both land on 20: then the lower id.
    const std::int64_t a = id_with_drop(8, 1000);
    // Confirms that 25 - 8 = 17 is lifted to the floor of 20; the tie below depends on it.
    ASSERT_EQ(noisy_estimate(kSeed, a, 25), 20);
    const std::int64_t b = a + 1;
    // The higher id is placed first, so a ranking that merely kept the input order on ties would
    // give 1, 2 and fail.
    const std::vector<ClassRecruit> floor = {recruit(b, 2, 18), recruit(a, 2, 25)};
    EXPECT_EQ(rank_recruits(kSeed, floor).national, (std::vector<std::int64_t>{2, 1}));
    // With a higher estimate the later id goes first.
    const std::int64_t c = id_with_drop(0, b + 1);
    const std::vector<ClassRecruit> better = {recruit(a, 2, 25), recruit(c, 2, 50)};
    EXPECT_EQ(rank_recruits(kSeed, better).national, (std::vector<std::int64_t>{2, 1}));
}

TEST(RankRecruits, position_ranks_count_only_the_same_position) {
    std::vector<ClassRecruit> cls;
    for (std::int64_t id = 1; id <= 40; ++id)
        cls.push_back(recruit(id, 5, 90, Position::SP));
    cls.push_back(recruit(41, 1, 90, Position::C));
    cls.push_back(recruit(42, 1, 90, Position::SP));
    const RecruitRanks r = rank_recruits(kSeed, cls);
    EXPECT_EQ(r.national[40], 41);
    // The catcher is 41st in the nation but the only one at his position. The last starter, 42nd
    // overall, has 40 starters ahead of him and is 41st there because the catcher is not counted.
    EXPECT_EQ(r.position[40], 1);
    EXPECT_EQ(r.national[41], 42);
    EXPECT_EQ(r.position[41], 41);

    const std::vector<ClassRecruit> one = {recruit(7, 3, 50, Position::RP)};
    const RecruitRanks single = rank_recruits(kSeed, one);
    EXPECT_EQ(single.national, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(single.position, (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(rank_recruits(kSeed, {}).national.empty());
}

TEST(ClassRankings, points_of_one_signee_by_rank) {
    const struct {
        std::int64_t rank;
        std::int32_t points;
    } cases[] = {{1, 100}, {2, 100}, {100, 74}, {232, 50}, {500, 22}};
    // The ranks are passed in by hand, so a single recruit can stand at 500 without a class of
    // that size. The expected points agree with 100 * 0.997^(rank - 1) rounded: rank 100 gives
    // about 74.27, so 74.
    for (const auto& c : cases) {
        const std::vector<ClassRecruit> cls = {recruit(1, 3, 50)};
        const std::vector<std::int64_t> ranks = {c.rank};
        const std::vector<ClassProgram> programs = {{1, "Alpha"}};
        const auto rows = build_class_rankings(programs, {{1, {0}}}, ranks, cls, {}, {});
        EXPECT_EQ(rows[0].ranking.points, c.points) << c.rank;
    }
    EXPECT_DOUBLE_EQ(signee_points(2), 99.7);
    // Ranks below 1 are held at the top value and earn no more than 100.
    for (std::int64_t below_top : {1, 0, -5})
        EXPECT_EQ(signee_points(below_top), 100.0) << below_top;
}

TEST(ClassRankings, a_program_row_with_its_counts_and_best_signee) {
    const std::vector<ClassRecruit> cls = {recruit(10, 4, 60), recruit(11, 5, 70),
                                           recruit(12, 2, 40), recruit(13, 5, 71)};
    const std::vector<std::int64_t> ranks = {5, 1, 12, 2};
    const std::vector<ClassProgram> programs = {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}};
    // The signees are positions in cls and ranks, not recruit ids: program 1 has recruits 10, 11
    // and 12 at ranks 5, 1 and 12.
    const std::map<std::int64_t, std::vector<std::size_t>> signees = {{1, {0, 1, 2}}, {2, {3}}};
    const std::map<std::int64_t, std::int64_t> conference = {{1, 100}, {2, 200}};
    const std::map<std::int64_t, std::string> abbrev = {{100, "WAC"}};
    const auto rows = build_class_rankings(programs, signees, ranks, cls, conference, abbrev);
    ASSERT_EQ(rows.size(), 3u);

    const ClassRanking& alpha = rows[0].ranking;
    // The three are worth about 98.80, 100 and 96.75. They are added before rounding, and only the
    // sum becomes 296.
    EXPECT_NEAR(rows[0].unrounded, 295.55, 0.01);
    EXPECT_EQ(alpha.points, 296);
    EXPECT_EQ(alpha.signees, 3);
    EXPECT_EQ(alpha.five, 1);
    EXPECT_EQ(alpha.four, 1);
    EXPECT_EQ(alpha.two, 1);
    EXPECT_EQ(alpha.three + alpha.one, 0);
    EXPECT_DOUBLE_EQ(alpha.avg_stars, 11.0 / 3.0);
    // The best signee is the one with the best national rank, here recruit 11 at rank 1, though he
    // is second in the list.
    EXPECT_EQ(alpha.best, "First11 Last");
    EXPECT_EQ(alpha.best_id, 11);
    EXPECT_EQ(alpha.conference, "WAC");

    EXPECT_EQ(rows[1].ranking.conference, "");  // no such conference
    EXPECT_EQ(rows[2].ranking.conference, "");  // no conference at all

    const ClassRanking& gamma = rows[2].ranking;
    // The sum of a program without signees is negative zero. Since -0.0 == 0.0, only the sign bit
    // can show it.
    EXPECT_TRUE(std::signbit(rows[2].unrounded));
    EXPECT_EQ(gamma.points, 0);
    EXPECT_EQ(gamma.signees, 0);
    EXPECT_EQ(gamma.avg_stars, 0.0);
    EXPECT_FALSE(gamma.best.has_value());
    EXPECT_FALSE(gamma.best_id.has_value());
}

TEST(ClassRankings, order_by_unrounded_points_then_school_bytes) {
    auto row = [](double unrounded, std::string school) {
        ClassRankingRow r;
        r.unrounded = unrounded;
        r.ranking.school = std::move(school);
        return r;
    };
    std::vector<ClassRankingRow> rows = {
        row(-0.0, "beta"),       row(99.7, "Zed"),  row(-0.0, "Alpha"),     row(100.0, "Zulu"),
        row(99.9, "Ohio State"), row(99.9, "Ohio"), row(0.0 + 1e-9, "Low"), row(-0.0, "Alpha B"),
    };
    // Sorting comes first, as the numbering hands out ranks by place. The 1e-9 row would round to
    // 0 points but still goes ahead of every program at -0.0.
    sort_class_rankings(rows);
    const auto ranked = number_class_rankings(std::move(rows));
    std::vector<std::string> schools;
    for (std::size_t k = 0; k < ranked.size(); ++k) {
        // Ranks run on without gaps or sharing: Ohio and Ohio State are level on 99.9 yet take 2
        // and 3, the shorter name first as a prefix of the longer.
        EXPECT_EQ(ranked[k].rank, static_cast<std::int64_t>(k + 1));
        schools.push_back(ranked[k].school);
    }
    // Equal rounded points (100) still follow the unrounded sums; programs
    // without a signee come last, by bytes (capitals before small letters).
    EXPECT_EQ(schools, (std::vector<std::string>{"Zulu", "Ohio", "Ohio State", "Zed", "Low",
                                                 "Alpha", "Alpha B", "beta"}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
