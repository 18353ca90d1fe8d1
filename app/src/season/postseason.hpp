// The postseason of a year: creating it on the way into the postseason
// phase, and moving it on after every day of results until the final has a
// champion. Conference tournaments open on day 99; the national field is
// drawn once every conference has its automatic qualifier; each national
// stage opens when the one before it is decided. Both entry points write
// inside the caller's transaction and leave it to the caller to commit.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/postseason/rpi.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

// Conference pods start on this day, whatever the regular season's last.
inline constexpr std::int32_t kConferenceTournamentDay = 99;

struct ConferenceStanding {
    std::int64_t conference_id = 0;
    std::vector<std::int64_t> programs;  // standing order, the regular-season champion first

    bool operator==(const ConferenceStanding&) const = default;
};

// Seeds every conference's tournament from its standings, writes the pods,
// and moves the postseason as far as it can go at once (with no tournament
// anywhere, that is the national field and its first games).
Result<void> create_postseason(Tx& db, std::int64_t year);

// Schedules each open bracket's next games or records its champion, then
// opens whatever the decided brackets allow, until nothing more moves.
// Outside the postseason phase it does nothing.
Result<void> advance_postseason(Tx& db, const GameRow& row);

// Every conference by ascending id with its programs in the order of its
// Standings table, the regular-season champion first; the members are those
// the table shows for `year`. A program without games counts as all zeros.
Result<std::vector<ConferenceStanding>> conference_standings(
    Sql& db, std::int64_t year, const std::unordered_map<std::int64_t, SeasonRecord>& records,
    const RpiMap& rpi);

// The same for the year of the game row.
Result<std::vector<ConferenceStanding>> conference_standings(
    Sql& db, const std::unordered_map<std::int64_t, SeasonRecord>& records, const RpiMap& rpi);

}  // namespace tp
