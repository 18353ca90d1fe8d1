// Booster wishes, backgrounds and capacity.
#include "engine/world/booster_traits.hpp"
#include "engine/rounding.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tp {
namespace {

// Turns a program's prestige and facilities into what its boosters want and can give. A wish is
// picked by one uniform draw against cumulative limits, with a second draw only when a facility
// has to be chosen, and it becomes a short text key for storage. Capacity takes a single normal
// draw. All randomness comes from the caller's generator, so a changed number or order of draws
// shifts every later result from the same seed.
constexpr double kBuildShare = 0.4;
constexpr double kTitleShare = 0.55;
constexpr double kPostseasonShare = 0.75;
constexpr std::int64_t kCwsPrestige = 55;
constexpr std::int64_t kMostWins = 45;
constexpr double kCapacitySpread = 0.7;

// A line holds at most one {state} mark, since booster_backgrounds replaces just the first it
// finds. The count must match kBoosterBackgroundCount: too many lines fail to build, too few leave
// empty ones at the end.
constexpr std::array<std::string_view, kBoosterBackgroundCount> kBackgrounds = {
    "Owns six car dealerships across {state}",
    "Retired orthopedic surgeon",
    "Built the largest roofing company in {state}",
    "Third-generation cattle rancher",
    "Founded a regional grocery chain",
    "Former minor league catcher, now in commercial real estate",
    "Runs a statewide chain of barbecue restaurants",
    "Oil and gas operator",
    "Class of '82, made it in software",
    "Owns the biggest law firm in town",
    "Timber and land holdings",
    "Retired investment banker",
    "Family owns the local bottling plant",
    "Builds hospitals across the Southeast",
    "Runs a trucking company with 400 rigs",
    "Heir to a {state} furniture fortune",
    "Owns a string of hotels near campus",
    "Pediatric dentist with a practice in every county",
    "Former pitcher, now a hedge fund partner",
    "Sold a pest control company to a national chain",
    "Farm equipment dealer",
    "Owns the minor league team downtown",
    "Insurance agency founder",
    "Semi-retired homebuilder",
    "Runs the family's pecan orchards",
    "Made it in medical devices",
    "Owns radio stations across {state}",
    "Longtime season-ticket holder, behind the dugout",
    "Sporting goods retailer",
    "Cardiologist and former walk-on",
};

// One overload for each alternative of Wish; std::visit does not compile if a new alternative has
// none.
struct KeyOf {
    std::string operator()(const WishBuild& w) const {
        return fmt::format("project:{}", facility_word(w.kind));
    }
    std::string operator()(const WishConferenceTitle&) const { return "conference_title"; }
    std::string operator()(const WishPostseason&) const { return "postseason"; }
    std::string operator()(const WishCws&) const { return "cws"; }
    std::string operator()(const WishWins& w) const { return fmt::format("wins:{}", w.wins); }
};

}  // namespace

std::string wish_key(const Wish& wish) {
    return std::visit(KeyOf{}, wish);
}

// The limits are cumulative: 40% build, 15% conference title, 20% postseason or CWS, 25% a win
// count.
Wish choose_wish(std::int64_t prestige, std::span<const FacilityLevel> facilities, Rng& rng) {
    const double u = rng_float(rng);
    if (u < kBuildShare) {
        std::vector<double> weights;
        weights.reserve(facilities.size());
        double total = 0.0;
        for (const auto& [kind, level] : facilities) {
            // Facilities at the top get weight 0 but still get an entry, so the drawn index fits
            // both lists.
            weights.push_back(std::max(0, int{kMaxFacilityLevel} - int{level}));
            total += weights.back();
        }
        // Every facility at the top: no second draw, and the same u goes on.
        if (total > 0.0) return WishBuild{facilities[rng_weighted(rng, weights)].first};
    }
    // When nothing can be built, u is below 0.4 and so ends here, which raises the title's share
    // to 55%.
    if (u < kTitleShare) return WishConferenceTitle{};
    if (u < kPostseasonShare) {
        if (prestige >= kCwsPrestige) return WishCws{};
        return WishPostseason{};
    }
    // Prestige 50 gives 12 + 28 = 40 wins; from 68 up it stays at 45. The lower bound keeps the
    // cast to unsigned from wrapping.
    const std::int64_t wins = std::clamp<std::int64_t>(prestige / 4 + 28, 0, kMostWins);
    return WishWins{static_cast<std::uint32_t>(wins)};
}

std::array<std::string, kBoosterBackgroundCount> booster_backgrounds(std::string_view state) {
    std::array<std::string, kBoosterBackgroundCount> out;
    for (std::size_t i = 0; i < kBoosterBackgroundCount; ++i) {
        std::string line(kBackgrounds[i]);
        constexpr std::string_view kState = "{state}";
        if (auto at = line.find(kState); at != std::string::npos)
            line.replace(at, kState.size(), state);
        out[i] = std::move(line);
    }
    return out;
}

std::int64_t booster_capacity(std::int64_t prestige, Rng& rng) {
    // The exponential keeps the factor positive, with a median of 1. At prestige 50 a draw of 0
    // gives 83 thousand, a draw of 1 about twice that.
    const double scale = std::exp(kCapacitySpread * rng_normal(rng));
    const double base = scale * (1500.0 * static_cast<double>(prestige) + 8000.0) / 1000.0;
    return round_saturating(base) * 1000;
}

}  // namespace tp
