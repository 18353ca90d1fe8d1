/*
 * Tests how finish_game turns a completed game record into a GameResult, and how linescore_text
 * prints the innings. The decision tests build each side's list of stints with set_stints, then
 * name the go-ahead run's winner and loser as positions in those lists. finish_game takes the
 * record by move, so the checks read the returned result and not the TestGame. The last tests
 * require it to abort when the score and the lead change do not fit together.
 */
#include "engine/sim/result.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;
using D = Decision;

// One pitcher's stint, so {9, 2} reads as nine outs after entering with a lead of 2. A lead of 0
// means he entered with the score tied.
struct StintPlan {
    std::uint32_t outs;
    std::int32_t lead = 0;
    bool save_chance = false;
};

// Replaces a side's stints: the first is the starter, the rest relievers.
void set_stints(FieldedTeam& team, const std::vector<StintPlan>& plans) {
    // Copied out before the list is cleared, since every new stint starts from it.
    const PitcherStint starter = team.pitchers[0];
    team.pitchers.clear();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        PitcherStint s = starter;
        s.line.id = 1000 + static_cast<std::int64_t>(i);
        s.line.started = i == 0;
        s.line.outs = plans[i].outs;
        s.lead_at_entry = plans[i].lead;
        s.save_chance = plans[i].save_chance;
        team.pitchers.push_back(s);
    }
}

std::vector<Decision> decisions(const std::vector<PitchingLine>& lines) {
    std::vector<Decision> out;
    for (const PitchingLine& l : lines)
        out.push_back(l.decision);
    return out;
}

TEST(FinishGame, win_loss_and_save) {
    struct Row {
        const char* name;
        std::vector<StintPlan> winners;  // the winning (home) side's stints
        // The pitcher named here need not get the win, because a starter with too few outs loses
        // it to a reliever.
        std::size_t went_ahead_with;     // `winner` of the go-ahead run
        std::size_t losers;              // the losing side's stint count
        std::size_t charged;             // `loser` of the go-ahead run
        std::vector<Decision> w, l;
    };
    // A starter needs 15 outs to keep the win unless he pitched alone. With {14}, {6}, {7} he is
    // one short, and the third pitcher wins on 7 outs against 6. A save goes to the last pitcher
    // if he is not the winner and one of three things holds: a lead of 1 to 3 with three outs, a
    // save situation, or nine outs after entering ahead. So {9, 4} saves, while {8, 4} and {9, 0}
    // do not.
    const Row rows[] = {
        {"complete game by the winning starter", {{27}}, 0, 1, 0, {D::W}, {D::L}},
        {"starter with 14 outs loses the win to the reliever with the most outs",
         {{14}, {6}, {7}},
         0,
         1,
         0,
         {D::None, D::None, D::W},
         {D::L}},
        {"on equal outs the earlier reliever wins",
         {{14}, {6}, {6}},
         0,
         1,
         0,
         {D::None, D::W, D::None},
         {D::L}},
        {"starter with exactly 15 outs keeps the win",
         {{15}, {6}, {6}},
         0,
         1,
         0,
         {D::W, D::None, D::None},
         {D::L}},
        {"a starter who is the only pitcher keeps the win", {{12}}, 0, 1, 0, {D::W}, {D::L}},
        {"a reliever who was pitching when his side went ahead wins",
         {{18}, {3}, {6}},
         1,
         2,
         1,
         {D::None, D::W, D::None},
         {D::None, D::L}},
        {"the finisher who is also the winner gets no save",
         {{18}, {9, 2}},
         1,
         1,
         0,
         {D::None, D::W},
         {D::L}},
        {"save: lead of 1 to 3 and three outs", {{24}, {3, 3}}, 0, 1, 0, {D::W, D::S}, {D::L}},
        {"no save: lead of 3 and two outs", {{25}, {2, 3}}, 0, 1, 0, {D::W, D::None}, {D::L}},
        {"no save: lead of 4 and three outs", {{24}, {3, 4}}, 0, 1, 0, {D::W, D::None}, {D::L}},
        {"save: a save situation and one out", {{26}, {1, 5, true}}, 0, 1, 0, {D::W, D::S}, {D::L}},
        {"save: a lead of 4 and nine outs", {{18}, {9, 4}}, 0, 1, 0, {D::W, D::S}, {D::L}},
        {"no save: a lead of 4 and eight outs", {{19}, {8, 4}}, 0, 1, 0, {D::W, D::None}, {D::L}},
        {"no save: entered tied, nine outs", {{18}, {9, 0}}, 0, 1, 0, {D::W, D::None}, {D::L}},
        {"only the finisher can save",
         {{15}, {9, 2}, {3, 6}},
         0,
         1,
         0,
         {D::W, D::None, D::None},
         {D::L}},
        {"the loss goes to the stint charged with the go-ahead runner",
         {{27}},
         0,
         3,
         1,
         {D::W},
         {D::None, D::L, D::None}},
    };
    for (const Row& r : rows) {
        TestGame t;
        t.game.sides[kAway].runs = 3;
        t.game.sides[kHome].runs = 5;
        set_stints(t.game.sides[kHome], r.winners);
        set_stints(t.game.sides[kAway], std::vector<StintPlan>(r.losers, StintPlan{3}));
        // The side must be the one that won 5-3, or finish_game would abort.
        t.game.lead_change = LeadChange{kHome, r.went_ahead_with, r.charged};
        const GameResult result = finish_game(std::move(t.game));
        EXPECT_EQ(decisions(result.pitching[kHome]), r.w) << r.name;
        EXPECT_EQ(decisions(result.pitching[kAway]), r.l) << r.name;
    }
}

