// A program's form: how many of its last ten games it won and lost, and its
// current streak, over its finished games of the year in the order played,
// postseason included. With it, the one rule for who won a stored score,
// so the standings, the Home page and the season records count alike.
#pragma once

#include <cstdint>

namespace tp {

struct WinLoss {
    std::uint32_t wins = 0;
    std::uint32_t losses = 0;

    bool operator==(const WinLoss&) const = default;
};

// A game is played until it is decided, so no tie comes out of play; a tied
// score that is stored all the same goes to the away side, as the season
// records count it.
constexpr bool home_won(std::int64_t home_runs, std::int64_t away_runs) {
    return home_runs > away_runs;
}

// The same rule seen from one side of the game.
constexpr bool side_won(bool home, std::int64_t runs_for, std::int64_t runs_against) {
    return home ? home_won(runs_for, runs_against) : !home_won(runs_against, runs_for);
}

// Fed one result at a time, the earliest game first.
struct Form {
    std::uint32_t played = 0;
    std::uint32_t recent = 0;  // one bit a game, the latest lowest; wins set
    std::int32_t streak = 0;   // +n won the last n, -n lost them, 0 before any game

    void add(bool won);
    WinLoss last_ten() const;
};

}  // namespace tp
