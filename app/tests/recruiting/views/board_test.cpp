// The recruit board: the need table, single rows on a hand-built world (the
// race, the rival, the estimate windows, the distance and signing day's
// line), the whole board on a league save, a recruit's detail and the stars.
#include "recruiting/views/board.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "commands.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "lib/invoke.hpp"
#include "recruiting/views/detail.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xb0a4d;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;
using test::exec_ok;

RecruitingProgram with_depth(std::array<int, kPositionCount> depth) {
    RecruitingProgram p;
    for (int i = 0; i < kPositionCount; ++i)
        p.roster_overalls[static_cast<std::size_t>(i)].assign(
            static_cast<std::size_t>(depth[static_cast<std::size_t>(i)]), 50);
    return p;
}

TEST(PositionNeed, by_the_position_and_its_group) {
    struct Case {
        const char* name;
        std::array<int, kPositionCount> depth;  // C 1B 2B SS 3B LF CF RF DH SP RP
        Position position;
        SignedCounts signed_counts;
        double need;
    };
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
    RecruitingWorld w;
    w.game.seed = kSeed;
    w.game.year = kYear;
    w.game.user_program_id = 2;
    for (std::int64_t id : {1, 2, 3}) {
        RecruitingProgram p;
        p.id = id;
        p.school = fmt::format("School {}", id);
        p.lat = 40.0;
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
        r.ovr = 57;
        r.potential = "B+";
        w.recruits.push_back(r);
    }
    w.interest = {{50, 60, 40}, {90, 60, 70}};
    return w;
}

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

TEST(BoardRow, the_race_the_rival_and_the_gap) {
    RecruitingWorld w = small_world();
    const BoardInputs in = small_inputs(w);

    // Leading recruit 100: the rival is the program just behind.
    const RecruitRow leads = board_row(w, in, 0);
    EXPECT_EQ(leads.rank, 1u);
    EXPECT_EQ(leads.rival, "School 1");
    EXPECT_EQ(leads.margin, 10);
    EXPECT_EQ(leads.gap, 10);
    EXPECT_EQ(leads.miles, 0);
    EXPECT_EQ(leads.interest, 60);

    // Last for recruit 101: the rival is the program just ahead.
    const RecruitRow trails = board_row(w, in, 1);
    EXPECT_EQ(trails.rank, 3u);
    EXPECT_EQ(trails.rival, "School 3");
    EXPECT_EQ(trails.margin, -10);
    EXPECT_EQ(trails.gap, -30);

    // Equal interest: only a strictly higher key counts, and the jitter
    // orders the pair the same way every time.
    w.interest[1] = {60, 60, 60};
    const RecruitRow tied = board_row(w, in, 1);
    std::uint64_t higher = 1;
    for (std::size_t p : {0u, 2u})
        higher += race_key(w, 1, p) > race_key(w, 1, 1);
    EXPECT_EQ(tied.rank, higher);
    EXPECT_EQ(tied.margin, 0);
    EXPECT_EQ(board_row(w, in, 1).rival, tied.rival);

    // Alone in the league: no rival, no margin, no gap.
    RecruitingWorld alone = small_world();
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

TEST(BoardRow, the_three_estimates_each_hold_the_true_overall) {
    const RecruitingWorld w = small_world();
    BoardInputs in = small_inputs(w);

    const RecruitRow unknown = board_row(w, in, 0);
    EXPECT_FALSE(unknown.scouted);
    EXPECT_EQ(unknown.ovr, std::nullopt);
    EXPECT_EQ(unknown.potential, std::nullopt);

    in.coverage = {100};
    const RecruitRow covered = board_row(w, in, 0);
    ASSERT_TRUE(covered.ovr);
    EXPECT_EQ(covered.ovr->hi, covered.ovr->lo + 10);
    EXPECT_LE(covered.ovr->lo, 57);
    EXPECT_GE(covered.ovr->hi, 57);
    EXPECT_EQ(covered.potential, std::nullopt);

    in.scouted = {100};
    const RecruitRow scouted = board_row(w, in, 0);
    ASSERT_TRUE(scouted.ovr);
    EXPECT_TRUE(scouted.scouted);
    EXPECT_EQ(scouted.ovr->hi, scouted.ovr->lo + 4);
    EXPECT_LE(scouted.ovr->lo, 57);
    EXPECT_GE(scouted.ovr->hi, 57);
    EXPECT_EQ(scouted.potential, "B+");
}

TEST(BoardRow, the_line_only_on_signing_day) {
    const RecruitingWorld w = small_world();
    BoardInputs in = small_inputs(w);
    EXPECT_EQ(board_row(w, in, 1).line, std::nullopt);
    EXPECT_FALSE(board_row(w, in, 1).leading);

    CommitmentState state;
    state.recruits[100] = {{2, 1, 3}, 0};
    state.recruits[101] = {{3, 1, 2}, 0};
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
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 2 WHERE id = 1");
    test::set_user_program(db, user);
    return db;
}

std::int64_t first_recruit(Db& db, int offset = 0) {
    return *db.one<std::int64_t>(
        "SELECT id FROM players WHERE hs_class = 2027 AND stars IS NOT NULL ORDER BY id LIMIT 1 "
        "OFFSET ?1",
        offset);
}

std::int64_t user_coach(Db& db) {
    return *db.one<std::int64_t>("SELECT MIN(id) FROM coaches WHERE program_id = 4");
}

class BoardCommands : public ::testing::Test {
  protected:
    void SetUp() override { session.hold().install(OpenSave{"board-test", board_save()}); }
    Answer call(std::string_view name, json::Value args = json::Object{}) {
        return invoker.call(std::string(name), args);
    }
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
    Db& db() { return session.hold().save()->conn; }

    Session session;
    Invoker invoker{game_commands(), session, 2};
};

std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> keys;
    for (const auto& m : v.as_object())
        keys.push_back(m.key);
    return keys;
}

