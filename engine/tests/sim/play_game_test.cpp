/*
 * Tests when a game ends, whether a finished game's totals agree, and the order of events inside a
 * half inning. The end-rule tests write inning, half and score straight into a TestGame's record,
 * then ask game_continues or play_to_end what follows. The whole-game tests run play_game on
 * generators from game_rng and compare the results. The half-inning tests set runners and outs
 * first, then use rng_where to pick a generator whose first uniforms force the wanted event, so
 * they depend on the order in which the engine draws its numbers.
 */
#include "engine/sim/play_game.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "engine/sim/draws.hpp"
#include "engine/sim/half_inning.hpp"
#include "engine/sim/outcome.hpp"
#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// A generator whose first uniforms satisfy `want`, found by trying keys in order.
template <class Want>
Rng rng_where(Want want) {
    // Keys are tried from 0 upward, so each run settles on the same generator. The loop has no
    // upper bound, so `want` must be something four uniforms can satisfy. A condition such as u[0]
    // > 0.1 with u[2] >= 0.95 holds for about 0.9 * 0.05 = 4.5% of keys, or one in about 22.
    for (std::uint64_t key = 0;; ++key) {
        const Rng rng = rng_from_key(key);
        // The four values are drawn from a copy, so the generator handed back still has them ahead
        // of it and the engine will draw those same numbers.
        Rng peek = rng;
        std::array<double, 4> u{};
        for (double& x : u)
            x = rng_float(peek);
        if (want(u)) return rng;
    }
}

// ---- The end rules ----

TEST(GameContinues, end_rules) {
    // `inning` and `half` name the half just completed. The `next_` fields are what game_continues
    // must leave in the record: the following half if play goes on, the same half if the game is
    // over.
    struct Row {
        const char* name;
        std::uint8_t inning, half;
        std::uint32_t away, home;
        MercyRule mercy;
        bool goes_on;
        std::uint8_t next_inning, next_half;
    };
    // The ten-run rule needs seven innings for the side that trails: home up 11-0 ends it after
    // the top of the 7th, but away up 12-1 does not, because the home side has yet to bat. After
    // the bottom of the 7th, 12-2 is a lead of 10 and stops play, while 12-3 is a lead of 9 and
    // moves on to the 8th.
    const Row rows[] = {
        {"top 1st", 1, 0, 3, 0, MercyRule::On, true, 1, 1},
        {"bottom 1st", 1, 1, 3, 0, MercyRule::On, true, 2, 0},
        {"top 9th, home ahead", 9, 0, 1, 2, MercyRule::On, false, 9, 0},
        {"top 9th, away ahead", 9, 0, 2, 1, MercyRule::On, true, 9, 1},
        {"bottom 9th, tied", 9, 1, 2, 2, MercyRule::On, true, 10, 0},
        {"bottom 9th, away ahead", 9, 1, 3, 2, MercyRule::On, false, 9, 1},
        {"bottom 12th, home ahead", 12, 1, 3, 4, MercyRule::Off, false, 12, 1},
        {"top 7th, home up 11-0", 7, 0, 0, 11, MercyRule::On, false, 7, 0},
        {"top 7th, home up 11-0, postseason", 7, 0, 0, 11, MercyRule::Off, true, 7, 1},
        {"top 6th, home up 11-0", 6, 0, 0, 11, MercyRule::On, true, 6, 1},
        {"top 7th, away up 12-1", 7, 0, 12, 1, MercyRule::On, true, 7, 1},
        {"bottom 7th, away up 12-2", 7, 1, 12, 2, MercyRule::On, false, 7, 1},
        {"bottom 7th, away up 12-3", 7, 1, 12, 3, MercyRule::On, true, 8, 0},
        {"bottom 8th, away up 20-0, postseason", 8, 1, 20, 0, MercyRule::Off, true, 9, 0},
    };
    // game_continues changes inning and half in the record, so each row starts from a fresh
    // TestGame.
    for (const Row& r : rows) {
        TestGame t;
        t.game.inning = r.inning;
        t.game.half = r.half;
        t.game.mercy = r.mercy == MercyRule::On;
        t.game.sides[kAway].runs = r.away;
        t.game.sides[kHome].runs = r.home;
        EXPECT_EQ(game_continues(t.game), r.goes_on) << r.name;
        EXPECT_EQ(t.game.inning, r.next_inning) << r.name;
        EXPECT_EQ(t.game.half, r.next_half) << r.name;
    }
}

