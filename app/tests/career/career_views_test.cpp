// A coach's career: the stop walk on small hand-made careers, then the
// career and history views on a twelve-program league whose coaches are
// given seasons, evaluations, offers and honors by SQL.
#include "career/career_views.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/accept_offer.hpp"
#include "career/coach_stops.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc0ac4u;
// The SQL and the expected texts below also write this id out as 8, so they have to change
// together with it.
constexpr std::int64_t kUser = 8;

using test::error_text;

// The statement is added to the failure text because the reported position is in this helper, not
// in the test. A failure returns from here only and the test goes on.
template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// ---- The stop walk ----------------------------------------------------------

enum class Out : std::uint8_t { Kept, Fired, Retired };

// Every season made here is 30-20, so the record in a stop tells how many seasons were joined:
// 60-40 is two, 150-100 is five. Out is a single value, so a season can't be both fired and
// retired.
CareerSeason graded(std::int64_t year, std::int64_t program, Finish finish = Finish::None,
                    Out out = Out::Kept) {
    return CareerSeason{.year = year,
                        .program_id = program,
                        .school = fmt::format("S{}", program),
                        .w = 30,
                        .l = 20,
                        .finish = finish,
                        .fired = out == Out::Fired,
                        .retired = out == Out::Retired};
}

// "S1 2027-2028 60-40 n0 o0 t0 p10>12 left"; an ongoing stop reads "2027-".
std::string stop_text(const CoachStop& s) {
    // The letters stand before tournaments, omaha and titles, and p before the prestige at both
    // ends of the stop. Putting a stop into one line lets a failed case show the whole walk at a
    // glance.
    return fmt::format("{} {}-{} {}-{} n{} o{} t{} p{}>{} {}", s.school, s.first,
                       s.last ? fmt::to_string(*s.last) : "", s.w, s.l, s.tournaments, s.omaha,
                       s.titles, s.prestige_start, s.prestige_end,
                       s.ended ? departure_text(*s.ended) : "current");
}

