// The recruit board: the need table, single rows on a hand-built world (the
// race, the rival, the estimate windows, the distance and signing day's
// line), the whole board on a league save, the page of it the screen asks
// for, a recruit's detail and the stars.
#include "recruiting/views/board.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "commands.hpp"
#include "engine/collation.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "lib/invoke.hpp"
#include "recruiting/views/detail.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// One seed builds the save, opens the class, fills the hand-built world and feeds the direct
// rank_recruits call below. The coverage test ranks the recruits itself, so its seed has to be the
// one the save was made with.
constexpr std::uint64_t kSeed = 0xb0a4d;
// The SQL in this suite spells 2027 out as the class and the pitch year, and 2023 as the cut for
// older players, so a new year here has to be carried into those strings as well.
constexpr std::int64_t kYear = 2027;
// The inserts and queries write this id as a plain 4, and the coverage test passes 3, the place of
// id 4 counted from zero. Changing the user means changing all of them together.
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;
using test::exec_ok;

// Gives the program depth[i] players at position i, each of overall 50. The expected needs below
// follow from these head counts alone, so one flat rating is enough.
RecruitingProgram with_depth(std::array<int, kPositionCount> depth) {
    RecruitingProgram p;
    // The index is the position's own order, the one the case table lists. A depth list with fewer
    // entries than positions leaves the rest at zero, so {3} means three catchers and nobody else.
    for (int i = 0; i < kPositionCount; ++i)
        p.roster_overalls[static_cast<std::size_t>(i)].assign(
            static_cast<std::size_t>(depth[static_cast<std::size_t>(i)]), 50);
    return p;
}