TEST(MercyRule, holds_in_the_regular_season_only) {
    // The cast takes Stage values to run from 0 in step with kStageTexts, so the loop reaches one
    // stage for each text.
    for (std::size_t i = 0; i < kStageTexts.size(); ++i) {
        const auto stage = static_cast<Stage>(i);
        SCOPED_TRACE(stage_text(stage));
        const bool regular = stage == Stage::Regular;
        EXPECT_EQ(mercy_rule(stage), regular ? MercyRule::On : MercyRule::Off);
        // 0-10 after seven innings: over in the regular season, on to the eighth otherwise.
        TestGame t;
        t.game.inning = 7;
        // kHome doubles as the value for the bottom half, since the side index and the half use
        // the same numbers.
        t.game.half = kHome;
        t.game.mercy = mercy_rule(stage) == MercyRule::On;
        t.game.sides[kAway].runs = 0;
        t.game.sides[kHome].runs = 10;
        EXPECT_EQ(game_continues(t.game), !regular);
    }
}

// The record at the start of the top of `inning`, each side having batted
// inning - 1 times, with the score as given.
void top_of(TestGame& t, std::uint8_t inning, std::uint32_t away, std::uint32_t home) {
    t.game.inning = inning;
    t.game.half = kAway;
    // For the first inning this assigns zero entries, leaving both linescores empty.
    for (FieldedTeam& side : t.game.sides)
        side.innings.assign(inning - 1u, 0);
    t.game.sides[kAway].runs = away;
    t.game.sides[kHome].runs = home;
    // The whole home score goes into the first inning so that the entries still add up to `runs`.
    // The away entries stay at zero, which matches the 0 that callers here pass for `away`.
    if (inning > 1) t.game.sides[kHome].innings[0] = home;
}

TEST(PlayToEnd, the_ten_run_rule_after_the_top_of_the_seventh) {
    TestGame t;
    // A 40-run lead makes the outcome independent of the draws: even 30 away runs in the seventh
    // would leave the margin at 10. The away side gets its seventh entry and the home side keeps
    // its six.
    top_of(t, 7, 0, 40);
    play_to_end(t.game);
    EXPECT_EQ(t.game.sides[kAway].innings.size(), 7u);
    EXPECT_EQ(t.game.sides[kHome].innings.size(), 6u);
}

TEST(PlayToEnd, home_ahead_after_the_top_of_the_ninth) {
    TestGame t;
    // With the ten-run rule off, what skips the home ninth has to be the home lead after the top
    // half.
    t.game.mercy = false;
    top_of(t, 9, 0, 40);
    play_to_end(t.game);
    EXPECT_EQ(t.game.sides[kAway].innings.size(), 9u);
    EXPECT_EQ(t.game.sides[kHome].innings.size(), 8u);
}

TEST(PlayToEnd, postseason_games_play_all_nine) {
    TestGame t;
    t.game.mercy = false;
    // This is the same 0-40 start that ends in the seventh under the ten-run rule. Here play must
    // run on to the top of the ninth, and the home side, still ahead, does not bat again.
    top_of(t, 7, 0, 40);
    play_to_end(t.game);
    EXPECT_EQ(t.game.sides[kAway].innings.size(), 9u);
    EXPECT_EQ(t.game.sides[kHome].innings.size(), 8u);
}

// ---- Whole games ----

