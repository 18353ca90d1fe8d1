// Box-line pruning.
#include "offseason/box_prune.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "world/staff.hpp"

namespace tp {

namespace {

// The games in id order from the year's first to its last, each with whether
// its lines go; `IS NOT` so that without a program every game of the year
// goes.
constexpr std::string_view kYearGames =
    "SELECT id, year = ?1 AND home_id IS NOT ?2 AND away_id IS NOT ?2 FROM games "
    "WHERE id BETWEEN (SELECT MIN(id) FROM games WHERE year = ?1) "
    "AND (SELECT MAX(id) FROM games WHERE year = ?1) ORDER BY id";

// One run of consecutive game ids whose lines all go.
constexpr std::string_view kPruneRun = "DELETE FROM {} WHERE game_id >= ?1 AND game_id <= ?2";

// A kept game has the user's program on one side, so the programs that keep
// lines of the year are his and those his program played.
constexpr std::string_view kPrunePlayerYears =
    "DELETE FROM player_box_years WHERE year = ?1 AND program_id IS NOT ?2 "
    "AND program_id NOT IN (SELECT away_id FROM games WHERE year = ?1 AND home_id IS ?2 "
    "UNION SELECT home_id FROM games WHERE year = ?1 AND away_id IS ?2)";

}  // namespace

Result<std::optional<std::int64_t>> user_season_program(Sql& db,
                                                        std::optional<std::int64_t> user_program_id,
                                                        std::int64_t year) {
    if (!user_program_id) return std::optional<std::int64_t>{};
    const auto coach = TP_TRY(head_coach_id(db, *user_program_id));
    if (!coach) return user_program_id;
    const auto evaluated = TP_TRY(db.maybe<std::int64_t>(
        "SELECT program_id FROM evaluations WHERE coach_id = ?1 AND year = ?2", *coach, year));
    return evaluated ? evaluated : user_program_id;
}

namespace {

// The runs of consecutive game ids whose lines go. A game that keeps its
// lines, another year's game or a missing id ends a run, so each run's key
// range holds the lines of its games and nothing else.
Result<std::vector<std::pair<std::int64_t, std::int64_t>>> pruned_runs(
    Sql& db, std::int64_t year, std::optional<std::int64_t> program) {
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    Stmt s = TP_TRY(db.prepare(kYearGames));
    TP_TRY(s.bind(year, program));
    bool open = false;
    while (TP_TRY(s.step())) {
        const std::int64_t id = TP_TRY(s.get<std::int64_t>(0));
        if (!TP_TRY(s.get<bool>(1))) {
            open = false;
        } else if (open && runs.back().second + 1 == id) {
            runs.back().second = id;
        } else {
            runs.emplace_back(id, id);
            open = true;
        }
    }
    return runs;
}

}  // namespace

// A year's lines are most of what the tables hold, and deleting them one
// by one from the player indexes cost more than the deletes themselves: the
// indexes are set aside and built again, as they were, over what is kept.
// The lines go by key ranges, a run of games at a time: one pass along the
// table's key with no list of games to look each one up in.
Result<void> prune_box_lines(Tx& db, std::int64_t year, std::optional<std::int64_t> program) {
    const auto runs = TP_TRY(pruned_runs(db, year, program));
    for (const std::string_view table : {"batting_lines", "pitching_lines"}) {
        const auto indexes = TP_TRY((db.all<std::tuple<std::string, std::string>>(
            "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 "
            "AND sql IS NOT NULL ORDER BY name",
            table)));
        for (const auto& [name, sql] : indexes)
            TP_TRY(db.exec(fmt::format("DROP INDEX \"{}\"", name)));
        Stmt prune = TP_TRY(db.prepare(fmt::format(fmt::runtime(kPruneRun), table)));
        for (const auto& [first, last] : runs) {
            prune.reset();
            TP_TRY(prune.bind(first, last));
            TP_TRY(prune.run());
        }
        for (const auto& [name, sql] : indexes)
            TP_TRY(db.exec(sql));
    }
    return db.execute(kPrunePlayerYears, year, program);
}

}  // namespace tp
