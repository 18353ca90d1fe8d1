/*
 * Makes a program's offers to change conference and later carries one out. At a season's close one
 * path checks the rules, the title and the time since the last move, prices a single exit fee and
 * stores a row for each invite the engine picks. The other path takes an open row, confirms that
 * both programs still sit where the row implies, and trades them in one transaction. The two meet
 * through the conference_invites table, which holds the old conference, the swap partner and the
 * status between them.
 */
#include "conferences/invites.hpp"

#include <algorithm>
#include <tuple>

#include "engine/finance/conference_payout.hpp"
#include "engine/rounding.hpp"
#include "store/offer_status.hpp"
#include "store/rules.hpp"

namespace tp {
namespace {

// Seasons a program stays put after changing conference before it may be
// invited again.
constexpr std::int64_t kSeasonsBetweenMoves = 5;
// A double, so that dividing a payout by it keeps the fraction that rounding needs.
constexpr double kExitFeeStep = 5000.0;

constexpr std::string_view kWonConference =
    "SELECT conf_rank = 1 FROM seasons WHERE program_id = ?1 AND year = ?2";
// The null test makes a season without a recorded conference read as not moved, instead of leaving
// the comparison null.
constexpr std::string_view kMovedSinceSeason =
    "SELECT s.conference_id IS NOT NULL AND s.conference_id != p.conference_id\n"
    "FROM seasons s JOIN programs p ON p.id = s.program_id WHERE s.program_id = ?1 AND s.year = ?2";
// Pairs each season with the next and keeps the earlier year: 2030 in one conference and 2031 in
// another gives 2030. A null conference on either side drops the pair.
constexpr std::string_view kLastMove =
    "SELECT MAX(a.year) FROM seasons a JOIN seasons b ON b.program_id = a.program_id AND b.year = "
    "a.year + 1\nWHERE a.program_id = ?1 AND a.conference_id != b.conference_id";
// The order by id gives the engine the same input order on every call.
constexpr std::string_view kInvitePrograms =
    "SELECT id, conference_id, prestige, lat, lon FROM programs ORDER BY id";
// No status is named, so a new invite takes the column's default.
constexpr std::string_view kInsertInvite =
    "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
    "swap_id, exit_fee)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6)";

constexpr std::string_view kInvite =
    "SELECT from_conference_id, swap_id, status FROM conference_invites\n"
    "WHERE year = ?1 AND program_id = ?2 AND conference_id = ?3";
constexpr std::string_view kConferenceOf = "SELECT conference_id FROM programs WHERE id = ?1";
constexpr std::string_view kMoveProgram = "UPDATE programs SET conference_id = ?1 WHERE id = ?2";
// One statement settles the year: the row for the chosen conference gets ?3 and the others ?4.
// Rows no longer open keep the status they have.
constexpr std::string_view kCloseInvites =
    "UPDATE conference_invites SET status = CASE WHEN conference_id = ?2 THEN ?3 ELSE ?4 END\n"
    "WHERE year = ?1 AND status = ?5";

// The present conference's payout, U included, to the nearest 5,000.
std::int64_t exit_fee(const std::vector<InviteProgram>& programs, std::int64_t conference_id) {
    double sum = 0.0;
    std::int64_t members = 0;
    for (const InviteProgram& p : programs) {
        if (p.conference_id != conference_id) continue;
        sum += static_cast<double>(p.prestige);
        ++members;
    }
    // The floor of 1 turns a conference without members into a mean of 0 instead of a division by
    // zero.
    const double mean = sum / static_cast<double>(std::max<std::int64_t>(members, 1));
    const double payout = static_cast<double>(conference_payout(mean));
    // A payout of 1,234,000 is 246.8 steps, which rounds to 247 and gives a fee of 1,235,000.
    return static_cast<std::int64_t>(kExitFeeStep) * round_saturating(payout / kExitFeeStep);
}

}  // namespace

Result<bool> won_conference(Sql& db, std::int64_t program_id, std::int64_t year) {
    return TP_TRY(db.maybe<bool>(kWonConference, program_id, year)).value_or(false);
}

Result<std::optional<std::int64_t>> last_conference_move(Sql& db, std::int64_t program_id,
                                                         std::int64_t year) {
    // Checked first because the paired query needs a following season, and a move made after
    // `year` was played has none yet.
    if (TP_TRY(db.maybe<bool>(kMovedSinceSeason, program_id, year)).value_or(false))
        return std::optional<std::int64_t>(year);
    // MAX over no rows still returns one row holding null, hence `one` with an optional inside:
    // null means no move was found.
    return TP_TRY(db.one<std::optional<std::int64_t>>(kLastMove, program_id));
}

Result<std::vector<InviteProgram>> load_invite_programs(Sql& db) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, double, double>;
    std::vector<InviteProgram> out;
    for (const auto& [id, conference, prestige, lat, lon] : TP_TRY(db.all<Row>(kInvitePrograms)))
        out.push_back({id, conference, prestige, lat, lon});
    return out;
}

