// A program's form, the one rule the standings and the Home page both count
// by: the window of ten, a stored tie for the away side, a streak carried
// across a tie, short seasons and none.
#include "season/form.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

struct Played {
    bool home;
    std::uint32_t runs_for;
    std::uint32_t runs_against;
};

Played at_home(std::uint32_t runs_for, std::uint32_t runs_against) {
    return {true, runs_for, runs_against};
}
Played away(std::uint32_t runs_for, std::uint32_t runs_against) {
    return {false, runs_for, runs_against};
}

// A result as a plain home game: W 1-0, L 0-1.
std::vector<Played> results(std::string_view wl) {
    std::vector<Played> out;
    for (const char c : wl)
        out.push_back(c == 'W' ? at_home(1, 0) : at_home(0, 1));
    return out;
}

TEST(Form, last_ten_and_streak_over_the_games_in_order) {
    struct Case {
        const char* name;
        std::vector<Played> games;
        std::int32_t streak;
        WinLoss last_ten;
    };
    const std::vector<Case> cases = {
        {"no games", {}, 0, {0, 0}},
        {"fewer than ten", {at_home(3, 1), away(2, 4), at_home(5, 0)}, 1, {2, 1}},
        {"exactly ten", results("LWWWWWWWWW"), 9, {9, 1}},
        // The tenth game back is a win and the eleventh a loss: a window of
        // nine or eleven counts otherwise.
        {"the window is the last ten", results("LLWLLWWWLWWW"), 3, {7, 3}},
        {"a streak outlasts the window", results("WLLLLLLLLLLLL"), -12, {0, 10}},
        {"a tie at home is a loss", {at_home(5, 1), at_home(3, 3)}, -1, {1, 1}},
        {"a tie on the road is a win", {away(1, 2), away(4, 4)}, 1, {1, 1}},
        {"a winning streak runs on across a road tie",
         {away(3, 1), away(2, 2), at_home(6, 5)},
         3,
         {3, 0}},
        {"a tie at home ends a winning streak",
         {at_home(3, 1), away(4, 0), at_home(2, 2)},
         -1,
         {2, 1}},
        {"a losing streak runs on across a home tie",
         {at_home(0, 4), at_home(0, 0), away(1, 7)},
         -3,
         {0, 3}},
    };
    for (const Case& c : cases) {
        Form form;
        for (const Played& g : c.games)
            form.add(side_won(g.home, g.runs_for, g.runs_against));
        EXPECT_EQ(form.streak, c.streak) << c.name;
        EXPECT_EQ(form.last_ten(), c.last_ten) << c.name;
        EXPECT_EQ(form.played, c.games.size()) << c.name;
    }
}

TEST(Form, every_stored_score_has_one_winner) {
    struct Case {
        std::uint32_t home_runs, away_runs;
        bool home_won;
    };
    for (const Case& c : {Case{5, 2, true}, Case{2, 5, false}, Case{3, 3, false}, Case{0, 0, false},
                          Case{1, 0, true}}) {
        const std::string score = std::to_string(c.home_runs) + "-" + std::to_string(c.away_runs);
        EXPECT_EQ(home_won(c.home_runs, c.away_runs), c.home_won) << score;
        EXPECT_EQ(side_won(true, c.home_runs, c.away_runs), c.home_won) << score;
        EXPECT_EQ(side_won(false, c.away_runs, c.home_runs), !c.home_won) << score;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
