// Whole games: play_game between sides built beforehand, and a day's
// pipeline (both sides built for the day, then the game). Sides come from the
// initial rosters. Each label carries a signature of the box scores of a fixed
// run of games, so one command shows the speed and whether the simulation
// changed.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "rng.hpp"
#include "sample_teams.hpp"
#include "sim/day_side.hpp"
#include "sim/play_game.hpp"
#include "sim/roster.hpp"
#include "world/initial_rosters.hpp"

namespace {

using namespace tp;

constexpr std::size_t kTeams = 64;
constexpr std::uint64_t kSeed = 20260101;

std::vector<TeamRoster> sample_rosters() {
    const std::vector<InitialRoster>& all = initial_rosters();
    std::vector<TeamRoster> teams;
    std::int64_t id = 0;
    for (std::size_t t = 0; t < kTeams; ++t) {
        // Spread over the strength ladder.
        const InitialRoster& roster = all[t * (all.size() / kTeams)];
        TeamRoster team = sample_team(roster, id);
        teams.push_back(std::move(team));
    }
    return teams;
}

Side day_side(const TeamRoster& roster, std::int32_t day) {
    DayContext context;
    context.day = day;
    return build_day_side(roster, std::nullopt, context, std::nullopt, std::nullopt);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t x) {
    return seed_hash_step(h, x);
}

// A hash of everything a box score shows, and of the play-by-play.
std::uint64_t box_score_hash(std::uint64_t h, const GameResult& r) {
    for (std::size_t s = 0; s < 2; ++s) {
        h = mix(h, r.runs[s]);
        h = mix(h, r.hits[s]);
        h = mix(h, r.errors[s]);
        for (std::uint32_t runs : r.innings[s])
            h = mix(h, runs);
        for (const BattingLine& l : r.batting[s]) {
            h = mix(h, static_cast<std::uint64_t>(l.id));
            for (std::uint32_t v : {l.pa, l.ab, l.r, l.h, l.doubles, l.triples, l.hr, l.rbi, l.bb,
                                    l.so, l.hbp, l.sb, l.cs, l.sf, l.sh, l.po, l.a, l.e})
                h = mix(h, v);
            h = mix(h, std::bit_cast<std::uint64_t>(l.fld));
        }
        for (const PitchingLine& l : r.pitching[s]) {
            h = mix(h, static_cast<std::uint64_t>(l.id));
            for (std::uint32_t v : {l.outs, l.bf, l.pitches, l.h, l.r, l.er, l.bb, l.so, l.hr})
                h = mix(h, v);
            h = mix(h, static_cast<std::uint64_t>(l.decision));
        }
    }
    for (const PlayEvent& p : r.plays)
        h = mix(h, (static_cast<std::uint64_t>(p.event) << 32) |
                       (static_cast<std::uint64_t>(p.bases) << 16) | p.runs);
    return h;
}

struct Pairing {
    Side away;
    Side home;
};

std::vector<Pairing> prebuilt_pairings(const std::vector<TeamRoster>& teams) {
    std::vector<Pairing> pairs;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const auto day = static_cast<std::int32_t>(i % 7);
        pairs.push_back(
            Pairing{day_side(teams[i], day), day_side(teams[(i * 7 + 3) % teams.size()], day)});
    }
    return pairs;
}

std::uint64_t signature(const std::vector<Pairing>& pairs) {
    std::uint64_t h = seed_hash({});
    for (std::int64_t id = 0; id < 1000; ++id) {
        const Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id);
        h = box_score_hash(h, play_game(p.away, p.home, MercyRule::On, rng));
    }
    return h;
}

}  // namespace

static void play_game_prebuilt_sides(benchmark::State& state) {
    const std::vector<Pairing> pairs = prebuilt_pairings(sample_rosters());
    std::int64_t id = 0;
    for (auto _ : state) {
        const Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(p.away, p.home, MercyRule::On, rng));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(fmt::format("games, signature {:016x}", signature(pairs)));
}
BENCHMARK(play_game_prebuilt_sides);

static void day_pipeline_two_sides_and_a_game(benchmark::State& state) {
    const std::vector<TeamRoster> teams = sample_rosters();
    std::int64_t id = 0;
    for (auto _ : state) {
        const auto i = static_cast<std::size_t>(id) % teams.size();
        const auto day = static_cast<std::int32_t>(id % 7);
        const Side away = day_side(teams[i], day);
        const Side home = day_side(teams[(i * 7 + 3) % teams.size()], day);
        Rng rng = game_rng(kSeed, id++);
        benchmark::DoNotOptimize(play_game(away, home, MercyRule::On, rng));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(day_pipeline_two_sides_and_a_game);
