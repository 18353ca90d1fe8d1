// Player and staff generation. The order of the draws is part of the result:
// a save made from the same seed must hold the same people, so every step
// below takes its outputs from the generator in exactly the order written.
#include "engine/world/generation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/rounding.hpp"
#include "engine/world/initial_rosters.hpp"

namespace tp {
namespace {

// Builds players and coaches by drawing names, hands, hometowns, grades and ratings from one
// generator. New players get their positions first, by need and without a draw, and then each is
// drawn in full before the next; players of a ready-made roster draw only the personal part and
// copy the rest from the table. Ratings scatter around a talent and are then shifted until their
// weighted overall comes close to it.
constexpr double kGloveBonusChance = 0.12;
constexpr double kTalentFloor = 25.0;
constexpr double kTalentCeiling = 78.0;
constexpr double kRatingFloor = 20.0;
constexpr double kRatingCeiling = 80.0;
constexpr int kSteeringPasses = 4;

// Potential grade widths out of 100, A+ to D; D- takes what is left.
constexpr std::array<double, kGradeCount - 1> kPotentialWidths = {2,  3,  5,  8, 12, 14,
                                                                  15, 14, 11, 8, 5};

// Hitting-set indices of the gloves.
constexpr int kCatcherGlove = 4;
// These two also serve as the candidates for the bonus glove.
constexpr int kInfieldGlove = 5;
constexpr int kOutfieldGlove = 6;

std::string_view draw_throws(Position position, Rng& rng) {
    return rng_float(rng) < kLeftShare[index_of(position)] ? "L" : "R";
}

// Takes the throwing hand as input, so that must be drawn first. Left-handed throwers bat 88%
// left, 4% switch and 8% right; right-handed ones 29%, 5% and 66%.
std::string_view draw_bats(std::string_view throws, Rng& rng) {
    const double u = rng_float(rng);
    const double left = throws == "L" ? 0.88 : 0.29;
    const double switch_end = throws == "L" ? 0.92 : 0.34;
    if (u < left) return "L";
    if (u < switch_end) return "S";
    return "R";
}

// Steps 1 to 4 of a new player: names, hands, hometown (six outputs).
NewPlayer draw_person(const WorldData& world, Position position, const HometownWeights& local,
                      Rng& rng) {
    NewPlayer p;
    p.first_name = std::string(draw_name(world.first_names, rng));
    p.last_name = std::string(draw_name(world.surnames, rng));
    p.position = position;
    p.throws = draw_throws(position, rng);
    p.bats = draw_bats(p.throws, rng);
    const Place& home = draw_hometown(world, local, rng);
    p.hometown = std::string(home.city);
    p.home_state = std::string(home.state);
    p.home_lat = home.lat;
    p.home_lon = home.lon;
    return p;
}

// The bonus glove of a hitter, or -1. Drawn from a second generator seeded
// with the main generator's next two outputs, which the main one then gives
// again to the first normal draw: the bonus leaves the main stream untouched.
int draw_bonus_glove(Position position, const Rng& rng) {
    // Only this copy advances; the caller's generator stays where it was. Any draw added to the
    // main stream between this call and the first rating would break that overlap.
    Rng peek = rng;
    const std::uint64_t s = rng_draw64(peek);
    Rng gloves = rng_new(s, kGeneratedPlayerIncrement);
    if (!(rng_float(gloves) < kGloveBonusChance)) return -1;
    const auto& w = kRatingWeights[index_of(position)];
    int candidates[2];
    std::uint32_t count = 0;
    // A hitter whose position weighs one of the two gloves can only gain the other; one whose
    // position weighs neither gets either with equal chance.
    if (w[kInfieldGlove] > 0) {
        candidates[count++] = kOutfieldGlove;
    } else if (w[kOutfieldGlove] > 0) {
        candidates[count++] = kInfieldGlove;
    } else {
        candidates[count++] = kInfieldGlove;
        candidates[count++] = kOutfieldGlove;
    }
    return candidates[rng_range(gloves, 0, count - 1)];
}

}  // namespace

// Every rating takes exactly one normal draw, whichever mean and spread apply, so the main stream
// advances equally for all players with the same number of ratings.
std::vector<std::int32_t> draw_ratings(Position position, double talent, Rng& rng) {
    const bool hitter = is_hitter(position);
    const int bonus = hitter ? draw_bonus_glove(position, rng) : -1;
    const double x = std::clamp(talent, kTalentFloor, kTalentCeiling);
    const auto& weights = kRatingWeights[index_of(position)];
    const int n = rating_set_length(position);

    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) {
        double mean = x;
        double sd = 7.0;
        if (weights[i] == 0) {
            if (hitter && i == kCatcherGlove) {
                mean = 22.0;
                sd = 3.0;
            } else if (hitter && (i == kInfieldGlove || i == kOutfieldGlove)) {
                if (i == bonus) {
                    mean = x - 5.0;
                } else {
                    // An ordinary off-position glove: talent 50 centres on 28, and from talent 62
                    // up the centre stays at 40.
                    mean = std::min(x - 22.0, 40.0);
                    sd = 5.0;
                }
            } else {
                mean = x - 8.0;  // the arm of a first baseman or a DH
            }
        }
        values[i] = std::clamp(mean + sd * rng_normal(rng), kRatingFloor, kRatingCeiling);
    }