TEST(CoachStops, walk_over_small_careers) {
    // Prestige of program p in year y: before 10p + (y - 2027), after one more.
    SeasonPrestige prestige;
    // Program 1 in 2028 reads 11 before and 12 after. A stop takes the value before its first
    // season and the one after its last, so 2027-2028 at program 1 gives p10>12. The years end at
    // 2031, which leaves the 2040 case without an entry.
    for (std::int64_t p : {1, 2})
        for (std::int64_t y = 2027; y <= 2031; ++y)
            prestige[{p, y}] = {10 * p + (y - 2027), 10 * p + (y - 2026)};
    // The prestige and year given here matter only when the newest stop has no graded season.
    // Program 2 then gives "S2 2030-" with p55>55. With graded seasons the walk uses those
    // instead, so 44 and 2031 never show up in the expected stops.
    const CurrentProgram at1{1, "S1", 44, 2031};
    const CurrentProgram at2{2, "S2", 55, 2030};
    struct Case {
        const char* name;
        std::vector<CareerSeason> seasons;  // newest first
        // Empty for a coach without a program. When it is set, the first stop is ongoing: it has
        // no last year and no departure, even if its newest season was marked as fired.
        std::optional<CurrentProgram> current;
        std::vector<std::string> stops;
    };
    // Seasons join into one stop only when program and year both follow on, so 2028 and 2030 at
    // the same program stay apart. In the finishes case all five count as tournaments, the three
    // from Cws upward as omaha, and the champion alone as a title.
    const Case cases[] = {
        {"a gap year at one program gives two stops",
         {graded(2030, 1), graded(2028, 1), graded(2027, 1)},
         std::nullopt,
         {"S1 2030-2030 30-20 n0 o0 t0 p13>14 left", "S1 2027-2028 60-40 n0 o0 t0 p10>12 left"}},
        {"A, B, then A again, A current: only the newest is ongoing",
         {graded(2029, 1), graded(2028, 2), graded(2027, 1)},
         at1,
         {"S1 2029- 30-20 n0 o0 t0 p12>13 current", "S2 2028-2028 30-20 n0 o0 t0 p21>22 left",
          "S1 2027-2027 30-20 n0 o0 t0 p10>11 left"}},
        {"a fired season ends its stop and the next season elsewhere opens one",
         {graded(2029, 2), graded(2028, 1, Finish::None, Out::Fired), graded(2027, 1)},
         at2,
         {"S2 2029- 30-20 n0 o0 t0 p22>23 current", "S1 2027-2028 60-40 n0 o0 t0 p10>12 fired"}},
        {"a fired coach who has not moved is still at his program",
         {graded(2028, 1, Finish::None, Out::Fired), graded(2027, 1)},
         at1,
         {"S1 2027- 60-40 n0 o0 t0 p10>12 current"}},
        {"a current program without graded seasons adds a stop with nothing in it",
         {graded(2027, 1)},
         at2,
         {"S2 2030- 0-0 n0 o0 t0 p55>55 current", "S1 2027-2027 30-20 n0 o0 t0 p10>11 left"}},
        {"a current program and no seasons at all",
         {},
         at2,
         {"S2 2030- 0-0 n0 o0 t0 p55>55 current"}},
        {"no program and no seasons gives no stops", {}, std::nullopt, {}},
        {"the finishes count where they reach",
         {graded(2031, 1, Finish::Champion), graded(2030, 1, Finish::Finals),
          graded(2029, 1, Finish::Cws), graded(2028, 1, Finish::Super),
          graded(2027, 1, Finish::Regional)},
         at1,
         {"S1 2027- 150-100 n5 o3 t1 p10>15 current"}},
        {"a conference finish and none count nowhere",
         {graded(2028, 1, Finish::Conference), graded(2027, 1, Finish::None)},
         std::nullopt,
         {"S1 2027-2028 60-40 n0 o0 t0 p10>12 left"}},
        {"a season without prestige rows reads 0 and 0",
         {graded(2040, 1)},
         std::nullopt,
         {"S1 2040-2040 30-20 n0 o0 t0 p0>0 left"}},
        {"a coach who retired after his last season ends it retired",
         {graded(2028, 1, Finish::None, Out::Retired), graded(2027, 1)},
         std::nullopt,
         {"S1 2027-2028 60-40 n0 o0 t0 p10>12 retired"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CoachStop& s : walk_coach_stops(c.seasons, prestige, c.current))
            got.push_back(stop_text(s));
        // Whole lists are compared, so a missing, extra or misplaced stop fails as well as a wrong
        // one.
        EXPECT_EQ(got, c.stops) << c.name;
    }
}

// The first stop leaves last and ended unset, and both must be written as null, not dropped. Its
// counts are left at their defaults and appear as 0.
TEST(CoachStops, json_keys_in_order_with_nulls_while_ongoing) {
    const std::vector<CoachStop> stops = {CoachStop{.program_id = 2,
                                                    .school = "B",
                                                    .first = 2029,
                                                    .prestige_start = 40,
                                                    .prestige_end = 40},
                                          CoachStop{.program_id = 1,
                                                    .school = "A",
                                                    .first = 2027,
                                                    .last = 2028,
                                                    .w = 60,
                                                    .l = 40,
                                                    .titles = 1,
                                                    .omaha = 1,
                                                    .tournaments = 2,
                                                    .prestige_start = 50,
                                                    .prestige_end = 58,
                                                    .ended = Departure::Fired}};
    // Comparing the written text fixes the order of the keys too, which differs from the member
    // order: titles come before omaha and tournaments, and all three after the record.
    EXPECT_EQ(
        json::write(coach_stops_json(stops)),
        R"([{"program_id":2,"school":"B","first":2029,"last":null,"w":0,"l":0,"titles":0,)"
        R"("omaha":0,"tournaments":0,"prestige_start":40,"prestige_end":40,"ended":null},)"
        R"({"program_id":1,"school":"A","first":2027,"last":2028,"w":60,"l":40,"titles":1,)"
        R"("omaha":1,"tournaments":2,"prestige_start":50,"prestige_end":58,"ended":"fired"}])");
}

// ---- The views on a league ----------------------------------------------------

class CareerViews : public ::testing::Test {
  protected:
    // 2027's regular season at program 8, whose coach Ada Lane was hired in
    // 2025; every other program has its head coach from the world.
    static void SetUpTestSuite() {
        // Building the league happens once for the whole suite. Tests must not write to this
        // shared save; they work on their own copy in db_.
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(), "regular_season"));
        Db& db = *league_;
        test::set_user_program(db, kUser);
        // Gives the user's coach known values that the expected answers can spell out, including a
        // hire two years before the season being played.
        run(db,
            "UPDATE coaches SET first_name = 'Ada', last_name = 'Lane', hired_year = 2025, "
            "recruiting = 61, scouting = 52, development = 43, points = 4 WHERE program_id = 8 "
            "AND role = 'head'");
        // Makes prestige readable from the id: program 8 has 80, program 3 has 30. The order of
        // turned-down offers and the stops without seasons rely on this.
        run(db, "UPDATE programs SET prestige = 10 * id");
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // Looks the coach up each time, because tests remove or move head coaches. A failed lookup is
    // reported and gives -1, since a function with a result can't use ASSERT.
    std::int64_t head_of(std::int64_t program) {
        auto id = db_.one<std::int64_t>(
            "SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'", program);
        EXPECT_TRUE(id) << error_text(id);
        return id ? *id : -1;
    }

    // A closed season of `program` with its evaluation of `coach`.
    void season(std::int64_t coach, std::int64_t program, std::int64_t year,
                std::string_view finish = "regional", std::string_view outcome = "kept",
                double grade = 3.5) {
        // Prestige before is 10 times the program plus the years since 2020, and 2 more after.
        // Program 8 in 2026 goes from 86 to 88. The record is 35-21 every time, so two seasons add
        // up to 70-42.
        run(db_,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after) VALUES (?1, ?2, 35, 21, 17, 13, 2, 9, ?3, "
            "?4, ?4 + 2)",
            program, year, finish, 10 * program + (year - 2020));
        // The evaluation is what ties the coach to the season, through program and year. Mind the
        // parameter order: the outcome is ?4 and the grade ?5, although the columns stand the
        // other way round.
        run(db_,
            "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, "
            "security, seasons, outcome) VALUES (?1, ?2, ?3, 60.5, 64, ?5, 57, 1, ?4)",
            coach, year, program, outcome, grade);
    }

    // An empty program is stored as NULL and makes a coach without a job. The hire year 2011 is
    // deliberately far from the other years used here, so it would stand out if it reached a stop.
    std::int64_t add_coach(std::optional<std::int64_t> program, std::string_view role,
                           bool retired = false) {
        run(db_,
            "INSERT INTO coaches (program_id, first_name, last_name, role, recruiting, scouting, "
            "development, salary, hired_year, retired) VALUES (?1, 'Cal', 'Moss', ?2, 50, 50, "
            "50, 90000, 2011, ?3)",
            program, role, retired);
        // Valid only directly after the insert, because another insert on this connection would
        // replace the id.
        return db_.last_insert_rowid();
    }

    // Errors become text as well, so a test can compare either outcome with one string.
    std::string career() {
        auto r = coaching_career(db_);
        return r ? json::write(*r) : "error: " + r.error().text();
    }
    std::string history(std::int64_t coach) {
        auto r = coach_history(db_, coach);
        return r ? json::write(*r) : "error: " + r.error().text();
    }
    // One key of an answer, written.
    static std::string key_of(const std::string& text, std::string_view key) {
        // Parsing and writing again cuts out one value as JSON, so strings keep their quotes and
        // can be pasted into an expected answer. An absent key gives "missing", which stays
        // distinct from a key holding null.
        auto v = json::parse(text);
        if (!v) return "unreadable: " + text;
        const json::Value* found = v->find(key);
        return found ? json::write(*found) : "missing";
    }

    static Db* league_;
    // Copied when the fixture object is built, which is after SetUpTestSuite and once per test, so
    // changes made by one test don't reach the next.
    Db db_ = test::copy_of(*league_);
};
Db* CareerViews::league_ = nullptr;

