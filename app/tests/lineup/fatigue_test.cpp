/*
 * Checks how stored games become tiredness and how tiredness changes a lineup. The first tests
 * read pitching and batting lines back as per-player histories, limited to played games of one
 * year from a given first day. Another finds the days such histories are measured against: a
 * program's next game and the day after the last one played. The last tests skip the database and
 * pass histories straight to staff_card, then compare its lineup with the card's own order to see
 * who sits. Condition is a number up to 100, and a starter rests only when he is under his line
 * and a fresher free backup exists.
 */
#include "lineup/fatigue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineup/cards.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_batting;
using test::add_game;
using test::add_pitching;
using test::GameOptions;

// Games around a window from day 2: two on day 5, one on day 3 inside it; one
// on day 1 before it, one unplayed on day 6, one of another year.
void add_window_games(Db& db) {
    // Game 11 is added before game 10 on the same day, and game 12 has a higher id but an earlier
    // day. The expected order of 12, 10, 11 therefore needs a sort by day and then by id.
    add_game(db, 11, 5);
    add_game(db, 10, 5);
    add_game(db, 12, 3);
    add_game(db, 13, 1);
    add_game(db, 14, 6, GameOptions{.played = false});
    add_game(db, 15, 4, GameOptions{.year = 2026});
}

TEST(RecentPitching, reads_played_games_of_the_year_from_the_first_day_in_game_order) {
    Db db = test::team_save();
    add_window_games(db);
    // Every game has its own pitch count, so a count in the result tells which game it came from.
    for (const auto& [game, pitches] : std::vector<std::pair<int, int>>{
             {10, 20}, {11, 80}, {12, 50}, {13, 30}, {14, 90}, {15, 70}})
        add_pitching(db, game, 201, 0, pitches);
    add_pitching(db, 11, 402, 1, 15);

    auto recent = load_recent_pitching(db, test::kTeamYear, 2);
    ASSERT_TRUE(recent) << recent.error().text();
    // Games 13, 14 and 15 drop out as too early, unplayed and of another year. Game 12 leads with
    // 50 pitches, then 10 with 20 and 11 with 80.
    EXPECT_EQ(*recent, (RecentPitching{{201, {{3, 50}, {5, 20}, {5, 80}}}, {402, {{5, 15}}}}));
}

TEST(HitterCondition, reads_each_line_with_its_seeded_load_start_and_position) {
    Db db = test::team_save();
    add_window_games(db);
    // The same catcher has a line in all six games, so the three expected entries show the filter
    // at work as well as the order.
    for (int game : {10, 11, 12, 13, 14, 15})
        add_batting(db, game, 101, 0, "C");
    add_batting(db, 10, 102, 8, "1B", "pinch_hitter");
    add_batting(db, 10, 103, 9, "P", "defense");  // no such position

    auto recent = hitter_condition(db, test::kTeamYear, 2);
    ASSERT_TRUE(recent) << recent.error().text();
    const auto line = [](std::int32_t day, std::optional<Position> position, bool started,
                         std::int64_t game, std::int64_t player) {
        return seeded_day_roll(day, position, started, test::kTeamSeed, game, player);
    };
    // A line without an entry text is a start, and one with it is not. An unknown position is kept
    // as an empty one, so player 103's appearance still counts.
    EXPECT_EQ(*recent,
              (RecentBatting{
                  {101,
                   {line(3, Position::C, true, 12, 101), line(5, Position::C, true, 10, 101),
                    line(5, Position::C, true, 11, 101)}},
                  {102, {line(5, Position::First, false, 10, 102)}},
                  {103, {line(5, std::nullopt, false, 10, 103)}},
              }));
}

TEST(ReferenceDays, next_game_of_a_program_and_the_day_after_the_last_played) {
    Db db = test::team_save();
    // Game 1 is the only one played. Games 2 and 3 are stored with the later day first, so picking
    // the next game by id would answer day 8 for program 2 instead of day 6.
    add_game(db, 1, 3);
    add_game(db, 2, 8, GameOptions{.played = false});
    add_game(db, 3, 6, GameOptions{.played = false, .home = 3, .stage = "conference"});
    add_game(db, 4, 9, GameOptions{.played = false, .home = 2, .away = 3});

    struct Case {
        std::int64_t program;
        std::optional<UpcomingGame> next;
    };
    // The fixture's default opponents are programs 1 and 2. Game 3 changes just the home side,
    // which makes it program 3 against program 2 and leaves program 1 waiting for day 8.
    for (const Case& c : std::vector<Case>{{1, UpcomingGame{8, Stage::Regular}},
                                           {2, UpcomingGame{6, Stage::Conference}},
                                           {3, UpcomingGame{6, Stage::Conference}}}) {
        auto next = next_program_game(db, test::kTeamYear, c.program);
        ASSERT_TRUE(next) << next.error().text();
        EXPECT_EQ(*next, c.next) << "program " << c.program;
    }
    EXPECT_EQ(*next_program_game(db, 2028, 1), std::nullopt);
    // The unplayed games on days 6, 8 and 9 do not move this day: the last played is day 3, so the
    // answer is 4. A year without games starts at 0.
    EXPECT_EQ(*day_after_last_played(db, test::kTeamYear), 4);
    EXPECT_EQ(*day_after_last_played(db, 2028), 0);
}

