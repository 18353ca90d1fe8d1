/*
 * Checks the start of a run: the key for invoke calls, and the claim on the data folder with the
 * move from the earlier one. A start goes through claim_data_dir, which locks the folder and
 * brings an earlier one into place, and then setup_hook, after which the data folder is set and
 * stored full screen is applied. The lock lasts as long as the claim does, so a test that needs
 * two runs at once must keep the first claim alive. The move happens only while the data folder
 * doesn't exist, so tests create it beforehand only when they want no move.
 */
#include "host/startup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <map>
#include <set>

#include "lib/log.hpp"
#include "support/shell_fakes.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(InvokeKey, z85_matches_the_published_vector) {
    // Z85 turns four bytes into five characters, so these eight bytes give ten.
    const std::array<std::uint8_t, 8> hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    EXPECT_EQ(z85_encode(hello), "HelloWorld");
    EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
    // The four bytes are read as one big-endian number, 4294967295. In base 85 its digits are 82,
    // 23, 54, 12 and 0, which the alphabet in the next test maps to "%nSc0".
    EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
    EXPECT_EQ(z85_encode(std::span<const std::uint8_t>{}), "");
}

TEST(InvokeKey, every_key_is_new_and_twenty_z85_characters) {
    const std::string alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    std::set<std::string> seen;
    // Twenty characters hold sixteen bytes. The set drops repeats, so a final size of 20 shows
    // that no two keys were equal.
    for (int i = 0; i < 20; ++i) {
        auto key = make_invoke_key();
        ASSERT_TRUE(key) << key.error();
        EXPECT_EQ(key->size(), 20u);
        EXPECT_EQ(key->find_first_not_of(alphabet), std::string::npos) << *key;
        seen.insert(*key);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_TRUE(same_key("abc", "abc"));
    EXPECT_FALSE(same_key("abc", "abd"));
    // A key that is only the beginning of the other must not match.
    EXPECT_FALSE(same_key("abc", "abcd"));
    EXPECT_FALSE(same_key("", "abc"));
}

// The data folder lies in <root>/share; the earlier one beside it.
class Migration : public testing::DataFolderTest {
  protected:
    // Clears the process-wide data folder, so that a value seen after start() was put there by it.
    // Only the paths are worked out here; neither folder is created.
    void SetUp() override {
        DataFolderTest::SetUp();
        set_data_dir(std::nullopt);
        data_ = root_ / "share" / kAppIdentifier;
        earlier_ = root_ / "share" / kEarlierIdentifier;
    }
    // The settings use the array form and ask for full screen, which lets a test see that they
    // were read after the move. The old log line shows whether the log came along.
    void make_earlier() {
        write(earlier_ / "saves" / "first-season.sqlite", "save one");
        write(earlier_ / "settings.json", "[true]");
        write(earlier_ / "logs" / "app.log", "[old] line\n");
    }
    std::string log_text() { return read(data_ / "logs" / "app.log"); }
    // A run's start: claimed, set up, and the folder let go again.
    void start(std::optional<std::filesystem::path> found, const RenameFolder& rename = {}) {
        // The claim is a local, so its lock goes when start() returns. That is what lets one test
        // call start() twice.
        auto claim = claim_data_dir(std::move(found), rename);
        ASSERT_TRUE(claim) << claim.error();
        setup_hook(*claim, FaultHandler::Skip);
    }

    std::filesystem::path data_, earlier_;
};

TEST_F(Migration, the_earlier_folder_moves_into_place_once_and_is_logged) {
    testing::ShellFakes fakes;
    make_earlier();
    start(data_);
    EXPECT_EQ(data_dir(), data_);
    EXPECT_FALSE(std::filesystem::exists(earlier_));
    EXPECT_EQ(read(data_ / "saves" / "first-season.sqlite"), "save one");
    EXPECT_NE(log_text().find("] migrated saves from the ZeltaBaseball data folder\n"),
              std::string::npos);
    // The migrated settings ask for full screen.
    EXPECT_EQ(fakes.host->fullscreen_calls, std::vector<bool>{true});
}

TEST_F(Migration, nothing_moves_when_the_data_folder_exists) {
    make_earlier();
    write(data_ / "settings.json", "[false]");
    // Called directly, the migration answers nullopt, which means that there was nothing to move.
    // It is not an error.
    EXPECT_EQ(migrate_earlier_data_dir(data_), std::nullopt);
    start(data_);
    EXPECT_TRUE(std::filesystem::exists(earlier_ / "saves" / "first-season.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(data_ / "saves"));
    // Only a move or its failure is logged, so a start that leaves the earlier folder alone
    // creates no log.
    EXPECT_FALSE(std::filesystem::exists(data_ / "logs" / "app.log"));
}

TEST_F(Migration, nothing_happens_without_an_earlier_folder_or_when_it_is_a_file) {
    EXPECT_EQ(migrate_earlier_data_dir(data_), std::nullopt);
    write(earlier_, "not a folder");
    EXPECT_EQ(migrate_earlier_data_dir(data_), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(data_));
}

TEST_F(Migration, a_refused_rename_falls_back_to_copying_and_deleting) {
    make_earlier();
    // Stands in for a rename between two volumes: it reports the error and moves nothing, so the
    // files can only arrive by being copied.
    auto cross_volume = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::cross_device_link);
    };
    start(data_, cross_volume);
    EXPECT_FALSE(std::filesystem::exists(earlier_));
    EXPECT_EQ(read(data_ / "saves" / "first-season.sqlite"), "save one");
    EXPECT_EQ(read(data_ / "settings.json"), "[true]");
    // The new entry follows the old line directly, so the earlier log was copied before the
    // message was written, and the message was appended to it.
    EXPECT_NE(log_text().find("[old] line\n["), std::string::npos);
    EXPECT_NE(log_text().find("migrated saves from the ZeltaBaseball data folder"),
              std::string::npos);
}

TEST_F(Migration, a_copy_that_fails_keeps_both_folders_logs_and_is_not_retried) {
    make_earlier();
    // Something that is neither a folder nor a file cannot be copied.
    std::filesystem::create_directories(earlier_ / "zz");
    ASSERT_EQ(::mkfifo((earlier_ / "zz" / "pipe").c_str(), 0600), 0);
    auto cross_volume = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::cross_device_link);
    };
    start(data_, cross_volume);
    // The earlier folder is deleted only after a complete copy, so a failure partway loses none of
    // its files.
    EXPECT_TRUE(std::filesystem::exists(earlier_ / "saves" / "first-season.sqlite"));
    // What was copied before the failure stays; the order is the folder's.
    EXPECT_TRUE(std::filesystem::is_directory(data_));
    EXPECT_NE(log_text().find("] data folder migration failed: "), std::string::npos);

    // The data folder exists now, even if only partly filled, so the second start finds nothing to
    // migrate. An unchanged log shows that it didn't try.
    auto lines = log_text();
    start(data_, cross_volume);
    EXPECT_EQ(log_text(), lines);
}

