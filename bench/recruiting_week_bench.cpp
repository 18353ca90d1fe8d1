// The recruiting week on the built-in league's first class (310 programs,
// about 3,100 recruits): the computer programs' week end, the user's
// automatic week, the four week ends with signing day to the close, the
// board, a recruit's detail and one press of the signing button. The labels
// hash the pitches written, so a change of the model shows beside the figures.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <string>
#include <tuple>

#include "recruiting/signing/report.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/views/detail.hpp"
#include "recruiting/week/auto_week.hpp"
#include "recruiting/week/week.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"
#include "year/advance.hpp"

namespace {

namespace fs = std::filesystem;

// The seed goes both into the game row and into create_world, so each run builds the same league
// and the labels of two runs can be compared.
constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kUserProgram = 7;

// Turns a failed result into an exception, for set-up steps that have no benchmark state to report
// through. Thrown inside a static's initialiser, it leaves that static unbuilt, so the next call
// would try again.
void must(const tp::Result<void>& r) {
    if (!r) throw std::runtime_error(r.error().text());
}

// Each benchmark that changes the league works on its own copy, so the shared one stays as it was
// built and every run starts from the same rows.
tp::Db memory_copy(const tp::Db& db) {
    auto copy = db.backup_to_memory();
    if (!copy) throw std::runtime_error(copy.error().text());
    return std::move(*copy);
}

// The built-in league in recruiting week 1, program 7 the user's.
const tp::Db& league_in_week_one() {
    // Built on the first call and kept for the life of the process. Callers ask for it before the
    // timing loop or while timing is paused, so the build does not count in a figure.
    static const tp::Db db = [] {
        // The process id in the name keeps two benchmark runs at the same time from sharing one
        // file.
        const fs::path path =
            fs::temp_directory_path() / ("tp-week-bench-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(path);
        auto file = tp::open_save_connection(path);
        if (!file) throw std::runtime_error(file.error().text());
        // SQLite integers are signed 64-bit, so the unsigned seed is bound by its bit pattern. A
        // seed with the top bit set would be stored as a negative number with the same bits.
        must(file->execute(
            "INSERT INTO game (id, name, seed, created_at, year, phase) "
            "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', 2027, 'roster_attrition')",
            std::bit_cast<std::int64_t>(kSeed)));
        must(tp::create_world(*file, kSeed, 2027, tp::default_universe()));
        auto memory = file->backup_to_memory();
        if (!memory) throw std::runtime_error(memory.error().text());
        // The league now lives in memory, so the file and SQLite's two side files, the write-ahead
        // log and its shared index, can go.
        fs::remove(path);
        fs::remove(path.string() + "-wal");
        fs::remove(path.string() + "-shm");
        tp::Db d = std::move(*memory);
        // Seniors leave by hand where the move does not yet let them go.
        must(
            d.execute("UPDATE players SET status = 'departed' WHERE status = 'rostered' AND "
                      "hs_class <= 2023"));
        // The phase moves on from roster_attrition only after the seniors are marked departed, so
        // the move sees the rosters without them.
        must(tp::advance_phase(d));
        must(d.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", kUserProgram));
        return d;
    }();
    return db;
}

// Folds the eight bytes of v into h, lowest byte first, by XOR and then multiply, as FNV-1a does.
// For 0x0102 it takes 0x02, 0x01 and six zero bytes; the zeros still multiply, so each value takes
// eight steps. Shifting instead of reading memory gives the same hash on any byte order.
std::uint64_t fnv(std::uint64_t h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
    return h;
}

// Sums up the pitches as a count, the total gain and a hash. The hash depends on the order of the
// rows, hence the ORDER BY. A failed query gives its error text as the label instead of stopping
// the benchmark.
std::string pitches_signature(tp::Db& db) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    auto rows = db.all<Row>(
        "SELECT week, recruit_id, program_id, coach_id, gain FROM recruit_pitches ORDER BY id");
    if (!rows) return rows.error().text();
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::int64_t gains = 0;
    for (const auto& [week, recruit, program, coach, gain] : *rows) {
        // The order of the five fields is part of the hash. A negative value wraps to unsigned, so
        // -1 is hashed as eight 0xff bytes.
        for (std::int64_t v : {week, recruit, program, coach, gain})
            h = fnv(h, static_cast<std::uint64_t>(v));
        gains += gain;
    }
    return fmt::format("{} pitches, gains {}, {:016x}", rows->size(), gains, h);
}

// Ending the week changes the database, so each iteration takes a fresh copy with the clock
// stopped.
void BM_end_recruiting_week_1(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = memory_copy(league_in_week_one());
        state.ResumeTiming();
        if (auto r = tp::end_recruiting_week(db); !r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        // Each iteration starts from the same rows, so the first one's signature serves for all
        // and the later ones skip the query.
        if (label.empty()) label = pitches_signature(db);
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
// A fixed count keeps the library from choosing many more iterations, each of which needs its own
// untimed copy.
BENCHMARK(BM_end_recruiting_week_1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_auto_recruit_week(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = memory_copy(league_in_week_one());
        state.ResumeTiming();
        auto r = tp::auto_recruit_week(db);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        // The label joins the length of the answer's scouted list to the signature of the pitches,
        // so a change in either shows.
        if (label.empty())
            label = fmt::format("{} scouted, {}", r->find("scouted")->as_array().size(),
                                pitches_signature(db));
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_auto_recruit_week)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_four_weeks_and_signing(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = memory_copy(league_in_week_one());
        state.ResumeTiming();
        // The four week ends run on one copy, each continuing from the state the last one left.
        for (int week = 1; week <= 4; ++week)
            if (auto r = tp::end_recruiting_week(db); !r) {
                // A break here would leave only the loop over the weeks and go on to signing, so
                // the function returns.
                state.SkipWithError(r.error().text().c_str());
                return;
            }
        // Starting from week 1, four week ends bring the counter to 5, and only then is signing
        // run to its end. With any other value the step is passed over.
        if (*db.one<std::int64_t>("SELECT recruiting_week FROM game") == 5)
            if (auto r = tp::finish_signing(db); !r) {
                state.SkipWithError(r.error().text().c_str());
                return;
            }
        state.PauseTiming();
        if (label.empty())
            label = fmt::format("{}, {} commitments", pitches_signature(db),
                                *db.one<std::int64_t>("SELECT COUNT(*) FROM commitments"));
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_four_weeks_and_signing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The board and a recruit's detail in week 1, as the recruiting screen asks
// for them on every click.
void BM_recruits(benchmark::State& state) {
    // One open save serves every iteration, so the figure is for repeated requests on the same
    // connection.
    tp::OpenSave save{"bench", memory_copy(league_in_week_one())};
    std::size_t rows = 0;
    for (auto _ : state) {
        auto r = tp::recruits_command(save);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        rows = r->as_array().size();
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(fmt::format("{} rows", rows));
}
BENCHMARK(BM_recruits)->Unit(benchmark::kMillisecond);

void BM_recruit(benchmark::State& state) {
    tp::OpenSave save{"bench", memory_copy(league_in_week_one())};
    // Taking the lowest id among the five-star recruits of 2027 times the same recruit in every
    // run.
    const auto id = save.conn.one<std::int64_t>(
        "SELECT id FROM players WHERE hs_class = 2027 AND stars = 5 ORDER BY id LIMIT 1");
    if (!id) {
        state.SkipWithError(id.error().text().c_str());
        return;
    }
    for (auto _ : state) {
        auto r = tp::recruit_command(save, *id);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        // Tells the compiler that the answer is used, so the work behind it cannot be dropped.
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_recruit)->Unit(benchmark::kMillisecond);

// Signing day with the user's staff having done every week, so that the
// user leads recruits in the first wave.
const tp::Db& league_in_signing_day() {
    // Starts from a copy of the week 1 league and is kept apart from it, so the other benchmarks
    // still begin in week 1.
    static const tp::Db db = [] {
        tp::Db d = memory_copy(league_in_week_one());
        for (int week = 1; week <= 4; ++week) {
            // The user's week must come before the week end, which closes the week it belongs to.
            if (auto r = tp::auto_recruit_week(d); !r) throw std::runtime_error(r.error().text());
            must(tp::end_recruiting_week(d));
        }
        return d;
    }();
    return db;
}

void BM_sign_recruits(benchmark::State& state) {
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = memory_copy(league_in_signing_day());
        state.ResumeTiming();
        auto r = tp::sign_recruits(db, {});
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        // The label is taken from the answer itself: the first and last wave it covers and the
        // national count.
        if (label.empty())
            label =
                fmt::format("waves {} to {}, {} signed nationally", r->find("first_wave")->as_int(),
                            r->find("last_wave")->as_int(), r->find("national_count")->as_int());
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_sign_recruits)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
