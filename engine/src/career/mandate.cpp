// A coach cannot be fired in his first two seasons at a program, so the
// grace counts down from two.
#include "engine/career/mandate.hpp"

#include <algorithm>
#include <limits>

namespace tp {
namespace {

constexpr std::int64_t kGraceCloses = 2;

// Differences of stored years held to the 64-bit range: a damaged row never
// overflows.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

SecurityBand security_band(std::int32_t security) {
    if (security >= 60) return SecurityBand::Secure;
    if (security >= 35) return SecurityBand::Stable;
    if (security >= 15) return SecurityBand::HotSeat;
    return SecurityBand::Danger;
}

Verdict grade_verdict(double grade) {
    if (grade >= 8.0) return Verdict::Exceeded;
    if (grade >= -4.0) return Verdict::Met;
    if (grade >= -12.0) return Verdict::FellShort;
    return Verdict::Failed;
}

Tenure coach_tenure(std::int64_t year, std::optional<std::int64_t> hired_year) {
    const std::int64_t d = hired_year ? saturating_sub(year, *hired_year) : 0;
    return Tenure{saturating_sub(d, -1),
                  std::max<std::int64_t>(0, saturating_sub(kGraceCloses, d))};
}

}  // namespace tp
