// Every read command that takes an id or a year, called through the command
// table with one the save does not hold: a list answers empty, a record
// with lists answers them empty, a single record answers null, and only a
// command whose own rules refuse such an id answers that refusal.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

class UnknownIds : public testing::DataFolderTest {};

// No program, player, coach, game or conference of the built-in league has
// this id, and no season was played in this year.
constexpr std::string_view kNone = "999999";
constexpr std::string_view kNoYear = "1900";

TEST_F(UnknownIds, every_read_command_answers_an_unknown_id_as_its_rules_say) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    const auto run = [&](std::string_view line) { return run_script_line(line, invoker); };
    ASSERT_TRUE(
        run(R"({"cmd":"create_save","args":{"name":"Unknown","universe":null,"rules":null}})")
            .starts_with(R"({"ok":)"));
    ASSERT_TRUE(
        run(R"({"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}})")
            .starts_with(R"({"ok":)"));

    // `answer` is the whole answer line; "" stands for a record whose every
    // list of rows is empty.
    const struct {
        std::string_view command;
        std::string args;
        std::string answer;
    } cases[] = {
        // Empty lists and records, null.
        {"schedule", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"team_stats", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"ok":{"batting":[],"pitching":[],"fielding":[]}})"},
        {"program_history", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"rivals", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"rivalry_series", fmt::format(R"({{"programId":{},"rivalId":7}})", kNone),
         R"({"ok":null})"},
        {"rivalry_series", fmt::format(R"({{"programId":7,"rivalId":{}}})", kNone),
         R"({"ok":null})"},
        {"conference_revenue_review", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"ok":null})"},
        {"award_ceremony", fmt::format(R"({{"year":{}}})", kNoYear),
         R"({"ok":{"coach_finalists":[],"conference_id":1,"conference":"Eastern Seaboard Conference","finalists":[],"awards":[]}})"},
        {"awards", fmt::format(R"({{"year":{}}})", kNoYear), R"({"ok":[]})"},
        {"team_ranks", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"national_games", R"({"week":99})", R"({"ok":[]})"},
        {"rpi_moves", R"({"week":99})", R"({"ok":[]})"},
        {"week_notes", R"({"week":99})", R"({"ok":[]})"},
        {"preseason_poll", fmt::format(R"({{"year":{}}})", kNoYear), R"({"ok":[]})"},
        {"conference_history", fmt::format(R"({{"conferenceId":{}}})", kNone), R"({"ok":[]})"},
        {"program_honors", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"rushmore", fmt::format(R"({{"scope":{{"kind":"program","id":{}}}}})", kNone),
         R"({"ok":{"faces":[],"next":[],"events":[],"editable":false,"seasons":0}})"},
        {"rushmore_carvings", fmt::format(R"({{"year":{}}})", kNoYear), R"({"ok":[]})"},
        {"player_history", fmt::format(R"({{"playerId":{}}})", kNone), R"({"ok":[]})"},
        {"development_report", fmt::format(R"({{"programId":{}}})", kNone), R"({"ok":[]})"},
        {"promotions", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"ok":{"moving":0,"home":null,"tiers":[]}})"},
        {"leaders",
         fmt::format(R"({{"span":{{"kind":"career"}},"scope":{{"kind":"program","id":{}}}}})",
                     kNone),
         ""},
        {"leaders",
         fmt::format(R"({{"span":{{"kind":"season","year":{}}},"scope":{{"kind":"national"}}}})",
                     kNoYear),
         ""},
        {"leaderboard",
         fmt::format(
             R"({{"span":{{"kind":"career"}},"scope":{{"kind":"conference","id":{}}},"stat":"ERA","pitching":true}})",
             kNone),
         ""},
        // The commands whose rules refuse an id they cannot find.
        {"program_preview", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"err":"no such program"})"},
        {"coach_history", fmt::format(R"({{"coachId":{}}})", kNone), R"({"err":"no such coach"})"},
        {"box_score", fmt::format(R"({{"gameId":{}}})", kNone),
         R"({"err":"save file is damaged: no played game 999999"})"},
        {"game_preview", fmt::format(R"({{"gameId":{}}})", kNone),
         R"({"err":"that game isn't on this season's slate"})"},
        {"hometown_map", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"err":"save file is damaged: no program 999999"})"},
        {"roster", fmt::format(R"({{"programId":{}}})", kNone),
         R"({"err":"save file is damaged: no program 999999"})"},
        {"player_profile", fmt::format(R"({{"playerId":{}}})", kNone),
         R"({"err":"save file is damaged: no player 999999"})"},
        {"swap_options", fmt::format(R"({{"gameId":{}}})", kNone),
         R"({"err":"that isn't one of your games"})"},
        {"recruit", fmt::format(R"({{"id":{}}})", kNone),
         R"({"err":"not a recruit in this class"})"},
    };
    for (const auto& c : cases) {
        const std::string answer =
            run(fmt::format(R"({{"cmd":"{}","args":{}}})", c.command, c.args));
        SCOPED_TRACE(fmt::format("{} {}", c.command, c.args));
        if (c.answer.empty()) {
            EXPECT_TRUE(answer.starts_with(R"({"ok":{)")) << answer.substr(0, 300);
            EXPECT_NE(answer.find(R"("rows":[])"), std::string::npos) << answer.substr(0, 300);
            EXPECT_EQ(answer.find(R"("rows":[{)"), std::string::npos) << answer.substr(0, 300);
        } else {
            EXPECT_EQ(answer, c.answer);
        }
    }

    // The Home page's read of an unknown program: its own members empty, its
    // roster null with its error for the page, the league's members as they are.
    const std::string home =
        run(fmt::format(R"({{"cmd":"home_week","args":{{"programId":{},"week":1}}}})", kNone));
    EXPECT_TRUE(home.starts_with(
        R"({"ok":{"games":[],"rpi":[],"streak":0,"last_ten":{"w":0,"l":0,"n":0},)"
        R"("series_opponent":null,"record":{"bars":[],"run_differential":0},"schedule":[],)"
        R"("standings":[{)"))
        << home.substr(0, 300);
    EXPECT_TRUE(home.ends_with(
        fmt::format(R"("postseason_run":null,"roster":null,"last_box":null,)"
                    R"("ranks":null,"errors":["save file is damaged: no program {}"]}}}})",
                    kNone)))
        << home.substr(home.size() - std::min<std::size_t>(home.size(), 300));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
