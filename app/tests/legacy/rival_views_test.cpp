// A program's rivals and one rivalry's series on a small history: the
// head-to-head counts from either side, streaks, ties, the postseason and
// one-run records, seasons newest first and the meetings that ended a
// season.
#include "legacy/rival_views.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "history_fixture.hpp"
#include "lib/json.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_game;
using test::add_season;

// Programs 1 and 2 meet in three seasons and a postseason-only fourth; 1
// and 3, and 2 and 5 meet in one season each; 3 and 6 never met.
class RivalViews : public ::testing::Test {
  protected:
    // The order of the inserts matters: the JSON test expects game_id 11 for the last game of 1
    // against 3, which is the eleventh game added here. A new game placed before it shifts that
    // number.
    void SetUp() override {
        // Each pair is stored once, with the lower id as program_a, so the views have to look on
        // both sides. The hottest heat in the league is 40, the base of every heat share: 10 gives
        // 0.25 and 5 gives 0.125.
        test::exec_ok(db,
                      "INSERT INTO rivalries (program_a, program_b, since, heat) VALUES "
                      "(1, 2, 2028, 40.0), (1, 3, 2029, 10.0), (2, 5, 2030, 20.0), "
                      "(3, 6, 2031, 5.0), (4, 5, 2030, 30.0)");
        // 1 against 2, from 1's side: W, L by one, a stored tie at home (the
        // away side's), W by one in the conference tournament, L in it, W by
        // one in a super regional.
        add_game(db,
                 {.year = 2028, .day = 1, .home = 1, .away = 2, .home_runs = 5, .away_runs = 3});
        // Program 1 is away here and loses 3 to 4, its only one-run loss to 2.
        add_game(db,
                 {.year = 2028, .day = 2, .home = 2, .away = 1, .home_runs = 4, .away_runs = 3});
        // A 2 to 2 score counts as a win for the away side, program 2. It has no margin of one, so
        // it stays out of the one-run record.
        add_game(db,
                 {.year = 2029, .day = 1, .home = 1, .away = 2, .home_runs = 2, .away_runs = 2});
        // The ids of the three postseason meetings are kept so that tests can name them without
        // counting inserts.
        conference_2029 = add_game(db, {.year = 2029,
                                        .day = 60,
                                        .stage = "conference",
                                        .home = 1,
                                        .away = 2,
                                        .home_runs = 6,
                                        .away_runs = 5});
        // Program 1 loses this one, so whether it ended a season depends on what 1 played
        // afterwards in 2030.
        conference_2030 = add_game(db, {.year = 2030,
                                        .day = 60,
                                        .stage = "conference",
                                        .home = 2,
                                        .away = 1,
                                        .home_runs = 3,
                                        .away_runs = 1});
        // 1 goes on to a regional after its conference loss.
        add_game(db, {.year = 2030,
                      .day = 65,
                      .stage = "regional",
                      .home = 1,
                      .away = 4,
                      .home_runs = 1,
                      .away_runs = 2});
        // This is the last meeting of 1 and 2 with a score, and the only one in 2031.
        super_2031 = add_game(db, {.year = 2031,
                                   .day = 70,
                                   .stage = "super",
                                   .home = 1,
                                   .away = 2,
                                   .home_runs = 4,
                                   .away_runs = 3});
        // 1 against 3: L, then three wins.
        add_game(db,
                 {.year = 2029, .day = 3, .home = 3, .away = 1, .home_runs = 5, .away_runs = 1});
        // From 1's side the four scores are 1-5, 7-2, 4-0 and 2-1, which add up to 14 runs for and
        // 8 against.
        add_game(db,
                 {.year = 2029, .day = 4, .home = 1, .away = 3, .home_runs = 7, .away_runs = 2});
        add_game(db,
                 {.year = 2029, .day = 5, .home = 1, .away = 3, .home_runs = 4, .away_runs = 0});
        // The one-run win on the road is what gives 1 a close record of 1-0 against 3.
        add_game(db,
                 {.year = 2029, .day = 6, .home = 3, .away = 1, .home_runs = 1, .away_runs = 2});
        // 2 against 5: W, then two losses.
        add_game(db,
                 {.year = 2030, .day = 7, .home = 2, .away = 5, .home_runs = 3, .away_runs = 0});
        // Program 5 wins here and on the next day, so the streak is 2 from its side and -2 from
        // 2's.
        add_game(db,
                 {.year = 2030, .day = 8, .home = 5, .away = 2, .home_runs = 2, .away_runs = 1});
        add_game(db,
                 {.year = 2030, .day = 9, .home = 5, .away = 2, .home_runs = 9, .away_runs = 2});
        // An unplayed game counts nothing.
        add_game(db, {.year = 2031,
                      .day = 80,
                      .home = 2,
                      .away = 1,
                      .home_runs = std::nullopt,
                      .away_runs = std::nullopt});
        // Closes 2028 to 2030 for all six programs and leaves 2031 open, although a game was
        // played in it. The conference place is 1 + (p - 1) % 3, so programs 1 and 4 are first and
        // 3 and 6 third.
        for (std::int64_t year : {2028, 2029, 2030})
            for (std::int64_t p = 1; p <= 6; ++p)
                add_season(db, p, year, 1 + (p - 1) % 3);
    }

