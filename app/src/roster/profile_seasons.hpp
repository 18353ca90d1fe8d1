// The lists of a player's profile that come from the games: his season
// lines (closed years from their stored totals, the open year summed live
// from its box lines), this season's game log and his honors, with their
// JSON forms, and the JSON form of his fielding lines. Valuing the seasons
// in wins is the profile's work; nothing here writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage.hpp"
#include "engine/stats/award_kind.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "stats/season_lines.hpp"

namespace tp {

// One year at one program.
struct ProfileSeason {
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    std::string school;
    std::string class_label;  // "FR" ... "SR" or "--"
    BattingTotals batting;
    PitchingTotals pitching;  // fip_base set by the profile
    double war = 0.0;         // set by the profile
};

struct GameBatting : BoxBattingCounts {
    std::string position;  // as the box line stores it
};

struct GamePitching {
    bool started = false;
    std::uint32_t outs = 0;
    std::uint32_t h = 0;
    std::uint32_t r = 0;
    std::uint32_t er = 0;
    std::uint32_t bb = 0;
    std::uint32_t so = 0;
    std::uint32_t hr = 0;
    std::uint32_t pitches = 0;
    std::optional<std::string> decision;  // "W", "L" or "S"
};

// One finished game in which he batted, pitched or both.
struct GameLogEntry {
    std::int64_t game_id = 0;
    std::int32_t day = 0;
    Stage stage = Stage::Regular;
    bool home = false;
    std::string opponent;
    std::int64_t opponent_id = 0;
    std::uint32_t runs_for = 0;
    std::uint32_t runs_against = 0;
    bool won = false;  // by the one rule, so a stored tie reads as the standings count it
    std::optional<GameBatting> batting;
    std::optional<GamePitching> pitching;
};

struct ProfileHonor {
    std::int64_t year = 0;
    AwardKind kind = AwardKind::AllConference;
    std::optional<std::string> conference;  // the abbreviation; none for a national award
    std::uint8_t team = 0;
    std::optional<std::string> slot;
};

// Stored seasons by year; unless one of them is year `year`, then the open
// year's live lines by ascending program id. War and FIP base are 0.
Result<std::vector<ProfileSeason>> load_profile_seasons(Sql& db, std::int64_t player_id,
                                                        std::int64_t year, std::int64_t hs_class);

// His finished games of the year by day, then game id.
Result<std::vector<GameLogEntry>> game_log(Sql& db, std::int64_t player_id, std::int64_t year);

// By year; within a year the national awards first, each group as written.
// A kind the game does not know reads as an all-conference honor.
Result<std::vector<ProfileHonor>> load_honors(Sql& db, std::int64_t player_id);

json::Value profile_season_json(const ProfileSeason& season);
json::Value profile_fielding_json(const FieldingLine& line);
json::Value game_log_entry_json(const GameLogEntry& entry);
json::Value profile_honor_json(const ProfileHonor& honor);

// Each adds `key`: [...] to an object, in list order.
void profile_seasons_json(json::Value& object, const std::vector<ProfileSeason>& seasons);
void profile_fielding_json(json::Value& object, std::string key,
                           const std::vector<FieldingLine>& lines);
void game_log_json(json::Value& object, const std::vector<GameLogEntry>& games);
void profile_honors_json(json::Value& object, const std::vector<ProfileHonor>& honors);

}  // namespace tp
