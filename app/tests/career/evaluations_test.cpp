// The yearly grade of every head coach on a twelve-program league (field 8):
// a season worked by hand, tenure and firing, titles, the recruiting part,
// missing inputs, the coaches who leave, and the user's offers that follow.
#include "career/evaluations.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "career/vacancies.hpp"
#include "engine/career/evaluation.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc0ac4ULL;
constexpr std::int64_t kYear = 2027;

using test::count_of;
using test::error_text;

void exec(Db& db, std::string_view sql) {
    test::exec_ok(db, sql);
}

template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

std::int64_t coach_of(Db& db, std::int64_t program) {
    auto id = db.one<std::int64_t>("SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'",
                                   program);
    EXPECT_TRUE(id) << error_text(id);
    return id ? *id : -1;
}

struct EvaluationRow {
    std::int64_t program = 0;
    double expectation = 0, score = 0;
    std::optional<double> recruiting;
    std::optional<std::int64_t> class_rank, expected_class_rank;
    double grade = 0;
    std::int64_t security = 0, seasons = 0;
    std::string outcome;
    std::int64_t points = 0;
};

std::optional<EvaluationRow> evaluation_of(Db& db, std::int64_t coach, std::int64_t year = kYear) {
    using Row = std::tuple<std::int64_t, double, double, std::optional<double>,
                           std::optional<std::int64_t>, std::optional<std::int64_t>, double,
                           std::int64_t, std::int64_t, std::string, std::int64_t>;
    auto r = db.maybe<Row>(
        "SELECT program_id, expectation, score, recruiting, class_rank, expected_class_rank, "
        "grade, security, seasons, outcome, points FROM evaluations WHERE coach_id = ?1 AND "
        "year = ?2",
        coach, year);
    EXPECT_TRUE(r) << error_text(r);
    if (!r || !*r) return std::nullopt;
    const auto& [p, x, s, rec, cr, ecr, g, sec, n, o, pts] = **r;
    return EvaluationRow{p, x, s, rec, cr, ecr, g, sec, n, o, pts};
}

