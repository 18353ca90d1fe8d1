// Past awards on open.
#include "records/award_repairs.hpp"

#include <set>
#include <string_view>
#include <vector>

#include "records/coaches_of_year.hpp"
#include "records/season_awards.hpp"
#include "stats/season_lines.hpp"

namespace tp {

namespace {

// Walked along the season lines' year index: a DISTINCT over every line of a
// grown save cost every open a pass over the whole table.
constexpr std::string_view kNextSeasonYear = "SELECT MIN(year) FROM player_seasons WHERE year > ?1";
constexpr std::string_view kAwardedYears = "SELECT DISTINCT year FROM awards";
constexpr std::string_view kWithoutFinalists =
    "SELECT DISTINCT year FROM awards "
    "WHERE year NOT IN (SELECT DISTINCT year FROM award_finalists) ORDER BY year";
constexpr std::string_view kWithoutCoachAwards =
    "SELECT DISTINCT year FROM evaluations "
    "WHERE year NOT IN (SELECT DISTINCT year FROM coach_awards) ORDER BY year";
constexpr std::string_view kWithoutPositionAwards =
    "SELECT DISTINCT year FROM awards "
    "WHERE year NOT IN (SELECT year FROM awards WHERE kind IN ('gold_glove', 'silver_slugger')) "
    "ORDER BY year";

}  // namespace

Result<void> repair_past_awards(Db& db) {
    // 1. What is missing, all read before anything is written.
    const auto awarded_list = TP_TRY(db.all<std::int64_t>(kAwardedYears));
    const std::set<std::int64_t> awarded(awarded_list.begin(), awarded_list.end());
    std::vector<std::int64_t> without_awards;
    for (const std::int64_t year : TP_TRY(years_along_index(db, kNextSeasonYear)))
        if (!awarded.contains(year)) without_awards.push_back(year);
    const auto without_finalists = TP_TRY(db.all<std::int64_t>(kWithoutFinalists));
    const auto without_coach_awards = TP_TRY(db.all<std::int64_t>(kWithoutCoachAwards));
    const auto without_position_awards = TP_TRY(db.all<std::int64_t>(kWithoutPositionAwards));
    if (without_awards.empty() && without_finalists.empty() && without_coach_awards.empty() &&
        without_position_awards.empty())
        return {};

    // 2. The work, in one transaction.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    for (const std::int64_t year : without_awards)
        TP_TRY(close_awards(w, year));
    for (const std::int64_t year : without_finalists)
        TP_TRY(choose_finalists(w, year, TP_TRY(award_candidates(w, year))));
    for (const std::int64_t year : without_coach_awards)
        TP_TRY(close_coach_awards(w, year));
    for (const std::int64_t year : without_position_awards)
        TP_TRY(insert_awards(w, year, select_awards(TP_TRY(award_candidates(w, year)))));
    return tx.commit();
}

}  // namespace tp
