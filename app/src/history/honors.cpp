// A program's honours through the one awards query.
#include "history/honors.hpp"

#include "records/awards_query.hpp"

namespace tp {

Result<std::vector<AwardRow>> program_honors(Sql& db, std::int64_t program_id) {
    return awards_query(db, AwardTable::Awards, "a.program_id = ?1", program_id);
}

Result<json::Value> program_honors_command(OpenSave& save, std::int64_t program_id) {
    return award_rows_to_json(TP_TRY(program_honors(save.conn, program_id)));
}

}  // namespace tp
