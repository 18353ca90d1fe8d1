// Runners on a fielded ball: each branch played with chosen draws from a
// situation built directly, then the putouts, assists and arm credits, the
// double-play chance, runs on errors and plays that end the game mid-way.
#include "engine/sim/baserunning.hpp"

#include <gtest/gtest.h>

#include <array>

#include "engine/sim/draws.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// Batting lines in the fixture: the runner on first is line 1, on second 2,
// on third 3; the batter is line 8. Fielding lines follow the positions:
// 0 C, 1 1B, 2 2B, 3 SS, 4 3B, 5 LF, 6 CF, 7 RF.
constexpr std::size_t kBatterLine = 8;
// Batting lines start at 0, so -1 cannot be mistaken for a runner.
constexpr int kEmpty = -1;

// Gives the index of a fielder in the lineup and in the fielding lines, which share the order of
// the positions.
std::size_t spot_of(Position p) {
    return static_cast<std::size_t>(index_of(p));
}

// Sets up a play: the side at bat, the outs and the runners (bit 1 first,
// 2 second, 4 third). Returns the batter-runner, his at-bat already counted.
Runner situation(TestGame& t, std::uint8_t outs, std::uint8_t on, std::uint8_t half = kAway,
                 std::uint8_t inning = 3, std::uint32_t away = 0, std::uint32_t home = 0) {
    t.at_bat(half, inning, away, home);
    t.game.outs = outs;
    for (std::size_t b = 0; b < 3; ++b)
        if (on & (1u << b)) t.put(b, b + 1);
    // Called once the outs and runners are in place, so the play starts from the finished
    // situation.
    t.begin_play();
    // The play itself does not add this at-bat. It has to be here beforehand because a sacrifice
    // fly takes it back.
    batting_team(t.game).lines[kBatterLine].ab = 1;
    // The batter-runner is charged to the last pitcher listed for the side in the field, the same
    // one whose line the tests read with back(). He has average speed and counts as earned.
    return Runner{kBatterLine, fielding_team(t.game).pitchers.size() - 1, 50.0, true};
}

// Reduces the bases to line numbers, first base at index 0, so that a whole situation can be
// compared at once.
std::array<int, 3> bases_of(const GameSim& g) {
    std::array<int, 3> out{};
    for (std::size_t b = 0; b < 3; ++b)
        out[b] = g.bases[b] ? static_cast<int>(g.bases[b]->line) : kEmpty;
    return out;
}

// An empty outfielder means the ball stayed in the infield, and runners then move only as far as
// they must.
BallOutcome hit(BallResult r, std::optional<Position> outfielder) {
    return BallOutcome{r, PopUp::No, outfielder};
}
// Errors are built with this too, since they name no outfielder either.
BallOutcome out(BallResult r, PopUp pop = PopUp::No) {
    return BallOutcome{r, pop, std::nullopt};
}

