// The save migrations as compiled into the program: the numbered SQL scripts
// of app/migrations, in order, embedded at build time. Script N raises a save
// from version N - 1 to N. Running them belongs to the save connection.
#pragma once

#include <span>
#include <string_view>

namespace tp {

// The schema version a fully migrated save reports in PRAGMA user_version.
inline constexpr int kSchemaVersion = 66;

struct MigrationScript {
    int number = 0;
    std::string_view name;  // the file's name without number and extension
    std::string_view sql;   // a batch of statements with comments
};

// Every migration, ordered by number from 1.
std::span<const MigrationScript> migration_scripts();

}  // namespace tp
