// Reading a command's arguments: a universe being saved from the editor is
// thousands of values, and the reader's cost must grow with the text, not
// with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "lib/json.hpp"

namespace {

std::string program_list(std::int64_t programs) {
    std::string text = "{\"universe\": {\"programs\": [";
    for (std::int64_t i = 0; i < programs; ++i) {
        if (i) text += ",\n";
        text += R"({"conference": "NE", "school": "Ashby", "nickname": "Owls", "city": "Ashby",)"
                R"( "state": "MA", "lat": 42.67, "lon": -71.83, "prestige": 55,)"
                R"( "primary": "#1a2b3c", "secondary": "#ffffff"})";
    }
    return text + "]}}";
}

void BM_parse_arguments(benchmark::State& state) {
    const std::string text = program_list(state.range(0));
    for (auto _ : state) {
        auto v = tp::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_parse_arguments)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
