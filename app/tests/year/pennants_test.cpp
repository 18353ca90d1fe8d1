// Career pennants: kinds within a save, conference abbreviations, merging
// saves, and saves left out.
#include "year/pennants.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Program 2 is "School 01" in the fixture's world, and its present conference is "EA"; the
// expected values below rest on both.
constexpr std::int64_t kUser = 2;

// Keeps the three fields that most tests compare. The vector compares element by element, so the
// order of the pennants is checked along with their content.
struct Titles {
    std::vector<std::tuple<PennantKind, std::int64_t, std::optional<std::string>>> list;
    bool operator==(const Titles&) const = default;
};

Titles titles(const std::vector<Pennant>& pennants) {
    Titles t;
    for (const Pennant& p : pennants)
        t.list.emplace_back(p.kind, p.year, p.conference);
    return t;
}

class PennantsTest : public ::testing::Test {
  protected:
    // A bracket of the user's program; won when `champion` is the user.
    void bracket(Db& db, std::int64_t year, std::string_view stage, std::int64_t number,
                 std::int64_t champion) {
        // The champion is a plain column here and gets no row in bracket_teams unless it is the
        // user.
        ASSERT_TRUE(
            db.execute("INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                       "VALUES (?1, ?2, ?3, 'single', 100, ?4)",
                       year, stage, number, champion));
        // The row id is that of the bracket just inserted, so this must directly follow it. The
        // user always takes part, even in brackets won by program 5.
        ASSERT_TRUE(db.execute(
            "INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES (?1, 1, ?2)",
            db.last_insert_rowid(), kUser));
    }
    // The conf_rank of 1 is what makes the season a title. Without a conference the column is
    // NULL, as in a season that did not record one.
    void conference_title(Db& db, std::int64_t year, std::optional<std::int64_t> conference) {
        ASSERT_TRUE(db.execute(
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
            "prestige_before, prestige_after, conference_id) "
            "VALUES (?1, ?2, 40, 15, 20, 5, 1, 'none', 50, 52, ?3)",
            kUser, year, conference));
    }
    // A new world has no user's program, which the first test relies on, so it is set here.
    Db chosen_save() {
        Db db = test::world_save(11, test::twelve_universe());
        EXPECT_TRUE(db.execute("UPDATE game SET user_program_id = ?1", kUser));
        return db;
    }
};

TEST_F(PennantsTest, a_save_without_a_program_has_none) {
    Db db = test::world_save(11, test::twelve_universe());
    EXPECT_TRUE(save_pennants(db)->empty());
}

TEST_F(PennantsTest, one_pennant_a_year_for_the_last_stage_whatever_the_row_order) {
    Db db = chosen_save();
    // In 2028 the final row comes before the series row and in 2029 after it, so taking simply the
    // first or last row would get one of the years wrong.
    bracket(db, 2028, "final", 1, 5);    // lost the final
    bracket(db, 2028, "cws", 1, kUser);  // after playing in the series
    bracket(db, 2029, "cws", 1, 5);
    bracket(db, 2029, "final", 1, kUser);
    // Playing in this stage is enough: the bracket was won by program 5, yet 2030 still gives a
    // Cws pennant.
    bracket(db, 2030, "cws", 2, 5);
    const auto pennants = *save_pennants(db);
    EXPECT_EQ(titles(pennants), (Titles{{{PennantKind::Cws, 2028, "EA"},
                                         {PennantKind::National, 2029, "EA"},
                                         {PennantKind::Cws, 2030, "EA"}}}));
    EXPECT_EQ(pennants[0].series_name, "Big Show");
    EXPECT_EQ(pennants[0].school, "School 01");
}

TEST_F(PennantsTest, conference_titles_name_their_conference_or_the_current_one) {
    Db db = chosen_save();
    // The bracket number divided by 10 is the conference id: 21 gives 2, which is "WE". 91 gives
    // 9, which does not exist, so the program's present conference "EA" is named instead.
    bracket(db, 2028, "conference", 21, kUser);  // conference id 2
    bracket(db, 2029, "conference", 91, kUser);  // a conference that is gone
    bracket(db, 2030, "conference", 11, 5);      // lost: nothing
    conference_title(db, 2028, 2);
    conference_title(db, 2029, std::nullopt);
    EXPECT_EQ(titles(*save_pennants(db)), (Titles{{{PennantKind::Tournament, 2028, "WE"},
                                                   {PennantKind::Tournament, 2029, "EA"},
                                                   {PennantKind::Conference, 2028, "WE"},
                                                   {PennantKind::Conference, 2029, "EA"}}}));
}

// The last digit tells the brackets of one conference apart: 20 is the championship, 21 and 22 are
// its pods. Where a 20 exists, only winning that one counts, so 2028 gives one title, not two, and
// 2029 gives none. Without a 20, as in the test above, winning 21 is the title.
TEST_F(PennantsTest, a_two_pod_tournament_is_one_title_won_in_its_championship) {
    Db db = chosen_save();
    bracket(db, 2028, "conference", 21, kUser);  // a pod of conference 2
    bracket(db, 2028, "conference", 22, 5);      // the other pod
    bracket(db, 2028, "conference", 20, kUser);  // the championship
    bracket(db, 2029, "conference", 21, kUser);  // a pod won, the championship lost
    bracket(db, 2029, "conference", 22, 5);
    bracket(db, 2029, "conference", 20, 5);
    EXPECT_EQ(titles(*save_pennants(db)), (Titles{{{PennantKind::Tournament, 2028, "WE"}}}));
}

TEST_F(PennantsTest, saves_merge_by_kind_then_newest_and_a_damaged_file_is_left_out) {
    test::ScratchDir dir;
    const fs::path folder = dir.file("saves");
    fs::create_directories(folder);
    for (const char* name : {"one", "two"}) {
        // The connection belongs to one round of the loop, so both files are closed before
        // career_pennants reads them.
        Db db = *open_save_connection(save_path(folder, name));
        test::insert_game_row(db, 11);
        ASSERT_TRUE(create_world(db, 11, 2027, test::twelve_universe()));
        ASSERT_TRUE(db.execute("UPDATE game SET user_program_id = ?1", kUser));
        // The save named "one" gets the older title, so newest first differs from the order of the
        // file names. The std::string makes this a comparison of text, not of pointers.
        conference_title(db, name == std::string("one") ? 2030 : 2031, 1);
        bracket(db, 2029, "final", 1, kUser);
    }
    std::ofstream(folder / "bad.sqlite") << "not a database";
    const auto pennants = career_pennants(folder);
    ASSERT_TRUE(pennants) << pennants.error().text();
    const Titles t = titles(*pennants);
    ASSERT_EQ(t.list.size(), 4u);
    // Both saves won the final in 2029, so only the kind is checked for the first two entries.
    EXPECT_EQ(std::get<0>(t.list[0]), PennantKind::National);
    EXPECT_EQ(std::get<0>(t.list[1]), PennantKind::National);
    EXPECT_EQ(t.list[2], (std::tuple<PennantKind, std::int64_t, std::optional<std::string>>{
                             PennantKind::Conference, 2031, "EA"}));
    EXPECT_EQ(std::get<1>(t.list[3]), 2030);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(career_pennants(dir.file("nowhere"))->empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
