/*
 * Plays single wild pitches, steals, bunts and intentional walks on a prepared game and checks the
 * bases, the box score lines, the recorded play and the catcher's run credit. A test sets the
 * inning and score with at_bat, puts runners on, calls begin_play and then runs one play. Scripted
 * draws replace the random numbers, so a value just under or over a chance forces the outcome
 * wanted. The tables near the end pin the chances and credits themselves, and a long random run
 * checks that the credits of an average catcher cancel out.
 */
#include "engine/sim/running_game.hpp"

#include <gtest/gtest.h>

#include "engine/sim/plays.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// Away bats in the third, tied; the home catcher has arm 60 and glove 70.
struct RunningGame : ::testing::Test {
    TestGame t;
    void SetUp() override { t.at_bat(kAway, 3, 1, 1); }
    FieldedTeam& away() { return t.game.sides[kAway]; }
    FieldedTeam& home() { return t.game.sides[kHome]; }
    // Needs a recorded play: back() on an empty list is undefined, so tests that expect no play
    // look at empty() instead.
    const PlayEvent& last_play() { return t.game.plays.back(); }
};

TEST_F(RunningGame, a_wild_pitch_with_the_bases_loaded_scores_one_unbatted_in) {
    for (std::size_t b = 0; b < 3; ++b)
        t.put(b, b);
    t.begin_play();
    // Spot 5 is due up, which is why the play names batter 106 although he gets neither a plate
    // appearance nor a run batted in.
    away().next_spot = 5;
    ScriptedDraws draws{0.0};
    EXPECT_TRUE(wild_pitch_check(t.game, draws));
    EXPECT_EQ(away().runs, 2u);
    EXPECT_EQ(away().lines[2].r, 1u);
    EXPECT_EQ(away().lines[5].rbi, 0u);
    EXPECT_EQ(away().lines[5].pa, 0u);  // he still bats
    EXPECT_FALSE(t.game.bases[0]);
    EXPECT_EQ(t.game.bases[1]->line, 0u);
    EXPECT_EQ(t.game.bases[2]->line, 1u);
    EXPECT_EQ(last_play().event, PlayKind::WildPitch);
    EXPECT_EQ(last_play().batter, 106);
    EXPECT_EQ(last_play().runs, 1u);
    EXPECT_LT(home().lines[0].rng, 0.0);  // the catcher let it by
}

TEST_F(RunningGame, no_wild_pitch_credits_the_catcher_and_moves_nobody) {
    t.put(0, 0);
    t.begin_play();
    // One draw settles it, and 0.99 is far above the chance of a wild pitch. The catcher is still
    // credited when nothing happens, since a pitch held is worth a little.
    ScriptedDraws draws{0.99};
    EXPECT_FALSE(wild_pitch_check(t.game, draws));
    EXPECT_TRUE(draws.all_used());
    EXPECT_EQ(t.game.bases[0]->line, 0u);
    EXPECT_TRUE(t.game.plays.empty());
    EXPECT_GT(home().lines[0].rng, 0.0);
}