// Checks need as a product of two factors: one for the position, 1 while it is open and 0.35 to a
// power once it is full, and one for its group, which grows with the share of places missing and
// is capped at 1.
TEST(PositionNeed, by_the_position_and_its_group) {
    struct Case {
        const char* name;
        // Trailing positions left out of the braces are zero, which matters for the group factor:
        // {} is a program with no players anywhere.
        std::array<int, kPositionCount> depth;  // C 1B 2B SS 3B LF CF RF DH SP RP
        Position position;
        // Counted by position in the same order as depth, so {1} is one signed catcher. He weighs
        // the same as a rostered one: two catchers and one signed give the need of three catchers.
        SignedCounts signed_counts;
        // Kept as the formula rather than a rounded figure, since the check is EXPECT_DOUBLE_EQ
        // and a shortened decimal would miss it.
        double need;
    };
    // Worked numbers: {0, 1, 2, 2, 2} puts 7 players in an infield of 8, so the group factor is 3
    // * 1 / 8 + 0.2 = 0.575. First base is open and needs 0.575; the shortstop is full and needs
    // 0.35 * 0.575 = 0.20125. A full group takes 0.1, not the 0.2 the formula gives with nobody
    // missing. Past full each extra player multiplies by 0.35 again: three catchers give one
    // factor, five give three.
    const Case cases[] = {
        {"three catchers: full in a full group", {3}, Position::C, {}, 0.35 * 0.1},
        {"five catchers", {5}, Position::C, {}, std::pow(0.35, 3) * 0.1},
        {"one catcher: open in a thin group", {1}, Position::C, {}, 1.0},
        {"two catchers and one signed", {2}, Position::C, {1}, 0.35 * 0.1},
        {"an empty infield", {}, Position::Short, {}, 1.0},
        {"an infield one short, the shortstop full",
         {0, 1, 2, 2, 2},
         Position::Short,
         {},
         0.35 * std::min(3.0 * 1 / 8 + 0.2, 1.0)},
        {"an infield one short, first base open",
         {0, 1, 2, 2, 2},
         Position::First,
         {},
         std::min(3.0 * 1 / 8 + 0.2, 1.0)},
        {"pitchers full", {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 9}, Position::RP, {}, 0.35 * 0.1},
        {"the designated hitter counts with the outfield",
         {0, 0, 0, 0, 0, 2, 2, 2, 0},
         Position::DH,
         {},
         std::min(3.0 * 1 / 7 + 0.2, 1.0)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(position_need(with_depth(c.depth), c.position, c.signed_counts), c.need)
            << c.name;
}

// Three programs and two recruits, the user's program second; interest set
// by hand.
RecruitingWorld small_world() {
    // Recruits and programs are reached by index in board_row but by id in the sets and the
    // commitment state, so the ids (1 to 3, 100 and 101) are kept apart from the indices to tell
    // the two uses from each other.
    RecruitingWorld w;
    w.game.seed = kSeed;
    w.game.year = kYear;
    // This is a program id; the matching BoardInputs::user is the index 1.
    w.game.user_program_id = 2;
    for (std::int64_t id : {1, 2, 3}) {
        RecruitingProgram p;
        p.id = id;
        p.school = fmt::format("School {}", id);
        p.lat = 40.0;
        // The campuses lie one degree apart along latitude 40, at -81, -82 and -83. Program 2 at
        // -82 shares its spot with the recruits' home, which gives the row its distance of exactly
        // 0 miles.
        p.lon = -80.0 - static_cast<double>(id);
        p.roster_limit = 34;
        w.programs.push_back(p);
    }
    for (std::int64_t id : {100, 101}) {
        ClassRecruit r;
        r.id = id;
        r.first_name = "Sam";
        r.last_name = "Recruit";
        r.position = Position::C;
        r.stars = 3;
        r.home_lat = 40.0;
        r.home_lon = -82.0;  // on the user's campus
        r.ratings = {55, 60, 45, 50, 62, 20, 20, 58};
        // The estimate tests repeat this 57 as the value each window has to hold, so the two
        // change together.
        r.ovr = 57;
        r.potential = "B+";
        w.recruits.push_back(r);
    }
    // One row per recruit, one column per program, in the order both were pushed. The user's
    // column is the second: 60 leads recruit 100 (50, 60, 40) and is last for recruit 101 (90, 60,
    // 70).
    w.interest = {{50, 60, 40}, {90, 60, 70}};
    return w;
}

// Inputs that fit small_world only: user is the index of program 2, and the two rank lists hold
// one entry per recruit. Coverage, scouting reports and the signing state stay empty, so a test
// switches on just the part it is about.
BoardInputs small_inputs(const RecruitingWorld& w) {
    BoardInputs in;
    in.user = 1;
    in.week = 1;
    in.national = {1, 2};
    in.position = {1, 2};
    in.signed_counts = {};
    (void)w;
    return in;
}

// Margin is measured against the rival, the neighbour in the race, while gap is measured against
// the best of the others. The two agree when the user leads and part when he trails by more than
// one place.
TEST(BoardRow, the_race_the_rival_and_the_gap) {
    RecruitingWorld w = small_world();
    const BoardInputs in = small_inputs(w);

    // Leading recruit 100: the rival is the program just behind.
    const RecruitRow leads = board_row(w, in, 0);
    EXPECT_EQ(leads.rank, 1u);
    EXPECT_EQ(leads.rival, "School 1");
    // 60 for the user less 50 for School 1. As leader his nearest rival is also the best of the
    // rest, so the gap below is the same 10.
    EXPECT_EQ(leads.margin, 10);
    EXPECT_EQ(leads.gap, 10);
    EXPECT_EQ(leads.miles, 0);
    EXPECT_EQ(leads.interest, 60);

    // Last for recruit 101: the rival is the program just ahead.
    const RecruitRow trails = board_row(w, in, 1);
    EXPECT_EQ(trails.rank, 3u);
    EXPECT_EQ(trails.rival, "School 3");
    // 60 - 70, against School 3 one place ahead. The gap on the next line goes to the leader,
    // School 1: 60 - 90 = -30.
    EXPECT_EQ(trails.margin, -10);
    EXPECT_EQ(trails.gap, -30);

    // Equal interest: only a strictly higher key counts, and the jitter
    // orders the pair the same way every time.
    w.interest[1] = {60, 60, 60};
    const RecruitRow tied = board_row(w, in, 1);
    // Rank is one plus the number of programs with a strictly higher race key, so the count starts
    // at 1 and the loop leaves out index 1, the user himself. The expected place is computed
    // because the jitter decides it, not the interest.
    std::uint64_t higher = 1;
    for (std::size_t p : {0u, 2u})
        higher += race_key(w, 1, p) > race_key(w, 1, 1);
    EXPECT_EQ(tied.rank, higher);
    // The jitter moves the order but not the margin, which is taken from the plain interest: 60 -
    // 60.
    EXPECT_EQ(tied.margin, 0);
    EXPECT_EQ(board_row(w, in, 1).rival, tied.rival);

    // Alone in the league: no rival, no margin, no gap.
    RecruitingWorld alone = small_world();
    // The braces copy the program out before the old list is replaced. Interest then needs exactly
    // one column per recruit and the user's index becomes 0, or row and column would no longer
    // match the single program left.
    alone.programs = {alone.programs[1]};
    alone.interest = {{60}, {60}};
    BoardInputs solo = small_inputs(alone);
    solo.user = 0;
    const RecruitRow only = board_row(alone, solo, 0);
    EXPECT_EQ(only.rank, 1u);
    EXPECT_EQ(only.rival, std::nullopt);
    EXPECT_EQ(only.margin, 0);
    EXPECT_EQ(only.gap, 0);
}

// What is known of a recruit comes in three steps: nothing, a window 10 wide from coverage, and a
// window 4 wide plus the potential from a scouting report. Where the window sits around the true
// overall is not fixed, so only its width and that it holds 57 are checked.
TEST(BoardRow, the_three_estimates_each_hold_the_true_overall) {
    const RecruitingWorld w = small_world();
    BoardInputs in = small_inputs(w);

    const RecruitRow unknown = board_row(w, in, 0);
    EXPECT_FALSE(unknown.scouted);
    EXPECT_EQ(unknown.ovr, std::nullopt);
    EXPECT_EQ(unknown.potential, std::nullopt);

    // Coverage and scouted hold recruit ids, not indices: 100 is the recruit at index 0.
    in.coverage = {100};
    const RecruitRow covered = board_row(w, in, 0);
    ASSERT_TRUE(covered.ovr);
    // With the true overall at 57 the low end may fall anywhere from 47 to 57. Potential stays
    // hidden at this step.
    EXPECT_EQ(covered.ovr->hi, covered.ovr->lo + 10);
    EXPECT_LE(covered.ovr->lo, 57);
    EXPECT_GE(covered.ovr->hi, 57);
    EXPECT_EQ(covered.potential, std::nullopt);

    // Coverage still holds the same recruit, so this also shows that a report wins over coverage:
    // the window narrows to 4 and does not stay at 10.
    in.scouted = {100};
    const RecruitRow scouted = board_row(w, in, 0);
    ASSERT_TRUE(scouted.ovr);
    EXPECT_TRUE(scouted.scouted);
    EXPECT_EQ(scouted.ovr->hi, scouted.ovr->lo + 4);
    EXPECT_LE(scouted.ovr->lo, 57);
    EXPECT_GE(scouted.ovr->hi, 57);
    EXPECT_EQ(scouted.potential, "B+");
}

// The line comes from the signing state, not from interest. Without that state a row has neither a
// line nor the leading flag, even for a recruit the user ranks first with.
TEST(BoardRow, the_line_only_on_signing_day) {
    const RecruitingWorld w = small_world();
    BoardInputs in = small_inputs(w);
    EXPECT_EQ(board_row(w, in, 1).line, std::nullopt);
    EXPECT_FALSE(board_row(w, in, 1).leading);

    CommitmentState state;
    // Program ids in the order of the recruit's line. For recruit 100 the user's program 2 stands
    // first with program 1 next; for recruit 101 it stands last behind 3 and 1.
    state.recruits[100] = {{2, 1, 3}, 0};
    state.recruits[101] = {{3, 1, 2}, 0};
    // Program id and the places it still has open. The 0 for program 3 is what takes it out of the
    // lines.
    state.programs = {{1, 1}, {2, 2}, {3, 0}};
    in.week = 5;
    in.signing = state;
    const RecruitRow leads = board_row(w, in, 0);
    ASSERT_TRUE(leads.line);
    EXPECT_TRUE(leads.leading);
    EXPECT_EQ(leads.line->place, 1u);
    ASSERT_TRUE(leads.line->next);
    EXPECT_EQ(leads.line->next->school, "School 1");

    // Program 3 is full: it is out, and program 1 stands ahead.
    const RecruitRow second = board_row(w, in, 1);
    ASSERT_TRUE(second.line);
    EXPECT_FALSE(second.leading);
    EXPECT_EQ(second.line->place, 2u);
    EXPECT_EQ(second.line->out, 1u);
}

// ---- On a league save ------------------------------------------------------------

Db board_save(std::optional<std::int64_t> user = kUser) {
    // Builds the save the rest of the suite runs on: a twelve-program league, its older players
    // departed, the 2027 class opened and the game put in week 2 of recruiting. Without a user id
    // the save has no user program, which the empty-board test relies on.
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    // Week 2 lets a test record a pitch from an earlier week and one from the current week. It is
    // also short of week 5, the signing day of these tests, so rows on this save carry no line
    // until a test moves the week.
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 2 WHERE id = 1");
    test::set_user_program(db, user);
    return db;
}

// Picks a recruit of the class by his place in id order, counting from zero. The query looks at
// class and stars but not at status, so signing a recruit does not shift the later offsets; moving
// him to another class does.
std::int64_t first_recruit(Db& db, int offset = 0) {
    return *db.one<std::int64_t>(
        "SELECT id FROM players WHERE hs_class = 2027 AND stars IS NOT NULL ORDER BY id LIMIT 1 "
        "OFFSET ?1",
        offset);
}

// Pitches and scouting reports name a coach, so the inserts need a real one from the user's own
// staff. The lowest id makes the pick the same on every run.
std::int64_t user_coach(Db& db) {
    return *db.one<std::int64_t>("SELECT MIN(id) FROM coaches WHERE program_id = 4");
}

// Runs the real commands through an Invoker over a session that holds a fresh board save. SetUp
// installs a new save for each test, so rows inserted or players renamed by one never reach the
// next.
class BoardCommands : public ::testing::Test {
  protected:
    void SetUp() override { session.hold().install(OpenSave{"board-test", board_save()}); }
    Answer call(std::string_view name, json::Value args = json::Object{}) {
        return invoker.call(std::string(name), args);
    }
    // This command names its argument id while the one below names it recruitId; a mix-up would be
    // an argument error, not a wrong recruit.
    Answer recruit(std::int64_t id) {
        json::Value args = json::Object{};
        args.add("id", id);
        return call("recruit", args);
    }
    Answer favorite(std::int64_t id, bool on) {
        json::Value args = json::Object{};
        args.add("recruitId", id);
        args.add("on", on);
        return call("favorite_recruit", args);
    }
    // The connection of the installed save, the same one the commands work on. A row a test writes
    // here is therefore seen by the very next command.
    Db& db() { return session.hold().save()->conn; }

    // Declared ahead of the invoker because members are built in this order and the invoker takes
    // the session in its initializer.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

// Keeps the keys in the order the object holds them, so comparing the list checks the order of the
// fields as well as their names.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> keys;
    for (const auto& m : v.as_object())
        keys.push_back(m.key);
    return keys;
}

TEST_F(BoardCommands, one_row_per_recruit_with_the_programs_pitches_reports_and_stars) {
    // Two recruits with opposite marks: a is pitched twice and starred but not scouted, b is
    // pitched once and scouted but not starred. A value joined to the wrong recruit would show up
    // on both.
    const std::int64_t a = first_recruit(db()), b = first_recruit(db(), 1);
    const std::int64_t coach = user_coach(db());
    // a gets a gain of 12 in week 1 and a bust in week 2, b a gain of 7 in week 2. The row should
    // fold a's two pitches into pitches 2, gained 12 + 0 = 12 and busts 1 without doubling the
    // recruit.
    exec_ok(db(), fmt::format("INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                              "coach_id, gain, busted) VALUES (2027, 1, {0}, 4, {1}, 12, 0), "
                              "(2027, 2, {0}, 4, {1}, 0, 1), (2027, 2, {2}, 4, {1}, 7, 0)",
                              a, coach, b));
    exec_ok(db(), fmt::format("INSERT INTO scouting_reports (recruit_id, program_id, coach_id, "
                              "year, week) VALUES ({}, 4, {}, 2027, 1)",
                              b, coach));
    ASSERT_TRUE(favorite(a, true));

    const Answer board = call("recruits");
    ASSERT_TRUE(board) << board.error();
    const auto& rows = board->as_array();
    // The joins to pitches, reports and stars must neither repeat nor drop a recruit, so the row
    // count is held against the class itself.
    EXPECT_EQ(static_cast<std::int64_t>(rows.size()),
              count_of(db(),
                       "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND stars IS NOT "
                       "NULL"));
    EXPECT_EQ(keys_of(rows[0]), (std::vector<std::string>{"id",
                                                          "first_name",
                                                          "last_name",
                                                          "position",
                                                          "hometown",
                                                          "home_state",
                                                          "stars",
                                                          "ovr",
                                                          "potential",
                                                          "scouted",
                                                          "interest",
                                                          "rank",
                                                          "pitched_this_week",
                                                          "pitches",
                                                          "gained",
                                                          "busts",
                                                          "favorite",
                                                          "signed_with",
                                                          "leading",
                                                          "line",
                                                          "national_rank",
                                                          "position_rank",
                                                          "miles",
                                                          "depth",
                                                          "need",
                                                          "rival",
                                                          "margin",
                                                          "gap"}));
    // Called without a view, the board is expected in id order, which is how first_recruit picked
    // a and b. The id check on the next lines guards that before the other values are read.
    const json::Value& ra = rows[0];
    const json::Value& rb = rows[1];
    EXPECT_EQ(ra.find("id")->as_int(), a);
    EXPECT_EQ(ra.find("pitches")->as_int(), 2);
    EXPECT_EQ(ra.find("gained")->as_int(), 12);
    EXPECT_EQ(ra.find("busts")->as_int(), 1);
    // True although a's pitch of week 2 was a bust: the flag asks whether a pitch was made this
    // week, not whether it gained anything.
    EXPECT_TRUE(ra.find("pitched_this_week")->as_bool());
    EXPECT_TRUE(ra.find("favorite")->as_bool());
    EXPECT_FALSE(ra.find("scouted")->as_bool());
    // Week 2 is not signing day, so the key is present with a null value.
    EXPECT_TRUE(ra.find("line")->is_null());
    EXPECT_TRUE(rb.find("scouted")->as_bool());
    EXPECT_FALSE(rb.find("potential")->is_null());
    EXPECT_FALSE(rb.find("favorite")->as_bool());
    EXPECT_EQ(rb.find("gained")->as_int(), 7);
}

TEST(RecruitBoardRows, empty_without_a_program) {
    Db db = board_save(std::nullopt);
    // Having no program is a normal state and not a failure: the call succeeds and the list is
    // empty.
    auto rows = recruit_board_rows(db);
    ASSERT_TRUE(rows) << error_text(rows);
    EXPECT_TRUE(rows->empty());
}

TEST(RecruitBoardRows, coverage_reaches_the_nearest_recruits_by_the_staffs_scouting) {
    Db db = board_save();
    auto world = load_recruiting_world(db);
    ASSERT_TRUE(world);
    // The total is the staff's scouting added up plus one point for each full 5000 of the
    // recruiting budget of the program's latest budget year. The division drops the remainder, so
    // 12,499 would add 2, and a program without a budget adds 0.
    const auto total = program_scouting_total(db, kUser);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, static_cast<std::uint64_t>(
                          count_of(db, "SELECT SUM(scouting) FROM coaches WHERE program_id = 4")) +
                          static_cast<std::uint64_t>(
                              count_of(db,
                                       "SELECT COALESCE(MAX(recruiting), 0) FROM budgets WHERE "
                                       "program_id = 4 AND year = (SELECT MAX(year) FROM budgets "
                                       "WHERE program_id = 4)")) /
                              5000);
    const auto ranks = rank_recruits(kSeed, world->recruits);
    // The program is given by its index in the world, so 3 stands for program id 4 in a league
    // listed from id 1. The national ranks go in as an argument, which is why they are worked out
    // first.
    const auto covered = coverage_set(db, *world, 3, ranks.national);
    ASSERT_TRUE(covered);
    // One point covers one recruit, and the class size is the cap: a total of 40 covers 40, a
    // total past the class covers the whole class and no more.
    EXPECT_EQ(covered->size(), std::min<std::size_t>(*total, world->recruits.size()));

    // A scouting total past the class covers everyone.
    exec_ok(db, "UPDATE coaches SET scouting = 100000 WHERE program_id = 4");
    auto rows = recruit_board_rows(db);
    ASSERT_TRUE(rows);
    // Every row has to show an estimate now, though no scouting report exists, so coverage alone
    // must be supplying the window.
    for (const RecruitRow& row : *rows)
        EXPECT_TRUE(row.ovr) << row.id;
}

