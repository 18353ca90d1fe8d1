// The two sides of a scheduled game as they would take the field on its day:
// both rosters, each program's valid card, the last week's pitching and the
// hitters' condition, with the user's pregame pick applied to his own side
// only. The sides are answered, never stored; the live game keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sim/side.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lineup/cards.hpp"
#include "season/season_state.hpp"

namespace tp {

// What the user picks before the first pitch; an empty field is the staff's.
struct Pregame {
    std::optional<std::int64_t> starter;
    std::optional<std::vector<Slot>> order;

    friend bool operator==(const Pregame&, const Pregame&) = default;
};

// The pick belongs to one program's side; no pregame means no pick at all.
struct SidePick {
    std::int64_t program_id = 0;
    const Pregame* pregame = nullptr;
};

// (away, home) on `day`. Refuses "no roster" for a program that cannot field
// a team (away checked first), "he isn't on your roster" and the lineup
// check's messages for a bad batting order in the pick.
Result<std::array<Side, 2>> build_game_sides(Sql& db, const ScheduledGame& game, std::int32_t day,
                                             const SidePick& pick);

}  // namespace tp

namespace tp::json {

// {"starter": id or null, "order": [{"player_id", "position"}] or null};
// both keys may be left out, a repeated key is refused.
template <>
struct Decode<Pregame> {
    static Decoded<Pregame> read(const Value& v);
};

}  // namespace tp::json
