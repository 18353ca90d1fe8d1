/*
 * Replaces or clears a program's rows in two tables and answers the lineup view rebuilt from them.
 * A save loads the roster and runs both checks before it touches a table; delete, insert, view and
 * commit then follow in one transaction. A reset takes the same path without the checks and the
 * insert. The suggested depth chart only reads: it resolves the given order against the roster and
 * writes nothing. The commands find the user's program first and turn the result into JSON.
 */
#include "lineup/save_card.hpp"

#include <algorithm>
#include <string_view>

#include "engine/sim/manager.hpp"
#include "lineup/card_json.hpp"

namespace tp {

namespace {

constexpr std::uint8_t kMaxSavedRestLine = 100;

Error save_refusal(std::string_view text) {
    return Error::fixed(text);
}

// Extracting the map node lets the roster be moved out instead of copied. A program without an
// entry becomes the "no roster" refusal, which both callers pass on before they do anything else.
Result<TeamRoster> roster_of(Sql& db, std::int64_t program_id) {
    RosterMap rosters = TP_TRY(load_roster_players(db, program_id));
    auto node = rosters.extract(program_id);
    if (!node) return std::unexpected(save_refusal("no roster"));
    return std::move(node.mapped());
}

// Opens no transaction itself: the two deletes stand or fall together because save_lineup and
// reset_lineup call it inside theirs.
Result<void> delete_card(Sql& db, std::int64_t program_id) {
    TP_TRY(db.execute("DELETE FROM lineup_cards WHERE program_id = ?1", program_id));
    TP_TRY(db.execute("DELETE FROM depth_charts WHERE program_id = ?1", program_id));
    return {};
}

// Only adds rows, so the old ones must be gone. Slots count from 0 in card order: the leadoff
// hitter is slot 0, the ninth slot 8. Closer and setup get one row at slot 0, or none.
Result<void> insert_card(Sql& db, std::int64_t program_id, const Card& card) {
    constexpr std::string_view kInsertRow =
        "INSERT INTO lineup_cards (program_id, kind, slot, player_id, position) "
        "VALUES (?1, ?2, ?3, ?4, ?5)";
    const std::optional<std::string_view> no_position;
    for (std::size_t i = 0; i < card.order.size(); ++i)
        TP_TRY(db.execute(kInsertRow, program_id, "order", static_cast<std::int64_t>(i),
                          card.order[i].player_id,
                          std::optional(position_text(card.order[i].position))));
    for (std::size_t i = 0; i < card.rotation.size(); ++i)
        TP_TRY(db.execute(kInsertRow, program_id, "rotation", static_cast<std::int64_t>(i),
                          card.rotation[i], no_position));
    if (card.closer)
        TP_TRY(db.execute(kInsertRow, program_id, "closer", 0, *card.closer, no_position));
    if (card.setup)
        TP_TRY(db.execute(kInsertRow, program_id, "setup", 0, *card.setup, no_position));
    for (const Depth& d : card.depth)
        TP_TRY(
            db.execute("INSERT INTO depth_charts (program_id, position, player_id, rest_below) "
                       "VALUES (?1, ?2, ?3, ?4)",
                       program_id, position_text(d.position), d.backup,
                       static_cast<std::int64_t>(d.rest_below)));
    return {};
}

}  // namespace

Result<void> check_depth_chart(const Card& card, const TeamRoster& roster) {
    const auto in_order = [&](auto&& pred) {
        return std::any_of(card.order.begin(), card.order.end(), pred);
    };
    for (std::size_t i = 0; i < card.depth.size(); ++i) {
        const Depth& d = card.depth[i];
        if (!in_order([&](const Slot& s) { return s.position == d.position; }))
            return std::unexpected(
                save_refusal("the depth chart has a spot that isn't in the lineup"));
        // The search ends before the current entry, so an entry never matches itself. With SS at
        // places 1 and 4, the one at 4 is refused; for the first entry the range is empty.
        const auto earlier = card.depth.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::any_of(card.depth.begin(), earlier,
                        [&](const Depth& e) { return e.position == d.position; }))
            return std::unexpected(save_refusal("a spot can only have one backup"));
        if (d.rest_below > kMaxSavedRestLine)
            return std::unexpected(save_refusal("rest lines run from 0 to 100"));
        // An entry may go without a backup. It has already met the spot, duplicate and rest line
        // rules; the two below need an id.
        if (!d.backup) continue;
        if (std::none_of(roster.hitters.begin(), roster.hitters.end(),
                         [&](const Hitter& h) { return h.id == *d.backup; }))
            return std::unexpected(save_refusal("a backup isn't on the roster"));
        if (in_order([&](const Slot& s) { return s.player_id == *d.backup; }))
            return std::unexpected(save_refusal("a backup can't also start"));
    }
    return {};
}

Result<LineupModel> save_lineup(Db& db, std::int64_t program_id, const Card& card) {
    const TeamRoster roster = TP_TRY(roster_of(db, program_id));
    TP_TRY(check_card(card, roster));
    TP_TRY(check_depth_chart(card, roster));

    // The view is built before the commit: a save that cannot answer leaves
    // the old card in place rather than reporting a failure it did not have.
    Transaction tx = TP_TRY(Transaction::begin(db));
    // Deleting comes first because the insert only adds. The view is read over the same
    // connection, so it sees the new rows before they are committed.
    TP_TRY(delete_card(db, program_id));
    TP_TRY(insert_card(db, program_id, card));
    LineupModel model = TP_TRY(build_lineup_model(db, program_id));
    TP_TRY(tx.commit());
    return model;
}

// A program without rostered players fails with "no roster" while the view is built, before the
// commit, so its stored rows stay.
Result<LineupModel> reset_lineup(Db& db, std::int64_t program_id) {
    // Both tables go together, so a failure never leaves half a card behind.
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(delete_card(db, program_id));
    LineupModel model = TP_TRY(build_lineup_model(db, program_id));
    TP_TRY(tx.commit());
    return model;
}

Result<std::vector<Depth>> auto_depth(Sql& db, std::int64_t program_id,
                                      const std::vector<Slot>& order) {
    const TeamRoster roster = TP_TRY(roster_of(db, program_id));
    // The resolved order names hitters by their place in roster.hitters, so the chart and
    // depth_ids must be given that same list in the same order, or the ids would belong to other
    // players.
    const Lineup lineup = TP_TRY(resolve_order(order, roster));
    return depth_ids(auto_depth_chart(roster.hitters, lineup), roster.hitters);
}

Result<json::Value> save_lineup_command(OpenSave& save, Card card) {
    const std::int64_t program = TP_TRY(user_program(save.conn));
    const LineupModel model = TP_TRY(save_lineup(save.conn, program, card));
    return lineup_model_json(model);
}

Result<json::Value> reset_lineup_command(OpenSave& save) {
    const std::int64_t program = TP_TRY(user_program(save.conn));
    const LineupModel model = TP_TRY(reset_lineup(save.conn, program));
    return lineup_model_json(model);
}

Result<json::Value> auto_depth_command(OpenSave& save, std::vector<Slot> order) {
    const std::int64_t program = TP_TRY(user_program(save.conn));
    const std::vector<Depth> depth = TP_TRY(auto_depth(save.conn, program, order));
    return depth_chart_json(depth);
}

}  // namespace tp
