// Reading a season back: the team stats and team ranks of one program and
// the box score of one game, on a save of the built-in universe whose whole
// regular season the day simulator has played. The label carries a hash of
// every stored box line, so one run shows the speed and whether the season
// changed. Team stats are timed both as a screen reads them again and as the
// first read after the save changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/json.hpp"
#include "results/box_score.hpp"
#include "results/play_days.hpp"
#include "stats/team_lines.hpp"
#include "stats/team_ranks.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int32_t kLastRegularDay = 97;

std::string box_line_signature(Db& db) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text)
            h = (h ^ c) * 0x100000001b3ULL;
    };
    mix(db.one<std::string>("SELECT group_concat(game_id || player_id || pa || h || hr || po || "
                            "fld, ',') FROM (SELECT * FROM batting_lines ORDER BY game_id, "
                            "player_id)")
            .value_or(""));
    mix(db.one<std::string>("SELECT group_concat(game_id || player_id || outs || r || so || "
                            "def, ',') FROM (SELECT * FROM pitching_lines ORDER BY game_id, "
                            "player_id)")
            .value_or(""));
    return fmt::format("box lines {:016x}", h);
}

// The built-in universe's save with its regular season played, made once.
struct PlayedSeason {
    std::filesystem::path folder;
    std::optional<OpenSave> save;
    std::vector<std::int64_t> games;
    std::int64_t program_id = 0;  // the program with the most box lines
    std::string signature;
    std::string error;

    PlayedSeason() {
        folder = std::filesystem::temp_directory_path() /
                 ("tp-stats-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto prepared = prepare_new_save(folder, "Stats Bench", default_universe(), Rules{}, kSeed);
        if (!prepared) {
            error = prepared.error().text();
            return;
        }
        save.emplace(std::move(prepared->save));
        Db& db = save->conn;
        if (auto played = play_days(db, kLastRegularDay); !played) {
            error = played.error().text();
            return;
        }
        games =
            *db.all<std::int64_t>("SELECT id FROM games WHERE home_runs IS NOT NULL ORDER BY id");
        program_id = db.one<std::int64_t>(
                           "SELECT program_id FROM batting_lines GROUP BY program_id "
                           "ORDER BY COUNT(*) DESC, program_id LIMIT 1")
                         .value_or(1);
        signature = box_line_signature(db);
    }
    ~PlayedSeason() {
        save.reset();
        std::filesystem::remove_all(folder);
    }
};

PlayedSeason& played_season() {
    static PlayedSeason season;
    return season;
}

void BM_team_stats_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto answer = team_stats_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        bytes = json::write(*answer).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(
        fmt::format("{} games, {}, answer {} bytes", season.games.size(), season.signature, bytes));
}
BENCHMARK(BM_team_stats_after_a_season)->Unit(benchmark::kMillisecond);

// The first read after the save changed (a day played, say): the league's
// baselines are summed again from every box line of the season.
void BM_team_stats_after_a_change(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        (void)season.save->conn.exec("UPDATE game SET name = name");
        state.ResumeTiming();
        auto answer = team_stats_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_team_stats_after_a_change)->Unit(benchmark::kMillisecond);

// The home page reads these for two programs; they sum the season afresh.
void BM_team_ranks_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto answer = team_ranks_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_team_ranks_after_a_season)->Unit(benchmark::kMillisecond);

void BM_box_score_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int64_t id = season.games[next];
        next = (next + 997) % season.games.size();
        auto answer = box_score_command(*season.save, id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_box_score_after_a_season)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
