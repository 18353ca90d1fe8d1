#include "lib/dispatch.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#include "commands.hpp"
#include "lib/crash.hpp"
#include "lib/invoke.hpp"
#include "lib/log.hpp"
#include "runner.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The log and crash commands, and stand-ins with the shapes of the areas'
// commands, registered only here: a save command with a required id, one with
// an optional year, and save commands that write, refuse, fault or throw. The
// table is its own, so the stand-ins never meet a real command of their name.
CommandTable test_commands() {
    // The template arguments are the types to decode, in the order of the keys: for rushmore_pick,
    // playerId fills player and replaceId fills replace. Commands added with save also receive the
    // open save, while those added with free run without one.
    CommandTable t;
    t.free<std::string>("log_error", keys("message"), Logging::Faults, log_error);
    t.free<>("last_crash", keys(), Logging::Silent, last_crash);
    t.free<>("dismiss_crash", keys(), Logging::Silent, dismiss_crash);
    t.save<std::int64_t>("roster", keys("programId"), Logging::Faults,
                         [](OpenSave&, std::int64_t id) -> Result<json::Value> { return id; });
    t.save<std::int64_t>("awards", keys("year"), Logging::Faults,
                         [](OpenSave&, std::int64_t year) -> Result<json::Value> { return year; });
    t.free<std::optional<std::int64_t>>(
        "preseason_poll", keys("year"), Logging::Faults,
        [](std::optional<std::int64_t> year) -> Result<json::Value> { return year; });
    t.save<std::int64_t, std::optional<std::int64_t>>(
        "rushmore_pick", keys("playerId", "replaceId"), Logging::Faults,
        [](OpenSave&, std::int64_t player,
           std::optional<std::int64_t> replace) -> Result<json::Value> {
            return json::Array{player, replace};
        });
    t.save<>("add_win", keys(), Logging::Faults, [](OpenSave& s) -> Result<json::Value> {
        // A read-modify-write that only works when commands take turns.
        auto tx = TP_TRY(Transaction::begin(s.conn));
        auto wins = TP_TRY(s.conn.one<std::int64_t>("SELECT wins FROM record"));
        // Lets another thread run between the read and the write. If commands didn't take turns, a
        // second call would begin inside this transaction, which SQLite refuses, or count on from
        // a stale number.
        std::this_thread::yield();
        TP_TRY(s.conn.execute("UPDATE record SET wins = ?", wins + 1));
        TP_TRY(tx.commit());
        return wins + 1;
    });
    t.save<>("wins", keys(), Logging::Faults, [](OpenSave& s) -> Result<json::Value> {
        return TP_TRY(s.conn.one<std::int64_t>("SELECT wins FROM record"));
    });
    // The record table has no losses column, so SQLite's own error comes back through TP_TRY. This
    // is a fault, which gets logged, whereas the refusal that advance answers is not.
    t.save<>("broken_query", keys(), Logging::Faults, [](OpenSave& s) -> Result<json::Value> {
        return TP_TRY(s.conn.one<std::int64_t>("SELECT losses FROM record"));
    });
    t.save<>("advance", keys(), Logging::Faults, [](OpenSave&) -> Result<json::Value> {
        return std::unexpected(Error::fixed("choose a program first"));
    });
    t.save<>("throwing_write", keys(), Logging::Faults, [](OpenSave& s) -> Result<json::Value> {
        // The throw below destroys tx while unwinding, and that takes the 99 back.
        auto tx = TP_TRY(Transaction::begin(s.conn));
        TP_TRY(s.conn.execute("UPDATE record SET wins = 99"));
        throw std::out_of_range("vector index 12 past 9 hitters");
    });
    t.save<>("raw_begin_throw", keys(), Logging::Faults, [](OpenSave& s) -> Result<json::Value> {
        // A transaction begun without the guard is still rolled back.
        TP_TRY(s.conn.exec("BEGIN; UPDATE record SET wins = 77;"));
        // An int is no std::exception and carries no message, so the answer can say no more than
        // "unknown exception".
        throw 42;
    });
    return t;
}

class Dispatch : public testing::DataFolderTest {
  protected:
    // Puts the save into the session after the invoker was built. The invoker works on the same
    // session, so later calls find it; a test that leaves this out sees the state with no save
    // open.
    void open_save() {
        auto db = Db::open_memory();
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->exec("CREATE TABLE record (wins INTEGER NOT NULL); "
                     "INSERT INTO record VALUES (0);"));
        session_.hold().install(OpenSave{"test-save", std::move(*db)});
    }

    std::string run(std::string_view line) { return run_script_line(line, invoker_); }

    // A log that was never created reads as empty, so comparing with the empty text holds whether
    // or not the file exists.
    std::string log_text() {
        auto p = logs() / "app.log";
        return std::filesystem::exists(p) ? read(p) : "";
    }

    // Has to stay above invoker_: members are built in the order of their declaration, and
    // invoker_ is given this session.
    Session session_;
    Invoker invoker_{test_commands(), session_, 4};
};

