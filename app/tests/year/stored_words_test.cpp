// A player's status, a coach's outcome and a bracket's format are read into
// their enums wherever code decides on them: a word outside the column's set
// is a damaged save, named by its table and column, never a silent default,
// and reading it writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "career/evaluation_view.hpp"
#include "engine/universe/universe.hpp"
#include "results/bracket_view.hpp"
#include "roster/profile.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"
#include "support/world_fixture.hpp"
#include "year/game_state.hpp"

namespace tp {
namespace {

constexpr std::int64_t kYear = 2027;

const Db& world() {
    static const Db db = test::world_save(11);
    return db;
}

Db copy_of_world() {
    auto copy = world().backup_to_memory();
    EXPECT_TRUE(copy) << copy.error().text();
    return std::move(*copy);
}

// Program 1's head coach graded in Season Review with the planted outcome.
constexpr std::string_view kPromoted =
    "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, grade, security, "
    "seasons, outcome) SELECT id, 2027, 1, 50, 50, 0, 50, 1, 'promoted' FROM coaches "
    "WHERE program_id = 1 AND role = 'head'; "
    "UPDATE game SET phase = 'postseason_wrap', user_program_id = 1";

constexpr std::string_view kTriple =
    "INSERT INTO brackets (year, stage, number, format, first_day) "
    "VALUES (2027, 'regional', 1, 'triple', 100)";

constexpr std::string_view kBenched =
    "UPDATE players SET status = 'benched' WHERE id = "
    "(SELECT MIN(id) FROM players WHERE program_id = 1)";

template <class T>
Result<void> done(const Result<T>& r) {
    if (!r) return std::unexpected(r.error());
    return {};
}

TEST(StoredWords, an_unknown_status_outcome_or_format_answers_as_damage) {
    struct Case {
        std::string_view name;
        std::string_view plant;
        std::function<Result<void>(Db&)> read;
        std::string_view message;
    };
    const Case cases[] = {
        {"a player's profile", kBenched,
         [](Db& db) -> Result<void> {
             const auto id =
                 TP_TRY(db.one<std::int64_t>("SELECT MIN(id) FROM players WHERE program_id = 1"));
             return done(load_player_profile(db, id, kYear));
         },
         R"(save file is damaged: players.status holds an unknown text "benched")"},
        {"the coaching carousel", kPromoted,
         [](Db& db) -> Result<void> {
             const auto coach = TP_TRY(db.one<std::int64_t>(
                 "SELECT id FROM coaches WHERE program_id = 1 AND role = 'head'"));
             return done(load_carousel(db, kYear, coach, 1));
         },
         R"(save file is damaged: evaluations.outcome holds an unknown text "promoted")"},
        {"whether Season Review may be left", kPromoted,
         [](Db& db) -> Result<void> {
             return done(phase_can_advance(db, TP_TRY(load_game_row(db))));
         },
         R"(save file is damaged: evaluations.outcome holds an unknown text "promoted")"},
        {"the year's brackets", kTriple, [](Db& db) { return done(load_brackets(db, kYear)); },
         R"(save file is damaged: brackets.format holds an unknown text "triple")"},
        {"the brackets view", kTriple,
         [](Db& db) { return done(bracket_views(db, kYear, default_naming())); },
         R"(save file is damaged: brackets.format holds an unknown text "triple")"},
    };
    for (const Case& c : cases) {
        Db db = copy_of_world();
        test::exec_ok(db, "PRAGMA ignore_check_constraints = ON");
        test::exec_ok(db, c.plant);
        const auto before = test::dump_tables(db);
        const Result<void> r = c.read(db);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.message) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

}  // namespace
}  // namespace tp
