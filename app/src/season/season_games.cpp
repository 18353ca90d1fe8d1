// Reading finished games. A stored tie goes to the away side, as it does
// everywhere a stored score is read.
#include "season/season_games.hpp"

#include <tuple>

#include "season/form.hpp"

namespace tp {

// Turns the year's finished games into win-loss records keyed by program id and a list that holds
// every game twice, once from each side. One pass over the rows fills both, and a year without
// finished games gives both empty.
Result<SeasonGames> load_season_games(Sql& db, std::int64_t year) {
    Stmt s =
        TP_TRY(db.prepare("SELECT home_id, away_id, home_runs, away_runs, conference FROM games "
                          "WHERE year = ?1 AND home_runs IS NOT NULL"));
    TP_TRY(s.bind(year));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    SeasonGames out;
    while (TP_TRY(s.step())) {
        const auto [home, away, home_runs, away_runs, conference] = TP_TRY(s.row<Row>());
        const bool home_side_won = home_won(home_runs, away_runs);
        SeasonRecord& winner = out.records[home_side_won ? home : away];
        SeasonRecord& loser = out.records[home_side_won ? away : home];
        ++winner.wins;
        ++loser.losses;
        if (conference != 0) {
            ++winner.conf_wins;
            ++loser.conf_losses;
        }
        // Home program 7 beating visitor 9 becomes {7, 9, true, true} and {9, 7, false, false}:
        // team, opponent, won, at home.
        out.games.push_back({home, away, home_side_won, true});
        out.games.push_back({away, home, !home_side_won, false});
    }
    return out;
}

}  // namespace tp
