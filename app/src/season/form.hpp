// A program's form: how many of its last ten games it won and lost, and its
// current streak, over its finished games of the year in the order played,
// postseason included. With it, the rule for who won a stored score as the
// save's queries state it, so the standings, the Home page and the season
// records count alike.
#pragma once

#include <cstdint>

#include "engine/who_won.hpp"

namespace tp {

struct WinLoss {
    std::uint32_t wins = 0;
    std::uint32_t losses = 0;

    bool operator==(const WinLoss&) const = default;
};

// `home_won` in a query, for a finished game of the games table: `g` is the
// table's alias with its dot ("g.") or "". TP_HOME_WON is 1 when the home
// side won; TP_SIDE_WON(g, id) is 1 when the program `id` (a column or a
// parameter of the game's two sides) won.
#define TP_HOME_WON(g) "(" g "home_runs > " g "away_runs)"
#define TP_SIDE_WON(g, id) "((" g "home_id = " id ") = " TP_HOME_WON(g) ")"

// Fed one result at a time, the earliest game first.
struct Form {
    std::uint32_t played = 0;
    std::uint32_t recent = 0;  // one bit a game, the latest lowest; wins set
    std::int32_t streak = 0;   // +n won the last n, -n lost them, 0 before any game

    void add(bool won);
    WinLoss last_ten() const;
};

}  // namespace tp
