// Every closed season of every program in short, and the conference
// tournament champions that go with them: what the ledger and the conference
// histories count from. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// One program's season in short, as a conference's year names it.
struct ShortSeason {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;  // the abbreviation of the conference it played in that year
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::optional<std::uint32_t> rpi_rank;
    Finish finish = Finish::None;

    friend bool operator==(const ShortSeason&, const ShortSeason&) = default;
};

// One stored season as the ledger and the conference histories count it.
struct PastSeason {
    ShortSeason team;
    std::int64_t year = 0;
    std::int64_t conference_id = 0;  // the conference it played in that year
    std::uint32_t conf_rank = 0;     // 1: first in the conference standings
    std::int64_t prestige_before = 0;
    std::int64_t prestige_after = 0;
};

// Every stored season whose program and conference exist, by program, then
// year. A season stored without its conference counts in the program's
// present one; a finish that is no finish reads as none.
Result<std::vector<PastSeason>> read_closed_seasons(Sql& db);

struct TournamentChampion {
    std::int64_t year = 0;
    std::int64_t conference_id = 0;
    std::int64_t program_id = 0;
};

// The winner of each decided conference tournament: the one bracket's, or
// in a tournament of two pods the final's, never a pod's.
Result<std::vector<TournamentChampion>> read_tournament_champions(Sql& db);

json::Value short_season_json(const ShortSeason& team);

}  // namespace tp
