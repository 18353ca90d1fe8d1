// The pitching ranks: values by role, the rotation and the bullpen order.
#include "engine/sim/staff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

using Indices = std::vector<std::size_t>;

// With all ratings alike the weighted mean is that same number in either role, since both sets of
// weights add up to 100. That lets the tables below be checked by hand.
Pitcher pitcher(Position listed, double all) {
    Pitcher p;
    p.listed = listed;
    p.ratings.fill(all);
    return p;
}

TEST(PitcherValue, is_the_exact_weighted_mean_plus_the_listed_edge) {
    Pitcher p = pitcher(Position::SP, 0.0);
    p.ratings = {60.4, 70.0, 50.0, 40.0, 55.0};
    // These come to 55.532 as a starter and 54.662 as a reliever. The edge of 3 goes only to the
    // role the pitcher is listed for, so changing his listing moves it from one value to the
    // other.
    const double sp = (60.4 * 8 + 70.0 * 33 + 50.0 * 19 + 40.0 * 26 + 55.0 * 14) / 100.0;
    const double rp = (60.4 * 3 + 70.0 * 33 + 50.0 * 19 + 40.0 * 30 + 55.0 * 15) / 100.0;
    EXPECT_DOUBLE_EQ(pitcher_value(p, Position::SP), sp + 3.0);
    EXPECT_DOUBLE_EQ(pitcher_value(p, Position::RP), rp);
    p.listed = Position::RP;
    EXPECT_DOUBLE_EQ(pitcher_value(p, Position::SP), sp);
    EXPECT_DOUBLE_EQ(pitcher_value(p, Position::RP), rp + 3.0);
}

TEST(RotationOrder, ranks_starters_and_keeps_list_order_on_ties) {
    // Slightly different ratings that show the same whole-number overall.
    Pitcher a = pitcher(Position::SP, 60.0);
    Pitcher b = pitcher(Position::SP, 60.0);
    // This rating weighs 33 in 100, so b is worth 63.033 as a starter against 63 for a, a lead
    // that rounding would wipe out.
    b.ratings[1] = 60.1;
    struct Row {
        const char* name;
        std::vector<Pitcher> staff;
        Indices rotation;
    };
    // In the tie rows the starter is worth 50 + 3 and the reliever a plain 53 with no edge. The
    // five starters are worth 53, 73, 43, 63 and 58, so index 2 is the one dropped.
    const Row rows[] = {
        {"no pitchers", {}, {}},
        {"equal starters keep list order",
         {pitcher(Position::SP, 50), pitcher(Position::SP, 50)},
         {0, 1}},
        {"a reliever exactly 3 better ties a starter; the earlier ranks first",
         {pitcher(Position::SP, 50), pitcher(Position::RP, 53)},
         {0, 1}},
        {"the same tie the other way round",
         {pitcher(Position::RP, 53), pitcher(Position::SP, 50)},
         {0, 1}},
        {"exact values decide, not displayed overalls", {a, b}, {1, 0}},
        {"five starters: the best four, best first",
         {pitcher(Position::SP, 50), pitcher(Position::SP, 70), pitcher(Position::SP, 40),
          pitcher(Position::SP, 60), pitcher(Position::SP, 55)},
         {1, 3, 4, 0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rotation_order(r.staff), r.rotation) << r.name;
}

TEST(BullpenOrder, ranks_relievers_without_the_excluded) {
    // In relief the five starters lose their edge and count 50, 70, 40, 60 and 55, while both
    // relievers count 53 + 3 = 56. Indices 5 and 6 therefore rank between the 60 and the 55, in
    // list order.
    const std::vector<Pitcher> staff = {pitcher(Position::SP, 50), pitcher(Position::SP, 70),
                                        pitcher(Position::SP, 40), pitcher(Position::SP, 60),
                                        pitcher(Position::SP, 55), pitcher(Position::RP, 53),
                                        pitcher(Position::RP, 53)};
    struct Row {
        const char* name;
        Indices exclude;
        Indices bullpen;
    };
    const Row rows[] = {
        {"nothing excluded: the whole staff by relief value", {}, {1, 3, 5, 6, 4, 0, 2}},
        {"the rotation left out", {1, 3, 4, 0}, {5, 6, 2}},
        {"indices beyond the staff change nothing", {1, 3, 4, 0, 9}, {5, 6, 2}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bullpen_order(staff, r.exclude), r.bullpen) << r.name;

    // The rotation takes both men when there are so few, and the bullpen stays empty instead of
    // using one of them twice.
    const std::vector<Pitcher> two = {pitcher(Position::SP, 50), pitcher(Position::RP, 50)};
    EXPECT_TRUE(bullpen_order(two, rotation_order(two)).empty());
    EXPECT_TRUE(bullpen_order({}, {}).empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
