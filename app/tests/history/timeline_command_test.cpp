// The history timeline command on a season of the built-in league: nothing
// before the close, then the closed year with its champion, final series,
// the eight teams of the cws and the three national awards.
#include <gtest/gtest.h>

#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Plays one season through script lines alone, with no rows written by hand, and checks what the
// timeline command answers along the way. Every line runs on the same session and invoker, so the
// order matters: a save, a program, then advance and sim in turn until the year closes.
class TimelineCommand : public testing::DataFolderTest {};

// An answer without an ok value counts as a test failure but does not stop the test, and the
// caller then gets a default json::Value. The value is returned as a copy because the parsed
// document it points into ends with this function.
json::Value ok_value(Invoker& invoker, std::string_view line) {
    const std::string answer = run_script_line(line, invoker);
    EXPECT_TRUE(answer.starts_with(R"({"ok":)")) << line << "\n" << answer.substr(0, 300);
    auto v = json::parse(answer);
    const json::Value* ok = v ? v->find("ok") : nullptr;
    return ok ? *ok : json::Value();
}

TEST_F(TimelineCommand, one_closed_season_of_the_built_in_league) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    const auto ok = [&](std::string_view line) { return ok_value(invoker, line); };
    EXPECT_EQ(run_script_line(R"({"cmd":"history_timeline"})", invoker),
              R"({"err":"no save is open"})");
    ok(R"({"cmd":"create_save","args":{"name":"History","universe":null,"rules":null}})");
    ok(R"({"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}})");
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
    // All simulating is done here, yet the list is still empty. Only the advance on the next line
    // makes the year appear.
    EXPECT_EQ(ok(R"({"cmd":"history_timeline"})"), json::Value(json::Array{}));
    ok(R"({"cmd":"advance"})");

    const json::Value years = ok(R"({"cmd":"history_timeline"})");
    ASSERT_EQ(years.as_array().size(), 1u);
    const json::Value& year = years.as_array()[0];
    EXPECT_EQ(year.find("year")->as_int(), 2027);
    ASSERT_FALSE(year.find("champion")->is_null());
    ASSERT_FALSE(year.find("final_series")->is_null());
    // Taken after the null checks, since a year without a final series has no string to read. The
    // champion's wins come first, hence 2 or 3 at the start.
    const std::string& series = year.find("final_series")->as_string();
    EXPECT_TRUE(series.starts_with("2-") || series.starts_with("3-")) << series;
    const json::Array& omaha = year.find("omaha")->as_array();
    ASSERT_EQ(omaha.size(), 8u);
    // Whole team objects are compared, so the record and ranks must agree as well as the program.
    EXPECT_EQ(omaha[0], *year.find("champion"));
    EXPECT_EQ(omaha[1], *year.find("runner_up"));
    EXPECT_EQ(year.find("awards")->as_array().size(), 3u);
    const json::Array& stories = year.find("stories")->as_array();
    ASSERT_FALSE(stories.empty());
    EXPECT_EQ(stories[0].find("label")->as_string(), "National champion");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
