/*
 * Exercises crash reporting against a temporary data folder, from formatting a report to storing,
 * listing, showing and dismissing it. Reports are files in the logs folder whose names carry their
 * second, and a separate mark file there holds the second up to which they are dismissed;
 * last_crash weighs the one against the other. Raw fault files take a second path:
 * finish_fault_reports turns them into ordinary reports at the next start. Where file names
 * matter, the tests hand write_crash_file a clock of their own instead of the real time.
 */
#include "lib/crash.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>

#include "lib/log.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using Crash = testing::DataFolderTest;

std::vector<std::string> names(const std::vector<CrashFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files)
        out.push_back(f.path.filename().string());
    return out;
}

TEST(CrashReport, text_has_the_product_kind_time_system_and_detail) {
    EXPECT_EQ(format_crash_report("UI error", "boom", "stack", 1803891900),
              "Tovrane Pellmaw 0.4.1\nUI error: boom\nWhen: 2027-03-01 09:05:00 UTC\n"
              "System: linux x86_64\n\nstack\n");
}

// One leading plus is accepted, while a minus, an inner blank or a hex prefix is refused. The
// largest 64-bit value still parses, and the number one above it gives nullopt instead of wrapping
// to 0.
TEST(CrashReport, seconds_read_as_unsigned_decimal) {
    EXPECT_EQ(parse_unsigned("12"), 12u);
    EXPECT_EQ(parse_unsigned("+12"), 12u);
    EXPECT_EQ(parse_unsigned("18446744073709551615"), UINT64_MAX);
    for (const char* bad : {"", "+", "-1", "1 2", "abc", "18446744073709551616", "0x1"})
        EXPECT_EQ(parse_unsigned(bad), std::nullopt) << bad;
}

// The first report of a second takes the plain name and later ones are numbered, so r0, r1 and r2
// land in crash-1000.txt, crash-1000-1.txt and crash-1000-2.txt. The listing puts the plain name
// last, and last_crash agrees by answering r0.
TEST_F(Crash, reports_in_one_second_get_numbered_names_and_the_plain_one_is_newest) {
    auto clock = [] { return std::uint64_t{1000}; };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write_crash_file(logs(), fmt::format("r{}", i), clock));
    auto files = list_crash_files(logs());
    EXPECT_EQ(names(files),
              (std::vector<std::string>{"crash-1000-1.txt", "crash-1000-2.txt", "crash-1000.txt"}));
    auto last = last_crash();
    ASSERT_FALSE(last.is_null());
    EXPECT_EQ(json::write(last), R"({"time":1000,"report":"r0"})");
}

// A name needs a number after "crash-" to count as a report, and crash-12.log counts in spite of
// its extension. The reports of seconds 100 to 110 and that file make twelve, so the two lowest
// seconds, 12 and 100, go and 101 is left in front.
TEST_F(Crash, only_the_newest_ten_are_kept_and_other_files_are_left_alone) {
    write(logs() / "crash-.txt", "x");
    write(logs() / "crash-abc.txt", "x");
    write(logs() / "crash-12.log", "counts");
    std::uint64_t now = 100;
    // Captures now by reference, so each report gets the second the loop has just reached.
    auto clock = [&] { return now; };
    for (int i = 0; i < 11; ++i, ++now)
        ASSERT_TRUE(write_crash_file(logs(), "r", clock));
    auto files = list_crash_files(logs());
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files.front().seconds, 101u);  // crash-12.log and crash-100.txt went first
    EXPECT_FALSE(std::filesystem::exists(logs() / "crash-12.log"));
    EXPECT_TRUE(std::filesystem::exists(logs() / "crash-.txt"));
    EXPECT_TRUE(std::filesystem::exists(logs() / "crash-abc.txt"));
}

// Eight writers stay under the limit of ten, so nothing is pruned and eight files must remain.
// Collecting the texts in a set shows that no writer overwrote another: a lost report would leave
// fewer than eight distinct texts.
TEST_F(Crash, reports_written_at_the_same_moment_never_share_a_file) {
    auto clock = [] { return std::uint64_t{500}; };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&, i] { ASSERT_TRUE(write_crash_file(logs(), std::to_string(i), clock)); });
    for (auto& t : threads)
        t.join();
    auto files = list_crash_files(logs());
    ASSERT_EQ(files.size(), 8u);
    std::set<std::string> texts;
    for (const auto& f : files)
        texts.insert(read(f.path));
    EXPECT_EQ(texts.size(), 8u);
}

