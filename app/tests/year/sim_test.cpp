// The day commands: the scope argument, the days each scope plays, the
// refusals, and the user's next game handed to Game Day, in the regular
// season and in the postseason.
#include "year/sim.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/save_cache.hpp"
#include "results/play_days.hpp"
#include "season/postseason.hpp"
#include "stats/open_year_sums.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"
#include "support/statement_trace.hpp"
#include "year/game_state.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Runs the day commands against a twelve-program league that is built once and copied for each
// test, so tests change only their own copy. Most tests bring the copy to a chosen day or phase,
// issue one scope, and then check the stored games, the refusal text or a dump of the tables.
// Refusals and injected faults are held to changing nothing. The last tests compare the season
// sums carried along from sim to sim with sums taken afresh from the stored lines.
constexpr std::uint64_t kSeed = 0x5133d4a7ULL;
// Two queries near the end of this suite write 2027 in their SQL text, so a new year here has to
// be changed there too.
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 7;

using test::count_of;
using test::error_text;

// ---- The scope argument ----------------------------------------------------

TEST(SimScopeArgument, reads_the_four_names_and_the_week_object) {
    // A row with a scope must decode to it, and a row without one must fail with exactly the given
    // text. Plain names and an object with a null value mean the same for the scopes without a
    // number, while to_week needs its number. 3000000000 is refused because it exceeds the 32-bit
    // limit of 2147483647. A negative week decodes, since whether a week is in range is decided
    // later, by the simulation.
    const struct {
        const char* text;
        std::optional<SimScope> scope;
        const char* refusal;
    } rows[] = {
        {R"("day")", SimScope{SimScopeKind::Day, 0}, ""},
        {R"("week")", SimScope{SimScopeKind::Week, 0}, ""},
        {R"("round")", SimScope{SimScopeKind::Round, 0}, ""},
        {R"("phase")", SimScope{SimScopeKind::Phase, 0}, ""},
        {R"({"to_week": 5})", SimScope{SimScopeKind::ToWeek, 5}, ""},
        {R"({"to_week": -3})", SimScope{SimScopeKind::ToWeek, -3}, ""},
        {R"({"day": null})", SimScope{SimScopeKind::Day, 0}, ""},
        {R"("month")", std::nullopt,
         "unknown variant `month`, expected one of `day`, `week`, `round`, `phase`, `to_week`"},
        {R"("to_week")", std::nullopt, "invalid type: unit variant, expected newtype variant"},
        {R"({"to_week": 3000000000})", std::nullopt,
         "invalid value: integer `3000000000`, expected i32"},
        {R"({"to_week": "5"})", std::nullopt, "invalid type: string \"5\", expected i32"},
        {R"({"day": 1})", std::nullopt, "invalid type: integer `1`, expected unit variant"},
        {R"({"day": null, "week": null})", std::nullopt,
         "invalid value: map, expected map with a single key"},
        {"7", std::nullopt, "invalid type: integer `7`, expected string or map"},
    };
    for (const auto& row : rows) {
        auto value = json::parse(row.text);
        ASSERT_TRUE(value) << row.text;
        auto scope = json::decode<SimScope>(*value);
        if (row.scope) {
            ASSERT_TRUE(scope) << row.text << ": " << scope.error().message;
            EXPECT_EQ(*scope, *row.scope) << row.text;
        } else {
            ASSERT_FALSE(scope) << row.text;
            EXPECT_EQ(scope.error().message, row.refusal) << row.text;
        }
    }
}

// ---- The twelve-program league -------------------------------------------------

