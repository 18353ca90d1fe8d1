// Box-line pruning.
#include "offseason/box_prune.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <tuple>

#include "world/staff.hpp"

namespace tp {

namespace {

// `IS NOT` so that without a program every game of the year matches.
constexpr std::string_view kPruneLines =
    "DELETE FROM {} WHERE game_id IN (SELECT id FROM games WHERE year = ?1 "
    "AND home_id IS NOT ?2 AND away_id IS NOT ?2)";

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

// A year's lines are most of what the tables hold, and deleting them one
// by one from the player indexes cost more than the deletes themselves: the
// indexes are set aside and built again, as they were, over what is kept.
Result<void> prune_box_lines(Tx& db, std::int64_t year, std::optional<std::int64_t> program) {
    for (const std::string_view table : {"batting_lines", "pitching_lines"}) {
        const auto indexes = TP_TRY((db.all<std::tuple<std::string, std::string>>(
            "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 "
            "AND sql IS NOT NULL ORDER BY name",
            table)));
        for (const auto& [name, sql] : indexes)
            TP_TRY(db.exec(fmt::format("DROP INDEX \"{}\"", name)));
        TP_TRY(db.execute(fmt::format(fmt::runtime(kPruneLines), table), year, program));
        for (const auto& [name, sql] : indexes)
            TP_TRY(db.exec(sql));
    }
    return db.execute(kPrunePlayerYears, year, program);
}

}  // namespace tp
