// The reads of the Career page and the coach profile on a long save: a new
// save of the built-in league (310 programs) given 50 closed seasons of
// history by SQL (a season row for every program and year, a graded season
// for every head coach, the coach-of-the-year awards and turned-down offers).
// Both commands read every season row on each call; each call is timed alone
// and the counters give the median, the 95th percentile and the slowest.
//
//   build/bench/bench --benchmark_filter='career_screen'
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_save.hpp"
#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lib/session.hpp"
#include "platform/data_dir.hpp"
#include "time_command.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;
namespace fs = std::filesystem;

constexpr std::int64_t kProgram = 7;

constexpr std::string_view kHistory = R"(
WITH RECURSIVE y(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM y WHERE n < 50)
INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish,
                     prestige_before, prestige_after, conference_id)
SELECT p.id, g.year - y.n, 25 + (p.id + y.n) % 15, 20 + (p.id * 3 + y.n) % 12, 15, 15, 1,
       1 + (p.id * 7 + y.n * 13) % 310,
       CASE (p.id + y.n) % 9 WHEN 0 THEN 'regional' WHEN 1 THEN 'super' WHEN 2 THEN 'cws'
            WHEN 3 THEN 'champion' ELSE 'none' END,
       p.prestige, p.prestige + (p.id + y.n) % 5 - 2, p.conference_id
FROM programs p, y, game g;

WITH RECURSIVE y(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM y WHERE n < 50)
INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, security,
                         seasons, outcome)
SELECT c.id, g.year - y.n, c.program_id, 55, 50 + (c.id + y.n) % 30,
       (c.id * 7 + y.n * 3) % 41 - 20, 50, 1, 'kept'
FROM coaches c, y, game g WHERE c.role = 'head' AND c.program_id IS NOT NULL;

WITH RECURSIVE y(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM y WHERE n < 50)
INSERT INTO coach_awards (year, conference_id, rank, coach_id, program_id)
SELECT g.year - y.n, p.conference_id, 1, c.id, p.id
FROM y, game g JOIN programs p ON p.id = (SELECT MIN(q.id) + y.n % 3 FROM programs q
                                           WHERE q.conference_id = p.conference_id)
JOIN coaches c ON c.program_id = p.id AND c.role = 'head';

WITH RECURSIVE y(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM y WHERE n < 50)
INSERT INTO job_offers (year, program_id, status)
SELECT g.year - y.n, 1 + (y.n * 37) % 300, 'declined' FROM y, game g;
)";

struct LongSave : bench::CommandSave {
    std::int64_t other_coach = 0;

    LongSave() : CommandSave("career") {
        if (!create("Career bench", kProgram)) return;
        OpenSave* save = session.hold().save();
        if (!save) {
            error = "no save open";
            return;
        }
        if (auto r = save->conn.exec(kHistory); !r) {
            error = r.error().text();
            return;
        }
        other_coach = save->conn
                          .one<std::int64_t>(
                              "SELECT id FROM coaches WHERE role = 'head' AND program_id = 200")
                          .value_or(0);
    }
};

LongSave& long_save() {
    static LongSave s;
    return s;
}

void timed_calls(benchmark::State& state, std::string_view command, const std::string& args) {
    tp::bench::time_command(state, long_save(), command, args);
}

void BM_career_screen_coaching_career(benchmark::State& state) {
    timed_calls(state, "coaching_career", "{}");
}

void BM_career_screen_coach_history(benchmark::State& state) {
    timed_calls(state, "coach_history",
                fmt::format(R"({{"coachId":{}}})", long_save().other_coach));
}

#define CAREER_SCREEN(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime()

CAREER_SCREEN(BM_career_screen_coaching_career);
CAREER_SCREEN(BM_career_screen_coach_history);

}  // namespace TP_TEST_SCOPE
