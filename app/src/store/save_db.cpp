// Opening a save connection and running the migrations.
#include "store/save_db.hpp"

#include <fmt/format.h>

namespace tp {

namespace {

Result<void> run_migration(Db& db, const MigrationScript& script) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(db.exec(script.sql));
    // Inside the transaction, so the version moves only with the script's work.
    TP_TRY(db.exec(fmt::format("PRAGMA user_version = {}", script.number)));
    return tx.commit();
}

}  // namespace

Result<void> enable_foreign_keys(Sql& db) {
    return db.exec("PRAGMA foreign_keys = 1");
}

Result<Db> copy_save_to_memory(const Db& save) {
    Db copy = TP_TRY(save.backup_to_memory());
    TP_TRY(enable_foreign_keys(copy));
    return copy;
}

Result<void> release_free_pages(Sql& db) {
    return db.exec("PRAGMA incremental_vacuum");
}

Result<std::int64_t> schema_version(Sql& db) {
    return db.one<std::int64_t>("PRAGMA user_version");
}

Result<void> run_migrations(Db& db, std::span<const MigrationScript> scripts) {
    const std::int64_t version = TP_TRY(schema_version(db));
    for (const MigrationScript& script : scripts) {
        if (script.number <= version) continue;
        TP_TRY(run_migration(db, script));
    }
    return {};
}

Result<Db> open_save_connection(const std::filesystem::path& path) {
    return open_save_connection(path, migration_scripts());
}

Result<Db> open_save_connection(const std::filesystem::path& path,
                                std::span<const MigrationScript> scripts) {
    // Extended result codes and the 5000 ms busy timeout come with the open.
    Db db = TP_TRY(Db::open(path, OpenMode::ReadWrite));
    // The first statement on the file: one that is not a database fails here.
    // A new file keeps a map of its pages, so that the space a closed year's
    // pruned box lines leave can be handed back to the disk; it can only be
    // chosen before the first page is written. Older saves go on without it.
    if (TP_TRY(db.one<std::int64_t>("PRAGMA page_count")) == 0)
        TP_TRY(db.exec("PRAGMA auto_vacuum = INCREMENTAL"));
    TP_TRY(db.exec("PRAGMA journal_mode = WAL"));
    TP_TRY(db.exec("PRAGMA synchronous = NORMAL"));
    // A season's box lines and their index outgrow the default 2 MB page
    // cache; with less room the pages go out to the log and are read back
    // within the same move. 16 MB holds a season's writes with room to spare.
    TP_TRY(db.exec("PRAGMA cache_size = -16384"));
    TP_TRY(enable_foreign_keys(db));
    // A file from a later program (version above ours) is used as it is.
    if (TP_TRY(schema_version(db)) >= kSchemaVersion) return db;
    TP_TRY(run_migrations(db, scripts));
    return db;
}

}  // namespace tp