class Sim : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, and so before any fixture object copies the
    // league. The suite owns the save through a raw pointer until the teardown deletes it.
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed));
        test::set_user_program(*league_, kUser);
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    // A failed ASSERT in a helper returns from the helper alone, so the calling test carries on
    // with its later checks. The day given is the last one played: play_ok(17) leaves day 18 as
    // the next open one.
    void play_ok(std::int32_t until) {
        auto r = play_days(db_, until);
        ASSERT_TRUE(r) << error_text(r);
    }
    void sim_ok(SimScope scope) {
        auto r = sim_days(db_, scope);
        ASSERT_TRUE(r) << error_text(r);
    }

    std::int64_t last_played_day() {
        // Days count from 0, so -1 stands for no game played at all and cannot be mistaken for the
        // first day.
        return count_of(db_,
                        "SELECT COALESCE(MAX(day), -1) FROM games WHERE home_runs IS NOT NULL");
    }
    std::optional<std::int32_t> open_day() {
        auto d = next_open_day(db_, kYear);
        EXPECT_TRUE(d) << error_text(d);
        // A failed read gives an empty answer here, the same as no open day, but the expectation
        // above has already marked the test as failed.
        return d ? *d : std::nullopt;
    }
    GameState state() {
        auto s = load_game_state("test", db_);
        EXPECT_TRUE(s) << error_text(s);
        return s ? *s : GameState{};
    }

    // The regular season played, and the postseason created.
    void into_postseason() {
        play_ok(kNoLastDay);
        // The phase is written straight into the save instead of going through the phase machine,
        // so creating the postseason below is a separate step here, and its rows last only once
        // its transaction commits.
        ASSERT_TRUE(db_.execute("UPDATE game SET phase = 'postseason' WHERE id = 1"));
        auto tx = Transaction::begin(db_);
        ASSERT_TRUE(tx);
        auto created = create_postseason(tx->writes(), kYear);
        ASSERT_TRUE(created) << error_text(created);
        ASSERT_TRUE(tx->commit());
    }

    static Db* league_;
    // Made anew for each test from the shared league. Tests may therefore play days or rewrite
    // rows without regard to the order they run in.
    Db db_ = test::copy_of(*league_);
};
Db* Sim::league_ = nullptr;

// The day commands answer from inside their transaction: a fault anywhere,
// the answer's reads included, changes nothing; a success is a clean run.
TEST_F(Sim, a_fault_at_any_statement_of_a_day_command_is_all_or_nothing) {
    play_ok(17);
    // The sweep hands its command a bare connection, while the day commands take an open save that
    // owns one. This wrapper turns the one into the other.
    const auto as_command = [](auto command) {
        return [command](Db& db) -> Result<json::Value> {
            // The connection, with its armed fault, goes into the open save and back.
            OpenSave save{"test", std::move(db)};
            auto r = command(save);
            // The connection must come back before the result is returned, on failure too, because
            // the caller goes on using the database it passed in.
            db = std::move(save.conn);
            return r;
        };
    };
    const auto sim_day = as_command([](OpenSave& s) {
        return sim_command(s, {SimScopeKind::Day, 0});
    });
    // The floor on the sweep's count keeps the test from passing when the command ended after only
    // a few statements.
    EXPECT_GT(test::sweep_faults(db_, sim_day, "sim day"), 30u);
    const auto next_game = as_command([](OpenSave& s) { return play_next_game_command(s); });
    EXPECT_GT(test::sweep_faults(db_, next_game, "play_next_game"), 30u);
}

TEST_F(Sim, from_day_18_each_scope_plays_as_far_as_it_reaches) {
    play_ok(17);
    ASSERT_EQ(open_day(), 18);
    // The week rows follow from seven-day weeks starting at day 0: week w ends on day 7 * w - 1.
    // Day 18 lies in week 3, which ends on 7 * 3 - 1 = 20. Going to week 5 stops at the end of
    // week 4, 7 * 4 - 1 = 27. The phase row runs to the last regular day, 97, the end of week 14.
    const struct {
        SimScope scope;
        std::int64_t last_day;
    } rows[] = {
        {{SimScopeKind::Day, 0}, 18},
        // Week 3 ends on Sunday, day 20.
        {{SimScopeKind::Week, 0}, 20},
        // Up to the last day of week 4, so week 5's games are next.
        {{SimScopeKind::ToWeek, 5}, 27},
        {{SimScopeKind::Phase, 0}, 97},
    };
    for (const auto& row : rows) {
        // Each scope starts from day 18 on its own copy, since the days one row plays would move
        // the start of the next.
        Db db = test::copy_of(db_);
        auto r = sim_days(db, row.scope);
        ASSERT_TRUE(r) << row.last_day << ": " << error_text(r);
        // The two checks work together: the highest played day shows that nothing beyond the reach
        // was played, and the count of open games up to it shows that nothing within it was
        // skipped.
        EXPECT_EQ(count_of(db, "SELECT MAX(day) FROM games WHERE home_runs IS NOT NULL"),
                  row.last_day);
        EXPECT_EQ(count_of(db, fmt::format("SELECT COUNT(*) FROM games WHERE day <= {} AND "
                                           "home_runs IS NULL",
                                           row.last_day)),
                  0);
    }
}

