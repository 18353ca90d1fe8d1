// The staff's lineup card: position penalties and ratings, the lineup fill and
// batting order, the lineup check, and the depth chart.
#include "engine/sim/manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Every rating gets the same value, so a weighted mean of them is that value at whatever position.
// Two such hitters with equal ratings then differ in fit only by the position penalty and the
// listed-position edge, which lets the tests below state exact numbers.
Hitter hitter_at(Position listed, double all = 50.0) {
    Hitter h;
    h.listed = listed;
    h.ratings.fill(all);
    return h;
}

TEST(PositionPenalty, follows_the_table_by_played_and_listed) {
    struct Row {
        Position listed;
        Position played;
        double penalty;
    };
    // The penalty is not symmetric: a catcher at first costs 2, a first baseman at catcher 8. The
    // position played sets the scale (8 behind the plate, 2 at first, 0 at DH for the
    // out-of-position rows here), but the listed one can matter too: at short a catcher costs 5
    // and RP 6.
    const Row rows[] = {
        {Position::C, Position::C, 0},           {Position::First, Position::C, 8},
        {Position::Short, Position::C, 8},       {Position::DH, Position::C, 8},
        {Position::C, Position::First, 2},       {Position::Right, Position::First, 2},
        {Position::SP, Position::First, 2},      {Position::Short, Position::Second, 3},
        {Position::Second, Position::Second, 0}, {Position::First, Position::Third, 4},
        {Position::C, Position::Short, 5},       {Position::Left, Position::Third, 5},
        {Position::RP, Position::Short, 6},      {Position::Left, Position::Right, 3},
        {Position::Center, Position::Center, 0}, {Position::Third, Position::Center, 5},
        {Position::DH, Position::Left, 6},       {Position::SP, Position::DH, 0},
        {Position::C, Position::DH, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(position_penalty(r.listed, r.played), r.penalty)
            << position_text(r.listed) << " at " << position_text(r.played);
}

TEST(PositionRating, loses_the_glove_share_of_the_penalty) {
    // All ratings 50: the weighted mean is 50 at every position.
    EXPECT_DOUBLE_EQ(position_rating(hitter_at(Position::C), Position::C), 50.0);
    // The penalty counts only through the glove's weight in the position row: 8 * 0.17 = 1.36 at
    // catcher, then 2 * 0.18 = 0.36 at first and 3 * 0.20 = 0.6 at second.
    EXPECT_DOUBLE_EQ(position_rating(hitter_at(Position::Left), Position::C), 50.0 - 1.36);
    EXPECT_DOUBLE_EQ(position_rating(hitter_at(Position::Left), Position::First), 50.0 - 0.36);
    EXPECT_DOUBLE_EQ(position_rating(hitter_at(Position::Short), Position::Second), 50.0 - 0.6);
    // A pitcher loses nothing here, since DH has a penalty of 0 and no glove weight to carry one.
    EXPECT_DOUBLE_EQ(position_rating(hitter_at(Position::SP), Position::DH), 50.0);
}

TEST(PositionRating, weighs_each_rating_by_the_position_row) {
    Hitter h = hitter_at(Position::DH, 0.0);
    // The values all differ, so a weight applied to the wrong rating changes the sum. The first
    // four give 2160 + 1820 + 800 + 900 = 5680, over 100 is 56.8; the last four must not count at
    // DH.
    h.ratings = {60, 70, 40, 50, 80, 30, 20, 10};
    // DH row: 36 26 20 18, no glove.
    EXPECT_DOUBLE_EQ(position_rating(h, Position::DH),
                     (60 * 36 + 70 * 26 + 40 * 20 + 50 * 18) / 100.0);
}

TEST(LineupFit, adds_the_edge_only_at_the_listed_position) {
    const Hitter ss = hitter_at(Position::Short);
    // The edge is 3 points: 50 + 3 at his own position. At second he has no edge and loses 0.6,
    // and at DH he has neither edge nor penalty. DH pays the edge only to a hitter listed there.
    EXPECT_DOUBLE_EQ(lineup_fit(ss, Position::Short), 53.0);
    EXPECT_DOUBLE_EQ(lineup_fit(ss, Position::Second), 49.4);
    EXPECT_DOUBLE_EQ(lineup_fit(ss, Position::DH), 50.0);
    EXPECT_DOUBLE_EQ(lineup_fit(hitter_at(Position::DH), Position::DH), 53.0);
}

// Nine hitters, hitter k listed at the k-th position of the fill order.
std::vector<Hitter> one_per_position(double all = 50.0) {
    // The index is the hitter's number in the tests that follow: 0 C, 1 SS, 2 CF, 3 2B, 4 3B, 5
    // RF, 6 LF, 7 1B, 8 DH. A hitter pushed after these becomes number 9, so changing the fill
    // order would change what the hard-coded indices mean.
    std::vector<Hitter> hs;
    for (const Position p : kFillOrder)
        hs.push_back(hitter_at(p, all));
    return hs;
}

Position position_of(const Lineup& lineup, std::size_t hitter) {
    for (const auto& [i, p] : lineup)
        if (i == hitter) return p;
    // The failure is recorded without ending the test, so a value must still be returned. SP is
    // never part of a valid lineup, so the caller's comparison with a fielding position fails too.
    ADD_FAILURE() << "hitter " << hitter << " not in the lineup";
    return Position::SP;
}

TEST(AutoLineup, equal_fit_goes_to_the_later_hitter) {
    std::vector<Hitter> hs = one_per_position();
    hs.push_back(hitter_at(Position::C));  // the twin of hitter 0
    const Lineup lineup = auto_lineup(hs);
    // Both catchers fit at 53, so only the tie rule decides, and the higher index wins. The second
    // check makes sure hitter 0 was not fitted in somewhere else at the cost of a listed man.
    EXPECT_EQ(position_of(lineup, 9), Position::C);
    EXPECT_TRUE(std::none_of(lineup.begin(), lineup.end(),
                             [](const LineupPair& x) { return x.first == 0; }));
}

TEST(AutoLineup, exactly_nine_hitters_all_play_at_their_own_positions_after_exchanges) {
    // The shortstop's catching glove wins him the catcher's slot in the greedy
    // fill; the exchanges put both back where they belong.
    std::vector<Hitter> hs = one_per_position();
    // With a glove weight of 0.17 at catcher his fit there is 50 + 0.17 * (80 - 8 - 50) = 53.74,
    // just over the 53 of the listed catcher. Swapped, the two are worth less than 104 together;
    // at their own positions they are worth 106, so an exchange pays.
    hs[1].ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 80.0;
    // Guards the premise: if the weights change so that the shortstop no longer wins the catcher's
    // slot, the test stops here instead of passing without needing an exchange.
    ASSERT_GT(lineup_fit(hs[1], Position::C), lineup_fit(hs[0], Position::C));
    const Lineup lineup = auto_lineup(hs);
    ASSERT_EQ(lineup.size(), 9u);
    for (std::size_t k = 0; k < hs.size(); ++k)
        EXPECT_EQ(position_of(lineup, k), kFillOrder[k]) << "hitter " << k;
}

TEST(AutoLineup, no_exchange_or_bench_move_improves_the_result) {
    // The fixed key gives the same 200 teams on each run, so a failing team number can be
    // reproduced.
    Rng rng = rng_from_key(seed_hash({7, 114}));
    for (int team = 0; team < 200; ++team) {
        std::vector<Hitter> hs;
        // Nine leaves an empty bench and sixteen leaves seven on it. Listed positions are drawn at
        // random, so a team can have several hitters for one position and none for another, which
        // forces men out of position.
        const std::uint32_t n = rng_range(rng, 9, 16);
        for (std::uint32_t i = 0; i < n; ++i) {
            Hitter h = hitter_at(kFillOrder[rng_range(rng, 0, 8)]);
            for (double& r : h.ratings)
                r = 20.0 + 60.0 * rng_float(rng);
            hs.push_back(h);
        }
        const Lineup lineup = auto_lineup(hs);
        // Checked before the fit comparisons, which make sense only when nine different hitters
        // cover the nine positions.
        ASSERT_TRUE(validate_lineup(lineup)) << "team " << team;
        std::vector<bool> playing(n, false);
        for (const auto& [i, p] : lineup)
            playing[i] = true;
        for (const auto& [a, p] : lineup) {
            for (const auto& [b, q] : lineup) {
                // Hitters a and b trade positions p and q, and the sum of their fits must not
                // rise. A hitter paired with himself compares equal, and 1e-9 absorbs rounding.
                // This covers single exchanges only; it does not show that no longer chain of
                // moves could do better.
                EXPECT_LE(lineup_fit(hs[a], q) + lineup_fit(hs[b], p),
                          lineup_fit(hs[a], p) + lineup_fit(hs[b], q) + 1e-9)
                    << "team " << team;
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (playing[i]) continue;
                // A bench hitter may tie the man in the slot but not beat him. One improving
                // substitution at any of the nine positions fails the test.
                EXPECT_LE(lineup_fit(hs[i], p), lineup_fit(hs[a], p) + 1e-9) << "team " << team;
            }
        }
    }
}

TEST(AutoLineup, bats_by_hitting_value_with_the_leadoff_man_from_spots_three_to_six) {
    // Hitter k plays the k-th position of the fill order (C SS CF 2B 3B RF LF 1B DH).
    // Power sets the hitting order; a little more eye makes a leadoff man.
    struct Row {
        const char* name;
        std::array<double, 9> power;
        std::array<double, 9> eye;
        std::array<std::size_t, 9> order;
    };
    constexpr std::array<double, 9> kFlat = {50, 50, 50, 50, 50, 50, 50, 50, 50};
    constexpr std::array<double, 9> kPower = {80, 40, 70, 30, 60, 50, 20, 75, 65};
    // The hitting order is settled first; then the best leadoff man among spots 3 to 6 moves to
    // the front and those ahead of him drop one spot. Ties go to the later spot: in the last row
    // hitters 2 and 8 both have an eye of 54, and 8 leads off although he has less power.
    const Row rows[] = {
        {"equal values keep slot order; spot 6 wins a full tie",
         kFlat,
         kFlat,
         {5, 0, 1, 2, 3, 4, 6, 7, 8}},
        // By power: 0 7 2 8 4 5 1 3 6; spots 3 to 6 are hitters 2 8 4 5.
        {"the fifth hitter leads off, the four before him move down",
         kPower,
         {50, 50, 50, 50, 53, 50, 50, 50, 50},
         {4, 0, 7, 2, 8, 5, 1, 3, 6}},
        {"spot three leads off when strictly better",
         kPower,
         {50, 50, 54, 50, 50, 50, 50, 50, 50},
         {2, 0, 7, 8, 4, 5, 1, 3, 6}},
        {"a tie between spots three and four goes to four",
         kPower,
         {50, 50, 54, 50, 50, 50, 50, 50, 54},
         {8, 0, 7, 2, 4, 5, 1, 3, 6}},
    };
    for (const Row& r : rows) {
        std::vector<Hitter> hs = one_per_position();
        for (std::size_t k = 0; k < 9; ++k) {
            // In the power rows neighbours in the order are at least 5 points of power apart,
            // while eye rises by at most 4. The eye therefore picks the leadoff man without
            // reshuffling the rest of the order.
            hs[k].ratings[static_cast<std::size_t>(HitterRating::Power)] = r.power[k];
            hs[k].ratings[static_cast<std::size_t>(HitterRating::Eye)] = r.eye[k];
        }
        const Lineup lineup = auto_lineup(hs);
        std::array<std::size_t, 9> got{};
        for (std::size_t s = 0; s < 9; ++s)
            got[s] = lineup[s].first;
        EXPECT_EQ(got, r.order) << r.name;
        // Unequal ratings must not pull anybody off his listed position; the order alone should
        // change between rows.
        for (const auto& [i, p] : lineup)
            EXPECT_EQ(p, kFillOrder[i]) << r.name;
    }
}

// The call is expected to end the process, so googletest runs it in a child and matches the text
// against its error output. Suites named with the DeathTest ending are run ahead of the others.
TEST(AutoLineupDeathTest, needs_nine_hitters) {
    std::vector<Hitter> hs = one_per_position();
    hs.pop_back();
    EXPECT_DEATH(auto_lineup(hs), "need nine hitters");
}

TEST(ValidateLineup, reports_the_first_broken_rule) {
    const Lineup complete = {{0, Position::C},      {1, Position::Short}, {2, Position::Center},
                             {3, Position::Second}, {4, Position::Third}, {5, Position::Right},
                             {6, Position::Left},   {7, Position::First}, {8, Position::DH}};
    // Each row changes its own copy of the complete lineup, so a row shows one defect, or a chosen
    // pair of them, and no change leaks into the next.
    auto with = [&](auto change) {
        Lineup l = complete;
        change(l);
        return l;
    };
    struct Row {
        const char* name;
        Lineup lineup;
        const char* message;  // null: complete
    };
    const Row rows[] = {
        {"complete", complete, nullptr},
        {"complete in another batting order",
         with([](Lineup& l) { std::reverse(l.begin(), l.end()); }), nullptr},
        {"empty", {}, "a lineup needs nine hitters"},
        {"eight pairs with a repeated hitter", with([](Lineup& l) {
             // Two rules are broken at once, a missing pair and a repeated hitter. The count is
             // checked first, so its message is the one reported.
             l.pop_back();
             l[1].first = 0;
         }),
         "a lineup needs nine hitters"},
        {"ten pairs", with([](Lineup& l) {
             l.push_back({9, Position::DH});
         }),
         "a lineup needs nine hitters"},
        {"a hitter twice, positions also broken", with([](Lineup& l) {
             // Hitter 0 bats twice, and two pairs now claim short while nobody catches. The
             // repeated hitter is reported ahead of the positions.
             l[1].first = 0;
             l[0].second = Position::Short;
         }),
         "a player can only bat once"},
        {"two shortstops and no catcher", with([](Lineup& l) { l[0].second = Position::Short; }),
         "every position and DH needs exactly one player"},
        {"a pitcher's position", with([](Lineup& l) { l[8].second = Position::SP; }),
         "every position and DH needs exactly one player"},
    };
    for (const Row& r : rows) {
        const auto result = validate_lineup(r.lineup);
        if (r.message == nullptr) {
            EXPECT_TRUE(result) << r.name;
        } else {
            // Fatal, because error() is read next and has a message only when the check failed.
            ASSERT_FALSE(result) << r.name;
            EXPECT_EQ(result.error(), r.message) << r.name;
        }
    }
}

// The lineup of one_per_position: hitter k at the k-th position of the fill order.
Lineup straight_lineup() {
    // Built by hand rather than with auto_lineup, which would start a bench hitter who is better
    // than, or merely equal to, the listed man. The depth chart tests need hitters 0 to 8 to stay
    // the starters whatever the bench looks like.
    Lineup l;
    for (std::size_t k = 0; k < 9; ++k)
        l.emplace_back(k, kFillOrder[k]);
    return l;
}

const DepthSpot& spot_at(const std::vector<DepthSpot>& chart, Position p) {
    // The chart must hold a spot for p, since the search result is dereferenced directly. The
    // returned reference points into the chart, so the caller keeps the chart in a variable while
    // using it.
    return *std::find_if(chart.begin(), chart.end(),
                         [p](const DepthSpot& d) { return d.position == p; });
}

TEST(AutoDepthChart, rest_lines_follow_the_gap_to_the_backup) {
    struct Row {
        const char* name;
        Position position;
        double starter;  // every rating of the starter, listed at the position
        Hitter backup;
        std::uint8_t rest_below;
    };
    // Starter and backup are listed at the same position, so edge and penalty cancel and the gap
    // is the difference in ratings. The line falls from 100 in proportion to the gap, at a rate
    // set by the position: 12.5 for 4.5 points at catcher, 13.9 for 10 at short, 50 for 12 at DH.
    // The result is rounded and kept at or above a floor of 75, 90 and 60 there. A negative gap
    // stays at 100.
    const Row rows[] = {
        {"a catcher 4.5 points better: 87.5 rounds to 88", Position::C, 50.0,
         hitter_at(Position::C, 45.5), 88},
        {"a shortstop 10 points better: 86.1 is raised to 90", Position::Short, 60.0,
         hitter_at(Position::Short, 50.0), 90},
        {"a DH 12 points better: 50 is raised to 60", Position::DH, 62.0,
         hitter_at(Position::DH, 50.0), 60},
        {"a DH 3 points better", Position::DH, 53.0, hitter_at(Position::DH, 50.0), 88},
        {"a better backup gives 100", Position::Center, 50.0, hitter_at(Position::Center, 55.0),
         100},
        {"a catcher 9 points better stops at 75", Position::C, 59.0, hitter_at(Position::C, 50.0),
         75},
    };
    for (const Row& r : rows) {
        std::vector<Hitter> hs = one_per_position();
        // The place in the fill order is also the starter's index, so only the man at the tested
        // position gets the row's rating.
        const auto k = static_cast<std::size_t>(
            std::find(kFillOrder.begin(), kFillOrder.end(), r.position) - kFillOrder.begin());
        hs[k].ratings.fill(r.starter);
        hs.push_back(r.backup);
        const auto chart = auto_depth_chart(hs, straight_lineup());
        ASSERT_EQ(chart.size(), 9u) << r.name;
        const DepthSpot& spot = spot_at(chart, r.position);
        EXPECT_EQ(spot.backup, std::optional<std::size_t>(9)) << r.name;
        EXPECT_EQ(spot.rest_below, r.rest_below) << r.name;
    }
}

TEST(AutoDepthChart, spots_come_in_fill_order_with_bench_backups_only) {
    // Nine hitters: nobody on the bench, so no backups and the default line.
    const auto bare = auto_depth_chart(one_per_position(), straight_lineup());
    ASSERT_EQ(bare.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(bare[k].position, kFillOrder[k]);
        EXPECT_FALSE(bare[k].backup);
        // All nine spots get 60, even catcher and short, whose lines stop at 75 and 90 when there
        // is a backup. Those floors do not apply to a spot without one.
        EXPECT_EQ(bare[k].rest_below, 60);
    }
    EXPECT_EQ(apply_depth_chart(one_per_position(), straight_lineup(), bare), straight_lineup());
}

TEST(AutoDepthChart, a_backup_needs_forty_glove_after_the_penalty_except_at_dh) {
    std::vector<Hitter> hs = one_per_position();
    // Bench 9: a second baseman whose infield glove is exactly 40 at short.
    Hitter second = hitter_at(Position::Second, 50.0);
    // The penalty from second to short is 3, so 43 - 3 = 40 meets the limit exactly and still
    // counts.
    second.ratings[static_cast<std::size_t>(HitterRating::IfGlove)] = 43.0;
    second.ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 47.9;
    second.ratings[static_cast<std::size_t>(HitterRating::OfGlove)] = 44.9;
    hs.push_back(second);
    // Bench 10: a left fielder with no glove anywhere and the better bat.
    Hitter bat = hitter_at(Position::Left, 30.0);
    // DH has no glove test. Contact lifts him there to 30 + 60 * 0.36 = 51.6, ahead of the 50 of
    // hitter 9, whose lower glove ratings carry no weight at DH.
    bat.ratings[static_cast<std::size_t>(HitterRating::Contact)] = 90.0;
    hs.push_back(bat);
    const auto chart = auto_depth_chart(hs, straight_lineup());
    EXPECT_EQ(spot_at(chart, Position::Short).backup, std::optional<std::size_t>(9));
    EXPECT_FALSE(spot_at(chart, Position::C).backup);  // 47.9 - 8 is short of 40
    EXPECT_EQ(spot_at(chart, Position::C).rest_below, 60);
    EXPECT_FALSE(spot_at(chart, Position::Left).backup);  // 44.9 - 5 and 30 fall short
    EXPECT_EQ(spot_at(chart, Position::DH).backup, std::optional<std::size_t>(10));
}

TEST(AutoDepthChart, equal_backups_go_to_the_later_one_and_may_serve_twice) {
    std::vector<Hitter> hs = one_per_position();
    hs.push_back(hitter_at(Position::Short, 48.0));
    hs.push_back(hitter_at(Position::Short, 48.0));
    const auto chart = auto_depth_chart(hs, straight_lineup());
    EXPECT_EQ(spot_at(chart, Position::Short).backup, std::optional<std::size_t>(10));
    // At second their gloves are 48 - 3 = 45, above the limit, so the same man backs up both
    // spots. The chart allows this; apply_depth_chart decides who gets him on the day.
    EXPECT_EQ(spot_at(chart, Position::Second).backup, std::optional<std::size_t>(10));
}

TEST(ApplyDepthChart, sits_tired_starters_for_fresher_unused_backups) {
    // Starters 0..8 as in the straight lineup (0 C, 1 SS, 3 2B); bench 9 and 10.
    struct Row {
        const char* name;
        std::uint8_t catcher, short_stop, second, bench9, bench10;
        std::vector<DepthSpot> depth;
        std::array<std::size_t, 3> c_ss_2b;  // the day's hitters at C, SS, 2B
    };
    // The arguments follow reading order, position first, while DepthSpot stores the backup first.
    auto spot = [](Position p, std::optional<std::size_t> b, std::uint8_t line) {
        return DepthSpot{b, p, line};
    };
    // A starter sits only if his condition is strictly below the rest line and the backup's is
    // strictly higher than his own. Spots are worked through in fill order, not chart order: when
    // short and second share hitter 9, short takes him although second is written first, and the
    // second baseman plays on at 70.
    const Row rows[] = {
        {"at the rest line he plays",
         80,
         100,
         100,
         100,
         100,
         {spot(Position::C, 9, 80)},
         {0, 1, 3}},
        {"one point below it he sits",
         79,
         100,
         100,
         100,
         100,
         {spot(Position::C, 9, 80)},
         {9, 1, 3}},
        {"a backup no fresher leaves him in",
         79,
         100,
         100,
         79,
         100,
         {spot(Position::C, 9, 80)},
         {0, 1, 3}},
        {"rest line 0 never sits anybody",
         0,
         100,
         100,
         100,
         100,
         {spot(Position::C, 9, 0)},
         {0, 1, 3}},
        {"rest line 100 sits him below full condition",
         99,
         100,
         100,
         100,
         100,
         {spot(Position::C, 9, 100)},
         {9, 1, 3}},
        {"a shared backup goes to short, first in fill order",
         100,
         70,
         70,
         100,
         100,
         {spot(Position::Second, 9, 90), spot(Position::Short, 9, 90)},
         {0, 9, 3}},
        {"a backup who starts elsewhere does not come in",
         70,
         100,
         100,
         100,
         100,
         {spot(Position::C, 1, 90)},
         {0, 1, 3}},
        {"only the first spot of a position counts",
         70,
         100,
         100,
         100,
         100,
         {spot(Position::C, std::nullopt, 90), spot(Position::C, 9, 90)},
         {0, 1, 3}},
        {"a spot without a backup",
         10,
         100,
         100,
         100,
         100,
         {spot(Position::C, std::nullopt, 100)},
         {0, 1, 3}},
        {"two tired starters, two backups",
         70,
         70,
         100,
         100,
         100,
         {spot(Position::C, 10, 90), spot(Position::Short, 9, 90)},
         {10, 9, 3}},
    };
    for (const Row& r : rows) {
        std::vector<Hitter> hs = one_per_position();
        // Hitter 9 is listed at short and 10 at catcher, yet some rows send 9 behind the plate.
        // The chart's choice is followed as it stands, without judging the fit again.
        hs.push_back(hitter_at(Position::Short));
        hs.push_back(hitter_at(Position::C));
        // Index 2 is the center fielder, so the second baseman's condition goes to hitter 3.
        hs[0].condition = r.catcher;
        hs[1].condition = r.short_stop;
        hs[3].condition = r.second;
        hs[9].condition = r.bench9;
        hs[10].condition = r.bench10;
        const Lineup day = apply_depth_chart(hs, straight_lineup(), r.depth);
        ASSERT_EQ(day.size(), 9u) << r.name;
        // A substitute takes over the starter's place in the batting order along with his
        // position, so the sequence of positions stays the same.
        for (std::size_t k = 0; k < 9; ++k)
            EXPECT_EQ(day[k].second, kFillOrder[k]) << r.name;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<std::size_t, 3>{day[0].first, day[1].first, day[3].first}), r.c_ss_2b)
            << r.name;
        // No row's chart has a spot for these positions, so their starters must come through
        // untouched.
        for (std::size_t k : {2, 4, 5, 6, 7, 8})
            EXPECT_EQ(day[k].first, k) << r.name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
