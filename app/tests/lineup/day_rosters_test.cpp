/*
 * Checks how the rosters, cards and recent workload of one game day are loaded from a save. The
 * tests write games and cards into a fixture save, load the day, and compare it with a context put
 * together by hand, down to the two sides and the game they play. Others compare a read of many
 * programs with a read of few or one, follow hitter condition through to the lineup it causes, and
 * check which error an unplayable roster or a failed read gives. Games and cards go in before the
 * load, because the loaded day reflects the save as it stood then.
 */
#include "lineup/day_rosters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/play_game.hpp"
#include "support/fault_sweep.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_batting;
using test::add_game;
using test::add_pitching;

// The ids also pick the side: program 1 goes to index 0 and program 2 to index 1 when the game is
// set up.
constexpr std::int64_t kBoth[] = {1, 2};

// Yesterday's and the day before's games of programs 1 and 2, with a pinch
// hitter and relievers.
void add_recent_games(Db& db, std::int32_t day) {
    // Game 5 is the later of the two although its id is lower, so history sorted by id instead of
    // by day would come out reversed.
    add_game(db, 5, day - 1);
    add_game(db, 6, day - 2);
    for (std::int64_t k = 0; k < 9; ++k) {
        const auto at = position_text(test::kFixtureHitterPositions[static_cast<std::size_t>(k)]);
        add_batting(db, 5, 101 + k, k, at);
        add_batting(db, 5, 301 + k, k, at);
        // Program 2's hitters get no line in game 6, so their history holds one appearance where
        // program 1's starters have two.
        add_batting(db, 6, 101 + k, k, at);
    }
    add_batting(db, 5, 110, 9, "C", "pinch_hitter");
    add_pitching(db, 5, 201, 0, 95);
    add_pitching(db, 5, 206, 1, 20);
    add_pitching(db, 5, 401, 0, 101);
    add_pitching(db, 6, 202, 0, 88);
    add_pitching(db, 6, 402, 0, 91);
}

TEST(DayRosters, loaded_sides_equal_hand_built_ones_and_play_the_same_game) {
    constexpr std::int32_t kDay = 10;
    Db db = test::team_save();
    // Program 2 plays from a stored card and program 1 has none, so the comparison covers both
    // ways to a lineup.
    test::store_card(db, 2, test::fixture_card(2));
    add_recent_games(db, kDay);

    auto loaded = load_day_rosters(db, test::kTeamYear, kDay, kBoth);
    ASSERT_TRUE(loaded) << loaded.error().text();

    // The same day put together by hand from the fixture's numbers.
    DayContext hand;
    hand.day = kDay;
    // With day 10 the two games fall on days 8 and 9. One context holds the pitchers of both
    // programs, keyed by player id.
    hand.recent_pitching = {
        {202, {{8, 88}}}, {402, {{8, 91}}}, {201, {{9, 95}}}, {206, {{9, 20}}}, {401, {{9, 101}}}};
    // An appearance's load comes from the save's seed, the game and the player, so the same inputs
    // must give the same roll here as in the loader.
    const auto roll = [](std::int32_t day, Position at, bool started, std::int64_t game,
                         std::int64_t player) {
        return seeded_day_roll(day, at, started, test::kTeamSeed, game, player);
    };
    for (std::size_t k = 0; k < 9; ++k) {
        const Position at = test::kFixtureHitterPositions[k];
        const auto id = static_cast<std::int64_t>(k);
        // Oldest first: game 6 on day 8 comes before game 5 on day 9.
        hand.recent_batting[101 + id] = {roll(kDay - 2, at, true, 6, 101 + id),
                                         roll(kDay - 1, at, true, 5, 101 + id)};
        hand.recent_batting[301 + id] = {roll(kDay - 1, at, true, 5, 301 + id)};
    }
    // The pinch hitter keeps his position, but his line counts as an appearance that was not a
    // start.
    hand.recent_batting[110] = {roll(kDay - 1, Position::C, false, 5, 110)};
    EXPECT_EQ(loaded->context.day, kDay);
    EXPECT_EQ(loaded->context.recent_pitching, hand.recent_pitching);
    EXPECT_EQ(loaded->context.recent_batting, hand.recent_batting);

    std::array<Side, 2> loaded_sides;
    std::array<Side, 2> hand_sides;
    for (const std::int64_t program : kBoth) {
        const TeamRoster roster = test::hand_roster(program);
        std::optional<CheckedCard> card;
        // The result is dereferenced unchecked, so the fixture's card must pass against the
        // hand-built roster.
        if (program == 2) card = *check_card(test::fixture_card(2), roster);
        const DayTeam& team = loaded->teams.at(program);
        EXPECT_EQ(team.card, card);

        const DayLineup day = staff_card(roster.hitters, card, hand.recent_batting, kDay);
        // The loaded roster already carries the day's condition, so it is compared with the
        // hitters staff_card returns and not with the raw ones.
        EXPECT_EQ(team.roster.hitters, day.hitters);
        EXPECT_EQ(team.roster.pitchers,
                  pitcher_readiness(roster.pitchers, hand.recent_pitching, kDay));
        // These hitters have their condition set already. Getting the same day again shows that
        // staff_card does not take the wear off twice.
        EXPECT_EQ(staff_card(team.roster.hitters, team.card, loaded->context.recent_batting, kDay),
                  day);

        const auto i = static_cast<std::size_t>(program - 1);
        loaded_sides[i] = build_day_side(team.roster, team.card, loaded->context, {}, {});
        // This side starts from the raw roster and the other from the loaded one, and they must
        // still be equal.
        hand_sides[i] = build_day_side(roster, card, hand, {}, {});
        EXPECT_EQ(loaded_sides[i], hand_sides[i]) << "program " << program;
    }
    // Yesterday's 95 pitches keep program 1's ace out of today's start.
    EXPECT_NE(loaded_sides[0].starter.id, 201);

    // Two generators with the same seed and game number let both games start from the same state,
    // so a difference in the results can come only from the sides.
    Rng loaded_rng = game_rng(test::kTeamSeed, 77);
    Rng hand_rng = game_rng(test::kTeamSeed, 77);
    EXPECT_EQ(play_game(loaded_sides[0], loaded_sides[1], Stage::Regular, loaded_rng),
              play_game(hand_sides[0], hand_sides[1], Stage::Regular, hand_rng));
}

