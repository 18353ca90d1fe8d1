/*
 * Checks the settings on their way from text to file to shell command, and the command that opens
 * the app's folders. parse_settings either accepts a whole text or refuses it, load_settings turns
 * a refusal or a missing file into defaults, and set_settings writes the file before it asks the
 * host for full screen. The fixture gives its tests a data folder of their own, and ShellFakes
 * records what the host was asked to do, so it has to exist before the call under test.
 */
#include "host/settings.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/shell_fakes.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using Settings_ = testing::DataFolderTest;

struct ParseCase {
    const char* text;
    std::optional<Settings> expected;
};

TEST(SettingsFile, reads_objects_and_arrays_and_refuses_everything_else) {
    // Objects may leave keys out or carry unknown ones, and arrays are read by position: the first
    // is fullscreen, the second reduce_motion, and what is absent stays false. A repeated known
    // key, a value that isn't a boolean, a third element or trailing text refuses the whole input,
    // so no half-read settings come out.
    const ParseCase cases[] = {
        {R"({"fullscreen": true})", Settings{true, false}},
        {R"({"reduce_motion": true, "theme": "dark"})", Settings{false, true}},
        {"{}", Settings{}},
        {"[true, false]", Settings{true, false}},
        {"[false, true]", Settings{false, true}},
        {"[true]", Settings{true, false}},
        {"[]", Settings{}},
        {"  {\"fullscreen\": false, \"reduce_motion\": true}\n\n", Settings{false, true}},
        {R"({"fullscreen": true} x)", std::nullopt},
        {R"({"fullscreen": true, "fullscreen": false})", std::nullopt},
        {R"({"fullscreen": "yes"})", std::nullopt},
        {R"({"fullscreen": 1})", std::nullopt},
        {"[true, false, true]", std::nullopt},
        {"[1]", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {"{\"fullscreen\": tru", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_settings(c.text), c.expected) << c.text;
}

TEST(SettingsFile, text_is_two_indented_lines_without_a_final_line_feed) {
    EXPECT_EQ(settings_text({true, false}),
              "{\n  \"fullscreen\": true,\n  \"reduce_motion\": false\n}");
    // What is written must read back as the same settings, since the file is produced by one
    // function and read by the other.
    EXPECT_EQ(parse_settings(settings_text({false, true})), (Settings{false, true}));
}

TEST(SettingsFile, without_a_data_folder_settings_are_defaults_and_cannot_be_stored) {
    // The data folder is shared by the whole process, so it is cleared here and not left to
    // whatever ran before. Reading then falls back to defaults, while storing has to report an
    // error because nothing would be kept.
    set_data_dir(std::nullopt);
    EXPECT_EQ(json::write(get_settings()), R"({"fullscreen":false,"reduce_motion":false})");
    auto stored = set_settings({true, true});
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().text(), "settings aren't available yet");
}

TEST_F(Settings_, missing_or_damaged_files_read_as_defaults) {
    EXPECT_EQ(load_settings(), Settings{});
    // Both values are true, so a reader that took the first or the last one would turn full screen
    // on. Defaults show that the repeated key spoiled the file.
    write(root_ / "settings.json", R"({"fullscreen": true, "fullscreen": true})");
    EXPECT_EQ(load_settings(), Settings{});
    // The array form is accepted from disk too, although settings_text writes an object.
    write(root_ / "settings.json", "[true, false]");
    EXPECT_EQ(load_settings(), (Settings{true, false}));
}

TEST_F(Settings_, set_settings_writes_the_file_answers_and_applies_full_screen) {
    testing::ShellFakes fakes;
    auto answer = set_settings({true, false});
    ASSERT_TRUE(answer);
    EXPECT_EQ(json::write(*answer), R"({"fullscreen":true,"reduce_motion":false})");
    EXPECT_EQ(read(root_ / "settings.json"),
              "{\n  \"fullscreen\": true,\n  \"reduce_motion\": false\n}");
    ASSERT_TRUE(set_settings({false, true}));
    // The host is told about both changes, including the false that leaves full screen.
    EXPECT_EQ(fakes.host->fullscreen_calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(load_settings(), (Settings{false, true}));
}

TEST_F(Settings_, the_file_is_replaced_whole_never_rewritten_in_place) {
    write(root_ / "settings.json", settings_text({true, true}));
    // A second name for the old file: an in-place rewrite would show
    // through it, a rename never does.
    std::filesystem::create_hard_link(root_ / "settings.json", root_ / "old.json");
    ASSERT_TRUE(set_settings({false, false}));
    EXPECT_EQ(read(root_ / "old.json"), settings_text({true, true}));
    EXPECT_EQ(read(root_ / "settings.json"), settings_text({false, false}));
    // The second name has done its work and must go before the listing below, which expects
    // settings.json alone.
    std::filesystem::remove(root_ / "old.json");
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "left behind: " << entry.path();
}

TEST_F(Settings_, a_failed_write_is_a_file_error_and_leaves_no_temporary_file) {
    testing::ShellFakes fakes;
    // A folder where the file should be: the rename into place fails.
    write(root_ / "settings.json" / "keep", "x");
    // The folder isn't empty, so a file can't be renamed over it and the write fails at its last
    // step, when the temporary file already exists.
    auto stored = set_settings({true, false});
    ASSERT_FALSE(stored);
    EXPECT_TRUE(stored.error().text().starts_with("file error: ")) << stored.error().text();
    // Full screen is applied only after the write has succeeded, so a failed write leaves the
    // window as it was.
    EXPECT_TRUE(fakes.host->fullscreen_calls.empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(Settings_, a_refused_full_screen_is_logged_and_the_settings_still_answer) {
    testing::ShellFakes fakes;
    // Makes the fake host refuse. The settings are stored by then, so the refusal goes to the log
    // and the caller still gets an answer.
    fakes.host->fullscreen_failure = "the window manager said no";
    ASSERT_TRUE(set_settings({true, false}));
    EXPECT_NE(read(logs() / "app.log").find("] fullscreen: the window manager said no\n"),
              std::string::npos);
}

TEST_F(Settings_, commands_decode_their_arguments_and_answer) {
    testing::ShellFakes fakes;
    Session session;
    Invoker invoker(game_commands(), session, 2);
    struct Call {
        const char* name;
        const char* args;
        const char* answer;  // or the failure text
        bool ok;
    };
    // The rows run in order against the same data folder, so each get_settings shows what the
    // set_settings rows before it left. The array [true] sets full screen, the next object drops
    // it again because it leaves that key out, and the two refused calls change nothing.
    const Call calls[] = {
        {"app_info", "{}", R"({"version":"0.4.1","steam":false})", true},
        {"get_settings", "{}", R"({"fullscreen":false,"reduce_motion":false})", true},
        {"set_settings", R"({"settings": [true]})", R"({"fullscreen":true,"reduce_motion":false})",
         true},
        {"get_settings", "{}", R"({"fullscreen":true,"reduce_motion":false})", true},
        {"set_settings", R"({"settings": {"reduce_motion": true}})",
         R"({"fullscreen":false,"reduce_motion":true})", true},
        {"set_settings", "{}", "command set_settings missing required key settings", false},
        {"set_settings", R"({"settings": {"fullscreen": "on"}})",
         "invalid args `settings` for command `set_settings`: invalid type: string \"on\", "
         "expected a boolean",
         false},
        {"get_settings", "{}", R"({"fullscreen":false,"reduce_motion":true})", true},
        {"quit_app", "{}", "null", true},
    };
    for (const auto& c : calls) {
        auto args = json::parse(c.args);
        ASSERT_TRUE(args);
        auto answer = invoker.call(c.name, *args);
        // This has to stop the test on a mismatch, because the next line reads either the value or
        // the error according to c.ok.
        ASSERT_EQ(answer.has_value(), c.ok) << c.name << " " << c.args;
        EXPECT_EQ(c.ok ? json::write(*answer) : answer.error(), c.answer)
            << c.name << " " << c.args;
    }
    EXPECT_EQ(fakes.host->quits, 1);
    // Shell commands log nothing, their refusals included.
    EXPECT_FALSE(std::filesystem::exists(logs() / "app.log"));
}

TEST_F(Settings_, open_folder_creates_and_opens_only_the_two_folders) {
    testing::ShellFakes fakes;
    const char* before = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards
    // "before" only tells whether the variable was set.
    std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    auto folder = root_ / kAppIdentifier / "saves";

    auto opened = open_folder("saves");
    ASSERT_TRUE(opened) << opened.error().text();
    EXPECT_TRUE(opened->is_null());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(fakes.opened, std::vector<std::string>{folder.string()});

    // The kind must match exactly: another case, an empty name, a path that climbs out of saves
    // and a folder of another name are all refused with the same text.
    for (const char* kind : {"Logs", "", "saves/..", "universes"}) {
        auto refused = open_folder(kind);
        ASSERT_FALSE(refused) << kind;
        EXPECT_EQ(refused.error().text(), "no such folder");
    }
    fakes.open_failure = "no file manager";
    // Nothing to show it in: the answer says where the folder is.
    auto unopened = open_folder("logs");
    ASSERT_TRUE(unopened) << unopened.error().text();
    // The expected answer is built as JSON too, so the path is escaped in the same way on both
    // sides.
    json::Value where;
    where.add("path", (root_ / kAppIdentifier / "logs").string());
    where.add("opened", false);
    EXPECT_EQ(json::write(*unopened), json::write(where));
    // The folder is made even when nothing can open it, so the path in the answer leads somewhere.
    EXPECT_TRUE(std::filesystem::is_directory(root_ / kAppIdentifier / "logs"));

    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// The real opener, found on the PATH: one that refuses and one that has not
// answered within its patience (as one without a file manager can take on a
// busy machine) both leave the folder unopened, and the answer says where it
// is. Neither depends on how long the machine takes.
TEST_F(Settings_, open_folder_shows_the_path_when_the_opener_fails_or_does_not_answer) {
    // The second script replaces its shell with sleep and lets go of the inherited streams. After
    // four seconds it would end with status 0, so its unopened answer has to come from the wait
    // running out and not from a failure status.
    const struct {
        const char* name;
        const char* script;
    } openers[] = {
        {"refused", "#!/bin/sh\nexit 3\n"},
        {"no answer in time", "#!/bin/sh\nexec sleep 4 >/dev/null 2>&1 </dev/null\n"},
    };
    // An optional keeps an unset variable apart from an empty one, so that restore can unset it
    // again.
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto path = saved("PATH");
    const auto data_home = saved("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    const auto bin = root_ / "bin";
    // This folder goes in front of the PATH, so its xdg-open is found before one installed on the
    // machine. The rest of the PATH stays because the script needs sleep.
    std::filesystem::create_directories(bin);
    ::setenv("PATH", fmt::format("{}:{}", bin.string(), path.value_or("")).c_str(), 1);
    for (const auto& o : openers) {
        { std::ofstream(bin / "xdg-open") << o.script; }
        // The stream is closed at the end of its own block above. Linux refuses to run a file that
        // is still open for writing.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        auto answer = open_folder("logs");
        ASSERT_TRUE(answer) << o.name << ": " << answer.error().text();
        json::Value where;
        where.add("path", (root_ / kAppIdentifier / "logs").string());
        where.add("opened", false);
        EXPECT_EQ(json::write(*answer), json::write(where)) << o.name;
    }
    restore("PATH", path);
    restore("XDG_DATA_HOME", data_home);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
