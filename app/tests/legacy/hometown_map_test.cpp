// The hometown map's players: who is on it and with which years, the
// miles from campus, and the answers for an unknown program and a failed
// read.
#include "legacy/hometown_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/world_data.hpp"
#include "history_fixture.hpp"
#include "lib/json.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_past_player;
using test::add_season_line;

// The campus row and the expected distances both use these constants. The JSON test repeats them
// as literal text, so a change here has to be made there too.
constexpr double kCampusLat = 30.45;
constexpr double kCampusLon = -91.19;

// Replaces the placeholder town that add_past_player gives everybody. Town and state are pasted
// between single quotes in the statement, so neither may contain an apostrophe.
void set_home(Db& db, std::int64_t player, std::string_view town, std::string_view state,
              double lat, double lon) {
    test::exec_ok(db, fmt::format("UPDATE players SET hometown = '{}', home_state = '{}', "
                                  "home_lat = {}, home_lon = {} WHERE id = {}",
                                  town, state, lat, lon, player));
}

// Program 1's campus; players inserted out of id order.
class HometownMapTest : public ::testing::Test {
  protected:
    // Runs before each test on a new save. The ids go in as 9, 2, 5, 4, 7, 3, so a list that comes
    // back by id shows real sorting and not insertion order.
    void SetUp() override {
        // history_save puts each program in the same town at 0, 0, so the campus needs a place of
        // its own before miles mean anything.
        test::exec_ok(db, fmt::format("UPDATE programs SET city = 'Baton Rouge', state = 'LA', "
                                      "lat = {}, lon = {} WHERE id = 1",
                                      kCampusLat, kCampusLon));
        // Two seasons here, now rostered at program 2.
        add_past_player(db, 9, 2, "rostered");
        // 2029 is written before 2028, so the first and last year must come from the smallest and
        // largest year, not from row order.
        add_season_line(db, 9, 2029, 1, 100);
        add_season_line(db, 9, 2028, 1, 100);
        // This line belongs to program 2 and must not stretch the last year at program 1 from 2029
        // to 2030.
        add_season_line(db, 9, 2030, 2, 100);
        // A freshman without a closed season.
        add_past_player(db, 2, 1, "rostered");
        // One season here, still rostered.
        add_past_player(db, 5, 1, "rostered");
        add_season_line(db, 5, 2030, 1, 100);
        // Gone without a season line here, and a player who never came.
        add_past_player(db, 4, 1, "departed");
        add_past_player(db, 7, 2, "rostered");
        // Player 7's only line is at program 2, which keeps 7 off the map of program 1.
        add_season_line(db, 7, 2030, 2, 100);
        // Departed after a season here.
        add_past_player(db, 3, 1, "departed");
        add_season_line(db, 3, 2027, 1, 100);

        // Only the four players expected on program 1's map get a real home; 4 and 7 keep the
        // placeholder.
        set_home(db, 9, "Shreveport", "LA", 32.5252, -93.7502);
        // The same coordinates as the campus, for a distance of exactly 0.
        set_home(db, 2, "Baton Rouge", "LA", kCampusLat, kCampusLon);
        set_home(db, 5, "Anchorage", "AK", 61.2181, -149.9003);
        set_home(db, 3, "Dover", "DE", 39.1582, -75.5244);
    }

    // After a failed read this reports the error and returns an empty map, so the caller never
    // dereferences a result that holds an error.
    HometownMap map_of(std::int64_t program) {
        auto r = hometown_map(db, program);
        EXPECT_TRUE(r) << r.error().text();
        return r ? *r : HometownMap{};
    }

    // The game stands in 2031 while the latest season line is from 2030.
    Db db = test::history_save(2031, "postseason");
};