TEST(AdvanceOnBallInPlay, every_branch_moves_the_right_runners) {
    struct Row {
        const char* name;
        // The bits of on are those of situation: 1 for first, 2 for second, 4 for third.
        std::uint8_t outs, on;
        BallOutcome ball;
        // Who gets the credits. It need not be the outfielder named in the ball: in the row where
        // the lead runner holds, the shortstop stands here and center in the ball, and the runner
        // from second still draws for home.
        Position fielder;
        // Used in order, and a draw below the chance means yes. A runner who may try for an extra
        // base takes one draw to go and, if he goes, one to be thrown out: 0.99 holds him, 0.0
        // then 0.99 sends him safely, and 0.0 then 0.0 gets him out. A ground ball that could be a
        // double play draws for that first. Forced moves, and runs that score on the hit itself,
        // draw nothing.
        ScriptedDraws draws;
        PlayKind play;
        // Runners after the play by batting line: 8 is the batter, and 1 to 3 are the runners who
        // began on that base. A runner who scored or was put out appears nowhere.
        std::array<int, 3> bases;
        std::uint32_t runs;
        // Counts the outs before the play as well, so 3 means that the half-inning is over. The
        // bases then still show who was left on.
        std::uint8_t outs_after;
    };
    const BallResult S = BallResult::Single;
    // Several rows differ in one draw or one out only, so that they show a single rule. The lead
    // runner is settled first, and what he does limits the one behind: if second holds at third,
    // the runner from first stops at second without a draw. With nobody out a double play lets the
    // runner from third score, while with one out it ends the inning and he stays.
    const Row rows[] = {
        {"infield single moves only forced runners",
         0,
         2,
         hit(S, std::nullopt),
         Position::Short,
         {},
         PlayKind::Single,
         {8, 2, kEmpty},
         0,
         0},
        {"infield single with the bases loaded forces a run",
         1,
         7,
         hit(S, std::nullopt),
         Position::Third,
         {},
         PlayKind::Single,
         {8, 1, 2},
         1,
         1},
        {"single: third scores, second is sent and safe",
         0,
         6,
         hit(S, Position::Right),
         Position::Right,
         {0.0, 0.99},
         PlayKind::Single,
         {8, kEmpty, kEmpty},
         2,
         0},
        {"single: lead runner holds, the trailer stops at second",
         0,
         3,
         hit(S, Position::Center),
         Position::Short,
         {0.99},
         PlayKind::Single,
         {8, 1, 2},
         0,
         0},
        {"single to right: first to third",
         0,
         1,
         hit(S, Position::Right),
         Position::Right,
         {0.0, 0.99},
         PlayKind::Single,
         {8, kEmpty, 1},
         0,
         0},
        {"single to left: first holds at second",
         0,
         1,
         hit(S, Position::Left),
         Position::Left,
         {0.2},
         PlayKind::Single,
         {8, 1, kEmpty},
         0,
         0},
        {"single to right: first thrown out at third",
         0,
         1,
         hit(S, Position::Right),
         Position::Right,
         {0.0, 0.0},
         PlayKind::Single,
         {8, kEmpty, kEmpty},
         0,
         1},
        {"third out at the plate: the trailer just moves up",
         2,
         3,
         hit(S, Position::Right),
         Position::Right,
         {0.0, 0.0},
         PlayKind::Single,
         {8, 1, kEmpty},
         0,
         3},
        {"double: first sent home and safe",
         0,
         1,
         hit(BallResult::Double, Position::Left),
         Position::Left,
         {0.0, 0.99},
         PlayKind::Double,
         {kEmpty, 8, kEmpty},
         1,
         0},
        {"double: two score, first held at third",
         1,
         7,
         hit(BallResult::Double, Position::Center),
         Position::Center,
         {0.99},
         PlayKind::Double,
         {kEmpty, 8, 1},
         2,
         1},
        {"triple clears the bases",
         2,
         7,
         hit(BallResult::Triple, Position::Right),
         Position::Right,
         {},
         PlayKind::Triple,
         {kEmpty, kEmpty, 8},
         3,
         2},
        {"ground out with two out moves nobody",
         2,
         6,
         out(BallResult::GroundOut),
         Position::Short,
         {},
         PlayKind::GroundOut,
         {kEmpty, 2, 3},
         0,
         3},
        {"ground out: third scores, second moves up",
         0,
         6,
         out(BallResult::GroundOut),
         Position::Second,
         {0.0, 0.5},
         PlayKind::GroundOut,
         {kEmpty, kEmpty, 2},
         1,
         1},
        {"ground out: third holds, second cannot move",
         0,
         6,
         out(BallResult::GroundOut),
         Position::Second,
         {0.99},
         PlayKind::GroundOut,
         {kEmpty, 2, 3},
         0,
         1},
        {"ground out: second stays on the draw",
         1,
         2,
         out(BallResult::GroundOut),
         Position::Third,
         {0.6},
         PlayKind::GroundOut,
         {kEmpty, 2, kEmpty},
         0,
         2},
        {"double play with nobody out scores third",
         0,
         5,
         out(BallResult::GroundOut),
         Position::Short,
         {0.0},
         PlayKind::DoublePlay,
         {kEmpty, kEmpty, kEmpty},
         1,
         2},
        {"double play with one out ends it, nobody scores",
         1,
         5,
         out(BallResult::GroundOut),
         Position::Short,
         {0.0},
         PlayKind::DoublePlay,
         {kEmpty, kEmpty, 3},
         0,
         3},
        {"double play with nobody out moves second to third",
         0,
         3,
         out(BallResult::GroundOut),
         Position::First,
         {0.0},
         PlayKind::DoublePlay,
         {kEmpty, kEmpty, 2},
         0,
         2},
        {"fielder's choice: third scores on the draw",
         0,
         5,
         out(BallResult::GroundOut),
         Position::Short,
         {0.99, 0.0},
         PlayKind::FieldersChoice,
         {8, kEmpty, kEmpty},
         1,
         1},
        {"fielder's choice: third stays on the draw",
         0,
         5,
         out(BallResult::GroundOut),
         Position::Short,
         {0.99, 0.99},
         PlayKind::FieldersChoice,
         {8, kEmpty, 3},
         0,
         1},
        {"fielder's choice: all move up, third scores",
         0,
         7,
         out(BallResult::GroundOut),
         Position::Third,
         {0.99},
         PlayKind::FieldersChoice,
         {8, kEmpty, 2},
         1,
         1},
        {"pop-up moves nobody",
         0,
         4,
         out(BallResult::FlyOut, PopUp::Yes),
         Position::Second,
         {},
         PlayKind::FlyOut,
         {kEmpty, kEmpty, 3},
         0,
         1},
        {"sacrifice fly",
         1,
         4,
         out(BallResult::FlyOut),
         Position::Center,
         {0.0, 0.99},
         PlayKind::SacFly,
         {kEmpty, kEmpty, kEmpty},
         1,
         2},
        {"thrown out at home tagging up stays a fly out",
         1,
         4,
         out(BallResult::FlyOut),
         Position::Center,
         {0.0, 0.0},
         PlayKind::FlyOut,
         {kEmpty, kEmpty, kEmpty},
         0,
         3},
        {"the third out on a fly moves nobody",
         2,
         6,
         out(BallResult::FlyOut),
         Position::Left,
         {},
         PlayKind::FlyOut,
         {kEmpty, 2, 3},
         0,
         3},
        {"tag from second to third",
         0,
         2,
         out(BallResult::FlyOut),
         Position::Right,
         {0.0, 0.99},
         PlayKind::FlyOut,
         {kEmpty, kEmpty, 2},
         0,
         1},
        {"third holds, so second stays",
         0,
         6,
         out(BallResult::FlyOut),
         Position::Left,
         {0.99},
         PlayKind::FlyOut,
         {kEmpty, 2, 3},
         0,
         1},
        {"tag from third scores, then second tags to third",
         0,
         6,
         out(BallResult::FlyOut),
         Position::Right,
         {0.0, 0.99, 0.0, 0.99},
         PlayKind::SacFly,
         {kEmpty, kEmpty, 2},
         1,
         1},
        {"line out moves nobody",
         0,
         7,
         out(BallResult::LineOut),
         Position::Short,
         {},
         PlayKind::LineOut,
         {1, 2, 3},
         0,
         1},
        {"error with the bases loaded",
         0,
         7,
         out(BallResult::ReachedOnError),
         Position::Short,
         {},
         PlayKind::ReachedOnError,
         {8, 1, 2},
         1,
         0},
        {"error with a runner on second",
         1,
         2,
         out(BallResult::ReachedOnError),
         Position::Left,
         {},
         PlayKind::ReachedOnError,
         {8, kEmpty, 2},
         0,
         1},
    };
    for (const Row& r : rows) {
        TestGame t;
        const Runner batter = situation(t, r.outs, r.on);
        // The rows are constant and a script keeps count of the draws it has given out, so each
        // play works on its own copy.
        ScriptedDraws draws = r.draws;
        const PlayKind play = advance_on_ball_in_play(t.game, r.ball, r.fielder, batter, draws);
        EXPECT_EQ(play, r.play) << r.name;
        EXPECT_EQ(bases_of(t.game), r.bases) << r.name;
        EXPECT_EQ(t.game.sides[kAway].runs, r.runs) << r.name;
        EXPECT_EQ(t.game.outs, r.outs_after) << r.name;
        // The pitcher is credited only with the outs of this play, not with those set up before
        // it.
        EXPECT_EQ(t.game.sides[kHome].pitchers.back().line.outs,
                  static_cast<std::uint32_t>(r.outs_after - r.outs))
            << r.name;
        // Also catches a play that decides something without drawing, which the other checks might
        // miss when the result happens to agree.
        EXPECT_TRUE(draws.all_used()) << r.name << ": " << draws.used << " draws used";
    }
}