TEST(DayRosters, the_league_pass_and_the_one_program_reads_agree) {
    constexpr std::int32_t kDay = 10;
    Db db = test::team_save();
    test::store_card(db, 1, test::fixture_card(1));
    add_recent_games(db, kDay);

    auto few = load_day_rosters(db, test::kTeamYear, kDay, kBoth);
    const std::int64_t many[] = {2, 1, 2, 1, 1};  // more ids than the few read one by one
    auto league = load_day_rosters(db, test::kTeamYear, kDay, many);
    ASSERT_TRUE(few) << few.error().text();
    ASSERT_TRUE(league) << league.error().text();
    // The five ids name two programs, repeated and in another order, and must give the same two
    // entries. Only the teams are compared, not the contexts.
    EXPECT_EQ(few->teams, league->teams);
    for (const std::int64_t program : kBoth) {
        auto one = load_day_roster(db, test::kTeamYear, kDay, program);
        ASSERT_TRUE(one) << one.error().text();
        ASSERT_EQ(one->teams.size(), 1u);
        EXPECT_EQ(one->teams.at(program), few->teams.at(program));
    }
}

// Condition on day 30 from stored games whose daily rolls are known: the
// catcher's start yesterday at load 150, the DH's start earlier today at 100,
// the shortstop's three straight days at 50, a pinch hit today at 150, and
// games a day too late and a day too early.
TEST(DayRosters, condition_follows_the_weeks_games_and_the_card_rests_the_tired_catcher) {
    constexpr std::int32_t kDay = 30;
    Db db = test::team_save();
    test::store_card(db, 1, test::fixture_card(1));  // catcher's rest line 70
    std::int64_t next = 1;
    // Stores one game with one batting line. The id is searched for, starting at next, so that
    // this player's roll in that game is the wanted one; the load is the roll plus 50, as in 100
    // giving 150.
    const auto game = [&](std::int32_t day, std::int64_t player, std::uint32_t roll,
                          std::string_view at, std::optional<std::string_view> entered) {
        const std::int64_t id = test::game_with_roll(player, roll, next);
        // Moving past the id just used keeps a later search from returning it again.
        next = id + 1;
        add_game(db, id, day);
        add_batting(db, id, player, 0, at, entered);
    };
    game(kDay - 1, 101, 100, "C", std::nullopt);
    game(kDay, 109, 50, "DH", std::nullopt);
    for (std::int32_t back = 1; back <= 3; ++back)
        game(kDay - back, 104, 0, "SS", std::nullopt);
    game(kDay, 102, 100, "1B", "pinch_hitter");
    // Days 31 and 23 lie just outside the week that ends on day 30. Both games go to player 105,
    // whose condition of 100 shows that neither counts.
    game(kDay + 1, 105, 100, "3B", std::nullopt);
    game(kDay - 7, 105, 100, "3B", std::nullopt);

    auto loaded = load_day_roster(db, test::kTeamYear, kDay, 1);
    ASSERT_TRUE(loaded) << loaded.error().text();
    const DayTeam& team = loaded->teams.at(1);
    std::vector<int> condition;
    for (const Hitter& h : team.roster.hitters)
        condition.push_back(h.condition);
    //                                 C   1B   2B  SS   3B   LF   CF   RF   DH  C2  SS2  CF2
    EXPECT_EQ(condition,
              (std::vector<int>{67, 94, 100, 90, 100, 100, 100, 100, 94, 100, 100, 100}));
    // 67 is under the catcher's line of 70: the spare catcher takes his spot.
    const Lineup order =
        staff_card(team.roster.hitters, team.card, loaded->context.recent_batting, kDay).lineup;
    // Index 9 is player 110, who also takes over the catcher's place in the batting order. The
    // shortstop at 90 is worn too but stays in.
    EXPECT_EQ(order[0], LineupPair(9, Position::C));
    EXPECT_EQ(order[3], LineupPair(3, Position::Short));
}

