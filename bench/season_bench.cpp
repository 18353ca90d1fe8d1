// The built-in league's regular season played as "sim to end of season"
// plays it: a fresh save file, every day up to 97 in one call. The counters
// set it against the same games played by play_game alone on sides built
// beforehand, so what the day simulator adds on top of the games shows as a
// ratio. The label hashes every stored box line, so one run shows the speed
// and whether the stored season changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sim/day_side.hpp"
#include "engine/sim/play_game.hpp"
#include "lineup/cards.hpp"
#include "results/play_days.hpp"
#include "store/game_row.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int32_t kLastRegularDay = 97;

std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

// Every result and box line in a fixed order.
std::string season_signature(tp::Db& db) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char* sql :
         {"SELECT group_concat(id || ':' || home_runs || '-' || away_runs || ' ' || linescore, "
          "';') "
          "FROM (SELECT * FROM games WHERE home_runs IS NOT NULL ORDER BY id)",
          "SELECT group_concat(game_id || ',' || player_id || ',' || slot || ',' || pa || ',' || h "
          "|| ',' || hr || ',' || fld, ';') FROM (SELECT * FROM batting_lines ORDER BY game_id, "
          "player_id)",
          "SELECT group_concat(game_id || ',' || player_id || ',' || outs || ',' || pitches || ',' "
          "|| COALESCE(decision, '') || ',' || def, ';') FROM (SELECT * FROM pitching_lines ORDER "
          "BY game_id, player_id)"}) {
        auto text = db.one<std::optional<std::string>>(sql);
        h = fnv_text(h, text && *text ? **text : "");
    }
    auto games = db.one<std::int64_t>("SELECT COUNT(*) FROM games WHERE home_runs IS NOT NULL");
    return fmt::format("{} games {:016x}", games.value_or(-1), h);
}

struct Pairing {
    std::int64_t id = 0;
    tp::Side away;
    tp::Side home;
};

// Both sides of every scheduled game, fielded for its day without any
// earlier work, so only play_game is left to time.
std::vector<Pairing> prebuilt_sides(tp::Db& db) {
    std::vector<Pairing> out;
    auto rosters = tp::load_roster_players(db, std::nullopt);
    auto cards = tp::load_valid_cards(db, *rosters);
    auto games = db.all<std::tuple<std::int64_t, std::int32_t, std::int64_t, std::int64_t>>(
        "SELECT id, day, away_id, home_id FROM games WHERE day <= ?1 ORDER BY id", kLastRegularDay);
    if (!rosters || !cards || !games) return out;
    for (const auto& [id, day, away, home] : *games) {
        tp::DayContext context;
        context.day = day;
        const auto side = [&](std::int64_t program) {
            const auto card = cards->find(program);
            return tp::build_day_side(
                rosters->at(program),
                card == cards->end() ? std::nullopt : std::optional(card->second), context,
                std::nullopt, std::nullopt);
        };
        out.push_back(Pairing{id, side(away), side(home)});
    }
    return out;
}

double play_game_alone_seconds(const std::vector<Pairing>& games) {
    const auto start = Clock::now();
    std::uint32_t runs = 0;
    for (const Pairing& g : games) {
        tp::Rng rng = tp::game_rng(kSeed, g.id);
        const tp::GameResult r = tp::play_game(g.away, g.home, tp::Stage::Regular, rng);
        runs += r.runs[0] + r.runs[1];
    }
    benchmark::DoNotOptimize(runs);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_regular_season(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("tp-season-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        auto save = tp::prepare_new_save(folder, "Season Bench", tp::default_universe(),
                                         tp::Rules{}, kSeed);
        if (!save) {
            state.SkipWithError(save.error().text().c_str());
            return;
        }
    }
    const fs::path fresh = tp::save_path(folder, "season-bench");
    const fs::path played = folder / "played.sqlite";

    std::string label;
    double seconds = 0.0;
    std::vector<Pairing> pairings;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(fresh, played, fs::copy_options::overwrite_existing);
        auto db = tp::open_save_connection(played);
        if (!db) {
            state.SkipWithError(db.error().text().c_str());
            break;
        }
        if (pairings.empty()) pairings = prebuilt_sides(*db);
        state.ResumeTiming();

        const auto start = Clock::now();
        auto r = tp::play_days(*db, kLastRegularDay);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();

        state.PauseTiming();
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        if (label.empty()) label = season_signature(*db);
        state.ResumeTiming();
    }
    const double per_season = seconds / static_cast<double>(state.iterations());
    const double alone = play_game_alone_seconds(pairings);
    state.counters["play_game_alone_s"] = alone;
    state.counters["ratio"] = per_season / alone;
    state.SetLabel(label);
    fs::remove_all(folder);
}
BENCHMARK(BM_regular_season)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace TP_TEST_SCOPE