TEST_F(Sim, a_week_already_behind_plays_nothing_and_a_week_past_any_day_is_refused) {
    play_ok(17);
    const auto before = test::dump_tables(db_);
    // Going to week 2 reaches day 6, well behind day 17, and week -40 gives a negative day. Both
    // succeed as empty simulations and are not refused.
    sim_ok({SimScopeKind::ToWeek, 2});
    sim_ok({SimScopeKind::ToWeek, -40});
    EXPECT_EQ(test::dump_tables(db_), before);

    // The middle value is the first week whose reach no longer fits 32 bits: 7 * 306783379 - 1 =
    // 2147483652, five above the limit. One week less gives 2147483645, which still fits. The two
    // extremes cover overflow at either end.
    for (const std::int32_t week : {std::numeric_limits<std::int32_t>::max(), 306783380,
                                    std::numeric_limits<std::int32_t>::min()}) {
        auto r = sim_days(db_, {SimScopeKind::ToWeek, week});
        ASSERT_FALSE(r) << week;
        EXPECT_EQ(r.error().text(), fmt::format("week {} is out of range", week));
    }
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(Sim, reach_of_a_postseason_week_and_round) {
    into_postseason();
    auto row = load_game_row(db_);
    ASSERT_TRUE(row);
    // The reach is only worked out, with the starting day passed in, so no postseason game has to
    // be played. From day 110 a week runs through 116, seven days counting the first, and does not
    // stop at 111, where the regular season's count from day 0 would end the week.
    auto week = sim_reach(db_, *row, {SimScopeKind::Week, 0}, 110);
    ASSERT_TRUE(week) << error_text(week);
    EXPECT_EQ(*week, (SimReach{116, std::nullopt}));
    auto round = sim_reach(db_, *row, {SimScopeKind::Round, 0}, 99);
    ASSERT_TRUE(round) << error_text(round);
    // A round is bounded by its stage and not by a day, so the day part is left open and the
    // conference stage is the limit.
    EXPECT_EQ(*round, (SimReach{kNoLastDay, Stage::Conference}));
}

TEST_F(Sim, refuses_outside_the_phases_and_scopes_that_allow_it) {
    // The phase is judged before the scope: in the preseason, round and to_week get the same
    // refusal as the others. The scope's own refusals appear only in a phase that has games, as
    // the last two rows show.
    const struct {
        const char* phase;
        SimScope scope;
        const char* refusal;
    } rows[] = {
        {"preseason", {SimScopeKind::Day, 0}, "there are no games to play in this phase"},
        {"preseason", {SimScopeKind::Week, 0}, "there are no games to play in this phase"},
        {"preseason", {SimScopeKind::Round, 0}, "there are no games to play in this phase"},
        {"preseason", {SimScopeKind::Phase, 0}, "there are no games to play in this phase"},
        {"preseason", {SimScopeKind::ToWeek, 3}, "there are no games to play in this phase"},
        {"postseason_wrap", {SimScopeKind::Day, 0}, "there are no games to play in this phase"},
        {"recruiting", {SimScopeKind::Phase, 0}, "there are no games to play in this phase"},
        {"development", {SimScopeKind::Week, 0}, "there are no games to play in this phase"},
        {"regular_season",
         {SimScopeKind::Round, 0},
         "sim this round is only available in the postseason"},
        {"postseason",
         {SimScopeKind::ToWeek, 3},
         "sim to a week is only available in the regular season"},
    };
    for (const auto& row : rows) {
        Db db = test::copy_of(db_);
        ASSERT_TRUE(db.execute("UPDATE game SET phase = ?1 WHERE id = 1", row.phase));
        const auto before = test::dump_tables(db);
        auto r = sim_days(db, row.scope);
        ASSERT_FALSE(r) << row.phase;
        EXPECT_EQ(r.error().text(), row.refusal) << row.phase;
        // The kind is checked as well as the text, so that a failure coming from the database
        // cannot pass for a refusal.
        EXPECT_EQ(r.error().kind, ErrorKind::Static) << row.phase;
        EXPECT_EQ(test::dump_tables(db), before) << row.phase;
    }
}

TEST_F(Sim, with_every_game_played_it_answers_without_playing) {
    play_ok(kNoLastDay);
    const auto before = test::dump_tables(db_);
    // Round is left out because the regular season refuses it whatever has been played. Going to
    // week 14 below reaches day 90, which is already behind.
    for (const SimScopeKind kind : {SimScopeKind::Day, SimScopeKind::Week, SimScopeKind::Phase})
        sim_ok({kind, 0});
    sim_ok({SimScopeKind::ToWeek, 14});
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(Sim, the_next_game_waits_managed_until_the_user_lets_it_go) {
    // The offset of 5 picks the user's sixth game by day and id. Playing up to the day before it
    // leaves it as the next one to be handed over.
    auto first = find_game(db_,
                           "year = ?1 AND (home_id = ?2 OR away_id = ?2) ORDER BY day, id LIMIT 1 "
                           "OFFSET 5",
                           kYear, kUser);
    ASSERT_TRUE(first && *first);
    play_ok((*first)->day - 1);

    auto next = play_to_next_game(db_);
    ASSERT_TRUE(next) << error_text(next);
    ASSERT_EQ(*next, (*first)->id);
    // Every earlier day and the other games of its day are played.
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE day <= {} AND "
                                        "home_runs IS NULL",
                                        (*first)->day)),
              1);
    EXPECT_EQ(last_played_day(), (*first)->day);
    EXPECT_EQ(count_of(db_, fmt::format("SELECT managed FROM games WHERE id = {}", (*first)->id)),
              1);
    EXPECT_EQ(state().game_day, (GameDaySlot{(*first)->id, false}));

    // Nothing plays while it waits.
    const auto before = test::dump_tables(db_);
    // The waiting game blocks the longer scopes as well as the single day, so no simulation can
    // pass over it.
    for (const SimScopeKind kind : {SimScopeKind::Day, SimScopeKind::Week, SimScopeKind::Phase}) {
        auto r = sim_days(db_, {kind, 0});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), "today's game comes first");
    }
    EXPECT_EQ(test::dump_tables(db_), before);

    // Let go, the day plays it.
    ASSERT_TRUE(db_.execute("UPDATE games SET managed = 0 WHERE id = ?1", (*first)->id));
    // The other games of this day are already played, so the day scope has to finish a day that is
    // partly done and not move on to the next.
    sim_ok({SimScopeKind::Day, 0});
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE id = {} AND home_runs "
                                        "IS NOT NULL AND plays IS NOT NULL",
                                        (*first)->id)),
              1);
    EXPECT_EQ(state().game_day, std::nullopt);
}

