/*
 * Checks the stamps, the rotation and the failure behaviour of the application log by writing
 * lines and reading the files back. Rotation moves a log that has grown past its limit to a second
 * file and starts a new one. The tests set up the log's size beforehand, then look at both files
 * after one or several writers have added a line.
 */
#include "lib/log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(TimeStamp, writes_utc_calendar_time_padded) {
    struct Case {
        std::uint64_t seconds;
        const char* text;
    };
    // 2000 is a leap year although it ends a century, and 2100 is not. If 2100 were counted as
    // one, the last row would come out a day early, as 2100-12-30.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00 UTC"},
        {1803891900, "2027-03-01 09:05:00 UTC"},
        {951868799, "2000-02-29 23:59:59 UTC"},
        {4133894400, "2100-12-31 00:00:00 UTC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(time_stamp(c.seconds), c.text);
}

using Log = testing::DataFolderTest;

TEST_F(Log, lines_are_stamped_and_the_interface_errors_prefixed) {
    app_log("database error: disk full");
    EXPECT_EQ(log_error("TypeError: x\n  at y"), json::Value(nullptr));
    std::string text = read(logs() / "app.log");
    // The match covers the whole file, so an extra line fails it. The second line of the interface
    // error has no stamp of its own.
    std::regex expected(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\] database error: disk full\n)"
                        R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\] ui: TypeError: x\n  at y\n)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(Log, rotates_only_past_a_million_bytes) {
    auto log = logs() / "app.log";
    auto old = logs() / "app.old.log";
    // Exactly at the limit: the size is checked before the new line is added, so the log may end
    // up longer than a million bytes.
    write(log, std::string(1'000'000, 'a'));
    write(old, "older");
    app_log("one");
    EXPECT_FALSE(std::filesystem::exists(old) && read(old) != "older");
    EXPECT_GT(std::filesystem::file_size(log), 1'000'000u);

    write(log, std::string(1'000'001, 'b'));
    app_log("two");
    EXPECT_EQ(read(old), std::string(1'000'001, 'b'));
    std::string fresh = read(log);
    EXPECT_TRUE(fresh.ends_with("] two\n")) << fresh;
    EXPECT_EQ(fresh.find('b'), std::string::npos);
}

TEST_F(Log, writers_at_once_rotate_once_and_lose_no_line) {
    // Commands fail on several workers at once; each must rotate or append,
    // never rotate a log another writer has just started.
    auto log = logs() / "app.log";
    auto old = logs() / "app.old.log";
    constexpr int kWriters = 8;
    for (int round = 0; round < 100; ++round) {
        write(log, std::string(1'000'001, 'b'));
        // Without this, the size check below could pass on the file left by the round before.
        std::filesystem::remove(old);
        std::atomic<int> ready{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&ready] {
                ready.fetch_add(1);
                // Spins until the last thread has arrived, so that the writers reach the log as
                // close together as possible.
                while (ready.load() < kWriters) {
                }
                app_log("fault");
            });
        // Joined before the checks: a failed ASSERT returns at once, and destroying threads still
        // joinable would end the program.
        for (auto& t : writers)
            t.join();
        // A second rotation would have put the short new log in place of the full one, so the
        // exact size shows there was one only.
        ASSERT_EQ(std::filesystem::file_size(old), 1'000'001u) << "round " << round;
        std::string fresh = read(log);
        std::size_t lines = 0;
        // The stamp's bracket and the line feed are part of the search, so a line torn by another
        // writer is not counted.
        for (std::size_t at = 0; (at = fresh.find("] fault\n", at)) != std::string::npos; ++at)
            ++lines;
        ASSERT_EQ(lines, std::size_t{kWriters}) << "round " << round << ":\n" << fresh;
    }
}

TEST_F(Log, never_fails_without_a_data_folder_or_a_writable_one) {
    set_data_dir(std::nullopt);
    app_log("nowhere");
    // A plain file stands where the data folder should be, so no log folder can be made beneath
    // it.
    set_data_dir(root_ / "file");
    write(root_ / "file", "a file where the folder should be");
    app_log("nowhere either");
    EXPECT_FALSE(std::filesystem::exists(root_ / "logs"));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
