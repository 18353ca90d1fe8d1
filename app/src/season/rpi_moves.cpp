// RPI moves: two rankings over the same regular-season games, one window a
// week shorter than the other.
#include "season/rpi_moves.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/postseason/rpi.hpp"
#include "engine/schedule/calendar.hpp"
#include "engine/stage.hpp"
#include "engine/who_won.hpp"
#include "lib/id_names.hpp"
#include "store/game_row.hpp"

namespace tp {

// Reads the year's finished regular-season games once, sorts them into two nested windows, and
// ranks the programs over each, so both places come from the same method and the same rows. Each
// game enters a window twice, once from either side, and the win-loss tally relies on that. The
// command takes the year from the game row, calls the query and turns the moves into a JSON array
// without changing their order, so the sort by rank here is the order the caller sees.
Result<std::vector<RpiMove>> rpi_moves(Sql& db, std::int64_t year, std::int32_t week) {
    // Week 1 has no week before it to move from.
    if (week < 2 || week > kSeasonWeeks) return std::vector<RpiMove>{};
    // Both ends are exclusive. With seven days to a week, week 3 gives end 21 and prior_end 14:
    // games on days below 21 are read, and those below 14 also count for the earlier ranking.
    const std::int32_t end = kDaysPerWeek * week;
    const std::int32_t prior_end = end - kDaysPerWeek;

    Stmt s =
        TP_TRY(db.prepare("SELECT day, home_id, away_id, home_runs, away_runs FROM games "
                          "WHERE year = ?1 AND stage = ?3 AND day < ?2 AND home_runs IS NOT NULL"));
    // Values bind by parameter number, not by place in the text: ?2 is the end day and ?3 the
    // stage, though the query tests the stage first.
    TP_TRY(s.bind(year, end, Stage::Regular));
    std::vector<TeamGame> current;
    std::vector<TeamGame> prior;
    using Row = std::tuple<std::int32_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    while (TP_TRY(s.step())) {
        const auto [day, home, away, home_runs, away_runs] = TP_TRY(s.row<Row>());
        // A tie on the stored score goes to the away side, as in the records.
        const TeamGame home_side{home, away, home_won(home_runs, away_runs), true};
        const TeamGame away_side{away, home, !home_side.won, false};
        current.push_back(home_side);
        current.push_back(away_side);
        if (day < prior_end) {
            prior.push_back(home_side);
            prior.push_back(away_side);
        }
    }
    const RankMap ranks = rpi_ranks(current);
    const RankMap prior_ranks = rpi_ranks(prior);

    std::unordered_map<std::int64_t, std::pair<std::uint32_t, std::uint32_t>> records;
    for (const TeamGame& g : current)
        ++(g.won ? records[g.team].first : records[g.team].second);

    const IdNames schools = TP_TRY(collect_id_names(db, "SELECT id, school FROM programs"));
    std::vector<RpiMove> out;
    for (const auto& [id, rank] : ranks) {
        const auto before = prior_ranks.find(id);
        const auto school = schools.find(id);
        // A skipped program keeps its place in the ranking, so the ranks in the list can have
        // gaps.
        if (before == prior_ranks.end() || school == schools.end()) continue;
        const auto [w, l] = records.at(id);
        out.push_back({id, school->second, w, l, static_cast<std::uint32_t>(rank),
                       static_cast<std::uint32_t>(before->second)});
    }
    // Ranks are distinct, so the order is complete.
    std::sort(out.begin(), out.end(),
              [](const RpiMove& a, const RpiMove& b) { return a.rank < b.rank; });
    return out;
}

json::Value rpi_move_json(const RpiMove& m) {
    json::Value v = json::Object{};
    v.add("program_id", m.program_id);
    v.add("school", m.school);
    v.add("w", m.w);
    v.add("l", m.l);
    v.add("rank", m.rank);
    v.add("prior", m.prior);
    return v;
}

Result<json::Value> rpi_moves_command(OpenSave& save, std::int32_t week) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    json::Array out;
    for (const RpiMove& m : TP_TRY(rpi_moves(save.conn, game.year, week)))
        out.push_back(rpi_move_json(m));
    return json::Value(std::move(out));
}

}  // namespace tp
