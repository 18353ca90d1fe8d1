// Every conference of the league before and after the closed season (its
// members, mean prestige, payout per school and rank) with how its members
// fared in the postseason, and one program's conference revenue: what its
// conference will pay at the next budget and what its books booked last.
// Read only. The payout formula and the conference order are the engine's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct ConferenceSummaryRow {
    std::int64_t conference_id = 0;
    std::string conference;  // abbreviation
    std::string name;
    std::int64_t members_before = 0;
    std::int64_t members = 0;
    std::optional<double> prestige_before;
    std::optional<double> prestige;
    std::optional<std::int64_t> payout_before;
    std::optional<std::int64_t> payout;
    std::optional<std::uint32_t> rank_before;
    std::optional<std::uint32_t> rank;
    std::uint32_t bids = 0;   // regional or deeper
    std::uint32_t omaha = 0;  // the final eight or deeper
    Finish best_finish = Finish::None;
};

// The season of the game row's year against the league as it stands now.
Result<std::vector<ConferenceSummaryRow>> conference_summary(Sql& db);

struct RevenueReview {
    std::int64_t conference_id = 0;
    std::string conference;
    std::string name;
    std::int64_t members = 0;
    double average_prestige = 0.0;
    std::optional<double> starting_average_prestige;  // only when every member played the season
    std::int64_t projected_payout = 0;
    std::optional<std::int64_t> previous_payout;  // the program's books of the year before
};

// None when the program played no season in the game row's year.
Result<std::optional<RevenueReview>> conference_revenue_review(Sql& db, std::int64_t program_id);

json::Value conference_summary_json(const std::vector<ConferenceSummaryRow>& rows);
json::Value revenue_review_json(const std::optional<RevenueReview>& review);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> conference_summary_command(OpenSave& save);
Result<json::Value> conference_revenue_review_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