TEST_F(Sim, no_game_on_the_schedule_when_the_users_season_is_over) {
    // Others still play, but the user's program has no game left.
    ASSERT_TRUE(db_.execute(
        "UPDATE games SET home_runs = 2, away_runs = 1 WHERE home_id = ?1 OR away_id = ?1", kUser));
    const auto before = test::dump_tables(db_);
    auto r = play_to_next_game(db_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no game on your schedule");
    EXPECT_EQ(test::dump_tables(db_), before);

    // The user still has no game left, yet the answer changes to the phase refusal, which shows
    // that the phase is checked before the schedule.
    ASSERT_TRUE(db_.execute("UPDATE game SET phase = 'class_rankings' WHERE id = 1"));
    auto off = play_to_next_game(db_);
    ASSERT_FALSE(off);
    EXPECT_EQ(off.error().text(), "there are no games to play in this phase");
}

TEST_F(Sim, a_failed_simulation_gives_the_game_back_its_mark) {
    auto game = find_game(db_,
                          "year = ?1 AND (home_id = ?2 OR away_id = ?2) ORDER BY day, id LIMIT 1 "
                          "OFFSET 2",
                          kYear, kUser);
    ASSERT_TRUE(game && *game);
    // Offset 1 is the user's second game and offset 2 the third. Playing through the day of the
    // second makes the third the next one, provided it falls on a later day.
    auto previous = find_game(db_,
                              "year = ?1 AND (home_id = ?2 OR away_id = ?2) ORDER BY day, id "
                              "LIMIT 1 OFFSET 1",
                              kYear, kUser);
    ASSERT_TRUE(previous && *previous);
    play_ok((*previous)->day);
    // Handing over the game plays other games and marks this one as managed. Failing the run at
    // its statements in turn checks that neither is left half done.
    const auto n = test::sweep_faults(
        db_, [](Db& d) { return play_to_next_game(d); }, "next game");
    EXPECT_GT(n, 50u);
    ASSERT_TRUE(play_to_next_game(db_));
    EXPECT_EQ(state().game_day, (GameDaySlot{(*game)->id, false}));
}

// Plays the user's postseason game by game as the user would: the next game
// is handed over, let go, and played with the day.
TEST_F(Sim, in_the_postseason_the_user_plays_until_out_or_champion_then_has_no_game) {
    into_postseason();
    int games = 0;
    // The limit of 40 only keeps the loop from running forever if the user's games never end. The
    // normal way out is the refusal for an empty schedule.
    for (; games < 40; ++games) {
        auto next = play_to_next_game(db_);
        if (!next) {
            EXPECT_EQ(next.error().text(), "no game on your schedule");
            break;
        }
        if (!*next) break;  // waited, and no game came
        auto game = db_.one<std::tuple<std::int64_t, std::int64_t, std::string>>(
            "SELECT home_id, away_id, stage FROM games WHERE id = ?1", **next);
        ASSERT_TRUE(game);
        EXPECT_TRUE(std::get<0>(*game) == kUser || std::get<1>(*game) == kUser);
        EXPECT_NE(std::get<2>(*game), "regular");
        EXPECT_EQ(state().game_day, (GameDaySlot{**next, false}));
        // Clearing the mark comes before the day is simulated, since a managed game makes the
        // simulation refuse.
        ASSERT_TRUE(db_.execute("UPDATE games SET managed = 0 WHERE id = ?1", **next));
        sim_ok({SimScopeKind::Day, 0});
    }
    // Without this, a refusal on the very first pass would end the loop and the test would have
    // played nothing.
    EXPECT_GT(games, 0);
    const auto standing = state().standing;
    ASSERT_TRUE(standing);
    EXPECT_NE(*standing, Standing::Alive);
    // Out or champion, the rest of the postseason still plays to its final.
    sim_ok({SimScopeKind::Phase, 0});
    // The lookup can succeed and still find no champion, so both the result and the value inside
    // it are tested.
    auto champion = final_champion(db_, kYear);
    ASSERT_TRUE(champion && *champion);
    EXPECT_EQ(state().can_advance, true);
}

TEST_F(Sim, a_round_finishes_the_current_stage_across_all_brackets) {
    into_postseason();
    sim_ok({SimScopeKind::Round, 0});
    // Both halves of the limit are checked: every conference bracket has its champion, and no game
    // of a later stage has been played.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM brackets WHERE stage = 'conference' AND "
                       "champion_id IS NULL"),
              0);
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM games WHERE stage NOT IN ('regular', "
                       "'conference') AND home_runs IS NOT NULL"),
              0);
}

