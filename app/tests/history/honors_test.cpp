// A program's honours: only its own players' awards, oldest first, national
// before conference and conferences by name; the damaged rows that fail it.
#include "history/honors.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "history_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::exec_ok;

// The West is renamed "Alpine": by name its rows come before the East's,
// though the East's were stored first.
Db honors_save() {
    Db db = test::history_save();
    exec_ok(db,
            "UPDATE conferences SET name = 'Alpine' WHERE id = 2; "
            "UPDATE programs SET primary_color = '#112233', secondary_color = '#ddeeff'");
    // Players 60 and 61 belong to program 1 and player 62 to program 2, whose award must stay out
    // of program 1's answer.
    add_player(db, 60, 1, "SS", "Ray", "Avila");
    add_player(db, 61, 1, "RP", "Ike", "Baird");
    add_player(db, 62, 2, "C", "Lou", "Cano");
    // The awards go in out of order, with 2027 before 2026 and conference awards before national
    // ones, so the expected order cannot come from the row order. A NULL conference_id marks a
    // national award.
    exec_ok(db,
            "INSERT INTO awards (year, kind, conference_id, team, slot, player_id, program_id) "
            "VALUES (2027, 'all_conference', 1, 1, 'SS', 60, 1), "
            "(2027, 'all_conference', 2, 1, 'RP', 61, 1), "
            "(2027, 'all_american', NULL, 2, 'SS', 60, 1), "
            "(2026, 'gold_glove', 1, 1, 'SS', 60, 1), "
            "(2027, 'player_of_year', NULL, 1, NULL, 62, 2), "
            "(2026, 'player_of_year', NULL, 1, NULL, 60, 1)");
    return db;
}

// Flattens a row to text such as "2026 gold_glove EA #60", with "-" for a national award, so that
// one comparison covers both content and order.
std::vector<std::string> described(const std::vector<AwardRow>& rows) {
    std::vector<std::string> out;
    for (const AwardRow& r : rows)
        out.push_back(std::to_string(r.year) + " " + std::string(award_kind_text(r.kind)) + " " +
                      r.conference.value_or("-") + " #" + std::to_string(r.player_id));
    return out;
}

TEST(ProgramHonors, its_players_awards_oldest_first_national_first_conferences_by_name) {
    Db db = honors_save();
    const auto rows = program_honors(db, 1);
    ASSERT_TRUE(rows) << rows.error().text();
    // In 2027 the West's row precedes the East's because "Alpine" sorts before the East's name;
    // sorting by the labels EA and WE would turn them round.
    EXPECT_EQ(described(*rows), (std::vector<std::string>{
                                    "2026 player_of_year - #60",
                                    "2026 gold_glove EA #60",
                                    "2027 all_american - #60",
                                    "2027 all_conference WE #61",
                                    "2027 all_conference EA #60",
                                }));
    // A reliever's line is a pitcher's whatever slot he won at.
    EXPECT_EQ((*rows)[3].line, "0-0, --- ERA, 0 SO");

    // A program without awards is a good answer with no rows, written as [] and not as an error.
    const auto none = program_honors(db, 3);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_EQ(json::write(award_rows_to_json(*none)), "[]");
}

TEST(ProgramHonors, a_damaged_row_fails_the_whole_answer) {
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE awards SET kind = 'mvp' WHERE player_id = 61",
         "save file is damaged: award kind mvp"},
        {"UPDATE players SET position = 'XX' WHERE id = 60",
         "save file is damaged: unknown position: XX"},
    };
    for (const auto& [damage, error] : cases) {
        SCOPED_TRACE(damage);
        // A fresh save for each case keeps the first damage from showing up in the second. Either
        // one fails the whole answer, although the other player's rows are still readable.
        Db db = honors_save();
        exec_ok(db, damage);
        const auto rows = program_honors(db, 1);
        ASSERT_FALSE(rows);
        EXPECT_EQ(rows.error().text(), error);
    }
}

// NaN and infinity both become dashes, while an ordinary negative value such as -1.5 is printed as
// it is. WAR sits at index 2 in both lists.
TEST(ProgramHonors, a_value_that_is_no_number_reads_as_nothing) {
    const BattingTotals batting{};
    const PitchingTotals pitching{};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(award_extra_stats(false, batting, pitching, nan)[2], (ExtraStat{"---", "WAR"}));
    EXPECT_EQ(award_fielding_stats({}, std::numeric_limits<double>::infinity()).extra_stats[2],
              (ExtraStat{"---", "WAR"}));
    EXPECT_EQ(award_extra_stats(false, batting, pitching, -1.5)[2], (ExtraStat{"-1.5", "WAR"}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
