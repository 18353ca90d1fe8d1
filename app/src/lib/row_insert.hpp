// Inserting many rows several to a statement. A statement run costs about
// as much as the rows it writes, so batches of one table's rows go through
// a few multi-row inserts from the connection's statement cache. Rows are
// written in the order given, so their ids are what one insert each gives.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"

namespace tp {

// Rows a statement, largest first; the last is 1 so any count fits.
inline constexpr std::array<std::size_t, 3> kInsertChunkRows = {16, 4, 1};

// `head` ("INSERT INTO t (a, b) VALUES ") followed by `rows` groups of
// `columns` parameters.
inline std::string chunk_insert_sql(std::string_view head, int columns, std::size_t rows) {
    std::string row = "(?";
    for (int c = 1; c < columns; ++c)
        row += ",?";
    row += ")";
    std::string sql(head);
    sql.reserve(head.size() + rows * (row.size() + 1));
    for (std::size_t r = 0; r < rows; ++r) {
        if (r > 0) sql += ",";
        sql += row;
    }
    return sql;
}

// A table's multi-row inserts, one statement a size of `rows` (largest
// first, the last 1), built once where the same insert runs again and again.
struct ChunkInserts {
    std::vector<std::size_t> rows;
    std::vector<std::string> by_size;
    ChunkInserts(std::string_view head, int columns,
                 std::span<const std::size_t> chunk_rows = kInsertChunkRows)
        : rows(chunk_rows.begin(), chunk_rows.end()) {
        for (const std::size_t n : rows)
            by_size.push_back(chunk_insert_sql(head, columns, n));
    }
};

// Writes `rows` in order through the largest statements that fit;
// `bind_row(stmt, first_parameter, row)` binds one row's `columns` values.
template <class Row, class BindRow>
Result<void> insert_in_chunks(Sql& db, const ChunkInserts& sql, int columns,
                              std::span<const Row> rows, BindRow bind_row) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < sql.rows.size(); ++i) {
        const std::size_t chunk = sql.rows[i];
        if (rows.size() - next < chunk) continue;
        Stmt s = TP_TRY(db.prepare(sql.by_size[i]));
        while (rows.size() - next >= chunk) {
            s.reset();
            for (std::size_t k = 0; k < chunk; ++k)
                TP_TRY(bind_row(s, static_cast<int>(k) * columns + 1, rows[next + k]));
            TP_TRY(s.run());
            next += chunk;
        }
    }
    return {};
}

template <class Row, class BindRow>
Result<void> insert_in_chunks(Sql& db, std::string_view head, int columns,
                              std::span<const Row> rows, BindRow bind_row) {
    return insert_in_chunks(db, ChunkInserts(head, columns), columns, rows, bind_row);
}

}  // namespace tp