TEST_F(Dispatch, arguments_are_decoded_by_key_with_the_protocol_texts) {
    open_save();
    struct Case {
        const char* line;
        const char* answer;
    };
    // Names match exactly, so a capital letter or a trailing blank makes an unknown command, and
    // keys the table doesn't list are ignored. A number must be written as an integer: 2027.0 is
    // refused although its value is whole. An optional argument is null when its key is absent or
    // null, while a required one refuses null.
    const Case cases[] = {
        {R"({"cmd": "roster", "args": {}})",
         R"({"err":"command roster missing required key programId"})"},
        {R"({"cmd": "roster", "args": {"programId": 7, "extra": [1]}})", R"({"ok":7})"},
        {R"({"cmd": "Roster", "args": {"programId": 7}})", R"({"err":"Command Roster not found"})"},
        {R"({"cmd": "roster ", "args": {"programId": 7}})",
         R"({"err":"Command roster  not found"})"},
        {R"({"cmd": "awards", "args": {"year": "2027"}})",
         R"({"err":"invalid args `year` for command `awards`: invalid type: string \"2027\", expected i64"})"},
        {R"({"cmd": "awards", "args": {"year": 2027.5}})",
         R"({"err":"invalid args `year` for command `awards`: invalid type: floating point `2027.5`, expected i64"})"},
        {R"({"cmd": "awards", "args": {"year": 2027.0}})",
         R"({"err":"invalid args `year` for command `awards`: invalid type: floating point `2027.0`, expected i64"})"},
        {R"({"cmd": "awards", "args": {"year": null}})",
         R"({"err":"invalid args `year` for command `awards`: invalid type: null, expected i64"})"},
        {R"({"cmd": "preseason_poll"})", R"({"ok":null})"},
        {R"({"cmd": "preseason_poll", "args": {"year": 2028}})", R"({"ok":2028})"},
        {R"({"cmd": "rushmore_pick", "args": {"replaceId": null, "playerId": 5}})",
         R"({"ok":[5,null]})"},
        // The first argument in table order that fails decides the text.
        {R"({"cmd": "rushmore_pick", "args": {"replaceId": "x"}})",
         R"({"err":"command rushmore_pick missing required key playerId"})"},
        {R"({"cmd": "log_error", "args": {"message": 5}})",
         R"({"err":"invalid args `message` for command `log_error`: invalid type: integer `5`, expected a string"})"},
        {R"({"cmd": "advance"})", R"({"err":"choose a program first"})"},
        {R"({"args": {}})", R"({"err":"a line needs a \"cmd\" text"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.answer) << c.line;
    EXPECT_EQ(log_text(), "");  // argument failures and refusals are never logged
}

TEST_F(Dispatch, save_commands_without_a_save_answer_no_save_and_log_nothing) {
    // The argument is valid here, so the missing save is what the answer has to name.
    EXPECT_EQ(run(R"({"cmd": "roster", "args": {"programId": 1}})"),
              R"({"err":"no save is open"})");
    EXPECT_EQ(run(R"({"cmd": "wins"})"), R"({"err":"no save is open"})");
    EXPECT_EQ(run(R"({"cmd": "preseason_poll"})"), R"({"ok":null})");  // needs no save
    EXPECT_EQ(log_text(), "");
}

TEST_F(Dispatch, faults_are_answered_and_logged_without_prefix) {
    open_save();
    EXPECT_EQ(run(R"({"cmd": "broken_query"})"),
              R"({"err":"database error: no such column: losses"})");
    std::string log = log_text();
    // The message follows the bracket of the time stamp directly, whereas a text sent through
    // log_error is written after "ui: ".
    EXPECT_NE(log.find(" UTC] database error: no such column: losses\n"), std::string::npos) << log;
}

TEST_F(Dispatch, commands_on_the_save_take_turns) {
    open_save();
    std::vector<std::thread> callers;
    // Eight threads with 25 calls each make 200 wins, and a lost update would leave fewer. The
    // calls go straight to the invoker, with no script line to parse.
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                ASSERT_TRUE(invoker_.call("add_win", json::Object{}));
        });
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(run(R"({"cmd": "wins"})"), R"({"ok":200})");
}

TEST_F(Dispatch, a_command_that_throws_changes_nothing_and_the_next_one_runs) {
    open_save();
    ASSERT_EQ(run(R"({"cmd": "add_win"})"), R"({"ok":1})");
    EXPECT_EQ(run(R"({"cmd": "throwing_write"})"),
              R"({"err":"internal error: vector index 12 past 9 hitters"})");
    EXPECT_EQ(run(R"({"cmd": "wins"})"), R"({"ok":1})");
    EXPECT_EQ(run(R"({"cmd": "raw_begin_throw"})"),
              R"({"err":"internal error: unknown exception"})");
    // Answering 2 shows that neither 99 nor 77 stayed and that no transaction was left open, since
    // this command's own begin would then fail.
    EXPECT_EQ(run(R"({"cmd": "add_win"})"), R"({"ok":2})");

    auto reports = list_crash_files(logs());
    // Each of the two throws left a report. Both may fall in the same second, where the first one
    // has the plain name and is listed last, so back() can be either of them; the text looked for
    // fits both.
    ASSERT_EQ(reports.size(), 2u);
    std::string report = read(reports.back().path);
    EXPECT_TRUE(report.find("Panic: ") != std::string::npos) << report;
    EXPECT_NE(log_text().find("] internal error: vector index 12 past 9 hitters\n"),
              std::string::npos);
}

