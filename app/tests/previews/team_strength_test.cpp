// Team strength over small fixture saves: short-handed programs, a staff of
// three, the user's valid card and one that names a departed player, cards
// ignored when no program is named, and failures that answer no map.
#include "previews/team_strength.hpp"

#include <gtest/gtest.h>

#include "support/fault_sweep.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

// Only the status changes and the player's row stays, so a stored card can still name him. An
// unknown id changes nothing and raises no failure.
void depart(Db& db, std::int64_t player) {
    auto ok = db.execute("UPDATE players SET status = 'departed' WHERE id = ?1", player);
    ASSERT_TRUE(ok) << ok.error().text();
}

// The fixture card of program 1 resolved against its full roster.
CheckedCard fixture_checked_card() {
    // The numbers are positions in the roster's hitter and pitcher lists, not player ids. They fit
    // only while nobody has left, since a departure shifts the later entries.
    CheckedCard c;
    for (std::size_t k = 0; k < 9; ++k)
        c.order.emplace_back(k, kFixtureHitterPositions[k]);
    c.rotation = {0, 1, 2, 3};
    c.closer = 5;
    c.setup = 6;
    return c;
}

TEST(TeamStrengths, every_program_with_a_roster_as_its_staff_fields_it) {
    Db db = team_save();
    const UnitsMap units = *team_strengths(db, std::nullopt);
    ASSERT_EQ(units.size(), 2u);  // program 3 has nobody
    EXPECT_EQ(units.at(1), staff_units(hand_roster(1)));
    EXPECT_EQ(units.at(2), staff_units(hand_roster(2)));
}

TEST(TeamStrengths, short_handed_staffs) {
    struct Row {
        const char* name;
        std::vector<std::int64_t> departed;
        bool twenties;
    };
    std::vector<std::int64_t> four_hitters, every_pitcher, seven_pitchers;
    // With hitters 0, 9, 10 and 11 gone, eight remain, one short of a batting order of nine.
    for (std::size_t k : {0u, 9u, 10u, 11u})
        four_hitters.push_back(fixture_hitter_id(1, k));
    for (std::size_t k = 0; k < kFixturePitchers; ++k)
        every_pitcher.push_back(fixture_pitcher_id(1, k));
    // Starting at 3 leaves pitchers 0, 1 and 2, the same three that resize(3) keeps in the
    // expected roster below.
    for (std::size_t k = 3; k < kFixturePitchers; ++k)
        seven_pitchers.push_back(fixture_pitcher_id(1, k));
    const Row rows[] = {
        {"eight hitters", four_hitters, true},
        {"no pitcher", every_pitcher, true},
        {"three pitchers", seven_pitchers, false},
    };
    for (const Row& r : rows) {
        // Each row starts from a new save, so departures do not add up from one case to the next.
        Db db = team_save();
        for (std::int64_t id : r.departed)
            depart(db, id);
        const TeamUnits u = team_strengths(db, std::nullopt)->at(1);
        if (r.twenties) {
            EXPECT_EQ(u, kShortHandedUnits) << r.name;
        } else {
            TeamRoster three = hand_roster(1);
            three.pitchers.resize(3);
            EXPECT_EQ(u, staff_units(three)) << r.name;
            // Three pitchers are enough to escape the twenties, yet the bullpen comes out at
            // exactly 30.
            EXPECT_EQ(u.bullpen, 30.0) << r.name;
        }
    }
}

TEST(TeamStrengths, the_named_programs_valid_card_with_closer_and_setup) {
    Db db = team_save();
    store_card(db, 1, fixture_card(1));
    const TeamUnits expected = card_units(hand_roster(1), fixture_checked_card());
    // The card must rate differently from the staff's own team; otherwise the next check would
    // pass even if the card were ignored.
    EXPECT_NE(expected, staff_units(hand_roster(1)));
    EXPECT_EQ(team_strengths(db, 1)->at(1), expected);
    // Nobody named: every card is ignored.
    EXPECT_EQ(team_strengths(db, std::nullopt)->at(1), staff_units(hand_roster(1)));
    // Another program's card is not used either.
    store_card(db, 2, fixture_card(2));
    EXPECT_EQ(team_strengths(db, 1)->at(2), staff_units(hand_roster(2)));
}

TEST(TeamStrengths, a_card_naming_a_player_who_left_gives_the_staffs_team) {
    Db db = team_save();
    store_card(db, 1, fixture_card(1));
    // The hitter leaves after the card is stored, so the card still names him. One such name drops
    // the whole card: the expected units are the staff's choice from those who remain.
    depart(db, fixture_hitter_id(1, 4));
    TeamRoster left = hand_roster(1);
    left.hitters.erase(left.hitters.begin() + 4);
    EXPECT_EQ(team_strengths(db, 1)->at(1), staff_units(left));
}

TEST(TeamStrengths, a_database_failure_answers_the_error_and_no_map) {
    Db db = team_save();
    store_card(db, 1, fixture_card(1));
    // The answer without faults is the yardstick. Under a fault TP_TRY returns the error before
    // the comparison, so a map that does come back must be complete, and one missing a program or
    // the card would fail.
    const UnitsMap whole = *team_strengths(db, 1);
    test::sweep_faults(
        db,
        [&](Db& d) -> Result<void> {
            const UnitsMap units = TP_TRY(team_strengths(d, 1));
            EXPECT_EQ(units, whole);
            return {};
        },
        "team_strengths");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
