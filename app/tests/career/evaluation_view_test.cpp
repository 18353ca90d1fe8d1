// The Season Review evaluation on a twelve-program league in Season Review:
// the user's coach, his offers, his program's invites and the league's
// carousel are written by SQL, then read back through the command.
#include "career/evaluation_view.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "career/accept_offer.hpp"
#include "conferences/invites.hpp"
#include "support/season_fixture.hpp"
#include "world/directory.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xe7a1u;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 8;
constexpr std::int64_t kEast = 1;
constexpr std::int64_t kWest = 2;

using test::error_text;

template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// The tests write rows through the small helpers and read them back through the evaluation
// command. The helpers fill in fixed values for columns a test doesn't care about, and the exact
// texts expected below depend on those values.
class EvaluationView : public ::testing::Test {
  protected:
    // Program p has prestige 10p; the user's program 8 sits at (0, 0) and
    // every other one a degree of longitude east of it.
    static void SetUpTestSuite() {
        // The save starts in Season Review and no phase move is run, so evaluations, offers and
        // invites exist only where a test writes them.
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "postseason_wrap"));
        Db& db = *league_;
        test::set_user_program(db, kUser);
        run(db,
            "UPDATE programs SET prestige = 10 * id, lat = 0, lon = CASE id WHEN 8 THEN 0 "
            "ELSE 1 END");
        // Runs before the update for program 8, which gives the user's coach his own name; the
        // other way round this one would overwrite it. Program 3's coach becomes "Coach P3".
        run(db,
            "UPDATE coaches SET first_name = 'Coach', last_name = 'P' || program_id "
            "WHERE role = 'head'");
        run(db,
            "UPDATE coaches SET first_name = 'Ada', last_name = 'Lane', recruiting = 61, "
            "scouting = 52, development = 43, points = 4 WHERE program_id = 8 AND role = 'head'");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    std::int64_t head_of(std::int64_t program) {
        auto id = db_.one<std::int64_t>(
            "SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'", program);
        EXPECT_TRUE(id) << error_text(id);
        return id ? *id : -1;
    }

    // The default conf_rank of 2 means no title. The conference is read from the program when the
    // row is written, so a test that moves a program afterwards keeps the old conference in its
    // season row.
    void season(std::int64_t program, std::int64_t year, std::string_view finish = "cws",
                std::int64_t conf_rank = 2) {
        run(db_,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after, conference_id) VALUES (?1, ?2, 35, 21, 17, "
            "13, ?4, 9, ?3, 50, 52, (SELECT conference_id FROM programs WHERE id = ?1))",
            program, year, finish, conf_rank);
    }
    // The row's points, 2, are what this evaluation awarded; the coach's own unspent points are
    // the 4 set in the suite setup. The view answers both, so they are kept different.
    void graded(std::int64_t coach, std::int64_t program, std::int64_t year, double grade,
                std::int32_t security = 61, std::string_view outcome = "kept",
                std::int64_t seasons = 1) {
        run(db_,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, recruiting, "
            "class_rank, expected_class_rank, grade, security, seasons, outcome, points) VALUES "
            "(?1, ?2, ?3, 60.5, 64, 1.25, 3, 5, ?4, ?5, ?6, ?7, 2)",
            coach, year, program, grade, security, seasons, outcome);
    }
    // The user's closed season, graded 8.
    void user_season() {
        season(kUser, kYear);
        graded(head_of(kUser), kUser, kYear, 8.0);
    }
    void invite(std::int64_t conference, std::int64_t swap, std::string_view status = "open") {
        run(db_,
            "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
            "swap_id, exit_fee, status) VALUES (?1, ?2, ?3, ?4, ?5, 440000, ?6)",
            kYear, kUser, conference, kWest, swap, status);
    }

    // A refusal comes back as text too, so a failed comparison prints the reason instead of
    // stopping the test.
    std::string view() {
        auto r = evaluation(db_);
        return r ? json::write(*r) : "error: " + r.error().text();
    }
    // Runs the command afresh on each call, so it reflects whatever SQL the test has run since the
    // last one.
    std::string key(std::string_view k) { return key_in(view(), k); }
    // The value is written back as JSON, so expected strings carry their quotes: the text "null"
    // is a null, while a key that isn't there gives "missing in" and the whole object.
    static std::string key_in(const std::string& text, std::string_view k) {
        auto v = json::parse(text);
        if (!v) return "unreadable: " + text;
        const json::Value* found = v->find(k);
        return found ? json::write(*found) : "missing in " + text;
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* EvaluationView::league_ = nullptr;

TEST_F(EvaluationView, answers_the_whole_view_with_its_keys_in_order) {
    user_season();
    // Program 3's coach retired and it offers the job; program 2's is the swap.
    season(3, kYear, "regional");
    graded(head_of(3), 3, kYear, -20.0, 10, "retired", 7);
    run(db_, "INSERT INTO job_offers (year, program_id) VALUES (?1, 3)", kYear);
    invite(kEast, 2);
    // The overall rating follows from the generated players and can't be worked out by hand here,
    // so it is read from the directory. If program 3 weren't listed, the -1 would make the
    // comparison fail.
    std::int32_t ovr3 = -1;
    const auto directory = program_directory(db_);
    ASSERT_TRUE(directory) << error_text(directory);
    for (const DirectoryProgram& p : *directory)
        if (p.id == 3) ovr3 = p.team_ovr;

    // The answer is compared as one text, so a renamed, added or reordered key fails too. School
    // names run one behind the ids: program 8 is School 07 and program 3 is School 02. With no
    // earlier evaluation, security_before is 50.
    EXPECT_EQ(
        view(),
        R"({"year":2027,"school":"School 07","expectation":60.5,"score":64.0,)"
        R"("goal":{"kind":"omaha","rpi":4},"rpi":9,"finish":"cws","w":35,"l":21,)"
        R"("class_rank":3,"expected_class_rank":5,"recruiting":1.25,"grade":8.0,)"
        R"("verdict":"exceeded","grades":[8.0],"security_before":50,"security":61,)"
        R"("status":"secure","seasons":1,"fired":false,"firing":true,"moved_to":null,)" +
            fmt::format(R"("offers":[{{"program_id":3,"school":"School 02","nickname":"Owls",)"
                        R"("conference":"EA","prestige":30,"team_ovr":{},"w":35,"l":21,)"
                        R"("finish":"regional","opened":"retired","status":"open"}}],)",
                        ovr3) +
            // East: 10..60, mean 35. Joined without program 2 and with 8:
            // (10+30+40+50+60+80)/6 = 45 pays 1,000,000; the West's 95 pays
            // 2,000,000. Every mate a degree away: 69.094 miles, 77,274.
            R"("invites":{"on":true,"next":null,"champion":false,"from":"WE","invites":[)"
            R"({"conference_id":1,"abbrev":"EA","name":"East","members":6,"prestige":35.0,)"
            R"("payout":1000000,"current_payout":2000000,"travel":77274,"current_travel":77274,)"
            R"("exit_fee":440000,"swap_id":2,"swap_school":"School 01","status":"open"}]},)" +
            fmt::format(R"("carousel":[{{"program_id":3,"school":"School 02","prestige":30,)"
                        R"("coach_id":{},"coach":"Coach P3","seasons":7,"departure":"retired",)"
                        R"("yours":false}}],)",
                        head_of(3)) +
            R"("points":2,"coach":{"recruiting":61,"scouting":52,"development":43,"points":4}})");
}

TEST_F(EvaluationView, refusals_with_their_texts_and_nothing_written) {
    user_season();
    // Every other phase refuses before the program is looked at.
    for (const char* phase : {"preseason", "regular_season", "postseason", "program_investment",
                              "roster_attrition", "recruiting", "class_rankings", "development"}) {
        // Both the phase and the program are wrong here, and the phase text must win.
        Db db = test::copy_of(db_);
        run(db, "UPDATE game SET phase = ?1", phase);
        test::set_user_program(db, std::nullopt);
        auto r = evaluation(db);
        ASSERT_FALSE(r) << phase;
        EXPECT_EQ(r.error().text(), "evaluations come with Season Review") << phase;
    }
    struct Case {
        const char* name;
        const char* sql;
        std::string_view text;
    };
    // The last two cases differ on purpose: one has no evaluation at all, the other has them a
    // year too old, which shows that the lookup goes by the current year.
    const Case cases[] = {
        {"no program", "UPDATE game SET user_program_id = NULL", "choose a program first"},
        {"no head coach",
         "UPDATE coaches SET role = 'assistant' WHERE program_id = 8 AND role = 'head'",
         "choose a program first"},
        {"no evaluation", "DELETE FROM evaluations", "no evaluation this season"},
        {"no evaluation this year", "UPDATE evaluations SET year = year - 1",
         "no evaluation this season"},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(db_);
        run(db, c.sql);
        auto r = evaluation(db);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.text) << c.name;
    }
    {
        Db db = test::copy_of(db_);
        // An evaluation without its season row can't come from a proper close, so it counts as
        // damage and not as a plain refusal.
        run(db, "DELETE FROM seasons WHERE program_id = 8");
        auto r = evaluation(db);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ErrorKind::Damaged) << r.error().text();
    }
    // Called directly, because the command would stop at the user's own program before it could
    // pass on an id that doesn't exist.
    auto r = load_invites_view(db_, kYear, 999);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: no such program");
    EXPECT_EQ(r.error().kind, ErrorKind::Damaged);
}