TEST(PlayGame, the_same_key_and_sides_give_the_same_game) {
    const Side away = testing::make_side(100);
    const Side home = testing::make_side(200);
    for (std::int64_t id : {1, 2, 3}) {
        Rng a = game_rng(42, id);
        Rng b = game_rng(42, id);
        const GameResult first = play_game(away, home, Stage::Regular, a);
        const GameResult second = play_game(away, home, Stage::Regular, b);
        EXPECT_EQ(first, second) << id;
        // Equal generators afterwards show that both games also used up the same amount of
        // randomness, which equal results alone would not prove.
        EXPECT_EQ(a, b) << id;
        EXPECT_EQ(linescore_text(first), linescore_text(second)) << id;
    }
    Rng a = game_rng(42, 1);
    Rng c = game_rng(43, 1);
    // The plays are compared rather than the scores, because two different games can easily finish
    // with the same score.
    EXPECT_NE(play_game(away, home, Stage::Regular, a).plays,
              play_game(away, home, Stage::Regular, c).plays);
}

TEST(PlayGame, the_game_key_is_the_seed_the_salt_and_the_id) {
    // Fixes the order and the salt of the key. Changing either would give a different game for the
    // same seed and id.
    EXPECT_EQ(game_rng(9, 77), rng_from_key(seed_hash({9, 0x9a3e0000, 77})));
}

// Books that must balance in every game, whatever happened in it.
void expect_balanced(const GameResult& r, const char* name) {
    for (std::size_t s = 0; s < 2; ++s) {
        // Side s's batting is checked against the other side's pitching: with s = 0, the away
        // batters' plate appearances must equal the batters faced by the home pitchers.
        const std::size_t o = 1 - s;
        const auto innings_runs = std::accumulate(r.innings[s].begin(), r.innings[s].end(), 0u);
        EXPECT_EQ(innings_runs, r.runs[s]) << name;
        std::uint32_t pa = 0, runs = 0, hits = 0, bf = 0, allowed = 0, hits_allowed = 0;
        for (const BattingLine& l : r.batting[s]) {
            pa += l.pa;
            runs += l.r;
            hits += l.h;
        }
        for (const PitchingLine& l : r.pitching[o]) {
            bf += l.bf;
            allowed += l.r;
            hits_allowed += l.h;
        }
        EXPECT_EQ(runs, r.runs[s]) << name;
        EXPECT_EQ(hits, r.hits[s]) << name;
        EXPECT_EQ(pa, bf) << name;
        EXPECT_EQ(allowed, r.runs[s]) << name;
        EXPECT_EQ(hits_allowed, r.hits[s]) << name;
    }
    EXPECT_NE(r.runs[0], r.runs[1]) << name;
    const std::size_t away_innings = r.innings[0].size();
    const std::size_t home_innings = r.innings[1].size();
    // The home side bats as often as the away side, or once less when its last half was not
    // needed.
    EXPECT_TRUE(home_innings == away_innings || home_innings + 1 == away_innings) << name;
}

TEST(PlayGame, every_game_balances_and_some_go_to_extra_innings) {
    const Side away = testing::make_side(100);
    const Side home = testing::make_side(200);
    int extra = 0;
    for (std::int64_t id = 0; id < 300; ++id) {
        Rng rng = game_rng(5, id);
        const GameResult r = play_game(away, home, Stage::Regular, rng);
        expect_balanced(r, "game");
        const std::size_t innings = r.innings[0].size();
        // The margin is tested by adding 9 to one side because the run counts are unsigned, and
        // subtracting the larger from the smaller would wrap. A game won by fewer than 10 cannot
        // have ended under the ten-run rule, so it must have lasted nine innings.
        const bool mercy = r.runs[0] > r.runs[1] + 9 || r.runs[1] > r.runs[0] + 9;
        if (!mercy) {
            EXPECT_GE(innings, 9u) << id;
        }
        if (innings > 9) {
            ++extra;
            // Tied after every earlier inning, decided in the last one.
            std::uint32_t a = 0, h = 0;
            // Stops before the last inning: in a ten-inning game it adds entries 0 to 8, which the
            // home list holds even if it were one shorter.
            for (std::size_t i = 0; i + 1 < innings; ++i) {
                a += r.innings[0][i];
                h += r.innings[1][i];
            }
            EXPECT_EQ(a, h) << id;
        }
    }
    // Makes sure the extra-inning checks above ran for at least one of the 300 games.
    EXPECT_GT(extra, 0);
}

// ---- The half inning's order of events ----

