// Who goes up and who goes down between the tiers of a promotion and
// relegation league at a season close. Pure: the season rows come in, the
// moves go out; reading and writing them is the back end's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tp {

// One program's place at the end of a season in the conference it played in.
struct SeasonPlace {
    std::int64_t conference_id = 0;
    std::int64_t conf_rank = 0;  // 1 is first
    std::int64_t program_id = 0;
};

// One decided move between neighbouring rungs (0 the top tier).
struct TierMove {
    std::int64_t program_id = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;

    bool operator==(const TierMove&) const = default;
};

// One list of program ids per ladder conference, top first, each in final
// order: conference rank, then the lower program id. Rows of conferences off
// the ladder are ignored; a rung without rows is an empty list.
std::vector<std::vector<std::int64_t>> tier_members(std::span<const std::int64_t> ladder,
                                                    std::span<const SeasonPlace> rows);

// For each pair of neighbouring rungs from the top, k = the least of half of
// either list and `count`: the upper list's last k go down, then the lower
// list's first k go up. No program moves twice and every tier keeps its size.
std::vector<TierMove> promotion_moves(const std::vector<std::vector<std::int64_t>>& tiers,
                                      std::uint8_t count);

}  // namespace tp