TEST(FinishGame, box_score_order_linescore_and_totals) {
    TestGame t;
    // Pinch hitter for spot 3, later a defensive replacement at spot 7 and
    // another for the pinch hitter.
    t.at_bat(kAway, 5, 0, 0);
    // Spots count from 0, so spot 3 is index 2. The next number picks the bench player: 0, 1 and 2
    // come out as ids 140, 141 and 142.
    substitute(t.game, kAway, 2, 0, Position::Second, Entered::PinchHitter);
    // The home side comes to bat so that the away side is in the field for its two defensive
    // changes.
    t.at_bat(kHome, 5, 0, 0);
    substitute(t.game, kAway, 6, 1, Position::Center, Entered::Defense);
    substitute(t.game, kAway, 2, 2, Position::Second, Entered::Defense);

    // Nine away half innings, eight home ones: the home ninth was not needed.
    t.game.sides[kAway].innings = {0, 0, 1, 0, 0, 0, 0, 0, 0};
    t.game.sides[kHome].innings = {0, 2, 0, 0, 0, 0, 0, 0};
    t.game.sides[kAway].runs = 1;
    t.game.sides[kHome].runs = 2;
    t.game.sides[kAway].hits = 4;
    t.game.sides[kHome].hits = 6;
    t.game.sides[kHome].errors = 1;
    t.game.lead_change = LeadChange{kHome, 0, 0};
    t.game.plays.push_back(PlayEvent{});
    const GameResult result = finish_game(std::move(t.game));

    std::vector<std::int64_t> ids;
    std::vector<Entered> entered;
    for (const BattingLine& l : result.batting[kAway]) {
        ids.push_back(l.id);
        entered.push_back(l.entered);
    }
    // Substitutes follow the player they replaced, in batting order and not in order of entry: 141
    // came in before 142 but is listed after him, because his spot is lower in the order.
    const std::vector<std::int64_t> want_ids = {101, 102, 103, 140, 142, 104,
                                                105, 106, 107, 141, 108, 109};
    EXPECT_EQ(ids, want_ids);
    EXPECT_EQ(entered[3], Entered::PinchHitter);
    EXPECT_EQ(entered[4], Entered::Defense);
    EXPECT_EQ(entered[9], Entered::Defense);
    EXPECT_EQ(result.batting[kAway][9].position, Position::Center);
    EXPECT_EQ(result.batting[kHome].size(), 9u);

    EXPECT_EQ(linescore_text(result), "0,0,1,0,0,0,0,0,0|0,2,0,0,0,0,0,0");
    EXPECT_EQ(result.runs, (std::array<std::uint32_t, 2>{1, 2}));
    EXPECT_EQ(result.hits, (std::array<std::uint32_t, 2>{4, 6}));
    EXPECT_EQ(result.errors, (std::array<std::uint32_t, 2>{0, 1}));
    EXPECT_EQ(result.plays.size(), 1u);
    ASSERT_EQ(result.pitching[kHome].size(), 1u);
    EXPECT_EQ(result.pitching[kHome][0].id, 220);
    EXPECT_TRUE(result.pitching[kHome][0].started);
}

TEST(FinishGame, linescore_of_an_extra_inning_walk_off) {
    GameResult r;
    // Double figures show why the entries are separated by commas: without them, 10 would read as
    // innings of 1 and 0.
    r.innings[kAway] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    r.innings[kHome] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 11};
    EXPECT_EQ(linescore_text(r), "0,0,0,0,0,0,0,0,0,10|0,0,0,0,0,0,0,0,0,11");
}

void finish_with(std::uint32_t away_runs, std::uint32_t home_runs, bool lead_change) {
    TestGame t;
    t.game.sides[kAway].runs = away_runs;
    t.game.sides[kHome].runs = home_runs;
    if (lead_change) t.game.lead_change = LeadChange{kHome, 0, 0};
    finish_game(std::move(t.game));
}

TEST(FinishGameDeath, an_undecided_game_is_a_bug) {
    // EXPECT_DEATH runs the call in a child process, so the abort does not stop the test run. The
    // three cases are a tie, a decided game without a lead change, and a lead change naming the
    // home side in a game it lost.
    EXPECT_DEATH(finish_with(2, 2, true), "a decided game had a lead change");
    EXPECT_DEATH(finish_with(0, 2, false), "a decided game had a lead change");
    EXPECT_DEATH(finish_with(3, 2, true), "a decided game had a lead change");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
