// The start-up sweep over a data folder holding what interrupted writes of
// every kind left, beside the files that must stay.
#include "host/leftovers.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;

using Leftovers = testing::DataFolderTest;

TEST_F(Leftovers, the_sweep_removes_only_what_interrupted_writes_left) {
    // Several of these come close to a leftover's name: ".mine.tmp-notes" has the marker but no
    // numbers after it, ".notes" is merely hidden, and "-wal" beside a real save belongs to that
    // save.
    const std::set<std::string> kept = {
        "settings.json",
        "settings.json.bak",
        "achievements.json",
        "saves/spring-2027.sqlite",
        "saves/spring-2027.sqlite-wal",
        "saves/.notes",
        "universes/mine/programs.csv",
        "universes/.mine.tmp-notes/readme",
        "logs/app.log",
    };
    // Each name carries a marker and two numbers joined by a dash. The database's side files and
    // whole folders have to go too.
    const std::set<std::string> left = {
        "settings.json.4242-0.tmp",
        "achievements.json.4242-1.tmp",
        "saves/.spring-2027.creating-4242-0",
        "saves/.spring-2027.creating-4242-0-wal",
        "saves/.spring-2027.creating-4242-0-shm",
        "universes/.mine.tmp-4242-0/programs.csv",
        "universes/.old.del-4242-2/universe.json",
    };
    for (const auto& names : {kept, left})
        for (const std::string& name : names)
            write(root_ / name, "x");

    remove_interrupted_writes(root_);

    // Only regular files are gathered, so an emptied folder would go unseen here; the last check
    // looks for one by name.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), root_).string());
    EXPECT_EQ(files, kept);
    EXPECT_FALSE(fs::exists(root_ / "universes" / ".mine.tmp-4242-0"));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
