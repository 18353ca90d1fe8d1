// Past awards on open.
#include "records/award_repairs.hpp"

#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "records/coaches_of_year.hpp"
#include "records/season_awards.hpp"
#include "stats/season_lines.hpp"

namespace tp {

namespace {

// Every question walks a year index, one seek a year: a DISTINCT over
// every award and evaluation of a grown save cost every open a pass over
// the whole tables, for a save that almost always lacks nothing.
constexpr std::string_view kNextSeasonYear = "SELECT MIN(year) FROM player_seasons WHERE year > ?1";
constexpr std::string_view kNextAwardYear = "SELECT MIN(year) FROM awards WHERE year > ?1";
constexpr std::string_view kNextEvaluationYear =
    "SELECT MIN(year) FROM evaluations WHERE year > ?1";
constexpr std::string_view kHasFinalists =
    "SELECT EXISTS (SELECT 1 FROM award_finalists WHERE year = ?1)";
constexpr std::string_view kHasCoachAwards =
    "SELECT EXISTS (SELECT 1 FROM coach_awards WHERE year = ?1)";
// A year's position awards are written after its other awards, so the
// year's rows are asked from the last (the answer is the same from either
// end): from the first, each open stepped through every other award of
// every year to reach them.
constexpr std::string_view kHasPositionAwards =
    "SELECT COUNT(*) FROM (SELECT 1 FROM awards WHERE year = ?1 AND kind IN ('gold_glove', "
    "'silver_slugger') ORDER BY rowid DESC LIMIT 1)";

// The years for which `has` is false, in order.
Result<std::vector<std::int64_t>> years_without(Sql& db, std::span<const std::int64_t> years,
                                                std::string_view has) {
    std::vector<std::int64_t> out;
    Stmt ask = TP_TRY(db.prepare(has));
    for (const std::int64_t year : years) {
        ask.reset();
        TP_TRY(ask.bind(year));
        if (!TP_TRY(ask.step())) continue;
        if (!TP_TRY(ask.get<bool>(0))) out.push_back(year);
    }
    return out;
}

}  // namespace

Result<void> repair_past_awards(Db& db) {
    // 1. What is missing, all read before anything is written.
    const auto awarded_list = TP_TRY(years_along_index(db, kNextAwardYear));
    const std::set<std::int64_t> awarded(awarded_list.begin(), awarded_list.end());
    std::vector<std::int64_t> without_awards;
    for (const std::int64_t year : TP_TRY(years_along_index(db, kNextSeasonYear)))
        if (!awarded.contains(year)) without_awards.push_back(year);
    const auto without_finalists = TP_TRY(years_without(db, awarded_list, kHasFinalists));
    const auto without_coach_awards = TP_TRY(
        years_without(db, TP_TRY(years_along_index(db, kNextEvaluationYear)), kHasCoachAwards));
    const auto without_position_awards =
        TP_TRY(years_without(db, awarded_list, kHasPositionAwards));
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
