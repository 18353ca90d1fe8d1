// The season score: the curve over the RPI percentile, the finish bonuses and
// the one cap.
#include "engine/career/season_score.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tp {
namespace TP_TEST_SCOPE {

// The score is 15 + 75 x q^1.8 plus 0, 0, 4, 8, 14, 18 or 24 for the finish, from None up to
// Champion.
TEST(SeasonScore, known_seasons) {
    struct Row {
        const char* name;
        double q;
        Finish finish;
        double expected;
    };
    // The percentile has to be held to 0 to 1 before the power is taken, since a negative base
    // with the exponent 1.8 gives NaN. NaN itself fails every range comparison and needs its own
    // handling. The cap acts on the sum: 90 + 24 = 114 becomes 99.
    const Row rows[] = {
        {"bottom of the nation, no postseason", 0.0, Finish::None, 15.0},
        {"a conference tournament adds nothing", 0.0, Finish::Conference, 15.0},
        {"middle of the nation with a regional", 0.5, Finish::Regional,
         75.0 * std::pow(0.5, 1.8) + 19.0},
        {"a super regional", 0.0, Finish::Super, 23.0},
        {"the last eight", 0.0, Finish::Cws, 29.0},
        {"the finals", 0.0, Finish::Finals, 33.0},
        {"a champion from the bottom", 0.0, Finish::Champion, 39.0},
        {"the best program without a postseason", 1.0, Finish::None, 90.0},
        {"the best program and the title: capped once, after the bonus", 1.0, Finish::Champion,
         99.0},
        {"the best program with a regional: 94 stays below the cap", 1.0, Finish::Regional, 94.0},
        {"the best program in the finals is capped", 1.0, Finish::Finals, 99.0},
        {"a percentile below 0 counts as 0", -0.3, Finish::Super, 23.0},
        {"a percentile above 1 counts as 1", 1.7, Finish::None, 90.0},
        {"not a number counts as the bottom", std::numeric_limits<double>::quiet_NaN(),
         Finish::None, 15.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(season_score(row.q, row.finish), row.expected);
    }
    // Checks the regional row against a plain number, because its expected value above is built
    // from the same formula.
    EXPECT_NEAR(season_score(0.5, Finish::Regional), 40.54, 0.005);
}

TEST(SeasonScore, a_deeper_finish_never_scores_less) {
    for (double q : {0.0, 0.25, 0.6, 1.0}) {
        // Lies below the lowest possible score of 15, so the first finish passes.
        double last = -1.0;
        // Relies on the enumerators running from 0 in order of depth with Champion last.
        for (int f = 0; f <= static_cast<int>(Finish::Champion); ++f) {
            const double score = season_score(q, static_cast<Finish>(f));
            // Equal scores are allowed: None and Conference both add nothing, and at q = 1 the
            // last three finishes all meet the cap.
            EXPECT_GE(score, last) << "q " << q << " finish " << f;
            last = score;
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
