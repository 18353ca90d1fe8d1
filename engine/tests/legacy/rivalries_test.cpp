// Rivalry heat: each part of a game's heat at its boundary, the fade by
// season, the top-two bonus, the balance factor, and the choice of the two
// hottest candidates of each program.
#include "engine/legacy/rivalries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kYear = 2030;

// The defaults describe a plain game of the current season, so a test names only the part it is
// about and no fade enters.
RivalryGame game(std::int64_t home, std::int64_t away, std::uint32_t home_runs,
                 std::uint32_t away_runs, Finish stage = Finish::None, std::uint32_t innings = 9,
                 std::int64_t year = kYear) {
    RivalryGame g;
    g.year = year;
    g.home_id = home;
    g.away_id = away;
    g.home_runs = home_runs;
    g.away_runs = away_runs;
    g.innings = innings;
    g.stage = stage;
    return g;
}

// Works on a copy, so the game passed in keeps its flags.
RivalryGame flagged(RivalryGame g, bool elimination, bool in_field) {
    g.elimination = elimination;
    g.in_field = in_field;
    return g;
}

// The same game with the venues swapped, so the other program wins it and
// the series stays even (balance 1).
RivalryGame mirrored(RivalryGame g) {
    std::swap(g.home_id, g.away_id);
    return g;
}

TEST(RivalryHeat, each_part_of_a_game_counts_at_its_boundary) {
    struct Case {
        const char* name;
        RivalryGame game;
        double heat;  // of the one game, as of its season
    };
    // The stage gives 1 for the regular season up to 6 for the finals. A margin of one or none
    // adds 1, extra innings add 0.5, and an elimination adds the stage again. Two tournament teams
    // multiply the sum by 1.5, but only before the national tournament. The last row is 4 + 1 +
    // 0.5 + 4 = 9.5 with no factor.
    const Case cases[] = {
        {"a regular-season game by three", game(1, 2, 5, 2), 1.0},
        {"a margin of two is not one-run", game(1, 2, 4, 2), 1.0},
        {"a margin of one is one-run", game(1, 2, 3, 2), 2.0},
        {"a tie is one-run", game(1, 2, 2, 2), 2.0},
        {"nine innings are not extra", game(1, 2, 5, 2, Finish::None, 9), 1.0},
        {"ten innings are extra", game(1, 2, 5, 2, Finish::None, 10), 1.5},
        {"a conference-tournament game", game(1, 2, 5, 2, Finish::Conference), 2.0},
        {"a regional game", game(1, 2, 5, 2, Finish::Regional), 3.0},
        {"a super-regional game", game(1, 2, 5, 2, Finish::Super), 4.0},
        {"a series game", game(1, 2, 5, 2, Finish::Cws), 5.0},
        {"a final game", game(1, 2, 5, 2, Finish::Finals), 6.0},
        {"an elimination counts the stage twice",
         flagged(game(1, 2, 5, 2, Finish::Conference), true, false), 4.0},
        {"two tournament teams in the regular season", flagged(game(1, 2, 5, 2), false, true), 1.5},
        {"the one-run example", flagged(game(1, 2, 3, 2), false, true), 3.0},
        {"two tournament teams in the conference tournament, eliminated",
         flagged(game(1, 2, 3, 2, Finish::Conference, 10), true, true), (2 + 1 + 0.5 + 2) * 1.5},
        {"no factor in the national tournament",
         flagged(game(1, 2, 5, 2, Finish::Regional), false, true), 3.0},
        {"every part of a super-regional game",
         flagged(game(1, 2, 3, 2, Finish::Super, 11), true, true), 9.5},
    };
    for (const Case& c : cases) {
        const RivalryGame games[] = {c.game, mirrored(c.game)};
        const auto pairs = update_rivalries(games, {}, kYear);
        ASSERT_EQ(pairs.size(), 1u) << c.name;
        // Both games carry the same heat and the wins are even, so the pair holds exactly twice
        // the value of one.
        EXPECT_EQ(pairs[0].heat, 2 * c.heat) << c.name;
        EXPECT_EQ(pairs[0].games, 2u) << c.name;
        // This holds for the tie as well, so a level score has to count as a win for one fixed
        // side, home or away.
        EXPECT_EQ(pairs[0].a_wins, 1u) << c.name;
    }
}

