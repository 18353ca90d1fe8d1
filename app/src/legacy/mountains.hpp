// The mountains themselves: the faces now carved on every program's,
// conference's and the nation's Mount Rushmore and the log of every face
// that arrived. Each season close carves every mountain from the ranking as
// of the closing season; the user's picks on his school's mountain keep
// their places, and a player he displaced is never carved back. Only
// changes are written. The picking itself belongs to the Rushmore views.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/legacy/rushmore.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct RushmoreFace {
    std::int64_t player_id = 0;
    std::optional<std::int64_t> picked_by;  // the coach who picked him; none when carved

    friend bool operator==(const RushmoreFace&, const RushmoreFace&) = default;
};

// Each mountain's faces, oldest carving first.
using RushmoreFaces = std::map<Scope, std::vector<RushmoreFace>>;

inline constexpr std::size_t kFacesPerMountain = 4;

Result<RushmoreFaces> load_faces(Sql& db);

// The players the user displaced by a pick who are not on that mountain now.
Result<std::unordered_set<std::int64_t>> user_replaced_players(Sql& db, const Scope& scope);

// Carves one mountain: its picks first, then the best qualified candidates
// up to four. A newcomer's event names the face he pushed off: the best
// newcomer the weakest departing face.
Result<void> apply_mountain(Tx& db, std::int64_t year, const Scope& scope,
                            std::span<const RushmoreScore> candidates,
                            std::span<const RushmoreFace> faces);

// Every mountain with ranked candidates or stored faces, in scope order.
Result<void> update_mountains(Tx& db, std::int64_t year, const RushmoreRanking& ranking);

// The season-close step: the mountains as of the closing season; the
// ranking goes on to the boosters.
Result<RushmoreRanking> close_rushmore(Tx& db, std::int64_t year);

// A save with closed seasons from before the mountains existed gets them,
// each season replayed in turn, in one transaction.
Result<void> backfill_rushmore(Db& db);

// Turns one of the user's picks on his school's mountain back into an
// ordinary face and carves that mountain again.
Result<void> rushmore_unpick(Db& db, std::int64_t player_id);

Result<json::Value> rushmore_unpick_command(OpenSave& save, std::int64_t player_id);

}  // namespace tp