TEST_F(BoardCommands, a_recruits_detail) {
    auto board = recruit_board_rows(db());
    ASSERT_TRUE(board);
    // One recruit the user stands in the top ten for and one he does not.
    const RecruitRow* near = nullptr;
    // Both pointers lead into the rows held by board, which has to stay alive and unchanged for
    // the rest of the test. The ranks read through them date from before the pitches below.
    const RecruitRow* far = nullptr;
    for (const RecruitRow& row : *board) {
        if (!near && row.rank <= 10) near = &row;
        if (!far && row.rank >= 11) far = &row;
    }
    // The league has twelve programs, so only ranks 11 and 12 count as far. If the save offered no
    // recruit of either kind the test stops here instead of following a null pointer.
    ASSERT_TRUE(near && far);
    const std::int64_t coach = user_coach(db());
    // Week 2 goes in ahead of week 1 on purpose for the log check: the detail has to sort by week,
    // and an answer in insertion order would fail it.
    exec_ok(db(), fmt::format("INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                              "coach_id, gain, busted) VALUES (2027, 2, {0}, 4, {1}, 9, 0), "
                              "(2027, 1, {0}, 4, {1}, 0, 1)",
                              near->id, coach));

    const Answer a = recruit(near->id);
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(keys_of(*a), (std::vector<std::string>{"recruit", "bats", "throws", "ratings", "top",
                                                     "mine", "pitches", "reach"}));
    const auto& top = a->find("top")->as_array();
    EXPECT_EQ(top.size(), 10u);
    // The user is already among the ten in top, so a separate entry for him would repeat it.
    EXPECT_TRUE(a->find("mine")->is_null());
    EXPECT_TRUE(a->find("ratings")->is_null());
    // Ranks must run from 1 without a break, and each total has to equal the pitch gains plus its
    // parts, so a part that is counted but not listed, or listed but not counted, shows up here.
    for (std::size_t j = 0; j < top.size(); ++j) {
        EXPECT_EQ(top[j].find("rank")->as_int(), static_cast<std::int64_t>(j + 1));
        std::int64_t sum = top[j].find("pitches")->as_int();
        for (const auto& part : top[j].find("parts")->as_object())
            sum += part.value.as_int();
        EXPECT_EQ(top[j].find("total")->as_int(), sum) << top[j].find("school")->as_string();
    }
    const auto& log = a->find("pitches")->as_array();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].find("week")->as_int(), 1);
    EXPECT_TRUE(log[0].find("busted")->as_bool());
    EXPECT_EQ(log[1].find("week")->as_int(), 2);
    EXPECT_EQ(log[1].find("gain")->as_int(), 9);
    EXPECT_FALSE(a->find("reach")->is_null());

    // Placed eleventh or lower: the user's own entry, by its counted rank.
    const Answer b = recruit(far->id);
    ASSERT_TRUE(b) << b.error();
    // The top list stops at ten of the twelve programs, so a user placed eleventh or twelfth would
    // otherwise not appear in the detail at all. His rank here has to agree with the one on the
    // board row.
    const json::Value* mine = b->find("mine");
    ASSERT_FALSE(mine->is_null());
    EXPECT_EQ(mine->find("program_id")->as_int(), kUser);
    EXPECT_EQ(mine->find("rank")->as_int(), static_cast<std::int64_t>(far->rank));

    // Scouted: one window per rating, four points wide.
    exec_ok(db(), fmt::format("INSERT INTO scouting_reports (recruit_id, program_id, coach_id, "
                              "year, week) VALUES ({}, 4, {}, 2027, 1)",
                              far->id, coach));
    const Answer c = recruit(far->id);
    ASSERT_TRUE(c) << c.error();
    const auto& windows = c->find("ratings")->as_array();
    // The number of ratings depends on the recruit's position, and the far recruit is whoever the
    // save puts there, so both sizes are accepted.
    EXPECT_TRUE(windows.size() == 5 || windows.size() == 8);
    for (const json::Value& w : windows)
        EXPECT_EQ(w.find("hi")->as_int(), w.find("lo")->as_int() + 4);

    // Anyone from another class or without stars. The call has to fail with the same message that
    // starring such a player gives.
    const Answer outside = recruit(*db().one<std::int64_t>(
        "SELECT MIN(id) FROM players WHERE hs_class <> 2027 OR stars IS NULL"));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), "not a recruit in this class");
}