TEST(SendRunner, thrown_out_at_home_by_the_right_fielder) {
    TestGame t;
    const Runner batter = situation(t, 0, 2);
    // The first draw sends the runner from second, the second one has him thrown out.
    ScriptedDraws draws{0.0, 0.0};
    advance_on_ball_in_play(t.game, hit(BallResult::Single, Position::Right), Position::Right,
                            batter, draws);
    const FieldedTeam& field = t.game.sides[kHome];
    EXPECT_EQ(field.lines[spot_of(Position::Right)].a, 1u);
    EXPECT_EQ(field.lines[spot_of(Position::C)].po, 1u);
    // The putout belongs to the base where the runner was caught, so the third baseman gets
    // nothing for a play at home.
    EXPECT_EQ(field.lines[spot_of(Position::Third)].po, 0u);
    EXPECT_EQ(field.pitchers.back().line.outs, 1u);
    // Every fielder's line counts the out, whether or not he took part. The spots run from the
    // catcher at 0 to the right fielder at 7.
    for (std::size_t spot = 0; spot < 8; ++spot)
        EXPECT_EQ(field.lines[spot].fo, 1u);
    // Nobody out, the batter on first after the play: staying at third is worth
    // 2.051 runs, scoring 1 + 1.149, being thrown out 0.697. An average runner
    // is sent 64 times in 100 and thrown out 4 times in 100; the arm gets the
    // difference between that expectation and the out.
    const double gain = 2.149 - 2.051;
    const double loss = 0.697 - 2.051;
    const double expected = 0.64 * (0.96 * gain + 0.04 * loss);
    // With these numbers the expectation is 0.64 × (0.96 × 0.098 - 0.04 × 1.354) = 0.026 and the
    // loss -1.354, so the throw is worth about 1.38 runs to the arm. The pitcher's def on the next
    // line takes the same amount, which keeps the two in step.
    EXPECT_NEAR(field.lines[spot_of(Position::Right)].arm, expected - loss, 1e-12);
    EXPECT_NEAR(field.pitchers.back().line.def, expected - loss, 1e-12);
}

