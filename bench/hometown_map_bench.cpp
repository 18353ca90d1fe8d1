// The hometown map of a program on a save that has grown: the built-in
// league's first season played and closed through the command table, then
// its closed season repeated under the nine years before it, with a quarter
// of the league's players copied back each year as departed players who
// played there, so the map holds ten seasons of comings and goings and the
// players table has the size of ten seasons of classes. The figure is the
// 95th percentile of calls through the command table as the interface makes
// them (one core), the whole answer included; the label hashes the answers.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_save.hpp"
#include "copy_back.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kProgram = 1;
constexpr int kEarlierYears = 9;
constexpr int kCalls = 40;
// Copied players take ids far above the league's own.
constexpr std::int64_t kIdStep = 10'000'000;

// The statement copying `table`'s rows of year ?2 to ?1 years earlier with
// each player under a new id; only every fourth player, by id, is copied.
Result<std::string> copy_players_back_sql(Sql& db, std::string_view table, std::string_view key,
                                          std::string_view year_of) {
    const auto columns = TP_TRY(db.all<std::string>(
        fmt::format("SELECT name FROM pragma_table_info('{}') ORDER BY cid", table)));
    std::string names;
    std::string values;
    for (const std::string& c : columns) {
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += c;
        if (c == key)
            values += fmt::format("{} + ?1 * {}", c, kIdStep);
        else if (c == "year")
            values += "year - ?1";
        else if (c == "status")
            values += "'departed'";
        else
            values += c;
    }
    return fmt::format("INSERT INTO {0} ({1}) SELECT {2} FROM {0} WHERE {3} AND {4} % 4 = ?1 % 4",
                       table, names, values, year_of, key);
}

struct TenSeasons : bench::CommandSave {
    TenSeasons() : CommandSave("hometown-map") {
        if (!create("Hometown Bench", kProgram) || !call("advance", "{}") ||
            !call("sim", R"({"scope":"phase"})") || !call("advance", "{}") ||
            !call("sim", R"({"scope":"phase"})") || !call("advance", "{}"))
            return;
        if (auto r = copy_back(); !r) error = r.error().text();
    }

    Result<void> copy_back() {
        Sql& db = session.hold().save()->conn;
        const std::int64_t year = TP_TRY(db.one<std::int64_t>("SELECT MAX(year) FROM seasons"));
        const std::string seasons = TP_TRY(bench::copy_back_sql(db, "seasons", bench::RowIds::New));
        const std::string players = TP_TRY(copy_players_back_sql(
            db, "players", "id", "id IN (SELECT player_id FROM player_seasons WHERE year = ?2)"));
        const std::string lines =
            TP_TRY(copy_players_back_sql(db, "player_seasons", "player_id", "year = ?2"));
        for (int back = 1; back <= kEarlierYears; ++back)
            for (const std::string& sql : {seasons, players, lines})
                TP_TRY(db.execute(sql, back, year));
        return {};
    }
};

TenSeasons& ten_seasons() {
    static TenSeasons s;
    return s;
}

std::uint64_t fnv_text(std::uint64_t h, std::string_view text) {
    for (const unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

void hometown_map_p95(benchmark::State& state) {
    TenSeasons& s = ten_seasons();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const std::string args = fmt::format(R"({{"programId":{}}})", kProgram);
    std::vector<double> ms;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t bytes = 0;
    std::size_t players = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto answer = s.call("hometown_map", args);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        const std::string text = json::write(*answer);
        h = fnv_text(h, text);
        bytes = text.size();
        players = answer->find("players")->as_array().size();
    }
    std::ranges::sort(ms);
    const std::size_t at = std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1);
    state.counters["p95_ms"] = ms[at];
    state.counters["max_ms"] = ms.back();
    state.counters["players"] = static_cast<double>(players);
    state.SetLabel(fmt::format("{} bytes, answers {:016x}", bytes, h));
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_pages/hometown_map", hometown_map_p95)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kCalls);
    return true;
}();

}  // namespace TP_TEST_SCOPE
