/*
 * Checks how a side is turned into the team that takes the field, and how long its pitchers may
 * last. build_side takes a lineup, a starter, a bench and a bullpen and sets up the batting lines,
 * the fielders, the first pitching stint and the stored catcher values. The built team points back
 * into the side it came from, so the side has to stay in place while the team is used. Small tests
 * of rounding and of the text forms complete it.
 */
#include "engine/sim/side.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::make_pitcher;
using testing::make_side;

TEST(PitchLimits, starter_and_relief_limits_scale_with_stamina_and_readiness) {
    struct Row {
        const char* name;
        double stamina;
        std::uint8_t percent;
        std::uint32_t starter, relief;
    };
    // A rested starter gets 45 plus his stamina and a reliever 10 plus 0.6 of it. Readiness then
    // scales both from 0.4 when spent to 1 when rested: at 50 percent the factor is 0.7, so 95
    // becomes 66.5 and rounds to 67, and 40 becomes 28. Stamina 45.5 gives 90.5, which goes up to
    // 91.
    const Row rows[] = {
        {"rested, stamina 50", 50.0, 100, 95, 40},    {"rested, stamina 80", 80.0, 100, 125, 58},
        {"rested, stamina 20", 20.0, 100, 65, 22},    {"85 percent, stamina 50", 50.0, 85, 86, 36},
        {"50 percent, stamina 50", 50.0, 50, 67, 28}, {"spent, stamina 20", 20.0, 0, 26, 9},
        {"a half goes up", 45.5, 100, 91, 37},
    };
    for (const Row& r : rows) {
        const Pitcher p = make_pitcher(1, Position::SP, r.stamina, r.percent);
        EXPECT_EQ(starter_limit(p), r.starter) << r.name;
        EXPECT_EQ(relief_limit(p), r.relief) << r.name;
    }
}

// Halves go up, anything negative becomes 0, and a value too large for 32 bits stops at the
// maximum, because converting an out-of-range double directly is undefined.
TEST(PitchLimits, rounding_keeps_to_the_unsigned_range) {
    EXPECT_EQ(round_to_u32(2.5), 3u);
    EXPECT_EQ(round_to_u32(-3.0), 0u);
    EXPECT_EQ(round_to_u32(1e12), 4294967295u);
}

// Both values are the rating less 50, divided by 10: arm 60 gives 1.0 and glove 70 gives 2.0. A
// man not listed as a catcher has 8 taken off his glove first, so 70 counts as 62 and gives 1.2,
// and the spot-9 hitter's 55 counts as 47 and gives -0.3. With nobody at C both are 0, the same as
// a catcher rated 50.
TEST(BuildSide, catcher_values_come_from_the_last_fielder_at_c) {
    struct Row {
        const char* name;
        Position catcher_listed;                   // listed position of the spot-1 hitter
        Position spot_one_fields;                  // where he fields
        std::optional<Position> spot_nine_fields;  // another catcher later in the order
        double arm, frame;
    };
    // Spot 1: arm 60, glove 70. Spot 9: arm 40, glove 55, listed DH.
    const Row rows[] = {
        {"listed catcher", Position::C, Position::C, std::nullopt, 1.0, 2.0},
        {"catcher listed elsewhere loses 8 glove points, not arm", Position::First, Position::C,
         std::nullopt, 1.0, 1.2},
        {"nobody at C", Position::C, Position::First, std::nullopt, 0.0, 0.0},
        {"the last one at C counts", Position::C, Position::C, Position::C, -1.0, -0.3},
    };
    for (const Row& r : rows) {
        Side side = make_side(100);
        side.lineup[0].hitter.listed = r.catcher_listed;
        side.lineup[0].position = r.spot_one_fields;
        side.lineup[8].hitter.ratings[static_cast<std::size_t>(HitterRating::Arm)] = 40.0;
        side.lineup[8].hitter.ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 55.0;
        // Empty in the first three rows, where the spot-9 hitter keeps the position the fixture
        // gave him.
        if (r.spot_nine_fields) side.lineup[8].position = *r.spot_nine_fields;
        const FieldedTeam team = build_side(side);
        EXPECT_DOUBLE_EQ(team.catcher_arm, r.arm) << r.name;
        EXPECT_DOUBLE_EQ(team.catcher_frame, r.frame) << r.name;
    }
}

