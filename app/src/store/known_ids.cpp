// Checks of the ids a read command is handed.
#include "store/known_ids.hpp"

#include <optional>
#include <tuple>

namespace tp {

Result<void> require_program(Sql& db, std::int64_t program_id) {
    if (!TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM programs WHERE id = ?1)", program_id)))
        return std::unexpected(Error::fixed(kNoSuchProgram));
    return {};
}

Result<void> require_season_year(Sql& db, std::int64_t year) {
    // The first season is the oldest year any program's season or any game
    // names; a new save has only the game row's own year.
    constexpr std::string_view kSeasonSpan =
        "SELECT MIN(first, now), now FROM (SELECT "
        "COALESCE((SELECT MIN(y) FROM (SELECT MIN(year) AS y FROM seasons "
        "UNION ALL SELECT MIN(year) FROM games)), (SELECT year FROM game WHERE id = 1)) AS first, "
        "(SELECT year FROM game WHERE id = 1) AS now)";
    using Span = std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>>;
    const auto [first, now] = TP_TRY(db.one<Span>(kSeasonSpan));
    if (!first || !now || year < *first || year > *now)
        return std::unexpected(Error::fixed(kNoSuchSeason));
    return {};
}

}  // namespace tp
