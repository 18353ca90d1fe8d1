// Coaches of the year.
#include "engine/records/coach_awards.hpp"

#include <algorithm>
#include <compare>

namespace tp {

std::vector<CoachAward> coach_awards(std::span<const CoachCandidate> candidates) {
    std::vector<CoachCandidate> sorted(candidates.begin(), candidates.end());
    // strong_order ranks even NaN and signed zeros, which keeps the comparator a valid ordering
    // for the sort; a plain > on doubles would not with NaN present.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CoachCandidate& a, const CoachCandidate& b) {
                         if (const auto c = std::strong_order(a.margin, b.margin); c != 0)
                             return c > 0;
                         if (const auto c = std::strong_order(a.score, b.score); c != 0)
                             return c > 0;
                         return a.coach_id < b.coach_id;
                     });
    std::vector<std::int64_t> conferences;
    for (const CoachCandidate& c : sorted)
        conferences.push_back(c.conference_id);
    // unique removes only adjacent repeats, so the ids have to be sorted first.
    std::sort(conferences.begin(), conferences.end());
    conferences.erase(std::unique(conferences.begin(), conferences.end()), conferences.end());

    std::vector<CoachAward> out;
    // Walks the one sorted list from the top and takes coaches of the given conference, or of any
    // when none is given. The rank counts places handed out, not candidates passed over, so it
    // runs from 1 without gaps, and a conference with two candidates simply gets two places.
    const auto place = [&](std::optional<std::int64_t> conference, std::size_t places) {
        std::int32_t rank = 0;
        for (const CoachCandidate& c : sorted) {
            if (static_cast<std::size_t>(rank) >= places) break;
            if (conference && c.conference_id != *conference) continue;
            out.push_back(CoachAward{conference, ++rank, c.coach_id, c.program_id});
        }
    };
    place(std::nullopt, kNationalCoachPlaces);
    for (const std::int64_t c : conferences)
        place(c, kConferenceCoachPlaces);
    return out;
}

}  // namespace tp