TEST_F(RunningGame, the_staffs_steal_of_second) {
    struct Row {
        const char* name;
        std::uint8_t outs;
        double u1, u2;
        bool tried, safe;
    };
    // The third row starts with two out so that the caught runner ends the inning and outs reaches
    // 3.
    const Row rows[] = {
        {"not sent", 0, 0.99, 0.0, false, false},
        {"stolen", 0, 0.0, 0.0, true, true},
        {"caught for the third out", 2, 0.0, 0.99, true, false},
    };
    for (const Row& r : rows) {
        TestGame g;
        g.at_bat(kAway, 3, 1, 1);
        g.game.outs = r.outs;
        g.put(0, 4);
        g.put(2, 3);  // the runner on third never moves on the steal
        g.begin_play();
        // The first draw decides whether the runner goes and the second whether he is safe. A
        // runner who stays must leave the second draw untouched, so that row counts one draw used.
        ScriptedDraws draws{r.u1, r.u2};
        staff_steal(g.game, draws);
        const FieldedTeam& bat = g.game.sides[kAway];
        const FieldedTeam& field = g.game.sides[kHome];
        EXPECT_EQ(draws.used, r.tried ? 2u : 1u) << r.name;
        EXPECT_EQ(g.game.bases[2]->line, 3u) << r.name;
        if (!r.tried) {
            EXPECT_EQ(g.game.bases[0]->line, 4u) << r.name;
            EXPECT_TRUE(g.game.plays.empty()) << r.name;
            continue;
        }
        EXPECT_FALSE(g.game.bases[0]) << r.name;
        if (r.safe) {
            EXPECT_EQ(g.game.bases[1]->line, 4u) << r.name;
            EXPECT_EQ(bat.lines[4].sb, 1u) << r.name;
            EXPECT_EQ(g.game.plays.back().event, PlayKind::StolenBase) << r.name;
        } else {
            EXPECT_FALSE(g.game.bases[1]) << r.name;
            EXPECT_EQ(bat.lines[4].cs, 1u) << r.name;
            EXPECT_EQ(g.game.outs, 3u) << r.name;
            EXPECT_EQ(field.lines[0].a, 1u) << r.name;   // the catcher's throw
            EXPECT_EQ(field.lines[3].po, 1u) << r.name;  // the shortstop's tag
            EXPECT_EQ(g.game.plays.back().event, PlayKind::CaughtStealing) << r.name;
            // The play records the outs before it happened, 2, while the game already stands at 3.
            EXPECT_EQ(g.game.plays.back().outs, 2u) << r.name;
        }
    }
}

TEST_F(RunningGame, the_staff_never_steals_with_second_taken) {
    t.put(0, 0);
    t.put(1, 1);
    t.begin_play();
    // An empty script: with second base taken the staff must decide without drawing a number at
    // all.
    ScriptedDraws draws;
    staff_steal(t.game, draws);
    EXPECT_EQ(draws.used, 0u);
}

TEST_F(RunningGame, the_users_double_steal) {
    for (const bool safe : {true, false}) {
        TestGame g;
        g.at_bat(kAway, 3, 1, 1);
        g.put(0, 4);
        g.put(1, 5);
        g.begin_play();
        // A single draw is enough, because the user has already ordered the steal and there is no
        // attempt to decide.
        ScriptedDraws draws{safe ? 0.0 : 0.99};
        user_steal(g.game, draws);
        const FieldedTeam& bat = g.game.sides[kAway];
        EXPECT_EQ(g.game.bases[1]->line, 4u) << safe;  // the trailer reaches second either way
        EXPECT_FALSE(g.game.bases[0]) << safe;
        if (safe) {
            EXPECT_EQ(g.game.bases[2]->line, 5u);
            EXPECT_EQ(bat.lines[4].sb, 1u);
            EXPECT_EQ(bat.lines[5].sb, 1u);
            EXPECT_EQ(g.game.plays.back().batter, 106);
        } else {
            EXPECT_FALSE(g.game.bases[2]);
            EXPECT_EQ(bat.lines[4].sb, 0u);
            EXPECT_EQ(bat.lines[5].cs, 1u);
            EXPECT_EQ(g.game.sides[kHome].lines[4].po, 1u);  // the third baseman
            EXPECT_EQ(g.game.outs, 1u);
        }
    }
}