class Evaluations : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "postseason_wrap"));
        // Every test says which classes, polls and grades it has.
        exec(*league_, "DELETE FROM preseason_rankings; DELETE FROM commitments");
        exec(*league_, "UPDATE coaches SET hired_year = 2020, hire_prestige = NULL, points = 0");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // Every program played the year: starting prestige its current one, the
    // more prestigious the better its RPI rank, no postseason. Every grade is
    // positive, so nobody is fired.
    void all_seasons() {
        run(db_,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after) SELECT id, ?1, 30, 26, 15, 15, 3, 13 - id, "
            "'none', prestige, prestige FROM programs",
            kYear);
    }

    void season(std::int64_t program, std::int64_t prestige_before,
                std::optional<std::int64_t> rpi_rank, std::string_view finish,
                std::int64_t year = kYear) {
        run(db_,
            "INSERT OR REPLACE INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, "
            "rpi_rank, finish, prestige_before, prestige_after) VALUES (?1, ?2, 30, 26, 15, 15, "
            "3, ?3, ?4, ?5, ?5)",
            program, year, rpi_rank, finish, prestige_before);
    }

    void tenure(std::int64_t program, std::optional<std::int64_t> hired,
                std::optional<std::int64_t> hire_prestige) {
        run(db_,
            "UPDATE coaches SET hired_year = ?2, hire_prestige = ?3 WHERE program_id = ?1 AND "
            "role = 'head'",
            program, hired, hire_prestige);
    }

    void past_grade(std::int64_t coach, std::int64_t year, std::int64_t program, double grade) {
        run(db_,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, ?2, ?3, 50, 50, ?4, 50, 1, 'kept')",
            coach, year, program, grade);
    }

    // The recruit of national rank `rank` signed with `program` in the class of `year`.
    void signing(std::int64_t program, std::int64_t rank, std::int64_t year = kYear - 1) {
        run(db_, "UPDATE players SET national_rank = ?1 WHERE id = ?1", rank);
        run(db_,
            "INSERT INTO commitments (recruit_id, program_id, year, wave) VALUES (?1, ?2, ?3, 1)",
            rank, program, year);
    }

    void evaluate(std::optional<std::int64_t> user, std::uint64_t seed = kSeed) {
        test::set_user_program(db_, user);
        auto r = test::in_transaction(db_, evaluate_coaches,
                                      GameRow{seed, kYear, Phase::PostseasonWrap, user});
        ASSERT_TRUE(r) << error_text(r);
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* Evaluations::league_ = nullptr;

// Program 6 started the season at prestige 28 under a coach hired at 40 in
// 2025; the poll had it third, it finished fifth in the RPI and went out in
// the regionals, and its class ranked third where prestige promised seventh.
TEST_F(Evaluations, a_season_worked_by_hand) {
    all_seasons();
    season(6, 28, 5, "regional");
    tenure(6, 2025, 40);
    const std::int64_t coach = coach_of(db_, 6);
    run(db_,
        "INSERT INTO preseason_rankings (year, program_id, rank, power, lineup, defense, "
        "rotation, bullpen) VALUES (?1, 6, 3, 0, 0, 0, 0, 0)",
        kYear);
    signing(9, 1);
    signing(10, 2);
    signing(6, 3);
    past_grade(coach, 2026, 6, 5.0);
    past_grade(coach, 2025, 6, -3.0);
    past_grade(coach, 2024, 2, -60.0);  // at another program: never counts
    evaluate(6);

    const auto e = evaluation_of(db_, coach);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->program, 6);
    EXPECT_NEAR(e->expectation, 53.1313, 0.0001);  // (34 + 72.2626) / 2
    EXPECT_NEAR(e->score, 52.2453, 0.0001);
    ASSERT_TRUE(e->recruiting);
    EXPECT_NEAR(*e->recruiting, 4.8896, 0.0001);  // 4 log2(7 / 3)
    EXPECT_EQ(e->class_rank, 3);
    EXPECT_EQ(e->expected_class_rank, 7);
    EXPECT_NEAR(e->grade, 4.0036, 0.0001);
    EXPECT_EQ(e->security, 56);  // 56.25
    EXPECT_EQ(e->seasons, 3);
    EXPECT_EQ(e->outcome, "kept");
    EXPECT_EQ(e->points, 10);  // 9.50
    EXPECT_EQ(count_of(db_, fmt::format("SELECT points FROM coaches WHERE id = {}", coach)), 10);
    // Every head coach whose program played was graded.
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM evaluations WHERE year = 2027"), 12);
}

TEST_F(Evaluations, a_first_season_has_no_recruiting_part_and_cannot_cost_the_job) {
    all_seasons();
    signing(3, 1);
    for (const std::optional<std::int64_t> hired :
         {std::optional<std::int64_t>{}, std::optional<std::int64_t>{kYear}}) {
        Db db = test::copy_of(db_);
        std::swap(db, db_);
        // Expected at 55, scored 15: a grade of -40.
        season(12, 55, std::nullopt, "none");
        tenure(12, hired, 55);
        evaluate(12);
        const auto e = evaluation_of(db_, coach_of(db_, 12));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->seasons, 1);
        EXPECT_FALSE(e->recruiting);
        EXPECT_FALSE(e->class_rank);
        EXPECT_FALSE(e->expected_class_rank);
        EXPECT_NEAR(e->grade, -40.0, 1e-9);
        EXPECT_EQ(e->security, 10);
        EXPECT_EQ(e->outcome, "kept");
        std::swap(db, db_);
    }
}

