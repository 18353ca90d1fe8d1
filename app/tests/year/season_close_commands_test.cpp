// The season close through the command runner on a fresh save of the
// built-in league: a played season's move into the season review writes one
// season row per program and leaves every program at its new prestige.
#include <gtest/gtest.h>

#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "store/save_db.hpp"
#include "support/season_fixture.hpp"
#include "support/temp_folder.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

class SeasonCloseCommands : public testing::DataFolderTest {};

TEST_F(SeasonCloseCommands, a_played_season_closes_into_the_season_review) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    const auto ok = [&](std::string_view line) {
        const std::string answer = run_script_line(line, invoker);
        EXPECT_TRUE(answer.starts_with(R"({"ok":)")) << line << "\n" << answer.substr(0, 300);
        return answer;
    };
    ok(R"({"cmd":"create_save","args":{"name":"Close","universe":null,"rules":null}})");
    ok(R"({"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}})");
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
    ok(R"({"cmd":"advance"})");
    ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
    const std::string wrap = ok(R"({"cmd":"advance"})");
    EXPECT_NE(wrap.find(R"("phase":"postseason_wrap")"), std::string::npos) << wrap.substr(0, 300);
    ok(R"({"cmd":"close_save"})");

    auto db = open_save_connection(save_path(saves_folder().value(), "close"));
    ASSERT_TRUE(db) << db.error().text();
    EXPECT_EQ(test::count_of(*db, "SELECT COUNT(*) FROM seasons WHERE year = 2027"),
              test::count_of(*db, "SELECT COUNT(*) FROM programs"));
    EXPECT_EQ(test::count_of(*db,
                             "SELECT COUNT(*) FROM seasons s JOIN programs p ON "
                             "p.id = s.program_id WHERE p.prestige != s.prestige_after"),
              0);
    EXPECT_EQ(test::count_of(*db, "SELECT COUNT(*) FROM seasons WHERE finish = 'champion'"), 1);
    EXPECT_GT(test::count_of(*db, "SELECT COUNT(*) FROM player_seasons WHERE year = 2027"), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
