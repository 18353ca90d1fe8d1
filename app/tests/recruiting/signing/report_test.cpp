// Signing day's report: the class standing on a handful of programs, and
// sign_recruits on the twelve-program league in signing week, with its
// refusals and a failure anywhere that keeps nothing.
#include "recruiting/signing/report.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "recruiting/signing/signing.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x4e9047;
constexpr std::int64_t kYear = 2027;
// Also the index into the result of wave_leads. The SQL in this file spells out program 4 and year
// 2027 as literals, so a change to these constants has to be made there as well.
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;
using test::exec_ok;

// Four programs whose schools sort "Zeta" < "alpha" < "beta" < "gamma" by
// bytes; recruits ranked 1 to 3 and one without a rank.
Db standing_save() {
    Db db = test::memory_save();
    test::insert_game_row(db, kSeed, kYear, "recruiting");
    // Recruits 100 and 101 share national rank 1 on purpose: signed by different programs they
    // give equal points, which leaves the school name to break the tie.
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit)
VALUES (1, 1, 'gamma', 'A', 'T', 'ST', 0, 0, 50, 34), (2, 1, 'beta', 'B', 'T', 'ST', 0, 0, 50, 34),
       (3, 1, 'alpha', 'C', 'T', 'ST', 0, 0, 50, 34), (4, 1, 'Zeta', 'D', 'T', 'ST', 0, 0, 50, 34);
INSERT INTO players (id, status, first_name, last_name, position, bats, throws, hs_class, hometown,
                     home_state, home_lat, home_lon, stars, national_rank)
VALUES (100, 'rostered', 'A', 'One', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 5, 1),
       (101, 'rostered', 'B', 'Two', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 5, 1),
       (102, 'rostered', 'C', 'Three', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 4, 3),
       (103, 'rostered', 'D', 'None', 'SS', 'R', 'R', 2027, 'T', 'ST', 0, 0, 3, NULL);
)sql");
    return db;
}

void commit(Db& db, std::int64_t recruit, std::int64_t program, std::int64_t wave) {
    exec_ok(db, fmt::format("INSERT INTO commitments (recruit_id, program_id, year, wave) VALUES "
                            "({}, {}, 2027, {})",
                            recruit, program, wave));
}

// A failed read is reported and answered with {99, 99}, a standing no test here expects, so the
// comparison at the call fails too.
ClassStanding place_of(Db& db, std::optional<std::int64_t> program, std::int64_t wave) {
    auto s = class_place(db, kYear, program, wave);
    EXPECT_TRUE(s) << error_text(s);
    return s.value_or(ClassStanding{99, 99});
}

TEST(ClassPlace, points_then_school_in_byte_order) {
    Db db = standing_save();
    // Nothing counts yet: every program at 0, in school order.
    EXPECT_EQ(place_of(db, 1, 9), (ClassStanding{4, 0}));
    // Zeta comes first because a capital 'Z' is byte 90 and a small 'a' is 97. An order that
    // ignored case would put it last.
    EXPECT_EQ(place_of(db, 4, 9), (ClassStanding{1, 0}));
    EXPECT_EQ(place_of(db, std::nullopt, 9), (ClassStanding{0, 0}));
    // Neither no program nor an unknown id is an error. Both give rank 0, which can't be mistaken
    // for a place, as places start at 1.
    EXPECT_EQ(place_of(db, 77, 9), (ClassStanding{0, 0}));

    commit(db, 100, 1, 1);  // gamma: 100
    commit(db, 101, 2, 2);  // beta: 100, equal to gamma's
    commit(db, 102, 3, 2);  // alpha: 99.4
    commit(db, 103, 4, 1);  // Zeta: no rank, nothing
    EXPECT_EQ(place_of(db, 2, 2), (ClassStanding{1, 100}));
    EXPECT_EQ(place_of(db, 1, 2), (ClassStanding{2, 100}));
    // The 99.4 points come back as the whole number 99.
    EXPECT_EQ(place_of(db, 3, 2), (ClassStanding{3, 99}));
    EXPECT_EQ(place_of(db, 4, 2), (ClassStanding{4, 0}));
    // Up to wave 1 only gamma counts; wave 0 counts nothing.
    EXPECT_EQ(place_of(db, 1, 1), (ClassStanding{1, 100}));
    // Beta's recruit came in wave 2, so up to wave 1 beta has 0 points like alpha and Zeta. The
    // three stand in school order behind gamma: Zeta 2nd, alpha 3rd, beta 4th.
    EXPECT_EQ(place_of(db, 2, 1), (ClassStanding{4, 0}));
    EXPECT_EQ(place_of(db, 1, 0), (ClassStanding{4, 0}));

    // Without a program nothing is read, so even a failing save answers.
    db.fail_statement(1);
    EXPECT_EQ(place_of(db, std::nullopt, 2), (ClassStanding{0, 0}));
    db.fail_statement(0);
}

