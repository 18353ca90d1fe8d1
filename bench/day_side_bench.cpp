// The staff's choices run for every team of every simulated game: this times
// the staff's lineup alone and a whole day's side for a full roster (18
// hitters, 12 pitchers, a week of recent work), from scratch and from the
// staff's plan made once, as the season's day loop fields it. The label hashes the side's
// ids and positions, so a change in any choice shows.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/day_side.hpp"
#include "engine/sim/manager.hpp"

namespace TP_TEST_SCOPE {

tp::TeamRoster full_roster() {
    tp::Rng rng = tp::rng_from_key(tp::seed_hash({0xbe7c4, 146}));
    tp::TeamRoster r;
    for (std::int64_t i = 0; i < 18; ++i) {
        tp::Hitter h;
        h.id = 100 + i;
        h.listed = tp::kFillOrder[static_cast<std::size_t>(i % 9)];
        for (double& v : h.ratings)
            v = 30.0 + 40.0 * tp::rng_float(rng);
        r.hitters.push_back(h);
    }
    for (std::int64_t i = 0; i < 12; ++i) {
        tp::Pitcher p;
        p.id = 200 + i;
        p.listed = i < 5 ? tp::Position::SP : tp::Position::RP;
        for (double& v : p.ratings)
            v = 30.0 + 40.0 * tp::rng_float(rng);
        r.pitchers.push_back(p);
    }
    return r;
}

tp::DayContext busy_week(const tp::TeamRoster& roster, std::int32_t day) {
    tp::DayContext c;
    c.day = day;
    for (std::size_t i = 0; i < roster.pitchers.size(); ++i)
        c.recent_pitching[roster.pitchers[i].id] = {
            {day - 1 - static_cast<std::int32_t>(i % 5), static_cast<std::uint32_t>(15 + 7 * i)}};
    for (std::size_t i = 0; i < roster.hitters.size(); ++i)
        c.recent_batting[roster.hitters[i].id] = {
            {day - 1, static_cast<std::uint8_t>(60 + 4 * i), roster.hitters[i].listed, true},
            {day - 2, static_cast<std::uint8_t>(90 + i), roster.hitters[i].listed, true}};
    return c;
}

static void staff_lineup(benchmark::State& state) {
    const tp::TeamRoster roster = full_roster();
    tp::Lineup lineup;
    for (auto _ : state) {
        lineup = tp::auto_lineup(roster.hitters);
        benchmark::DoNotOptimize(lineup);
    }
    std::uint64_t h = tp::seed_hash({});
    for (const auto& [i, p] : lineup)
        h = tp::seed_hash_step(h, i * 16 + tp::index_of(p));
    state.SetLabel(fmt::format("lineup {:016x}", h));
}
BENCHMARK(staff_lineup);

static std::string side_label(const tp::Side& side) {
    std::uint64_t h = tp::seed_hash({});
    for (const auto& e : side.lineup)
        h = tp::seed_hash_step(h, static_cast<std::uint64_t>(e.hitter.id) * 16 +
                                      static_cast<std::uint64_t>(tp::index_of(e.position)));
    h = tp::seed_hash_step(h, static_cast<std::uint64_t>(side.starter.id));
    for (const auto& p : side.bullpen)
        h = tp::seed_hash_step(h, static_cast<std::uint64_t>(p.id));
    return fmt::format("side {:016x}", h);
}

static void day_side_of_a_full_roster(benchmark::State& state) {
    const tp::TeamRoster roster = full_roster();
    const tp::DayContext context = busy_week(roster, 33);
    tp::Side side;
    for (auto _ : state) {
        side = tp::build_day_side(roster, std::nullopt, context, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(side);
    }
    state.SetLabel(side_label(side));
}
BENCHMARK(day_side_of_a_full_roster);

// The same side when the staff's plan is already made: the label matches.
static void day_side_from_a_plan(benchmark::State& state) {
    const tp::TeamRoster roster = full_roster();
    const tp::DayContext context = busy_week(roster, 33);
    const tp::StaffPlan plan = tp::staff_plan(roster, std::nullopt);
    tp::Side side;
    for (auto _ : state) {
        side = tp::build_day_side(roster, plan, context, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(side);
    }
    state.SetLabel(side_label(side));
}
BENCHMARK(day_side_from_a_plan);

}  // namespace TP_TEST_SCOPE