TEST_F(EvaluationView, grades_newest_first_and_security_before) {
    const std::int64_t ada = head_of(kUser);
    user_season();
    EXPECT_EQ(key("grades"), "[8.0]");
    EXPECT_EQ(key("security_before"), "50");
    // Seasons elsewhere do not count; from the fourth here on, four grades.
    graded(ada, 5, kYear - 5, 1.0, 11);
    // The years 2023 to 2026 get grades -4 to -1 and security 4 to 1. With this year's 8 that
    // makes five seasons here; the list stops at four, so the -4 of 2023 drops out, and
    // security_before is the 1 stored for 2026.
    for (std::int64_t y = kYear - 4; y < kYear; ++y)
        graded(ada, kUser, y, static_cast<double>(y - kYear), static_cast<std::int32_t>(kYear - y));
    EXPECT_EQ(key("grades"), "[8.0,-1.0,-2.0,-3.0]");
    EXPECT_EQ(key("security_before"), "1");
}

TEST_F(EvaluationView, verdict_and_band_at_their_bounds) {
    struct Case {
        double grade;
        std::int32_t security;
        const char* verdict;
        const char* status;
    };
    // The cases come in pairs on either side of a limit, and the limit itself belongs to the
    // better side. Grades split at 8, -4 and -12, security at 60, 35 and 15: -4.0 is still met
    // while -4.001 has fallen short.
    const Case cases[] = {
        {8.0, 60, "exceeded", "secure"},       {7.999, 59, "met", "stable"},
        {-4.0, 35, "met", "stable"},           {-4.001, 34, "fell_short", "hot_seat"},
        {-12.0, 15, "fell_short", "hot_seat"}, {-12.001, 14, "failed", "danger"},
    };
    season(kUser, kYear);
    for (const Case& c : cases) {
        Db db = test::copy_of(db_);
        // The recruiting column is left out, so the view must answer null for it. The outcome is
        // 'fired' in all six rows, good grades included, so the fired flag has to come from the
        // stored outcome and not from the band.
        run(db,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, ?2, 8, 50, 50, ?3, ?4, 1, 'fired')",
            head_of(kUser), kYear, c.grade, c.security);
        auto r = evaluation(db);
        ASSERT_TRUE(r) << error_text(r);
        // All four keys are read from one answer, so they describe the same call.
        const std::string text = json::write(*r);
        EXPECT_EQ(key_in(text, "verdict"), fmt::format("\"{}\"", c.verdict)) << c.grade;
        EXPECT_EQ(key_in(text, "status"), fmt::format("\"{}\"", c.status)) << c.security;
        EXPECT_EQ(key_in(text, "fired"), "true");
        EXPECT_EQ(key_in(text, "recruiting"), "null");
    }
}