TEST_F(RunningGame, bunt_results_for_an_average_batter) {
    // p = 0.68: sacrifice below it, then single 0.06, pop-up 0.20, lead runner out.
    struct Row {
        const char* name;
        double u;
        PlayKind play;
        std::uint8_t outs;
        bool on_first, on_second, on_third;
    };
    // The bands add up from 0.68: a single below 0.74, a pop-up below 0.94 and the lead runner out
    // from there. The first three draws sit 0.001 under the top of their band. Runners start on
    // first and second, so a sacrifice or a single puts men on second and third, and a pop-up
    // leaves both where they were.
    const Row rows[] = {
        {"sacrifice", 0.679, PlayKind::SacBunt, 1, false, true, true},
        {"single", 0.739, PlayKind::Single, 0, true, true, true},
        {"popped up", 0.939, PlayKind::FlyOut, 1, true, true, false},
        {"lead runner out", 0.95, PlayKind::FieldersChoice, 1, true, true, false},
    };
    for (const Row& r : rows) {
        TestGame g;
        g.at_bat(kAway, 3, 1, 1);
        g.put(0, 4);
        g.put(1, 5);
        g.begin_play();
        // The second draw picks the result from the bands above.
        ScriptedDraws draws{0.0, r.u};
        play_bunt(g.game, 6, draws);
        const FieldedTeam& bat = g.game.sides[kAway];
        const BattingLine& line = bat.lines[6];
        EXPECT_EQ(g.game.plays.back().event, r.play) << r.name;
        EXPECT_EQ(g.game.plays.back().pitches, 1u) << r.name;
        EXPECT_EQ(g.game.outs, r.outs) << r.name;
        EXPECT_EQ(g.game.bases[0].has_value(), r.on_first) << r.name;
        EXPECT_EQ(g.game.bases[1].has_value(), r.on_second) << r.name;
        EXPECT_EQ(g.game.bases[2].has_value(), r.on_third) << r.name;
        EXPECT_EQ(line.pa, 1u) << r.name;
        // Only the sacrifice spares the batter an at-bat; the single, the pop-up and the fielder's
        // choice are charged as one. All four count as a plate appearance and one pitch.
        EXPECT_EQ(line.ab, r.play == PlayKind::SacBunt ? 0u : 1u) << r.name;
        EXPECT_EQ(line.sh, r.play == PlayKind::SacBunt ? 1u : 0u) << r.name;
        EXPECT_EQ(current_stint(g.game.sides[kHome]).line.bf, 1u) << r.name;
        EXPECT_EQ(current_stint(g.game.sides[kHome]).line.pitches, 1u) << r.name;
        if (r.play == PlayKind::FieldersChoice) {
            EXPECT_EQ(g.game.bases[1]->line, 4u);  // the runner from first moved up
            EXPECT_EQ(g.game.bases[0]->line, 6u);
        }
    }
}

TEST_F(RunningGame, the_bunt_chance_stays_within_bounds) {
    // A batter fast and skilled enough for 0.85 or more still fails at 0.85.
    t.away.lineup[6].hitter.ratings.fill(99.0);
    t.put(0, 4);
    t.begin_play();
    // A draw of exactly 0.85 is not below the cap, so it falls into the next band and gives a
    // single. Without the cap these ratings would carry the chance past the draw and make it a
    // sacrifice.
    ScriptedDraws draws{0.5, 0.85};
    play_bunt(t.game, 6, draws);
    EXPECT_EQ(t.game.plays.back().event, PlayKind::Single);
}

TEST_F(RunningGame, an_intentional_walk_with_the_bases_loaded_forces_in_a_run) {
    for (std::size_t b = 0; b < 3; ++b)
        t.put(b, b);
    t.begin_play();
    intentional_walk(t.game, 3);
    EXPECT_EQ(away().runs, 2u);
    EXPECT_EQ(away().lines[3].rbi, 1u);
    EXPECT_EQ(away().lines[3].bb, 1u);
    EXPECT_EQ(away().lines[3].ab, 0u);
    const PitchingLine& p = current_stint(home()).line;
    EXPECT_EQ(p.bb, 1u);
    EXPECT_EQ(p.bf, 1u);
    EXPECT_EQ(p.pitches, 0u);
    EXPECT_EQ(last_play().event, PlayKind::IntentionalWalk);
    EXPECT_EQ(last_play().pitches, 0u);
    // Bits 1, 2 and 4 add up to 7: the batter fills first, and the runners from first and second
    // moved up one base.
    EXPECT_EQ(bases_mask(t.game.bases), 7u);
}

// The running game's numbers, pinned: each row's chance is met by a draw a
// hair below it and missed by one a hair above, and the catcher's run
// credit is exact. The home catcher throws with arm 60 (one scaled point)
// and frames with glove 70 (two); the home starter is rested.
constexpr double kHair = 1e-6;

