// The process's peak resident memory, taken in turns: each figure covers only
// the work since the last one.
#pragma once

#include <cstdio>

namespace tp::bench {

// The peak resident memory since it was last taken, in MB, then set back to
// what is resident now (Linux: VmHWM, reset through clear_refs).
inline double take_peak_mb() {
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf", &kb) == 1) break;
        std::fclose(f);
    }
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return kb / 1024.0;
}

}  // namespace tp::bench
