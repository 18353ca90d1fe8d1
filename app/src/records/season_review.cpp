// The season review's rows in their order.
#include "records/season_review.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>

#include "store/game_row.hpp"

namespace tp {

// Loads a year's season rows, sorts them into the review's order and, for the command, gives those
// of the game's current year as JSON.
void sort_season_review(std::vector<SeasonRow>& rows) {
    auto key = [](const SeasonRow& r) {
        return std::tuple(-static_cast<int>(r.finish), !r.rpi_rank.has_value(),
                          r.rpi_rank.value_or(std::numeric_limits<std::uint32_t>::max()),
                          std::string_view(r.school), r.program_id);
    };
    // Tuples compare ascending, so the finish is negated to bring the highest value first, and
    // false before true puts ranked programs ahead of unranked ones.
    std::ranges::stable_sort(
        rows, [&](const SeasonRow& a, const SeasonRow& b) { return key(a) < key(b); });
}

Result<std::vector<SeasonRow>> season_review(Sql& db, std::int64_t year) {
    std::vector<SeasonRow> rows = TP_TRY(load_season_rows(db, SeasonRowsOf::Year, year));
    sort_season_review(rows);
    return rows;
}

Result<json::Value> season_review_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return season_rows_json(TP_TRY(season_review(save.conn, game.year)));
}

}  // namespace tp