TEST_F(Dispatch, the_runner_answers_one_line_per_script_line) {
    // Seven lines give six answers, because the blank one is skipped. A bad line gets its own
    // error and the script goes on. Null "args" count as none, but a list or a number is refused
    // even for a command without keys.
    std::istringstream script(
        "{\"cmd\": \"log_error\", \"args\": {\"message\": \"boom\"}}\n"
        "\n"
        "{\"cmd\": \"last_crash\"}\n"
        "not json\n"
        "{\"cmd\": \"dismiss_crash\", \"args\": null}\n"
        "{\"cmd\": \"dismiss_crash\", \"args\": [1]}\n"
        "{\"cmd\": \"last_crash\", \"args\": 5}\n");
    std::ostringstream out;
    run_script(script, out, invoker_);
    EXPECT_EQ(out.str(),
              "{\"ok\":null}\n"
              "{\"ok\":null}\n"
              "{\"err\":\"unreadable line: syntax error while parsing value - invalid literal; "
              "last read: 'no' at line 1 column 2\"}\n"
              "{\"ok\":null}\n"
              "{\"err\":\"a call's \\\"args\\\" must be an object\"}\n"
              "{\"err\":\"a call's \\\"args\\\" must be an object\"}\n");
    EXPECT_NE(log_text().find("] ui: boom\n"), std::string::npos);
}

TEST_F(Dispatch, a_line_whose_string_is_left_open_is_quoted_short) {
    // With no closing quote, the token read last runs to the end of the line, two million
    // characters on. Quoted whole, it would make the answer as long, so it must be cut, end in an
    // ellipsis before the closing quote and leave the answer under 300 bytes. The case with
    // 100,000 digits asks the same of a number.
    const std::string open(2'000'000, 'a');
    struct Case {
        std::string line;
        std::string_view quoted;  // the answer's text from the token read last
    };
    const Case cases[] = {
        {R"({"cmd": "log_error", "args": {"message": ")" + open, "last read: '\\\"aaa"},
        {R"({"cmd": ")" + open, "last read: '\\\"aaa"},
        // A key left open: the tokenizer's expectation follows the token.
        {R"({"cmd": "log_error", "args": {")" + open, "last read: '\\\"aaa"},
        {R"({"cmd": "log_error", "args": {"message": )" + std::string(100'000, '1'),
         "number overflow parsing '111"},
    };
    for (const Case& c : cases) {
        const std::string answer = run_script_line(c.line, invoker_);
        // The failure messages print just the first 300 bytes, so an answer that wasn't cut
        // doesn't flood the test output.
        EXPECT_TRUE(answer.starts_with("{\"err\":\"unreadable line: ")) << answer.substr(0, 300);
        EXPECT_NE(answer.find(c.quoted), std::string::npos) << answer.substr(0, 300);
        EXPECT_NE(answer.find("…'"), std::string::npos) << answer.substr(0, 300);
        EXPECT_LT(answer.size(), 300u) << answer.substr(0, 300);
    }
}

TEST(CommandTable, lists_each_command_with_its_keys_in_decoding_order) {
    const std::string table = json::write(command_table_json(test_commands()));
    // Looking for single entries leaves the order of the commands open but fixes the order of the
    // keys inside each, which is the order that decides which bad argument is reported first.
    for (const char* entry : {R"("rushmore_pick":["playerId","replaceId"])", R"("wins":[])",
                              R"("log_error":["message"])"})
        EXPECT_NE(table.find(entry), std::string::npos) << entry << " in " << table;
}

TEST(CommandTable, the_games_table_lists_every_command_it_answers) {
    const CommandTable table = game_commands();
    const json::Value listed = command_table_json(table);
    // A JSON object holds a name once, so equal sizes show that no command was dropped or merged
    // with another on the way.
    ASSERT_EQ(listed.as_object().size(), table.size());
    EXPECT_EQ(json::write(*listed.find("choose_program")),
              R"(["programId","firstName","lastName","recruiting","scouting","development"])");
}

TEST(CommandTableDeathTest, a_name_registered_twice_stops_the_start) {
    // In this style the child runs the test binary afresh instead of going on from a fork. The
    // game's table already has app_info, so the second registration ends the process with the
    // expected message and its handler isn't called.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CommandTable t = game_commands();
            t.free<>("app_info", keys(), Logging::Silent, [] { return json::Value(1); });
        },
        "the command app_info is registered twice");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
