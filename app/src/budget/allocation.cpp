// Allocations of the year's books.
#include "budget/allocation.hpp"

#include <tuple>

#include "budget/budget_view.hpp"
#include "store/game_row.hpp"

namespace tp {

// Stores a program's two amounts for a year and settles the difference between the new and old
// totals with its reserves. The refusals come before the first UPDATE, so a refused call has
// written nothing; if the second UPDATE fails, the caller's transaction must undo the first. The
// forecast command only computes effects from the amounts, while the set command runs this
// operation through budget_decision, which hands it the transaction, program and year.
Result<void> apply_allocation(Tx& db, std::int64_t program_id, std::int64_t year,
                              std::int64_t development, std::int64_t recruiting) {
    // 1. Amounts before anything is read.
    if (development < 0 || recruiting < 0)
        return std::unexpected(Error::fixed("amounts can't be negative"));
    // 2-3. What the books hold now.
    using Amounts = std::tuple<std::int64_t, std::int64_t>;
    const auto old = TP_TRY(db.maybe<Amounts>(
        "SELECT development, recruiting FROM budgets WHERE program_id = ?1 AND year = ?2",
        program_id, year));
    // Without this stop the budgets UPDATE would match no row while the reserves still paid.
    if (!old) return std::unexpected(Error::fixed("the books aren't open"));
    const auto [old_development, old_recruiting] = *old;
    // Amounts past the integer's range are past any reserves too.
    std::int64_t asked = 0;
    if (__builtin_add_overflow(development, recruiting, &asked))
        return std::unexpected(Error::fixed("not enough in reserves"));
    // Going from 300 and 200 to 400 and 250 gives 150 to pay; going down to 100 and 100 gives
    // -300.
    const std::int64_t change = asked - (old_development + old_recruiting);
    // 4-5. An increase needs the money; a cut or no change always goes through.
    const auto reserves =
        TP_TRY(db.one<std::int64_t>("SELECT reserves FROM programs WHERE id = ?1", program_id));
    // The sign test matters when reserves are negative: with -50 in reserves, a cut of 20 would
    // otherwise be refused, as -20 is more than -50.
    if (change > 0 && change > reserves)
        return std::unexpected(Error::fixed("not enough in reserves"));
    // 6-7. The books and the reserves together.
    TP_TRY(db.execute(
        "UPDATE budgets SET development = ?1, recruiting = ?2 WHERE program_id = ?3 AND year = ?4",
        development, recruiting, program_id, year));
    // Subtracting a negative change pays the money back, so a cut needs no branch.
    return db.execute("UPDATE programs SET reserves = reserves - ?1 WHERE id = ?2", change,
                      program_id);
}

json::Value allocation_effects_json(const AllocationEffects& e) {
    json::Value v = json::Object{};
    v.add("development_input", e.development_input);
    v.add("bonus_pitches", e.bonus_pitches);
    v.add("bonus_scouts", e.bonus_scouts);
    return v;
}

Result<json::Value> allocation_forecast_command(std::int64_t development, std::int64_t recruiting) {
    return allocation_effects_json(allocation_effects(development, recruiting));
}

Result<json::Value> set_allocation_command(OpenSave& save, std::int64_t development,
                                           std::int64_t recruiting) {
    return budget_decision(save, [&](Tx& tx, std::int64_t program, std::int64_t year) {
        return apply_allocation(tx, program, year, development, recruiting);
    });
}

}  // namespace tp
