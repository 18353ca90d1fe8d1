// Helpers for tests of save files: a scratch folder, saves built at an
// earlier schema version, and a dump of the schema to compare files by.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "lib/db.hpp"
#include "store/save_db.hpp"

namespace tp::test {

// A folder of its own per test, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                fmt::format("tp-save-test-{:08x}{:08x}", rd(), rd());
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path file(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A connection to `path` raised to `version` with the real migrations, as an
// older program would have left the file.
inline Db save_at_version(const std::filesystem::path& path, int version) {
    auto db = Db::open(path, OpenMode::ReadWrite);
    if (!db) throw std::runtime_error(db.error().text());
    // The settings the program always gave its saves.
    EXPECT_TRUE(db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"));
    EXPECT_TRUE(enable_foreign_keys(*db));
    auto r = run_migrations(*db, migration_scripts().first(static_cast<std::size_t>(version)));
    EXPECT_TRUE(r) << r.error().text();
    return std::move(*db);
}

inline Db memory_save() {
    auto db = Db::open_memory();
    if (!db) throw std::runtime_error(db.error().text());
    EXPECT_TRUE(enable_foreign_keys(*db));
    auto r = run_migrations(*db, migration_scripts());
    EXPECT_TRUE(r) << r.error().text();
    return std::move(*db);
}

inline void exec_ok(Db& db, std::string_view sql) {
    auto r = db.exec(sql);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

using SchemaRow = std::tuple<std::string, std::string, std::string, std::optional<std::string>>;

// Every table and index with its SQL, by type and name.
inline std::vector<SchemaRow> schema_of(Db& db) {
    auto rows = db.all<SchemaRow>(
        "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<SchemaRow>{};
}

inline std::string error_text(const auto& r) {
    return r ? std::string("ok") : r.error().text();
}

}  // namespace tp::test