// Expected at 35 and scoring 15 is a grade of -20; two earlier grades of -20
// and 0 put security exactly on the line (W = -140), -20 and -2 just under it.
TEST_F(Evaluations, firing_in_the_third_season_by_side_and_rule) {
    struct Case {
        const char* name;
        bool user;
        bool rule;
        double oldest_grade;
        bool fired;
    };
    const Case cases[] = {
        {"a computer coach under the line", false, true, -2.0, true},
        {"a computer coach, the rule off", false, false, -2.0, true},
        {"the user under the line", true, true, -2.0, true},
        {"the user, the rule off", true, false, -2.0, false},
        {"a computer coach on the line", false, true, 0.0, false},
        {"the user on the line", true, true, 0.0, false},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(db_);
        std::swap(db, db_);
        Rules rules = test::small_rules();
        rules.coach_firing = c.rule;
        ASSERT_TRUE(test::in_transaction(db_, store_rules, rules));
        all_seasons();
        season(8, 35, std::nullopt, "none");
        tenure(8, 2025, 35);
        const std::int64_t coach = coach_of(db_, 8);
        past_grade(coach, 2026, 8, -20.0);
        past_grade(coach, 2025, 8, c.oldest_grade);
        // An open job, so that a fired user has somewhere to go and stays fired.
        run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 2 AND role = 'head'");
        // A seed under which this computer coach does not retire.
        std::uint64_t seed = kSeed;
        while (retirement_draw(seed, kYear, coach))
            ++seed;
        evaluate(c.user ? std::optional<std::int64_t>(8) : std::optional<std::int64_t>(1), seed);
        const auto e = evaluation_of(db_, coach);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->security, c.oldest_grade == 0.0 ? 15 : 14) << c.name;
        EXPECT_EQ(e->outcome, c.fired ? "fired" : "kept") << c.name;
        // A fired computer coach leaves at once; the user stays until he moves.
        const bool left = c.fired && !c.user;
        EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM coaches WHERE id = {} AND "
                                            "program_id IS NULL AND role = 'assistant' AND "
                                            "hired_year IS NULL AND hire_prestige IS NULL",
                                            coach)),
                  left ? 1 : 0)
            << c.name;
        std::swap(db, db_);
    }
}

// Expected at 35 and scoring 15 is a grade of -20. Security weighs it with
// his three grades before it at this program, 4-3-2-1: -80 + 0 + 0 - 40 is
// -120, so 50 - 30 = 20. His grade at another program in between and a
// fourth earlier one at this program do not count.
TEST_F(Evaluations, security_weighs_the_three_earlier_grades_at_the_program) {
    all_seasons();
    season(8, 35, std::nullopt, "none");
    tenure(8, 2021, 35);
    const std::int64_t coach = coach_of(db_, 8);
    past_grade(coach, 2026, 8, 0.0);
    past_grade(coach, 2025, 5, 100.0);
    past_grade(coach, 2024, 8, 0.0);
    past_grade(coach, 2023, 8, -40.0);
    past_grade(coach, 2022, 8, 100.0);
    evaluate(std::nullopt);
    const auto e = evaluation_of(db_, coach);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->grade, -20.0, 1e-9);
    EXPECT_EQ(e->security, 20);
}

// Expected at 15, scoring 15: a grade of 0, so security is 50 plus the titles.
TEST_F(Evaluations, titles_count_from_the_hired_year_and_within_five_seasons) {
    struct Case {
        const char* name;
        std::int64_t hired;
        std::vector<std::int64_t> title_years;
        std::int64_t security;
    };
    const Case cases[] = {
        {"four seasons back counts, five does not", 2020, {2022, 2023}, 60},
        {"a title before he came", 2024, {2022, 2023}, 50},
        {"two recent titles", 2020, {2023, 2026}, 70},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(db_);
        std::swap(db, db_);
        all_seasons();
        season(4, 15, std::nullopt, "none");
        tenure(4, c.hired, 15);
        for (std::int64_t y : c.title_years)
            season(4, 15, 1, "champion", y);
        evaluate(4);
        const auto e = evaluation_of(db_, coach_of(db_, 4));
        ASSERT_TRUE(e) << c.name;
        EXPECT_NEAR(e->grade, 0.0, 1e-9) << c.name;
        EXPECT_EQ(e->security, c.security) << c.name;
        std::swap(db, db_);
    }
    // This season's title: score 39 (15 + 24), grade 24, 50 + 24 + 10.
    all_seasons();
    season(4, 15, std::nullopt, "champion");
    tenure(4, 2020, 15);
    evaluate(4);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 4))->security, 84);
}

TEST_F(Evaluations, a_fallen_program_is_judged_against_the_midpoint) {
    all_seasons();
    season(3, 50, 3, "none");
    tenure(3, 2024, 70);
    evaluate(std::nullopt);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 3))->expectation, 60.0);
}

