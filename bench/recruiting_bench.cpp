// The recruiting world of the built-in league after its first season's
// departures and class (310 programs, about 3,100 recruits), rebuilt as every
// recruiting request rebuilds it; the move into recruiting that makes it; and
// signing day from week 5 to the close. The labels hash the interest table
// and the commitments, so a change of the model shows beside the figures.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <set>
#include <string>

#include "recruiting/signing/signing.hpp"
#include "recruiting/world/world.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"
#include "year/advance.hpp"

namespace {

namespace fs = std::filesystem;

// Fixed, so the hashes in the labels can be compared between runs.
constexpr std::uint64_t kSeed = 0x5eed2027;

// Turns a failed result into an exception, since the setup helpers have no benchmark state to mark
// as skipped.
void check(const tp::Result<void>& r) {
    if (!r) throw std::runtime_error(r.error().text());
}

// Folds the eight bytes of v into h, lowest first: 0x0102 goes in as 02, 01 and then six zero
// bytes. Shifting the value instead of reading its memory gives the same hash on any byte order.
std::uint64_t fnv(std::uint64_t h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
    return h;
}

// The built-in league in memory, in the phase before recruiting.
tp::Db league_before_recruiting() {
    // The process id in the name keeps parallel runs apart; the removal below clears a leftover
    // file, and does nothing when there is none.
    const fs::path path = fs::temp_directory_path() /
                          ("tp-recruiting-bench-" + std::to_string(::getpid()) + ".sqlite");
    fs::remove(path);
    auto file = tp::open_save_connection(path);
    if (!file) throw std::runtime_error(file.error().text());
    // The game row goes in before the world is created, already in the phase ahead of recruiting.
    // SQLite integers are signed, so the seed is stored by its bits, which a value above the
    // signed range would also survive.
    check(
        file->execute("INSERT INTO game (id, name, seed, created_at, year, phase) "
                      "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', 2027, 'roster_attrition')",
                      std::bit_cast<std::int64_t>(kSeed)));
    check(tp::create_world(*file, kSeed, 2027, tp::default_universe()));
    auto memory = file->backup_to_memory();
    if (!memory) throw std::runtime_error(memory.error().text());
    // Only the in-memory copy is kept. The -wal and -shm files are those SQLite puts beside a
    // database in write-ahead mode, and removing one that doesn't exist is no error.
    fs::remove(path);
    fs::remove(path.string() + "-wal");
    fs::remove(path.string() + "-shm");
    return std::move(*memory);
}

// Seniors leave by hand where the move does not yet let them go.
void depart_seniors(tp::Db& db) {
    // The league is in 2027, so a player of class 2023 leaves and one of class 2024 stays. Only
    // rostered players are touched, so a second call changes nothing.
    check(db.execute(
        "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= 2023"));
}

tp::Db copy_of(const tp::Db& db) {
    auto copy = db.backup_to_memory();
    if (!copy) throw std::runtime_error(copy.error().text());
    return std::move(*copy);
}

const tp::Db& league_in_recruiting() {
    // Built once and shared as const; callers work on copies. The seniors must go before the phase
    // advances, so that the move sees the rosters without them.
    static const tp::Db db = [] {
        tp::Db d = league_before_recruiting();
        depart_seniors(d);
        check(tp::advance_phase(d));
        return d;
    }();
    return db;
}

void BM_recruiting_world(benchmark::State& state) {
    tp::Db db = copy_of(league_in_recruiting());
    std::string label;
    for (auto _ : state) {
        auto world = tp::load_recruiting_world(db);
        if (!world) {
            state.SkipWithError(world.error().text().c_str());
            break;
        }
        // The label is made from the first pass only, so later passes carry none of the hashing.
        if (label.empty()) {
            std::uint64_t h = 0xcbf29ce484222325ULL;
            // Each value passes through 32 unsigned bits before it is widened, so -1 is hashed as
            // 0x00000000ffffffff and not as eight ff bytes. Row order and column order both count.
            for (const auto& row : world->interest)
                for (std::int32_t v : row)
                    h = fnv(h, static_cast<std::uint32_t>(v));
            // Distinct pairs of coordinates: three recruits of whom two share a spot count as two
            // homes.
            std::set<std::pair<double, double>> homes;
            for (const auto& r : world->recruits)
                homes.emplace(r.home_lat, r.home_lon);
            label = fmt::format("{} homes {} programs, {} recruits, interest {:016x}", homes.size(),
                                world->programs.size(), world->recruits.size(), h);
        }
        benchmark::DoNotOptimize(world);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_recruiting_world)->Unit(benchmark::kMillisecond);

void BM_move_into_recruiting(benchmark::State& state) {
    // Starts from the league before the move, as the shared league_in_recruiting has already made
    // it. Each pass advances a copy of its own, taken with the timer stopped.
    const tp::Db base = league_before_recruiting();
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = copy_of(base);
        state.ResumeTiming();
        // Runs after the timer resumes, so the update of the seniors is part of the figure.
        depart_seniors(db);
        auto r = tp::advance_phase(db);
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
}
BENCHMARK(BM_move_into_recruiting)->Unit(benchmark::kMillisecond)->Iterations(5);

const tp::Db& league_in_signing_week() {
    static const tp::Db db = [] {
        tp::Db d = copy_of(league_in_recruiting());
        // The week is set directly, without playing the weeks before it, so the signings start
        // from a board as the move into recruiting left it.
        check(d.execute("UPDATE game SET recruiting_week = 5 WHERE id = 1"));
        return d;
    }();
    return db;
}

void BM_signing_day(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        // finish_signing writes its commitments into the save, so each pass needs a new copy.
        tp::OpenSave save{"bench", copy_of(league_in_signing_week())};
        state.ResumeTiming();
        auto r = tp::finish_signing(save.conn);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        if (label.empty()) {
            // Sorted by recruit, so the hash depends on who signed where and in which wave, not on
            // the order of the stored rows.
            auto rows = save.conn.all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
                "SELECT recruit_id, program_id, wave FROM commitments ORDER BY recruit_id");
            std::uint64_t h = 0xcbf29ce484222325ULL;
            for (const auto& [recruit, program, wave] : *rows)
                h = fnv(fnv(fnv(h, recruit), program), wave);
            // Reads as -1 in the label when the wave can't be read.
            auto waves = save.conn.one<std::int64_t>("SELECT signing_wave FROM game");
            label = fmt::format("{} waves, {} commitments {:016x}", waves.value_or(-1),
                                rows->size(), h);
        }
        // The timer has to run again here, because the next pass opens with PauseTiming, which
        // expects it running.
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_signing_day)->Unit(benchmark::kMillisecond)->Iterations(5);

// The signing and the load of the world happen once, ahead of the loop, so the figure covers the
// rebuilding of the commitment state alone.
void BM_rebuild_at_the_last_wave(benchmark::State& state) {
    tp::OpenSave save{"bench", copy_of(league_in_signing_week())};
    if (auto r = tp::finish_signing(save.conn); !r) {
        state.SkipWithError(r.error().text().c_str());
        return;
    }
    auto world = tp::load_recruiting_world(save.conn);
    if (!world) {
        state.SkipWithError(world.error().text().c_str());
        return;
    }
    for (auto _ : state) {
        auto rebuilt = tp::rebuild_commitment_state(*world, save.conn, std::nullopt, std::nullopt);
        if (!rebuilt) {
            state.SkipWithError(rebuilt.error().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(rebuilt);
    }
}
BENCHMARK(BM_rebuild_at_the_last_wave)->Unit(benchmark::kMillisecond);

}  // namespace