TEST_F(Crash, dismissal_hides_reports_up_to_its_second) {
    write(logs() / "crash-2000.txt", "report");
    struct Case {
        const char* acknowledged;
        bool shown;
    };
    // The report is from second 2000. A mark of 2000 hides it and 1999 doesn't, so the mark's own
    // second is included. Surrounding blanks and a plus sign are accepted, and a mark that doesn't
    // parse hides nothing.
    const Case cases[] = {
        {"2000", false},  {"1999", true}, {"  2000\n", false},
        {"+2000", false}, {"soon", true}, {"", true},
    };
    for (const Case& c : cases) {
        write(logs() / "acknowledged", c.acknowledged);
        EXPECT_EQ(!last_crash().is_null(), c.shown) << c.acknowledged;
    }
    ASSERT_TRUE(dismiss_crash());
    EXPECT_TRUE(last_crash().is_null());
    // An unreadable mark becomes 0 here and fails the comparison as well.
    EXPECT_EQ(parse_unsigned(read(logs() / "acknowledged")).value_or(0) >= 2000, true);
}

TEST_F(Crash, without_a_logs_folder_nothing_shows_and_dismissing_creates_it) {
    EXPECT_TRUE(last_crash().is_null());
    ASSERT_TRUE(dismiss_crash());
    EXPECT_TRUE(std::filesystem::exists(logs() / "acknowledged"));
}

TEST_F(Crash, dismissing_replaces_the_mark_whole_and_leaves_no_temporary) {
    write(logs() / "acknowledged", "12");
    // A second name for the old mark: a rewrite in place would show through it.
    std::filesystem::create_hard_link(logs() / "acknowledged", logs() / "old-mark");
    // Taken before the call, so the new mark may equal it but not fall below it, even when the
    // second turns in between.
    const std::uint64_t before = unix_now();
    ASSERT_TRUE(dismiss_crash());
    EXPECT_EQ(read(logs() / "old-mark"), "12");
    EXPECT_GE(parse_unsigned(read(logs() / "acknowledged")).value_or(0), before);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(logs()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"acknowledged", "old-mark"}));

    // A mark that cannot be replaced is a file error, and nothing is left behind.
    std::filesystem::remove(logs() / "acknowledged");
    // Puts a folder with a file in it where the mark belongs, which a plain file can't replace.
    // That folder and old-mark are the two entries counted below; a third would be a leftover
    // temporary.
    write(logs() / "acknowledged" / "keep", "x");
    auto refused = dismiss_crash();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().text().starts_with("file error: ")) << refused.error().text();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs()),
                            std::filesystem::directory_iterator()),
              2);
}

// Without a data folder the two commands that write answer an error, while last_crash answers
// null, just as when there is no crash.
TEST_F(Crash, commands_refuse_before_the_data_folder_is_known) {
    set_data_dir(std::nullopt);
    EXPECT_EQ(report_crash("m", "d").error().text(), "logs aren't available yet");
    EXPECT_EQ(dismiss_crash().error().text(), "logs aren't available yet");
    EXPECT_TRUE(last_crash().is_null());
}

// The command answers the very text it stored, so file and answer are compared whole. The second
// isn't known here, so the check of the content stops before the "When" line.
TEST_F(Crash, report_crash_answers_the_report_it_wrote) {
    auto text = report_crash("render failed", "at Roster");
    ASSERT_TRUE(text);
    auto files = list_crash_files(logs());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(json::Value(read(files[0].path)), *text);
    EXPECT_TRUE(text->as_string().starts_with("Tovrane Pellmaw 0.4.1\nUI error: render failed\n"));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp

namespace tp {
namespace TP_TEST_SCOPE {

using FaultHandler = testing::DataFolderTest;

// Nothing in the new thread catches the exception, so it reaches std::terminate and the process
// ends there. The abort keeps the [[noreturn]] promise should join ever return.
[[noreturn]] void throw_past_main() {
    std::thread([] { throw std::runtime_error("no pitcher left"); }).join();
    std::abort();
}

TEST_F(FaultHandler, an_uncaught_exception_leaves_a_report_at_once) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must keep this data folder
    // The handler is installed inside the statement, so the forked child gets it and the test
    // process doesn't. The child's report stays in the folder for the parent to read, and the
    // empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            install_fault_handler();
            throw_past_main();
        },
        "");
    auto files = list_crash_files(logs());
    ASSERT_EQ(files.size(), 1u);
    std::string report = read(files[0].path);
    EXPECT_NE(report.find("Panic: no pitcher left\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Thread: unnamed\n"), std::string::npos) << report;
}