TEST(SendRunner, thrown_out_at_third_gives_the_third_baseman_the_putout) {
    TestGame t;
    const Runner batter = situation(t, 1, 1);
    // Again one draw to go and one to be out, but this runner starts on first and is caught at
    // third.
    ScriptedDraws draws{0.0, 0.0};
    advance_on_ball_in_play(t.game, hit(BallResult::Single, Position::Center), Position::Center,
                            batter, draws);
    const FieldedTeam& field = t.game.sides[kHome];
    EXPECT_EQ(field.lines[spot_of(Position::Center)].a, 1u);
    EXPECT_EQ(field.lines[spot_of(Position::Third)].po, 1u);
    EXPECT_EQ(field.lines[spot_of(Position::C)].po, 0u);
}

TEST(SendRunner, two_out_send_chance_from_second_on_a_single_to_right) {
    // 0.89 + 0.04 × scaled speed − 0.05 × the right fielder's scaled arm, kept in [0.02, 0.98].
    struct Row {
        // The expected chance stands beside the two ratings it comes from.
        double speed, arm, go;
    };
    // A rating is scaled as its distance from 50 in tens. Speed 20 against arm 80 gives 0.89 -
    // 0.04 × 3 - 0.05 × 3 = 0.62, and speed 80 against an average arm would give 1.01, which the
    // upper limit cuts to 0.98.
    const Row rows[] = {
        {50, 50, 0.89}, {70, 50, 0.97}, {50, 70, 0.79}, {80, 50, 0.98}, {20, 80, 0.62}};
    for (const Row& r : rows) {
        // One draw just below the chance and one just above it pin the value to within a millionth
        // from both sides.
        for (double nudge : {-1e-6, 1e-6}) {
            TestGame t;
            // Index 7 of the ratings is the arm.
            t.home.lineup[spot_of(Position::Right)].hitter.ratings[7] = r.arm;
            const Runner batter = situation(t, 2, 6);
            // Must follow situation, which is what puts a runner on second.
            t.game.bases[1]->speed = r.speed;
            ScriptedDraws draws{r.go + nudge, 0.99};
            advance_on_ball_in_play(t.game, hit(BallResult::Single, Position::Right),
                                    Position::Right, batter, draws);
            const bool sent = nudge < 0;
            // The 0.99 that would decide the throw is read only if the runner goes.
            EXPECT_EQ(draws.used, sent ? 2u : 1u) << r.speed << " " << r.arm << " " << nudge;
            // The runner from third scores on the single in either case, so the one from second
            // makes the difference between 1 and 2.
            EXPECT_EQ(t.game.sides[kAway].runs, sent ? 2u : 1u) << r.speed << " " << r.arm;
            EXPECT_EQ(bases_of(t.game)[0], 8);
        }
    }
}

