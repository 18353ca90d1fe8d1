// Who won a stored final score: the one rule for every reader of a score, in
// the engine and in the app, so standings, brackets, rivalries and logs never
// count one game two ways. The app's queries state it through the fragments
// beside `Form`.
#pragma once

#include <cstdint>

namespace tp {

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

}  // namespace tp