TEST(RunningGameNumbers, the_users_steal_by_base_and_speed) {
    struct Row {
        const char* name;
        bool for_third;
        double speed;
        double chance;       // the runner is safe on a draw below it
        double credit_safe;  // the catcher's run credit when he is safe
        double credit_out;   // and when he is caught
    };
    // The chances fit 0.66 for second and 0.61 for third, plus 0.007 for each speed point over 50,
    // held between 0.35 and 0.95. Speed 10 going to third gives 0.61 - 0.28 = 0.33, so 0.35. The
    // two credits lie 0.73 runs apart in every row: against an arm of 50 the average runner is
    // caught 0.28 of the time, so a steal of second costs 0.73 x 0.28 = 0.2044 and catching him
    // earns 0.73 x 0.72 = 0.5256.
    const Row rows[] = {
        {"second, average runner", false, 50, 0.66, -0.2044, 0.5256},
        {"third, average runner", true, 50, 0.61, -0.2409, 0.4891},
        {"second, fast runner", false, 70, 0.80, -0.1022, 0.6278},
        {"third, slow runner", true, 30, 0.47, -0.3431, 0.3869},
        {"third, held at the floor", true, 10, 0.35, -0.4453, 0.2847},
        {"second, held at the ceiling", false, 99, 0.95, -0.0365, 0.6935},
    };
    for (const Row& r : rows) {
        for (const bool safe : {true, false}) {
            TestGame g;
            g.at_bat(kAway, 3, 1, 1);
            const std::size_t from = r.for_third ? 1 : 0;
            g.put(from, 4);
            // Speed is set on the runner already standing on the base, after put, because that
            // copy is the one the steal reads.
            g.game.bases[from]->speed = r.speed;
            g.begin_play();
            ScriptedDraws draws{safe ? r.chance - kHair : r.chance + kHair};
            user_steal(g.game, draws);
            EXPECT_EQ(g.game.plays.back().event,
                      safe ? PlayKind::StolenBase : PlayKind::CaughtStealing)
                << r.name << (safe ? ", safe" : ", caught");
            EXPECT_NEAR(g.game.sides[kHome].lines[0].arm, safe ? r.credit_safe : r.credit_out,
                        1e-12)
                << r.name << (safe ? ", safe" : ", caught");
        }
    }
}

TEST(RunningGameNumbers, the_staffs_steal_by_speed) {
    struct Row {
        const char* name;
        double speed;
        double attempt;      // the runner goes on a first draw below it
        double chance;       // and is safe on a second draw below this
        double credit_stay;  // the catcher's credit when the runner stays
        double credit_safe;
        double credit_out;
    };
    // The attempt chance climbs steeply with speed, while the chance of being safe follows the
    // same 0.007 a point as the user's steal. The credit for a runner who stays is not zero. Once
    // he goes, 0.165 comes off it if he is safe and 0.565 is added if he is caught: for the
    // average runner, -0.0030732 - 0.165 = -0.1680732.
    const Row rows[] = {
        {"average runner", 50, 0.0638609987, 0.66, -0.0030732, -0.1680732, 0.5619268},
        {"fast runner", 70, 0.3163055974, 0.80, 0.0242619340, -0.1407380660, 0.5892619340},
        {"slow runner", 30, 0.0128933133, 0.52, -0.0022299067, -0.1672299067, 0.5627700933},
    };
    for (const Row& r : rows) {
        struct Try {
            const char* name;
            double u1, u2;
            PlayKind play;  // the stolen base or the caught stealing; none when he stays
            double credit;
        };
        // In the first try the draw is just over the attempt chance, so the runner holds and the
        // 0.0 after it never comes into play.
        const Try tries[] = {
            {"stays", r.attempt + kHair, 0.0, PlayKind::Strikeout, r.credit_stay},
            {"safe", r.attempt - kHair, r.chance - kHair, PlayKind::StolenBase, r.credit_safe},
            {"caught", r.attempt - kHair, r.chance + kHair, PlayKind::CaughtStealing, r.credit_out},
        };
        // Inside this loop t is the try and g the game, unlike the fixture tests where t is the
        // game.
        for (const Try& t : tries) {
            TestGame g;
            g.at_bat(kAway, 3, 1, 1);
            g.put(0, 4);
            g.game.bases[0]->speed = r.speed;
            g.begin_play();
            ScriptedDraws draws{t.u1, t.u2};
            staff_steal(g.game, draws);
            // Strikeout only marks the try without a play here; no strikeout is ever recorded by
            // it.
            if (t.play == PlayKind::Strikeout)
                EXPECT_TRUE(g.game.plays.empty()) << r.name << ", " << t.name;
            else
                EXPECT_EQ(g.game.plays.back().event, t.play) << r.name << ", " << t.name;
            EXPECT_NEAR(g.game.sides[kHome].lines[0].arm, t.credit, 1e-9)
                << r.name << ", " << t.name;
        }
    }
}