TEST_F(CareerViews, career_refuses_without_a_program_or_its_head_coach) {
    {
        // Works on a second copy, so db_ still has its user program for the other half of the
        // test. There the program is chosen but has no head coach, and the refusal is the same.
        Db db = test::copy_of(db_);
        test::set_user_program(db, std::nullopt);
        auto r = coaching_career(db);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), "choose a program first");
    }
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 8 AND role = 'head'");
    auto r = coaching_career(db_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "choose a program first");
}

TEST_F(CareerViews, a_first_season_user_has_one_empty_stop_from_his_hire) {
    // With no graded seasons, the stop starts at the hire year 2025 and shows the program's
    // present prestige, 10 * 8 = 80, at both ends. The school text is taken from the history
    // answer, already quoted.
    EXPECT_EQ(career(),
              R"({"name":"Ada Lane","seasons":[],"stops":[{"program_id":8,"school":)" +
                  key_of(history(head_of(8)), "school") +
                  R"(,"first":2025,"last":null,"w":0,"l":0,"titles":0,"omaha":0,)"
                  R"("tournaments":0,"prestige_start":80,"prestige_end":80,"ended":null}],)"
                  R"("turned_down":[],"reputation":0.0,"firing":true,)"
                  R"("coach":{"recruiting":61,"scouting":52,"development":43,"points":4},)" +
                  fmt::format(R"("coach_id":{}}})", head_of(8)));
    // Without a hired year he counts from this one.
    run(db_, "UPDATE coaches SET hired_year = NULL WHERE program_id = 8 AND role = 'head'");
    // The fallback is the year of the game, 2027.
    EXPECT_NE(key_of(career(), "stops").find(R"("first":2027)"), std::string::npos);
}