    // An error fails the test through EXPECT and then reads as an empty list. A test that indexes
    // the rows directly therefore relies on the read having worked.
    std::vector<RivalRow> rivals_of(std::int64_t program) {
        auto r = rivals(db, program);
        EXPECT_TRUE(r) << r.error().text();
        return r ? *r : std::vector<RivalRow>{};
    }

    // There are two layers here: the outer result holds a failed read, the inner optional a pair
    // that is no rivalry. Both come back as nullopt, but only the failed read also fails the test.
    std::optional<RivalrySeries> series(std::int64_t program, std::int64_t rival) {
        auto r = rivalry_series(db, program, rival);
        EXPECT_TRUE(r) << r.error().text();
        return r ? *r : std::nullopt;
    }

    Db db = test::history_save(2031, "postseason");
    std::int64_t conference_2029 = 0;
    std::int64_t conference_2030 = 0;
    std::int64_t super_2031 = 0;
};

// Keeps the row order, so one comparison checks both who the rivals are and how they are sorted.
std::vector<std::int64_t> ids(const std::vector<RivalRow>& rows) {
    std::vector<std::int64_t> out;
    for (const RivalRow& r : rows)
        out.push_back(r.program_id);
    return out;
}

// Program 1 is program_a in both its pairs, 5 is program_b in both, and 2 is one of each, so both
// sides of the stored pair are covered. For 5 the heats are 30 against 4 and 20 against 2.
TEST_F(RivalViews, rivals_are_listed_hottest_first_from_either_side) {
    EXPECT_EQ(ids(rivals_of(1)), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(ids(rivals_of(2)), (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(ids(rivals_of(5)), (std::vector<std::int64_t>{4, 2}));
    const auto of_one = rivals_of(1);
    EXPECT_EQ(of_one[0].school, "School 2");
    EXPECT_EQ(of_one[0].conference, "C1");
    EXPECT_EQ(of_one[0].since, 2028);
    // Exact comparison of doubles works here because 40 / 40 and 10 / 40 have exact binary values.
    EXPECT_EQ(of_one[0].heat_share, 1.0);
    EXPECT_EQ(of_one[1].heat_share, 0.25);
}

TEST_F(RivalViews, the_head_to_head_gives_a_tie_to_the_away_side_and_never_as_one_run) {
    const RivalRow row = rivals_of(1)[0];
    struct Count {
        const char* name;
        std::uint32_t got_w, got_l, w, l;
    };
    // From 1's side the six meetings run W, L, L (the tie), W, L, W, which makes 3-3, and with
    // fewer than ten meetings the last ten are the same. The postseason has W, L, W for 2-1. Games
    // decided by one run are L 3-4, W 6-5 and W 4-3, also 2-1.
    const Count counts[] = {
        {"all meetings", row.w, row.l, 3, 3},
        {"last ten", row.last10_w, row.last10_l, 3, 3},
        {"postseason, the conference tournament included", row.post_w, row.post_l, 2, 1},
        {"one-run", row.close_w, row.close_l, 2, 1},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(c.got_w, c.w) << c.name;
        EXPECT_EQ(c.got_l, c.l) << c.name;
    }
    // The 2030 loss stops the count, so only the super regional win is in the streak.
    EXPECT_EQ(row.streak, 1);
    ASSERT_TRUE(row.last);
    // The game without a score on day 80 of 2031 is later, but it must not become the last
    // meeting.
    EXPECT_EQ(row.last->game_id, super_2031);
    EXPECT_EQ(row.last->stage, Stage::Super);
    EXPECT_TRUE(row.last->home);
    EXPECT_EQ(row.last->runs_for, 4u);
    EXPECT_EQ(row.last->runs_against, 3u);

    // From the other side the same games count the other way, the tie a
    // win for 2, the away side.
    const RivalRow other = rivals_of(2)[0];
    EXPECT_EQ(other.w, 3u);
    EXPECT_EQ(other.l, 3u);
    // A losing streak is written as a negative number.
    EXPECT_EQ(other.streak, -1);
    ASSERT_TRUE(other.last);
    EXPECT_EQ(other.last->game_id, super_2031);
    EXPECT_FALSE(other.last->home);
    EXPECT_EQ(other.last->runs_for, 3u);
    EXPECT_EQ(other.last->runs_against, 4u);
}

TEST_F(RivalViews, streaks_run_back_from_the_latest_meeting) {
    struct Case {
        std::int64_t program;
        std::int64_t rival;
        std::int64_t streak;
    };
    // The sign follows the program asked about. For 1 against 3 the results are L, W, W, W, so the
    // count stops at the loss: 3 for program 1 and -3 for program 3. A pair that never met has 0.
    const Case cases[] = {{1, 3, 3}, {3, 1, -3}, {2, 5, -2}, {5, 2, 2}, {3, 6, 0}};
    for (const Case& c : cases) {
        const auto s = series(c.program, c.rival);
        ASSERT_TRUE(s) << c.program << " " << c.rival;
        EXPECT_EQ(s->rival.streak, c.streak) << c.program << " " << c.rival;
    }
}

TEST_F(RivalViews, a_rivalry_never_met_has_empty_records) {
    const auto rows = rivals_of(6);
    ASSERT_EQ(rows.size(), 1u);
    const RivalRow& r = rows[0];
    EXPECT_EQ(r.program_id, 3);
    // The counts are unsigned, so one sum of 0 stands for eight separate checks.
    EXPECT_EQ(r.w + r.l + r.last10_w + r.last10_l + r.post_w + r.post_l + r.close_w + r.close_l,
              0u);
    EXPECT_EQ(r.streak, 0);
    EXPECT_FALSE(r.last);
    // The pair is stored as 3 and 6 and asked for as 6 and 3. A chosen rivalry without a game
    // still has a series, only with empty lists.
    const auto s = series(6, 3);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->seasons.empty());
    EXPECT_TRUE(s->postseason.empty());
}

TEST_F(RivalViews, no_rivals_and_pairs_not_chosen_answer_empty) {
    // Removes the pair 4 and 5, the only one that program 4 is in.
    test::exec_ok(db, "DELETE FROM rivalries WHERE program_a = 4");
    EXPECT_TRUE(rivals_of(4).empty());
    EXPECT_FALSE(series(4, 5));
    EXPECT_FALSE(series(4, 1));
    // 1 and 4 met, but are no rivals.
    EXPECT_FALSE(series(1, 4));
    // A program is no rival of its own.
    EXPECT_FALSE(series(1, 1));
}

TEST_F(RivalViews, seasons_come_newest_first_with_a_postseason_only_year) {
    const auto s = series(1, 2);
    ASSERT_TRUE(s);
    std::vector<std::string> seasons;
    for (const SeriesSeason& y : s->seasons)
        seasons.push_back(
            fmt::format("{} {}-{} {}-{}", y.year, y.w, y.l, y.runs_for, y.runs_against));
    // In 2029 the 2-2 tie and the 6-5 win add up to 8-7 with a record of 1-1; in 2028 it is 5-3
    // and 3-4. The years 2030 and 2031 hold postseason meetings only, and the unplayed game adds
    // nothing to 2031.
    EXPECT_EQ(seasons, (std::vector<std::string>{"2031 1-0 4-3", "2030 0-1 1-3", "2029 1-1 8-7",
                                                 "2028 1-1 8-7"}));
}

TEST_F(RivalViews, a_postseason_meeting_ended_a_season_only_once_that_season_is_closed) {
    // Reads the series again on each call, so the second call sees the season closed in between.
    const auto flags = [&] {
        std::vector<std::string> out;
        const auto s = series(1, 2);
        for (const PostseasonMeeting& p : s->postseason)
            out.push_back(fmt::format("{} {}", p.meeting.game_id, p.eliminated));
        return out;
    };
    // 2031 is not closed yet; the conference loss of 2030 was followed by a
    // regional; the conference final of 2029 was 2's last game.
    EXPECT_EQ(flags(), (std::vector<std::string>{fmt::format("{} false", super_2031),
                                                 fmt::format("{} false", conference_2030),
                                                 fmt::format("{} true", conference_2029)}));
    // Closes 2031 for program 2 alone. Program 2 lost the super regional and has no later game
    // with a score, so its own closed season is enough to turn the flag, while 1's season stays
    // open.
    add_season(db, 2, 2031, 1);
    EXPECT_EQ(flags()[0], fmt::format("{} true", super_2031));
}

TEST_F(RivalViews, heat_share_is_zero_when_the_hottest_heat_is_zero) {
    // Every pair has to be 0, because the share divides by the hottest heat in the whole league.
    // With that at 0 the answer must be 0 and not the NaN of 0 / 0.
    test::exec_ok(db, "UPDATE rivalries SET heat = 0");
    for (const RivalRow& r : rivals_of(1)) {
        EXPECT_EQ(r.heat, 0.0);
        EXPECT_EQ(r.heat_share, 0.0);
    }
}

TEST_F(RivalViews, a_rival_without_its_program_or_conference_row_is_a_damaged_save) {
    // With foreign keys enforced, SQLite would not let program 2 point to a conference that does
    // not exist.
    test::exec_ok(db, "PRAGMA foreign_keys = 0");
    test::exec_ok(db, "UPDATE programs SET conference_id = 99 WHERE id = 2");
    const auto missing_conference = rivals(db, 1);
    ASSERT_FALSE(missing_conference);
    // The lost row is the conference, yet the message names programs: both cases in this test end
    // in the same text.
    EXPECT_EQ(missing_conference.error().text(), "save file is damaged: missing a row of programs");
    EXPECT_FALSE(rivalry_series(db, 1, 2));

    // The rivalry of 3 and 6 stays in its table and now points to a program that is gone.
    test::exec_ok(db, "DELETE FROM programs WHERE id = 6");
    const auto missing_program = rivalry_series(db, 3, 6);
    ASSERT_FALSE(missing_program);
    EXPECT_EQ(missing_program.error().text(), "save file is damaged: missing a row of programs");
}

// No pair's heat is below 0 or anywhere near a million; past either bound
// the row is damaged, read from the pair's side (1), and one too hot also as
// the league's hottest (from 3, which is not in the pair).
TEST_F(RivalViews, a_heat_outside_its_range_is_a_damaged_save) {
    // Lets the updates below store values that a CHECK constraint on the table would refuse.
    test::exec_ok(db, "PRAGMA ignore_check_constraints = ON");
    // A case has the heat as written in SQL, the same value as the message prints it, and the
    // programs to ask from. A heat of -0.5 is tried only from 1: seen from 3, the hottest pair is
    // then 4 and 5 with 30, so the bad row is never the maximum. 9e999 is too large for a double
    // and is stored as infinity.
    const struct {
        std::string_view heat;
        std::string_view holds;
        std::vector<std::int64_t> from;
    } cases[] = {
        {"-0.5", "-0.5", {1}},
        {"1000000.5", "1000000.5", {1, 3}},
        {"1e12", "1000000000000", {1, 3}},
        {"9e999", "inf", {1, 3}},
    };
    for (const auto& c : cases) {
        // Each round overwrites the same row, so no case depends on the one before it.
        test::exec_ok(db, fmt::format("UPDATE rivalries SET heat = {} WHERE program_a = 1 AND "
                                      "program_b = 2",
                                      c.heat));
        for (const std::int64_t program : c.from) {
            const auto r = rivals(db, program);
            ASSERT_FALSE(r) << c.heat << " from " << program;
            EXPECT_EQ(
                r.error().text(),
                fmt::format("save file is damaged: rivalries.heat holds {}, out of range", c.holds))
                << c.heat << " from " << program;
        }
    }
    // Both bounds are heat a pair may hold.
    for (const std::string_view heat : {"0", "1000000"}) {
        // The bad heats must be gone for this to pass. Two rows mean that 2 and 3 are both still
        // listed for program 1.
        test::exec_ok(db, fmt::format("UPDATE rivalries SET heat = {} WHERE program_a = 1 AND "
                                      "program_b = 2",
                                      heat));
        EXPECT_EQ(rivals_of(1).size(), 2U) << heat;
    }
}

TEST_F(RivalViews, answers_keep_their_keys_in_order) {
    const auto s = series(1, 3);
    ASSERT_TRUE(s);
    // The key order is part of the comparison, since the whole text is matched. "won" appears in
    // the output although the meeting's own fields are only the two scores and the side.
    EXPECT_EQ(json::write(rivalry_series_json(*s)),
              R"({"rival":{"program_id":3,"school":"School 3","conference":"C1","since":2029,)"
              R"("heat":10.0,"heat_share":0.25,"w":3,"l":1,"last10_w":3,"last10_l":1,"streak":3,)"
              R"("post_w":0,"post_l":0,"close_w":1,"close_l":0,"last":{"game_id":11,"year":2029,)"
              R"("stage":"regular","home":false,"runs_for":2,"runs_against":1,"won":true}},)"
              R"("seasons":[{"year":2029,"w":3,"l":1,"runs_for":14,"runs_against":8}],)"
              R"("postseason":[]})");
    const auto never = series(6, 3);
    EXPECT_EQ(json::write(rivalry_series_json(*never)),
              R"({"rival":{"program_id":3,"school":"School 3","conference":"C1","since":2031,)"
              R"("heat":5.0,"heat_share":0.125,"w":0,"l":0,"last10_w":0,"last10_l":0,"streak":0,)"
              R"("post_w":0,"post_l":0,"close_w":0,"close_l":0,"last":null},)"
              R"("seasons":[],"postseason":[]})");
    // Index 2 is "postseason", the third key after "rival" and "seasons", and its first entry is
    // the newest meeting. The doubled braces in the expected text are how fmt writes a literal
    // brace.
    EXPECT_EQ(json::write(rivalry_series_json(*series(1, 2)).as_object()[2].value.as_array()[0]),
              fmt::format(R"({{"game_id":{},"year":2031,"stage":"super","home":true,)"
                          R"("runs_for":4,"runs_against":3,"eliminated":false,"won":true}})",
                          super_2031));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
