// A played season of the built-in league reads the same summed live from its
// box lines, frozen into its season totals, and frozen after its box lines
// are pruned: every season line, every fielding line and the year's league
// baselines.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "offseason/box_prune.hpp"
#include "offseason/season_totals.hpp"
#include "results/play_days.hpp"
#include "season/postseason.hpp"
#include "stats/season_lines.hpp"
#include "store/rules.hpp"
#include "support/box_totals_check.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc105e;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 7;

struct YearFigures {
    std::vector<SeasonLine> lines;
    FieldingByPlayer fielding;  // each player's lines by program and position
    LeagueContext context;
};

// The year's figures as the views read them while `open_year` is the
// save's year.
YearFigures figures(Db& db, std::int64_t open_year) {
    YearFigures out;
    auto lines = season_lines(db, kYear, open_year);
    EXPECT_TRUE(lines) << lines.error().text();
    if (lines) out.lines = *lines;
    std::stable_sort(out.lines.begin(), out.lines.end(), [](const auto& a, const auto& b) {
        return std::tie(a.player_id, a.program_id) < std::tie(b.player_id, b.program_id);
    });
    auto contexts = league_totals(db, open_year);
    EXPECT_TRUE(contexts) << contexts.error().text();
    if (contexts && contexts->contains(kYear)) out.context = contexts->at(kYear);
    auto fielding = fielding_lines(db, FieldingFilter::of_year(kYear), open_year,
                                   contexts ? *contexts : LeagueContexts{});
    EXPECT_TRUE(fielding) << fielding.error().text();
    if (fielding) out.fielding = *fielding;
    for (auto& [player, player_lines] : out.fielding)
        std::stable_sort(
            player_lines.begin(), player_lines.end(), [](const auto& a, const auto& b) {
                return std::tuple(a.program_id, a.position) < std::tuple(b.program_id, b.position);
            });
    return out;
}

TEST(FrozenSeason, a_season_reads_the_same_live_frozen_and_after_the_prune) {
    Db db = test::world_save(kSeed);
    ASSERT_TRUE(ensure_schedule(db));
    test::set_user_program(db, kUser);
    test::exec_ok(db, "UPDATE game SET phase = 'regular_season'");
    ASSERT_TRUE(play_days(db, kNoLastDay));
    test::exec_ok(db, "UPDATE game SET phase = 'postseason'");
    ASSERT_TRUE(test::in_transaction(db, create_postseason, kYear));
    ASSERT_TRUE(play_days(db, kNoLastDay));
    ASSERT_GT(test::count_of(db, "SELECT COUNT(*) FROM batting_lines"), 100000);

    const YearFigures live = figures(db, kYear);
    ASSERT_FALSE(live.lines.empty());
    ASSERT_FALSE(live.fielding.empty());

    ASSERT_TRUE(test::in_transaction(db, close_season_totals, kYear));
    const YearFigures frozen = figures(db, kYear);
    EXPECT_EQ(test::box_totals_disagreements(db), 0);
    EXPECT_TRUE(live.lines == frozen.lines);
    EXPECT_TRUE(live.fielding == frozen.fielding);
    EXPECT_TRUE(live.context == frozen.context);

    test::exec_ok(db, "UPDATE game SET year = 2028, phase = 'preseason'");
    ASSERT_TRUE(test::in_transaction(db, prune_box_lines, kYear, kUser));
    EXPECT_LT(test::count_of(db, "SELECT COUNT(*) FROM batting_lines"), 2000);
    const YearFigures pruned = figures(db, kYear + 1);
    // The totals kept beside the lines stay whole, and this year compares no more.
    EXPECT_EQ(test::box_totals_disagreements(db), 0);
    EXPECT_TRUE(live.lines == pruned.lines);
    EXPECT_TRUE(live.fielding == pruned.fielding);
    EXPECT_TRUE(live.context == pruned.context);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