// The page of a view holds the rows of the whole board that its tab and
// filters keep, in the board's order (stars, then the user's rank) or a
// column's with equal rows in the board's order; the counts are per tab.
TEST_F(BoardCommands, a_page_is_the_slice_of_the_whole_board_the_screen_shows) {
    const std::int64_t coach = user_coach(db());
    // Each recruit has a part: a is pitched and starred, b pitched and scouted, c starred and
    // renamed, d signed with the user, and the fifth recruit signed with program 1.
    const std::int64_t a = first_recruit(db()), b = first_recruit(db(), 1),
                       c = first_recruit(db(), 2), d = first_recruit(db(), 3);
    exec_ok(db(), fmt::format("INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                              "coach_id, gain, busted) VALUES (2027, 1, {0}, 4, {1}, 12, 0), "
                              "(2027, 2, {2}, 4, {1}, 7, 0)",
                              a, coach, b));
    exec_ok(db(), fmt::format("INSERT INTO scouting_reports (recruit_id, program_id, coach_id, "
                              "year, week) VALUES ({}, 4, {}, 2027, 1)",
                              b, coach));
    ASSERT_TRUE(favorite(a, true));
    ASSERT_TRUE(favorite(c, true));
    // Accented letters in both the name and the home town, so the search cases typed as plain
    // "nunez" and "almhult" pass only if accents and case are folded.
    exec_ok(db(), fmt::format("UPDATE players SET last_name = 'Núñez', hometown = 'Älmhult' "
                              "WHERE id = {}",
                              c));
    // One signed with the user's program, one elsewhere.
    exec_ok(db(),
            fmt::format("UPDATE players SET status = 'rostered', program_id = 4 WHERE id = {}", d));
    // Offset 4 is still the fifth recruit, since d's new status does not take him out of that
    // query.
    exec_ok(db(),
            fmt::format("UPDATE players SET status = 'rostered', program_id = 1 WHERE id = {}",
                        first_recruit(db(), 4)));
    // Read once every change above is in place: the expected pages are built from this list, and a
    // write after it would make them differ from what the command answers.
    const std::vector<RecruitRow> all = recruit_board_rows(db()).value();
    // The second-page case starts at row 100, so the class has to be larger than that for the page
    // to mean anything.
    ASSERT_GT(all.size(), 100u);
    const std::string school =
        *db().one<std::string>("SELECT school FROM programs WHERE id = ?1", kUser);
    const std::string other_school =
        *db().one<std::string>("SELECT school FROM programs WHERE id = 1");
    const std::string home_state =
        *db().one<std::string>("SELECT home_state FROM players WHERE id = ?1", c);

    using Keep = std::function<bool(const RecruitRow&)>;
    using Before = std::function<bool(const RecruitRow&, const RecruitRow&)>;
    // One request and the rule for its answer: view is sent as it stands, keeps and before rebuild
    // the same page from the whole board. Offset and limit are the ones expected back, which
    // differ from those in the view when it asks past the end.
    struct Case {
        const char* name;
        std::string view;
        Keep keeps;
        Before before;  // none: the board's order
        std::size_t offset = 0;
        // The page size expected when the view names none.
        std::size_t limit = 400;
    };
    // Most views hide recruits who have signed. The favorites, scouted and unscouted tabs keep
    // them, which is why those cases do not use this rule.
    const Keep unsigned_ = [](const RecruitRow& r) { return !r.signed_with; };
    // High need starts at 0.7 and medium at 0.35. Medium is a lower bound and not a band, so it
    // keeps the high ones too.
    const auto need_at_least = [](double need) {
        return [need](const RecruitRow& r) { return !r.signed_with && r.need >= need; };
    };
    // The offset past the end is cut to the start of the last page by whole division: 151 rows
    // give 150 / 30 * 30 = 150, a page of one row, while 150 rows give 149 / 30 * 30 = 120, a full
    // page. Taking one off first is what avoids an empty page at an exact multiple.
    const Case cases[] = {
        {"the screen's first look", "{}", unsigned_, {}},
        {"a second page", R"({"offset":100,"limit":100})", unsigned_, {}, 100, 100},
        {"past the end is the last page",
         R"({"offset":100000,"limit":30})",
         unsigned_,
         {},
         static_cast<std::size_t>(std::ranges::count_if(all, unsigned_) - 1) / 30 * 30,
         30},
        {"favorites", R"({"tab":"favorites"})", [](const RecruitRow& r) { return r.favorite; }, {}},
        {"pitched",
         R"({"tab":"pitched"})",
         [](const RecruitRow& r) { return !r.signed_with && r.pitches.pitches > 0; },
         {}},
        {"scouted", R"({"tab":"scouted"})", [](const RecruitRow& r) { return r.scouted; }, {}},
        {"unscouted", R"({"tab":"unscouted"})", [](const RecruitRow& r) { return !r.scouted; }, {}},
        {"signed lists the user's own",
         R"({"tab":"signed"})",
         [&](const RecruitRow& r) { return r.signed_with == school; },
         {}},
        {"or the program's asked for",
         R"({"tab":"signed","program":1})",
         [&](const RecruitRow& r) { return r.signed_with == other_school; },
         {}},
        {"middle infielders of three stars",
         R"({"positions":["2B","SS"],"stars":3})",
         [](const RecruitRow& r) {
             return !r.signed_with && r.stars == 3 &&
                    (r.position == Position::Second || r.position == Position::Short);
         },
         {}},
        {"rank ten or better",
         R"({"reach":10})",
         [](const RecruitRow& r) { return !r.signed_with && r.rank <= 10; },
         {}},
        {"within 500 miles",
         R"({"range":500})",
         [](const RecruitRow& r) { return !r.signed_with && r.miles <= 500; },
         {}},
        {"high need", R"({"need":"high"})", need_at_least(0.7), {}},
        {"med need or more", R"({"need":"med"})", need_at_least(0.35), {}},
        {"the search ignores case and accents and trims",
         R"({"tab":"favorites","search":" NUNEZ almhult "})",
         [&](const RecruitRow& r) { return r.id == c; },
         {}},
        {"the search reads the name and the home as one text",
         fmt::format(R"({{"tab":"favorites","search":"nunez almhult {}"}})", home_state),
         [&](const RecruitRow& r) { return r.id == c; },
         {}},
        {"a search nobody holds",
         R"({"search":"almhult nunez"})",
         [](const RecruitRow&) { return false; },
         {}},
        {"by name", R"({"sort":"name","desc":false})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) {
             // Compared by collation key rather than by bytes, under which the accented name given
             // to c would sort after every plain N.
             return collation_key(x.last_name, Strength::Tertiary) <
                    collation_key(y.last_name, Strength::Tertiary);
         }},
        {"by the estimate, best first", R"({"sort":"ovr"})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) {
             // Low plus high is twice the middle of the window, so the width plays no part: 50 to
             // 60 and 53 to 57 both give 110 and tie. A recruit without an estimate gets -1 and
             // falls behind every known one.
             const auto key = [](const RecruitRow& r) {
                 return r.ovr ? r.ovr->lo + r.ovr->hi : -1;
             };
             return key(x) > key(y);
         }},
        {"by potential: the scouted one first", R"({"sort":"pot"})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) {
             // Only b has been scouted, so a single row carries a potential and it is enough to
             // compare whether one is present.
             return x.potential.has_value() > y.potential.has_value();
         }},
        {"by need, a page of it", R"({"sort":"need","offset":50,"limit":25})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) { return x.need > y.need; }, 50, 25},
        {"by miles, nearest first", R"({"sort":"miles"})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) { return x.miles < y.miles; }},
        {"by position, pitchers first", R"({"sort":"pos","desc":false})", unsigned_,
         [](const RecruitRow& x, const RecruitRow& y) { return x.position > y.position; }},
        {"by the interest, the user's worst rank first", R"({"sort":"interest","desc":false})",
         unsigned_, [](const RecruitRow& x, const RecruitRow& y) { return x.rank > y.rank; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<RecruitRow> shown;
        for (const RecruitRow& r : all)
            if (k.keeps(r)) shown.push_back(r);
        // The board's order comes first and the column's order is laid over it. Both sorts are
        // stable, so rows equal in the column keep the order by stars and rank; an unstable second
        // sort would make the expected page arbitrary among ties.
        std::ranges::stable_sort(shown, [](const RecruitRow& x, const RecruitRow& y) {
            return x.stars != y.stars ? x.stars > y.stars : x.rank < y.rank;
        });
        // An empty function tests false, so a case without a column order stays in the board's
        // order.
        if (k.before) std::ranges::stable_sort(shown, k.before);
        json::Array rows;
        for (std::size_t i = k.offset; i < std::min(shown.size(), k.offset + k.limit); ++i)
            rows.push_back(recruit_row_json(shown[i]));

        json::Value args = json::Object{};
        args.add("view", *json::parse(k.view));
        const Answer page = call("recruits", args);
        ASSERT_TRUE(page) << page.error();
        // Written to text and parsed again, so the rows compared are those a reader of the JSON
        // would get and not the command's values in memory.
        const json::Value answer = *json::parse(json::write(*page));
        EXPECT_EQ(answer.find("rows")->as_array(), rows);
        // Three different counts come back: total is the rows after tab and filters, all is the
        // whole board, and offset is the one really used, which for the request at 100000 is the
        // start of the last page.
        EXPECT_EQ(answer.find("total")->as_int(), static_cast<std::int64_t>(shown.size()));
        EXPECT_EQ(answer.find("all")->as_int(), static_cast<std::int64_t>(all.size()));
        EXPECT_EQ(answer.find("offset")->as_int(), static_cast<std::int64_t>(k.offset));
        EXPECT_TRUE(answer.find("signing")->as_array().empty());
    }

    // The tabs count the rows the filters keep.
    json::Value args = json::Object{};
    args.add("view", *json::parse(R"({"stars":3})"));
    const Answer page = call("recruits", args);
    ASSERT_TRUE(page) << page.error();
    const json::Value* counts = page->find("counts");
    // Counts the three-star rows of the whole board that a rule keeps: the star filter applies to
    // each tab's count, whichever tab is open.
    const auto three = [&](const Keep& keep) {
        return static_cast<std::int64_t>(std::ranges::count_if(
            all, [&](const RecruitRow& r) { return r.stars == 3 && keep(r); }));
    };
    // The all count leaves signed recruits out and so equals the unsigned one, while the scouted
    // and unscouted counts below take signed recruits in.
    EXPECT_EQ(counts->find("all")->as_int(), three(unsigned_));
    EXPECT_EQ(counts->find("unsigned")->as_int(), three(unsigned_));
    EXPECT_EQ(counts->find("scouted")->as_int(),
              three([](const RecruitRow& r) { return r.scouted; }));
    EXPECT_EQ(counts->find("unscouted")->as_int(),
              three([](const RecruitRow& r) { return !r.scouted; }));
    // Leading needs a line, and in week 2 there is none.
    EXPECT_EQ(counts->find("leading")->as_int(), 0);

    // A change to the save shows on the next page asked.
    ASSERT_TRUE(favorite(b, true));
    // a and c were starred at the start, so b makes three. An answer kept from an earlier page
    // would still say two.
    json::Value favorites = json::Object{};
    favorites.add("view", *json::parse(R"({"tab":"favorites"})"));
    const Answer starred = call("recruits", favorites);
    ASSERT_TRUE(starred) << starred.error();
    EXPECT_EQ(starred->find("total")->as_int(), 3);
}

// On signing day the reach filter and the board's order read the user's
// place in the recruit's line (no line: the back of every line) where the
// rest of the year reads his rank.
TEST_F(BoardCommands, on_signing_day_the_reach_and_the_order_read_the_place_in_line) {
    // Three full rivals drop out of every line, so the place in line and the
    // rank part ways.
    exec_ok(db(), "UPDATE game SET recruiting_week = 5 WHERE id = 1");
    // A roster limit of 0 leaves these programs no room. They drop out of every line but still
    // count in the interest race, so a user ranked eighth behind all three stands fifth in line.
    exec_ok(db(), "UPDATE programs SET roster_limit = 0 WHERE id IN (1, 2, 3)");
    const std::vector<RecruitRow> all = recruit_board_rows(db()).value();
    // No line counts as place 9999, which sorts behind every real place and lies outside any reach
    // a view asks for here.
    const auto place = [](const RecruitRow& r) { return r.line ? r.line->place : 9999u; };
    const auto by_rank = [](const RecruitRow& x, const RecruitRow& y) {
        return x.stars != y.stars ? x.stars > y.stars : x.rank < y.rank;
    };
    // Stars still come first. The rank only settles equal places, which is the case for the
    // recruits without a line.
    const auto by_line = [&](const RecruitRow& x, const RecruitRow& y) {
        if (x.stars != y.stars) return x.stars > y.stars;
        return place(x) != place(y) ? place(x) < place(y) : x.rank < y.rank;
    };
    using Keep = std::function<bool(const RecruitRow&)>;
    struct Case {
        const char* name;
        const char* view;
        Keep keeps;
        // Used to show that the two readings give different pages on this save, so that a command
        // still going by rank cannot pass.
        Keep keeps_by_rank;  // what the rest of the year would keep
    };
    const Keep unsigned_ = [](const RecruitRow& r) { return !r.signed_with; };
    const Case cases[] = {
        {"the board's order", "{}", unsigned_, unsigned_},
        {"eighth in line or better", R"({"reach":8})",
         [&](const RecruitRow& r) { return !r.signed_with && place(r) <= 8; },
         [](const RecruitRow& r) { return !r.signed_with && r.rank <= 8; }},
    };
    // Takes the rows by value, so erasing and sorting leave the caller's list whole for the next
    // case. Only ids are returned, which is all the comparison of the two orders needs.
    const auto ids_of = [](const Keep& keep, const auto& before, std::vector<RecruitRow> rows) {
        std::erase_if(rows, [&](const RecruitRow& r) { return !keep(r); });
        std::ranges::stable_sort(rows, before);
        std::vector<std::int64_t> ids;
        for (const RecruitRow& r : rows)
            ids.push_back(r.id);
        return ids;
    };
    // Pointers into all, which is not changed after this. They turn the sorted ids back into rows
    // for the expected JSON.
    std::map<std::int64_t, const RecruitRow*> by_id;
    for (const RecruitRow& r : all)
        by_id[r.id] = &r;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<std::int64_t> shown = ids_of(k.keeps, by_line, all);
        // The save must tell the line from the rank, or the case proves nothing.
        ASSERT_FALSE(shown.empty());
        ASSERT_NE(ids_of(k.keeps_by_rank, by_rank, all), shown);
        json::Array rows;
        for (const std::int64_t id : shown)
            rows.push_back(recruit_row_json(*by_id[id]));

        json::Value args = json::Object{};
        args.add("view", *json::parse(k.view));
        const Answer page = call("recruits", args);
        ASSERT_TRUE(page) << page.error();
        const json::Value answer = *json::parse(json::write(*page));
        EXPECT_EQ(answer.find("rows")->as_array(), rows);
        EXPECT_EQ(answer.find("total")->as_int(), static_cast<std::int64_t>(shown.size()));
    }

    // With the user's roster full he stands in no line, and no line is
    // within any reach, though every rank in a league of twelve is.
    exec_ok(db(), "UPDATE programs SET roster_limit = 0 WHERE id = 4");
    // Read again because the roster change above alters every row; the first list still holds the
    // old lines.
    const std::vector<RecruitRow> lineless = recruit_board_rows(db()).value();
    ASSERT_TRUE(
        std::ranges::none_of(lineless, [](const RecruitRow& r) { return r.line.has_value(); }));
    json::Value args = json::Object{};
    // A reach of 12 takes in every rank of a twelve-program league, so a filter that fell back to
    // the rank would return the whole unsigned class and not 0.
    args.add("view", *json::parse(R"({"reach":12})"));
    const Answer page = call("recruits", args);
    ASSERT_TRUE(page) << page.error();
    EXPECT_EQ(page->find("total")->as_int(), 0);
}

TEST_F(BoardCommands, a_view_out_of_reach_is_refused) {
    // Each view breaks one rule: an unknown tab, position, need or sort, a number out of range, or
    // a value of the wrong type, down to a view that is no object at all. The bad position sits
    // beside a good one, so one wrong entry must refuse the whole list.
    const char* views[] = {
        R"({"tab":"best"})",
        R"({"positions":["SS","XX"]})",
        R"({"stars":0})",
        R"({"stars":6})",
        R"({"need":"low"})",
        R"({"sort":"height"})",
        R"({"limit":0})",
        R"({"offset":-1})",
        R"({"reach":"ten"})",
        R"({"positions":"SS"})",
        R"("all")",
        R"({"program":0})",
        R"({"program":"one"})",
        R"({"program":1.5})",
    };
    for (const char* view : views) {
        json::Value args = json::Object{};
        args.add("view", *json::parse(view));
        const Answer refused = call("recruits", args);
        ASSERT_FALSE(refused) << view;
        // Only the fixed front of the message is compared; the text after the colon differs with
        // the reason.
        EXPECT_TRUE(refused.error().starts_with("invalid args `view` for command `recruits`: "))
            << refused.error();
    }
    // A program the league doesn't have has no signees to list.
    json::Value args = json::Object{};
    // 9999 is a well-formed id, so the view itself is accepted and the refusal comes from looking
    // the program up, with its own message.
    args.add("view", *json::parse(R"({"tab":"signed","program":9999})"));
    const Answer unknown = call("recruits", args);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "no such program");
    // The old call still answers the whole board.
    const Answer whole = call("recruits");
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(whole->as_array().size(), recruit_board_rows(db())->size());
}

