// A player's status, a coach's outcome, a bracket's format and an offer's
// answer are read into their enums wherever code decides on them: a word
// outside the column's set is a damaged save, named by its table and column,
// never a silent default, and reading it writes nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "achievements/achievements.hpp"
#include "career/accept_offer.hpp"
#include "career/evaluation_view.hpp"
#include "conferences/invites.hpp"
#include "engine/universe/universe.hpp"
#include "lineup/lineup_view.hpp"
#include "results/bracket_view.hpp"
#include "results/play_days.hpp"
#include "roster/development_report.hpp"
#include "roster/profile.hpp"
#include "roster/roster_views.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"
#include "support/save_test_support.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"
#include "world/directory.hpp"
#include "world/roster.hpp"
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

// An offer to program 3, and an invite to program 1 from the first other
// conference with its first member as the swap, each answered by a word no
// answer is; the user's program 1 in Season Review, where both are taken.
constexpr std::string_view kPendingOffer =
    "INSERT INTO job_offers (year, program_id, status) VALUES (2027, 3, 'pending'); "
    "UPDATE game SET phase = 'postseason_wrap', user_program_id = 1";
constexpr std::string_view kWithdrawnInvite =
    "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
    "swap_id, exit_fee, status) SELECT 2027, 1, k.id, p.conference_id, "
    "(SELECT MIN(id) FROM programs WHERE conference_id = k.id), 400000, 'withdrawn' "
    "FROM programs p JOIN conferences k ON k.id = (SELECT MIN(id) FROM conferences "
    "WHERE id != p.conference_id) WHERE p.id = 1; "
    "UPDATE game SET phase = 'postseason_wrap', user_program_id = 1";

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
        {"the offers in Season Review", kPendingOffer,
         [](Db& db) { return done(load_offers(db, kYear)); },
         R"(save file is damaged: job_offers.status holds an unknown text "pending")"},
        {"taking the offer", kPendingOffer, [](Db& db) { return accept_offer(db, 3); },
         R"(save file is damaged: job_offers.status holds an unknown text "pending")"},
        {"the new job milestone", kPendingOffer, [](Db& db) { return done(met_achievements(db)); },
         R"(save file is damaged: job_offers.status holds an unknown text "pending")"},
        {"the invites in Season Review", kWithdrawnInvite,
         [](Db& db) { return done(load_invites_view(db, kYear, 1)); },
         R"(save file is damaged: conference_invites.status holds an unknown text "withdrawn")"},
        {"taking the invite", kWithdrawnInvite,
         [](Db& db) -> Result<void> {
             const auto conference = TP_TRY(db.one<std::int64_t>(
                 "SELECT conference_id FROM conference_invites WHERE program_id = 1"));
             return accept_invite(db, conference);
         },
         R"(save file is damaged: conference_invites.status holds an unknown text "withdrawn")"},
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

// Every list of a program's players picks them by status: one whose word is
// damaged answers the damage instead of going missing from the list.
TEST(StoredWords, a_player_of_an_unknown_status_is_damage_in_every_list_of_players) {
    static const Db season = test::league_season_save(11);
    struct Case {
        std::string_view name;
        std::function<Result<void>(Db&)> read;
    };
    const Case cases[] = {
        {"the roster", [](Db& db) { return done(load_roster_rows(db, 1, kYear)); }},
        {"the lineup", [](Db& db) { return done(build_lineup_model(db, 1)); }},
        {"the day's games",
         [](Db& db) -> Result<void> {
             const auto day = TP_TRY(db.one<std::int32_t>("SELECT MIN(day) FROM games"));
             return play_days(db, day);
         }},
        {"the program list", [](Db& db) { return done(program_directory(db)); }},
        {"one program's entry", [](Db& db) { return done(directory_entry(db, 1)); }},
        {"the league's ratings", [](Db& db) { return done(load_ratings_rows(db, kYear)); }},
        {"the development report", [](Db& db) { return done(development_report(db, 1, kYear)); }},
    };
    for (const Case& c : cases) {
        Db db = test::copy_of(season);
        test::exec_ok(db, "PRAGMA ignore_check_constraints = ON");
        test::exec_ok(db, kBenched);
        test::exec_ok(db, "UPDATE game SET user_program_id = 1");
        const auto before = test::dump_tables(db);
        const Result<void> r = c.read(db);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(),
                  R"(save file is damaged: players.status holds an unknown text "benched")")
            << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

// The league's statuses are read through once and trusted while only this
// connection writes under the schema's check: a word planted after a read
// that found none is still damage, whoever planted it.
TEST(StoredWords, a_status_planted_after_a_clean_read_is_damage_all_the_same) {
    static const Db season = test::league_season_save(11);
    const std::string damage =
        R"(save file is damaged: players.status holds an unknown text "benched")";
    const std::function<Result<void>(Db&)> league = [](Db& db) {
        return done(program_directory(db));
    };
    const std::function<Result<void>(Db&)> program = [](Db& db) {
        return done(load_roster_rows(db, 1, kYear));
    };
    struct Case {
        std::string_view name;
        bool by_another;
    };
    for (const Case c : {Case{"another connection", true}, Case{"this one, checks aside", false}}) {
        test::ScratchDir dir;
        const std::filesystem::path path = dir.file("words.sqlite");
        Db copy = test::copy_of(season);
        test::exec_ok(copy, fmt::format("VACUUM INTO '{}'", path.string()));
        Db db = *Db::open(path, OpenMode::ReadWrite);
        Db other = *Db::open(path, OpenMode::ReadWrite);
        Db& planter = c.by_another ? other : db;
        ASSERT_TRUE(league(db)) << c.name;
        // A write of this connection's own under the check moves nothing.
        test::exec_ok(db,
                      "UPDATE players SET status = 'departed' WHERE id = "
                      "(SELECT MAX(id) FROM players WHERE program_id = 1)");
        ASSERT_TRUE(league(db)) << c.name;
        test::exec_ok(planter, "PRAGMA ignore_check_constraints = ON");
        test::exec_ok(planter, kBenched);
        for (const auto& read : {league, program}) {
            const Result<void> r = read(db);
            ASSERT_FALSE(r) << c.name;
            EXPECT_EQ(r.error().text(), damage) << c.name;
        }
    }
}

}  // namespace
}  // namespace tp
