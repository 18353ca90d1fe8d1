// Class points and ranks from the year's commitments.
#include "recruiting/class_ranks.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace tp {

namespace {

// A commitment is worth 100 points for the nation's top recruit, a little
// less for each place further down.
constexpr double kTopRecruitPoints = 100.0;
constexpr double kRankDecay = 0.997;

}  // namespace

Result<std::unordered_map<std::int64_t, std::int64_t>> rank_recruiting_classes(Sql& db,
                                                                               std::int64_t year) {
    std::unordered_map<std::int64_t, double> points;
    for (auto id : TP_TRY(db.all<std::int64_t>("SELECT id FROM programs")))
        points.emplace(id, 0.0);
    const auto commitments = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT c.program_id, p.national_rank FROM commitments c JOIN players p ON p.id = "
        "c.recruit_id WHERE c.year = ?1 AND p.national_rank IS NOT NULL",
        year)));
    for (const auto& [program, rank] : commitments)
        points[program] += kTopRecruitPoints * std::pow(kRankDecay, static_cast<double>(rank - 1));

    std::vector<std::pair<std::int64_t, double>> order(points.begin(), points.end());
    std::ranges::sort(order, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::unordered_map<std::int64_t, std::int64_t> ranks;
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks.emplace(order[i].first, static_cast<std::int64_t>(i + 1));
    return ranks;
}

}  // namespace tp