// The open year's sums a read hands on, and the same summed from every line.
Result<OpenYearSums> read_sums(Db& db) {
    OpenYearSums sums = TP_TRY(open_year_sums(db, kYear));
    // Handing the sums on after the read gives the next simulation something to add its games to.
    // A failed read returns above, so it hands on nothing.
    hand_open_year_sums(db, kYear, sums);
    return sums;
}

Result<OpenYearSums> sums_afresh(Db& db) {
    // The kept rows are deleted so that the sums must come from the lines themselves. The
    // transaction is never committed, because the delete serves only this one reading.
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(tx.writes().exec("DELETE FROM open_year_sums"));
    return open_year_sums(tx.writes(), kYear);
}

void expect_whole_sums(Db& db, const std::string& when) {
    // The read under test goes first and takes whatever was carried along, then the fresh sums
    // give the measure. The check for empty batting keeps two empty results from counting as a
    // match.
    const auto read = read_sums(db);
    const auto whole = sums_afresh(db);
    ASSERT_TRUE(read && whole) << when << ": " << error_text(read) << error_text(whole);
    EXPECT_FALSE(whole->batting.empty()) << when;
    EXPECT_EQ(*read, *whole) << when;
}

Result<json::Value> sim_a_day(Db& db) {
    // The connection, with any armed fault, goes into the open save and back.
    OpenSave save{"test", std::move(db)};
    auto r = sim_command(save, {SimScopeKind::Day, 0});
    db = std::move(save.conn);
    return r;
}

