// Pitcher readiness: seven daily pitch totals become a fatigue figure that
// wears off with stamina, a penalty for days in a row, and the two flags the
// manager reads. The look-ahead re-runs the one-day evaluation on later days.
#include "engine/sim/workload.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tp {

namespace {

constexpr int kPitchWindowDays = 7;
constexpr int kLookAheadDays = 7;
constexpr std::uint32_t kPitchSumMax = std::numeric_limits<std::uint32_t>::max();

// Percent a pitcher must reach to start or to relieve.
constexpr int kStartPercent = 85;
constexpr int kReliefPercent = 75;
// Pitching on each of the three days before rules him out entirely.
constexpr int kWornOutStreak = 3;

constexpr std::uint32_t add_saturating(std::uint32_t a, std::uint32_t b) {
    return b > kPitchSumMax - a ? kPitchSumMax : a + b;
}

// Only appearances dated on or before `last_day` count; the look-ahead uses
// this to drop games after the real day without copying the list.
enum class Cutoff { None, KeepUpTo };

Readiness evaluate(std::span<const PitchAppearance> appearances, std::int32_t day, double stamina,
                   Cutoff cutoff, std::int32_t last_day) {
    // 1. Daily totals over the window; the distance is unsigned so later
    // appearances land far outside it.
    std::array<std::uint32_t, kPitchWindowDays> pitches{};
    for (const PitchAppearance& a : appearances) {
        if (cutoff == Cutoff::KeepUpTo && a.day > last_day) continue;
        const std::uint32_t k = static_cast<std::uint32_t>(day) - static_cast<std::uint32_t>(a.day);
        if (k < kPitchWindowDays) pitches[k] = add_saturating(pitches[k], a.pitches);
    }

    // 2. Recovery per day. A stamina that is not a number counts as the lowest.
    const double s = stamina >= 20.0 ? std::min(stamina, 80.0) : 20.0;
    const double recovery = 27.0 + 0.12 * (s - 50.0);

    // 3. Remaining fatigue of each day's load; the day itself counts in full.
    double fatigue = 0.0;
    for (int k = 0; k < kPitchWindowDays; ++k) {
        if (pitches[k] == 0) continue;
        const double p = static_cast<double>(pitches[k]);
        const double load = std::min(p + 0.4 * std::max(p - 30.0, 0.0) + 6.0, 150.0);
        fatigue += std::max(load - k * recovery, 0.0);
    }

    // 4-5. Days in a row before today, and the penalty for a long streak.
    int streak = 0;
    for (int k = 1; k < kPitchWindowDays && pitches[k] > 0; ++k)
        ++streak;
    const int penalty = 8 * std::max(streak - 1, 0);

    Readiness r;
    const double rested = std::floor(100.0 - (penalty + fatigue));
    r.percent = static_cast<std::uint8_t>(std::clamp(rested, 0.0, 100.0));
    r.consecutive_days = static_cast<std::uint8_t>(streak);
    r.pitched_today = pitches[0] > 0;
    r.pitches_7_days = 0;
    for (std::uint32_t p : pitches)
        r.pitches_7_days = add_saturating(r.pitches_7_days, p);

    const bool may_pitch = !r.pitched_today && streak < kWornOutStreak;
    r.start_available = may_pitch && r.percent >= kStartPercent;
    r.relief_available = may_pitch && r.percent >= kReliefPercent;
    r.start_ready_in = 0;
    r.relief_ready_in = 0;
    return r;
}

}  // namespace

Readiness readiness_on_day(std::span<const PitchAppearance> appearances, std::int32_t day,
                           double stamina) {
    return evaluate(appearances, day, stamina, Cutoff::None, day);
}

Readiness readiness_from_workload(std::span<const PitchAppearance> appearances, std::int32_t day,
                                  double stamina) {
    Readiness r = readiness_on_day(appearances, day, stamina);
    // The look-ahead's first day is today, already worked out: a rested
    // pitcher, most of a staff on most days, needs no more.
    bool start_found = r.start_available;
    bool relief_found = r.relief_available;
    r.start_ready_in = start_found ? 0 : kLookAheadDays;
    r.relief_ready_in = relief_found ? 0 : kLookAheadDays;
    for (int n = 1; n <= kLookAheadDays && !(start_found && relief_found); ++n) {
        // Later days wrap like the distances do, so no day number overflows.
        const auto later = static_cast<std::int32_t>(static_cast<std::uint32_t>(day) +
                                                     static_cast<std::uint32_t>(n));
        const Readiness ahead = evaluate(appearances, later, stamina, Cutoff::KeepUpTo, day);
        if (!start_found && ahead.start_available) {
            r.start_ready_in = static_cast<std::uint8_t>(n);
            start_found = true;
        }
        if (!relief_found && ahead.relief_available) {
            r.relief_ready_in = static_cast<std::uint8_t>(n);
            relief_found = true;
        }
    }
    return r;
}

}  // namespace tp
