// The standings odds: each program's chance to win or share its conference
// title, to make the national field and to reach the last national round,
// with the opening line during the regular season. Regular-season lines are
// kept in the save until the next result changes the count of results; the
// preseason projects afresh on every request and stores nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "previews/projection_runner.hpp"

namespace tp {

struct StandingsOdds {
    double conf_title = 0.0;
    double field = 0.0;
    double cws = 0.0;

    friend bool operator==(const StandingsOdds&, const StandingsOdds&) = default;
};

struct OddsRow {
    std::int64_t program_id = 0;
    StandingsOdds now;
    std::optional<StandingsOdds> opening;
};

using OddsMap = std::map<std::int64_t, StandingsOdds>;

// The opening line is stored as played = -1.
inline constexpr std::int64_t kOpeningLine = -1;

Result<OddsMap> load_cached_odds(Sql& db, std::int64_t year, std::int64_t played);
// Replaces every earlier year's lines and the year's current line, in one
// transaction: a failure leaves the table as it was.
Result<void> store_cached_odds(Db& db, std::int64_t year, std::int64_t played, const OddsMap& odds);

// A projection, counted for the tests of the cache.
using ProjectionSeam = std::function<void()>;

// None outside the preseason and the regular season; rows by program id.
Result<std::optional<std::vector<OddsRow>>> standings_odds(
    Db& db, const ParallelFor& parallel_for = serial_for, const ProjectionSeam& projected = {});

json::Value odds_json(const std::optional<std::vector<OddsRow>>& rows);

Result<json::Value> standings_odds_command(OpenSave& save);

}  // namespace tp
