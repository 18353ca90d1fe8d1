// The program legacy through the command runner over chained seasons of the
// built-in league: no face after the first close, then mountains of
// qualified former players with their events, and rivalries that the rival
// views read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

#include "commands.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rival_views.hpp"
#include "legacy/rushmore_model.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "store/save_db.hpp"
#include "support/season_fixture.hpp"
#include "support/temp_folder.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

class LegacyChained : public testing::DataFolderTest {};

TEST_F(LegacyChained, seasons_closed_one_after_another_carve_mountains_and_find_rivalries) {
    Session session;
    Invoker invoker(game_commands(), session, 2);
    const auto ok = [&](std::string_view line) {
        const std::string answer = run_script_line(line, invoker);
        EXPECT_TRUE(answer.starts_with(R"({"ok":)")) << line << "\n" << answer.substr(0, 300);
        return answer;
    };
    const auto save = [] {
        auto db = open_save_connection(save_path(saves_folder().value(), "chained"));
        if (!db) throw std::runtime_error(db.error().text());
        return std::move(*db);
    };
    ok(R"({"cmd":"create_save","args":{"name":"Chained","universe":null,"rules":null}})");
    ok(R"({"cmd":"choose_program","args":{"programId":7,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,"development":33}})");

    constexpr int kSeasons = 3;
    for (int season = 1; season <= kSeasons; ++season) {
        ok(R"({"cmd":"advance"})");
        ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
        ok(R"({"cmd":"advance"})");
        ok(R"({"cmd":"sim","args":{"scope":"phase"}})");
        const std::string wrap = ok(R"({"cmd":"advance"})");
        ASSERT_NE(wrap.find(R"("phase":"postseason_wrap")"), std::string::npos)
            << wrap.substr(0, 300);
        if (season == 1) {
            ok(R"({"cmd":"close_save"})");
            Db db = save();
            // No career has two closed seasons yet.
            EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM rushmore_faces"), 0);
            ok(R"({"cmd":"open_save","args":{"id":"chained"}})");
        }
        if (season == kSeasons) break;
        ok(R"({"cmd":"advance"})");  // the budget
        ok(R"({"cmd":"advance"})");  // roster turnover
        ok(R"({"cmd":"advance"})");  // recruiting
        // Straight to signing day: the staff signs the class.
        ok(R"({"cmd":"close_save"})");
        {
            Db db = save();
            test::exec_ok(db, "UPDATE game SET recruiting_week = 5");
        }
        ok(R"({"cmd":"open_save","args":{"id":"chained"}})");
        ok(R"({"cmd":"finish_signing"})");
        ok(R"({"cmd":"advance"})");  // class rankings
        ok(R"({"cmd":"advance"})");  // development
        ok(R"({"cmd":"advance"})");  // the next preseason
    }
    ok(R"({"cmd":"close_save"})");
    if (::testing::Test::HasFatalFailure()) return;

    Db db = save();
    const std::int64_t year = *db.one<std::int64_t>("SELECT year FROM game");

    // Faces on the national mountain, every one qualified, at most four a
    // mountain, each with the event of its arrival.
    const auto national = rank_scope_candidates(*rushmore_model(db), year, Scope::national());
    const auto faces = *load_faces(db);
    ASSERT_TRUE(faces.contains(Scope::national()));
    for (const auto& [scope, list] : faces) {
        EXPECT_LE(list.size(), kFacesPerMountain);
        const auto ranked = rank_scope_candidates(*rushmore_model(db), year, scope);
        for (const RushmoreFace& f : list) {
            const auto r = std::find_if(ranked.begin(), ranked.end(), [&](const RushmoreScore& s) {
                return s.player_id == f.player_id;
            });
            ASSERT_NE(r, ranked.end()) << f.player_id;
            EXPECT_TRUE(rushmore_qualified(*r)) << f.player_id;
            EXPECT_EQ(*db.one<std::int64_t>(
                          "SELECT COUNT(*) FROM rushmore_events WHERE scope = ?1 AND scope_id = ?2 "
                          "AND player_id = ?3",
                          scope_word(scope), scope_id(scope), f.player_id),
                      1);
        }
    }

    // The careers the closes kept rank with the rest as the whole history does.
    EXPECT_GT(*db.one<std::int64_t>("SELECT COUNT(*) FROM rushmore_career_sums"), 0);
    const std::int64_t closed = **latest_season_year(db);
    const RushmoreModel whole = *rushmore_model(db);
    EXPECT_EQ(*rushmore_ranking(db, closed), select_rushmore(whole.seasons, closed, whole.careers));

    // The hottest pair reads back from either program.
    const auto hottest = db.maybe<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT program_a, program_b FROM rivalries ORDER BY heat DESC, program_a LIMIT 1");
    ASSERT_TRUE(hottest && *hottest) << "no rivalry after " << kSeasons << " seasons";
    const auto [a, b] = **hottest;
    const auto rows = *rivals(db, a);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].program_id, b);
    EXPECT_EQ(rows[0].heat_share, 1.0);
    EXPECT_TRUE(*rivalry_series(db, a, b));
    EXPECT_TRUE(*rivalry_series(db, b, a));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