TEST(HalfInning, caught_stealing_for_the_third_out_keeps_the_batter_for_next_time) {
    TestGame t;
    t.at_bat(kAway, 3, 0, 0);
    t.game.outs = 2;
    t.put(0, 8);
    t.game.bases[0]->speed = 100.0;  // always goes; safe unless the throw beats 0.95
    // u[0] is the wild-pitch draw, and a value above 0.1 rules that out. u[1] is left free because
    // this runner goes whatever it is, and u[2] at 0.95 or more means the throw wins.
    t.rng = rng_where([](const std::array<double, 4>& u) { return u[0] > 0.1 && u[2] >= 0.95; });
    continue_half_inning(t.game, HalfOpening::No);
    const FieldedTeam& away = t.game.sides[kAway];
    EXPECT_EQ(t.game.outs, 3u);
    ASSERT_EQ(t.game.plays.size(), 1u);
    EXPECT_EQ(t.game.plays[0].event, PlayKind::CaughtStealing);
    EXPECT_EQ(t.game.plays[0].batter, 109);
    EXPECT_EQ(away.next_spot, 0u);
    EXPECT_EQ(away.lines[0].pa, 0u);
    EXPECT_EQ(away.lines[8].cs, 1u);
}

TEST(HalfInning, a_wild_pitch_walk_off_ends_the_game_before_the_batter_bats) {
    TestGame t;
    t.away.starter.ratings[static_cast<std::size_t>(PitcherRating::Control)] = 20.0;
    t.at_bat(kHome, 9, 3, 3);
    t.game.outs = 1;
    t.game.sides[kHome].next_spot = 1;
    t.put(2, 0);
    // Chance about 0.0135 with this pitcher and the away catcher's glove.
    t.rng = rng_where([](const std::array<double, 4>& u) { return u[0] < 0.01; });
    continue_half_inning(t.game, HalfOpening::No);
    const FieldedTeam& home = t.game.sides[kHome];
    EXPECT_TRUE(t.game.over);
    EXPECT_EQ(home.runs, 4u);
    ASSERT_EQ(t.game.plays.size(), 1u);
    EXPECT_EQ(t.game.plays[0].event, PlayKind::WildPitch);
    EXPECT_EQ(t.game.plays[0].runs, 1u);
    EXPECT_EQ(t.game.plays[0].batter, 202);
    EXPECT_EQ(home.lines[1].pa, 0u);
    EXPECT_EQ(home.lines[0].r, 1u);
    EXPECT_EQ(home.next_spot, 1u);
}

// The category a uniform gives the home batter at `spot` against the away
// starter, fresh, with the away catcher's framing.
PlateOutcome home_outcome_for(const TestGame& t, std::size_t spot, double u) {
    // frame_rates gets a copy of the away side, so the record under test stays as it was.
    FieldedTeam catcher = t.game.sides[kAway];
    const OutcomeRates rates = outcome_rates(*t.game.sides[kHome].fielders[spot].hitter,
                                             t.away.starter, 0.0, HomeBatting::Yes);
    const OutcomeRates f = frame_rates(catcher, rates);
    // The weights must stand in PlateOutcome's order, because the picked index is cast straight to
    // it: index 1 has to mean a walk and index 3 a home run.
    const std::array<double, 5> w = {f.strikeout, f.walk, f.hit_by_pitch, f.home_run,
                                     in_play_weight(f)};
    return static_cast<PlateOutcome>(pick_weighted(u, w));
}

TEST(HalfInning, a_bases_loaded_walk_in_the_ninth_ends_it_with_the_bases_still_loaded) {
    TestGame t;
    t.at_bat(kHome, 9, 3, 3);
    t.game.sides[kHome].next_spot = 3;
    for (std::size_t b = 0; b < 3; ++b)
        t.put(b, b);
    // With the bases full no steal is drawn, so u[1], right after the wild-pitch draw, decides the
    // plate appearance.
    t.rng = rng_where([&](const std::array<double, 4>& u) {
        return u[0] > 0.1 && home_outcome_for(t, 3, u[1]) == PlateOutcome::Walk;
    });
    continue_half_inning(t.game, HalfOpening::No);
    EXPECT_TRUE(t.game.over);
    EXPECT_EQ(t.game.sides[kHome].runs, 4u);
    ASSERT_EQ(t.game.plays.size(), 1u);
    EXPECT_EQ(t.game.plays[0].event, PlayKind::Walk);
    EXPECT_EQ(t.game.plays[0].runs, 1u);
    // 7 is 1 + 2 + 4: the batter on first and the two forced runners on second and third.
    EXPECT_EQ(t.game.plays[0].bases, 7u);
    EXPECT_EQ(t.game.sides[kHome].lines[3].rbi, 1u);
}

