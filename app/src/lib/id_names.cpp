// Gathering names by id.
#include "lib/id_names.hpp"

#include <tuple>

namespace tp {

Result<IdNames> collect_id_names(Sql& db, std::string_view sql) {
    Stmt s = TP_TRY(db.prepare(sql));
    IdNames out;
    while (TP_TRY(s.step())) {
        // The extra parentheses keep the comma between the template arguments from being read as a
        // separator of macro arguments.
        auto [id, name] = TP_TRY((s.row<std::tuple<std::int64_t, std::string>>()));
        out.insert_or_assign(id, std::move(name));
    }
    return out;
}

}  // namespace tp
