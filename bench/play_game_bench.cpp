// Whole games: play_game between sides built beforehand, and a day's
// pipeline (both sides built for the day, then the game). Sides come from the
// initial rosters. The label carries the signature of the box scores of the
// fixed games (tools/game_signatures.hpp), so one command shows the speed and
// whether the simulation changed. A third plays the same games against their
// floor: the same number of generator outputs and exp() calls in a bare loop,
// which no game can beat, and prints how many times the floor a game costs.
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/play_game.hpp"
#include "game_signatures.hpp"

namespace {

using namespace tp;
using signature::kSeed;

// Every exp() of the program passes here (the bench links with --wrap=exp),
// so the floor can count a game's calls. One add on top of the call.
std::uint64_t exp_calls = 0;

// Processor time of this thread: the machine is shared, and time spent
// waiting for a core is no part of either side of the ratio.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Generator outputs and exp() calls of the fixed games, a game on average.
struct GameWork {
    double draws = 0.0;
    double exps = 0.0;
};

GameWork count_work(const std::vector<signature::Pairing>& pairs) {
    std::uint64_t draws = 0;
    const std::uint64_t exps_before = exp_calls;
    for (std::int64_t id = 0; id < signature::kFixedGames; ++id) {
        const signature::Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id);
        Rng start = rng;
        benchmark::DoNotOptimize(play_game(p.away, p.home, Stage::Regular, rng));
        for (; !(start == rng); ++draws)
            rng_next(start);
    }
    const auto games = static_cast<double>(signature::kFixedGames);
    return GameWork{static_cast<double>(draws) / games,
                    static_cast<double>(exp_calls - exps_before) / games};
}

// The floor of `games` games: their draws, then their exp() calls on
// arguments spread over the range the models use.
double floor_work(Rng& rng, const GameWork& work, std::size_t games) {
    const auto draws = static_cast<std::int64_t>(work.draws * static_cast<double>(games));
    const auto exps = static_cast<std::int64_t>(work.exps * static_cast<double>(games));
    double sum = 0.0;
    for (std::int64_t i = 0; i < draws; ++i)
        sum += rng_float(rng);
    for (std::int64_t i = 0; i < exps; ++i)
        sum += std::exp(static_cast<double>(i & 255) * (1.0 / 64.0) - 2.0);
    return sum;
}

}  // namespace

extern "C" double __real_exp(double x);
extern "C" double __wrap_exp(double x) {
    ++exp_calls;
    return __real_exp(x);
}

static void play_game_prebuilt_sides(benchmark::State& state) {
    const std::vector<signature::Pairing> pairs =
        signature::prebuilt_pairings(signature::sample_rosters());
    std::int64_t id = 0;
    for (auto _ : state) {
        const signature::Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(p.away, p.home, Stage::Regular, rng));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(
        fmt::format("games, signature {:016x}", signature::fixed_games(pairs).combined()));
}
BENCHMARK(play_game_prebuilt_sides);

static void day_pipeline_two_sides_and_a_game(benchmark::State& state) {
    const std::vector<TeamRoster> teams = signature::sample_rosters();
    std::int64_t id = 0;
    for (auto _ : state) {
        const auto i = static_cast<std::size_t>(id) % teams.size();
        const auto day = static_cast<std::int32_t>(id % 7);
        const Side away = signature::day_side(teams[i], day);
        const Side home = signature::day_side(teams[(i * 7 + 3) % teams.size()], day);
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(away, home, Stage::Regular, rng));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(day_pipeline_two_sides_and_a_game);

// A round of games, one for each pairing, then the floor of the same games;
// each timed on the thread's processor clock. Counters: games a second,
// microseconds of a game and of its floor, and the game as a multiple of the
// floor.
static void play_game_against_floor(benchmark::State& state) {
    const std::vector<signature::Pairing> pairs =
        signature::prebuilt_pairings(signature::sample_rosters());
    const GameWork work = count_work(pairs);
    Rng floor_rng = rng_from_key(seed_hash({kSeed}));
    std::int64_t id = 0;
    double game_seconds = 0.0;
    double floor_seconds = 0.0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        for (const signature::Pairing& p : pairs) {
            Rng rng = game_rng(kSeed, id++);
            benchmark::DoNotOptimize(play_game(p.away, p.home, Stage::Regular, rng));
        }
        const double t1 = thread_seconds();
        benchmark::DoNotOptimize(floor_work(floor_rng, work, pairs.size()));
        game_seconds += t1 - t0;
        floor_seconds += thread_seconds() - t1;
    }
    const double games = static_cast<double>(id);
    state.counters["games_s"] = games / game_seconds;
    state.counters["game_us"] = game_seconds / games * 1e6;
    state.counters["floor_us"] = floor_seconds / games * 1e6;
    state.counters["x_floor"] = game_seconds / floor_seconds;
    state.SetLabel(fmt::format("games; {:.1f} draws, {:.1f} exp() a game", work.draws, work.exps));
}
BENCHMARK(play_game_against_floor);
