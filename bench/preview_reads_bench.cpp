// The preview screens' reads as the interface makes them: the Season
// Preview, the standings odds, the preseason poll, a game preview, a
// program's preview and the Conference page, each on a fresh copy of one
// save. The first call after opening is timed alone (first_ms, and its
// processor time first_cpu_ms: the commands run on the invoker's workers, so
// it counts the whole process), then the median, the 95th percentile and the
// slowest of the calls that follow. The save is a new one of the built-in
// league in its preseason, or a copy of the file named by TP_PREVIEW_SAVE
// (left untouched), e.g. a save of year fifty:
//
//   TP_PREVIEW_SAVE=/path/to/save.sqlite build/bench/bench --benchmark_filter='preview_read'
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "command_save.hpp"
#include "time_command.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kProgram = 7;

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A save of its own for one benchmark: the named file copied in and opened,
// or a new seeded save.
struct PreviewSave : bench::CommandSave {
    PreviewSave() : CommandSave("preview-reads") {
        const char* from = std::getenv("TP_PREVIEW_SAVE");
        if (from == nullptr || *from == '\0') {
            create_seeded("Preview Reads", kSeed, kProgram);
            return;
        }
        const auto saves = saves_folder();
        if (!saves) {
            error = saves.error().text();
            return;
        }
        std::error_code failed;
        fs::create_directories(*saves, failed);
        fs::copy_file(from, *saves / "preview-reads.sqlite", fs::copy_options::overwrite_existing,
                      failed);
        if (failed) {
            error = fmt::format("{}: {}", from, failed.message());
            return;
        }
        call("open_save", R"({"id":"preview-reads"})");
    }

    std::int64_t number(std::string_view sql) {
        OpenSave* save = session.hold().save();
        if (save == nullptr) return 0;
        return save->conn.one<std::optional<std::int64_t>>(sql).value_or(std::nullopt).value_or(0);
    }
};

// The user's program, the year and the first game of the program's year.
struct Subject {
    std::int64_t program = 0;
    std::int64_t year = 0;
    std::int64_t game = 0;
};

Subject subject_of(PreviewSave& save) {
    Subject s;
    s.program = save.number("SELECT user_program_id FROM game");
    s.year = save.number("SELECT year FROM game");
    s.game = save.number(
        fmt::format("SELECT MIN(id) FROM games WHERE year = {} AND {} IN (home_id, away_id)",
                    s.year, s.program));
    return s;
}

void timed_read(benchmark::State& state, std::string_view command,
                std::string (*args)(const Subject&)) {
    PreviewSave save;
    const Subject subject = subject_of(save);
    const std::string arguments = args(subject);
    if (save.error.empty()) {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = process_cpu_ms();
        save.call(command, arguments);
        state.counters["first_cpu_ms"] = process_cpu_ms() - cpu;
        state.counters["first_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall)
                .count();
    }
    bench::time_command(state, save, command, arguments);
}

std::string no_args(const Subject&) {
    return "{}";
}

void BM_preview_read_season_preview(benchmark::State& state) {
    timed_read(state, "season_preview", no_args);
}
BENCHMARK(BM_preview_read_season_preview)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_preview_read_standings_odds(benchmark::State& state) {
    timed_read(state, "standings_odds", no_args);
}
BENCHMARK(BM_preview_read_standings_odds)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_preview_read_preseason_poll(benchmark::State& state) {
    timed_read(state, "preseason_poll",
               [](const Subject& s) { return fmt::format(R"({{"year":{}}})", s.year); });
}
BENCHMARK(BM_preview_read_preseason_poll)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_preview_read_game_preview(benchmark::State& state) {
    timed_read(state, "game_preview",
               [](const Subject& s) { return fmt::format(R"({{"gameId":{}}})", s.game); });
}
BENCHMARK(BM_preview_read_game_preview)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_preview_read_program_preview(benchmark::State& state) {
    timed_read(state, "program_preview",
               [](const Subject& s) { return fmt::format(R"({{"programId":{}}})", s.program); });
}
BENCHMARK(BM_preview_read_program_preview)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_preview_read_conference_summary(benchmark::State& state) {
    timed_read(state, "conference_summary", no_args);
}
BENCHMARK(BM_preview_read_conference_summary)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace TP_TEST_SCOPE
