/*
 * Tests the functions that book a single play: score_run credits a run, record_out credits an out,
 * and record_play writes the event. A test sets the situation with at_bat and put, and begin_play
 * fixes the bases as they stood before the play. score_run then updates totals, batting and
 * pitching lines and the list of scorers, and may set the lead change or end the game. record_play
 * compares the earlier bases with the present ones and the scorers to work out who moved, then
 * clears the per-play state for the next play.
 */
#include "engine/sim/plays.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sim/substitutions.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

TEST(ScoreRun, walk_offs_lead_changes_and_which_runs_count) {
    // `counted` can be smaller than `runners`: once a run ends the game, later runners are refused
    // unless `all_score` is set, as it is for a home run. An empty `lead_change_side` means that
    // no lead change may be recorded.
    struct Row {
        const char* name;
        std::uint8_t half, inning;
        std::uint32_t away, home;  // before the play
        bool all_score;
        int runners;  // runners sent home, one after another
        std::uint32_t counted;
        bool over;
        std::optional<std::uint8_t> lead_change_side;
    };
    // At 3-3 in the bottom of the 9th, the first runner makes it 4-3 and the second is dropped.
    // Down 3-4 in the 10th with `all_score` set, the runs make it 4-4, 5-4 and 6-4, and all three
    // count. A lead change needs a run that breaks a tie, so going from 2-1 to 4-1 is none, while
    // 1-2 to 3-2 passes through a tie and is one.
    const Row rows[] = {
        {"bottom 9th tie: the first run wins, the second does not count", kHome, 9, 3, 3, false, 2,
         1, true, kHome},
        {"bottom 10th down one, home run with two on: every run counts", kHome, 10, 4, 3, true, 3,
         3, true, kHome},
        {"top of the 9th never ends the game", kAway, 9, 3, 3, false, 2, 2, false, kAway},
        {"a bottom-9th run that only ties goes on", kHome, 9, 4, 3, false, 1, 1, false,
         std::nullopt},
        {"a go-ahead run in the 8th does not end the game", kHome, 8, 3, 3, false, 1, 1, false,
         kHome},
        {"adding to a lead is no lead change", kAway, 3, 2, 1, false, 2, 2, false, std::nullopt},
        {"tying then going ahead in one play", kAway, 5, 1, 2, false, 2, 2, false, kAway},
    };
    for (const Row& r : rows) {
        TestGame t;
        t.at_bat(r.half, r.inning, r.away, r.home);
        t.game.all_score = r.all_score;
        // Each runner is put on first merely to obtain a Runner. score_run works from that value,
        // so the base he stands on does not matter.
        for (int i = 0; i < r.runners; ++i)
            score_run(t.game, t.put(0, static_cast<std::size_t>(i)), RunBattedIn::Yes, 5);
        const std::uint32_t before = r.half == kHome ? r.home : r.away;
        EXPECT_EQ(t.game.sides[r.half].runs, before + r.counted) << r.name;
        EXPECT_EQ(t.game.sides[r.half].innings.back(), r.counted) << r.name;
        EXPECT_EQ(t.game.sides[r.half].lines[5].rbi, r.counted) << r.name;
        EXPECT_EQ(t.game.scored.size(), r.counted) << r.name;
        EXPECT_EQ(t.game.over, r.over) << r.name;
        // Asserted rather than expected, because the side is read through the optional just below.
        ASSERT_EQ(t.game.lead_change.has_value(), r.lead_change_side.has_value()) << r.name;
        if (r.lead_change_side) {
            EXPECT_EQ(t.game.lead_change->side, *r.lead_change_side) << r.name;
        }
    }
}

TEST(ScoreRun, unearned_runs_and_runs_batted_in) {
    TestGame t;
    t.at_bat(kAway, 2, 0, 0);
    score_run(t.game, t.put(2, 3, /*earned=*/false), RunBattedIn::Yes, 4);
    score_run(t.game, t.put(1, 2), RunBattedIn::No, 4);

    const FieldedTeam& bat = t.game.sides[kAway];
    const PitchingLine& starter = t.game.sides[kHome].pitchers[0].line;
    EXPECT_EQ(starter.r, 2u);
    EXPECT_EQ(starter.er, 1u);  // the runner who reached on the error is unearned
    EXPECT_EQ(bat.lines[3].r, 1u);
    EXPECT_EQ(bat.lines[2].r, 1u);
    EXPECT_EQ(bat.lines[4].rbi, 1u);
    EXPECT_EQ(bat.runs, 2u);
}

