// Saves with a game row and, when asked, a whole world written into them, and
// a dump of every table to compare saves by.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/universe_json.hpp"
#include "support/save_test_support.hpp"
#include "world/world.hpp"

namespace tp::test {

// The seed is unsigned and SQLite integers are signed, so bit_cast keeps the 64 bits: a seed of
// 2^64 - 1 is stored as -1. ASSERT_TRUE leaves this helper only; the caller carries on after a
// failed insert.
inline void insert_game_row(Db& db, std::uint64_t seed, std::int64_t year = 2027,
                            std::string_view phase = "preseason") {
    auto r = db.execute(
        "INSERT INTO game (id, name, seed, created_at, year, phase) "
        "VALUES (1, 'Test', ?1, '2027-01-01 00:00:00', ?2, ?3)",
        std::bit_cast<std::int64_t>(seed), year, phase);
    ASSERT_TRUE(r) << r.error().text();
}

// Built on the first call and shared for the rest of the process, so it must stay const.
inline const Universe& builtin() {
    static const Universe u = default_universe();
    return u;
}

// A save in memory holding the world of `universe`.
inline Db world_save(std::uint64_t seed, const Universe& universe = builtin(),
                     std::int32_t year = 2027) {
    Db db = memory_save();
    insert_game_row(db, seed, year);
    auto r = create_world(db, seed, year, universe);
    // ASSERT_TRUE needs a void function, so a failure is only recorded here and the save is
    // returned as it stands.
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

// Every row of every table as text (reals by their bits), sorted per table.
inline std::map<std::string, std::vector<std::string>> dump_tables(Db& db) {
    std::map<std::string, std::vector<std::string>> out;
    // The filter leaves out SQLite's own bookkeeping tables.
    auto tables = db.all<std::string>(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!tables) {
        ADD_FAILURE() << tables.error().text();
        return out;
    }
    for (const std::string& table : *tables) {
        auto s = db.prepare(fmt::format("SELECT * FROM \"{}\"", table));
        if (!s) {
            ADD_FAILURE() << s.error().text();
            return out;
        }
        // Indexing makes the entry before a row is read, so an empty table still appears in the
        // dump and differs from a missing one.
        auto& rows = out[table];
        while (*s->step()) {
            std::string row;
            sqlite3_stmt* h = s->handle();
            for (int c = 0; c < sqlite3_column_count(h); ++c) {
                switch (sqlite3_column_type(h, c)) {
                    case SQLITE_NULL:
                        row += "NULL|";
                        break;
                    case SQLITE_INTEGER:
                        row += fmt::format("{}|", sqlite3_column_int64(h, c));
                        break;
                    case SQLITE_FLOAT:
                        // The bit pattern tells apart reals that print alike, and 0.0 from -0.0;
                        // 1.0 becomes r3ff0000000000000.
                        row += fmt::format(
                            "r{:x}|", std::bit_cast<std::uint64_t>(sqlite3_column_double(h, c)));
                        break;
                    default:
                        row += fmt::format(
                            "'{}'|", reinterpret_cast<const char*>(sqlite3_column_text(h, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        // A SELECT without ORDER BY promises no order, so rows are sorted before two saves are
        // compared.
        std::sort(rows.begin(), rows.end());
    }
    return out;
}

}  // namespace tp::test