// Each gate that fails returns success with nothing written, and the caller's transaction decides
// when the rows are committed. With a last move of 2030, the years through 2034 are refused and
// 2035 is the first to pass, since 2035 - 2030 reaches the 5 seasons.
Result<void> make_conference_invites(Tx& tx, const GameRow& game, std::int64_t user_program) {
    const std::int64_t year = game.year;
    // 1. Only in a league of fixed conferences that sends invites.
    const Rules rules = TP_TRY(load_rules(tx));
    if (rules.promotion != 0 || !rules.conference_invites) return {};
    // 2. Only a conference champion.
    if (!TP_TRY(won_conference(tx, user_program, year))) return {};
    // 3. Not while it is still settling in after a move.
    if (const auto moved = TP_TRY(last_conference_move(tx, user_program, year));
        moved && year - *moved < kSeasonsBetweenMoves)
        return {};
    // 4. The league as the choice sees it.
    const auto programs = TP_TRY(load_invite_programs(tx));
    const auto me = std::find_if(programs.begin(), programs.end(),
                                 [&](const InviteProgram& p) { return p.id == user_program; });
    // Without the program in the list there is no present conference to price or record, and `me`
    // could not be dereferenced below.
    if (me == programs.end()) return {};
    // 5. One fee for every invite of the year.
    const std::int64_t fee = exit_fee(programs, me->conference_id);
    // 6-7. The invites, best first.
    for (const Invite& invite : find_conference_invites(programs, user_program))
        TP_TRY(tx.execute(kInsertInvite, year, user_program, invite.conference_id,
                          me->conference_id, invite.swap_id, fee));
    return {};
}

Result<void> accept_invite(Db& db, std::int64_t conference_id, const BeforeCommit& then) {
    // 1. Guards, in order; none of them writes.
    const GameRow game = TP_TRY(load_game_row(db));
    if (game.phase != Phase::PostseasonWrap)
        return std::unexpected(Error::fixed("invites are taken during Season Review"));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t user = *game.user_program_id;
    using Invite = std::tuple<std::int64_t, std::int64_t, OfferStatus>;
    const auto invite = TP_TRY(db.maybe<Invite>(kInvite, game.year, user, conference_id));
    // A missing invite and one already settled get the same refusal. The row is dereferenced just
    // after this, so the check has to come first.
    if (!invite || std::get<2>(*invite) != OfferStatus::Open)
        return std::unexpected(Error::fixed("that invite isn't open"));
    const auto [from, swap, status] = *invite;
    const auto user_now = TP_TRY(db.maybe<std::int64_t>(kConferenceOf, user));
    const auto swap_now = TP_TRY(db.maybe<std::int64_t>(kConferenceOf, swap));
    // An unknown program gives an empty optional, which differs from any id and is refused too.
    // Without this check a stale invite could pull a program out of a conference it joined later.
    if (user_now != from || swap_now != conference_id)
        return std::unexpected(Error::fixed("the league has changed since that invite"));

    // 2. The trade, whole or not at all.
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    // Each conference loses one member and gains one, so both keep their size. `from` was read
    // before the writes, so the second update doesn't depend on the first.
    TP_TRY(w.execute(kMoveProgram, conference_id, user));
    TP_TRY(w.execute(kMoveProgram, from, swap));
    TP_TRY(w.execute(kCloseInvites, game.year, conference_id, OfferStatus::Accepted,
                     OfferStatus::Declined, OfferStatus::Open));
    // The caller's step runs inside the same transaction, after the trade, and its error returns
    // before commit is reached.
    if (then) TP_TRY(then(w));
    return tx.commit();
}

}  // namespace tp
