// A program's honours through the one awards query.
#include "history/honors.hpp"

#include "records/awards_query.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// A pass over the awards, not a walk of the player index with a lookup each.
constexpr std::string_view kHonoredPlayers =
    "SELECT DISTINCT player_id FROM awards NOT INDEXED WHERE program_id = ?1 ORDER BY player_id";

}  // namespace

Result<std::vector<AwardRow>> program_honors(Sql& db, std::int64_t program_id) {
    // Only the honoured players' fielding lines: each row counts those of its
    // own program and year, and reading every line of the program's history
    // grew with the years.
    AwardLookups lookups;
    const std::int64_t open_year = TP_TRY(load_game_row(db)).year;
    lookups.contexts = TP_TRY(recent_league_totals(db, open_year));
    const std::vector<std::int64_t> players =
        TP_TRY(db.all<std::int64_t>(kHonoredPlayers, program_id));
    lookups.fielding = TP_TRY(players_fielding_lines(db, players, open_year, lookups.contexts));
    Stmt rows = TP_TRY(db.prepare(award_query_sql(AwardTable::Awards, "a.program_id = ?1")));
    TP_TRY(rows.bind(program_id));
    return read_award_rows(rows, lookups);
}

Result<json::Value> program_honors_command(OpenSave& save, std::int64_t program_id) {
    return award_rows_to_json(TP_TRY(program_honors(save.conn, program_id)));
}

}  // namespace tp