TEST_F(Evaluations, recruiting_parts_are_held_to_six_and_need_a_ranked_class) {
    all_seasons();
    // Program 12 (prestige 55) was promised the best class and signed nothing
    // ranked; program 1 (prestige 0) was promised the last and signed the best.
    signing(1, 1);
    evaluate(std::nullopt);
    const auto best = evaluation_of(db_, coach_of(db_, 1));
    const auto worst = evaluation_of(db_, coach_of(db_, 12));
    ASSERT_TRUE(best && worst);
    EXPECT_EQ(best->recruiting, 6.0);
    EXPECT_EQ(best->class_rank, 1);
    EXPECT_EQ(best->expected_class_rank, 12);
    EXPECT_EQ(worst->recruiting, -6.0);

    // A class year without a ranked recruit leaves every part out.
    Db none = test::copy_of(*league_);
    std::swap(none, db_);
    all_seasons();
    signing(1, 1, kYear);  // this year's class counts next season
    evaluate(std::nullopt);
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM evaluations WHERE recruiting IS NOT NULL OR "
                       "class_rank IS NOT NULL OR expected_class_rank IS NOT NULL"),
              0);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM evaluations"), 12);
}

TEST_F(Evaluations, missing_inputs_are_not_errors) {
    // Only three programs have a season: the others' coaches are skipped.
    season(2, 20, std::nullopt, "none");        // no RPI rank: percentile 0
    season(5, 20, 4, "a finish nobody knows");  // counts as none
    season(7, 20, 4, "none");
    evaluate(7);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM evaluations"), 3);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 2))->score, 15.0);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 5))->score,
              evaluation_of(db_, coach_of(db_, 7))->score);
    EXPECT_FALSE(evaluation_of(db_, coach_of(db_, 1)));
}

TEST_F(Evaluations, points_are_paid_to_the_user_only_and_never_below_zero) {
    all_seasons();
    run(db_, "UPDATE coaches SET points = 4");
    // Program 12 expected at 55 scores 15 + the RPI's 0: grade about -40.
    season(12, 55, 12, "none");
    season(11, 0, 1, "champion");
    evaluate(12);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 12))->points, 0);
    EXPECT_EQ(count_of(db_, "SELECT points FROM coaches WHERE program_id = 12 AND role = 'head'"),
              4);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 11))->points, 0);  // a computer coach
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM coaches WHERE points != 4"), 0);

    Db other = test::copy_of(*league_);
    std::swap(other, db_);
    all_seasons();
    season(11, 0, 1, "champion");
    evaluate(11);
    EXPECT_EQ(evaluation_of(db_, coach_of(db_, 11))->points, 15);
    EXPECT_EQ(count_of(db_, "SELECT points FROM coaches WHERE program_id = 11 AND role = 'head'"),
              15);
}

TEST_F(Evaluations, a_retiring_computer_coach_leaves_for_good) {
    all_seasons();
    const std::int64_t coach = coach_of(db_, 5);
    std::uint64_t seed = 1;
    while (!retirement_draw(seed, kYear, coach))
        ++seed;
    evaluate(5 == 5 ? std::optional<std::int64_t>(1) : std::nullopt, seed);
    EXPECT_EQ(evaluation_of(db_, coach)->outcome, "retired");
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM coaches WHERE id = {} AND "
                                        "program_id IS NULL AND retired = 1 AND role = 'head'",
                                        coach)),
              1);
    // The user's coach never retires, whatever his draw says.
    Db mine = test::copy_of(*league_);
    std::swap(mine, db_);
    all_seasons();
    evaluate(5, seed);
    EXPECT_EQ(evaluation_of(db_, coach)->outcome, "kept");
}