TEST(RunningGameNumbers, the_wild_pitch_by_the_pitchers_control) {
    struct Row {
        const char* name;
        double control;
        double chance;  // a wild pitch on a draw below it
        double credit_none;
        double credit_wild;
    };
    // A wild pitch costs the catcher 0.285 runs more than none does, in each row. With average
    // control a catcher rated 50 would let 0.01 by, so a clean pitch earns 0.285 x 0.01 = 0.00285
    // and a wild one 0.00285 - 0.285 = -0.28215. The glove of 70 brings the real chance down to
    // 0.0054881, and poor control brings it back up to 0.01.
    const Row rows[] = {
        {"average control", 50, 0.0054881164, 0.00285, -0.28215},
        {"good control", 70, 0.0030119421, 0.0015641132, -0.2834358868},
        {"poor control", 30, 0.01, 0.0051930386, -0.2798069614},
    };
    for (const Row& r : rows) {
        for (const bool wild : {true, false}) {
            TestGame g;
            // Only the pitcher's control changes between rows; the glove of 70 stays, so the
            // chances already include its help.
            g.home.starter.ratings[static_cast<std::size_t>(PitcherRating::Control)] = r.control;
            g.at_bat(kAway, 3, 1, 1);
            g.put(0, 4);
            g.begin_play();
            // The chances here are under one percent and given to ten decimals, so the margin is
            // finer than kHair.
            ScriptedDraws draws{wild ? r.chance - 1e-9 : r.chance + 1e-9};
            EXPECT_EQ(wild_pitch_check(g.game, draws), wild) << r.name;
            EXPECT_NEAR(g.game.sides[kHome].lines[0].rng, wild ? r.credit_wild : r.credit_none,
                        1e-9)
                << r.name << (wild ? ", wild pitch" : ", none");
        }
    }
}

TEST(RunningGameNumbers, the_bunts_success_by_speed_and_contact) {
    struct Row {
        double speed, contact;
        double chance;  // a sacrifice below it, a single just above
    };
    // The rows fit 0.68 plus 0.002 for each speed point and 0.004 for each contact point over 50,
    // held between 0.45 and 0.85. Ratings of 30 and 30 give 0.68 - 0.04 - 0.08 = 0.56. Ratings of
    // 10 and 10 would give 0.44 and are raised to 0.45, and 90 and 90 would give 0.92 and are cut
    // to 0.85.
    const Row rows[] = {
        {70, 50, 0.72}, {50, 70, 0.76}, {30, 30, 0.56}, {10, 10, 0.45}, {90, 90, 0.85},
    };
    for (const Row& r : rows) {
        for (const bool sacrifice : {true, false}) {
            TestGame g;
            Hitter& batter = g.away.lineup[6].hitter;
            batter.ratings[static_cast<std::size_t>(HitterRating::Speed)] = r.speed;
            batter.ratings[static_cast<std::size_t>(HitterRating::Contact)] = r.contact;
            g.at_bat(kAway, 3, 1, 1);
            g.put(0, 4);
            g.begin_play();
            ScriptedDraws draws{0.0, sacrifice ? r.chance - kHair : r.chance + kHair};
            play_bunt(g.game, 6, draws);
            EXPECT_EQ(g.game.plays.back().event, sacrifice ? PlayKind::SacBunt : PlayKind::Single)
                << "speed " << r.speed << ", contact " << r.contact;
        }
    }
}

