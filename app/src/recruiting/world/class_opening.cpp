// The class is drawn from one generator in a fixed order: each recruit's
// position, quality and person in turn, then one ordering draw per recruit.
#include "recruiting/world/class_opening.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/recruiting/class_ranks.hpp"
#include "engine/recruiting/fog.hpp"
#include "engine/rng.hpp"
#include "engine/world/generation.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/world.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// A class a quarter larger than the league's open spots leaves every
// program a choice and some recruits unsigned.
constexpr double kClassPerOpenSpot = 1.25;

// A recruit is drawn on the recruits' own scale, above any program's
// fill-ins (34 + 0.08 x prestige, 4 wide), so a signed class is stronger
// than the players a program is left to fill its roster with.
constexpr double kRecruitQuality = 44.0;
constexpr double kRecruitQualitySpread = 7.0;
constexpr double kOrderNoise = 3.0;

// The share of the class above each star level, best first.
constexpr std::array<double, 4> kStarBands = {0.03, 0.12, 0.35, 0.70};

// Halves away from zero; nothing for a negative or not-a-number size.
std::size_t round_count(double v) {
    if (!(v > 0.0)) return 0;
    return static_cast<std::size_t>(std::round(v));
}

Position draw_class_position(Rng& rng) {
    double total = 0.0;
    for (int w : kRosterTargets)
        total += w;
    double u = rng_float(rng) * total;
    for (int i = 0; i < kPositionCount; ++i) {
        if (u < kRosterTargets[i]) return static_cast<Position>(i);
        u -= kRosterTargets[i];
    }
    return Position::RP;
}

}  // namespace

std::uint8_t stars_for_place(std::size_t place, std::size_t n) {
    std::uint8_t stars = 5;
    for (double band : kStarBands) {
        if (place < round_count(band * static_cast<double>(n))) return stars;
        --stars;
    }
    return 1;
}

Result<void> open_recruiting_class(Tx& db, std::uint64_t seed, std::int64_t class_year) {
    // 1. The league's open roster spots size the class.
    const auto open = TP_TRY(db.one<std::optional<std::int64_t>>(
        "SELECT SUM(MAX(0, p.roster_limit - (SELECT COUNT(*) FROM players x WHERE x.program_id = "
        "p.id AND x.status = ?1))) FROM programs p",
        PlayerStatus::Rostered));
    const std::size_t n = round_count(kClassPerOpenSpot * static_cast<double>(open.value_or(0)));

    // 2-5. Positions by the shape of a roster, quality around a recruit's mean.
    const WorldData world = load_world_data();
    const HometownWeights national{world.places.cumulative, world.places.last_positive};
    Rng rng = rng_from_key(seed_hash({seed, kSaltRecruitClass, key_input(class_year)}));
    const auto hs_class = static_cast<std::int32_t>(class_year);
    std::vector<NewPlayer> recruits;
    recruits.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Position position = draw_class_position(rng);
        const double quality = kRecruitQuality + kRecruitQualitySpread * rng_normal(rng);
        recruits.push_back(generate_player(world, position, quality, hs_class, national, rng));
    }

    // 6-8. Stars by place in a noisy order of overall and potential.
    std::vector<double> keys;
    keys.reserve(n);
    for (const NewPlayer& p : recruits) {
        const double ovr = overall_rating_tenths(p.position, p.ratings);
        const double upside = static_cast<double>(kGradeCount - static_cast<int>(p.potential));
        keys.push_back(ovr + upside + kOrderNoise * rng_normal(rng));
    }
    std::vector<std::uint8_t> stars(n);
    const std::vector<std::size_t> order = class_order(keys);
    for (std::size_t place = 0; place < n; ++place)
        stars[order[place]] = stars_for_place(place, n);

    // 9-11. Rows in generation order, ranks, and the first pitching week.
    TP_TRY(insert_generated_players(db, std::nullopt, PlayerStatus::Recruit, recruits, stars));
    TP_TRY(store_recruit_ranks(db, seed, class_year));
    return open_pitching_weeks(db);
}

Result<void> store_recruit_ranks(Tx& db, std::uint64_t seed, std::int64_t class_year) {
    const auto recruits = TP_TRY(load_class_recruits(db, class_year));
    const RecruitRanks ranks = rank_recruits(seed, recruits);
    for (std::size_t i = 0; i < recruits.size(); ++i)
        TP_TRY(
            db.execute("UPDATE players SET national_rank = ?1, position_rank = ?2, "
                       "recruit_position = position WHERE id = ?3",
                       ranks.national[i], ranks.position[i], recruits[i].id));
    return {};
}

}  // namespace tp