// The twelve-program league in signing week, program 4 the user's: it
// pitched three recruits hard and the rest of the class for nothing, and
// leads a few of them.
Db signing_save(std::optional<std::int64_t> user = kUser) {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    // The classes up to 2023 leave before the new class is opened, so they no longer fill roster
    // places when signing comes.
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    // Week 5 is the one in which signing is open; the refusal test sets week 4 to close it.
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 5 WHERE id = 1");
    test::set_user_program(db, user);
    // Every recruit of the class gets a pitch row from program 4, a gain of 500 for the three
    // lowest ids and 0 for the others. The zero rows matter: they make each recruit who signs
    // elsewhere count as lost, and the report test relies on that.
    exec_ok(db,
            "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
            "busted) SELECT 2027, 1, id, 4, (SELECT MIN(id) FROM coaches WHERE program_id = 4), "
            "CASE WHEN id IN (SELECT id FROM players WHERE hs_class = 2027 ORDER BY id LIMIT 3) "
            "THEN 500 ELSE 0 END, 0 FROM players WHERE hs_class = 2027");
    return db;
}

// Rebuilds the commitment state from the save and returns the recruits program 4 leads at that
// moment, so it has to be called before sign_recruits. It throws on failure because ASSERT macros
// can't be used in a function that returns a value.
std::vector<std::int64_t> led_by_user(Db& db) {
    auto world = load_recruiting_world(db);
    if (!world) throw std::runtime_error(error_text(world));
    auto rebuilt = rebuild_commitment_state(*world, db, std::nullopt, std::nullopt);
    if (!rebuilt) throw std::runtime_error(error_text(rebuilt));
    return wave_leads(rebuilt->state)[kUser];
}

// Keeps the keys in the order of the object, so the comparisons below check the order of the
// report's fields as well as their names.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> keys;
    for (const auto& m : v.as_object())
        keys.push_back(m.key);
    return keys;
}

TEST(SignRecruits, the_report_of_one_press) {
    Db db = signing_save();
    const auto led = led_by_user(db);
    // One led recruit is signed and at least one more is left to pass on.
    ASSERT_GE(led.size(), 2u);
    // The last wave before the press. Below, "wave > w0" picks out exactly the commitments this
    // press made.
    const std::int64_t w0 = count_of(db, "SELECT signing_wave FROM game");

    auto report = sign_recruits(db, {led[0]});
    ASSERT_TRUE(report) << error_text(report);
    EXPECT_EQ(
        keys_of(*report),
        (std::vector<std::string>{"first_wave", "last_wave", "signed", "lost", "moves", "national",
                                  "national_count", "class_before", "class_after", "done"}));
    const std::int64_t w1 = count_of(db, "SELECT signing_wave FROM game");
    EXPECT_EQ(report->find("first_wave")->as_int(), w0 + 1);
    EXPECT_EQ(report->find("last_wave")->as_int(), w1);

    const auto& signed_now = report->find("signed")->as_array();
    // Only the picked recruit signs with the user; those he leads but didn't pick are not signed
    // for him.
    ASSERT_EQ(signed_now.size(), 1u);
    EXPECT_EQ(signed_now[0].find("recruit_id")->as_int(), led[0]);
    EXPECT_EQ(keys_of(signed_now[0]),
              (std::vector<std::string>{"recruit_id", "name", "position", "stars", "national_rank",
                                        "school", "colors", "wave", "passed"}));

    // Lost: pitched by the user, signed elsewhere; passed only where the user led.
    const std::set<std::int64_t> passed_on(led.begin() + 1, led.end());
    const auto& lost = report->find("lost")->as_array();
    // No check for a pitch is needed in this count, because signing_save pitched the whole class.
    EXPECT_EQ(static_cast<std::int64_t>(lost.size()),
              count_of(db, fmt::format("SELECT COUNT(*) FROM commitments WHERE wave > {} AND "
                                       "program_id <> 4",
                                       w0)));
    for (const json::Value& r : lost)
        EXPECT_EQ(r.find("passed")->as_bool(), passed_on.contains(r.find("recruit_id")->as_int()))
            << r.find("recruit_id")->as_int();

    // Moves: recruits the user moved up on, most stars first, then the better place.
    const auto& moves = report->find("moves")->as_array();
    EXPECT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const json::Value& m = moves[i];
        EXPECT_LT(m.find("after")->find("place")->as_int(),
                  m.find("before")->find("place")->as_int());
        // A recruit the user already led, at place 1, has no better place to move to and can't be
        // listed.
        EXPECT_GT(m.find("before")->find("place")->as_int(), 1);
        if (i == 0) continue;
        const json::Value& p = moves[i - 1];
        const auto stars = m.find("stars")->as_int(), prev_stars = p.find("stars")->as_int();
        EXPECT_LE(stars, prev_stars);
        // Places are compared only between equal stars: a five-star recruit now at place 3 rightly
        // stands before a four-star one at place 1.
        if (stars == prev_stars) {
            EXPECT_LE(p.find("after")->find("place")->as_int(),
                      m.find("after")->find("place")->as_int());
        }
    }

    // The nation's best eight of these waves, and how many signed in them.
    const auto& national = report->find("national")->as_array();
    const std::int64_t count = report->find("national_count")->as_int();
    // Counts the signings of every program, the user's own included.
    EXPECT_EQ(count,
              count_of(db, fmt::format("SELECT COUNT(*) FROM commitments WHERE wave > {}", w0)));
    // The list stops at eight while the count doesn't: 5 signings would list 5, 30 would list 8.
    EXPECT_EQ(national.size(), static_cast<std::size_t>(std::min<std::int64_t>(count, 8)));
    for (std::size_t i = 1; i < national.size(); ++i)
        EXPECT_LT(national[i - 1].find("national_rank")->as_int(),
                  national[i].find("national_rank")->as_int());

    // Both standings can be read after the press, because class_place counts commitments only up
    // to the given wave: w0 leaves out everything the press added.
    auto before = class_place(db, kYear, kUser, w0);
    auto after = class_place(db, kYear, kUser, w1);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(report->find("class_before")->find("rank")->as_int(),
              static_cast<std::int64_t>(before->rank));
    EXPECT_EQ(report->find("class_after")->find("points")->as_int(), after->points);
    // Keeps the comparison of points above from passing on two zeros.
    EXPECT_GT(after->points, 0);
    // The press is done exactly when it has moved the game from week 5 to week 6.
    EXPECT_EQ(report->find("done")->as_bool(),
              count_of(db, "SELECT recruiting_week FROM game") == 6);
}