TEST(AdvanceOnBallInPlay, sacrifice_fly_takes_back_the_at_bat) {
    TestGame t;
    const Runner batter = situation(t, 1, 4);
    // The runner on third tags up and is safe.
    ScriptedDraws draws{0.0, 0.99};
    EXPECT_EQ(
        advance_on_ball_in_play(t.game, out(BallResult::FlyOut), Position::Center, batter, draws),
        PlayKind::SacFly);
    const BattingLine& b = t.game.sides[kAway].lines[kBatterLine];
    // The at-bat that situation counted is gone again, which leaves this plate appearance out of
    // the batting average.
    EXPECT_EQ(b.ab, 0u);
    EXPECT_EQ(b.sf, 1u);
    EXPECT_EQ(b.rbi, 1u);
    EXPECT_EQ(t.game.sides[kAway].lines[3].r, 1u);
    EXPECT_EQ(t.game.sides[kHome].lines[spot_of(Position::Center)].po, 1u);
}

TEST(AdvanceOnBallInPlay, double_play_and_fielders_choice_credits) {
    {
        // 6-4-3 with nobody out: the run from third is not batted in.
        TestGame t;
        const Runner batter = situation(t, 0, 5);
        // One draw is enough: with a double play turned and nobody out, the runner from third
        // scores without another.
        ScriptedDraws draws{0.0};
        advance_on_ball_in_play(t.game, out(BallResult::GroundOut), Position::Short, batter, draws);
        const FieldedTeam& field = t.game.sides[kHome];
        EXPECT_EQ(field.lines[spot_of(Position::Short)].a, 1u);
        EXPECT_EQ(field.lines[spot_of(Position::Second)].po, 1u);
        // The second baseman takes the throw for one out and makes the throw for the other, so he
        // has both a putout and an assist.
        EXPECT_EQ(field.lines[spot_of(Position::Second)].a, 1u);
        EXPECT_EQ(field.lines[spot_of(Position::First)].po, 1u);
        EXPECT_EQ(t.game.sides[kAway].lines[kBatterLine].rbi, 0u);
        // The run is earned for the pitcher although the batter gets no credit for it.
        EXPECT_EQ(field.pitchers.back().line.er, 1u);
        // Average fielders, average batter: chance 0.5, made, so each gets 0.628 × 0.25.
        EXPECT_DOUBLE_EQ(field.lines[spot_of(Position::Short)].rng, 0.628 * 0.25);
        // A double play is worth 0.628 runs here, and the fielder and the pivot each get half of
        // the result less the chance: 0.5 × (1 - 0.5) = 0.25. The fielder's share goes to rng, the
        // pivot's to arm.
        EXPECT_DOUBLE_EQ(field.lines[spot_of(Position::Second)].arm, 0.628 * 0.25);
    }
    {
        // 3-6 force at second: the first baseman's pivot is the shortstop.
        TestGame t;
        const Runner batter = situation(t, 1, 1);
        ScriptedDraws draws{0.99};
        EXPECT_EQ(advance_on_ball_in_play(t.game, out(BallResult::GroundOut), Position::First,
                                          batter, draws),
                  PlayKind::FieldersChoice);
        const FieldedTeam& field = t.game.sides[kHome];
        EXPECT_EQ(field.lines[spot_of(Position::First)].a, 1u);
        // The batter is safe, so no throw comes back to first and its fielder keeps only the
        // assist.
        EXPECT_EQ(field.lines[spot_of(Position::First)].po, 0u);
        EXPECT_EQ(field.lines[spot_of(Position::Short)].po, 1u);
        // The same chance of 0.5 not made: 0.5 × (0 - 0.5) = -0.25 is charged to the pivot.
        EXPECT_DOUBLE_EQ(field.lines[spot_of(Position::Short)].arm, 0.628 * -0.25);
        EXPECT_EQ(bases_of(t.game), (std::array<int, 3>{8, kEmpty, kEmpty}));
    }
}