TEST(RivalryHeat, a_season_back_fades_by_a_tenth_and_later_seasons_are_ignored) {
    // The final of two seasons back: 11 innings, one run, ended a season.
    const RivalryGame final_game =
        flagged(game(4, 9, 3, 2, Finish::Finals, 11, kYear - 2), true, false);
    // One game is worth 6 + 1 + 0.5 + 6 = 13.5, and two seasons of fading make it 0.81 x 13.5 =
    // 10.935.
    const RivalryGame games[] = {final_game, mirrored(final_game)};
    const auto two_back = update_rivalries(games, {}, kYear);
    ASSERT_EQ(two_back.size(), 1u);
    EXPECT_DOUBLE_EQ(two_back[0].heat, 2 * 10.935);
    // Exact equality on purpose: the fade has to be multiplied up in this order, since another
    // order may change the last bit.
    EXPECT_EQ(two_back[0].heat, 2 * (0.9 * 0.9 * 13.5));

    const auto three_back = update_rivalries(games, {}, kYear + 1);
    EXPECT_DOUBLE_EQ(three_back[0].heat, 0.9 * two_back[0].heat);

    // As of the season before the game: no game yet, whatever the top two say.
    const ConferenceTopTwo top[] = {{kYear - 3, 4, 9}};
    EXPECT_TRUE(update_rivalries(games, top, kYear - 3).empty());
    EXPECT_TRUE(update_rivalries({}, top, kYear).empty());

    // A later game does not count, nor does its season's top two.
    const RivalryGame with_later[] = {final_game, mirrored(final_game),
                                      game(4, 9, 9, 0, Finish::None, 9, kYear + 1)};
    const ConferenceTopTwo later_top[] = {{kYear + 1, 9, 4}};
    // Compares the whole pair. The 9-0 game would otherwise show in the count, the wins and the
    // balance as well as the heat.
    EXPECT_EQ(update_rivalries(with_later, later_top, kYear), two_back);
}

TEST(RivalryHeat, first_and_second_in_a_conference_warms_only_pairs_that_met) {
    const RivalryGame games[] = {game(1, 2, 5, 2, Finish::None, 9, kYear - 1),
                                 game(2, 1, 5, 2, Finish::None, 9, kYear - 1)};
    // The two places of a pair may come in either order, and the result still has the lower id as
    // program_a. Pairs 3-4 and 1-5 have a bonus but no game, so they must not appear.
    const ConferenceTopTwo top[] = {
        {kYear, 2, 1},      // this season
        {kYear - 1, 1, 2},  // a season back
        {kYear, 3, 4},      // never met: no pair
        {kYear - 4, 5, 1},  // never met either
    };
    const auto pairs = update_rivalries(games, top, kYear);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].program_a, 1);
    EXPECT_EQ(pairs[0].program_b, 2);
    // Two games of 1.0 and one bonus of 3 fade by 0.9, and this season's bonus does not: 1.8 + 2.7
    // + 3.0 = 7.5. The order of the terms is part of the check: games first, then the bonuses from
    // the older season to the newer.
    EXPECT_EQ(pairs[0].heat, ((0.9 * 1.0 + 0.9 * 1.0) + 3.0 * 0.9) + 3.0 * 1.0);
    EXPECT_EQ(pairs[0].games, 2u);
}

TEST(RivalryHeat, a_one_sided_series_cools_to_a_quarter_at_most) {
    struct Case {
        std::uint32_t low_wins;
        std::uint32_t high_wins;
        double factor;
    };
    // The factor is 1 less the gap in wins over the games played, and never under 0.25. 7-3 gives
    // 1 - 4 / 10 = 0.6, while 9-1 would give 0.2 and is held at 0.25.
    const Case cases[] = {
        {5, 5, 1.0}, {6, 4, 0.8},  {7, 3, 0.6},   {3, 7, 0.6},
        {8, 2, 0.4}, {9, 1, 0.25}, {10, 0, 0.25}, {0, 1, 0.25},
    };
    for (const Case& c : cases) {
        std::vector<RivalryGame> games;
        // Each game is a regular one won by three, worth 1.0, so the heat before the factor is
        // simply the number of games. Program 3 is at home in both loops; only the runs decide who
        // wins.
        for (std::uint32_t i = 0; i < c.low_wins; ++i)
            games.push_back(game(3, 8, 5, 2));
        for (std::uint32_t i = 0; i < c.high_wins; ++i)
            games.push_back(game(3, 8, 2, 5));
        const auto pairs = update_rivalries(games, {}, kYear);
        ASSERT_EQ(pairs.size(), 1u);
        const double played = c.low_wins + c.high_wins;
        EXPECT_DOUBLE_EQ(pairs[0].heat, c.factor * played) << c.low_wins << "-" << c.high_wins;
        EXPECT_EQ(pairs[0].a_wins, c.low_wins);
    }
}