TEST(ScoreRun, a_half_inning_of_hundreds_of_runs_keeps_them_all_in_the_linescore) {
    // A lineup of strong hitters against a spent bullpen can bat around for
    // hundreds of runs; the inning's entry must still add up to the total.
    TestGame t;
    t.at_bat(kAway, 3, 0, 0);
    t.game.sides[kAway].innings = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        t.begin_play();
        score_run(t.game, t.put(2, 0), RunBattedIn::No, 1);
    }
    // 300 is more than one byte can hold: an 8-bit entry would wrap to 300 - 256 = 44 and no
    // longer match the total.
    EXPECT_EQ(t.game.sides[kAway].innings, (std::vector<std::uint32_t>{0, 0, 300}));
    EXPECT_EQ(t.game.sides[kAway].runs, 300u);
}

TEST(ScoreRun, go_ahead_run_charged_to_a_departed_pitcher) {
    TestGame t;
    // The away side has changed pitchers once; it bats now.
    t.at_bat(kHome, 3, 0, 0);
    change_pitcher(t.game, kAway, 0);
    t.at_bat(kAway, 4, 1, 1);
    // The runner is tied to the pitcher on the mound when he is put on base, so this has to come
    // before the pitching change.
    const Runner on_second = t.put(1, 6);  // charged to the home starter
    change_pitcher(t.game, kHome, 1);      // the home starter leaves
    score_run(t.game, on_second, RunBattedIn::Yes, 7);

    ASSERT_TRUE(t.game.lead_change.has_value());
    // The away side's winner is stint 1, its current pitcher. The loser is home stint 0, who let
    // the runner on, although stint 1 is pitching when he scores.
    EXPECT_EQ(*t.game.lead_change, (LeadChange{kAway, 1, 0}));
    EXPECT_EQ(t.game.sides[kHome].pitchers[0].line.r, 1u);
    EXPECT_EQ(t.game.sides[kHome].pitchers[1].line.r, 0u);
}

// Runners are given as batting lines, while `moves` uses player ids as {id, from, to}. From 0 is
// the plate, to 4 is home and to 0 is an out. The runner furthest along comes first and the batter
// last. `bases` adds 1 for first, 2 for second and 4 for third, so first and third make 5.
struct MoveRow {
    const char* name;
    std::array<int, 3> before;  // batting line on each base at the start, -1 empty
    std::array<int, 3> after;
    std::vector<int> scored;
    PlayKind event;
    bool over;
    std::vector<RunnerMove> moves;
    std::uint8_t bases;
};

TEST(RecordPlay, runner_moves_and_bases_mask) {
    // The batter is line 4 (id 105); line n has id 101 + n.
    const MoveRow rows[] = {
        {"strikeout with runners who stay",
         {0, -1, 2},
         {0, -1, 2},
         {},
         PlayKind::Strikeout,
         false,
         {{105, 0, 0}},
         5},
        {"single: second scores, first to third",
         {0, 1, -1},
         {4, -1, 0},
         {1},
         PlayKind::Single,
         false,
         {{102, 2, 4}, {101, 1, 3}, {105, 0, 1}},
         5},
        {"walk with the bases loaded",
         {0, 1, 2},
         {4, 0, 1},
         {2},
         PlayKind::Walk,
         false,
         {{103, 3, 4}, {102, 2, 3}, {101, 1, 2}, {105, 0, 1}},
         7},
        {"double play",
         {0, -1, -1},
         {-1, -1, -1},
         {},
         PlayKind::DoublePlay,
         false,
         {{101, 1, 0}, {105, 0, 0}},
         0},
        {"stolen base moves no batter",
         {0, -1, -1},
         {-1, 0, -1},
         {},
         PlayKind::StolenBase,
         false,
         {{101, 1, 2}},
         2},
        {"wild pitch scores the runner from third",
         {-1, -1, 2},
         {-1, -1, -1},
         {2},
         PlayKind::WildPitch,
         false,
         {{103, 3, 4}},
         0},
        {"home run clears the bases",
         {0, -1, 2},
         {-1, -1, -1},
         {2, 0, 4},
         PlayKind::HomeRun,
         false,
         {{103, 3, 4}, {101, 1, 4}, {105, 0, 4}},
         0},
        {"walk-off single: a runner left on no base gets no move",
         {0, 1, 2},
         {4, 0, -1},
         {2},
         PlayKind::Single,
         true,
         {{103, 3, 4}, {101, 1, 2}, {105, 0, 1}},
         3},
        {"an out on the bases before the game ended still counts",
         {0, -1, -1},
         {4, -1, -1},
         {},
         PlayKind::FieldersChoice,
         false,
         {{101, 1, 0}, {105, 0, 1}},
         1},
        {"sac fly",
         {-1, -1, 2},
         {-1, -1, -1},
         {2},
         PlayKind::SacFly,
         false,
         {{103, 3, 4}, {105, 0, 0}},
         0},
    };
    for (const MoveRow& r : rows) {
        TestGame t;
        t.at_bat(kAway, 3, 0, 0);
        for (std::size_t b = 0; b < 3; ++b)
            if (r.before[b] >= 0) t.put(b, static_cast<std::size_t>(r.before[b]));
        // Has to stand between the two rounds of put, because it captures the bases that
        // record_play later compares against.
        t.begin_play();
        // Emptied first, so that a runner who is absent from `after` does not linger on his old
        // base.
        t.game.bases = {};
        for (std::size_t b = 0; b < 3; ++b)
            if (r.after[b] >= 0) t.put(b, static_cast<std::size_t>(r.after[b]));
        for (int line : r.scored)
            t.game.scored.push_back(static_cast<std::size_t>(line));
        t.game.over = r.over;

        // The last two arguments are the outs and runs to store. They are not checked here, so
        // every row passes the same values.
        record_play(t.game, 105, r.event, 1, 0);
        ASSERT_EQ(t.game.plays.size(), 1u) << r.name;
        const PlayEvent& play = t.game.plays[0];
        EXPECT_EQ(std::vector<RunnerMove>(play.moves.begin(), play.moves.end()), r.moves) << r.name;
        EXPECT_EQ(play.bases, r.bases) << r.name;
        EXPECT_EQ(play.batter, 105) << r.name;
    }
}

