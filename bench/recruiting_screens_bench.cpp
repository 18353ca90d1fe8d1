// The two reads behind the recruiting pages on the built-in league's first
// class: the state panel on Signing Day (the staff's advice replays the
// waves) and the national class table once the class has closed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <string>

#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/state.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"
#include "year/advance.hpp"

namespace {

namespace fs = std::filesystem;

// Fixed, so that each run reads the same generated league.
constexpr std::uint64_t kScreensSeed = 0x5eed2027;

// Throws the error's text; used in setup, where a failure leaves nothing to measure.
void must(const tp::Result<void>& r) {
    if (!r) throw std::runtime_error(r.error().text());
}

// The benchmarks work on copies, so one can close its class without moving the shared league on
// from Signing Day.
tp::Db copy_db(const tp::Db& db) {
    auto copy = db.backup_to_memory();
    if (!copy) throw std::runtime_error(copy.error().text());
    return std::move(*copy);
}

// The built-in league on Signing Day, the user at the first program.
const tp::Db& signing_day_league() {
    // Generated on the first call and shared by both benchmarks.
    static const tp::Db db = [] {
        // The prefix and the process id keep this file apart from those of other benchmarks and
        // other runs.
        const fs::path path = fs::temp_directory_path() /
                              ("tp-recscreens-bench-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(path);
        auto file = tp::open_save_connection(path);
        if (!file) throw std::runtime_error(file.error().text());
        // create_world comes after this row, which already names the year, the seed and the phase
        // before recruiting. The seed is stored by its bits because SQLite integers are signed.
        must(file->execute(
            "INSERT INTO game (id, name, seed, created_at, year, phase) "
            "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', 2027, 'roster_attrition')",
            std::bit_cast<std::int64_t>(kScreensSeed)));
        must(tp::create_world(*file, kScreensSeed, 2027, tp::default_universe()));
        auto memory = file->backup_to_memory();
        if (!memory) throw std::runtime_error(memory.error().text());
        // The data now lives in memory, so the file goes, together with the two side files of
        // SQLite's write-ahead mode.
        fs::remove(path);
        fs::remove(path.string() + "-wal");
        fs::remove(path.string() + "-shm");
        tp::Db d = std::move(*memory);
        // Classes up to 2023 leave by hand, and before the phase advances, so the move into
        // recruiting sees the rosters without them.
        must(
            d.execute("UPDATE players SET status = 'departed' WHERE status = 'rostered' AND "
                      "hs_class <= 2023"));
        must(tp::advance_phase(d));
        // Week 5 is written after the move, with the weeks between skipped. The user gets the
        // program with the lowest id, so the panel has a team to advise.
        must(
            d.execute("UPDATE game SET recruiting_week = 5, user_program_id = (SELECT MIN(id) "
                      "FROM programs) WHERE id = 1"));
        return d;
    }();
    return db;
}

void BM_recruiting_state_signing_day(benchmark::State& state) {
    tp::Db db = copy_db(signing_day_league());
    std::string label;
    for (auto _ : state) {
        auto s = tp::recruiting_state(db);
        if (!s) {
            state.SkipWithError(s.error().text().c_str());
            break;
        }
        // Filled on the first pass only; both counts let a changed recommendation show beside the
        // time.
        if (label.empty())
            label = fmt::format("{} recommended, {} on the board", s->recommended_signings.size(),
                                s->on_board);
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_recruiting_state_signing_day)->Unit(benchmark::kMillisecond);

void BM_class_rankings(benchmark::State& state) {
    tp::OpenSave save{"bench", copy_db(signing_day_league())};
    // Must come before the loop: the table is read from a closed class. A failure here throws
    // instead of marking the benchmark as skipped.
    must(tp::finish_signing(save.conn));
    std::string label;
    for (auto _ : state) {
        auto table = tp::class_rankings_command(save);
        if (!table) {
            state.SkipWithError(table.error().text().c_str());
            break;
        }
        // The answer is a JSON array with one entry per program, so its size is the count shown.
        if (label.empty()) label = fmt::format("{} programs", table->as_array().size());
        benchmark::DoNotOptimize(table);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_class_rankings)->Unit(benchmark::kMillisecond);

}  // namespace