// The class table's screen lists a program's signees from its page of the
// "signed" tab: the same rows the whole board holds for that school, best
// national rank first, and the tab's count is the whole class.
TEST_F(BoardCommands, a_programs_signees_are_the_whole_boards_rows_of_its_school) {
    // Some forty signees spread over the league, the user's among them, and
    // one program with none.
    exec_ok(db(),
            "UPDATE players SET status = 'rostered', program_id = 1 + id % 11 WHERE hs_class = "
            "2027 AND stars IS NOT NULL AND id % 3 = 0 AND id % 11 <> 4");
    const Answer whole = call("recruits");
    ASSERT_TRUE(whole) << whole.error();
    // Parsed from text in the same way as each page below, so the rows on both sides have been
    // through the same conversion when they are compared.
    const json::Value board = *json::parse(json::write(*whole));
    const auto programs = *db().all<std::tuple<std::int64_t, std::string>>(
        "SELECT id, school FROM programs ORDER BY id");
    ASSERT_EQ(programs.size(), 12u);
    std::size_t listed = 0;
    // Signees went to program 1 + id % 11, with remainder 4 left out: id 36 divides by 3 and has
    // remainder 3, so he signs with the user's program 4. The sum never reaches 12 and 5 is
    // skipped, so the loop also meets programs whose expected list is empty.
    for (const auto& [program, school] : programs) {
        SCOPED_TRACE(school);
        std::vector<json::Value> want;
        // A row names the school and not the program id, so the match is on the school's name.
        for (const json::Value& r : board.as_array())
            if (const json::Value* s = r.find("signed_with");
                !s->is_null() && s->as_string() == school)
                want.push_back(r);
        // The views ask for the sort natl without a direction, and the best national rank, the
        // lowest number, is expected first.
        std::ranges::stable_sort(want, [](const json::Value& a, const json::Value& b) {
            return a.find("national_rank")->as_int() < b.find("national_rank")->as_int();
        });
        listed += want.size();
        struct Case {
            const char* name;
            std::string view;
            std::size_t limit;
        };
        // The second case asks for two rows at most. The smaller of two and the list's size keeps
        // the expected slice inside the list for a program with one signee or none.
        const Case cases[] = {
            {"all of them",
             fmt::format(R"({{"tab":"signed","program":{},"sort":"natl"}})", program), want.size()},
            {"the first two",
             fmt::format(R"({{"tab":"signed","program":{},"sort":"natl","limit":2}})", program),
             std::min<std::size_t>(want.size(), 2)},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            json::Value args = json::Object{};
            args.add("view", *json::parse(k.view));
            const Answer page = call("recruits", args);
            ASSERT_TRUE(page) << page.error();
            const json::Value answer = *json::parse(json::write(*page));
            EXPECT_EQ(
                answer.find("rows")->as_array(),
                json::Array(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(k.limit)));
            // Total and the tab's count stay at the full number of signees even when the page
            // holds two, so a screen can show the size of the class from a short page.
            EXPECT_EQ(answer.find("total")->as_int(), static_cast<std::int64_t>(want.size()));
            EXPECT_EQ(answer.find("counts")->find("signed")->as_int(),
                      static_cast<std::int64_t>(want.size()));
        }
    }
    EXPECT_GT(listed, 30u);
    // The lists of all programs together must add up to the signed recruits of the class, so a
    // signee missing from every list, or found in two, is caught here.
    EXPECT_EQ(listed, static_cast<std::size_t>(
                          count_of(db(),
                                   "SELECT COUNT(*) FROM players WHERE hs_class = 2027 AND stars "
                                   "IS NOT NULL AND status = 'rostered'")));
}