TEST_F(CareerViews, career_seasons_carry_the_grade_and_its_verdict) {
    const std::int64_t ada = head_of(8);
    // Stored oldest first, while the answer lists 2026 before 2025. The two grades lie far apart
    // to reach different verdicts: -12.5 reads as failed and 8.0 as exceeded.
    season(ada, 8, 2025, "none", "kept", -12.5);
    season(ada, 8, 2026, "champion", "kept", 8.0);
    // A season without a ranking must give null for rpi, not 0.
    run(db_, "UPDATE seasons SET rpi_rank = NULL WHERE program_id = 8 AND year = 2025");
    EXPECT_EQ(key_of(career(), "seasons"),
              R"([{"year":2026,"program_id":8,"school":)" + key_of(history(ada), "school") +
                  R"(,"w":35,"l":21,"finish":"champion","rpi":9,"expectation":60.5,"score":64.0,)"
                  R"("grade":8.0,"verdict":"exceeded","security":57,"fired":false},)"
                  R"({"year":2025,"program_id":8,"school":)" +
                  key_of(history(ada), "school") +
                  R"(,"w":35,"l":21,"finish":"none","rpi":null,"expectation":60.5,"score":64.0,)"
                  R"("grade":-12.5,"verdict":"failed","security":57,"fired":false}])");
    // Two seasons of 35-21 make 70-42. The one title also counts as an omaha and a tournament, and
    // the "none" season adds to none of them. Prestige runs from 85, before 2025, to 88, after
    // 2026.
    EXPECT_EQ(key_of(career(), "stops"),
              R"([{"program_id":8,"school":)" + key_of(history(ada), "school") +
                  R"(,"first":2025,"last":null,"w":70,"l":42,"titles":1,"omaha":1,)"
                  R"("tournaments":1,"prestige_start":85,"prestige_end":88,"ended":null}])");
}