TEST_F(EvaluationView, offers_open_by_retirement_or_firing_with_defaults) {
    user_season();
    season(3, kYear, "champion");
    graded(head_of(3), 3, kYear, -20.0, 10, "retired");
    season(4, kYear, "semifinal");
    graded(head_of(4), 4, kYear, -20.0, 10, "fired");
    // Program 5 graded nobody; program 6 has no season row.
    run(db_, "UPDATE programs SET prestige = 40 WHERE id IN (3, 4, 5, 6)");
    // All four programs share a prestige of 40 and the offers go in from 6 down to 3. They are
    // expected back as 3 to 6, so the order of insertion doesn't decide.
    for (int p : {6, 5, 4, 3})
        run(db_, "INSERT INTO job_offers (year, program_id) VALUES (?1, ?2)", kYear, p);
    const std::string offers = key("offers");
    auto v = json::parse(offers);
    ASSERT_TRUE(v);
    std::vector<std::string> got;
    for (const json::Value& o : v->as_array())
        got.push_back(fmt::format("{} {}-{} {} {}", json::write(*o.find("program_id")),
                                  json::write(*o.find("w")), json::write(*o.find("l")),
                                  json::write(*o.find("finish")), json::write(*o.find("opened"))));
    // A 'champion' finish is passed through while 'semifinal' is answered as "none". Where there
    // is no season row the record falls back to 0-0, and where there is no evaluation the job
    // counts as opened by a firing.
    EXPECT_EQ(got, (std::vector<std::string>{R"(3 35-21 "champion" "retired")",
                                             R"(4 35-21 "none" "fired")", R"(5 0-0 "none" "fired")",
                                             R"(6 0-0 "none" "fired")"}));
}

