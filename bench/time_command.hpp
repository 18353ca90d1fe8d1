// One command called over and over on a prepared save, its wall times
// reported as the median, the 95th percentile and the slowest call.
#pragma once

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

#include "lib/json.hpp"
#include "platform/data_dir.hpp"

namespace tp::bench {

// The q-quantile of times sorted ascending (not empty).
inline double quantile(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

// `Save` has a `folder`, an `error` (the first refusal met) and
// `call(command, args)` answering an optional JSON value.
template <class Save>
void time_command(benchmark::State& state, Save& save, std::string_view command,
                  std::string_view args) {
    if (!save.error.empty()) {
        state.SkipWithError(save.error.c_str());
        return;
    }
    set_data_dir(save.folder);
    std::vector<double> wall;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = save.call(command, args);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!answer) {
            state.SkipWithError(save.error.c_str());
            return;
        }
        bytes = json::write(*answer).size();
    }
    std::ranges::sort(wall);
    state.counters["p50_ms"] = quantile(wall, 0.50);
    state.counters["p95_ms"] = quantile(wall, 0.95);
    state.counters["max_ms"] = wall.back();
    state.SetLabel(fmt::format("{} bytes", bytes));
}

}  // namespace tp::bench
