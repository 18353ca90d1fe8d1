// The lineup screen's one answer for a program: the card in force (its own
// stored card while that still passes the check, otherwise the staff's), the
// staff's card beside it, every hitter and pitcher with ratings, season line,
// condition or readiness and pitch limits, who rests on the reference day and
// the table of expected weekly starts per rest line (the engine's, the same
// for every program). Also the lineup command; changing the stored card
// lives in save_card.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sim/condition.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "lineup/cards.hpp"
#include "lineup/fatigue.hpp"

namespace tp {

// A program's season so far as the lineup screen shows it, by player id, each
// line already in its answer form. Players without a line have no entry.
struct SeasonLineMaps {
    std::map<std::int64_t, json::Value> batting;
    std::map<std::int64_t, json::Value> pitching;
    std::map<std::int64_t, std::vector<json::Value>> fielding;
};

// The program's lines of `year`.
Result<SeasonLineMaps> load_season_line_maps(Sql& db, std::int64_t program_id, std::int64_t year);

struct HitterRow {
    std::int64_t player_id = 0;
    std::string name;
    Position listed = Position::DH;
    Hand bats = Hand::R;
    std::array<std::int32_t, kHitterPositionCount> ovr_at{};  // C..DH, off-position loss included
    std::array<std::int32_t, 4> batting{};                    // contact, power, eye, speed
    std::array<std::int32_t, 4> fielding{};                   // c_glove, if_glove, of_glove, arm
    json::Value stats;                                        // null without a line
    std::vector<json::Value> fielding_stats;
    std::uint8_t condition = 100;
};

struct PitcherRow {
    std::int64_t player_id = 0;
    std::string name;
    Position listed = Position::SP;
    std::int32_t sp = 0;
    std::int32_t rp = 0;
    std::int32_t stamina = 0;
    std::array<std::int32_t, 5> pitching{};  // stamina, fastball, offspeed, control, iq
    json::Value stats;
    Readiness readiness;
    std::uint32_t start_limit = 0;
    std::uint32_t relief_limit = 0;
};

struct LineupModel {
    bool custom = false;  // the stored card passes its check today
    Card card;            // the card in force
    Card auto_card;       // the staff's card for today's roster
    std::vector<HitterRow> hitters;
    std::vector<PitcherRow> pitchers;
    std::int32_t readiness_day = 0;
    std::optional<std::int32_t> next_game_day;
    std::vector<Sit> sits;  // only before a game of the program
};

// The staff's card for a roster, by player ids. With fewer than nine hitters
// the staff has no batting order and so no depth chart either.
Card staff_card_ids(const TeamRoster& roster);

// A checked depth chart back in player ids, in the checked order.
std::vector<Depth> depth_ids(std::span<const ResolvedDepth> depth, std::span<const Hitter> hitters);

// A program's roster and the card in force on it, without anybody's rest or
// season line: what a look at the card alone needs. A program without
// rostered players has none: "no roster".
struct CardInForce {
    TeamRoster roster;                   // each side in id order, ratings as stored
    std::optional<CheckedCard> checked;  // the stored card, while it passes its check today
    Card card;                           // the stored card so checked, else the staff's
};
Result<CardInForce> card_in_force(Sql& db, std::int64_t program_id);

// The view of `program_id` as the save stands. A program without rostered
// players has none: "no roster".
Result<LineupModel> build_lineup_model(Sql& db, std::int64_t program_id);

json::Value lineup_model_json(const LineupModel& model);

// The user's program, or "choose a program first".
Result<std::int64_t> user_program(Sql& db);

// Command
Result<json::Value> lineup_command(OpenSave& save);

}  // namespace tp
