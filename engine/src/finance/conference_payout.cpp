/*
 * Prices a conference's yearly payout from its mean prestige, and sorts conferences by that mean,
 * with text breaking ties, before numbering them.
 */
#include "engine/finance/conference_payout.hpp"

#include <algorithm>
#include <compare>
#include <string_view>

#include "engine/rounding.hpp"

namespace tp {

std::int64_t conference_payout(double mean_prestige) {
    return round_saturating(kConferenceBasePayout + kConferencePayoutPerPrestige * mean_prestige);
}

bool conference_order(const ConferenceMean& a, const ConferenceMean& b) {
    // The arguments are swapped to put the higher mean first. A total order also places a NaN,
    // which plain < would not, so the sort keeps a consistent comparison.
    const std::strong_ordering by_mean = std::strong_order(b.mean, a.mean);
    if (by_mean != 0) return by_mean < 0;
    // std::string_view compares bytes as unsigned, so capitals sort first.
    const int by_abbrev = std::string_view(a.abbrev).compare(b.abbrev);
    if (by_abbrev != 0) return by_abbrev < 0;
    return std::string_view(a.name) < std::string_view(b.name);
}

std::vector<ConferenceRank> rank_conferences(std::vector<ConferenceMean> conferences) {
    std::stable_sort(conferences.begin(), conferences.end(), conference_order);
    std::vector<ConferenceRank> out;
    out.reserve(conferences.size());
    std::uint32_t rank = 0;
    // Conferences with equal means still get successive ranks.
    for (const ConferenceMean& c : conferences)
        out.push_back({c.conference_id, ++rank});
    return out;
}

}  // namespace tp
