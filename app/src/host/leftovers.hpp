// Start-up's sweep of what interrupted writes left in the data folder: the
// temporaries of settings.json and achievements.json, half-built saves and
// the library's hidden folders. None of it is ever listed or read, but it
// would pile up. Run only while the data folder is held, since a running
// game's writes in progress look the same.
#pragma once

#include <filesystem>

namespace tp {

void remove_interrupted_writes(const std::filesystem::path& data_folder);

}  // namespace tp
