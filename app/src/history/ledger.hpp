// The league's all-time table: one line per program with a closed season,
// its record, titles, trips and best finish, best first. Reads only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "history/season_history.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct LedgerRow {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;  // of its earliest closed season
    std::uint32_t seasons = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t titles = 0;
    std::uint32_t finals = 0;
    std::uint32_t omaha = 0;          // reached the final site
    std::uint32_t tourneys = 0;       // national tournament appearances
    std::uint32_t conf_titles = 0;    // first in the conference standings
    std::uint32_t conf_tourneys = 0;  // conference tournaments won
    Finish best = Finish::None;
    std::int64_t best_year = 0;  // the latest year of the best finish
    std::optional<std::int64_t> last_title;
    std::int64_t prestige = 0;
    std::int64_t prestige_start = 0;  // entering its earliest closed season

    friend bool operator==(const LedgerRow&, const LedgerRow&) = default;
};

// The table from what has been read, in its order.
std::vector<LedgerRow> build_program_ledger(
    std::vector<ClosedSeason> seasons, const std::vector<ConferenceChampion>& champions,
    const std::vector<std::pair<std::int64_t, std::int64_t>>& prestige_now);

Result<std::vector<LedgerRow>> program_ledger(Sql& db);

json::Value ledger_row_json(const LedgerRow& row);

Result<json::Value> program_ledger_command(OpenSave& save);

}  // namespace tp
