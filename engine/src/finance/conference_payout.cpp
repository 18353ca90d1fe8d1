#include "finance/conference_payout.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <string_view>

namespace tp {

namespace {

std::int64_t round_to_int64(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

}  // namespace

std::int64_t conference_payout(double mean_prestige) {
    return round_to_int64(kConferenceBasePayout + kConferencePayoutPerPrestige * mean_prestige);
}

bool conference_order(const ConferenceMean& a, const ConferenceMean& b) {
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
    for (const ConferenceMean& c : conferences) out.push_back({c.conference_id, ++rank});
    return out;
}

}  // namespace tp