TEST(AdvanceOnBallInPlay, double_play_chance_tops_out_at_seven_in_ten) {
    // A slow batter (0.65) against a great second baseman and shortstop (+0.12).
    for (double nudge : {-1e-6, 1e-6}) {
        TestGame t;
        t.home.lineup[spot_of(Position::Second)].hitter.ratings[5] = 80.0;  // infield glove
        t.home.lineup[spot_of(Position::Short)].hitter.ratings[7] = 80.0;   // arm
        // Not const, because the batter's speed is changed before the play.
        Runner batter = situation(t, 0, 1);
        batter.speed = 20.0;
        // The sum would be 0.77, so a draw just above 0.7 makes two outs unless the limit holds.
        ScriptedDraws draws{0.7 + nudge};
        const PlayKind play = advance_on_ball_in_play(t.game, out(BallResult::GroundOut),
                                                      Position::Second, batter, draws);
        EXPECT_EQ(play, nudge < 0 ? PlayKind::DoublePlay : PlayKind::FieldersChoice);
        const double d = nudge < 0 ? 1.0 : 0.0;
        // The fielder keeps his own 0.06 of the 0.12 that the two gloves add, plus half of the
        // result less the limited chance. That is 0.628 × 0.21 when the play is made and 0.628 ×
        // -0.29 when it is not.
        EXPECT_DOUBLE_EQ(t.game.sides[kHome].lines[spot_of(Position::Second)].rng,
                         0.628 * (0.06 + 0.5 * (d - 0.7)));
    }
}

TEST(AdvanceOnBallInPlay, error_runs_are_unearned) {
    TestGame t;
    const Runner batter = situation(t, 0, 7);
    // An empty script: every runner is forced along by the batter, so nothing is left to chance.
    ScriptedDraws draws;
    advance_on_ball_in_play(t.game, out(BallResult::ReachedOnError), Position::Short, batter,
                            draws);
    const FieldedTeam& field = t.game.sides[kHome];
    EXPECT_EQ(field.errors, 1u);
    EXPECT_EQ(field.lines[spot_of(Position::Short)].e, 1u);
    EXPECT_EQ(field.pitchers.back().line.r, 1u);
    EXPECT_EQ(field.pitchers.back().line.er, 0u);
    EXPECT_EQ(t.game.sides[kAway].lines[kBatterLine].rbi, 0u);
    // The batter reached on the error, so a run he scores later will not count against the pitcher
    // either. The runner now on second was on base before it and stays earned.
    EXPECT_FALSE(t.game.bases[0]->earned);
    EXPECT_TRUE(t.game.bases[1]->earned);
}

