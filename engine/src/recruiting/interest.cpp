#include "engine/recruiting/interest.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <functional>

#include "engine/check.hpp"
#include "engine/earth.hpp"
#include "engine/rng.hpp"
#include "engine/rounding.hpp"

namespace tp {

namespace {

// Nearby schools matter most; the pull fades over a few hundred miles.
constexpr double kLocationPull = 30.0;
constexpr double kLocationFadeMiles = 400.0;
constexpr double kHomeStateBonus = 5.0;
// 30 e^(-2000/400) is about 0.2: no pull left to round up.
constexpr double kNoPullMiles = 2000.0;

constexpr double kStarterPlayingTime = 25.0;
constexpr double kClubhousePerLevel = 3.0;
constexpr std::uint8_t kClubhouseLevelCap = 5;
constexpr std::uint64_t kFitSpread = 11;

// How far a lead as large as what the weeks left can move tilts the race.
constexpr double kChanceSteepness = 1.7;

int starters_at(Position p) {
    if (p == Position::SP) return 4;
    if (p == Position::RP) return 5;
    return 1;
}

// 1 + the players at least as good as him: his place on the depth chart.
std::size_t depth_slot(const RosterOveralls* overalls, Position position, std::int32_t ovr) {
    if (overalls == nullptr) return 1;
    const auto& list = (*overalls)[index_of(position)];
    // The list is best first, so the players at least as good form a prefix.
    const auto end =
        std::partition_point(list.begin(), list.end(), [ovr](std::int32_t v) { return v >= ovr; });
    return 1 + static_cast<std::size_t>(end - list.begin());
}

// Total order of doubles, higher first; equal scores to the lower id.
bool higher_score_first(double a, std::int64_t a_id, double b, std::int64_t b_id) {
    const auto c = std::strong_order(a, b);
    if (c != 0) return c > 0;
    return a_id < b_id;
}

}  // namespace

namespace {

double haversine_miles(double home_lat, double home_lon, double home_cos, double campus_lat,
                       double campus_lon, double campus_cos) {
    const double rlat = home_lat * kRadiansPerDegree;
    const double rlon = home_lon * kRadiansPerDegree;
    const double plat = campus_lat * kRadiansPerDegree;
    const double plon = campus_lon * kRadiansPerDegree;
    const double s1 = std::sin((plat - rlat) / 2.0);
    const double s2 = std::sin((plon - rlon) / 2.0);
    double h = s1 * s1 + home_cos * campus_cos * (s2 * s2);
    // Rounding near the antipode can push h past 1, where asin has no value.
    h = std::clamp(h, 0.0, 1.0);
    return kEarthDiameterMiles * std::asin(std::sqrt(h));
}

double known_cos(double cos_lat, double lat) {
    return std::isnan(cos_lat) ? cos_latitude(lat) : cos_lat;
}

}  // namespace

double cos_latitude(double lat) {
    return std::cos(lat * kRadiansPerDegree);
}

double recruit_miles(double home_lat, double home_lon, double campus_lat, double campus_lon) {
    return haversine_miles(home_lat, home_lon, cos_latitude(home_lat), campus_lat, campus_lon,
                           cos_latitude(campus_lat));
}

std::int32_t location_part(const InterestRecruit& recruit, const InterestProgram& program) {
    const double miles = haversine_miles(recruit.home_lat, recruit.home_lon,
                                         known_cos(recruit.cos_lat, recruit.home_lat), program.lat,
                                         program.lon, known_cos(program.cos_lat, program.lat));
    const double bonus = recruit.home_state == program.state ? kHomeStateBonus : 0.0;
    // Far away the pull is well under half a point and rounds away.
    if (miles > kNoPullMiles) return static_cast<std::int32_t>(bonus);
    return round_saturating_i32(kLocationPull * std::exp(miles / -kLocationFadeMiles) + bonus);
}

InterestParts interest_parts(std::uint64_t seed, const InterestRecruit& recruit,
                             const InterestProgram& program) {
    return interest_parts_at(seed, recruit, program, location_part(recruit, program));
}

namespace {

// round(prestige x (stars x 0.1 + 0.25)), from a table for the usual range.
std::int32_t prestige_part(std::int64_t prestige, std::uint8_t stars) {
    constexpr std::size_t kPrestiges = 100;
    constexpr std::size_t kStarLevels = 6;
    auto share = [](std::int64_t p, std::uint8_t s) {
        return round_saturating_i32(static_cast<double>(p) * (static_cast<double>(s) * 0.1 + 0.25));
    };
    static const auto table = [&] {
        std::array<std::array<std::int32_t, kStarLevels>, kPrestiges> t{};
        for (std::size_t p = 0; p < kPrestiges; ++p)
            for (std::size_t s = 0; s < kStarLevels; ++s)
                t[p][s] = share(static_cast<std::int64_t>(p), static_cast<std::uint8_t>(s));
        return t;
    }();
    if (prestige >= 0 && prestige < static_cast<std::int64_t>(kPrestiges) && stars < kStarLevels)
        return table[static_cast<std::size_t>(prestige)][stars];
    return share(prestige, stars);
}

// round(25 / 2^k) for a slot k places below the starters: 25, 13, 6, 3, 2, 1, then 0.
std::int32_t playing_time_part(const InterestRecruit& recruit, const InterestProgram& program) {
    static const auto table = [] {
        std::array<std::int32_t, 8> t{};
        for (std::size_t k = 0; k < t.size(); ++k)
            t[k] = round_saturating_i32(std::ldexp(kStarterPlayingTime, -static_cast<int>(k)));
        return t;
    }();
    const std::size_t slot = depth_slot(program.roster_overalls, recruit.position, recruit.ovr);
    const auto starters = static_cast<std::size_t>(starters_at(recruit.position));
    const std::size_t below = slot > starters ? slot - starters : 0;
    return below < table.size() ? table[below] : 0;
}

// The fit's chain continued from the recruit's own key with the program.
std::uint64_t fit_key(std::uint64_t seed, std::int64_t recruit_id) {
    return seed_hash({seed, kSaltAffinity, key_input(recruit_id)});
}

InterestParts parts_with(std::uint64_t recruit_key, const InterestRecruit& recruit,
                         const InterestProgram& program, std::int32_t location) {
    InterestParts parts;
    parts.prestige = prestige_part(program.prestige, recruit.stars);
    parts.location = location;
    parts.playing_time = playing_time_part(recruit, program);
    parts.fit =
        static_cast<std::int32_t>(seed_hash_step(recruit_key, key_input(program.id)) % kFitSpread);
    parts.facilities = static_cast<std::int32_t>(kClubhousePerLevel *
                                                 std::min(program.clubhouse, kClubhouseLevelCap));
    return parts;
}

}  // namespace

InterestParts interest_parts_at(std::uint64_t seed, const InterestRecruit& recruit,
                                const InterestProgram& program, std::int32_t location) {
    return parts_with(fit_key(seed, recruit.id), recruit, program, location);
}

void interest_row(std::uint64_t seed, const InterestRecruit& recruit,
                  std::span<const InterestProgram> programs,
                  std::span<const std::int32_t> locations, std::span<std::int32_t> totals) {
    TP_CHECK(locations.size() == programs.size() && totals.size() == programs.size(),
             "an interest row of {} programs with {} locations and {} totals", programs.size(),
             locations.size(), totals.size());
    const std::uint64_t key = fit_key(seed, recruit.id);
    for (std::size_t p = 0; p < programs.size(); ++p)
        totals[p] = parts_with(key, recruit, programs[p], locations[p]).total();
}

double star_value(const AiWeights& weights, std::uint8_t stars) {
    const int s = std::clamp<int>(stars, 1, 5);
    return weights.star_value[static_cast<std::size_t>(s - 1)];
}

double win_chance(std::int32_t own, std::int32_t rival, std::uint32_t weeks_left,
                  double typical_gain) {
    const double scale = std::max(static_cast<double>(weeks_left) * typical_gain, 1.0);
    const auto lead = static_cast<double>(std::int64_t{own} - std::int64_t{rival});
    return 1.0 / (1.0 + std::exp(-kChanceSteepness * lead / scale));
}

std::vector<std::int64_t> choose_targets(std::span<const std::int64_t> pursued,
                                         std::span<const AiCandidate> candidates,
                                         std::uint32_t open_spots, std::uint32_t weeks_left,
                                         double typical_gain, const AiWeights& weights) {
    const double want = std::ceil(static_cast<double>(open_spots) * weights.targets_per_spot);
    const std::uint64_t wanted = want > 0.0 ? static_cast<std::uint64_t>(want) : 0;

    // The chance depends on the lead alone, and most leads repeat.
    constexpr std::int64_t kKeptLeads = 512;
    std::vector<double> chance_at(2 * kKeptLeads, -1.0);  // -1: not yet worked out
    auto chance_of = [&](const AiCandidate& c) {
        const std::int64_t lead = std::int64_t{c.own} - std::int64_t{c.rival};
        if (lead < -kKeptLeads || lead >= kKeptLeads)
            return win_chance(c.own, c.rival, weeks_left, typical_gain);
        double& kept_chance = chance_at[static_cast<std::size_t>(lead + kKeptLeads)];
        if (kept_chance < 0.0) kept_chance = win_chance(c.own, c.rival, weeks_left, typical_gain);
        return kept_chance;
    };

    // 1. Races already run that can still be won are kept, whatever their number.
    // The chance rules most recruits out before the search of the list.
    std::vector<std::int64_t> result;
    std::vector<std::int64_t> chased(pursued.begin(), pursued.end());
    std::ranges::sort(chased);
    auto is_pursued = [&](std::int64_t id) { return std::ranges::binary_search(chased, id); };
    if (!chased.empty())
        for (const AiCandidate& c : candidates)
            if (chance_of(c) >= weights.min_chance && is_pursued(c.id)) result.push_back(c.id);
    const std::size_t kept = result.size();
    if (kept >= wanted) return result;

    // 2. The best of the rest, where winning is likely and worth the most.
    struct Scored {
        double score;
        std::int64_t id;
    };
    std::vector<std::int64_t> kept_ids(result.begin(), result.end());
    std::ranges::sort(kept_ids);
    // Candidates in id order (the class order) meet the kept ones in one walk.
    const bool by_id = std::ranges::is_sorted(candidates, {}, &AiCandidate::id);
    auto next_kept = kept_ids.begin();
    auto is_kept = [&](std::int64_t id) {
        if (!by_id) return std::ranges::binary_search(kept_ids, id);
        while (next_kept != kept_ids.end() && *next_kept < id)
            ++next_kept;
        return next_kept != kept_ids.end() && *next_kept == id;
    };
    std::vector<Scored> others;
    for (const AiCandidate& c : candidates) {
        const double chance = chance_of(c);
        if (chance < weights.min_chance) continue;
        if (is_kept(c.id)) continue;
        others.push_back({chance * chance * c.value * star_value(weights, c.stars), c.id});
    }
    // Score then id is a total order, so sorting only the head picks the
    // same ids in the same order as sorting them all.
    const std::uint64_t room = wanted - kept;
    const auto head = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(room, others.size()));
    std::ranges::partial_sort(others, others.begin() + head, [](const Scored& a, const Scored& b) {
        return higher_score_first(a.score, a.id, b.score, b.id);
    });
    for (std::size_t i = 0; i < others.size() && i < room; ++i)
        result.push_back(others[i].id);
    return result;
}

