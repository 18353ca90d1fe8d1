// A program's own lineup card as the save stores it (batting order,
// rotation, closer, setup man and depth chart), the rostered players read
// into the engine's hitter and pitcher records, and the check every stored
// card passes before anything plays with it. Everything here only reads;
// saving a card and the lineup screen's view of it live beside this file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/sim/roster.hpp"
#include "engine/types.hpp"
#include "lib/db.hpp"

namespace tp {

// One batting-order spot of a stored card.
struct Slot {
    std::int64_t player_id = 0;
    Position position = Position::DH;

    friend bool operator==(const Slot&, const Slot&) = default;
};

// One depth-chart spot: who comes in, and the condition below which the
// starter sits. The stored rest line is 0..100; a card read from elsewhere
// may carry more, which the check caps.
struct Depth {
    Position position = Position::C;
    std::optional<std::int64_t> backup;
    std::uint8_t rest_below = kDefaultRestLine;

    friend bool operator==(const Depth&, const Depth&) = default;
};

// A card by player ids, as stored or as handed in.
struct Card {
    std::vector<Slot> order;
    std::vector<std::int64_t> rotation;
    std::optional<std::int64_t> closer;
    std::optional<std::int64_t> setup;
    std::vector<Depth> depth;

    friend bool operator==(const Card&, const Card&) = default;
};

// A depth-chart spot resolved against a roster: the backup is an index into
// its hitters. The engine's chart entry is exactly this.
using ResolvedDepth = DepthSpot;

using RosterMap = std::map<std::int64_t, TeamRoster>;
using CardMap = std::map<std::int64_t, Card>;
using CheckedCardMap = std::map<std::int64_t, CheckedCard>;

// Every rostered player of one program, or of every program without one,
// grouped by program in ascending player id. Hitters carry condition 100 and
// pitchers full rest; the day's values are set from recent games. A program
// without rostered players has no entry. An unknown position is a damaged
// save; a NULL rating of the player's own set a database error.
Result<RosterMap> load_roster_players(Sql& db, std::optional<std::int64_t> program_id);

// The stored cards of one program, or of every program. A program has a card
// as soon as it has one row in either table; order and rotation come out in
// slot order, the depth chart in the text order of its positions.
Result<CardMap> load_cards(Sql& db, std::optional<std::int64_t> program_id);

// A batting order resolved against the roster's hitters and checked as a
// lineup: nine different hitters covering every position and DH. A player who
// is not one of the hitters (a pitcher included) is refused before the count.
Result<Lineup> resolve_order(std::span<const Slot> order, const TeamRoster& roster);

// The card resolved against the roster, or the first rule it breaks as a
// fixed message. Depth entries that cannot apply (a backup off the roster or
// in the lineup) lose their backup without a message; an empty depth chart
// becomes the staff's chart for the card's order.
Result<CheckedCard> check_card(const Card& card, const TeamRoster& roster);

// Every stored card of a program in `rosters` that passes its check today. A
// card that fails is left out without a message: the program plays the
// staff's card until a good one is stored.
Result<CheckedCardMap> load_valid_cards(Sql& db, const RosterMap& rosters);

}  // namespace tp
