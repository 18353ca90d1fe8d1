// Fielding teams from the save for one day: each program's roster with its
// stored card (when it still passes its check), every pitcher's readiness and
// every hitter's condition on the day. A whole league's day comes from a
// handful of queries; per-player reads never happen. A roster the engine cannot field is refused
// here as a damaged save, before any game is played with it. Choosing the starter and the bullpen
// is the engine's day side, which takes the roster, card and context kept here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "engine/sim/day_side.hpp"
#include "lib/db.hpp"
#include "lineup/cards.hpp"

namespace tp {

// One program on the day. The lineup it fields follows from these through
// the engine (staff_card, build_day_side), which works it out per game.
struct DayTeam {
    TeamRoster roster;  // readiness and condition on the day
    std::optional<CheckedCard> card;

    friend bool operator==(const DayTeam&, const DayTeam&) = default;
};

struct DayRosters {
    // The league's last week of work and the day; `regular` is the caller's
    // to set per game.
    DayContext context;
    std::map<std::int64_t, DayTeam> teams;
};

// The programs' teams on `day` of `year`, from the played games of the six
// days before it and of the day itself. Every program asked for must be able
// to field a team (a roster, a pitcher, nine hitters): otherwise the save is
// damaged and nothing is answered.
Result<DayRosters> load_day_rosters(Sql& db, std::int64_t year, std::int32_t day,
                                    std::span<const std::int64_t> program_ids);

// One program's team on the day.
Result<DayRosters> load_day_roster(Sql& db, std::int64_t year, std::int32_t day,
                                   std::int64_t program_id);

}  // namespace tp