TEST_F(CareerViews, a_finish_word_that_is_no_finish_counts_nowhere) {
    const std::int64_t ada = head_of(8);
    // The word is stored as it is, so it is the reading side that must turn it into "none" and
    // still return the season.
    season(ada, 8, 2026, "semifinal");
    const std::string text = career();
    EXPECT_NE(key_of(text, "seasons").find(R"("finish":"none")"), std::string::npos) << text;
    EXPECT_NE(key_of(text, "stops").find(R"("titles":0,"omaha":0,"tournaments":0)"),
              std::string::npos)
        << text;
}

TEST_F(CareerViews, after_taking_a_job_the_views_start_the_new_stop_differently) {
    const std::int64_t ada = head_of(8);
    season(ada, 8, 2026);
    season(ada, 8, 2027);
    // The offer below is for 2027, and the game is put in the wrap-up phase of that year before
    // accept_offer is called.
    run(db_, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
    // Offers are made by programs without a head coach.
    run(db_, "UPDATE coaches SET program_id = NULL WHERE program_id = 3 AND role = 'head'");
    run(db_, "INSERT INTO job_offers (year, program_id) VALUES (2027, 3)");
    auto taken = accept_offer(db_, 3);
    ASSERT_TRUE(taken) << error_text(taken);

    // Going through json::Value adds the quotes and any escapes, so the names can stand directly
    // in the expected JSON.
    const std::string school3 = json::write(json::Value(
        db_.one<std::string>("SELECT school FROM programs WHERE id = 3").value_or("?")));
    const std::string school8 = json::write(json::Value(
        db_.one<std::string>("SELECT school FROM programs WHERE id = 8").value_or("?")));
    // Prestige starts at 86, before 2026, and ends at 89, which is 87 before 2027 plus 2. The
    // evaluations say "kept", so leaving for another job reads as "left".
    const std::string old_stop = R"({"program_id":8,"school":)" + school8 +
                                 R"(,"first":2026,"last":2027,"w":70,"l":42,"titles":0,)"
                                 R"("omaha":0,"tournaments":2,"prestige_start":86,)"
                                 R"("prestige_end":89,"ended":"left"})";
    // Only the first year differs between the two views. Program 3 has no season under this coach,
    // so its prestige of 30 stands at both ends.
    const auto new_stop = [&](int first) {
        return fmt::format(R"({{"program_id":3,"school":{},"first":{},"last":null,"w":0,"l":0,)"
                           R"("titles":0,"omaha":0,"tournaments":0,"prestige_start":30,)"
                           R"("prestige_end":30,"ended":null}})",
                           school3, first);
    };
    // His career counts the new job from next season, his history from this one.
    EXPECT_EQ(key_of(career(), "stops"), "[" + new_stop(2028) + "," + old_stop + "]");
    EXPECT_EQ(key_of(history(ada), "stops"), "[" + new_stop(2027) + "," + old_stop + "]");
    // The user follows his coach to program 3, so the coach still counts as his own.
    EXPECT_EQ(key_of(history(ada), "yours"), "true");
}

TEST_F(CareerViews, turned_down_offers_of_every_year_newest_then_most_prestigious) {
    // Within 2026, program 2 is inserted before program 6, yet 6 must come first with 60 against
    // 20. The accepted and the open offer must not appear.
    run(db_,
        "INSERT INTO job_offers (year, program_id, status) VALUES (2025, 11, 'declined'), "
        "(2026, 2, 'declined'), (2026, 6, 'declined'), (2026, 4, 'accepted'), "
        "(2027, 5, 'open'), (2024, 3, 'declined')");
    auto r = coaching_career(db_);
    ASSERT_TRUE(r) << error_text(r);
    std::vector<std::string> got;
    for (const json::Value& o : r->find("turned_down")->as_array())
        got.push_back(fmt::format("{}:{}:{}", o.find("year")->as_int(),
                                  o.find("program_id")->as_int(), o.find("prestige")->as_int()));
    EXPECT_EQ(got,
              (std::vector<std::string>{"2026:6:60", "2026:2:20", "2025:11:110", "2024:3:30"}));
}

TEST_F(CareerViews, firing_follows_the_rules_and_defaults_on) {
    Rules off = test::small_rules();
    off.coach_firing = false;
    ASSERT_TRUE(test::in_transaction(db_, store_rules, off));
    EXPECT_EQ(key_of(career(), "firing"), "false");
    // The stored rules had firing off just before, so the true that follows can come only from the
    // default used when no rules are stored.
    run(db_, "UPDATE game SET rules = NULL WHERE id = 1");
    EXPECT_EQ(key_of(career(), "firing"), "true");
}

TEST_F(CareerViews, history_refuses_an_unknown_coach) {
    EXPECT_EQ(history(987654), "error: no such coach");
}

TEST_F(CareerViews, history_of_every_kind_of_coach) {
    // Moss was head coach at 5 in 2025-2026, fired, and now assists at 4.
    const std::int64_t former = add_coach(4, "assistant");
    // These seasons are at program 5 while the coach now sits at 4, so his history has to show two
    // stops although he is no head coach today.
    season(former, 5, 2025);
    season(former, 5, 2026, "none", "fired");
    const std::int64_t assistant = add_coach(6, "assistant");
    const std::int64_t unemployed = add_coach(std::nullopt, "head");
    season(unemployed, 7, 2026, "none", "fired");
    const std::int64_t retired = add_coach(std::nullopt, "head", true);
    season(retired, 9, 2025);
    season(retired, 9, 2026, "none", "retired");
    // Neither a program nor an evaluation: the coach is still found, and his lists come back empty
    // instead of an error.
    const std::int64_t idle = add_coach(std::nullopt, "assistant");
    // Gives the bare name without JSON quoting, so the expected texts below add the quotes
    // themselves.
    const auto school = [&](std::int64_t p) {
        return db_.one<std::string>("SELECT school FROM programs WHERE id = ?1", p).value_or("?");
    };

    struct Case {
        const char* name;
        std::int64_t coach;
        // The opening part of the answer only, cut at the closing quote or null of the school, so
        // later keys don't have to be spelled out in each case.
        std::string head;   // name, yours, retired, program, school
        std::string stops;  // program:first-last:ended, newest first
        std::size_t seasons;
    };
    // A current stop without seasons starts in 2027, the year of the game, whatever the hire year:
    // 2011 for the assistants and 2025 for Ada Lane. The career view would start hers in 2025.
    const Case cases[] = {
        {"an assistant who never was a head coach", assistant,
         R"({"name":"Cal Moss","yours":false,"retired":false,"program_id":6,"school":")" +
             school(6) + "\"",
         "6:2027-:current", 0},
        {"a former head coach now assisting", former,
         R"({"name":"Cal Moss","yours":false,"retired":false,"program_id":4,"school":")" +
             school(4) + "\"",
         "4:2027-:current 5:2025-2026:fired", 2},
        {"an unemployed coach", unemployed,
         R"({"name":"Cal Moss","yours":false,"retired":false,"program_id":null,"school":null)",
         "7:2026-2026:fired", 1},
        {"a retired coach", retired,
         R"({"name":"Cal Moss","yours":false,"retired":true,"program_id":null,"school":null)",
         "9:2025-2026:retired", 2},
        {"a coach with neither program nor seasons", idle,
         R"({"name":"Cal Moss","yours":false,"retired":false,"program_id":null,"school":null)", "",
         0},
        {"the user's own coach", head_of(8),
         R"({"name":"Ada Lane","yours":true,"retired":false,"program_id":8,"school":")" +
             school(8) + "\"",
         "8:2027-:current", 0},
    };
    for (const Case& c : cases) {
        auto r = coach_history(db_, c.coach);
        ASSERT_TRUE(r) << c.name << ": " << error_text(r);
        const std::string text = json::write(*r);
        // Compares as many characters as the expected part has, which also pins the order of the
        // first keys.
        EXPECT_EQ(text.substr(0, c.head.size()), c.head) << c.name;
        std::vector<std::string> stops;
        // Null in last or ended marks an ongoing stop, so both are tested before they are read as
        // a number or a word.
        for (const json::Value& s : r->find("stops")->as_array())
            stops.push_back(fmt::format(
                "{}:{}-{}:{}", s.find("program_id")->as_int(), s.find("first")->as_int(),
                s.find("last")->is_null() ? "" : fmt::to_string(s.find("last")->as_int()),
                s.find("ended")->is_null() ? "current" : s.find("ended")->as_string()));
        std::string joined;
        // Joined with single spaces into one string, so a coach without stops compares equal to an
        // empty text.
        for (const std::string& s : stops)
            joined += (joined.empty() ? "" : " ") + s;
        EXPECT_EQ(joined, c.stops) << c.name;
        EXPECT_EQ(r->find("seasons")->as_array().size(), c.seasons) << c.name;
    }
    // History seasons keep only what the profile shows.
    EXPECT_EQ(key_of(history(unemployed), "seasons"),
              R"([{"year":2026,"program_id":7,"school":")" + school(7) +
                  R"(","w":35,"l":21,"finish":"none","rpi":9,"fired":true}])");
}

