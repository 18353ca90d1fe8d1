// One player's profile: who he is, where he stands (recruit, on a roster,
// arriving, gone), his program and recruiting data, his ratings and overall
// where he actually plays, his ratings year by year, his seasons valued in
// wins, his fielding, this season's games, his honors and, for a former
// player who gives to a program, that link. Any player may be asked for; a
// recruit's ratings stay hidden. It only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "roster/profile_seasons.hpp"
#include "world/directory.hpp"
#include "world/people.hpp"

namespace tp {

struct ProfileProgram {
    std::int64_t id = 0;
    std::string school;
    std::string nickname;
    std::string conference;  // the abbreviation
    Colors colors;
};

struct RatingSnapshot {
    std::int64_t year = 0;
    std::string class_label;  // "FR" ... "SR" or "--"
    std::int32_t ovr = 0;
    std::vector<std::optional<std::int32_t>> ratings;  // none where the row lacks one
};

struct BoosterLink {
    std::int64_t program_id = 0;
    std::string school;
    std::int64_t joined = 0;
    std::optional<std::int64_t> left;  // none while he still gives
};

struct Commitment {
    std::int64_t year = 0;
    std::int64_t wave = 0;
};

// The status a profile shows and the class beside it.
struct ShownStatus {
    std::string_view status;  // "recruit", "unsigned", "rostered", "incoming", "graduated", "left"
    std::string_view class_label;
    bool ratings_shown = false;
};

struct PlayerProfile {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    Position position = Position::DH;  // listed
    std::optional<Position> playing;   // where he plays this year, when not listed there
    std::string class_label;
    std::string status;
    std::string bats;
    std::string throws;
    std::string hometown;
    std::string home_state;
    std::optional<ProfileProgram> program;
    std::optional<std::uint32_t> stars;
    std::optional<std::uint32_t> national_rank;
    std::optional<std::uint32_t> position_rank;
    std::optional<Position> recruit_position;
    std::optional<Commitment> signed_with;
    std::optional<std::string> potential;  // none while hidden
    std::optional<std::int32_t> ovr;
    std::optional<std::vector<std::int32_t>> ratings;
    std::vector<ProfileSeason> seasons;
    std::vector<FieldingLine> fielding;  // no DH rows
    std::vector<GameLogEntry> games;
    std::vector<RatingSnapshot> rating_history;
    std::vector<ProfileHonor> honors;
    std::optional<BoosterLink> booster;
};

// From the stored status, his class year, the current year and his season
// list (its last entry is his last season).
ShownStatus display_status(PlayerStatus status, std::int64_t hs_class, std::int64_t year,
                           const std::vector<ProfileSeason>& seasons);

// Where he has played most of the year's games when that is not his listed
// position: a hitter at one spot in at least half of ten or more games, a
// pitcher starting (or relieving) in half of six or more appearances.
Result<std::optional<Position>> playing_position(Sql& db, std::int64_t player_id, Position listed,
                                                 std::int64_t year);

Result<std::optional<Commitment>> load_commitment(Sql& db, std::int64_t player_id);
Result<std::optional<BoosterLink>> load_booster_link(Sql& db, std::int64_t player_id);

// His current ratings state, the last snapshot when he never developed.
struct CurrentRatings {
    std::int64_t year = 0;
    std::int32_t ovr = 0;
    std::vector<std::int32_t> ratings;
};

// A snapshot per season from his development rows: each row's before-state,
// then the last row's after-state a season later. A departed player's
// history stops at his last season.
Result<std::vector<RatingSnapshot>> rating_history(Sql& db, std::int64_t player_id, Position listed,
                                                   std::int64_t hs_class,
                                                   const std::vector<ProfileSeason>& seasons,
                                                   bool departed, const CurrentRatings& current);

// The whole profile as of the current year `year`.
Result<PlayerProfile> load_player_profile(Sql& db, std::int64_t player_id, std::int64_t year);

json::Value player_profile_json(const PlayerProfile& profile);

// ---- Command -----------------------------------------------------------------

Result<json::Value> player_profile_command(OpenSave& save, std::int64_t player_id);

}  // namespace tp
