// Box-line pruning.
#include "offseason/box_prune.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "world/staff.hpp"

namespace tp {

namespace {

// `IS NOT` so that without a program every game of the year matches.
constexpr std::string_view kPruneLines =
    "DELETE FROM {} WHERE game_id IN (SELECT id FROM games WHERE year = ?1 "
    "AND home_id IS NOT ?2 AND away_id IS NOT ?2)";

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

Result<void> prune_box_lines(Tx& db, std::int64_t year, std::optional<std::int64_t> program) {
    for (const std::string_view table : {"batting_lines", "pitching_lines"})
        TP_TRY(db.execute(fmt::format(fmt::runtime(kPruneLines), table), year, program));
    return {};
}

}  // namespace tp