std::vector<std::pair<std::int64_t, std::int64_t>> assign_pitches(
    std::span<const std::int64_t> targets, std::span<const AiCandidate> candidates,
    std::span<const CoachSlot> coaches, std::uint32_t weeks_left, double typical_gain,
    const AiWeights& weights) {
    // 1. Pitches go where the race is closest and the recruit is worth most.
    struct Scored {
        double score;
        std::int64_t id;
    };
    std::vector<std::int64_t> wanted(targets.begin(), targets.end());
    std::ranges::sort(wanted);
    // Candidates in id order (the class order) meet the targets in one walk.
    const bool by_id = std::ranges::is_sorted(candidates, {}, &AiCandidate::id);
    auto next_wanted = wanted.begin();
    auto is_wanted = [&](std::int64_t id) {
        if (!by_id) return std::ranges::binary_search(wanted, id);
        while (next_wanted != wanted.end() && *next_wanted < id)
            ++next_wanted;
        return next_wanted != wanted.end() && *next_wanted == id;
    };
    std::vector<Scored> scored;
    for (const AiCandidate& c : candidates) {
        if (!is_wanted(c.id)) continue;
        const double chance = win_chance(c.own, c.rival, weeks_left, typical_gain);
        scored.push_back({c.value * star_value(weights, c.stars) * chance * (1.0 - chance), c.id});
    }
    std::ranges::stable_sort(scored, [](const Scored& a, const Scored& b) {
        return higher_score_first(a.score, a.id, b.score, b.id);
    });

    // 2. The best recruiters take the best targets.
    std::vector<CoachSlot> staff(coaches.begin(), coaches.end());
    std::ranges::stable_sort(staff, [](const CoachSlot& a, const CoachSlot& b) {
        if (a.recruiting != b.recruiting) return a.recruiting > b.recruiting;
        return a.coach_id < b.coach_id;
    });

    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    std::size_t coach = 0;
    for (const Scored& target : scored) {
        while (coach < staff.size() && staff[coach].pitches_left == 0)
            ++coach;
        if (coach == staff.size()) break;
        pairs.emplace_back(target.id, staff[coach].coach_id);
        --staff[coach].pitches_left;
    }
    return pairs;
}

}  // namespace tp