TEST(HalfInning, every_run_of_a_walk_off_home_run_counts) {
    TestGame t;
    // From 2-3 down, the first run ties, the second wins and the third still counts, which gives
    // 5. Stopping at the winning run would give 4.
    t.at_bat(kHome, 9, 3, 2);
    t.game.outs = 1;  // no bunt
    t.game.sides[kHome].next_spot = 3;
    t.put(0, 1);
    t.put(1, 2);
    t.rng = rng_where([&](const std::array<double, 4>& u) {
        return u[0] > 0.1 && home_outcome_for(t, 3, u[1]) == PlateOutcome::HomeRun;
    });
    continue_half_inning(t.game, HalfOpening::No);
    const FieldedTeam& home = t.game.sides[kHome];
    EXPECT_TRUE(t.game.over);
    EXPECT_EQ(home.runs, 5u);
    EXPECT_EQ(home.lines[3].rbi, 3u);
    EXPECT_EQ(home.lines[3].r, 1u);
    ASSERT_EQ(t.game.plays.size(), 1u);
    EXPECT_EQ(t.game.plays[0].event, PlayKind::HomeRun);
    EXPECT_EQ(t.game.plays[0].runs, 3u);
    EXPECT_EQ(t.game.plays[0].bases, 0u);
}

TEST(HalfInning, a_quiet_half_inning_still_gets_its_zero) {
    TestGame t;
    t.game.mercy = false;
    // The linescore starts empty, so play_half_inning itself has to add the entry, even for no
    // runs. With the score at 0-0, that entry must equal the side's total.
    top_of(t, 1, 0, 0);
    play_half_inning(t.game);
    ASSERT_EQ(t.game.sides[kAway].innings.size(), 1u);
    EXPECT_EQ(t.game.outs, 3u);
    EXPECT_EQ(t.game.sides[kAway].innings[0], t.game.sides[kAway].runs);
}

TEST(HalfInning, the_batting_order_wraps_and_pitch_counts_stay_in_range) {
    TestGame t;
    // Each side bats four times. That makes twelve outs, more than nine batters, so the order has
    // to wrap.
    for (int half = 0; half < 8; ++half) {
        t.game.half = static_cast<std::uint8_t>(half % 2);
        play_half_inning(t.game);
    }
    for (const PlayEvent& p : t.game.plays) {
        switch (p.event) {
            case PlayKind::Strikeout:
                EXPECT_TRUE(p.pitches >= 3 && p.pitches <= 6);
                break;
            case PlayKind::Walk:
                EXPECT_TRUE(p.pitches >= 4 && p.pitches <= 7);
                break;
            case PlayKind::HitByPitch:
            case PlayKind::SacBunt:
                EXPECT_TRUE(p.pitches >= 1 && p.pitches <= 4);
                break;
            case PlayKind::StolenBase:
            case PlayKind::CaughtStealing:
            case PlayKind::WildPitch:
            case PlayKind::IntentionalWalk:
                EXPECT_EQ(p.pitches, 0u);
                break;
            default:
                EXPECT_TRUE(p.pitches >= 1 && p.pitches <= 6);
        }
        // The comparison relies on PlayKind's order, with the plays that carry a zone lying
        // between Single and ReachedOnError. A home run is excluded because it records no zone.
        const bool in_play = p.event >= PlayKind::Single && p.event <= PlayKind::ReachedOnError &&
                             p.event != PlayKind::HomeRun;
        EXPECT_EQ(p.zone.has_value(), in_play) << play_kind_text(p.event);
    }
    for (const FieldedTeam& side : t.game.sides)
        EXPECT_LT(side.next_spot, 9u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
