// The mandate of the user's coach on a twelve-program league (field 8): when
// it answers at all, its keys before and after the first game, the national
// order's ties, the expectation's base, tenure and security.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/coach_points.hpp"
#include "career/mandate_view.hpp"
#include "season/season_games.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x3a4d7e;
constexpr std::int64_t kUser = 8;

using test::count_of;
using test::error_text;

template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

class Mandate : public ::testing::Test {
  protected:
    // The user's program 8 stands at prestige 61 under a coach hired this
    // year at 70; no poll, no game played yet.
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "regular_season"));
        test::set_user_program(*league_, kUser);
        run(*league_, "DELETE FROM preseason_rankings");
        run(*league_, "UPDATE programs SET prestige = 61 WHERE id = 8");
        run(*league_,
            "UPDATE coaches SET hired_year = 2027, hire_prestige = 70 WHERE program_id = 8 AND "
            "role = 'head'");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    json::Value answer() {
        auto r = mandate(db_);
        EXPECT_TRUE(r) << error_text(r);
        return r ? *r : json::Value("failed");
    }
    std::string text() { return json::write(answer()); }
    std::int64_t key(std::string_view k) {
        const json::Value v = answer();
        const json::Value* found = v.find(k);
        return found && found->is_integer() ? found->as_int() : -999;
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* Mandate::league_ = nullptr;

// 65.5 is first met at rank 3 of 12 (curve 72.3; rank 4 gives 62.3).
TEST_F(Mandate, before_the_first_game_there_is_no_rank_and_no_pace) {
    EXPECT_EQ(text(),
              R"({"goal":{"kind":"omaha","rpi":3},"expectation":65.5,"rpi":null,"pace":null,)"
              R"("security":50,"status":"stable","seasons":1,"grace":2,"firing":true})");
}

TEST_F(Mandate, answers_null_outside_the_season_and_without_a_coach) {
    for (const char* phase : {"postseason_wrap", "program_investment", "roster_attrition",
                              "recruiting", "class_rankings", "development"}) {
        Db db = test::copy_of(db_);
        run(db, "UPDATE game SET phase = ?1 WHERE id = 1", phase);
        auto r = mandate(db);
        ASSERT_TRUE(r) << error_text(r);
        EXPECT_TRUE(r->is_null()) << phase;
    }
    for (const char* phase : {"preseason", "postseason"}) {
        Db db = test::copy_of(db_);
        run(db, "UPDATE game SET phase = ?1 WHERE id = 1", phase);
        auto r = mandate(db);
        ASSERT_TRUE(r) << error_text(r);
        EXPECT_FALSE(r->is_null()) << phase;
    }
    Db headless = test::copy_of(db_);
    run(headless, "UPDATE coaches SET role = 'assistant' WHERE program_id = 8");
    EXPECT_TRUE(mandate(headless)->is_null());
    test::set_user_program(db_, std::nullopt);
    EXPECT_TRUE(answer().is_null());
}

TEST_F(Mandate, postseason_games_count_toward_the_rank) {
    // The program's only finished game is a regional it won.
    run(db_,
        "INSERT INTO games (year, day, stage, home_id, away_id, home_runs, away_runs) VALUES "
        "(2027, 120, 'regional', 8, 2, 5, 1)");
    EXPECT_EQ(key("rpi"), 1);
    EXPECT_EQ(answer().find("pace")->as_string(), "ahead");
}

TEST_F(Mandate, a_played_season_ranks_the_program_and_sets_its_pace) {
    run(db_,
        "UPDATE games SET home_runs = 3 + id % 4, away_runs = 1 + id % 3 WHERE stage = "
        "'regular'");
    const std::int64_t rank = key("rpi");
    EXPECT_GE(rank, 1);
    EXPECT_LE(rank, 12);
    auto games = load_season_games(db_, 2027);
    ASSERT_TRUE(games);
    EXPECT_EQ(national_rpi_rank(games->games, kUser), static_cast<std::uint64_t>(rank));
    EXPECT_FALSE(answer().find("pace")->is_null());
}

TEST_F(Mandate, equal_rpis_rank_the_lower_id_first) {
    // Two programs that beat each other once at home stand level.
    const std::vector<TeamGame> games = {
        {5, 3, true, true}, {3, 5, false, false}, {3, 5, true, true}, {5, 3, false, false}};
    EXPECT_EQ(national_rpi_rank(games, 3), 1u);
    EXPECT_EQ(national_rpi_rank(games, 5), 2u);
    EXPECT_EQ(national_rpi_rank(games, 4), std::nullopt);
}

TEST_F(Mandate, the_base_keeps_the_half_and_never_falls_below_the_current_prestige) {
    struct Case {
        std::optional<std::int64_t> hire_prestige;
        double expectation;
    };
    for (const Case& c : {Case{70, 65.5}, Case{std::nullopt, 61.0}, Case{50, 61.0}}) {
        run(db_, "UPDATE coaches SET hire_prestige = ?1 WHERE program_id = 8 AND role = 'head'",
            c.hire_prestige);
        EXPECT_EQ(answer().find("expectation")->as_double(), c.expectation)
            << c.hire_prestige.value_or(-1);
    }
    // With a poll row the base is blended with the poll's curve.
    run(db_,
        "INSERT INTO preseason_rankings (year, program_id, rank, power, lineup, defense, "
        "rotation, bullpen) VALUES (2027, 8, 12, 0, 0, 0, 0, 0)");
    // Last of twelve: 15 on the curve, plus 1 for standing within one and a half fields.
    EXPECT_EQ(answer().find("expectation")->as_double(), (61.0 + 16.0) / 2);
}

TEST_F(Mandate, tenure_counts_from_the_hired_year) {
    struct Case {
        std::optional<std::int64_t> hired;
        std::int64_t seasons, grace;
    };
    for (const Case& c : {Case{std::nullopt, 1, 2}, Case{2027, 1, 2}, Case{2026, 2, 1},
                          Case{2025, 3, 0}, Case{2022, 6, 0}}) {
        run(db_, "UPDATE coaches SET hired_year = ?1 WHERE program_id = 8 AND role = 'head'",
            c.hired);
        EXPECT_EQ(key("seasons"), c.seasons) << c.hired.value_or(-1);
        EXPECT_EQ(key("grace"), c.grace) << c.hired.value_or(-1);
    }
    // Without the firing rule the tenure is still reported.
    Rules rules = test::small_rules();
    rules.coach_firing = false;
    ASSERT_TRUE(test::in_transaction(db_, store_rules, rules));
    const json::Value v = answer();
    EXPECT_FALSE(v.find("firing")->as_bool());
    EXPECT_EQ(v.find("seasons")->as_int(), 6);
    EXPECT_EQ(v.find("grace")->as_int(), 0);
}

TEST_F(Mandate, security_is_the_latest_grade_at_this_program_only) {
    auto coach =
        db_.one<std::int64_t>("SELECT id FROM coaches WHERE program_id = 8 AND role = 'head'");
    ASSERT_TRUE(coach);
    auto graded = [&](std::int64_t year, std::int64_t program, std::int64_t security) {
        run(db_,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, ?2, ?3, 50, 50, 0, ?4, 1, 'kept')",
            *coach, year, program, security);
    };
    // Graded at program 3 before he moved: 50 at his new program.
    graded(2026, 3, 20);
    EXPECT_EQ(key("security"), 50);
    EXPECT_EQ(answer().find("status")->as_string(), "stable");
    graded(2024, 8, 70);
    graded(2025, 8, 30);
    EXPECT_EQ(key("security"), 30);
    EXPECT_EQ(answer().find("status")->as_string(), "hot_seat");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
