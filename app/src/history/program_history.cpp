// A program's seasons with their class ranks.
#include "history/program_history.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "recruiting/signing/class_ranks.hpp"

namespace tp {

Result<std::vector<SeasonRow>> program_season_rows(Sql& db, std::int64_t program_id) {
    std::vector<SeasonRow> rows = TP_TRY(load_season_rows(db, SeasonRowsOf::Program, program_id));
    // A year's classes are ranked once, however many rows share the year.
    std::map<std::int64_t, std::unordered_map<std::int64_t, std::int64_t>> ranks;
    for (SeasonRow& r : rows) {
        auto it = ranks.find(r.year);
        if (it == ranks.end())
            // A year without a ranked class ranks nobody.
            it = ranks
                     .emplace(r.year,
                              TP_TRY(rank_recruiting_classes(db, r.year))
                                  .value_or(std::unordered_map<std::int64_t, std::int64_t>{}))
                     .first;
        if (const auto rank = it->second.find(program_id); rank != it->second.end())
            r.class_rank = static_cast<std::uint64_t>(rank->second);
    }
    std::ranges::stable_sort(
        rows, [](const SeasonRow& a, const SeasonRow& b) { return a.year > b.year; });
    return rows;
}

Result<json::Value> program_history_command(OpenSave& save, std::int64_t program_id) {
    return season_rows_json(TP_TRY(program_season_rows(save.conn, program_id)));
}

}  // namespace tp
