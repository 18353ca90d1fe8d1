// The facts that make a closed season's story: the champion and its place in
// the program's past, the preseason No. 1's fate, long shots, returns after
// long absences, conference runs, ended tournament streaks, the best record
// and the biggest climb in prestige. Pure: reading the seasons and wording
// the facts belong to the back end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "engine/postseason/finish.hpp"

namespace tp {

// One program's closed season as the history sees it.
struct HistorySeason {
    std::optional<std::uint32_t> rpi_rank;
    std::optional<std::uint32_t> preseason_rank;  // none: unranked before the season
    std::int64_t program_id = 0;
    std::int64_t prestige_before = 0;
    std::int64_t prestige_after = 0;
    std::int32_t year = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t conf_rank = 0;  // 1: first in the conference
    Finish finish = Finish::None;

    friend bool operator==(const HistorySeason&, const HistorySeason&) = default;
};

namespace story {

struct NationalChampion {
    std::optional<std::int32_t> previous_title;  // none: a first title
    std::int64_t program_id = 0;
    std::uint32_t titles = 0;  // up to and including this year
    std::uint32_t straight = 0;
    std::uint32_t titles_in_five = 0;
    friend bool operator==(const NationalChampion&, const NationalChampion&) = default;
};
struct WireToWire {
    std::int64_t program_id = 0;
    friend bool operator==(const WireToWire&, const WireToWire&) = default;
};
struct PreseasonTopFalls {
    std::int64_t program_id = 0;
    Finish finish = Finish::None;
    friend bool operator==(const PreseasonTopFalls&, const PreseasonTopFalls&) = default;
};
struct LongShot {
    std::int64_t program_id = 0;
    std::uint32_t rpi_rank = 0;
    Finish finish = Finish::None;
    friend bool operator==(const LongShot&, const LongShot&) = default;
};
struct ChampionshipReturn {
    std::int64_t program_id = 0;
    std::uint32_t seasons = 0;
    friend bool operator==(const ChampionshipReturn&, const ChampionshipReturn&) = default;
};
struct DroughtOver {
    std::int64_t program_id = 0;
    std::uint32_t seasons = 0;
    friend bool operator==(const DroughtOver&, const DroughtOver&) = default;
};
struct ConferenceRun {
    std::int64_t program_id = 0;
    std::uint32_t straight = 0;
    friend bool operator==(const ConferenceRun&, const ConferenceRun&) = default;
};
struct StreakOver {
    std::int64_t program_id = 0;
    std::uint32_t trips = 0;
    friend bool operator==(const StreakOver&, const StreakOver&) = default;
};
struct BestRecord {
    std::int64_t program_id = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    friend bool operator==(const BestRecord&, const BestRecord&) = default;
};
struct OnTheRise {
    std::int64_t program_id = 0;
    std::int64_t prestige_before = 0;
    std::int64_t prestige_after = 0;
    friend bool operator==(const OnTheRise&, const OnTheRise&) = default;
};

}  // namespace story

// The variant order is the order of a year's facts.
using StoryFact =
    std::variant<story::NationalChampion, story::WireToWire, story::PreseasonTopFalls,
                 story::LongShot, story::ChampionshipReturn, story::DroughtOver,
                 story::ConferenceRun, story::StreakOver, story::BestRecord, story::OnTheRise>;

// How long an absence or a run must be before it is a story.
inline constexpr std::uint32_t kLongShotRpiRank = 26;
inline constexpr std::uint32_t kChampionshipReturnGap = 8;
inline constexpr std::uint32_t kDroughtGap = 10;
inline constexpr std::uint32_t kConferenceRunLength = 3;
inline constexpr std::uint32_t kStreakOverTrips = 8;
inline constexpr std::int64_t kOnTheRiseGain = 5;
inline constexpr std::size_t kFactsPerList = 3;

// The facts of `year` from the whole history (every program, every closed
// year, any order). Seasons after `year` count only for where the history
// starts, so a past year's facts stay what they were when it closed.
std::vector<StoryFact> season_story_facts(std::span<const HistorySeason> seasons,
                                          std::int32_t year);

// By count, high first, then the lower program id; stable.
void sort_counts_desc(std::vector<std::pair<std::int64_t, std::uint32_t>>& pairs);

}  // namespace tp
