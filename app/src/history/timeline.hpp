// The league's history year by year: for every closed season the champion
// and its final series, the runner-up, the programs that reached the cws,
// the RPI and preseason No. 1s, the national player, pitcher and freshman
// of the year, and the stories that made the year. Everything is read
// afresh from the closed seasons, the awards, the players' season totals
// and the final's games; nothing here writes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/history/story_facts.hpp"
#include "engine/universe/universe.hpp"
#include "history/season_history.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "records/award_rows.hpp"

namespace tp {

// One labelled line of a year's story.
struct TimelineStory {
    std::string label;
    std::string title;
    std::optional<std::string> detail;  // record-book stories only
    std::optional<std::int64_t> program_id;
    std::optional<std::int64_t> player_id;  // record-book stories only

    friend bool operator==(const TimelineStory&, const TimelineStory&) = default;
};

struct TimelineYear {
    std::int64_t year = 0;
    std::optional<TeamSeason> champion;
    std::optional<TeamSeason> runner_up;
    std::optional<std::string> final_series;  // the champion's "won-lost" in the final
    std::vector<TeamSeason> omaha;
    std::optional<TeamSeason> rpi_top;
    std::optional<TeamSeason> preseason_top;
    std::vector<AwardRow> awards;
    std::vector<TimelineStory> stories;
};

// Program id to (school, conference abbreviation).
using ProgramNames = std::map<std::int64_t, std::pair<std::string, std::string>>;

// "second" to "tenth" in words, any other number as "1st", "11th", "22nd".
std::string ordinal_text(std::uint32_t n);

// One fact of `year` in words.
TimelineStory fact_story(const StoryFact& fact, std::int64_t year, const ProgramNames& names,
                         const Naming& naming);

// The season records broken in each year: a year's leader who beats every
// earlier year's best from the fourth year with a leader on, stat by stat.
Result<std::map<std::int64_t, std::vector<TimelineStory>>> season_record_stories(Sql& db);

// Every closed year, newest first.
Result<std::vector<TimelineYear>> timeline_years(Sql& db);

json::Value timeline_years_json(const std::vector<TimelineYear>& years);

Result<json::Value> history_timeline_command(OpenSave& save);

}  // namespace tp
