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
#include "budget/boosters_step.hpp"
#include "budget/budget_step.hpp"
#include "budget/budget_view.hpp"
#include "budget/projects.hpp"
#include "career/accept_offer.hpp"
#include "career/evaluation_view.hpp"
#include "conferences/invites.hpp"
#include "engine/universe/universe.hpp"
#include "legacy/hometown_map.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rushmore_views.hpp"
#include "lineup/lineup_view.hpp"
#include "offseason/player_development.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/views/detail.hpp"
#include "recruiting/views/state.hpp"
#include "recruiting/week/week.hpp"
#include "recruiting/world/class_opening.hpp"
#include "recruiting/world/world.hpp"
#include "results/bracket_view.hpp"
#include "results/play_days.hpp"
#include "roster/development_report.hpp"
#include "roster/profile.hpp"
#include "roster/roster_views.hpp"
#include "season/brackets.hpp"
#include "season/season_state.hpp"
#include "store/game_row.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"
#include "training/training.hpp"
#include "world/directory.hpp"
#include "world/programs.hpp"
#include "world/roster.hpp"
#include "year/advance.hpp"
#include "year/game_state.hpp"

namespace tp {
namespace {

// The planted SQL spells this year out as 2027, so the two have to change together. Otherwise the
// readers would ask for a year that holds no damaged row.
constexpr std::int64_t kYear = 2027;

// Built on the first call and shared by the cases after it. It is const, so a case has to take a
// copy before it can plant anything.
const Db& world() {
    static const Db db = test::world_save(11);
    return db;
}

// A separate in-memory database for each case, so the damage planted for one reader is gone before
// the next one runs.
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

// No teams or games come with the bracket, so the format word alone has to stop the reader.
constexpr std::string_view kTriple =
    "INSERT INTO brackets (year, stage, number, format, first_day) "
    "VALUES (2027, 'regional', 1, 'triple', 100)";

// The lowest id makes the choice repeatable, and it is the same player that the profile case looks
// up.
constexpr std::string_view kBenched =
    "UPDATE players SET status = 'benched' WHERE id = "
    "(SELECT MIN(id) FROM players WHERE program_id = 1)";

// An offer to program 3, and an invite to program 1 from the first other
// conference with its first member as the swap, each answered by a word no
// answer is; the user's program 1 in Season Review, where both are taken.
constexpr std::string_view kPendingOffer =
    "INSERT INTO job_offers (year, program_id, status) VALUES (2027, 3, 'pending'); "
    "UPDATE game SET phase = 'postseason_wrap', user_program_id = 1";
// The conference is the lowest id other than program 1's own: if the program were in conference 1
// and the next id were 2, the invite would come from 2 and the swap would be the lowest program id
// in 2. The last statement moves the game to the phase in which the invite can be answered.
constexpr std::string_view kWithdrawnInvite =
    "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
    "swap_id, exit_fee, status) SELECT 2027, 1, k.id, p.conference_id, "
    "(SELECT MIN(id) FROM programs WHERE conference_id = k.id), 400000, 'withdrawn' "
    "FROM programs p JOIN conferences k ON k.id = (SELECT MIN(id) FROM conferences "
    "WHERE id != p.conference_id) WHERE p.id = 1; "
    "UPDATE game SET phase = 'postseason_wrap', user_program_id = 1";

// Drops the value and keeps the error, so readers with different answer types fit the one function
// type of the case tables. The value itself is never touched, which lets a Result<void> pass
// through as well.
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
        // The whole text is compared, so a reader that fails for another reason, or names the
        // wrong table or column, does not pass.
        std::string_view message;
    };
    const Case cases[] = {
        {"a player's profile", kBenched,
         [](Db& db) -> Result<void> {
             // TP_TRY leaves the lambda with the error if the lookup itself fails. Such an error
             // would not carry the expected message, so the case would still fail.
             const auto id =
                 TP_TRY(db.one<std::int64_t>("SELECT MIN(id) FROM players WHERE program_id = 1"));
             return done(load_player_profile(db, id, kYear));
         },
         R"(save file is damaged: players.status holds an unknown text "benched")"},
        {"the coaching carousel", kPromoted,
         [](Db& db) -> Result<void> {
             // The same head coach that kPromoted graded, so the carousel is loaded for the coach
             // whose outcome is damaged.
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
        // The schema's check would refuse the planted word. SQLite keeps this setting per
        // connection, so it has to be turned on for the very connection that plants.
        test::exec_ok(db, "PRAGMA ignore_check_constraints = ON");
        test::exec_ok(db, c.plant);
        // Taken after the plant, so the comparison at the end shows what the reader wrote and not
        // the damage itself.
        const auto before = test::dump_tables(db);
        const Result<void> r = c.read(db);
        // The error can be looked at only when there is one, so this has to be an ASSERT. It ends
        // the whole test, and the cases after it do not run.
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.message) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

// Every list of a program's players picks them by status: one whose word is
// damaged answers the damage instead of going missing from the list.
TEST(StoredWords, a_player_of_an_unknown_status_is_damage_in_every_list_of_players) {
    // A league with a schedule, since the case of the day's games needs a day to play. It is built
    // once, and each case damages its own copy.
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
             // The earliest day in the schedule, so there are games for play_days to play. The
             // comparison of the tables below then shows that none of their results were kept.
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
        // Set before the tables are dumped, so this change is part of the state that the reader
        // must leave alone.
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

// The twelve-program league in its second recruiting week: seniors gone,
// the class open, program 1 the user's.
const Db& offseason() {
    // The lambda runs once, when the static is first reached, so the checks inside it report in
    // whichever test asks for this league first.
    static const Db db = [] {
        Db db = test::world_save(11, test::twelve_universe(), kYear);
        // A player of the high school class of 2023 is four years out in 2027, so that class and
        // older ones are the seniors. They leave before the new class is opened.
        test::exec_ok(db,
                      "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND "
                      "hs_class <= 2023");
        // Opening the class writes many rows, and running it in a transaction keeps them all or
        // none.
        const auto opened = test::in_transaction(db, open_recruiting_class, 11, kYear);
        EXPECT_TRUE(opened) << test::error_text(opened);
        test::exec_ok(db,
                      "UPDATE game SET phase = 'recruiting', recruiting_week = 2, "
                      "user_program_id = 1 WHERE id = 1");
        return db;
    }();
    return db;
}

// A command on a copy of `base` damaged by `plant`: it answers `message`
// and every table is as it was planted.
void expect_damage(const Db& base, std::string_view name, std::string_view plant,
                   const std::function<Result<void>(OpenSave&)>& run, std::string_view message) {
    // Some commands take the open save and others only its connection, so the copy is wrapped in
    // an OpenSave that serves both.
    OpenSave save{"damaged", test::copy_of(base)};
    test::exec_ok(save.conn, "PRAGMA ignore_check_constraints = ON");
    test::exec_ok(save.conn, plant);
    const auto before = test::dump_tables(save.conn);
    const Result<void> r = run(save);
    // In a helper an ASSERT returns from the helper alone, so the caller's loop goes on to its
    // next case and one run can report several readers.
    ASSERT_FALSE(r) << name << ": " << plant;
    EXPECT_EQ(r.error().text(), message) << name << ": " << plant;
    // A command that gives up halfway must also have ended its transaction. One left open would
    // take in whatever the connection wrote next.
    EXPECT_FALSE(save.conn.in_transaction()) << name;
    EXPECT_EQ(test::dump_tables(save.conn), before) << name << ": " << plant;
}

// For steps that are run here inside a transaction the test opens, with the arguments passed on
// after the connection. Commands such as finish_signing and end_recruiting_week are called
// directly instead.
template <class F, class... A>
Result<void> written(OpenSave& save, F&& writer, A&&... args) {
    return done(test::in_transaction(save.conn, std::forward<F>(writer), std::forward<A>(args)...));
}

// Read inside the case, after the plant and its setup, so the step sees the phase that the setup
// chose. A failed read is recorded and gives a default row, which keeps the case going to its own
// checks.
GameRow game_of(OpenSave& save) {
    const auto row = load_game_row(save.conn);
    EXPECT_TRUE(row) << test::error_text(row);
    return row.value_or(GameRow{});
}

// Unlike kBenched, this picks among rostered players only. The seniors of this league have already
// departed, and the lowest id of a program may be one of theirs; the damage has to fall on a
// player who is still on the roster.
std::string benched(std::int64_t program) {
    return fmt::format(
        "UPDATE players SET status = 'benched' WHERE id = (SELECT MIN(id) FROM players WHERE "
        "program_id = {} AND status = 'rostered')",
        program);
}

// The offseason's steps and views pick players by status too, and the ones
// that write would write around a player whose word is damaged.
TEST(StoredWords, a_player_of_an_unknown_status_is_damage_in_every_offseason_read) {
    struct Case {
        std::string_view name;
        std::int64_t program;  // whose player is damaged
        // SQL run after the plant, for steps that belong to another phase or week than the one
        // offseason() leaves. Empty when the second recruiting week already suits the step.
        std::string_view setup;
        std::function<Result<void>(OpenSave&)> run;
    };
    // Finds the damaged player by the planted word itself, which only one player holds. The pick
    // is then made for that very player.
    const auto face = [](OpenSave& s) -> Result<std::int64_t> {
        return s.conn.one<std::int64_t>("SELECT id FROM players WHERE status = 'benched'");
    };
    // A recruit of the class that offseason() opened, told from other players by having stars. The
    // recruit is not the damaged player, so the damage must be found among the rostered ones.
    const auto recruit = [](OpenSave& s) -> Result<std::int64_t> {
        return s.conn.one<std::int64_t>(
            "SELECT MIN(id) FROM players WHERE hs_class = 2027 AND stars IS NOT NULL");
    };
    // Most cases damage a player of program 1, the user's. The training picks are made for the
    // computer's programs, so that case damages program 2 instead.
    const Case cases[] = {
        {"the seniors' departure", 1, "",
         [](OpenSave& s) { return written(s, depart_graduates, kYear); }},
        {"the development step", 1, "UPDATE game SET phase = 'development'",
         [](OpenSave& s) { return written(s, run_development, game_of(s)); }},
        {"Signing Day's close", 1, "UPDATE game SET recruiting_week = 5",
         [](OpenSave& s) { return finish_signing(s.conn); }},
        {"the recruiting week", 1, "", [](OpenSave& s) { return end_recruiting_week(s.conn); }},
        {"the recruiting state", 1, "", [](OpenSave& s) { return done(recruiting_state(s.conn)); }},
        {"the recruits board", 1, "",
         [](OpenSave& s) { return done(recruits_command(s, std::nullopt)); }},
        {"one recruit", 1, "",
         [&](OpenSave& s) -> Result<void> { return done(recruit_command(s, TP_TRY(recruit(s)))); }},
        {"Mount Rushmore's candidates", 1, "",
         [](OpenSave& s) { return done(rushmore_candidates(s.conn)); }},
        {"a Mount Rushmore", 1, "",
         [](OpenSave& s) { return done(rushmore_view(s.conn, Scope::program(1))); }},
        {"a Mount Rushmore pick", 1, "",
         [&](OpenSave& s) -> Result<void> {
             return rushmore_pick(s.conn, TP_TRY(face(s)), std::nullopt);
         }},
        {"the mountains at the season's close", 1, "",
         [](OpenSave& s) { return done(test::in_transaction(s.conn, close_rushmore, kYear)); }},
        {"the hometown map", 1, "", [](OpenSave& s) { return done(hometown_map(s.conn, 1)); }},
        {"the computer programs' training picks", 2, "UPDATE game SET phase = 'preseason'",
         [](OpenSave& s) { return written(s, ai_training_picks, game_of(s)); }},
        {"the ratings list", 1, "",
         [](OpenSave& s) { return done(player_ratings_command(s, std::nullopt)); }},
        {"a page of the ratings", 1, "",
         [](OpenSave& s) { return done(player_ratings_command(s, RatingsView{})); }},
    };
    // The plant and the setup go in as one script, so both are in place before the tables are
    // dumped. The joined string is a temporary that lives until expect_damage returns, long enough
    // for the views taken of it.
    for (const Case& c : cases)
        expect_damage(offseason(), c.name, benched(c.program) + "; " + std::string(c.setup), c.run,
                      R"(save file is damaged: players.status holds an unknown text "benched")");
}

// Leaving Season Review lapses the offers and invites not taken: an answer
// outside the words would be neither lapsed nor taken.
TEST(StoredWords, an_unknown_answer_to_an_offer_is_damage_when_season_review_is_left) {
    // Each plant also moves the game to postseason_wrap. That replaces the recruiting phase of
    // offseason(), so advance_phase starts from the phase in which offers and invites lapse.
    const std::pair<std::string_view, std::string_view> plants[] = {
        {kPendingOffer,
         R"(save file is damaged: job_offers.status holds an unknown text "pending")"},
        {kWithdrawnInvite,
         R"(save file is damaged: conference_invites.status holds an unknown text "withdrawn")"},
    };
    for (const auto& [plant, message] : plants)
        expect_damage(
            offseason(), "leaving Season Review", plant,
            [](OpenSave& s) { return advance_phase(s.conn); }, message);
}

// A facility's level outside 0..5, or a kind that is no facility, in every
// reader and writer of facilities: never cut to eight bits or skipped.
TEST(StoredWords, a_damaged_facility_row_is_damage_in_every_reader_and_writer) {
    // The numbers show what cutting to eight bits would hide: 300 would become 44, -1 would become
    // 255 if unsigned, and 256 would become 0, which is a valid level. The last damage renames the
    // row, so program 1 has no stadium row and a reader that skipped unknown kinds would see only
    // a gap.
    const std::pair<std::string_view, std::string_view> damages[] = {
        {"UPDATE facilities SET level = 300 WHERE program_id = 1 AND kind = 'stadium'",
         "save file is damaged: facilities.level holds 300, out of range"},
        {"UPDATE facilities SET level = 256 WHERE program_id = 1 AND kind = 'stadium'",
         "save file is damaged: facilities.level holds 256, out of range"},
        {"UPDATE facilities SET level = -1 WHERE program_id = 1 AND kind = 'stadium'",
         "save file is damaged: facilities.level holds -1, out of range"},
        {"UPDATE facilities SET kind = 'arena' WHERE program_id = 1 AND kind = 'stadium'",
         R"(save file is damaged: facilities.kind holds an unknown text "arena")"},
    };
    const std::pair<std::string_view, std::function<Result<void>(OpenSave&)>> readers[] = {
        {"the budget", [](OpenSave& s) { return done(budget_view(s.conn, game_of(s))); }},
        {"a new project",
         [](OpenSave& s) {
             // Both project cases ask for the stadium, the facility that the damages touch, once
             // as an upgrade and once as a renovation.
             return written(s, start_facility_project, 1, kYear, FacilityKind::Stadium,
                            ProjectChoice::Upgrade);
         }},
        {"a renovation",
         [](OpenSave& s) {
             return written(s, start_facility_project, 1, kYear, FacilityKind::Stadium,
                            ProjectChoice::Renovation);
         }},
        {"the program preview", [](OpenSave& s) { return done(program_preview_command(s, 1)); }},
        {"the recruiting world", [](OpenSave& s) { return done(load_recruiting_world(s.conn)); }},
        {"the development step",
         [](OpenSave& s) { return written(s, run_development, game_of(s)); }},
        {"hosting a regional",
         [](OpenSave& s) { return done(can_host(s.conn, 1, NationalRound::Regional)); }},
        {"the books", [](OpenSave& s) { return written(s, compute_budgets, game_of(s)); }},
        {"the boosters",
         [](OpenSave& s) {
             // The arguments are forwarded with the types they have here, so the seed is spelled
             // as a 64-bit value and the empty standings by their type name.
             return written(s, update_boosters, std::uint64_t{11}, kYear, AlumniStandings{});
         }},
        {"finished projects", [](OpenSave& s) { return written(s, complete_projects, kYear + 1); }},
    };
    // Every damage meets every reader: four damages and ten readers make forty runs, each on a
    // fresh copy of the league.
    for (const auto& [damage, message] : damages)
        for (const auto& [name, run] : readers)
            expect_damage(offseason(), name, damage, run, message);
}

// The league's statuses are read through once and trusted while only this
// connection writes under the schema's check: a word planted after a read
// that found none is still damage, whoever planted it.
TEST(StoredWords, a_status_planted_after_a_clean_read_is_damage_all_the_same) {
    static const Db season = test::league_season_save(11);
    const std::string damage =
        R"(save file is damaged: players.status holds an unknown text "benched")";
    // Both readers are declared with the same std::function type, so the braced list in the loop
    // below can hold them. One reads the whole league and the other a single program.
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
        // Each case has its own directory, because VACUUM INTO refuses a file that already has
        // content. It is declared before the connections, so it is destroyed after they have
        // closed.
        test::ScratchDir dir;
        const std::filesystem::path path = dir.file("words.sqlite");
        Db copy = test::copy_of(season);
        // The copy has to be a file, since a private in-memory database could not be opened by a
        // second connection.
        test::exec_ok(copy, fmt::format("VACUUM INTO '{}'", path.string()));
        Db db = *Db::open(path, OpenMode::ReadWrite);
        Db other = *Db::open(path, OpenMode::ReadWrite);
        Db& planter = c.by_another ? other : db;
        // This first read finds no unknown word, which is the state in which a later read might
        // skip looking again.
        ASSERT_TRUE(league(db)) << c.name;
        // A write of this connection's own under the check moves nothing.
        test::exec_ok(db,
                      "UPDATE players SET status = 'departed' WHERE id = "
                      "(SELECT MAX(id) FROM players WHERE program_id = 1)");
        // Still answers after an ordinary write, so a change of status to a known word is not
        // mistaken for damage.
        ASSERT_TRUE(league(db)) << c.name;
        // Set on the planter alone. When the other connection plants, db still has its checks on
        // and has to notice a change that it did not make.
        test::exec_ok(planter, "PRAGMA ignore_check_constraints = ON");
        test::exec_ok(planter, kBenched);
        // Both reads go through db, whoever planted the word, and the second must report the
        // damage just as the first did.
        for (const auto& read : {league, program}) {
            const Result<void> r = read(db);
            ASSERT_FALSE(r) << c.name;
            EXPECT_EQ(r.error().text(), damage) << c.name;
        }
    }
}

}  // namespace
}  // namespace tp