TEST_F(EvaluationView, invites_priced_on_the_layout_from_before_an_accepted_move) {
    user_season();
    // A third conference whose only member is program 12.
    run(db_, "INSERT INTO conferences (id, name, abbrev) VALUES (3, 'Solo', 'SO')");
    // Leaves the West with programs 7 to 11, and makes 12 both the whole of conference 3 and the
    // school it would swap away.
    run(db_, "UPDATE programs SET conference_id = 3 WHERE id = 12");
    EXPECT_EQ(key_in(key("invites"), "invites"), "[]");
    EXPECT_EQ(key_in(key("invites"), "from"), R"("WE")");

    invite(3, 12);
    invite(kEast, 2);
    // The figures can be checked by hand: payouts fit 100,000 plus 20,000 per point of mean
    // prestige, so 80 gives 1,700,000, 90 gives 1,900,000 and 45 gives 1,000,000. Travel fits
    // 60,000 plus 250 a mile, so no miles cost 60,000 and 69.094 miles cost 77,274.
    const std::string before = key("invites");
    // The lone member leaves: program 8 alone pays on its own 80 and travels nowhere.
    // West without 12: 70..110, mean 90.
    EXPECT_EQ(key_in(before, "invites"),
              R"([{"conference_id":3,"abbrev":"SO","name":"Solo","members":1,"prestige":120.0,)"
              R"("payout":1700000,"current_payout":1900000,"travel":60000,"current_travel":77274,)"
              R"("exit_fee":440000,"swap_id":12,"swap_school":"School 11","status":"open"},)"
              R"({"conference_id":1,"abbrev":"EA","name":"East","members":6,"prestige":35.0,)"
              R"("payout":1000000,"current_payout":1900000,"travel":77274,"current_travel":77274,)"
              R"("exit_fee":440000,"swap_id":2,"swap_school":"School 01","status":"open"}])");

    // Program 8 and program 12 now trade conferences in the save, yet the view must go on showing
    // the prices the user chose between.
    auto taken = accept_invite(db_, 3);
    ASSERT_TRUE(taken) << error_text(taken);
    // The move itself is this year's: no invites again for five years.
    std::string after = key("invites");
    EXPECT_EQ(key_in(after, "next"), "2032");
    // Undoes the differences that are expected, so that the rest can be compared as a whole. The
    // 11 is the length of the text being replaced, "next":2032 with its quotes.
    after.replace(after.find(R"("next":2032)"), 11, R"("next":null)");
    // One invite is now accepted and the other declined. Each status must be found once before it
    // is set back to open, which also checks that accepting one closed the other.
    for (const char* status : {"\"accepted\"", "\"declined\""}) {
        const auto at = after.find(status);
        ASSERT_NE(at, std::string::npos) << after;
        after.replace(at, std::string_view(status).size(), "\"open\"");
    }
    EXPECT_EQ(after, before);
}

