// Achievements: twenty-five career milestones of the player, not of a save.
// Once reached they stay unlocked in every save, kept with the time of
// unlocking in `achievements.json` in the data folder. Whether a milestone is
// reached is decided by SQL over the open save after the commands that can
// change the outcome (the season, Game Day, recruiting, facility and job
// commands call `evaluate_achievements`); new unlocks wait in the open save
// until the interface takes them to show a notice.
//
// This module owns the list, the file and the two commands; it does not own
// the tables it reads or the commands that call it.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct AchievementEntry {
    std::string_view id;
    std::string_view name;
    std::string_view description;
};

// In this order in every answer and in the notices.
inline constexpr std::array<AchievementEntry, 25> kAchievements{{
    {"first_win", "Opening Day", "Win a game"},
    {"game_day_win", "Pellmaw", "Win a game you managed on Game Day"},
    {"fifty_wins", "Fifty", "Win 50 games in a season"},
    {"conference_title", "Regular Season Champions", "Win your conference"},
    {"tournament_title", "Tournament Champions", "Win your conference tournament"},
    {"field", "Selection Monday", "Make the national tournament"},
    {"super", "Super", "Reach a Super Regional"},
    {"omaha", "Championship Bound", "Reach the national championship series"},
    {"champion", "National Champions", "Win the national title"},
    {"repeat", "Back-to-Back", "Win consecutive national titles"},
    {"dynasty", "Dynasty", "Win three national titles"},
    {"cinderella", "Cinderella",
     "Win the national title at a program under 50 prestige when you took over"},
    {"builder", "Program Builder", "Raise a program's prestige 20 points on your watch"},
    {"five_star", "Blue Chip", "Sign a five-star recruit"},
    {"top10_class", "Top Ten Class", "Sign a top-10 class"},
    {"top_class", "Signing Day Kings", "Sign the nation's top class"},
    {"facility_max", "State of the Art", "Build a facility to level 5"},
    {"poy", "Player of the Year", "Coach the national Player of the Year"},
    {"all_american", "All-National", "Coach a first-team national selection"},
    {"exceeded", "Overachiever", "Beat expectations by 15"},
    {"survivor", "Off the Hot Seat", "Go from the hot seat to secure"},
    {"new_job", "Moving Up", "Take a job offer"},
    {"fired", "Pink Slip", "Get fired"},
    {"decade", "Ten Seasons", "Coach ten seasons"},
    {"lifer", "Lifer", "Coach twenty seasons at one program"},
}};

inline constexpr std::string_view kAchievementsFile = "achievements.json";

// The file's content: id to the Unix second it was unlocked, in byte order
// of the ids. Ids this version doesn't know are kept, never shown.
using UnlockTimes = std::map<std::string, std::uint64_t>;

// None unless the text is one JSON object whose values are all unsigned
// 64-bit whole numbers.
std::optional<UnlockTimes> parse_achievements(std::string_view text);
// Pretty-printed, one member a line, no final line feed; "{}" when empty.
std::string achievements_text(const UnlockTimes& times);

// A missing, unreadable or damaged file reads as nothing unlocked.
UnlockTimes read_achievements_file(const std::filesystem::path& file);
// The data folder's file; nothing unlocked before the folder is known.
UnlockTimes read_achievements_file();

// Writes a whole new file at the path (never over an existing one); the
// error is the errno of the failing call. Tests put a failing one in.
using NewFileWriter =
    std::function<std::expected<void, int>(const std::filesystem::path&, std::string_view)>;
NewFileWriter flushed_file_writer();

// Replaces the file as a whole: written beside it, then renamed over it, so
// a failure at any point leaves the old file as it was.
Result<void> write_achievements_file(const std::filesystem::path& file, const UnlockTimes& times,
                                     const NewFileWriter& write = flushed_file_writer());

// The rank of the user's class by (program, signing year), for signings over.
using ClosedClassRanks =
    std::map<std::pair<std::int64_t, std::int64_t>, std::optional<std::int64_t>>;

// The user's wins by (program, year) of a season over: all of them, and
// those he managed on Game Day.
struct SeasonWins {
    std::int64_t wins = 0;
    std::int64_t managed = 0;
    friend bool operator==(const SeasonWins&, const SeasonWins&) = default;
};
using ClosedSeasonWins = std::map<std::pair<std::int64_t, std::int64_t>, SeasonWins>;

// Both held by the open save while it is open: a class or a season over
// never changes, and ranking every past year after every move grew with
// the career. Every move writes, so the save's cache would drop them.
struct UserClassRanksSlot {
    using Value = ClosedClassRanks;
};
struct UserSeasonWinsSlot {
    using Value = ClosedSeasonWins;
};

// Which milestones the save meets, by position in the list. Reads only;
// `closed`, when given, keeps the ranks of classes whose signing is over,
// and `closed_wins` the user's wins of seasons over. Milestones in
// `unlocked` are not looked for and answer false.
Result<std::array<bool, kAchievements.size()>> met_achievements(
    Sql& db, ClosedClassRanks* closed = nullptr, const UnlockTimes* unlocked = nullptr,
    ClosedSeasonWins* closed_wins = nullptr);

// Records the milestones newly met: into the file (when `file` is given) and
// onto the pending list, in list order, all with the time `now`. Never
// fails its caller; a failing query is logged and changes nothing.
void evaluate_achievements(Sql& db, std::vector<PendingUnlock>& pending,
                           const std::optional<std::filesystem::path>& file, std::uint64_t now,
                           const NewFileWriter& write = flushed_file_writer(),
                           ClosedClassRanks* closed = nullptr,
                           ClosedSeasonWins* closed_wins = nullptr);
// The same on the open save, with the data folder's file and the clock.
void evaluate_achievements(OpenSave& save);

json::Value achievement_json(const AchievementEntry& entry, std::optional<std::uint64_t> unlocked);

// The commands: every achievement with its time or null; the open save's
// pending unlocks, taken (an empty list without an open save).
json::Value achievements_command();
json::Value take_unlocks_command(Session& session);

}  // namespace tp
