// The factor every bound on a test's wait scales by: TP_TEST_TIME_FACTOR,
// which the test script sets (ctest hands it to each test); 4 when unset,
// enough for a busy two-core machine. A test waits on what it can see and
// only bounds the wait, so a slow machine costs time, never a failure.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace tp {

inline double test_time_factor() {
    const char* raw = std::getenv("TP_TEST_TIME_FACTOR");
    if (raw == nullptr || *raw == '\0') return 4.0;
    char* end = nullptr;
    const double factor = std::strtod(raw, &end);
    return end != raw && *end == '\0' && factor > 0 ? factor : 4.0;
}

// `bound` times the factor, as the steady clock counts.
template <class Rep, class Period>
std::chrono::steady_clock::duration scaled(std::chrono::duration<Rep, Period> bound) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, Period>(bound) * test_time_factor());
}

}  // namespace tp