TEST(BuildSide, starts_nine_lines_in_batting_order_at_lineup_positions) {
    Side side = make_side(100, 0, 0);
    // If lines or fielders were filled from the listed position instead of today's, this spot
    // would show it.
    side.lineup[3].hitter.listed = Position::Second;  // listed 2B, fields SS today
    side.starter = make_pitcher(120, Position::SP, 80.0, 100);
    const FieldedTeam team = build_side(side);

    ASSERT_EQ(team.lines.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(team.lines[i].id, static_cast<std::int64_t>(101 + i));
        EXPECT_EQ(team.lines[i].position, testing::kLineupPositions[i]);
        EXPECT_EQ(team.lines[i].entered, Entered::Started);
        EXPECT_EQ(team.lines[i].pa, 0u);
        // line_spot goes from line to batting spot and spot_line the other way. They agree only
        // until the first substitution adds a line.
        EXPECT_EQ(team.line_spot[i], i);
        EXPECT_EQ(team.spot_line[i], i);
        // The address is compared, not the contents: a fielder refers to the hitter inside the
        // side and is no copy.
        EXPECT_EQ(team.fielders[i].hitter, &side.lineup[i].hitter);
        EXPECT_EQ(team.fielders[i].position, testing::kLineupPositions[i]);
    }
    EXPECT_TRUE(team.bench_used.empty());
    EXPECT_TRUE(team.bullpen_used.empty());
    EXPECT_TRUE(team.innings.empty());
    EXPECT_EQ(team.next_spot, 0u);
    EXPECT_EQ(team.side, &side);

    ASSERT_EQ(team.pitchers.size(), 1u);
    const PitcherStint& s = team.pitchers[0];
    EXPECT_EQ(s.source.role, StintRole::Starter);
    EXPECT_EQ(s.line.id, 120);
    EXPECT_TRUE(s.line.started);
    EXPECT_EQ(s.line.decision, Decision::None);
    EXPECT_EQ(s.pitcher, &side.starter);
    // Stamina 80 at full readiness: 45 + 80 = 125.
    EXPECT_EQ(s.limit, 125u);
    EXPECT_EQ(s.lead_at_entry, 0);
    EXPECT_FALSE(s.save_chance);
}

TEST(BuildSide, bench_and_bullpen_flags_start_clear) {
    const Side side = make_side(100, 4, 2);
    const FieldedTeam team = build_side(side);
    // One flag for each of the four relievers and two bench men, so the vectors must have the
    // right length as well as be all false.
    EXPECT_EQ(team.bullpen_used, std::vector<bool>(4, false));
    EXPECT_EQ(team.bench_used, std::vector<bool>(2, false));
}

TEST(BuildSideDeath, a_short_lineup_is_a_bug) {
    Side side = make_side(100);
    side.lineup.pop_back();
    // The check aborts the process, so gtest runs the call in a child process and matches the
    // message there.
    EXPECT_DEATH(build_side(side), "lineup needs nine");
}

TEST(Texts, hands_decisions_and_entries) {
    // Text i must belong to enum value i, so the table and the enum have to be kept in the same
    // order.
    for (int i = 0; i < kHandCount; ++i)
        EXPECT_EQ(parse_hand(kHandTexts[i]).value(), static_cast<Hand>(i));
    EXPECT_EQ(parse_hand("l").error(), "unknown hand: l");
    EXPECT_EQ(decision_text(Decision::W), "W");
    EXPECT_EQ(decision_text(Decision::S), "S");
    // No decision is an empty text, as is a man who started: there is nothing to show for either.
    EXPECT_EQ(decision_text(Decision::None), "");
    EXPECT_EQ(entered_text(Entered::PinchHitter), "pinch_hitter");
    EXPECT_EQ(entered_text(Entered::PinchRunner), "pinch_runner");
    EXPECT_EQ(entered_text(Entered::Defense), "defense");
    EXPECT_EQ(entered_text(Entered::Started), "");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
