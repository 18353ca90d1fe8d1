/*
 * Pins how a coach's season is graded and what follows from the grade. A base prestige is blended
 * into an expectation, the RPI rank becomes a percentile and then a score, and the grade is score
 * minus expectation plus a recruiting part. Grades, newest first, feed job_security, whose result
 * evaluation_outcome weighs together with seasons served, the side and the firing rule. Retirement
 * is a draw determined by seed, year and coach, so outcome tests must choose those three with
 * care.
 */
#include "engine/career/evaluation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/career/curves.hpp"
#include "engine/career/season_score.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr double kTol = 0.005;

// 300 programs, field 64, no title: a coach in his third season at a program
// that started at prestige 60, ranked 20th in the preseason, tenth in the RPI,
// out in the super regionals, with a class ranked 15th where 25th was promised.
TEST(Evaluation, a_season_worked_by_hand) {
    const double base = evaluation_base(60, 60);
    EXPECT_EQ(base, 60.0);
    const double expectation = blend_expectation(base, 20, 300, 64);
    EXPECT_NEAR(expectation, 73.32, kTol);
    // The percentile is (300 - 10) / 299, so the first rank gives 1 and the last gives 0.
    const double q = season_percentile(10, 300);
    EXPECT_NEAR(q, 0.96990, 0.00001);
    const double score = season_score(q, Finish::Super);
    EXPECT_NEAR(score, 93.99, kTol);
    // The part fits 4 x log2(expected / actual): log2(25 / 15) = 0.737, which makes 2.95. A better
    // class than promised is positive.
    const double part = recruiting_part(15, 25);
    EXPECT_NEAR(part, 2.95, kTol);
    const double grade = score - expectation + part;
    EXPECT_NEAR(grade, 23.61, kTol);
    const std::vector<double> grades = {grade, 5.0, -3.0};
    // The newest grade weighs 4, then 3, 2 and 1, and the sum is always divided by 4: 50 + (4 x
    // 23.61 + 3 x 5 - 2 x 3) / 4 = 75.86, rounded to 76.
    EXPECT_EQ(job_security(grades, 0), 76);
    // Points are (grade + 15) / 2 rounded, here 19.3, and then held to 15.
    EXPECT_EQ(grade_points(grade), 15);  // 19 before the cap
}

TEST(Evaluation, base_takes_the_midpoint_only_when_the_program_fell) {
    // The second prestige counts only when it is higher than the first. The 60.5 below shows that
    // the midpoint keeps its half and is not an integer division.
    EXPECT_EQ(evaluation_base(50, 70), 60.0);
    EXPECT_EQ(evaluation_base(60, 40), 60.0);
    EXPECT_EQ(evaluation_base(60, 61), 60.5);
    EXPECT_EQ(evaluation_base(0, 0), 0.0);
}

TEST(Evaluation, a_season_without_an_rpi_rank_scores_percentile_zero) {
    EXPECT_EQ(season_percentile(std::nullopt, 300), 0.0);
    EXPECT_EQ(season_percentile(1, 300), 1.0);
    EXPECT_EQ(season_percentile(300, 300), 0.0);
    // A nation of one would divide by zero, so the percentile is fixed at 1 even for a rank
    // outside it.
    EXPECT_EQ(season_percentile(5, 1), 1.0);
}

TEST(Evaluation, recruiting_part_is_held_to_six_either_way) {
    struct Case {
        std::int64_t rank, expected_rank;
        double part;
    };
    // Halving or doubling the expected rank is worth 4 either way, and 10 against 40 would be 8
    // before the limit. Rank 0 reads as 1, so 0 against 2 gives 4 and no logarithm of zero arises.
    for (const Case& c :
         {Case{10, 40, 6.0}, Case{40, 10, -6.0}, Case{20, 20, 0.0}, Case{10, 20, 4.0},
          Case{20, 10, -4.0}, Case{0, 0, 0.0}, Case{0, 2, 4.0}}) {
        EXPECT_NEAR(recruiting_part(c.rank, c.expected_rank), c.part, 1e-12)
            << c.rank << " vs " << c.expected_rank;
    }
}