TEST_F(BoardCommands, stars_on_and_off) {
    const std::int64_t a = first_recruit(db());
    ASSERT_TRUE(favorite(a, true));
    // Starring twice must succeed and leave one row. Taking a star off a recruit who has none also
    // succeeds, so the caller need not know the present state.
    ASSERT_TRUE(favorite(a, true));
    EXPECT_EQ(count_of(db(), "SELECT COUNT(*) FROM recruit_favorites"), 1);
    ASSERT_TRUE(favorite(first_recruit(db(), 1), false));
    ASSERT_TRUE(favorite(a, false));
    EXPECT_EQ(count_of(db(), "SELECT COUNT(*) FROM recruit_favorites"), 0);

    // Nobody but a recruit of the class takes a star: not an unknown id, not
    // a player on a roster, not a recruit of another class.
    const std::int64_t rostered =
        *db().one<std::int64_t>("SELECT MIN(id) FROM players WHERE status = 'rostered'");
    const std::int64_t earlier = first_recruit(db(), 2);
    // He keeps his stars and loses only the class year, so the refusal below has to come from the
    // year. The move is made before the tables are dumped, or it would count as a change.
    exec_ok(db(), fmt::format("UPDATE players SET hs_class = 2026 WHERE id = {}", earlier));
    // The refusals are checked for their effect too: with the dumps equal before and after, no
    // refused call has written to any dumped table.
    const auto before = test::dump_tables(db());
    // The plain numbers are wrapped in std::int64_t because a braced list in a range-for needs one
    // element type for all its entries.
    for (const std::int64_t id : {std::int64_t{999999}, std::int64_t{-1}, rostered, earlier}) {
        const Answer refused = favorite(id, true);
        ASSERT_FALSE(refused) << id;
        EXPECT_EQ(refused.error(), "not a recruit in this class") << id;
    }
    EXPECT_EQ(test::dump_tables(db()), before);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
