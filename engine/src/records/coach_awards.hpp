// The coaches of the year: every evaluated head coach whose program played
// ranked by how far his season beat what was expected of it, a national
// coach of the year with four finalists and one with two finalists in every
// conference. Pure: reading the evaluations and storing the places belong to
// the season close in the back end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tp {

struct CoachCandidate {
    std::int64_t coach_id = 0;
    std::int64_t program_id = 0;
    std::int64_t conference_id = 0;
    double margin = 0.0;  // the season's score less its expectation
    double score = 0.0;
};

struct CoachAward {
    std::optional<std::int64_t> conference_id;  // none: national
    std::int32_t rank = 1;                      // 1: the coach of the year
    std::int64_t coach_id = 0;
    std::int64_t program_id = 0;

    friend bool operator==(const CoachAward&, const CoachAward&) = default;
};

inline constexpr std::size_t kNationalCoachPlaces = 5;
inline constexpr std::size_t kConferenceCoachPlaces = 3;

// The national places, then each conference's in ascending id. Ordered by
// margin, then score, both high first in the total order of doubles, then
// the lower coach id.
std::vector<CoachAward> coach_awards(std::span<const CoachCandidate> candidates);

}  // namespace tp