TEST(AdvanceOnBallInPlay, walk_off_ends_every_later_try_of_the_play) {
    // Bottom of the ninth, tied 3-3. The winning run scores first; nobody
    // after him draws, makes an out or earns the thrower a credit.
    struct Row {
        const char* name;
        std::uint8_t outs, on;
        // The ball and the situation are chosen so that the runner from third brings in the
        // winning run in every row.
        BallOutcome ball;
        Position fielder;
        ScriptedDraws draws;
        PlayKind play;
        // The runners behind the winning run still take the base that the hit gives them, as in
        // the first row, where second reaches third without a draw. On an out they stay where they
        // were.
        std::array<int, 3> bases;
        std::uint8_t outs_after;
    };
    // The last two rows have draws only for the runner from third: a tag and a safe arrival on the
    // fly, one draw on the ground ball. The runner on second would need more, and none are
    // scripted for him.
    const Row rows[] = {
        {"single: second does not try for home",
         1,
         6,
         hit(BallResult::Single, Position::Left),
         Position::Left,
         {},
         PlayKind::Single,
         {8, kEmpty, 2},
         1},
        {"single: first does not try for third",
         0,
         5,
         hit(BallResult::Single, Position::Right),
         Position::Right,
         {},
         PlayKind::Single,
         {8, 1, kEmpty},
         0},
        {"double: first does not try for home",
         0,
         5,
         hit(BallResult::Double, Position::Center),
         Position::Center,
         {},
         PlayKind::Double,
         {kEmpty, 8, 1},
         0},
        {"sacrifice fly: second does not tag for third",
         0,
         6,
         out(BallResult::FlyOut),
         Position::Center,
         {0.0, 0.99},
         PlayKind::SacFly,
         {kEmpty, 2, kEmpty},
         1},
        {"ground out: second does not move up",
         0,
         6,
         out(BallResult::GroundOut),
         Position::Short,
         {0.0},
         PlayKind::GroundOut,
         {kEmpty, 2, kEmpty},
         1},
    };
    for (const Row& r : rows) {
        TestGame t;
        // The home side bats here, so the fielding lines and the pitcher to look at are those of
        // the away side.
        const Runner batter = situation(t, r.outs, r.on, kHome, 9, 3, 3);
        ScriptedDraws draws = r.draws;
        const FieldedTeam& field = t.game.sides[kAway];
        // Read before the play, since field refers to the live game and its values change with it.
        const double def_before = field.pitchers.back().line.def;
        EXPECT_EQ(advance_on_ball_in_play(t.game, r.ball, r.fielder, batter, draws), r.play)
            << r.name;
        EXPECT_TRUE(t.game.over) << r.name;
        EXPECT_EQ(t.game.sides[kHome].runs, 4u) << r.name;
        EXPECT_TRUE(draws.all_used()) << r.name << ": " << draws.used << " draws used";
        EXPECT_EQ(t.game.outs, r.outs_after) << r.name;
        EXPECT_EQ(bases_of(t.game), r.bases) << r.name;
        // In the rows without draws nobody was sent on a throw, so neither the arm nor the pitcher
        // may gain anything. The other two rows had a real try before the game ended and are left
        // out of this check.
        if (r.draws.uniforms.empty()) {
            EXPECT_EQ(field.pitchers.back().line.def, def_before) << r.name;
            for (const BattingLine& l : field.lines)
                EXPECT_EQ(l.arm, 0.0) << r.name;
        }
    }
}

TEST(AdvanceOnBallInPlay, game_rng_path_matches_scripted_uniforms) {
    // The same play from the game's generator and from its floats written out.
    for (std::uint64_t key = 1; key <= 200; ++key) {
        TestGame a;
        TestGame b;
        const Runner batter_a = situation(a, 1, 7);
        const Runner batter_b = situation(b, 1, 7);
        Rng rng = rng_from_key(key);
        // Copied before the play moves rng on, so that both games see the same floats from the
        // same starting point.
        Rng copy = rng;
        const BallOutcome ball = hit(BallResult::Single, Position::Right);
        const PlayKind pa = advance_on_ball_in_play(a.game, ball, Position::Right, batter_a, rng);
        ScriptedDraws draws;
        // Four is the most this play can use. The runner from third scores without a draw, and
        // those from second and first take at most two each. Floats left over are no fault here,
        // so all_used is not checked.
        for (int i = 0; i < 4; ++i)
            draws.uniforms.push_back(rng_float(copy));
        const PlayKind pb = advance_on_ball_in_play(b.game, ball, Position::Right, batter_b, draws);
        EXPECT_EQ(pa, pb);
        EXPECT_EQ(bases_of(a.game), bases_of(b.game)) << key;
        EXPECT_EQ(a.game.outs, b.game.outs) << key;
        // Compares the complete fielding lines, so a difference in putouts, assists or arm credits
        // shows even when the runners end up on the same bases.
        EXPECT_EQ(a.game.sides[kHome].lines, b.game.sides[kHome].lines) << key;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