// Program 8's coach is fired (security 14) with a reputation of 15.
TEST_F(Evaluations, a_fired_user_is_offered_jobs_or_kept_when_none_is_open) {
    all_seasons();
    season(8, 35, std::nullopt, "none");
    tenure(8, 2025, 35);
    const std::int64_t user_coach = coach_of(db_, 8);
    past_grade(user_coach, 2026, 8, -20.0);
    past_grade(user_coach, 2025, 8, -2.0);
    run(db_, "UPDATE evaluations SET score = 15");
    // No computer coach retires under this seed.
    std::uint64_t seed = kSeed;
    auto anyone_retires = [&](std::uint64_t s) {
        for (std::int64_t program = 1; program <= 12; ++program)
            if (program != 8 && retirement_draw(s, kYear, coach_of(db_, program))) return true;
        return false;
    };
    while (anyone_retires(seed))
        ++seed;
    Db nowhere = test::copy_of(db_);

    // Four programs stand open, none within his reach: the three weakest offer.
    run(db_,
        "UPDATE coaches SET program_id = NULL WHERE program_id IN (6, 10, 11, 12) AND role = "
        "'head'");
    evaluate(8, seed);
    EXPECT_EQ(evaluation_of(db_, user_coach)->outcome, "fired");
    EXPECT_EQ(db_.all<std::int64_t>(
                     "SELECT program_id FROM job_offers WHERE year = 2027 AND status = 'open' "
                     "ORDER BY program_id")
                  .value_or(std::vector<std::int64_t>{}),
              (std::vector<std::int64_t>{6, 10, 11}));

    // Nowhere to go: he keeps his job, and the ordinary pass finds nothing.
    std::swap(nowhere, db_);
    evaluate(8, seed);
    EXPECT_EQ(evaluation_of(db_, user_coach)->outcome, "kept");
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM job_offers"), 0);
}

TEST_F(Evaluations, a_kept_user_is_offered_the_jobs_his_reputation_reaches) {
    all_seasons();
    // Program 7's coach scores 40.19 this season after 50 and 50: a
    // reputation of about 45.9 reaches prestige 50.
    const std::int64_t user_coach = coach_of(db_, 7);
    past_grade(user_coach, 2026, 7, 0.0);
    past_grade(user_coach, 2025, 7, 0.0);
    std::uint64_t seed = kSeed;
    auto anyone_retires = [&](std::uint64_t s) {
        for (std::int64_t program = 1; program <= 12; ++program)
            if (program != 7 && retirement_draw(s, kYear, coach_of(db_, program))) return true;
        return false;
    };
    while (anyone_retires(seed))
        ++seed;
    run(db_, "UPDATE programs SET prestige = 50 WHERE id = 11");
    run(db_, "UPDATE programs SET prestige = 51 WHERE id = 12");
    run(db_,
        "UPDATE coaches SET program_id = NULL WHERE program_id IN (2, 11, 12) AND role = 'head'");
    evaluate(7, seed);
    EXPECT_EQ(db_.all<std::int64_t>("SELECT program_id FROM job_offers ORDER BY program_id")
                  .value_or(std::vector<std::int64_t>{}),
              (std::vector<std::int64_t>{2, 11}));
    auto reputation = coach_reputation(db_, user_coach);
    ASSERT_TRUE(reputation);
    EXPECT_NEAR(*reputation, (5 * 40.18991 + 4 * 50 + 3 * 50) / 12.0, 0.001);

    // Seeing none within reach, a kept coach is offered nothing.
    Db low = test::copy_of(*league_);
    std::swap(low, db_);
    all_seasons();
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 12 AND role = 'head'");
    evaluate(1, seed);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM job_offers"), 0);
}

TEST_F(Evaluations, reputation_weighs_scores_from_every_program_he_coached) {
    const std::int64_t coach = coach_of(db_, 3);
    auto rep = [&] {
        auto r = coach_reputation(db_, coach);
        EXPECT_TRUE(r) << error_text(r);
        return r.value_or(-1);
    };
    EXPECT_EQ(rep(), 0.0);
    const double scores[] = {20, 30, 40, 50, 60, 99};
    double expected[] = {20,
                         (5 * 30 + 4 * 20) / 9.0,
                         (5 * 40 + 4 * 30 + 3 * 20) / 12.0,
                         (5 * 50 + 4 * 40 + 3 * 30 + 2 * 20) / 14.0,
                         (5 * 60 + 4 * 50 + 3 * 40 + 2 * 30 + 20) / 15.0,
                         (5 * 99 + 4 * 60 + 3 * 50 + 2 * 40 + 30) / 15.0};
    for (int i = 0; i < 6; ++i) {
        // Alternate programs: all of them count.
        run(db_,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, ?2, ?3, 50, ?4, 0, 50, 1, 'kept')",
            coach, 2020 + i, i % 2 == 0 ? 3 : 9, scores[i]);
        EXPECT_NEAR(rep(), expected[i], 1e-9) << i + 1 << " scores";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
