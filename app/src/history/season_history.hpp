// Every closed season of every program as the league's history reads it:
// the short season line the history views list (`TeamSeason`) beside what
// the story facts, the ledger and the conference histories count
// (`HistorySeason`), one per stored season; and the conference tournament
// champions that go with them. Reads only; the fuller season row with runs
// and coach is the stats area's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/history/story_facts.hpp"
#include "engine/postseason/finish.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

// One program's season in short.
struct TeamSeason {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;  // the abbreviation of the conference it played in that year
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::optional<std::uint32_t> rpi_rank;
    Finish finish = Finish::None;

    friend bool operator==(const TeamSeason&, const TeamSeason&) = default;
};

// One stored season: its line, the same season as the story facts see it
// (with the frozen preseason rank) and the conference it was played in.
struct ClosedSeason {
    TeamSeason team;
    HistorySeason history;
    std::int64_t conference_id = 0;
};

// Every season whose program and conference exist, by program id, then
// year: so a program's seasons run oldest to newest and a year's programs
// come by id. A stored finish that is no finish reads as none.
Result<std::vector<ClosedSeason>> season_rows(Sql& db);

struct ConferenceChampion {
    std::int64_t year = 0;
    std::int64_t conference_id = 0;
    std::int64_t program_id = 0;
};

// The winner of each decided conference tournament: the one bracket's, or
// in a tournament of two pods the final's, never a pod's.
Result<std::vector<ConferenceChampion>> conference_champions(Sql& db);

json::Value team_season_json(const TeamSeason& team);
// The member `key`: the season's object, or null without one.
void write_opt_team_season_field(json::Value& object, std::string_view key,
                                 const std::optional<TeamSeason>& team);

}  // namespace tp
