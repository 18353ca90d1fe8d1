// A conference's closed seasons, one line a year: the regular-season and
// tournament champions, its national bids and its deepest run. Membership is
// by season, so a program counts in the years it played there. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "history/season_history.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct ConferenceYear {
    std::int64_t year = 0;
    std::optional<TeamSeason> regular;     // first in the standings
    std::optional<TeamSeason> tournament;  // only when the champion played that year there
    std::uint32_t bids = 0;                // members in the national tournament
    std::optional<TeamSeason> deepest;     // none without a bid

    friend bool operator==(const ConferenceYear&, const ConferenceYear&) = default;
};

// Newest year first; empty for a conference without a closed season.
std::vector<ConferenceYear> build_conference_history(
    const std::vector<ClosedSeason>& seasons, const std::vector<ConferenceChampion>& champions,
    std::int64_t conference_id);

Result<std::vector<ConferenceYear>> conference_history(Sql& db, std::int64_t conference_id);

json::Value conference_year_json(const ConferenceYear& year);

Result<json::Value> conference_history_command(OpenSave& save, std::int64_t conference_id);

}  // namespace tp