// Every entry under `folder` with its size and last-write time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> snapshot(
    const std::filesystem::path& folder) {
    // Keyed by path, so comparing two snapshots shows entries that were added, removed or changed.
    // Folders count as size 0, but their write time changes when something is created or deleted
    // inside them.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        out[e.path().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
    return out;
}

TEST_F(Migration, a_second_claim_on_a_held_folder_is_refused_and_touches_nothing) {
    make_earlier();
    auto first = claim_data_dir(data_);
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(first->lock);
    // The first run's files as it left them; the earlier folder is moved.
    write(data_ / "saves" / "season.sqlite", "in play");
    // Taken while the first claim is held, so its lock file is already part of the picture.
    const auto before = snapshot(root_);

    auto second = claim_data_dir(data_);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), already_running_text(data_));
    EXPECT_NE(second.error().find("already running"), std::string::npos);
    EXPECT_EQ(snapshot(root_), before);
    // The lock can't be had directly either, so the refusal comes from the lock and not from a
    // later step of the claim.
    EXPECT_FALSE(lock_data_dir(data_));

    // Once the first run ends, the folder is free for the next.
    first = std::unexpected(std::string("ended"));
    // Putting an error in place of the first claim destroyed it and released its lock, without the
    // process having to end.
    auto third = claim_data_dir(data_);
    EXPECT_TRUE(third) << third.error();
}

TEST_F(Migration, a_lock_path_that_cannot_be_locked_refuses_every_run_and_touches_nothing) {
    namespace fs = std::filesystem;
    const fs::path lock = data_ / std::string(kLockFileName);
    const fs::path elsewhere = root_ / "elsewhere.txt";
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(lock); }},
        {"a link to a file",
         [&] {
             write(elsewhere, "kept");
             fs::create_symlink(elsewhere, lock);
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty root, because the lock path of the previous one would be
        // in the way.
        fs::remove_all(root_);
        fs::create_directories(data_ / "saves");
        write(data_ / "saves" / "season.sqlite", "in play");
        c.make();
        // Taken after the obstacle is made and over the whole root, so a write through the link
        // into elsewhere.txt would show as well.
        const auto before = snapshot(root_);
        // Two runs one after the other: neither goes on without the lock.
        for (int run = 0; run < 2; ++run) {
            auto claim = claim_data_dir(data_);
            ASSERT_FALSE(claim) << c.what;
            EXPECT_NE(claim.error().find("can't lock the data folder"), std::string::npos)
                << claim.error();
            // The message names the lock path, so the player can find what is in the way.
            EXPECT_NE(claim.error().find(lock.string()), std::string::npos) << claim.error();
        }
        EXPECT_EQ(snapshot(root_), before) << c.what;
    }
}

TEST_F(Migration, without_a_data_folder_nothing_is_fixed_or_written) {
    testing::ShellFakes fakes;
    // Having no folder is a valid start: the claim succeeds with nothing to lock or move, and the
    // settings stay at their defaults.
    start(std::nullopt);
    EXPECT_EQ(data_dir(), std::nullopt);
    EXPECT_TRUE(fakes.host->fullscreen_calls.empty());
}

TEST_F(Migration, stored_full_screen_is_applied_only_when_on) {
    testing::ShellFakes fakes;
    write(data_ / "settings.json", R"({"fullscreen": false, "reduce_motion": true})");
    start(data_);
    // At start a stored false isn't passed on to the host, whereas set_settings reports both
    // values.
    EXPECT_TRUE(fakes.host->fullscreen_calls.empty());
    write(data_ / "settings.json", R"({"fullscreen": true})");
    start(data_);
    EXPECT_EQ(fakes.host->fullscreen_calls, std::vector<bool>{true});
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
