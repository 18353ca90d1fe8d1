#include "previews/rankings.hpp"

#include <algorithm>
#include <compare>

#include "engine/rounding.hpp"
#include "lib/id_values.hpp"
#include "previews/team_strength.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

constexpr std::string_view kYearRanked =
    "SELECT EXISTS (SELECT 1 FROM preseason_rankings WHERE year = ?1)";
constexpr std::string_view kPrestige = "SELECT id, prestige FROM programs";
constexpr std::string_view kInsert =
    "INSERT INTO preseason_rankings (year, program_id, rank, power, lineup, defense, rotation, "
    "bullpen)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

// A point of prestige above or below the middle is worth this much power in
// the order, never in the stored power.
constexpr std::int64_t kPrestigeMiddle = 50;
constexpr double kPrestigeWeight = 0.04;

}  // namespace

std::int64_t stored_tenths(double points) {
    return round_saturating(points * 10.0);
}

void sort_candidates(std::vector<RankingCandidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const RankingCandidate& a, const RankingCandidate& b) {
                         const auto c = std::strong_order(a.poll_score, b.poll_score);
                         if (c != 0) return c > 0;
                         return a.program_id < b.program_id;
                     });
}

Result<void> ensure_preseason_rankings(Db& db) {
    // 1-3. Only a preseason whose year has no row yet.
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::Preseason) return {};
    if (TP_TRY(db.one<bool>(kYearRanked, game.year))) return {};

    // 4-5. Prestige and every program as its staff fields it.
    Stmt prestige_rows = TP_TRY(db.prepare(kPrestige));
    const auto prestige = TP_TRY(collect_id_values(prestige_rows));
    const UnitsMap units = TP_TRY(team_strengths(db, std::nullopt));

    // 6-7. Power, poll score and the order.
    std::vector<RankingCandidate> candidates;
    candidates.reserve(units.size());
    for (const auto& [id, u] : units) {
        RankingCandidate c{id, u, team_power(u), 0.0};
        c.poll_score = c.power;
        if (const auto p = prestige.find(id); p != prestige.end())
            c.poll_score += static_cast<double>(p->second - kPrestigeMiddle) * kPrestigeWeight;
        candidates.push_back(c);
    }
    sort_candidates(candidates);

    // 8. The whole year or nothing: a failure part-way leaves the year
    // unranked, so the next open ranks it whole.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    // Another connection may have ranked the year since the check above.
    if (TP_TRY(w.one<bool>(kYearRanked, game.year))) return {};
    Stmt insert = TP_TRY(w.prepare(kInsert));
    std::int64_t rank = 0;
    for (const RankingCandidate& c : candidates) {
        insert.reset();
        TP_TRY(insert.bind(game.year, c.program_id, ++rank, stored_tenths(c.power),
                           stored_tenths(c.units.lineup), stored_tenths(c.units.defense),
                           stored_tenths(c.units.rotation), stored_tenths(c.units.bullpen)));
        TP_TRY(insert.run());
    }
    return tx.commit();
}

}  // namespace tp
