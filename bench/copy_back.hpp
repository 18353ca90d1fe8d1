// Benchmarks that need a save of many seasons play one and copy its rows back
// in time: the statement that copies one table's rows of a year `?1` years
// earlier (`?2` is the year copied).
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "lib/db.hpp"

namespace tp::bench {

// Whether the copies keep the table's `id` column or take new row ids.
enum class RowIds { Copied, New };

inline Result<std::string> copy_back_sql(Sql& db, std::string_view table,
                                         RowIds ids = RowIds::Copied) {
    const auto columns = TP_TRY(db.all<std::string>(
        fmt::format("SELECT name FROM pragma_table_info('{}') ORDER BY cid", table)));
    std::string names;
    std::string values;
    for (const std::string& c : columns) {
        if (ids == RowIds::New && c == "id") continue;
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += c;
        values += c == "year" ? "year - ?1" : c;
    }
    return fmt::format("INSERT INTO {0} ({1}) SELECT {2} FROM {0} WHERE year = ?2", table, names,
                       values);
}

}  // namespace tp::bench