TEST(RivalryHeat, the_same_games_in_any_order_give_the_same_bits) {
    std::vector<RivalryGame> games;
    for (std::int64_t year = kYear - 6; year <= kYear; ++year) {
        for (std::int64_t a = 1; a <= 4; ++a) {
            for (std::int64_t b = a + 1; b <= 4; ++b) {
                // Varies the runs from 0 to 4, and through them the innings from 9 to 11, so the
                // heats differ and the order of adding them matters.
                const auto r = static_cast<std::uint32_t>((a * 7 + b * 3 + year) % 5);
                games.push_back(flagged(game(a, b, r, 2, Finish::None, 9 + r % 3, year), false,
                                        (year + a) % 2 == 0));
                games.push_back(game(b, a, 4, r, Finish::Conference, 9, year));
                // Alike but for the elimination.
                games.push_back(game(a, b, 1, 2, Finish::Regional, 9, year));
                // Floating-point sums depend on their order, so the games have to be put in a
                // fixed one first. If that order ignored the elimination flag, this game and the
                // one before it would tie and keep the order of the input.
                games.push_back(flagged(game(a, b, 1, 2, Finish::Regional, 9, year), true, false));
            }
        }
    }
    std::vector<ConferenceTopTwo> top;
    for (std::int64_t year = kYear - 6; year <= kYear; ++year)
        top.push_back({year, 1 + year % 4, 1 + (year + 1) % 4});

    const auto expected = update_rivalries(games, top, kYear);
    // Four programs make 4 x 3 / 2 = 6 pairs, and each of them meets.
    ASSERT_EQ(expected.size(), 6u);
    std::reverse(games.begin(), games.end());
    std::reverse(top.begin(), top.end());
    EXPECT_EQ(update_rivalries(games, top, kYear), expected);
    // A rotation as well as a reversal, so that a result which only happens to survive being read
    // backwards is caught.
    std::rotate(games.begin(), games.begin() + 17, games.end());
    EXPECT_EQ(update_rivalries(games, top, kYear), expected);
}