    // Steer the weighted overall toward the talent; off-position ratings stay.
    for (int pass = 0; pass < kSteeringPasses; ++pass) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += weights[i] * values[i];
        // Weights count as parts of 100. Ratings held at a bound absorb less than the full shift,
        // hence several passes: two equally weighted ratings of 78 and 50 with talent 70 go to 80
        // and 56, then 80 and 58, 59 and 59.5, ending 0.25 short.
        const double delta = x - sum / 100.0;
        for (int i = 0; i < n; ++i)
            if (weights[i] > 0)
                values[i] = std::clamp(values[i] + delta, kRatingFloor, kRatingCeiling);
    }

    std::vector<std::int32_t> tenths(n);
    for (int i = 0; i < n; ++i)
        tenths[i] = static_cast<std::int32_t>(round_half_away(values[i] * 10.0));
    return tenths;
}

// Walks down the widths, taking each off until the rest fits. A draw of 0.075 gives 7.5, then 5.5,
// then 2.5, which is under 5, so the third grade. The widths add up to 97, leaving 3% for D-.
Grade draw_potential(Rng& rng) {
    double v = 100.0 * rng_float(rng);
    for (int g = 0; g < kGradeCount - 1; ++g) {
        if (v < kPotentialWidths[g]) return static_cast<Grade>(g);
        v -= kPotentialWidths[g];
    }
    return Grade::DMinus;
}

// Ratings come last and potential just before them; swapping the two would change both for a given
// seed.
NewPlayer generate_player(const WorldData& world, Position position, double talent,
                          std::int32_t hs_class, const HometownWeights& local, Rng& rng) {
    NewPlayer p = draw_person(world, position, local, rng);
    p.hs_class = hs_class;
    p.potential = draw_potential(rng);
    p.ratings = draw_ratings(position, talent, rng);
    return p;
}

std::vector<NewPlayer> generate_players(const WorldData& world, PositionCounts& counts,
                                        std::size_t n, int prestige, double lat, double lon,
                                        std::int32_t hs_class, Rng& rng) {
    const HometownWeights local = hometown_weights(world.places, lat, lon);

    std::vector<Position> positions;
    positions.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        int best = 0;
        double best_need = 0.0;
        for (int i = 0; i < kPositionCount; ++i) {
            // A target of 0 would divide by zero, so it counts as 1 here.
            const double target = kRosterTargets[i] == 0 ? 1.0 : kRosterTargets[i];
            // Need is the missing share of the target, not the missing head count: 1 of 3 gives
            // 0.67 and beats 5 of 9 with 0.44.
            const double need = (kRosterTargets[i] - counts[i]) / target;
            // The first position is always taken as a start, so one is found even when all are
            // over target. Ties go to the lower index.
            if (i == 0 || need > best_need) {
                best = i;
                best_need = need;
            }
        }
        // Raised at once, so the next pick already sees this player.
        ++counts[best];
        positions.push_back(static_cast<Position>(best));
    }

    std::vector<NewPlayer> players;
    players.reserve(n);
    for (Position position : positions) {
        // Centres on 38 at prestige 50. Drawn before the player's name, so it is part of the fixed
        // order.
        const double talent = 34.0 + 0.08 * prestige + 4.0 * rng_normal(rng);
        players.push_back(generate_player(world, position, talent, hs_class, local, rng));
    }
    return players;
}

std::vector<NewPlayer> initial_roster_players(const WorldData& world, std::size_t index, double lat,
                                              double lon, std::int32_t year, Rng& rng) {
    const auto& rosters = initial_rosters();
    TP_CHECK(index < rosters.size(), "index out of range: roster {} of {}", index, rosters.size());
    const InitialRoster& roster = rosters[index];
    const HometownWeights local = hometown_weights(world.places, lat, lon);

    std::vector<NewPlayer> players;
    players.reserve(roster.players.size());
    for (const InitialPlayer& source : roster.players) {
        NewPlayer p = draw_person(world, source.position, local, rng);
        // A player with 0 years left school the year before the first season and is a freshman; 3
        // years gives year - 4.
        p.hs_class = year - 1 - source.years;
        p.potential = source.potential;
        p.ratings = source.ratings;
        players.push_back(std::move(p));
    }
    return players;
}

std::vector<NewCoach> generate_staff(const WorldData& world, int prestige, Rng& rng) {
    std::vector<NewCoach> staff;
    staff.reserve(4);
    for (int k = 0; k < 4; ++k) {
        NewCoach c;
        c.first_name = std::string(draw_name(world.coach_first_names, rng));
        c.last_name = std::string(draw_name(world.surnames, rng));
        // The order of this array is the order of the skill draws.
        std::uint8_t* skills[3] = {&c.recruiting, &c.scouting, &c.development};
        for (std::uint8_t* skill : skills) {
            // The mean is 50 at prestige 50, for the head coach and assistants alike. The value is
            // clamped before the cast so that it fits the byte.
            const double v = round_half_away(35.0 + 0.3 * prestige + 12.0 * rng_normal(rng));
            *skill = static_cast<std::uint8_t>(std::clamp(v, 1.0, 99.0));
        }
        c.role = k == 0 ? CoachRole::Head : CoachRole::Assistant;
        staff.push_back(std::move(c));
    }
    return staff;
}

}  // namespace tp
