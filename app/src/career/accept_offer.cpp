// The refusals come before anything is written, in the order a player meets
// them: the phase, the program, the offer, then a save that has lost the
// user's coach.
#include "career/accept_offer.hpp"

#include "store/game_row.hpp"
#include "store/offer_status.hpp"
#include "world/staff.hpp"

namespace tp {

Result<void> accept_offer(Db& db, std::int64_t program_id, const BeforeCommit& then) {
    // 1. Guards, in order; none of them writes.
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::PostseasonWrap)
        return std::unexpected(Error::fixed("offers are taken during Season Review"));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t old_program = *game.user_program_id;
    const auto status = TP_TRY(
        db.maybe<OfferStatus>("SELECT status FROM job_offers WHERE year = ?1 AND program_id = ?2",
                              game.year, program_id));
    if (status != OfferStatus::Open) return std::unexpected(Error::fixed("that offer isn't open"));
    const auto coach = TP_TRY(head_coach_id(db, old_program));
    if (!coach) return std::unexpected(Error::damaged("your program has no head coach"));

    // 2. The move, whole or not at all.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    const std::int64_t prestige =
        TP_TRY(w.one<std::int64_t>("SELECT prestige FROM programs WHERE id = ?1", program_id));
    // His first season there is the next one.
    TP_TRY(w.execute(
        "UPDATE coaches SET program_id = ?1, hired_year = ?2, hire_prestige = ?3 WHERE id = ?4",
        program_id, game.year + 1, prestige, *coach));
    TP_TRY(w.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", program_id));
    // Both programs go back to their staffs' cards and charts.
    TP_TRY(w.execute("DELETE FROM lineup_cards WHERE program_id IN (?1, ?2)", old_program,
                     program_id));
    TP_TRY(w.execute("DELETE FROM depth_charts WHERE program_id IN (?1, ?2)", old_program,
                     program_id));
    TP_TRY(w.execute("DELETE FROM recruit_favorites"));
    TP_TRY(w.execute(
        "UPDATE job_offers SET status = CASE WHEN program_id = ?2 THEN ?3 ELSE ?4 "
        "END\nWHERE year = ?1 AND status = ?5",
        game.year, program_id, OfferStatus::Accepted, OfferStatus::Declined, OfferStatus::Open));
    TP_TRY(w.execute("UPDATE conference_invites SET status = ?2 WHERE year = ?1 AND status = ?3",
                     game.year, OfferStatus::Declined, OfferStatus::Open));
    if (then) TP_TRY(then(w));
    return tx.commit();
}

}  // namespace tp
