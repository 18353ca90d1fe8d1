// The temporaries' names, the rename that never replaces, and the data
// folder's lock.
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/folder_lock.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;

using Files = testing::DataFolderTest;

// Checks the file helpers that safe writing rests on: telling a temporary's name from its
// neighbours, renaming without overwriting, and locking the data folder. The name checks mostly
// work on plain strings, while the other tests act on real files under root_.
TEST(TemporaryNames, are_told_apart_from_other_names_beside_the_file) {
    struct Case {
        std::string_view name;
        bool temporary;
    };
    // A temporary is the full file name, two numbers joined by a dash, and .tmp at the very end;
    // each false case breaks one part of that.
    const Case cases[] = {
        {"settings.json.4242-0.tmp", true},
        {"settings.json.1-17.tmp", true},
        {"settings.json", false},
        {"settings.json.tmp", false},
        {"settings.json.bak", false},
        {"settings.json.4242.tmp", false},
        {"settings.json.a-1.tmp", false},
        {"settings.json.4242-0.tmp.old", false},
        {"achievements.json.4242-0.tmp", false},
        {"xsettings.json.4242-0.tmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_temporary_of(c.name, "settings.json"), c.temporary) << c.name;
    const auto made = temporary_beside("/data/settings.json");
    EXPECT_EQ(made.parent_path(), "/data");
    EXPECT_TRUE(is_temporary_of(made.filename().string(), "settings.json")) << made;
    // A second call for the same file must give another name, or two writers would share one
    // temporary.
    EXPECT_NE(temporary_beside("/data/settings.json"), made);
}

TEST_F(Files, a_rename_never_replaces_a_file_or_a_folder) {
    write(root_ / "new", "new");
    write(root_ / "taken", "old");
    fs::create_directories(root_ / "folder");
    for (const char* target : {"taken", "folder"}) {
        auto moved = rename_no_replace(root_ / "new", root_ / target);
        ASSERT_FALSE(moved) << target;
        // EEXIST tells a taken target from other failures, and a folder counts as taken just like
        // a file.
        EXPECT_EQ(moved.error(), EEXIST) << target;
    }
    EXPECT_EQ(read(root_ / "taken"), "old");
    ASSERT_TRUE(rename_no_replace(root_ / "new", root_ / "free"));
    EXPECT_EQ(read(root_ / "free"), "new");
    EXPECT_FALSE(fs::exists(root_ / "new"));
}

TEST_F(Files, the_folder_lock_is_held_by_one_at_a_time_and_freed_with_its_holder) {
    const fs::path data = root_ / "data";
    {
        auto first = FolderLock::take(data);
        ASSERT_TRUE(first);
        EXPECT_TRUE(fs::is_regular_file(data / kLockFileName));
        auto second = FolderLock::take(data);
        ASSERT_FALSE(second);
        // held separates a lock someone else has from a folder that could not be used.
        EXPECT_TRUE(second.error().held);
        // Moved, the lock is still held.
        FolderLock moved = std::move(*first);
        // The moved lock lives until the block ends, which is why the take after the block
        // succeeds.
        EXPECT_FALSE(FolderLock::take(data));
    }
    EXPECT_TRUE(FolderLock::take(data));
    // Where the folder cannot be made, the failure says why.
    write(root_ / "file", "x");
    // A plain file stands where the parent folder should be, so the folder cannot be created.
    auto refused = FolderLock::take(root_ / "file" / "data");
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().held);
    EXPECT_TRUE(refused.error().error);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