// Program 1's card with its chart replaced, the hitters worn by today's
// games (day 20), and the starters who sit. A catcher's start today at load
// 136 leaves him at 59, at 137 at 58, at 150 at 55; a second baseman's at
// load 50 leaves him at 94.
TEST(DayLineup, rest_lines_sit_tired_starters_for_fresher_free_backups) {
    constexpr std::int32_t kDay = 20;
    const TeamRoster roster = test::hand_roster(1);
    // One start on the day itself, so no recovery lies between the load and the condition it
    // leaves.
    const auto today = [](std::uint8_t load, Position at) {
        return std::vector<BattingAppearance>{{kDay, load, at, true}};
    };
    struct Case {
        std::string name;
        std::vector<Depth> depth;
        RecentBatting recent;
        std::vector<Sit> sits;
    };
    // Both comparisons are strict. At 59 the catcher sits under a line of 60 but plays at a line
    // of 59, and a backup also at 59 does not replace him. A backup is used once: when catcher and
    // shortstop are both at 55 and share player 110, the catcher gets him and the shortstop plays
    // on, although the chart lists short first.
    const std::vector<Case> cases = {
        {"59 under a line of 60 with a fresh backup",
         {{Position::C, 110, 60}},
         {{101, today(136, Position::C)}},
         {{101, 110, Position::C}}},
        {"59 at a line of 59 plays",
         {{Position::C, 110, 59}},
         {{101, today(136, Position::C)}},
         {}},
        {"a backup no fresher plays nobody",
         {{Position::C, 110, 60}},
         {{101, today(136, Position::C)}, {110, today(136, Position::C)}},
         {}},
        {"a backup more tired stays out",
         {{Position::C, 110, 60}},
         {{101, today(136, Position::C)}, {110, today(137, Position::C)}},
         {}},
        {"a line of 0 never rests", {{Position::C, 110, 0}}, {{101, today(150, Position::C)}}, {}},
        {"a line of 100 rests anyone short of fresh",
         {{Position::Second, 111, 100}},
         {{103, today(50, Position::Second)}},
         {{103, 111, Position::Second}}},
        {"a line of 100 still needs a fresher backup",
         {{Position::Second, 111, 100}},
         {{103, today(50, Position::Second)}, {111, today(50, Position::Second)}},
         {}},
        {"a backup who starts elsewhere never comes in",
         {{Position::C, 105, 60}},
         {{101, today(150, Position::C)}},
         {}},
        {"a shared backup goes to the first spot in fill order",
         {{Position::Short, 110, 60}, {Position::C, 110, 60}},
         {{101, today(150, Position::C)}, {104, today(150, Position::C)}},
         {{101, 110, Position::C}}},
        {"a shared backup the catcher does not need covers short",
         {{Position::Short, 110, 60}, {Position::C, 110, 60}},
         {{104, today(150, Position::C)}},
         {{104, 110, Position::Short}}},
        {"no games, nobody rests", {{Position::C, 110, 100}, {Position::Short, 111, 100}}, {}, {}},
    };
    for (const Case& c : cases) {
        Card card = test::fixture_card(1);
        // Replacing the whole chart leaves the case's entries as the only rest lines. The check
        // accepts even a backup who starts elsewhere, such as 105; he is passed over when the
        // day's lineup is made.
        card.depth = c.depth;
        const auto checked = check_card(card, roster);
        ASSERT_TRUE(checked) << c.name << ": " << checked.error().text();
        const DayLineup day = staff_card(roster.hitters, *checked, c.recent, kDay);
        const Lineup order = card_order(*checked, roster.hitters);
        // The card's order is the lineup before anyone rests, so it must not depend on the day's
        // games.
        EXPECT_EQ(order, checked->order) << c.name;
        // The sits come from comparing the two lineups spot by spot. Lineups hold roster indexes,
        // and the hitters turn those into the player ids of each Sit.
        EXPECT_EQ(lineup_sits(order, day.lineup, day.hitters), c.sits) << c.name;
    }
}

TEST(DayLineup, without_a_card_the_staffs_order_is_the_reference) {
    TeamRoster roster = test::hand_roster(1);
    // With no card, the reference is the staff's own lineup, so an unworn roster yields no sits on
    // day 3.
    EXPECT_EQ(card_order(std::nullopt, roster.hitters), auto_lineup(roster.hitters));
    const DayLineup day = staff_card(roster.hitters, std::nullopt, {}, 3);
    EXPECT_TRUE(
        lineup_sits(card_order(std::nullopt, roster.hitters), day.lineup, day.hitters).empty());

    // Eight hitters and no card: the staff has no lineup, and nothing sits.
    roster.hitters.resize(8);
    EXPECT_TRUE(card_order(std::nullopt, roster.hitters).empty());
    // Empty lineups are valid input and give an empty list, so callers need not test for a lineup
    // first.
    EXPECT_TRUE(lineup_sits({}, {}, roster.hitters).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