TEST_F(BoardCommands, one_row_per_recruit_with_the_programs_pitches_reports_and_stars) {
    const std::int64_t a = first_recruit(db()), b = first_recruit(db(), 1);
    const std::int64_t coach = user_coach(db());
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
    const json::Value& ra = rows[0];
    const json::Value& rb = rows[1];
    EXPECT_EQ(ra.find("id")->as_int(), a);
    EXPECT_EQ(ra.find("pitches")->as_int(), 2);
    EXPECT_EQ(ra.find("gained")->as_int(), 12);
    EXPECT_EQ(ra.find("busts")->as_int(), 1);
    EXPECT_TRUE(ra.find("pitched_this_week")->as_bool());
    EXPECT_TRUE(ra.find("favorite")->as_bool());
    EXPECT_FALSE(ra.find("scouted")->as_bool());
    EXPECT_TRUE(ra.find("line")->is_null());
    EXPECT_TRUE(rb.find("scouted")->as_bool());
    EXPECT_FALSE(rb.find("potential")->is_null());
    EXPECT_FALSE(rb.find("favorite")->as_bool());
    EXPECT_EQ(rb.find("gained")->as_int(), 7);
}

TEST(RecruitBoardRows, empty_without_a_program) {
    Db db = board_save(std::nullopt);
    auto rows = recruit_board_rows(db);
    ASSERT_TRUE(rows) << error_text(rows);
    EXPECT_TRUE(rows->empty());
}

TEST(RecruitBoardRows, coverage_reaches_the_nearest_recruits_by_the_staffs_scouting) {
    Db db = board_save();
    auto world = load_recruiting_world(db);
    ASSERT_TRUE(world);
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
    const auto covered = coverage_set(db, *world, 3, ranks.national);
    ASSERT_TRUE(covered);
    EXPECT_EQ(covered->size(), std::min<std::size_t>(*total, world->recruits.size()));

    // A scouting total past the class covers everyone.
    exec_ok(db, "UPDATE coaches SET scouting = 100000 WHERE program_id = 4");
    auto rows = recruit_board_rows(db);
    ASSERT_TRUE(rows);
    for (const RecruitRow& row : *rows)
        EXPECT_TRUE(row.ovr) << row.id;
}

TEST_F(BoardCommands, a_recruits_detail) {
    auto board = recruit_board_rows(db());
    ASSERT_TRUE(board);
    // One recruit the user stands in the top ten for and one he does not.
    const RecruitRow* near = nullptr;
    const RecruitRow* far = nullptr;
    for (const RecruitRow& row : *board) {
        if (!near && row.rank <= 10) near = &row;
        if (!far && row.rank >= 11) far = &row;
    }
    ASSERT_TRUE(near && far);
    const std::int64_t coach = user_coach(db());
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
    EXPECT_TRUE(a->find("mine")->is_null());
    EXPECT_TRUE(a->find("ratings")->is_null());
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
    EXPECT_TRUE(windows.size() == 5 || windows.size() == 8);
    for (const json::Value& w : windows)
        EXPECT_EQ(w.find("hi")->as_int(), w.find("lo")->as_int() + 4);

    const Answer outside = recruit(*db().one<std::int64_t>(
        "SELECT MIN(id) FROM players WHERE hs_class <> 2027 OR stars IS NULL"));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), "not a recruit in this class");
}

TEST_F(BoardCommands, stars_on_and_off) {
    const std::int64_t a = first_recruit(db());
    ASSERT_TRUE(favorite(a, true));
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
    exec_ok(db(), fmt::format("UPDATE players SET hs_class = 2026 WHERE id = {}", earlier));
    const auto before = test::dump_tables(db());
    for (const std::int64_t id : {std::int64_t{999999}, std::int64_t{-1}, rostered, earlier}) {
        const Answer refused = favorite(id, true);
        ASSERT_FALSE(refused) << id;
        EXPECT_EQ(refused.error(), "not a recruit in this class") << id;
    }
    EXPECT_EQ(test::dump_tables(db()), before);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
