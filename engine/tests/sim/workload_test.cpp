/*
 * Checks how a pitcher's recent pitch counts turn into a readiness percent, a streak of pitching
 * days, and the days until he may start or relieve. The cases pass lists of day and pitch count to
 * readiness_from_workload, which also looks ahead for the two ready-ins, and to readiness_on_day,
 * which judges a single day. Most days are written as offsets from one reference day, because what
 * counts is the distance between days.
 */
#include "engine/sim/workload.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int32_t kDay = 40;

// At stamina 50, 100 pitches make a load of 100 + 28 + 6 = 134. Taking off 27 a day leaves 107,
// 80, 53, 26 and 0, hence 0, 20, 47, 74 and 100 percent on D+1 to D+5. The load can exceed 100, so
// percent stays at 0 for the first days.
TEST(Workload, hundred_pitch_start_recovers_by_stamina) {
    struct Row {
        double stamina;
        int percent[6];  // on D .. D + 5
        int start_ready_in, relief_ready_in;
    };
    const Row rows[] = {
        {20, {0, 0, 12, 36, 59, 83}, 6, 5},
        {50, {0, 0, 20, 47, 74, 100}, 5, 5},
        {80, {0, 0, 27, 57, 88, 100}, 4, 4},
    };
    const std::vector<PitchAppearance> start = {{kDay, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stamina);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(readiness_on_day(start, kDay + n, row.stamina).percent, row.percent[n])
                << "day D+" << n;
        // A ready-in is the first day that reaches the threshold, 85 percent to start and 75 to
        // relieve. At stamina 20, D+5 shows 83, so he can relieve in 5 days but start in 6.
        const Readiness r = readiness_from_workload(start, kDay, row.stamina);
        EXPECT_TRUE(r.pitched_today);
        EXPECT_EQ(r.pitches_7_days, 100u);
        EXPECT_EQ(r.start_ready_in, row.start_ready_in);
        EXPECT_EQ(r.relief_ready_in, row.relief_ready_in);
    }
}

// A three-day streak bars relief whatever the percent: 84 is above the relief threshold of 75, yet
// relief is false. In the saturating case the ready-ins of 4 need the carried fatigue held at 150
// as well: 123 is left today, and four more days at 27 bring it to 15, exactly 85 percent.
TEST(Workload, edge_cases) {
    struct Row {
        const char* name;
        std::vector<PitchAppearance> appearances;
        double stamina;
        Readiness expected;
    };
    // percent, pitches_7_days, consecutive_days, pitched_today, start, relief, ready-ins
    const Row rows[] = {
        {"no appearances", {}, 50, {100, 0, 0, false, true, true, 0, 0}},
        {"25 pitches today count in full", {{kDay, 25}}, 50, {69, 25, 0, true, false, false, 1, 1}},
        {"three days in a row rule him out",
         {{kDay - 1, 20}, {kDay - 2, 20}, {kDay - 3, 20}},
         50,
         {84, 60, 3, false, false, false, 1, 1}},
        {"two days in a row cost eight",
         {{kDay - 1, 15}, {kDay - 2, 15}},
         50,
         {92, 30, 2, false, true, true, 0, 0}},
        {"zero pitches is not pitching",
         {{kDay, 0}, {kDay - 1, 0}},
         50,
         {100, 0, 0, false, true, true, 0, 0}},
        {"later appearances are ignored",
         {{kDay + 1, 100}, {kDay + 3, 90}},
         50,
         {100, 0, 0, false, true, true, 0, 0}},
        {"seven days back is outside the window",
         {{kDay - 7, 150}},
         50,
         {100, 0, 0, false, true, true, 0, 0}},
        {"two games on one day add up",
         {{kDay - 1, 20}, {kDay - 1, 20}},
         50,
         // load 40 + 4 + 6 = 50, less a day's recovery of 27
         {77, 40, 1, false, false, true, 1, 0}},
        {"pitch sums saturate",
         {{kDay - 1, 4'000'000'000u}, {kDay - 2, 4'000'000'000u}},
         50,
         // each day's load stops at 150
         {0, std::numeric_limits<std::uint32_t>::max(), 2, false, false, false, 4, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readiness_from_workload(row.appearances, kDay, row.stamina), row.expected);
        // The single-day call does no look-ahead, so its ready-ins stay at zero while the other
        // fields must agree.
        Readiness one_day = row.expected;
        one_day.start_ready_in = one_day.relief_ready_in = 0;
        EXPECT_EQ(readiness_on_day(row.appearances, kDay, row.stamina), one_day);
    }
}

TEST(Workload, availability_thresholds_are_inclusive) {
    // Loads on D - 1 chosen so that percent lands on each side of a threshold
    // (stamina 50: a day's recovery is 27).
    struct Row {
        std::uint32_t pitches;
        int percent;
        bool start, relief;
    };
    const Row rows[] = {
        {34, 85, true, true},    // fatigue 34 + 1.6 + 6 - 27 = 14.6
        {35, 84, false, true},   // 16
        {41, 75, false, true},   // 24.4
        {42, 74, false, false},  // 25.8
    };
    for (const Row& row : rows) {
        const std::vector<PitchAppearance> a = {{kDay - 1, row.pitches}};
        const Readiness r = readiness_on_day(a, kDay, 50);
        SCOPED_TRACE(row.pitches);
        EXPECT_EQ(r.percent, row.percent);
        EXPECT_EQ(r.start_available, row.start);
        EXPECT_EQ(r.relief_available, row.relief);
    }
}

TEST(Workload, stamina_outside_the_scale_is_limited) {
    // Three days after the start, percent is 36 at stamina 20 and 57 at 80. A day on which both
    // read 0 could not show the limits working.
    const std::vector<PitchAppearance> start = {{kDay - 3, 100}};
    EXPECT_EQ(readiness_on_day(start, kDay, 5), readiness_on_day(start, kDay, 20));
    EXPECT_EQ(readiness_on_day(start, kDay, 95), readiness_on_day(start, kDay, 80));
    EXPECT_NE(readiness_on_day(start, kDay, 20), readiness_on_day(start, kDay, 80));
    // A missing stamina is taken as the lowest rather than poisoning the figures.
    EXPECT_EQ(readiness_on_day(start, kDay, std::numeric_limits<double>::quiet_NaN()),
              readiness_on_day(start, kDay, 20));
}

TEST(Workload, later_appearances_are_dropped_before_the_look_ahead) {
    // A start planned two days out must not delay today's ready-ins.
    const std::vector<PitchAppearance> a = {{kDay - 1, 100}, {kDay + 2, 100}};
    const std::vector<PitchAppearance> kept = {{kDay - 1, 100}};
    EXPECT_EQ(readiness_from_workload(a, kDay, 50), readiness_from_workload(kept, kDay, 50));
}

// The look-ahead must count days past the largest int32, and the second list needs a day
// difference wider than int32 can hold.
TEST(Workload, extreme_days_do_not_overflow) {
    const std::int32_t last = std::numeric_limits<std::int32_t>::max();
    const std::vector<PitchAppearance> a = {{last, 100}};
    const Readiness r = readiness_from_workload(a, last, 50);
    EXPECT_EQ(r.percent, 0);
    EXPECT_EQ(r.start_ready_in, 5);
    const std::vector<PitchAppearance> far = {{std::numeric_limits<std::int32_t>::min(), 100}};
    EXPECT_EQ(readiness_on_day(far, last, 50).percent, 100);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
