// The national field, conference pods, the brackets of each national round
// and the hosting standard.
#include "engine/postseason/field.hpp"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

using Id = std::int64_t;

// Both ends are included, so ids(9, 40) holds 32 values. last may be no lower than first - 1; a
// smaller one makes the count negative, which the cast turns into a huge size.
std::vector<Id> ids(Id first, Id last) {
    std::vector<Id> out(static_cast<std::size_t>(last - first + 1));
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Qualifiers alone overfill the field, so their own ratings decide among them: ids 1 to 8, rated
// 0.001 to 0.008, miss the 32 places, and the programs at 0.9 get none.
TEST(SelectField, more_qualifiers_than_places_keeps_the_best_qualifiers_only) {
    // 40 qualifiers, ids 1..40, RPI rising with the id; 60 at-large programs
    // all rated above every qualifier.
    std::unordered_map<Id, double> rpi;
    for (Id id = 1; id <= 40; ++id)
        rpi[id] = 0.001 * static_cast<double>(id);
    for (Id id = 41; id <= 100; ++id)
        rpi[id] = 0.9;
    const auto field = select_field(ids(1, 40), rpi, 32);
    // Seeds run from the best rating down, so the survivors appear as 40, 39 and on to 9.
    std::vector<Id> expected = ids(9, 40);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(field, expected);
}

TEST(SelectField, few_qualifiers_are_topped_up_by_rpi_and_seeded_together) {
    // Ten qualifiers with the worst ratings in the league, 100 others.
    std::unordered_map<Id, double> rpi;
    for (Id id = 1; id <= 10; ++id)
        rpi[id] = 0.01;
    for (Id id = 11; id <= 110; ++id)
        rpi[id] = 0.2 + 0.001 * static_cast<double>(id);
    const auto field = select_field(ids(1, 10), rpi, 64);
    ASSERT_EQ(field.size(), 64u);
    std::vector<Id> expected = ids(57, 110);  // the 54 best others
    std::reverse(expected.begin(), expected.end());
    for (Id id = 1; id <= 10; ++id)
        expected.push_back(id);  // equal RPI: smaller id first
    EXPECT_EQ(field, expected);
}

// The ratings come in a std::map here and in an unordered_map above, so select_field has to work
// with either and may not lean on the map's own order.
TEST(SelectField, ties_go_to_the_smaller_id_and_a_missing_rating_is_zero) {
    // 9 and 4 tie; 12 has no games and stands level with 6's rating of 0.
    const std::map<Id, double> rpi = {{9, 0.5}, {4, 0.5}, {6, 0.0}, {2, 0.7}, {3, -0.0}};
    // One bid leaves four places, filled by 2, 4, 9 and 6. Program 3 loses the last one to 6
    // despite its smaller id, because its -0.0 ranks below 0.0. The missing rating of 12 counts as
    // 0.0, level with 6, so the id puts 6 first.
    EXPECT_EQ(select_field<Id>({12}, rpi, 5), (std::vector<Id>{2, 4, 9, 6, 12}));
    EXPECT_EQ(select_field<Id>({}, rpi, 3), (std::vector<Id>{2, 4, 9}));
    // Not enough programs to fill the field.
    EXPECT_EQ(select_field<Id>({12}, rpi, 10), (std::vector<Id>{2, 4, 9, 6, 12, 3}));
    // Without bids a program without games never enters.
    EXPECT_EQ(select_field<Id>({}, rpi, 10).size(), 5u);
}

TEST(ConferencePods, kinds_split_the_standing_order) {
    const std::vector<Id> twelve = ids(101, 112);
    EXPECT_TRUE(conference_tournament_pools(PodKind::None, twelve).empty());
    // One pod takes the first four of the standing order and leaves the other eight out.
    EXPECT_EQ(conference_tournament_pools(PodKind::OnePod, twelve),
              (std::vector<std::vector<Id>>{{101, 102, 103, 104}}));
    // Members 9 to 12 play no tournament.
    EXPECT_EQ(conference_tournament_pools(PodKind::TwoPods, twelve),
              (std::vector<std::vector<Id>>{{101, 104, 105, 108}, {102, 103, 106, 107}}));
}

TEST(NationalRounds, regionals_spread_the_seeds) {
    // With c brackets, bracket b counted from 0 gets seeds b + 1, 2c - b, 2c + 1 + b and 4c - b.
    // For c = 16 and b = 15 that is 16, 17, 48 and 49.
    const auto r64 = national_round_brackets(NationalRound::Regional, ids(1, 64));
    ASSERT_EQ(r64.size(), 16u);
    EXPECT_EQ(r64[0].teams, (std::vector<Id>{1, 32, 33, 64}));
    EXPECT_EQ(r64[15].teams, (std::vector<Id>{16, 17, 48, 49}));
    // Every seed exactly once.
    std::vector<Id> all;
    for (const auto& b : r64) {
        EXPECT_EQ(b.format, BracketFormat::DoubleElim);
        all.insert(all.end(), b.teams.begin(), b.teams.end());
    }
    std::sort(all.begin(), all.end());
    // The sorted list must equal 1 to 64, which catches a repeated seed as well as a lost one.
    EXPECT_EQ(all, ids(1, 64));

    struct Case {
        std::size_t seeds;
        std::size_t brackets;
        std::vector<Id> first;
    };
    // The count of brackets is the seeds divided by four, rounded down: 6 seeds make one bracket
    // and 3 make none.
    const Case cases[] = {
        {32, 8, {1, 16, 17, 32}},
        {16, 4, {1, 8, 9, 16}},
        {8, 2, {1, 4, 5, 8}},
        {6, 1, {1, 2, 3, 4}},  // seeds beyond 4c are left out
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        const auto b =
            national_round_brackets(NationalRound::Regional, ids(1, static_cast<Id>(c.seeds)));
        // This has to stop the test on a mismatch, since b[0] is read below. The row of three
        // seeds expects an empty list and skips that read.
        ASSERT_EQ(b.size(), c.brackets) << c.seeds;
        if (!b.empty()) {
            EXPECT_EQ(b[0].teams, c.first) << c.seeds;
        }
    }
}

// Seed i meets seed n + 1 - i, so with 16 seeds the last pair is 8 and 9.
TEST(NationalRounds, super_regionals_pair_best_with_worst) {
    const auto s16 = national_round_brackets(NationalRound::Super, ids(1, 16));
    ASSERT_EQ(s16.size(), 8u);
    EXPECT_EQ(s16[0], (RoundBracket<Id>{BracketFormat::Series, {1, 16}}));
    EXPECT_EQ(s16[7], (RoundBracket<Id>{BracketFormat::Series, {8, 9}}));
    // An odd count leaves the middle seed out.
    const auto s5 = national_round_brackets(NationalRound::Super, ids(1, 5));
    // Five seeds pair as 1 with 5 and 2 with 4, and seed 3 has no opponent. A single seed is its
    // own middle and gives no bracket.
    ASSERT_EQ(s5.size(), 2u);
    EXPECT_EQ(s5[1].teams, (std::vector<Id>{2, 4}));
    EXPECT_TRUE(national_round_brackets(NationalRound::Super, ids(1, 1)).empty());
}

// Ten seeds go in but only the first eight are placed, so 9 and 10 are in neither bracket. The
// split is the one the two conference pods use.
TEST(NationalRounds, college_world_series_splits_eight_in_two) {
    const auto cws = national_round_brackets(NationalRound::Cws, ids(1, 10));
    ASSERT_EQ(cws.size(), 2u);
    EXPECT_EQ(cws[0], (RoundBracket<Id>{BracketFormat::DoubleElim, {1, 4, 5, 8}}));
    EXPECT_EQ(cws[1], (RoundBracket<Id>{BracketFormat::DoubleElim, {2, 3, 6, 7}}));
}

TEST(HostingStandard, stadium_and_aged_field_decide) {
    struct Case {
        NationalRound round;
        std::uint8_t stadium, field;
        std::int64_t age;
        bool hosts;
    };
    // The stadium and the aged field must both be good enough, and neither makes up for the other:
    // a field of 5 does not help a stadium of 1. The field loses one level by age 15 and two by
    // 25. The last row shows the loss still at two at age 40, as 4 - 2 = 2 is just enough for a
    // regional.
    const Case cases[] = {
        {NationalRound::Regional, 2, 2, 0, true},   {NationalRound::Regional, 1, 5, 0, false},
        {NationalRound::Super, 2, 5, 0, false},     {NationalRound::Super, 3, 2, 14, true},
        {NationalRound::Regional, 2, 2, 15, false},  // effective level 1
        {NationalRound::Regional, 2, 2, 20, false}, {NationalRound::Regional, 2, 3, 24, true},
        {NationalRound::Regional, 2, 3, 25, false},  // two levels off
        {NationalRound::Regional, 5, 4, 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meets_hosting_standard(c.round, c.stadium, c.field, c.age), c.hosts)
            << int(c.stadium) << " " << int(c.field) << " " << c.age;
    // Two levels off a field of 1 stop at 0 instead of going below it.
    EXPECT_EQ(effective_field_level(1, 30), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
