// Seeding program finances. One generator from the save's seed serves every
// program in id order (its five facilities, its persona, then its boosters),
// so the same save always opens with the same money.
#include "world/program_finances.hpp"

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/finance/facilities.hpp"
#include "engine/finance/finances.hpp"
#include "engine/world/generation.hpp"
#include "engine/world/world_data.hpp"
#include "world/boosters.hpp"

namespace tp {

// Fills in facilities, persona, reserves, boosters and coach salaries for a whole save in one
// transaction. The facilities table doubles as the done mark: it is checked first, and its rows
// commit together with everything else, so a seeding that fails part way leaves no mark and can
// run again. One generator passes through the programs in turn, which makes the order of draws
// part of the result.
Result<void> seed_program_finances(Db& db) {
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM facilities)"))) return {};

    using GameRow = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>>;
    const auto [seed, year, user_program] =
        TP_TRY(db.one<GameRow>("SELECT seed, year, user_program_id FROM game WHERE id = 1"));
    // The bits of the signed column are kept as they are, so a negative seed works too: -1 becomes
    // 18446744073709551615.
    Rng rng = finances_rng(std::bit_cast<std::uint64_t>(seed));
    const WorldData world = load_world_data();

    using ProgramRow = std::tuple<std::int64_t, std::int64_t, std::string>;
    // The order by id fixes which draws a program gets; another order would give the same save
    // other money.
    const auto programs =
        TP_TRY(db.all<ProgramRow>("SELECT id, prestige, state FROM programs ORDER BY id"));

    auto tx = TP_TRY(Transaction::begin(db));
    for (const auto& [id, prestige, state] : programs) {
        std::array<FacilityLevel, kFacilityKindCount> facilities;
        for (std::size_t k = 0; k < kFacilityKinds.size(); ++k) {
            const FacilityKind kind = kFacilityKinds[k];
            const SeededFacility f = seed_facility(prestige, year, rng);
            facilities[k] = {kind, f.level};
            TP_TRY(
                db.execute("INSERT INTO facilities (program_id, kind, level, opened_year) "
                           "VALUES (?1, ?2, ?3, ?4)",
                           id, facility_word(kind), int{f.level}, f.opened_year));
        }
        // Drawn after the facilities and before the boosters; moving a draw shifts the later ones,
        // in this program and the next.
        const Persona persona = draw_persona(rng);
        TP_TRY(db.execute("UPDATE programs SET persona = ?1, reserves = ?2 WHERE id = ?3",
                          persona_text(persona), opening_reserves(prestige), id));
        for (std::int64_t b = 0; b < opening_booster_count(prestige); ++b)
            TP_TRY(generate_booster(db, world, id, prestige, state, facilities, year, rng));
    }

    // Every coach of the save, read before any is paid.
    using CoachRow = std::tuple<std::int64_t, double, CoachRole>;
    // Dividing by 3.0 keeps the fraction: ratings of 70, 65 and 61 give 65.33, where whole
    // division would give 65.
    const auto coaches = TP_TRY(db.all<CoachRow>(
        "SELECT id, (recruiting + scouting + development) / 3.0, role FROM coaches"));
    for (const auto& [id, mean, role] : coaches) {
        const auto salary = coach_salary(mean, role);
        TP_TRY(db.execute("UPDATE coaches SET salary = ?1 WHERE id = ?2", salary, id));
    }
    // The user's own head coach draws no salary.
    if (user_program)
        TP_TRY(db.execute("UPDATE coaches SET salary = 0 WHERE program_id = ?1 AND role = ?2",
                          *user_program, CoachRole::Head));
    return tx.commit();
}

}  // namespace tp