TEST(RawFault, becomes_a_panic_report_even_when_cut_short) {
    struct Case {
        const char* name;
        const char* raw;
        const char* report;
    };
    // A raw fault has its lines in a fixed order: message, seconds, thread, place, then the stack
    // frames, which the report numbers from 0. Each missing line has its own fallback: "panic",
    // the second argument, "unnamed" and "unknown". A last line without a newline still counts, so
    // "main" is read as the thread in the cut case.
    const Case cases[] = {
        {"whole",
         "fatal signal 11 (Segmentation fault)\n1803891900\nsim-worker\nunknown\n"
         "./tovrane(+0x1a2b) [0x55d0]\n/lib/libc.so.6(+0x3c) [0x7f00]\n",
         "Tovrane Pellmaw 0.4.1\nPanic: fatal signal 11 (Segmentation fault)\n"
         "When: 2027-03-01 09:05:00 UTC\nSystem: linux x86_64\n\nThread: sim-worker\n"
         "At: unknown\n\n   0: ./tovrane(+0x1a2b) [0x55d0]\n   1: /lib/libc.so.6(+0x3c) "
         "[0x7f00]\n\n"},
        {"cut after the thread", "fatal signal 6 (Aborted)\n1803891900\nmain",
         "Tovrane Pellmaw 0.4.1\nPanic: fatal signal 6 (Aborted)\n"
         "When: 2027-03-01 09:05:00 UTC\nSystem: linux x86_64\n\nThread: main\nAt: unknown\n\n\n"},
        {"empty", "",
         "Tovrane Pellmaw 0.4.1\nPanic: panic\nWhen: 2027-03-01 09:05:00 UTC\n"
         "System: linux x86_64\n\nThread: unnamed\nAt: unknown\n\n\n"},
        {"unreadable seconds", "fatal signal 8 (Floating point exception)\nsoon\n",
         "Tovrane Pellmaw 0.4.1\nPanic: fatal signal 8 (Floating point exception)\n"
         "When: 2027-03-01 09:05:00 UTC\nSystem: linux x86_64\n\nThread: unnamed\n"
         "At: unknown\n\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fault_report_from_raw(c.raw, 1803891900), c.report) << c.name;
}

// Seconds order the reports as numbers; as text, 1000 would come before 999. The file for 999
// stops after its thread and is converted all the same. Converted raw files are removed, which
// leaves a second start nothing to convert.
TEST_F(FaultHandler, the_start_turns_raw_faults_into_reports_oldest_first) {
    write(logs() / "fault-1000-41.raw", "fatal signal 6 (Aborted)\n1000\nmain\nunknown\n");
    write(logs() / "fault-999-40.raw", "fatal signal 11 (Segmentation fault)\n999\nmain\n");
    write(logs() / "fault-notes.txt", "not a raw fault");
    finish_fault_reports();
    auto files = list_crash_files(logs());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path.filename(), "crash-999.txt");
    EXPECT_EQ(files[1].path.filename(), "crash-1000.txt");
    EXPECT_NE(read(files[0].path).find("Panic: fatal signal 11"), std::string::npos);
    EXPECT_NE(read(files[1].path).find("Panic: fatal signal 6"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(logs() / "fault-1000-41.raw"));
    EXPECT_FALSE(std::filesystem::exists(logs() / "fault-999-40.raw"));
    EXPECT_TRUE(std::filesystem::exists(logs() / "fault-notes.txt"));
    // A second start finds nothing left to do.
    finish_fault_reports();
    EXPECT_EQ(list_crash_files(logs()).size(), 2u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
