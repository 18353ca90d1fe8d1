// Small calls over the loopback bridge against the same call in-process: 200
// calls of each kind, the bridge's over one kept-alive connection as the
// page makes them. Each benchmark prints p50, p95 and the slowest call; the
// bridge's p95 should sit within a couple of milliseconds of the in-process
// one (an answer held back by Nagle's algorithm costs tens of them). Run it
// pinned, for example:
//   taskset -c 2 build/bench/bench --benchmark_filter='bridge_'
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "shell/bridge.hpp"

namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCalls = 200;
constexpr const char* kKey = "bridge-bench-key";
constexpr const char* kCall = R"({"command":"app_info","args":{}})";

struct Served {
    fs::path data = fs::temp_directory_path() /
                    fmt::format("tp-bridge-bench-{}", static_cast<long>(::getpid()));
    tp::Session session;
    std::unique_ptr<tp::Invoker> invoker;
    std::unique_ptr<tp::Bridge> bridge;
    std::string error;

    Served() {
        fs::remove_all(data);
        fs::create_directories(data);
        tp::set_data_dir(data);
        invoker = std::make_unique<tp::Invoker>(tp::game_commands(), session, 2);
        auto started = tp::Bridge::start(*invoker, kKey);
        if (!started) {
            error = started.error();
            return;
        }
        bridge = std::move(*started);
    }
    ~Served() {
        bridge.reset();
        invoker.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
};

void report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
}

void BM_bridge_small_calls(benchmark::State& state) {
    Served served;
    if (!served.bridge) {
        state.SkipWithError(served.error.c_str());
        return;
    }
    httplib::Client client("127.0.0.1", served.bridge->port());
    client.set_keep_alive(true);
    // Browsers send with Nagle's algorithm off; the library's client does not
    // unless asked, and its request's head and body would wait on each other.
    client.set_tcp_nodelay(true);
    const httplib::Headers headers{{std::string(tp::kKeyHeader), tp::key_header_value(kKey)}};
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const auto start = Clock::now();
            auto res = client.Post("/invoke", headers, kCall, "application/json");
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!res || res->status != 200) {
                state.SkipWithError("a call over the bridge failed");
                return;
            }
        }
    }
    report(state, ms);
}
BENCHMARK(BM_bridge_small_calls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_bridge_same_calls_in_process(benchmark::State& state) {
    Served served;
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const auto start = Clock::now();
            auto call = tp::json::parse(kCall);
            auto answer = served.invoker->call("app_info", *call->find("args"));
            std::string text = answer ? tp::json::write(*answer) : std::string();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!answer) {
                state.SkipWithError(answer.error().c_str());
                return;
            }
            benchmark::DoNotOptimize(text);
        }
    }
    report(state, ms);
}
BENCHMARK(BM_bridge_same_calls_in_process)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace TP_TEST_SCOPE
