// A program's honours through the one awards query.
#include "history/honors.hpp"

#include "records/awards_query.hpp"

namespace tp {

Result<std::vector<AwardRow>> program_honors(Sql& db, std::int64_t program_id) {
    // Its rows count only the fielding lines of their own program.
    const AwardLookups lookups =
        TP_TRY(load_award_lookups_of(db, FieldingFilter{std::nullopt, program_id, std::nullopt}));
    Stmt rows = TP_TRY(db.prepare(award_query_sql(AwardTable::Awards, "a.program_id = ?1")));
    TP_TRY(rows.bind(program_id));
    return read_award_rows(rows, lookups);
}

Result<json::Value> program_honors_command(OpenSave& save, std::int64_t program_id) {
    return award_rows_to_json(TP_TRY(program_honors(save.conn, program_id)));
}

}  // namespace tp