TEST(DayRosters, a_roster_the_engine_cannot_field_is_a_damaged_save) {
    struct Case {
        std::string name;
        std::string sql;
        std::vector<std::int64_t> programs;
        std::string error;
    };
    // Twelve hitters less four leave eight, one short of a lineup. Ids 401 to 410 are all of
    // program 2's pitchers. The faulty program is not always listed first, and the message must
    // still name it.
    const std::vector<Case> cases = {
        {"nobody rostered", "", {1, 3}, "save file is damaged: program 3 has no rostered players"},
        {"eight hitters",
         "UPDATE players SET status = 'departed' WHERE id IN (109, 110, 111, 112)",
         {2, 1},
         "save file is damaged: program 1: the roster has 8 hitters and a lineup needs nine"},
        {"no pitcher",
         "UPDATE players SET status = 'departed' WHERE id BETWEEN 401 AND 410",
         {1, 2},
         "save file is damaged: program 2: the roster has no pitcher"},
    };
    for (const Case& c : cases) {
        Db db = test::team_save();
        if (!c.sql.empty()) test::exec_ok(db, c.sql);
        auto r = load_day_rosters(db, test::kTeamYear, 4, c.programs);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.error) << c.name;
        EXPECT_EQ(r.error().kind, ErrorKind::Damaged) << c.name;
    }

    // A broken program that does not play today stops nobody.
    Db db = test::team_save();
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE program_id = 1");
    // Program 1 has no players left here, yet a load that asks for program 2 alone succeeds.
    EXPECT_TRUE(load_day_roster(db, test::kTeamYear, 4, 2));
}

TEST(DayRosters, any_failed_read_fails_the_load) {
    Db db = test::team_save();
    test::store_card(db, 1, test::fixture_card(1));
    add_recent_games(db, 10);
    // Each failed statement must come back as a Database error, not as the Damaged kind that an
    // unplayable roster gives.
    const auto n = test::sweep_faults(
        db, [](Db& d) { return load_day_rosters(d, test::kTeamYear, 10, kBoth); }, "day rosters",
        {.failed = [](Db&, const Error& e, std::uint64_t nth) {
            EXPECT_EQ(e.kind, ErrorKind::Database) << "statement " << nth;
        }});
    EXPECT_GT(n, 5u);  // rosters twice, cards, depth, pitching, batting
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
