/*
 * Turns the places of a finished season into moves between neighbouring tiers. The season rows are
 * first grouped by conference and sorted into one list of programs per rung, and those lists are
 * then compared pair by pair from the top. The second step takes the front of a list as its best
 * and the back as its worst without sorting again, so it needs lists ordered as the first step
 * leaves them.
 */
#include "engine/promotion/promotion_moves.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace tp {

std::vector<std::vector<std::int64_t>> tier_members(std::span<const std::int64_t> ladder,
                                                    std::span<const SeasonPlace> rows) {
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::int64_t>>> by_conference;
    for (const SeasonPlace& r : rows)
        by_conference[r.conference_id].emplace_back(r.conf_rank, r.program_id);

    std::vector<std::vector<std::int64_t>> tiers;
    tiers.reserve(ladder.size());
    for (const std::int64_t conference : ladder) {
        std::vector<std::int64_t>& ids = tiers.emplace_back();
        const auto it = by_conference.find(conference);
        // The empty list just added stays in place, so a tier's index still matches its rung on
        // the ladder.
        if (it == by_conference.end()) continue;
        auto& places = it->second;
        // Rank, then program id: a total order, so equal ranks always fall the same way.
        std::sort(places.begin(), places.end());
        ids.reserve(places.size());
        for (const auto& [rank, program] : places)
            ids.push_back(program);
    }
    return tiers;
}

std::vector<TierMove> promotion_moves(const std::vector<std::vector<std::int64_t>>& tiers,
                                      std::uint8_t count) {
    std::vector<TierMove> moves;
    for (std::size_t i = 0; i + 1 < tiers.size(); ++i) {
        const auto& upper = tiers[i];
        const auto& lower = tiers[i + 1];
        // Taking at most half of a list keeps its first k and last k apart, so a middle tier can
        // send programs both ways without naming one twice. Sizes 12 and 7 with a count of 4 give
        // min(6, 3, 4) = 3; a list of one or none gives 0.
        const std::size_t k = std::min({upper.size() / 2, lower.size() / 2, std::size_t{count}});
        const auto from = static_cast<std::uint32_t>(i);
        for (std::size_t j = upper.size() - k; j < upper.size(); ++j)
            moves.push_back({upper[j], from, from + 1});
        for (std::size_t j = 0; j < k; ++j)
            moves.push_back({lower[j], from + 1, from});
    }
    return moves;
}

}  // namespace tp
