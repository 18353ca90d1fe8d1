// The built-in league's regular season: drawing it up alone, and drawing it
// up and storing it in a save file as opening a save without one does. The
// label hashes every game, so one run shows the speed and whether the
// schedule changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/schedule/schedule.hpp"
#include "season/schedule_store.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kYear = 2027;

// One FNV-1a round per byte, xor before multiply, low byte first, so the result doesn't depend on
// the host's byte order. All eight bytes count: for v = 1 the seven zero bytes still multiply h.
// The product wraps modulo 2^64.
std::uint64_t fnv(std::uint64_t h, std::int64_t v) {
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
    return h;
}

// Each hash feeds the next, so the order of the games matters as much as their contents: the same
// fixtures listed differently give another label. An empty list gives "0 games" and the unchanged
// start value.
std::string fixture_signature(const std::vector<tp::Fixture>& games) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const tp::Fixture& f : games)
        h = fnv(fnv(fnv(fnv(h, f.day), f.home_id), f.away_id), f.conference);
    return fmt::format("{} games {:016x}", games.size(), h);
}

// The built-in programs with ids and conference ids in universe order, as a
// new save stores them.
std::vector<tp::ProgramSite> builtin_sites() {
    const tp::Universe u = tp::default_universe();
    std::map<std::string, std::int64_t> conference_ids;
    // Ids count from 1, so the conference at index 0 gets id 1.
    for (std::size_t i = 0; i < u.conferences.size(); ++i)
        conference_ids[u.conferences[i].abbrev] = static_cast<std::int64_t>(i + 1);
    std::vector<tp::ProgramSite> out;
    // The size is read before the push, so the first program gets id 1. A conference abbreviation
    // absent from the map makes at() throw.
    for (const tp::Program& p : u.programs)
        out.push_back({static_cast<std::int64_t>(out.size() + 1), conference_ids.at(p.conference),
                       p.lat, p.lon});
    return out;
}

void BM_generate_builtin_schedule(benchmark::State& state) {
    const std::vector<tp::ProgramSite> sites = builtin_sites();
    std::vector<tp::Fixture> games;
    for (auto _ : state) {
        // Seeded anew in each iteration, so every run draws the same schedule and the label
        // doesn't depend on how many iterations ran.
        tp::Rng rng = tp::schedule_rng(kSeed, kYear);
        games = tp::generate_schedule(sites, 10, true, rng);
        benchmark::DoNotOptimize(games.data());
    }
    state.SetLabel(fixture_signature(games));
}
BENCHMARK(BM_generate_builtin_schedule)->Unit(benchmark::kMillisecond);

void BM_ensure_builtin_schedule(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tp-schedule-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto save =
        tp::prepare_new_save(folder, "Bench Schedule", tp::default_universe(), tp::Rules{}, kSeed);
    if (!save) {
        state.SkipWithError(save.error().text().c_str());
        return;
    }
    tp::Db& db = save->save.conn;
    for (auto _ : state) {
        // The delete stays off the clock and leaves ensure_schedule without regular games at the
        // start of each iteration.
        state.PauseTiming();
        auto cleared = db.exec("DELETE FROM games WHERE stage = 'regular'");
        state.ResumeTiming();
        auto stored = tp::ensure_schedule(db);
        // Checked once both calls have run; if both failed, the delete's error is the one
        // reported.
        if (!cleared || !stored) {
            state.SkipWithError((cleared ? stored.error() : cleared.error()).text().c_str());
            break;
        }
    }
    using Row = std::tuple<std::int64_t, std::int64_t, std::int32_t, bool>;
    std::vector<tp::Fixture> games;
    // Read in id order because the hash depends on order; a failed query counts as no games.
    for (const auto& [home, away, day, conference] :
         db.all<Row>("SELECT home_id, away_id, day, conference FROM games ORDER BY id")
             .value_or(std::vector<Row>{}))
        games.push_back({home, away, day, conference});
    state.SetLabel(fixture_signature(games));
    // Must come before the folder is removed, while db still refers to this connection object.
    save->save.conn = std::move(*tp::Db::open_memory());  // closes the file
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ensure_builtin_schedule)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace TP_TEST_SCOPE
