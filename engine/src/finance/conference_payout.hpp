// What a conference pays each member school a year, and the order in which
// conferences rank: by mean prestige, which is also their order by payout.
// The budget's conference line, the conference summary and the invites all
// use these, so one formula holds across the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tp {

inline constexpr double kConferenceBasePayout = 100000.0;
inline constexpr double kConferencePayoutPerPrestige = 20000.0;

// 100,000 + 20,000 x mean prestige dollars, halves away from zero; not a
// number pays 0 and a payout beyond the 64-bit range the largest amount.
std::int64_t conference_payout(double mean_prestige);

struct ConferenceMean {
    std::int64_t conference_id = 0;
    double mean = 0.0;
    std::string abbrev;
    std::string name;
};

// The higher mean first (doubles in their total order); equal means by
// abbreviation, then name, byte by byte with a prefix first.
bool conference_order(const ConferenceMean& a, const ConferenceMean& b);

struct ConferenceRank {
    std::int64_t conference_id = 0;
    std::uint32_t rank = 0;  // 1 is first; no two share one
};

// The conferences in `conference_order`, ranked from 1.
std::vector<ConferenceRank> rank_conferences(std::vector<ConferenceMean> conferences);

}  // namespace tp