TEST(RecordPlay, writes_the_play_and_starts_the_next_one) {
    TestGame t;
    t.at_bat(kHome, 7, 2, 1);
    t.put(1, 3);
    t.begin_play();
    t.game.bases[1].reset();
    score_run(t.game, Runner{3, 0, 50.0, true}, RunBattedIn::Yes, 4);
    t.put(0, 4);
    t.game.play_zone = Position::Center;
    // 260 is 256 + 4, so the event must show 4 pitches.
    t.game.play_pitches = 260;  // only the low byte is kept

    record_play(t.game, 205, PlayKind::Single, 2, 1);
    const PlayEvent& play = t.game.plays.back();
    // The home side bats, so the pitcher is the away starter and `top` is false.
    EXPECT_EQ(play.pitcher, 120);
    EXPECT_FALSE(play.top);
    EXPECT_EQ(play.zone, Position::Center);
    EXPECT_EQ(play.event, PlayKind::Single);
    EXPECT_EQ(play.inning, 7);
    EXPECT_EQ(play.outs, 2);
    EXPECT_EQ(play.runs, 1);
    EXPECT_EQ(play.bases, 1);
    EXPECT_EQ(play.pitches, 4);

    EXPECT_EQ(t.game.play_pitches, 0u);
    EXPECT_FALSE(t.game.play_zone.has_value());
    EXPECT_TRUE(t.game.scored.empty());
    // The bases after this play become the starting point for the next one, so its moves are
    // measured from here.
    EXPECT_EQ(t.game.bases_before, t.game.bases);
}

TEST(RecordOut, counts_for_the_inning_the_pitcher_and_every_fielder_but_the_dh) {
    TestGame t;
    t.at_bat(kAway, 1, 0, 0);
    record_out(t.game);
    record_out(t.game);
    const FieldedTeam& field = t.game.sides[kHome];
    EXPECT_EQ(t.game.outs, 2);
    EXPECT_EQ(field.pitchers[0].line.outs, 2u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(field.lines[i].fo, 2u);
    EXPECT_EQ(field.lines[8].fo, 0u);  // the DH
    EXPECT_EQ(t.game.sides[kAway].lines[0].fo, 0u);
}

TEST(PlayTexts, every_kind_has_its_text) {
    EXPECT_EQ(play_kind_text(PlayKind::Strikeout), "strikeout");
    EXPECT_EQ(play_kind_text(PlayKind::FieldersChoice), "fielders_choice");
    EXPECT_EQ(play_kind_text(PlayKind::ReachedOnError), "reached_on_error");
    EXPECT_EQ(play_kind_text(PlayKind::IntentionalWalk), "intentional_walk");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
