// The read-write connection to one save file: opening it, the pragmas every
// save connection runs with (write-ahead log, synchronous NORMAL, foreign
// keys, the busy timeout), and raising its schema to the current version one
// migration at a time. Listing saves opens its own read-only connections and
// runs none of this; what a save holds and how it is repaired live elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "lib/db.hpp"
#include "store/migrations.hpp"

namespace tp {

// Opens (creating if missing) the save file at `path`, sets the connection
// up and migrates it to the current version. The file is never deleted or
// renamed; on failure the connection is closed before the error returns.
Result<Db> open_save_connection(const std::filesystem::path& path);

// The same with an explicit migration list, so a test can hand it a list
// whose Nth script fails.
Result<Db> open_save_connection(const std::filesystem::path& path,
                                std::span<const MigrationScript> scripts);

Result<void> enable_foreign_keys(Sql& db);

// A private in-memory copy of an open save, taken with the online backup and
// given foreign keys; it is already at the save's version, so nothing migrates.
Result<Db> copy_save_to_memory(const Db& save);

// Hands the file's free pages back to the disk, shrinking it at the next
// checkpoint; a save made before the page map does nothing. Inside the
// caller's transaction.
Result<void> release_free_pages(Sql& db);

// The file's PRAGMA user_version.
Result<std::int64_t> schema_version(Sql& db);

// Runs every script whose number is above the file's version, in order, each
// in its own transaction that also records its number as the version. A
// failing script is rolled back and leaves the file at the version before it.
Result<void> run_migrations(Db& db, std::span<const MigrationScript> scripts);

}  // namespace tp