TEST_F(CareerViews, honors_national_first_within_a_year_and_no_finalists) {
    const std::int64_t ada = head_of(8);
    // Read from the save, so the test doesn't depend on which conference the league gave program
    // 8.
    const std::int64_t conference =
        db_.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = 8").value_or(-1);
    const std::string abbrev =
        db_.one<std::string>("SELECT abbrev FROM conferences WHERE id = ?1", conference)
            .value_or("?");
    // A row without a conference is a national award, and rank 1 marks the winner. The ranks 2 and
    // 3 in 2024 must be left out, so that year is absent from the answer.
    run(db_,
        "INSERT INTO coach_awards (year, conference_id, rank, coach_id, program_id) VALUES "
        "(2025, ?1, 1, ?2, 8), (2026, ?1, 1, ?2, 8), (2026, NULL, 1, ?2, 8), "
        "(2024, NULL, 2, ?2, 8), (2024, ?1, 3, ?2, 8)",
        conference, ada);
    auto r = coach_history(db_, ada);
    ASSERT_TRUE(r) << error_text(r);
    std::vector<std::string> got;
    for (const json::Value& h : r->find("honors")->as_array())
        got.push_back(fmt::format("{}:{}", h.find("year")->as_int(),
                                  h.find("conference")->is_null()
                                      ? std::string("national")
                                      : h.find("conference")->as_string()));
    // For 2026 the conference award was inserted first, yet the national one has to lead. Years
    // run from newest to oldest.
    EXPECT_EQ(got, (std::vector<std::string>{"2026:national", "2026:" + abbrev, "2025:" + abbrev}));
}

TEST_F(CareerViews, history_answers_in_every_phase_and_without_a_program) {
    const std::int64_t ada = head_of(8);
    // Only the phase word changes between rounds, so a view that refused or changed its answer in
    // one phase would be named by that word.
    for (const char* phase :
         {"preseason", "regular_season", "postseason", "postseason_wrap", "program_investment",
          "roster_attrition", "recruiting", "class_rankings", "development"}) {
        run(db_, "UPDATE game SET phase = ?1 WHERE id = 1", phase);
        EXPECT_EQ(key_of(history(ada), "yours"), "true") << phase;
        EXPECT_EQ(key_of(career(), "name"), R"("Ada Lane")") << phase;
    }
    // The career view refuses without a program, but the history still answers and merely stops
    // calling the coach the user's own.
    test::set_user_program(db_, std::nullopt);
    EXPECT_EQ(key_of(history(ada), "yours"), "false");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
