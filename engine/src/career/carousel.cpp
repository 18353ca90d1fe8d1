// Coaches are judged on the last five seasons, the newest counting most. A
// new head coach's ratings centre on 35 plus 0.3 of the program's prestige,
// so better programs hire better coaches, and he is paid as a head coach.
#include "engine/career/carousel.hpp"

#include <algorithm>
#include <array>

#include "engine/finance/finances.hpp"
#include "engine/rng.hpp"
#include "engine/rounding.hpp"

namespace tp {
namespace {

constexpr std::array<double, 5> kReputationWeights = {5, 4, 3, 2, 1};
constexpr double kReach = 5.0;
constexpr std::size_t kFallbackJobs = 3;
constexpr double kQualityBase = 35.0;
constexpr double kQualityPerPrestige = 0.3;
constexpr double kRatingSpread = 12.0;

std::int32_t draw_rating(double quality, Rng& rng) {
    const std::int64_t v = round_saturating(kRatingSpread * rng_normal(rng) + quality);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, 99));
}

}  // namespace

double coach_reputation(std::span<const double> scores_newest_first) {
    double sum = 0.0;
    double weights = 0.0;
    const std::size_t n = std::min(scores_newest_first.size(), kReputationWeights.size());
    for (std::size_t i = 0; i < n; ++i) {
        sum += kReputationWeights[i] * scores_newest_first[i];
        weights += kReputationWeights[i];
    }
    return weights > 0.0 ? sum / weights : 0.0;
}

std::vector<std::int64_t> choose_offers(std::span<const OpenJob> jobs, double reputation,
                                        OfferPass pass) {
    std::vector<OpenJob> ordered(jobs.begin(), jobs.end());
    std::ranges::sort(ordered, [](const OpenJob& a, const OpenJob& b) {
        if (a.prestige != b.prestige) return a.prestige > b.prestige;
        return a.program_id < b.program_id;
    });
    std::vector<std::int64_t> offers;
    for (const OpenJob& job : ordered)
        if (static_cast<double>(job.prestige) <= reputation + kReach)
            offers.push_back(job.program_id);
    if (!offers.empty() || pass == OfferPass::Ordinary) return offers;
    // Taken from the end of the order: the weakest job first.
    for (std::size_t i = 0; i < std::min(kFallbackJobs, ordered.size()); ++i)
        offers.push_back(ordered[ordered.size() - 1 - i].program_id);
    return offers;
}

NewHeadCoach generate_head_coach(const WorldData& world, std::uint64_t seed, std::int64_t year,
                                 std::int64_t program_id, std::int64_t prestige) {
    // The draws in a fixed order: first name, surname, then the three ratings.
    Rng rng = rng_from_key(seed_hash({seed, kNewCoachTag, key_input(year), key_input(program_id)}));
    NewHeadCoach c;
    c.first_name = std::string(draw_name(world.coach_first_names, rng));
    c.last_name = std::string(draw_name(world.surnames, rng));
    const double quality = static_cast<double>(prestige) * kQualityPerPrestige + kQualityBase;
    c.recruiting = draw_rating(quality, rng);
    c.scouting = draw_rating(quality, rng);
    c.development = draw_rating(quality, rng);
    const double mean =
        static_cast<double>(std::int64_t{c.recruiting} + c.scouting + c.development) / 3.0;
    c.salary = coach_salary(mean, CoachRole::Head);
    c.hired_year = year + 1;
    c.hire_prestige = prestige;
    return c;
}

}  // namespace tp
