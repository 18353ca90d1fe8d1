// A Game Day command late in a game: the live row read, the whole game
// replayed from its first pitch to where it stands in the ninth inning, the
// action list written back and the view built from the save and written as
// JSON. This is what every button on the Game Day screen costs at its worst
// in an ordinary game. The label carries the plays replayed and a hash of the
// answer, so a changed replay shows.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gameday/live_game.hpp"
#include "gameday/view_json.hpp"
#include "season/schedule_store.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"
#include "year/sim.hpp"

namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kUser = 7;

std::uint64_t fnv_text(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// A save whose user game has been played up to the ninth inning.
tp::Result<tp::Db> game_in_the_ninth(const fs::path& folder) {
    {
        auto save = tp::prepare_new_save(folder, "Game Action Bench", tp::default_universe(),
                                         tp::Rules{}, kSeed);
        if (!save) return std::unexpected(save.error());
    }
    tp::Db db = TP_TRY(tp::open_save_connection(tp::save_path(folder, "game-action-bench")));
    TP_TRY(db.execute("UPDATE game SET user_program_id = ?1, phase = 'regular_season' WHERE id = 1",
                      kUser));
    TP_TRY(tp::ensure_schedule(db));
    TP_TRY(tp::play_to_next_game(db));
    TP_TRY(tp::start_game(db, tp::Pregame{}));
    for (;;) {
        const tp::GameDayView view =
            TP_TRY(tp::advance_live_game(db, std::nullopt, tp::RunMode::Half));
        if (view.state.over) return std::unexpected(tp::Error::message("the game ended early"));
        if (view.state.inning >= 9) return db;
    }
}

void BM_game_action_ninth_inning(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("tp-game-action-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    auto db = game_in_the_ninth(folder);
    if (!db) {
        state.SkipWithError(db.error().text().c_str());
        return;
    }
    std::string answer;
    std::size_t plays = 0;
    for (auto _ : state) {
        // Pausing where it stands replays and writes back exactly as an
        // action does, without moving the game on between iterations.
        auto view = tp::advance_live_game(*db, std::nullopt, tp::RunMode::Pause);
        if (!view) {
            state.SkipWithError(view.error().text().c_str());
            break;
        }
        answer = tp::game_day_view_json(*view);
        plays = view->state.plays.size();
        benchmark::DoNotOptimize(answer);
    }
    state.SetLabel(fmt::format("{} plays replayed, answer {:016x}", plays, fnv_text(answer)));
    fs::remove_all(folder);
}

BENCHMARK(BM_game_action_ninth_inning)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
