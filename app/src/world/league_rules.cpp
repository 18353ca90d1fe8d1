// Reading and changing the league's rules from the interface.
#include "world/league_rules.hpp"

#include "store/game_row.hpp"
#include "store/rules.hpp"
#include "world/league.hpp"

namespace tp {

// Serves the league's rules to the interface and stores changes to them. A change passes the phase
// check and the validation before any transaction opens, so a refusal writes nothing. Then the
// merged rules are written, the league is read back through the same transaction, and that reading
// is returned after the commit.
Result<json::Value> set_league_rules(Db& db, const Rules& sent) {
    GameRow game = TP_TRY(load_game_row(db));
    if (!league_editable(game.phase))
        return std::unexpected(Error::fixed("the league can change in the offseason"));
    auto programs = TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM programs"));
    if (auto refused = validate_league_rules(sent, static_cast<std::uint64_t>(programs)))
        return std::unexpected(Error::message(*refused));
    Rules stored = TP_TRY(load_rules(db));
    // Starts from the sent rules, so a field other than the two restored below takes its new
    // value.
    Rules next = sent;
    next.coach_firing = stored.coach_firing;
    next.promotion = stored.promotion;
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(store_rules(tx.writes(), next));
    // Read before the commit: stored rules are never answered as a failure.
    json::Value answer = league_json(TP_TRY(load_league(tx.writes())));
    TP_TRY(tx.commit());
    return answer;
}

Result<json::Value> league_rules_command(OpenSave& save) {
    return rules_value(TP_TRY(load_rules(save.conn)));
}

Result<json::Value> set_league_rules_command(OpenSave& save, Rules rules) {
    return set_league_rules(save.conn, rules);
}

}  // namespace tp
