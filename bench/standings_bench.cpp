// The standings of the built-in league after a whole regular season, built
// and written as the `standings` command answers them, from a save file on
// disk with a box line for nine batters a side in every game and the teams'
// totals of those lines. The scores and lines are stand-ins drawn from the
// game id; the label hashes the answer, so a change in the table shows.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/rng.hpp"
#include "lib/json.hpp"
#include "season/schedule_store.hpp"
#include "season/standings.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"

namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x57a4d1265ULL;
constexpr std::int32_t kYear = 2027;
constexpr int kBatters = 9;

std::uint32_t draw(std::uint64_t game, std::uint64_t salt, std::uint32_t below) {
    return static_cast<std::uint32_t>(tp::seed_hash({kSeed, game, salt}) % below);
}

tp::Result<void> play_regular_season(tp::Db& db) {
    auto tx = TP_TRY(tp::Transaction::begin(db));
    std::vector<std::vector<std::int64_t>> batters;
    using Game = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto games = TP_TRY(db.all<Game>(
        "SELECT id, home_id, away_id FROM games WHERE year = ?1 AND stage = 'regular'", kYear));
    for (const auto& [id, home, away] : games) {
        const auto g = static_cast<std::uint64_t>(id);
        const std::uint32_t home_runs = draw(g, 1, 12);
        const std::uint32_t away_runs = (home_runs + 1 + draw(g, 2, 10)) % 13;
        TP_TRY(db.execute("UPDATE games SET home_runs = ?1, away_runs = ?2 WHERE id = ?3",
                          home_runs, away_runs, id));
        for (const std::int64_t program : {home, away}) {
            const auto players = TP_TRY(db.all<std::int64_t>(
                "SELECT id FROM players WHERE program_id = ?1 AND status = 'rostered' "
                "ORDER BY id LIMIT 9",
                program));
            for (int slot = 0; slot < kBatters && slot < static_cast<int>(players.size()); ++slot) {
                const auto salt = static_cast<std::uint64_t>(program * 16 + slot);
                TP_TRY(db.execute(
                    "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, "
                    "pa, ab, r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) VALUES "
                    "(?1, ?2, ?3, ?4, 'DH', 4, 4, 0, ?5, 0, 0, ?6, 0, 0, 1, 0, ?7, 0, 0)",
                    id, players[static_cast<std::size_t>(slot)], program, slot + 1,
                    draw(g, salt, 4), draw(g, salt + 7, 8) / 7, draw(g, salt + 9, 12) / 11));
            }
        }
    }
    // The teams' totals the game keeps beside its box lines, as storing the
    // games would have left them.
    TP_TRY(db.exec(
        "INSERT INTO team_box_totals (year, program_id, games, pa, ab, r, h, doubles, triples, "
        "hr, bb, hbp, sb, cs, sf, po, a, e) "
        "SELECT g.year, b.program_id, COUNT(DISTINCT b.game_id), SUM(b.pa), SUM(b.ab), SUM(b.r), "
        "SUM(b.h), SUM(b.doubles), SUM(b.triples), SUM(b.hr), SUM(b.bb), SUM(b.hbp), SUM(b.sb), "
        "SUM(b.cs), SUM(b.sf), SUM(b.po), SUM(b.a), SUM(b.e) "
        "FROM batting_lines b JOIN games g ON g.id = b.game_id GROUP BY g.year, b.program_id"));
    return tx.commit();
}

tp::Result<tp::Db> season_save(const std::filesystem::path& file) {
    tp::Db db = TP_TRY(tp::open_save_connection(file));
    TP_TRY(
        db.execute("INSERT INTO game (id, name, seed, created_at, year, phase) "
                   "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', ?2, 'regular_season')",
                   static_cast<std::int64_t>(kSeed), kYear));
    TP_TRY(tp::create_world(db, kSeed, kYear, tp::default_universe()));
    TP_TRY(tp::ensure_schedule(db));
    TP_TRY(play_regular_season(db));
    return db;
}

void standings_after_a_regular_season(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("tp-standings-bench-{}", ::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto db = season_save(folder / "bench.sqlite");
    if (!db) {
        state.SkipWithError(db.error().text().c_str());
        std::filesystem::remove_all(folder);
        return;
    }
    std::string answer;
    for (auto _ : state) {
        auto table = tp::build_standings(*db, kYear);
        if (!table) {
            state.SkipWithError(table.error().text().c_str());
            break;
        }
        answer = tp::json::write(tp::standings_json(*table));
        benchmark::DoNotOptimize(answer);
    }
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : answer)
        h = (h ^ c) * 0x100000001b3ULL;
    state.SetLabel(fmt::format("standings {:016x}", h));
    db = tp::Db::open_memory();  // closes the file before it goes
    std::filesystem::remove_all(folder);
}
BENCHMARK(standings_after_a_regular_season)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