// The games a sim played join the sums handed to the next read once it has
// committed; a sim that failed anywhere, its read before it included, adds
// nothing to what the next one hands on. Closing the save keeps them.
TEST_F(Sim, the_read_after_a_sim_sums_what_it_played_and_nothing_of_a_failed_one) {
    play_ok(17);
    // Played with no read to hand them to, the days leave no sums: the first
    // read sums their lines, and the save keeps them as it closes.
    EXPECT_FALSE(*db_.one<bool>("SELECT EXISTS (SELECT 1 FROM open_year_sums)"));
    ASSERT_TRUE(read_sums(db_));
    ASSERT_TRUE(keep_open_year_sums(db_));
    EXPECT_EQ(count_of(db_, "SELECT games FROM open_year_sums WHERE year = 2027"),
              count_of(db_, "SELECT COUNT(DISTINCT game_id) FROM batting_lines"));

    // Faults are set at every third statement, which shortens the sweep, as each failure is
    // followed by a whole simulation and two readings of the sums. That second simulation runs on
    // the copy that just failed, so anything the failed one left behind would show as a
    // difference.
    test::FaultSweep how;
    how.next = [](std::uint64_t n) { return n + 3; };
    how.failed = [](Db& copy, const Error&, std::uint64_t nth) {
        auto simmed = sim_a_day(copy);
        ASSERT_TRUE(simmed) << error_text(simmed);
        expect_whole_sums(copy, fmt::format("a sim after one failed at statement {}", nth));
    };
    // The read belongs to the swept command, so faults strike it too and not only the simulation
    // after it.
    const auto read_then_sim = [](Db& db) -> Result<json::Value> {
        TP_TRY(read_sums(db));
        return sim_a_day(db);
    };
    EXPECT_GT(test::sweep_faults(db_, read_then_sim, "a read, then a sim day", how), 10u);

    // The read after a sim reads no more than one after nothing at all: no
    // kept row, no box line.
    const auto statements_of_a_read = [&] {
        test::StatementTrace trace(db_);
        EXPECT_TRUE(read_sums(db_));
        return trace.count();
    };
    // This first read has the sums handed on, so the count taken next is that of a read with
    // nothing new to sum. Without it the measure would include the cost of a first read and hide
    // extra work later.
    ASSERT_TRUE(read_sums(db_));
    const std::uint64_t unchanged = statements_of_a_read();
    for (int day = 0; day < 3; ++day) {
        auto simmed = sim_a_day(db_);
        ASSERT_TRUE(simmed) << error_text(simmed);
        // The count must be taken before the comparison below, which itself reads the sums and
        // hands them on. After that, a read would be cheap even if the simulation had added
        // nothing.
        EXPECT_EQ(statements_of_a_read(), unchanged) << "after sim " << day + 1;
        expect_whole_sums(db_, fmt::format("after sim {}", day + 1));
    }

    // Kept as the save closes, and read whole from the save once reopened.
    ASSERT_TRUE(keep_open_year_sums(db_));
    EXPECT_EQ(count_of(db_, "SELECT games FROM open_year_sums WHERE year = 2027"),
              count_of(db_, "SELECT COUNT(DISTINCT game_id) FROM batting_lines"));
    // Clearing the cache stands in for closing and reopening the save: the next read has only the
    // stored rows and lines to work from. The sums must be kept before this, or the test would not
    // show that the kept ones are whole.
    save_cache(db_).clear();
    expect_whole_sums(db_, "reopened");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
