// Reading a command's arguments: a universe being saved from the editor is
// thousands of values, and the reader's cost must grow with the text, not
// with its square.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "lib/json.hpp"

namespace TP_TEST_SCOPE {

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

}  // namespace TP_TEST_SCOPE

namespace TP_TEST_SCOPE {

// An object of `keys` members, every key distinct: what a record argument
// stuffed with unknown keys looks like.
tp::json::Value wide_object(std::int64_t keys) {
    tp::json::Value v = tp::json::Object{};
    for (std::int64_t i = 0; i < keys; ++i)
        v.add(fmt::format("k{}", i * 7919 % keys), i);
    v.add("name", "Ashby");
    return v;
}

// Decoding a record must cost about what reading the same object as a plain
// value costs: both rows should grow alike with the number of keys.
void BM_decode_wide_record(benchmark::State& state) {
    const tp::json::Value v = wide_object(state.range(0));
    for (auto _ : state) {
        std::string name;
        const tp::json::Field fields[] = {
            {"name", tp::json::Presence::Required, tp::json::into(name)}};
        auto e = tp::json::read_record(v, tp::json::Source::Value, "struct Wide", fields,
                                       tp::json::UnknownKeys::Ignore);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_decode_wide_record)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_decode_wide_value(benchmark::State& state) {
    const tp::json::Value v = wide_object(state.range(0));
    for (auto _ : state) {
        auto copy = tp::json::decode<tp::json::Value>(v);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_decode_wide_value)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
