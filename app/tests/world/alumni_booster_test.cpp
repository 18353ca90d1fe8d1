// A former player joining his program's boosters.
#include <gtest/gtest.h>

#include "support/team_fixture.hpp"
#include "world/boosters.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The expected backgrounds call these two "Reliever" and "Shortstop", so the fixture slots picked
// here must keep those positions.
const std::int64_t kReliever = test::fixture_pitcher_id(1, 7);
const std::int64_t kShortstop = test::fixture_hitter_id(1, 3);

// Both ends count: 2028 to 2031 inserts four rows. The years told in a background come from these
// rows, and a player without them is refused.
void seasons(Db& db, std::int64_t player, std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y <= last; ++y)
        test::exec_ok(db, fmt::format("INSERT INTO player_seasons (player_id, year, program_id) "
                                      "VALUES ({}, {}, 1)",
                                      player, y));
}

// The conference goes into the SQL unquoted, so "1" becomes a number and "NULL" a real null, which
// marks a national award. The kind is put between quotes and must not contain one.
void award(Db& db, std::int64_t player, std::int64_t year, std::string_view kind,
           std::string_view conference, std::int64_t team = 1) {
    test::exec_ok(db, fmt::format("INSERT INTO awards (year, kind, conference_id, team, "
                                  "player_id, program_id) VALUES ({}, '{}', {}, {}, {}, 1)",
                                  year, kind, conference, team, player));
}

struct Alumnus {
    std::string name, background;
    std::int64_t capacity, enthusiasm, player_id;
};

// Takes the row with the highest id, the one inserted last. A failed query is recorded with
// ADD_FAILURE because the ASSERT macros need a void function; the caller then gets empty strings
// and zeros.
Alumnus joined(Db& db) {
    using Row = std::tuple<std::string, std::string, std::int64_t, std::int64_t, std::int64_t>;
    const auto r = db.one<Row>(
        "SELECT first_name || ' ' || last_name, background, capacity, enthusiasm, player_id "
        "FROM boosters ORDER BY id DESC LIMIT 1");
    if (!r) {
        ADD_FAILURE() << r.error().text();
        return {};
    }
    const auto [name, background, capacity, enthusiasm, player] = *r;
    return {name, background, capacity, enthusiasm, player};
}

// The generator restarts from the same key on each call, so results differ only through the save,
// the player and the score.
Result<void> generate(Db& db, std::int64_t player, double score = 0.6) {
    Rng rng = rng_from_key(99);
    const std::array<FacilityLevel, 1> facilities = {{{FacilityKind::Field, 2}}};
    return generate_alumni_booster(db, 1, 50, facilities, 2031, player, score, rng);
}

TEST(AlumniBooster, backgrounds_from_seasons_and_awards) {
    struct Case {
        const char* name;
        std::int64_t player;
        std::int64_t first, last;
        std::vector<std::tuple<std::int64_t, std::string_view, std::string_view, std::int64_t>>
            awards;  // year, kind, conference id or NULL, team
        std::string_view background;
    };
    // A single season prints one year. A range shortens its last year within a century (2028 to
    // 31) and keeps it whole across one (2099 to 2102). One award line is told: the national title
    // of 2030 beats the conference title of 2029, and two All-American rows, though for different
    // teams, merge into "Two-time" and push out the all-conference one.
    const Case cases[] = {
        {"one season", kReliever, 2031, 2031, {}, "Reliever, 2031."},
        {"best award named, unknown kinds skipped",
         kShortstop,
         2028,
         2031,
         {{2029, "player_of_year", "1", 1},
          {2030, "player_of_year", "NULL", 1},
          {2031, "mvp_of_everything", "NULL", 1}},
         "Shortstop, 2028\u201331. 2030 National Player of the Year."},
        {"grouped titles",
         kShortstop,
         2099,
         2102,
         {{2100, "all_american", "NULL", 3},
          {2101, "all_american", "NULL", 1},
          {2101, "all_conference", "1", 1}},
         "Shortstop, 2099\u20132102. Two-time All-American."},
    };
    for (const Case& c : cases) {
        // Two cases share the shortstop, so a save kept between them would mix their seasons and
        // awards.
        Db db = test::team_save();
        seasons(db, c.player, c.first, c.last);
        for (const auto& [year, kind, conference, team] : c.awards)
            award(db, c.player, year, kind, conference, team);
        const auto r = generate(db, c.player);
        ASSERT_TRUE(r) << c.name << ": " << r.error().text();
        const Alumnus a = joined(db);
        EXPECT_EQ(a.background, c.background) << c.name;
        EXPECT_EQ(a.player_id, c.player) << c.name;
        EXPECT_GE(a.enthusiasm, 60) << c.name;
        EXPECT_LE(a.enthusiasm, 90) << c.name;
        EXPECT_EQ(a.capacity % 1000, 0) << c.name;
    }
}

TEST(AlumniBooster, the_same_draw_gives_more_for_a_better_remembered_player) {
    // Starts below zero so that the first capacity passes even at 0; after that each score must
    // strictly beat the one before.
    std::int64_t last = -1;
    for (double score : {0.0, 0.5, 1.0}) {
        Db db = test::team_save();
        seasons(db, kReliever, 2030, 2031);
        ASSERT_TRUE(generate(db, kReliever, score));
        const std::int64_t capacity = joined(db).capacity;
        EXPECT_GT(capacity, last) << score;
        last = capacity;
    }
}

TEST(AlumniBooster, a_damaged_player_row_fails_and_writes_nothing) {
    Db db = test::team_save();
    // The seasons are there so that the bad position is the one thing that can fail.
    seasons(db, kShortstop, 2030, 2031);
    test::exec_ok(db, fmt::format("UPDATE players SET position = 'XX' WHERE id = {}", kShortstop));
    auto r = generate(db, kShortstop);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "unknown position: XX");
    // Without seasons at the program there are no years to tell.
    r = generate(db, kReliever);
    ASSERT_FALSE(r);
    // Counted after both refusals, so it covers the bad position and the missing seasons together.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM boosters"), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
