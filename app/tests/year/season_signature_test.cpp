// The recorded signature of one built-in season as the game stores it: the
// regular season and the whole postseason played through the day simulator,
// table by table. Any change to how games are played, or to what a played
// game stores, moves at least one table, and the failure names it. When a
// change is meant to move one, record the new value here in the same commit
// and say why in its message.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"
#include "world_signature.hpp"
#include "year/advance.hpp"
#include "year/sim.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(Golden, a_whole_built_in_season_as_stored) {
    Db db = test::world_save(0x5eed2028);
    // The user's program is one like any other: the staff plays its games.
    test::set_user_program(db, 7);
    const SimScope rest{SimScopeKind::Phase};
    auto started = advance_phase(db);
    ASSERT_TRUE(started) << started.error().text();
    auto played = sim_days(db, rest);
    ASSERT_TRUE(played) << played.error().text();
    auto into = advance_phase(db);
    ASSERT_TRUE(into) << into.error().text();
    played = sim_days(db, rest);
    ASSERT_TRUE(played) << played.error().text();
    ASSERT_EQ(*db.one<std::string>("SELECT phase FROM game"), "postseason");
    ASSERT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE home_runs IS NULL"), 0);

    // The world comes without a schedule: the season's start makes it, so
    // the postseason follows a regular season played whole.
    ASSERT_GT(*db.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE stage = 'regular'"), 0);
    ASSERT_GT(*db.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE stage <> 'regular'"), 0);

    // Each table in the order of its key, so how the rows were written
    // (their row ids) does not count, only what was stored.
    const struct {
        std::string_view table;
        std::string_view rows;
        std::uint64_t recorded;
    } tables[] = {
        {"games", "(SELECT * FROM games ORDER BY id)", 0x88bb115ec58ba827},
        {"batting_lines", "(SELECT * FROM batting_lines ORDER BY game_id, player_id)",
         0x0ec4199d9ca4c8d5},
        {"pitching_lines", "(SELECT * FROM pitching_lines ORDER BY game_id, player_id)",
         0xa6c87b1db8a7d993},
        {"brackets", "(SELECT * FROM brackets ORDER BY id)", 0x31d831fafbe2c11a},
        {"bracket_teams", "(SELECT * FROM bracket_teams ORDER BY bracket_id, seed)",
         0xe474f723fd292c3d},
    };
    for (const auto& t : tables) {
        const std::uint64_t now = signature::table_hash(db, t.rows);
        EXPECT_EQ(fmt::format("{:016x}", now), fmt::format("{:016x}", t.recorded))
            << "the stored " << t.table << " of the season moved";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
