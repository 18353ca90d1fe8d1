// Signatures of a save's world: a hash of every row of each table a new
// world fills, table by table, so one line shows whether the generation
// changed and which table it moved. The benchmarks that make worlds print
// the players' hash; the golden tests hold every table's to a recorded value.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/db.hpp"

namespace tp::signature {

// What create_world writes, with the opening finances.
inline constexpr std::array<std::string_view, 6> kWorldTables = {
    "conferences", "programs", "coaches", "players", "facilities", "boosters"};

// FNV-1a over every value of every row in id order, each value with its
// kind, reals by their bits; 0 for a table that cannot be read.
inline std::uint64_t table_hash(Db& db, std::string_view table) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 0x100000001b3ULL;
    };
    // A table without row ids is read in the order of its primary key.
    sqlite3_stmt* stmt = nullptr;
    for (const char* order : {" ORDER BY rowid", ""}) {
        const std::string sql = fmt::format("SELECT * FROM {}{}", table, order);
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) break;
    }
    if (stmt == nullptr) return 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const int kind = sqlite3_column_type(stmt, c);
            mix(&kind, sizeof kind);
            if (kind == SQLITE_NULL) continue;
            if (kind == SQLITE_FLOAT) {
                const double value = sqlite3_column_double(stmt, c);
                mix(&value, sizeof value);
                continue;
            }
            const unsigned char* text = sqlite3_column_text(stmt, c);
            mix(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
        }
    }
    sqlite3_finalize(stmt);
    return h;
}

struct TableHash {
    std::string_view table;
    std::uint64_t hash = 0;
};

inline std::vector<TableHash> world_signature(Db& db) {
    std::vector<TableHash> out;
    for (std::string_view table : kWorldTables)
        out.push_back({table, table_hash(db, table)});
    return out;
}

// The benchmarks' label: "players 0123456789abcdef".
inline std::string player_signature(Db& db) {
    return fmt::format("players {:016x}", table_hash(db, "players"));
}

}  // namespace tp::signature
