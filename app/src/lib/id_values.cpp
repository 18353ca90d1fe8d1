/*
 * Drains a two-column integer query into a map, stopping at the first error.
 */
#include "lib/id_values.hpp"

namespace tp {

Result<IdValues> collect_id_values(Stmt& rows) {
    IdValues out;
    while (TP_TRY(rows.step()))
        out.insert_or_assign(TP_TRY(rows.get<std::int64_t>(0)), TP_TRY(rows.get<std::int64_t>(1)));
    return out;
}

}  // namespace tp