TEST(SignRecruits, without_a_program_the_lists_of_the_user_are_empty) {
    Db db = signing_save(std::nullopt);
    // No picks and no user program is a valid press: the other programs still sign, and this one
    // press finishes the week.
    auto report = sign_recruits(db, {});
    ASSERT_TRUE(report) << error_text(report);
    EXPECT_TRUE(report->find("signed")->as_array().empty());
    EXPECT_TRUE(report->find("lost")->as_array().empty());
    EXPECT_TRUE(report->find("moves")->as_array().empty());
    EXPECT_EQ(report->find("national")->as_array().size(), 8u);
    // Rank 0 is the standing without a program, as in class_place.
    EXPECT_EQ(report->find("class_after")->find("rank")->as_int(), 0);
    EXPECT_TRUE(report->find("done")->as_bool());
}

TEST(SignRecruits, refusals_leave_the_save_untouched) {
    Db db = signing_save();
    const auto led = led_by_user(db);
    const std::int64_t stranger = *db.one<std::int64_t>(
        "SELECT MAX(id) FROM players WHERE hs_class = 2027 AND status = 'recruit'");
    // The refusal below proves something only if the user really doesn't lead this recruit, so
    // that is checked first.
    ASSERT_EQ(std::ranges::count(led, stranger), 0);
    struct Case {
        const char* name;
        std::vector<std::int64_t> picks;
        const char* text;
    };
    // The second case repeats one led recruit 40 times, so the rule about leading can't be what
    // refuses it; the number of picks is.
    const Case cases[] = {
        {"a recruit he does not lead", {stranger}, "you can only sign recruits you lead"},
        {"more than his room", std::vector<std::int64_t>(40, led[0]),
         "more signings than open roster spots"},
    };
    // One dump serves both cases, since a refused press must leave the save as it found it for the
    // next.
    const auto before = test::dump_tables(db);
    for (const Case& c : cases) {
        EXPECT_EQ(error_text(sign_recruits(db, c.picks)), c.text) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
    // Comes after the comparisons because this update itself changes the tables.
    exec_ok(db, "UPDATE game SET recruiting_week = 4");
    EXPECT_EQ(error_text(sign_recruits(db, {})), "signing isn't open");
}

TEST(SignRecruits, a_failure_anywhere_the_reads_included_keeps_nothing) {
    const Db db = signing_save();
    // led_by_user needs a Db it may change, so it reads a copy and the save handed to the sweep
    // stays const.
    const auto led = [&] {
        Db copy = test::copy_of(db);
        return led_by_user(copy);
    }();
    // The lower bound keeps the test from passing on a sweep that ended after a few statements.
    EXPECT_GT(test::sweep_faults(
                  db, [&](Db& d) { return sign_recruits(d, {led[0]}); }, "signing"),
              50u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