TEST(Evaluation, job_security_weighs_recent_grades_and_titles) {
    struct Case {
        const char* name;
        std::vector<double> grades;
        std::int64_t titles;
        std::int32_t security;
    };
    // Each title adds 10 before the result is rounded and held to 0 to 100. With two titles, 50 -
    // 4 x 20 / 4 + 20 returns to 50. The divisor stays 4 for a single grade, so a first season
    // moves security by its full grade.
    const Case cases[] = {
        {"four seasons of bad grades", {-10, -8, -6, -4}, 0, 30},
        {"a first season of +10", {10}, 0, 60},
        {"a first season of -40", {-40}, 0, 10},
        {"a recent title", {0}, 1, 60},
        {"two titles", {-20, 0, 0}, 2, 50},
        {"held to 0", {-100, -100}, 0, 0},
        {"held to 100", {60, 60}, 3, 100},
        {"a fifth grade never counts", {0, 0, 0, 0, -1000}, 0, 50},
        // 50 + 4 x 1.45 / 4 = 51.45 rounds down; 50 - 4 x 2.5 / 4 = 47.5 rounds away from zero
        {"rounding below the half", {1.45}, 0, 51},
        {"rounding at the half", {-2.5}, 0, 48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(job_security(c.grades, c.titles), c.security) << c.name;
}

TEST(Evaluation, points_round_at_the_half_and_hold_to_zero_and_fifteen) {
    struct Case {
        double grade;
        std::int32_t points;
    };
    // A grade of 0 gives 7.5 and rounds up to 8. A grade of -16 gives -0.5 and is held at 0.
    for (const Case& c : {Case{20, 15}, Case{15, 15}, Case{16, 15}, Case{0, 8}, Case{-1, 7},
                          Case{-15, 0}, Case{-16, 0}, Case{-40, 0}, Case{3, 9}, Case{13, 14}}) {
        EXPECT_EQ(grade_points(c.grade), c.points) << c.grade;
    }
}

TEST(Evaluation, outcome_by_seasons_security_and_the_firing_rule) {
    // Coach 1 of seed 7 in 2030 does not retire (checked below), so every
    // computer case that is not a firing reads kept.
    ASSERT_FALSE(retirement_draw(7, 2030, 1));
    struct Case {
        const char* name;
        std::int64_t seasons;
        std::int32_t security;
        CoachSide side;
        FiringRule rule;
        EvaluationOutcome outcome;
    };
    using enum EvaluationOutcome;
    // A firing needs at least three seasons and a security strictly below 15. The rule setting
    // matters for the user's coach alone.
    const Case cases[] = {
        {"third season below the line", 3, 14, CoachSide::Computer, FiringRule::On, Fired},
        {"the rule spares no computer coach", 3, 14, CoachSide::Computer, FiringRule::Off, Fired},
        {"the user under the rule", 3, 14, CoachSide::User, FiringRule::On, Fired},
        {"the user without the rule", 3, 14, CoachSide::User, FiringRule::Off, Kept},
        {"exactly on the line", 3, 15, CoachSide::Computer, FiringRule::On, Kept},
        {"exactly on the line, the user", 3, 15, CoachSide::User, FiringRule::On, Kept},
        {"second season", 2, 0, CoachSide::Computer, FiringRule::On, Kept},
        {"first season", 1, 10, CoachSide::User, FiringRule::On, Kept},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluation_outcome(c.seasons, c.security, c.side, c.rule, 7, 2030, 1), c.outcome)
            << c.name;
}

TEST(Evaluation, retirement_draws_are_the_coachs_own) {
    int retired_by_coach = 0;
    int retired_by_year = 0;
    // Ten thousand draws at 1 in 25 have a standard deviation of about 20, so the tolerance of 80
    // is four of them. With fixed seeds the counts are the same on each run.
    for (std::int64_t i = 1; i <= 10'000; ++i) {
        retired_by_coach += retirement_draw(99, 2031, i) ? 1 : 0;
        retired_by_year += retirement_draw(99, 2000 + i, 5) ? 1 : 0;
    }
    // One in twenty-five, drawn afresh for every coach and every year.
    EXPECT_NEAR(retired_by_coach, 400, 80);
    EXPECT_NEAR(retired_by_year, 400, 80);
    // A retiring coach: the user's coach with the same draw is kept.
    std::int64_t retiring = 1;
    // The search ends because the count above, with the same seed and year, finds about 400
    // retiring coaches among the first ten thousand.
    while (!retirement_draw(99, 2031, retiring))
        ++retiring;
    EXPECT_EQ(evaluation_outcome(5, 50, CoachSide::Computer, FiringRule::On, 99, 2031, retiring),
              EvaluationOutcome::Retired);
    EXPECT_EQ(evaluation_outcome(5, 50, CoachSide::User, FiringRule::On, 99, 2031, retiring),
              EvaluationOutcome::Kept);
    // The draw keeps no state between calls, so asking twice cannot change a coach's fate.
    EXPECT_EQ(retirement_draw(99, 2031, retiring), retirement_draw(99, 2031, retiring));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
