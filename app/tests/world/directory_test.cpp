/*
 * Checks how the list of programs is built from a save, from the rounding of a team's rating to
 * the errors that damaged rows give. The rounding is tested on plain numbers first, then again
 * through a full read of a small hand-written save. Each test that reads a save builds its own, so
 * damage done by an UPDATE stays inside its block.
 */
#include "world/directory.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;

// 121 over 2 is 60.5 and goes up to 61, 181 over 3 is 60.33 and goes down to 60, and 211 over 4 is
// 52.75 and gives 53. A team without players rates 0 instead of dividing by zero.
TEST(Directory, team_rating_rounds_the_mean_half_up) {
    struct Case {
        std::int64_t sum, players;
        std::int32_t ovr;
    };
    for (const Case& c : {Case{60 + 61, 2, 61}, Case{60 + 60 + 61, 3, 60}, Case{0, 0, 0},
                          Case{55, 1, 55}, Case{3 * 70 + 1, 4, 53}})
        EXPECT_EQ(team_ovr(c.sum, c.players), c.ovr) << c.sum << "/" << c.players;
}

// Three programs; only the rostered players of Alder count. A catcher with
// 60 in everything rates 60 as a catcher; a pitcher with 61 in everything 61.
Db directory_save() {
    Db db = test::memory_save();
    // Ratings are stored times ten, so 600 stands for 60. The recruit, the departed and the
    // unsigned player hold 800 to show up if counted: the recruit alone would lift Alder's mean
    // from 60.5 to 67. The ids run in a different order from the school names, so a list sorted by
    // id fails too.
    exec_ok(db, R"sql(
INSERT INTO conferences (id, name, abbrev) VALUES (1, 'North', 'NTH'), (2, 'South', 'STH');
INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, prestige,
                      roster_limit, primary_color, secondary_color)
VALUES (1, 1, 'alder Tech', 'Oaks', 'Ash', 'OR', 45, -122, 30, 34, '#aBcDeF', '#000000'),
       (2, 2, 'Zephyr', 'Winds', 'Gale', 'WA', 47, -120, 70, 34, '#112233', '#445566'),
       (3, 1, 'Alder', 'Elms', 'Pine', 'ID', 44, -116, 50, 34, '#FFFFFF', '#000000');
INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, hs_class,
                     hometown, home_state, home_lat, home_lon,
                     contact, power, eye, speed, c_glove, if_glove, of_glove, arm,
                     stamina, fastball, offspeed, control, iq)
VALUES (3, 'rostered', 'A', 'A', 'C', 'R', 'R', 2026, 'T', 'ID', 0, 0,
        600, 600, 600, 600, 600, 200, 200, 600, NULL, NULL, NULL, NULL, NULL),
       (3, 'rostered', 'B', 'B', 'SP', 'R', 'R', 2026, 'T', 'ID', 0, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 610, 610, 610, 610, 610),
       (3, 'recruit', 'C', 'C', 'SP', 'R', 'R', 2027, 'T', 'ID', 0, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 800, 800, 800, 800, 800),
       (3, 'departed', 'D', 'D', 'SP', 'R', 'R', 2022, 'T', 'ID', 0, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 800, 800, 800, 800, 800),
       (NULL, 'unsigned', 'E', 'E', 'SP', 'R', 'R', 2027, 'T', 'ID', 0, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 800, 800, 800, 800, 800);
)sql");
    return db;
}

TEST(Directory, lists_every_program_by_school_bytes_with_its_rating_and_colours) {
    Db db = directory_save();
    auto list = program_directory(db);
    ASSERT_TRUE(list) << list.error().text();
    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(list->size(), 3u);
    // Upper-case names sort before lower-case ones.
    EXPECT_EQ((*list)[0].school, "Alder");
    EXPECT_EQ((*list)[1].school, "Zephyr");
    EXPECT_EQ((*list)[2].school, "alder Tech");
    const DirectoryProgram& alder = (*list)[0];
    EXPECT_EQ(alder.conference, "NTH");
    EXPECT_EQ(alder.city, "Pine");
    EXPECT_EQ(alder.state, "ID");
    EXPECT_EQ(alder.prestige, 50);
    EXPECT_EQ(alder.team_ovr, 61);  // 60 and 61: the half rounds up
    // Zephyr has no players at all and is still listed.
    EXPECT_EQ((*list)[1].team_ovr, 0);
    EXPECT_EQ((*list)[2].colors.primary, "#aBcDeF");  // as stored

    // The colours are added as a nested object after the keys already there, and the text compared
    // below fixes that order.
    json::Value o = json::Object{};
    o.add("id", 3);
    colors_json(o, alder.colors);
    EXPECT_EQ(json::write(o), R"({"id":3,"colors":{"primary":"#FFFFFF","secondary":"#000000"}})");
}

TEST(Directory, damaged_rows_fail_with_their_texts) {
    {
        Db db = directory_save();
        // The pitcher changed here is rostered, so his position has to be read to rate Alder.
        exec_ok(db, "UPDATE players SET position = 'P' WHERE first_name = 'B'");
        auto list = program_directory(db);
        EXPECT_EQ(test::error_text(list), "save file is damaged: unknown position: P");
    }
    {
        Db db = directory_save();
        // One program's missing colour fails the whole list; the row is not left out.
        exec_ok(db, "UPDATE programs SET primary_color = NULL WHERE id = 2");
        auto list = program_directory(db);
        ASSERT_FALSE(list);
        EXPECT_EQ(list.error().kind, ErrorKind::Damaged);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