TEST_F(EvaluationView, invites_rules_title_and_next_move) {
    user_season();
    EXPECT_EQ(key_in(key("invites"), "champion"), "false");
    run(db_, "UPDATE seasons SET conf_rank = 1 WHERE program_id = 8");
    EXPECT_EQ(key_in(key("invites"), "champion"), "true");
    EXPECT_EQ(key_in(key("invites"), "on"), "true");
    {
        Db db = test::copy_of(db_);
        // Storing these other rules switches invites off. Position 1 is right after the opening
        // brace, so "on" must also be the first key.
        ASSERT_TRUE(test::in_transaction(db, store_rules, test::small_rules(2)));
        auto r = evaluation(db);
        ASSERT_TRUE(r) << error_text(r);
        EXPECT_EQ(key_in(json::write(*r), "invites").find(R"("on":false)"), 1u);
    }
    // The last move after year Y - k: the next invite year while it is ahead.
    for (const auto& [back, next] :
         std::vector<std::pair<int, std::string>>{{3, "2029"}, {5, "null"}, {4, "2028"}}) {
        Db db = test::copy_of(db_);
        const std::int64_t moved = kYear - back;
        // Two season rows in different conferences are how a past move shows: conference 1 in one
        // year and 2 in the next. The next chance comes five years after the first of them: 2024
        // gives 2029 and 2023 gives 2028, while 2022 gives 2027, which is no longer ahead, so the
        // answer is null.
        run(db,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after, conference_id) VALUES (8, ?1, 1, 1, 1, 1, "
            "1, 1, 'none', 1, 1, 1), (8, ?2, 1, 1, 1, 1, 1, 1, 'none', 1, 1, 2)",
            moved, moved + 1);
        auto r = evaluation(db);
        ASSERT_TRUE(r) << error_text(r);
        EXPECT_EQ(key_in(key_in(json::write(*r), "invites"), "next"), next) << back;
    }
}

TEST_F(EvaluationView, carousel_after_taking_a_job_and_its_ties) {
    user_season();
    // Two fired coaches at programs of equal prestige: upper case sorts first.
    for (int p : {3, 4}) {
        season(p, kYear);
        // The evaluations are written while the coaches still hold their jobs, because head_of
        // finds them by program and the update below takes them out.
        graded(head_of(p), p, kYear, -20.0, 10, "fired");
        run(db_, "INSERT INTO job_offers (year, program_id) VALUES (?1, ?2)", kYear, p);
    }
    // Fired coaches leave their programs at once.
    run(db_,
        "UPDATE coaches SET program_id = NULL, role = 'assistant' WHERE program_id IN (3, 4) "
        "AND role = 'head'");
    // With equal prestige the school name decides, compared byte by byte: 'Z' comes before 'a', so
    // Zinnia leads. A comparison that ignored case would put aster first.
    run(db_, "UPDATE programs SET prestige = 33, school = 'aster' WHERE id = 3");
    run(db_, "UPDATE programs SET prestige = 33, school = 'Zinnia' WHERE id = 4");
    // Asks the view again on each call, so the same lambda serves before and after the job is
    // taken.
    const auto schools = [&] {
        std::vector<std::string> out;
        auto v = json::parse(key("carousel"));
        for (const json::Value& e : v->as_array())
            out.push_back(json::write(*e.find("school")) + " " + json::write(*e.find("departure")) +
                          " " + json::write(*e.find("yours")));
        return out;
    };
    EXPECT_EQ(schools(),
              (std::vector<std::string>{R"("Zinnia" "fired" false)", R"("aster" "fired" false)"}));
    EXPECT_EQ(key("moved_to"), "null");

    // Her id is read first, since after the move program 8 has no head coach to look up.
    const std::int64_t ada = head_of(kUser);
    auto taken = accept_offer(db_, 4);
    ASSERT_TRUE(taken) << error_text(taken);
    EXPECT_EQ(head_of(4), ada);
    // moved_to names the new school, but school and record stay with program 8, because the review
    // is about the season she coached there.
    EXPECT_EQ(key("moved_to"), R"("Zinnia")");
    EXPECT_EQ(key("school"), R"("School 07")");
    EXPECT_EQ(key("w"), "35");
    // Taking the job adds her own departure, marked "left" and yours. It comes first because
    // School 07 has prestige 80 against 33 for the other two.
    EXPECT_EQ(schools(),
              (std::vector<std::string>{R"("School 07" "left" true)", R"("Zinnia" "fired" false)",
                                        R"("aster" "fired" false)"}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