TEST(StaffBunt, when_the_staff_bunts) {
    struct Row {
        const char* name;
        std::uint8_t inning, outs;
        std::uint8_t bases;  // bits: 1 first, 2 second, 4 third
        std::uint32_t bat_runs, field_runs;
        double power, contact;
        bool bunts;
    };
    // Most refusals have one reason each. One out, or a runner on third (bases 5 is first and
    // third), rules the bunt out. Late in the game power 55 is too much and a lead of two too
    // large. The last two rows use a weak hitter with contact 30, like the one who bunts early, so
    // it is the three-run margin that refuses him.
    const Row rows[] = {
        {"late, one down, little power", 6, 0, 1, 1, 2, 50, 50, true},
        {"late, tied, power 55", 6, 0, 1, 2, 2, 55, 50, false},
        {"late, up by two, little power", 6, 0, 1, 4, 2, 50, 50, false},
        {"early, weak hitter", 2, 0, 3, 2, 2, 60, 30, true},
        {"early, ordinary hitter", 2, 0, 1, 2, 2, 50, 50, false},
        {"one out", 6, 1, 1, 1, 2, 50, 50, false},
        {"runner on third", 6, 0, 5, 1, 2, 50, 50, false},
        {"down by three", 6, 0, 1, 0, 3, 40, 30, false},
        {"up by three", 6, 0, 1, 3, 0, 40, 30, false},
    };
    for (const Row& r : rows) {
        TestGame g;
        g.at_bat(kAway, r.inning, r.bat_runs, r.field_runs);
        g.game.outs = r.outs;
        // The bits are unpacked from first base upwards, so bases 3 puts runners on first and
        // second.
        for (std::size_t b = 0; b < 3; ++b)
            if (r.bases & (1u << b)) g.put(b, b);
        // The batter is passed in by himself and is not taken from the lineup, so his ratings can
        // vary without rebuilding the side.
        Hitter batter = testing::make_hitter(1, Position::Short);
        batter.ratings[static_cast<std::size_t>(HitterRating::Power)] = r.power;
        batter.ratings[static_cast<std::size_t>(HitterRating::Contact)] = r.contact;
        EXPECT_EQ(staff_bunts(g.game, batter), r.bunts) << r.name;
    }
}

TEST(UserBunt, still_possible_after_the_running_game) {
    TestGame g;
    g.at_bat(kAway, 3, 0, 0);
    g.game.outs = 1;
    g.put(1, 0);
    EXPECT_TRUE(user_bunt_possible(g.game));
    // The answer follows the bases as they stand now. One found before the running game cannot be
    // reused after it, because a runner on third rules the bunt out.
    g.game.bases[2] = g.game.bases[1];  // a wild pitch moved him to third
    g.game.bases[1].reset();
    EXPECT_FALSE(user_bunt_possible(g.game));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

// An average catcher neither gains nor loses on wild pitches and steals: his
// credits are runs against a catcher rated 50, so they average out. 200,000
// tries put the standard error of each mean near 1e-4 runs; the bound is five
// times that, far below what a wrong sign or constant would leave.
TEST(CatcherCredits, an_average_catcher_averages_zero) {
    TestGame t;
    Hitter& catcher = t.home.lineup[0].hitter;
    catcher.ratings[static_cast<std::size_t>(HitterRating::Arm)] = 50.0;
    catcher.ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 50.0;
    // The team keeps the catcher's arm and frame as stored values. Without this refresh the
    // changed ratings would not reach them, and the run would measure the old catcher with arm 60
    // and glove 70.
    refresh_catcher_values(t.game.sides[kHome]);
    t.at_bat(kAway, 3, 0, 0);
    constexpr int kTries = 200000;
    for (int i = 0; i < kTries; ++i) {
        // Outs and bases are reset for each try, since a caught runner adds an out and a safe one
        // leaves first base. The catcher's line is not reset: its credits must add up over the
        // whole loop.
        t.game.outs = 0;
        t.game.bases = {};
        t.put(0, 0);
        t.begin_play();
        // A wild pitch has already moved the runner off first, so there is nobody left to steal
        // second.
        if (!wild_pitch_check(t.game, t.rng)) staff_steal(t.game, t.rng);
        // Emptied so that the list does not grow over 200,000 tries.
        t.game.plays.clear();
    }
    // Wild pitches are credited in rng and steals in arm, so an error in one cannot hide behind
    // the other.
    const BattingLine& line = t.game.sides[kHome].lines[0];
    EXPECT_NEAR(line.rng / kTries, 0.0, 5e-4);
    EXPECT_NEAR(line.arm / kTries, 0.0, 5e-4);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
