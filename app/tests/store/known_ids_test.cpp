/*
 * Checks that a program id or a year is looked up in the save before anything is answered for it.
 * The first test calls require_program and require_season_year directly; the second goes through
 * the read commands with one known id and several foreign ones and compares the refusal text. Both
 * run on test::team_save().
 */
#include "store/known_ids.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "conferences/conference_summary.hpp"
#include "history/program_history.hpp"
#include "legacy/rival_views.hpp"
#include "lib/json.hpp"
#include "records/awards_query.hpp"
#include "season/schedule_views.hpp"
#include "stats/team_lines.hpp"
#include "support/save_test_support.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Folds success and failure into one string, so a table row can state either and a mismatch prints
// the actual error text.
std::string outcome(const Result<void>& r) {
    return r ? std::string("ok") : r.error().text();
}

TEST(KnownIds, a_program_or_season_the_save_does_not_hold_is_refused) {
    Db db = test::team_save();  // programs 1 to 3, the 2027 season
    struct Case {
        const char* what;
        // std::function gives the different lambdas one type, so they fit in one array.
        std::function<Result<void>(Sql&)> check;
        std::string text;
    } cases[] = {
        {"a program", [](Sql& d) { return require_program(d, 3); }, "ok"},
        {"no program 4", [](Sql& d) { return require_program(d, 4); }, "no such program"},
        {"program 0", [](Sql& d) { return require_program(d, 0); }, "no such program"},
        {"a negative id", [](Sql& d) { return require_program(d, -1); }, "no such program"},
        {"the smallest id", [](Sql& d) { return require_program(d, kMin); }, "no such program"},
        {"the season now", [](Sql& d) { return require_season_year(d, test::kTeamYear); }, "ok"},
        {"next season", [](Sql& d) { return require_season_year(d, test::kTeamYear + 1); },
         "no such season"},
        {"before the first", [](Sql& d) { return require_season_year(d, test::kTeamYear - 1); },
         "no such season"},
        {"the smallest year", [](Sql& d) { return require_season_year(d, kMin); },
         "no such season"},
        {"the largest year", [](Sql& d) { return require_season_year(d, kMax); }, "no such season"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(c.check(db)), c.text) << c.what;

    // An older season the league played stays a season.
    test::exec_ok(
        db,
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
        "prestige_before, prestige_after) VALUES (1, 2024, 30, 26, 15, 15, 4, 'none', 50, 50)");
    // 2024 passes once a `seasons` row has it, while 2023 is still refused: being earlier than the
    // current season is not enough.
    EXPECT_EQ(outcome(require_season_year(db, 2024)), "ok");
    EXPECT_EQ(outcome(require_season_year(db, 2023)), "no such season");
}

// The read commands a screen calls with a program or a year: a foreign id is
// refused instead of answered as an empty table or null, and a known id
// answers as before.
TEST(KnownIds, read_commands_refuse_a_foreign_id) {
    OpenSave save{"known", test::team_save()};
    test::exec_ok(save.conn, "UPDATE game SET user_program_id = 1");
    using Command = std::function<Result<json::Value>(OpenSave&, std::int64_t)>;
    struct Row {
        const char* name;
        Command run;
        const char* refusal;
    } rows[] = {
        {"team_stats", team_stats_command, "no such program"},
        {"schedule", schedule_command, "no such program"},
        {"program_history", program_history_command, "no such program"},
        {"rivals", rivals_command, "no such program"},
        {"conference_revenue_review", conference_revenue_review_command, "no such program"},
        {"rivalry_series program",
         [](OpenSave& s, std::int64_t id) { return rivalry_series_command(s, id, 2); },
         "no such program"},
        {"rivalry_series rival",
         [](OpenSave& s, std::int64_t id) { return rivalry_series_command(s, 1, id); },
         "no such program"},
    };
    // For the "rivalry_series rival" row, the known id makes program 1 its own rival. That still
    // has to succeed, as only unknown ids are refused.
    for (const Row& row : rows) {
        EXPECT_TRUE(row.run(save, 1)) << row.name;
        // 4 is one past the last program. The braces give all elements one type, which the list
        // needs.
        for (std::int64_t id : {std::int64_t{4}, std::int64_t{0}, kMin, kMax})
            EXPECT_EQ(test::error_text(row.run(save, id)), row.refusal) << row.name << " " << id;
    }
    // Two programs without a rivalry still answer no series.
    EXPECT_EQ(json::write(*rivalry_series_command(save, 1, 3)), "null");

    EXPECT_TRUE(award_ceremony_command(save, test::kTeamYear));
    // The year after the current season is refused as well: a ceremony needs a season the save
    // holds.
    for (std::int64_t year : {kMin, std::int64_t{-1}, test::kTeamYear + 1, kMax})
        EXPECT_EQ(test::error_text(award_ceremony_command(save, year)), "no such season") << year;
}

}  // namespace
}  // namespace tp
