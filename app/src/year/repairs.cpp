// The repairs, in order.
#include "year/repairs.hpp"

#include <bit>
#include <tuple>

#include "engine/rng.hpp"
#include "engine/world/generation.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rivalries.hpp"
#include "legacy/rushmore_model.hpp"
#include "previews/rankings.hpp"
#include "records/award_repairs.hpp"
#include "records/record_tops.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/week/warm_up.hpp"
#include "recruiting/world/class_opening.hpp"
#include "season/schedule_store.hpp"
#include "store/universe_json.hpp"
#include "world/program_finances.hpp"
#include "world/world.hpp"

namespace tp {
namespace {

// A head coach without a hire year has been in his job up to this long.
constexpr std::uint32_t kMaxTenureYears = 12;

// 1. A save without programs gets the built-in world; programs from before
// colours existed get the neutral pair.
Result<void> repair_world_or_colors(Db& db) {
    if (!TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM programs)"))) {
        const auto [seed, year] = TP_TRY((db.one<std::tuple<std::int64_t, std::int32_t>>(
            "SELECT seed, year FROM game WHERE id = 1")));
        TP_TRY(create_world(db, std::bit_cast<std::uint64_t>(seed), year, default_universe()));
        return warm_up_world(db, std::bit_cast<std::uint64_t>(seed), year);
    }
    return db.execute(
        "UPDATE programs SET primary_color = ?1, secondary_color = ?2 WHERE primary_color IS NULL",
        kNeutralPrimary, kNeutralSecondary);
}

// 3. Head coaches get a hire year: the user's from the first season, the
// others drawn from the seed and their id, so every run gives the same.
Result<void> repair_head_tenures(Sql& db) {
    if (!TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM coaches WHERE role = ?1 AND "
                             "program_id IS NOT NULL AND hired_year IS NULL)",
                             CoachRole::Head)))
        return {};
    const auto [seed, year, user_program] =
        TP_TRY((db.one<std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>>>(
            "SELECT seed, year, user_program_id FROM game WHERE id = 1")));
    const auto first_season =
        TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MIN(year), ?1) FROM seasons", year));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto heads =
        TP_TRY(db.all<Row>("SELECT c.id, c.program_id, p.prestige FROM coaches c "
                           "JOIN programs p ON p.id = c.program_id "
                           "WHERE c.role = ?1 AND c.hired_year IS NULL",
                           CoachRole::Head));
    for (const auto& [coach, program, prestige] : heads) {
        std::int64_t hired = first_season;
        if (program != user_program) {
            Rng rng = rng_from_key(
                seed_hash({std::bit_cast<std::uint64_t>(seed), kSaltRepairs, key_input(coach)}));
            hired = year - rng_range(rng, 0, kMaxTenureYears);
        }
        TP_TRY(db.execute("UPDATE coaches SET hired_year = ?1, hire_prestige = ?2 WHERE id = ?3",
                          hired, prestige, coach));
    }
    return {};
}

// 4. A class whose recruits got stars but no ranks gets its ranks.
Result<void> repair_recruit_ranks(Db& db) {
    const auto [seed, year] = TP_TRY((db.one<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT seed, year FROM game WHERE id = 1")));
    if (!TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM players WHERE hs_class = ?1 AND stars "
                             "IS NOT NULL AND national_rank IS NULL)",
                             year)))
        return {};
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(store_recruit_ranks(tx.writes(), std::bit_cast<std::uint64_t>(seed), year));
    return tx.commit();
}

}  // namespace

Result<void> repair_save(Db& db) {
    TP_TRY(repair_world_or_colors(db));
    // 2. Finances; nothing once any facility exists.
    TP_TRY(seed_program_finances(db));
    TP_TRY(repair_head_tenures(db));
    TP_TRY(repair_recruit_ranks(db));
    // 5. Awards of seasons closed before the game had them.
    TP_TRY(repair_past_awards(db));
    // 6. Mount Rushmore and rivalries of a save from before they existed.
    TP_TRY(backfill_rushmore(db));
    TP_TRY(settle_rushmore_careers(db));
    TP_TRY(fill_rushmore_nation_head(db));
    TP_TRY(fill_missing_rivalry_years(db));
    TP_TRY(backfill_rivalries(db));
    // 7. The record book's kept leaders of a save from before they were kept.
    TP_TRY(fill_record_tops(db));
    // 8. The ranks of the classes signed before they were kept.
    TP_TRY(fill_kept_class_ranks(db));
    return {};
}

Result<void> ensure_year_made(Db& db) {
    TP_TRY(ensure_schedule(db));
    // Like the schedule, made only when the year has none.
    return ensure_preseason_rankings(db);
}

}  // namespace tp
