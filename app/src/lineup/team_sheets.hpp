// The Game Day view: the record every Game Day answer carries (both teams,
// a sheet for every player who can appear, the pregame choices and the live
// game's snapshot), and the pure steps of filling it from loaded data: the
// sheets of the two sides, names and classes, pitch limits, position ratings,
// the order of the pitchers the user may start and the pregame odds. Loading
// rosters, cards, names, season lines and records from the save is the
// caller's; writing the view as JSON is view_json's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/sim/live.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/side.hpp"
#include "engine/stage.hpp"
#include "engine/types.hpp"
#include "lib/json.hpp"
#include "world/directory.hpp"

namespace tp {

struct TeamSheet {
    std::int64_t program_id = 0;
    std::string school;
    std::string nickname;
    Colors colors;
    std::int32_t w = 0;  // the year's finished games of every stage
    std::int32_t l = 0;
};

struct PlayerSheet {
    std::string name;  // empty when the player's row was not found
    std::string last;
    std::string face_key;
    std::string year_class = "--";  // "FR", "SO", "JR", "SR" or "--"
    Position listed = Position::DH;
    Hand hand = Hand::R;                    // bats for a hitter, throws for a pitcher
    std::vector<std::int32_t> ratings;      // 8 for a hitter, 5 for a pitcher, whole points
    std::vector<std::int32_t> ovr;          // C to DH for a hitter; SP and RP for a pitcher
    std::optional<std::uint8_t> condition;  // hitters only
    std::optional<Readiness> readiness;     // pitchers only
    std::optional<std::uint32_t> limit;     // pitchers only: his limit in this game
    // His season lines as the lineup view writes them; null when he has none.
    json::Value batting;
    json::Value pitching;
};

// One spot of the user's batting order to start from.
struct CardSlot {
    std::int64_t player_id = 0;
    Position position = Position::DH;

    friend bool operator==(const CardSlot&, const CardSlot&) = default;
};

struct GameDayView {
    std::int64_t game_id = 0;
    bool started = false;
    Stage stage = Stage::Regular;
    std::int32_t week = 1;
    std::string weekday;
    std::uint8_t user_side = 0;  // 1 when the user's program is at home
    std::array<TeamSheet, 2> teams;
    std::map<std::int64_t, PlayerSheet> players;
    LiveState state;
    // Before the first pitch only; empty once the game is under way.
    std::vector<std::int64_t> starters;
    std::vector<CardSlot> card;
    std::vector<PlayerOdds> start_odds;
    std::vector<PlayerOdds> bat_odds;
};

// ---- Ratings and limits -----------------------------------------------------

// Halves away from zero, held to the 32-bit range; not a number gives 0.
std::int32_t round_points(double value);

// His rating at C, 1B, 2B, SS, 3B, LF, CF, RF and DH, out-of-position loss included.
std::array<std::int32_t, kHitterPositionCount> hitter_overalls(const Hitter& hitter);

// His rating as a starter and as a reliever.
std::array<std::int32_t, 2> pitcher_overalls(const Pitcher& pitcher);

// The pitch limit he would take into this game at a readiness percent: the
// same limit the game sets when he starts or comes in from the bullpen.
std::uint32_t start_pitch_limit(const Pitcher& pitcher, std::uint8_t percent);
std::uint32_t relief_pitch_limit(const Pitcher& pitcher, std::uint8_t percent);

// How good a start he would make today, his rest weighed in.
double start_score(const Pitcher& pitcher);

// Those who may start today first, then the rest; each group by start score,
// best first, equal scores in the order given (the roster's).
std::vector<Pitcher> sort_starters(std::vector<Pitcher> pitchers);

// ---- Sheets -----------------------------------------------------------------

// A player's class in the season of `year`: "FR" in his first college season.
std::string class_text(std::int64_t year, std::int64_t hs_class);

// Days 0 to 6 are week 1.
std::int32_t game_week(std::int32_t day);

PlayerSheet hitter_sheet(const Hitter& hitter);
PlayerSheet pitcher_sheet(const Pitcher& pitcher, std::uint32_t limit);

// Every player of both sides, away then home: lineups, benches, the starters
// with their starting limits and the bullpens with their relief limits.
std::map<std::int64_t, PlayerSheet> side_sheets(const std::array<Side, 2>& sides);

// A player's row of names as the save keeps it.
struct PlayerNames {
    std::int64_t id = 0;
    std::string first_name;
    std::string last_name;
    std::string hometown;
    std::string home_state;
    std::int64_t hs_class = 0;
};

// Puts his names, face key and class on his sheet, if he has one.
void add_names(std::map<std::int64_t, PlayerSheet>& sheets, const PlayerNames& names,
               std::int64_t year);

// ---- Before the first pitch -----------------------------------------------

// A batting order of (place in the hitter list, position) as player ids.
std::vector<CardSlot> card_slots(std::span<const Hitter> hitters, const Lineup& order);

// The user's whole staff as it stands on the game's day (roster order, each
// with that day's readiness): who may start, in order, with his starting
// limit on his sheet and the odds of the opponent's lineup against him.
// The sheets of both sides must be in the view already.
void add_starters(GameDayView& view, const std::array<Side, 2>& sides,
                  std::vector<Pitcher> staff_today);

// Each of the user's hitters, lineup then bench, against the opponent's starter.
void add_bat_odds(GameDayView& view, const std::array<Side, 2>& sides);

}  // namespace tp
