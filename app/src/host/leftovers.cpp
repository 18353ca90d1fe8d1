/*
 * Hands paths under the data folder to four sweeps, one for each kind of leftover: two for single
 * files' temporaries, one for saves and one for the library. Nothing is reported back to the
 * caller.
 */
#include "host/leftovers.hpp"

#include "host/settings.hpp"
#include "platform/files.hpp"
#include "universes/universes.hpp"
#include "year/saves.hpp"

namespace tp {

namespace {

// Written, like the settings, beside itself under `temporary_beside` names.
constexpr std::string_view kAchievementsFileName = "achievements.json";

}  // namespace

void remove_interrupted_writes(const std::filesystem::path& data_folder) {
    remove_temporaries_of(data_folder / kSettingsFileName);
    remove_temporaries_of(data_folder / kAchievementsFileName);
    remove_creation_leftovers(data_folder / "saves");
    remove_library_leftovers(universes_folder(data_folder));
}

}  // namespace tp