TEST_F(HometownMapTest, ListsRosteredAndFormerPlayersByIdWithTheirYearsHere) {
    struct Want {
        std::int64_t id;
        std::optional<std::int64_t> first, last;
        bool current;
    };
    // Players 4 and 7 are left out on purpose: the first is gone without a season here, the second
    // was never at program 1.
    const std::vector<Want> want = {
        {2, std::nullopt, std::nullopt, true},  // freshman
        {3, 2027, 2027, false},                 // departed
        {5, 2030, 2030, true},
        {9, 2028, 2029, false},  // left for program 2: only the years here count
    };
    const HometownMap map = map_of(1);
    // An ASSERT, because the loop below indexes map.players up to the size of want.
    ASSERT_EQ(map.players.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].id);
        EXPECT_EQ(map.players[i].id, want[i].id);
        EXPECT_EQ(map.players[i].first_year, want[i].first);
        EXPECT_EQ(map.players[i].last_year, want[i].last);
        EXPECT_EQ(map.players[i].current, want[i].current);
    }
    EXPECT_EQ(map.campus.city, "Baton Rouge");
    EXPECT_EQ(map.campus.state, "LA");
}

TEST_F(HometownMapTest, MilesAreTheRoundedDistanceFromCampus) {
    // The loop binds directly to a member of the returned map, which keeps the whole temporary
    // alive until the loop ends. Reaching the players through a function that returns a reference
    // would not.
    for (const HometownPlayer& p : map_of(1).players) {
        SCOPED_TRACE(p.hometown);
        const double miles = distance_miles(kCampusLat, kCampusLon, p.lat, p.lon);
        EXPECT_EQ(p.miles, static_cast<std::uint32_t>(std::llround(miles)));
    }
    const HometownMap map = map_of(1);
    // In id order the players are 2, 3, 5 and 9, so index 0 is the one from the campus town and
    // index 2 the one from Anchorage.
    EXPECT_EQ(map.players[0].miles, 0u);     // at the campus itself
    EXPECT_GT(map.players[2].miles, 2500u);  // Anchorage
}

// Converting a double outside the range of the target integer is undefined in C++, so the limits
// matter as much as the rounding. 2.5 gives 3, where rounding to even would give 2; negatives and
// NaN give 0; anything past 4294967295, infinity included, stays at that largest value.
TEST(HometownMiles, RoundsHalvesAwayFromZeroAndHoldsToTheUnsignedRange) {
    const struct {
        double miles;
        std::uint32_t want;
    } cases[] = {
        {0.0, 0},
        {0.49, 0},
        {0.5, 1},
        {1.5, 2},
        {2.5, 3},
        {1234.4999, 1234},
        {-0.4, 0},
        {-3.0, 0},
        {4294967295.4, 4294967295u},
        {1e12, 4294967295u},
        {std::numeric_limits<double>::infinity(), 4294967295u},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hometown_miles(c.miles), c.want) << c.miles;
}

TEST_F(HometownMapTest, JsonKeepsTheKeysInOrderAndWritesMissingYearsAsNull) {
    const json::Value v = hometown_map_json(map_of(1));
    EXPECT_EQ(json::write(*v.find("campus")),
              R"({"city":"Baton Rouge","state":"LA","lat":30.45,"lon":-91.19})");
    // The first player is 2, the freshman, whose missing years show how an empty optional is
    // written.
    EXPECT_EQ(json::write(v.find("players")->as_array().at(0)),
              R"({"id":2,"first_name":"Pat","last_name":"Player2","position":"SS",)"
              R"("hometown":"Baton Rouge","home_state":"LA","lat":30.45,"lon":-91.19,"miles":0,)"
              R"("first_year":null,"last_year":null,"current":true})");
}

// No player row or season line names program 6, and its campus still has the town from
// history_save.
TEST_F(HometownMapTest, AProgramWithNobodyHasJustItsCampus) {
    const HometownMap map = map_of(6);
    EXPECT_TRUE(map.players.empty());
    EXPECT_EQ(map.campus.city, "Town");
}

// history_save creates programs 1 to 6 only.
TEST_F(HometownMapTest, AnUnknownProgramIsADamagedSave) {
    auto r = hometown_map(db, 99);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: no program 99");
}

// Program 1 exists, so the error comes from the query on the dropped table and not from a missing
// program. Only the prefix is compared, since the rest is the database's own wording.
TEST_F(HometownMapTest, AFailedReadIsADatabaseError) {
    test::exec_ok(db, "DROP TABLE player_seasons");
    auto r = hometown_map(db, 1);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("database error: ")) << r.error().text();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
