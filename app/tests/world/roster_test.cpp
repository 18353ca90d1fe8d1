// The roster reader: class labels, the roster's order, whole points from
// tenths, and what a damaged save answers.
#include "world/roster.hpp"

#include <gtest/gtest.h>

#include "engine/ratings.hpp"
#include "support/player_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::kUserProgram;
using test::NewPlayer;

// The label depends only on year minus hs_class: 0 gives IN, 1 FR, 2 SO, 3 JR and 4 SR. A
// difference outside 0 to 4 gives the dashes, so for 2030 both 2025 (5) and 2031 (-1) have no
// class. The second base year shows that no calendar year is built into the rule.
TEST(Roster, class_labels_by_years_since_high_school) {
    struct Case {
        std::int64_t year;
        std::int64_t hs_class;
        std::string_view label;
    };
    const Case cases[] = {
        {2027, 2027, "IN"}, {2027, 2026, "FR"}, {2027, 2025, "SO"}, {2027, 2024, "JR"},
        {2027, 2023, "SR"}, {2027, 2022, "--"}, {2027, 2028, "--"}, {2030, 2030, "IN"},
        {2030, 2029, "FR"}, {2030, 2028, "SO"}, {2030, 2027, "JR"}, {2030, 2026, "SR"},
        {2030, 2025, "--"}, {2030, 2031, "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(class_label(c.year, c.hs_class), c.label) << c.year << " " << c.hs_class;
}

// A failed load is recorded as a test failure and answered with an empty roster, so a caller that
// indexes rows has to assert their number first. The error text is read only when the expectation
// fails, since r holds no error on success.
ProgramRoster roster_of(Db& db, std::int64_t program = kUserProgram, std::int64_t year = 2030) {
    auto r = load_roster_rows(db, program, year);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : ProgramRoster{};
}

TEST(Roster, rows_go_by_position_then_overall_and_ties_keep_their_ids_order) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    // The comparison with an exact list of ids below holds only if the roster has no players but
    // the ones added here.
    test::empty_roster(db, kUserProgram);
    // Added out of order: a strong pitcher first, weak catchers last.
    const std::int64_t sp =
        add_player(db, {.position = "SP", .pitching = {800, 800, 800, 800, 800}});
    const std::int64_t rp = add_player(db, {.position = "RP"});
    const std::int64_t ss_a = add_player(db, {.position = "SS"});
    const std::int64_t first =
        add_player(db, {.position = "1B", .hitting = {800, 800, 800, 800, 800, 800, 800, 800}});
    const std::int64_t ss_b = add_player(db, {.position = "SS"});
    const std::int64_t ss_best =
        add_player(db, {.position = "SS", .hitting = {600, 600, 600, 600, 600, 600, 600, 600}});
    const std::int64_t c =
        add_player(db, {.position = "C", .hitting = {200, 200, 200, 200, 200, 200, 200, 200}});
    const std::int64_t dh = add_player(db, {.position = "DH"});

    const ProgramRoster roster = roster_of(db);
    std::vector<std::int64_t> ids;
    for (const RosterRow& r : roster.rows)
        ids.push_back(r.id);
    // The weak catcher leads and the strong pitcher comes late, so position outranks overall.
    // Within shortstop the 600s player was added last but comes first, while ss_a and ss_b tie and
    // stay in id order.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{c, first, ss_best, ss_a, ss_b, dh, sp, rp}));
    EXPECT_EQ(roster.program.id, kUserProgram);
}

TEST(Roster, ratings_round_halves_up_and_the_overall_uses_the_listed_position) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    test::empty_roster(db, kUserProgram);
    // 645 tenths is 64.5 and becomes 65, where rounding halves to even would give 64. 644 drops to
    // 64, 799 rises to 80 and 201 falls to 20.
    add_player(db, {.position = "CF", .hitting = {645, 644, 655, 200, 800, 799, 201, 500}});
    add_player(db, {.position = "RP", .pitching = {645, 644, 500, 500, 500}});
    const ProgramRoster roster = roster_of(db);
    ASSERT_EQ(roster.rows.size(), 2u);
    const RosterRow& cf = roster.rows[0];
    EXPECT_EQ(cf.ratings, (std::vector<std::int32_t>{65, 64, 66, 20, 80, 80, 20, 50}));
    EXPECT_EQ(cf.ovr, overall_rating(Position::Center, cf.ratings));
    const RosterRow& rp = roster.rows[1];
    EXPECT_EQ(rp.ratings, (std::vector<std::int32_t>{65, 64, 50, 50, 50}));
    EXPECT_EQ(rp.ovr, overall_rating(Position::RP, rp.ratings));
}

TEST(Roster, only_rostered_players_of_the_program_count) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    test::empty_roster(db, kUserProgram);
    // This class year equals the year roster_of loads by default, a difference of 0, hence the IN
    // label below.
    const std::int64_t kept = add_player(db, {.hs_class = 2030});
    for (std::string_view status : {"recruit", "departed", "unsigned"})
        add_player(db, {.status = status});
    add_player(db, {.program = test::kOtherProgram});
    const ProgramRoster roster = roster_of(db);
    ASSERT_EQ(roster.rows.size(), 1u);
    EXPECT_EQ(roster.rows[0].id, kept);
    EXPECT_EQ(roster.rows[0].class_label, "IN");
    // With a single player the team's overall has to equal his own, which also shows that the
    // players left out don't weigh on it.
    EXPECT_EQ(roster.program.team_ovr, roster.rows[0].ovr);
}

TEST(Roster, an_empty_program_has_its_card_and_no_rows) {
    OpenSave save = test::user_save();
    test::empty_roster(save.conn, kUserProgram);
    const ProgramRoster roster = roster_of(save.conn);
    EXPECT_TRUE(roster.rows.empty());
    // With nobody to average the team's overall is a plain 0, and the load still succeeds.
    EXPECT_EQ(roster.program.team_ovr, 0);
    EXPECT_FALSE(roster.program.school.empty());
}

TEST(Roster, a_damaged_save_says_what_is_wrong) {
    OpenSave save = test::user_save();
    Db& db = save.conn;
    auto none = load_roster_rows(db, 999, 2027);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text(), "save file is damaged: no program 999");
    EXPECT_TRUE(none.error().is_fault());

    // One row with an unknown position fails the whole load. It is not skipped, so the other
    // players of the program don't come back either.
    add_player(db, {.position = "P"});
    auto bad = load_roster_rows(db, kUserProgram, 2027);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().text(), "save file is damaged: unknown position: P");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
