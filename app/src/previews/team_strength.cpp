#include "previews/team_strength.hpp"

#include "lineup/cards.hpp"

namespace tp {

Result<UnitsMap> team_strengths(Sql& db, std::optional<std::int64_t> program) {
    // 1. Every roster in one read.
    const RosterMap rosters = TP_TRY(load_roster_players(db, std::nullopt));

    // 2. The staff's team of every program.
    UnitsMap out;
    for (const auto& [id, roster] : rosters)
        out.emplace(id, staff_units(roster));

    // 3. The named program's valid card replaces its staff's team.
    if (program) {
        const auto roster = rosters.find(*program);
        if (roster != rosters.end()) {
            const CheckedCardMap cards = TP_TRY(load_valid_cards(db, rosters));
            if (const auto card = cards.find(*program); card != cards.end())
                out[*program] = card_units(roster->second, card->second);
        }
    }
    return out;
}

}  // namespace tp