// Many seasons of every kind of game, with pairs that meet only in some
// years and top-two places of pairs yet to meet: the heat summed from the
// seasons' shares must be the whole history's, bit for bit, as of every year.
TEST(RivalryYears, the_seasons_shares_give_the_whole_historys_heat) {
    std::vector<RivalryGame> games;
    std::vector<ConferenceTopTwo> top;
    // A fixed start makes the run repeatable. The product wraps around in unsigned arithmetic,
    // which is well defined, and the upper bits are used because the low bits of such a generator
    // repeat quickly.
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    const auto next = [&](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    for (std::int64_t year = kYear - 9; year <= kYear; ++year) {
        for (int k = 0; k < 120; ++k) {
            const auto home = static_cast<std::int64_t>(1 + next(7));
            // Steps on from the home id to one of the other six: home 3 with a draw of 0 gives 4,
            // and with a draw of 5 gives 2.
            const auto away = static_cast<std::int64_t>(1 + (home + next(6)) % 7);
            if (home == away) continue;
            games.push_back(
                flagged(game(home, away, static_cast<std::uint32_t>(next(9)),
                             static_cast<std::uint32_t>(next(9)), static_cast<Finish>(next(7)),
                             static_cast<std::uint32_t>(7 + next(6)), year),
                        next(5) == 0, next(3) == 0));
        }
        // Places 9 and 10 belong to programs that play none of the random games, so these bonuses
        // wait for pairs that have not met. Only 1-10 gets a game, in the last season.
        top.push_back(
            {year, static_cast<std::int64_t>(1 + next(8)), static_cast<std::int64_t>(9 + next(2))});
        top.push_back(
            {year, static_cast<std::int64_t>(1 + next(4)), static_cast<std::int64_t>(5 + next(3))});
    }
    // A pair that first meets in the last season, after its top-two years.
    games.push_back(game(1, 10, 3, 2, Finish::None, 9, kYear));

    // A season's share cannot tell by itself whether a pair has met, since the game may come in a
    // later year. Its top-two places therefore have to survive until the shares are put together.
    std::vector<RivalryYear> shares;
    for (std::int64_t year = kYear - 9; year <= kYear; ++year)
        shares.push_back(rivalry_year(games, top, year));
    // All ten shares are passed each time, so those after as_of have to be left out by the
    // function itself.
    for (std::int64_t as_of = kYear - 9; as_of <= kYear; ++as_of)
        EXPECT_EQ(rivalries_from_years(shares, as_of), update_rivalries(games, top, as_of))
            << as_of;

    // The shares in any order, and a season's share alone.
    std::reverse(shares.begin(), shares.end());
    EXPECT_EQ(rivalries_from_years(shares, kYear), update_rivalries(games, top, kYear));
    // The year before the first season has no game to count, so no pair comes out.
    EXPECT_TRUE(rivalries_from_years(shares, kYear - 10).empty());
    const RivalryYear last = rivalry_year(games, top, kYear);
    for (const RivalryYearPair& p : last.pairs)
        EXPECT_LT(p.program_a, p.program_b);
    // Ordered by both ids, the lower program first.
    EXPECT_TRUE(
        std::is_sorted(last.pairs.begin(), last.pairs.end(), [](const auto& x, const auto& y) {
            return std::tie(x.program_a, x.program_b) < std::tie(y.program_a, y.program_b);
        }));
}

// Ten games are above the minimum of six, so with the default only the heat decides.
RivalryPair pair(std::int64_t a, std::int64_t b, double heat, std::uint32_t games = 10) {
    return {a, b, heat, games, games / 2};
}

// Drops heat and games and keeps the order, so the tables also check how the chosen pairs are
// sorted.
std::vector<std::string> keys(const std::vector<RivalryPair>& pairs) {
    std::vector<std::string> out;
    for (const RivalryPair& p : pairs)
        out.push_back(std::to_string(p.program_a) + "-" + std::to_string(p.program_b));
    return out;
}

TEST(RivalryChoice, candidates_need_the_heat_and_six_games) {
    struct Case {
        const char* name;
        RivalryPair pair;
        bool chosen;
    };
    // Both limits include their own value, 20.0 heat and 6 games, and neither makes up for the
    // other.
    const Case cases[] = {
        {"heat 20 with six games", pair(1, 2, 20.0, 6), true},
        {"five games whatever the heat", pair(1, 2, 500.0, 5), false},
        {"just under 20 with fifty games", pair(1, 2, 19.99, 50), false},
        {"hot with many games", pair(1, 2, 40.0, 30), true},
    };
    for (const Case& c : cases) {
        const RivalryPair pairs[] = {c.pair};
        const auto chosen = choose_rivalries(pairs);
        EXPECT_EQ(chosen.size(), c.chosen ? 1u : 0u) << c.name;
        // The size check above does not stop the test, so the emptiness is tested again before
        // chosen[0] is read.
        if (c.chosen && !chosen.empty()) {
            EXPECT_EQ(chosen[0], c.pair) << c.name;
        }
    }
}

TEST(RivalryChoice, two_hottest_of_each_program_with_ties_to_the_lower_pair) {
    struct Case {
        const char* name;
        std::vector<RivalryPair> pairs;
        std::vector<std::string> chosen;
    };
    // A pair is kept when it is among the two hottest of either program. In the second row 1-4 is
    // third for program 1 and also third for 4, behind 50 and 40, so it goes. In the third row 1-2
    // at 21 is the coolest pair of both 1 and 2. The result is sorted by ids and not by heat: 1-3
    // at 25 is listed before 1-4 at 60.
    const Case cases[] = {
        {"three of equal heat: the lowest two, the third through its other program",
         {pair(1, 2, 30.0), pair(1, 3, 30.0), pair(1, 4, 30.0)},
         {"1-2", "1-3", "1-4"}},
        {"the third is left when its other program has hotter ones",
         {pair(1, 2, 30.0), pair(1, 3, 30.0), pair(1, 4, 30.0), pair(4, 5, 50.0), pair(4, 6, 40.0)},
         {"1-2", "1-3", "4-5", "4-6"}},
        {"hottest first, whatever the ids",
         {pair(1, 2, 21.0), pair(1, 3, 25.0), pair(1, 4, 60.0), pair(2, 3, 22.0), pair(2, 4, 23.0),
          pair(3, 4, 24.0)},
         {"1-3", "1-4", "2-3", "2-4", "3-4"}},
        {"a pair chosen by both programs is listed once",
         {pair(7, 9, 80.0), pair(9, 11, 10.0)},
         {"7-9"}},
        {"none hot enough", {pair(1, 2, 10.0), pair(3, 4, 19.0)}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(choose_rivalries(c.pairs)), c.chosen) << c.name;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
