/*
 * Turns ratings into four unit scores for a team (lineup, defense, rotation, bullpen), folds those
 * into one power number, and turns two powers into the home team's chance of winning. Three
 * adapters start from different inputs: a side set for one game, a bare roster, and a checked
 * card. Each reduces its input to index lists into a hitter and a pitcher list and ends in
 * team_units, which checks the indexes before the unit functions use them.
 */
#include "engine/previews/units.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/sim/staff.hpp"

namespace tp {

namespace {

// Lineup value of a hitter: contact, power, eye and speed.
constexpr double kContactWeight = 0.36;
// The four hitting weights add up to 1.00, so a hitter rated 60 in all four has a lineup value of
// 60. Changing one means rebalancing the others to keep that scale.
constexpr double kPowerRatingWeight = 0.27;
constexpr double kEyeWeight = 0.20;
constexpr double kSpeedWeight = 0.17;

// A fielder's weights on speed, catcher's glove, infield glove, outfield
// glove and arm, for the eight fielding positions C to RF.
struct FieldWeights {
    std::array<double, 5> w;  // speed, c_glove, if_glove, of_glove, arm
};
// Rows are looked up by index_of(position), so their order must match the position numbering. Row
// totals differ and matter: shortstop sums to 10.75 and first base to 5.1, so shortstop counts
// about twice as much in team defense.
constexpr std::array<FieldWeights, 8> kFieldWeights = {{
    {{0.0, 5.55, 0.0, 0.0, 4.14}},   // C
    {{0.0, 0.0, 5.1, 0.0, 0.0}},     // 1B
    {{1.05, 0.0, 6.39, 0.0, 1.5}},   // 2B
    {{1.43, 0.0, 5.7, 0.0, 3.62}},   // SS
    {{0.0, 0.0, 4.53, 0.0, 3.17}},   // 3B
    {{0.81, 0.0, 0.0, 4.36, 1.13}},  // LF
    {{2.11, 0.0, 0.0, 6.92, 1.66}},  // CF
    {{0.76, 0.0, 0.0, 4.36, 2.14}},  // RF
}};
// Same order as the five weights in FieldWeights; defense_unit pairs the two arrays by index.
constexpr std::array<HitterRating, 5> kFieldRatings = {HitterRating::Speed, HitterRating::CGlove,
                                                       HitterRating::IfGlove, HitterRating::OfGlove,
                                                       HitterRating::Arm};

// With nobody in the field a team's defense is average.
constexpr double kNoFieldersDefense = 50.0;

// Only the first five relievers count, the first the most.
constexpr std::array<double, 5> kBullpenWeights = {0.28, 0.24, 0.20, 0.16, 0.12};
constexpr double kEmptyBullpen = 30.0;

double lineup_value(const Hitter& h) {
    return kContactWeight * rating(h, HitterRating::Contact) +
           kPowerRatingWeight * rating(h, HitterRating::Power) +
           kEyeWeight * rating(h, HitterRating::Eye) +
           kSpeedWeight * rating(h, HitterRating::Speed);
}

// The pitcher's overall rating in the role, unrounded.
double pitching_value(const Pitcher& p, Position role) {
    // Weights are matched to ratings by position in the array, and the final division by 100
    // treats them as percentages.
    const auto& w = kRatingWeights[static_cast<std::size_t>(index_of(role))];
    double sum = 0.0;
    for (std::size_t i = 0; i < p.ratings.size(); ++i)
        sum += static_cast<double>(w[i]) * p.ratings[i];
    return sum / 100.0;
}

double lineup_unit(std::span<const Hitter> hitters, std::span<const LineupPair> lineup) {
    if (lineup.empty()) return 0.0;
    double sum = 0.0;
    for (const auto& [i, pos] : lineup)
        sum += lineup_value(hitters[i]);
    return sum / static_cast<double>(lineup.size());
}

double defense_unit(std::span<const Hitter> hitters, std::span<const LineupPair> lineup) {
    double weighted = 0.0;
    double total_weight = 0.0;
    for (const auto& [i, pos] : lineup) {
        // Must come before the table lookup, since a DH has no row in kFieldWeights.
        if (index_of(pos) >= static_cast<int>(kFieldWeights.size())) continue;  // DH
        const Hitter& h = hitters[i];
        const auto& w = kFieldWeights[static_cast<std::size_t>(index_of(pos))].w;
        double sum = 0.0;
        double total = 0.0;
        for (std::size_t k = 0; k < w.size(); ++k) {
            sum += w[k] * rating(h, kFieldRatings[k]);
            total += w[k];
        }
        const double glove = w[1] + w[2] + w[3];
        // The out-of-position penalty scales only with the glove weights, leaving speed and arm
        // untouched. A shortstop with 60 in everything and a penalty of 10 scores (645 - 10 * 5.7)
        // / 10.75, about 54.7.
        const double score = (sum - position_penalty(h.listed, pos) * glove) / total;
        weighted += score * total;
        total_weight += total;
    }
    // The total stays zero for an empty lineup or one holding only a DH, so this test also
    // prevents a division by zero.
    return total_weight > 0.0 ? weighted / total_weight : kNoFieldersDefense;
}

double rotation_unit(std::span<const Pitcher> pitchers, std::span<const std::size_t> rotation) {
    if (rotation.empty()) return 0.0;
    double sum = 0.0;
    for (std::size_t i : rotation)
        sum += pitching_value(pitchers[i], Position::SP);
    return sum / static_cast<double>(rotation.size());
}

double bullpen_unit(std::span<const Pitcher> pitchers, std::span<const std::size_t> bullpen) {
    if (bullpen.empty()) return kEmptyBullpen;
    double sum = 0.0;
    double used = 0.0;
    for (std::size_t k = 0; k < bullpen.size() && k < kBullpenWeights.size(); ++k) {
        sum += kBullpenWeights[k] * pitching_value(pitchers[bullpen[k]], Position::RP);
        used += kBullpenWeights[k];
    }
    // Dividing by the weights actually used keeps a short bullpen on the same scale. Two relievers
    // worth 60 and 50 give (16.8 + 12.0) / 0.52, about 55.4.
    return sum / used;
}

}  // namespace

TeamUnits team_units(std::span<const Hitter> hitters, std::span<const LineupPair> lineup,
                     std::span<const Pitcher> pitchers, std::span<const std::size_t> rotation,
                     std::span<const std::size_t> bullpen) {
    // The unit functions index the spans without checking, so all three lists are verified first.
    for (const auto& pair : lineup)
        TP_CHECK(pair.first < hitters.size(), "lineup names hitter {} of {}", pair.first,
                 hitters.size());
    for (std::size_t i : rotation)
        TP_CHECK(i < pitchers.size(), "rotation names pitcher {} of {}", i, pitchers.size());
    for (std::size_t i : bullpen)
        TP_CHECK(i < pitchers.size(), "bullpen names pitcher {} of {}", i, pitchers.size());
    return {lineup_unit(hitters, lineup), defense_unit(hitters, lineup),
            rotation_unit(pitchers, rotation), bullpen_unit(pitchers, bullpen)};
}

// Copies the side's players into flat lists so that indexes can stand for them. The starter is a
// rotation of one.
TeamUnits side_units(const Side& side) {
    std::vector<Hitter> hitters;
    Lineup lineup;
    hitters.reserve(side.lineup.size());
    for (const LineupEntry& e : side.lineup) {
        // The size is read before the push, so it is the index the hitter is about to get.
        lineup.emplace_back(hitters.size(), e.position);
        hitters.push_back(e.hitter);
    }
    std::vector<Pitcher> pitchers;
    pitchers.reserve(side.bullpen.size() + 1);
    // The starter must go in first, because the rotation below refers to index 0; relievers follow
    // from index 1.
    pitchers.push_back(side.starter);
    std::vector<std::size_t> bullpen;
    for (const Pitcher& p : side.bullpen) {
        bullpen.push_back(pitchers.size());
        pitchers.push_back(p);
    }
    const std::array<std::size_t, 1> rotation = {0};
    return team_units(hitters, lineup, pitchers, rotation, bullpen);
}

// Rosters with too few hitters to fill every spot in kFillOrder, or with no pitcher, get the fixed
// kShortHandedUnits before any lineup is built.
TeamUnits staff_units(const TeamRoster& roster) {
    if (roster.hitters.size() < kFillOrder.size() || roster.pitchers.empty())
        return kShortHandedUnits;
    const Lineup lineup = auto_lineup(roster.hitters);
    const std::vector<std::size_t> rotation = rotation_order(roster.pitchers);
    const std::vector<std::size_t> bullpen = bullpen_order(roster.pitchers, rotation);
    return team_units(roster.hitters, lineup, roster.pitchers, rotation, bullpen);
}

TeamUnits card_units(const TeamRoster& roster, const CheckedCard& card) {
    std::vector<std::size_t> bullpen;
    // Order decides weight in bullpen_unit: the closer takes 0.28 and the setup man 0.24. Without
    // a closer, the setup man moves up to 0.28.
    if (card.closer) bullpen.push_back(*card.closer);
    if (card.setup) bullpen.push_back(*card.setup);
    std::vector<std::size_t> placed(card.rotation.begin(), card.rotation.end());
    placed.insert(placed.end(), bullpen.begin(), bullpen.end());
    // The rotation, closer and setup man are passed as already placed, and the pitchers returned
    // line up behind those two.
    for (std::size_t i : bullpen_order(roster.pitchers, placed))
        bullpen.push_back(i);
    return team_units(roster.hitters, card.order, roster.pitchers, card.rotation, bullpen);
}

// A weighted mean of the units; dividing by the weight sum is undone in home_win_chance.
double team_power(const TeamUnits& u) {
    const double sum = kLineupWeight * u.lineup + kDefenseWeight * u.defense +
                       kRotationWeight * u.rotation + kBullpenWeight * u.bullpen;
    return sum / kPowerWeightSum;
}

// Logistic curve over the power gap. Multiplying by kPowerWeightSum restores the raw weighted
// sums, so both functions must use the same constant. With equal powers only kHomeEdge remains in
// z.
double home_win_chance(double power_home, double power_away) {
    const double z = kPowerWeightSum * (power_home - power_away) + kHomeEdge;
    return 1.0 / (1.0 + std::exp(-z));
}

}  // namespace tp
