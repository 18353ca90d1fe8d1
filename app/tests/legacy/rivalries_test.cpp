// Rivalries in the save: the inputs read from the games and seasons, the
// table kept equal to each close's choice, the close as a step of the move
// into the season review, and the rebuild of a save from before rivalries.
#include "legacy/rivalries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "history_fixture.hpp"
#include "store/save_db.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "year/advance.hpp"
#include "year/repairs.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_game;
using test::add_season;
using test::GameRowSpec;

RivalryInputs inputs_of(Db& db) {
    auto r = load_rivalry_inputs(db);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : RivalryInputs{};
}

// "a-b since heat" for every stored row.
std::vector<std::string> stored(Db& db) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, double>;
    auto rows =
        db.all<Row>("SELECT program_a, program_b, since, heat FROM rivalries ORDER BY 1, 2");
    if (!rows) {
        ADD_FAILURE() << rows.error().text();
        return {};
    }
    std::vector<std::string> out;
    for (const auto& [a, b, since, heat] : *rows)
        out.push_back(fmt::format("{}-{} {} {}", a, b, since, heat));
    return out;
}

TEST(RivalryInputs, innings_come_from_the_away_line_and_nine_without_one) {
    struct Case {
        std::optional<std::string_view> linescore;
        std::uint32_t innings;
    };
    const Case cases[] = {
        {std::nullopt, 9},
        {"0,1,0,0,0,0,0,2,0|1,0,0,0,0,0,0,0,0", 9},
        {"0,1,0,0,0,0,0,2,0,0|1,0,0,0,0,0,0,0,1,1", 10},
        {"0,1,0,0,0,0,0,2|1,0,0,0,0,0,0,0,1", 8},
        {"0,1,0,0,0,0,0,2,0,0,0", 11},
    };
    Db db = test::history_save();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        add_game(db, {.day = static_cast<std::int64_t>(i), .linescore = cases[i].linescore});
    const RivalryInputs in = inputs_of(db);
    ASSERT_EQ(in.games.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(in.games[i].innings, cases[i].innings) << i;
}

TEST(RivalryInputs, games_come_in_playing_order_with_their_stage_and_field) {
    Db db = test::history_save();
    add_game(db,
             {.day = 5, .stage = "regional", .home = 1, .away = 4, .home_runs = 2, .away_runs = 3});
    add_game(db, {.day = 2, .home = 1, .away = 4, .slot = 1});
    add_game(db, {.day = 2, .home = 2, .away = 5});
    add_game(
        db, {.day = 3, .home = 3, .away = 6, .home_runs = std::nullopt, .away_runs = std::nullopt});
    add_game(db, {.year = 2029, .day = 9, .home = 1, .away = 4});
    add_season(db, 1, 2030, 1, "super");
    add_season(db, 4, 2030, 1, "regional");
    add_season(db, 2, 2030, 2, "champion");
    add_season(db, 5, 2030, 2, "conference");  // missed the field

    const RivalryInputs in = inputs_of(db);
    ASSERT_EQ(in.games.size(), 4u);  // the unplayed game left out
    const std::int64_t years[] = {2029, 2030, 2030, 2030};
    const std::int64_t homes[] = {1, 2, 1, 1};
    const Finish stages[] = {Finish::None, Finish::None, Finish::None, Finish::Regional};
    const bool fields[] = {false, false, true, true};  // 2029 has no closed season
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(in.games[i].year, years[i]) << i;
        EXPECT_EQ(in.games[i].home_id, homes[i]) << i;
        EXPECT_EQ(in.games[i].stage, stages[i]) << i;
        EXPECT_EQ(in.games[i].in_field, fields[i]) << i;
    }
    EXPECT_EQ(in.games[3].home_runs, 2u);
    EXPECT_EQ(in.games[3].away_runs, 3u);
}

TEST(RivalryInputs, an_elimination_is_the_closed_losers_last_postseason_game) {
    Db db = test::history_save();
    // 1 loses the conference final to 2, then plays in the national tournament.
    const auto conference_loss = add_game(
        db,
        {.day = 60, .stage = "conference", .home = 2, .away = 1, .home_runs = 4, .away_runs = 1});
    // 3 loses its conference game and goes home.
    const auto three_out = add_game(db, {.day = 60,
                                         .stage = "conference",
                                         .home = 3,
                                         .away = 2,
                                         .home_runs = 1,
                                         .away_runs = 2,
                                         .slot = 1});
    // 1 is knocked out of its regional by 4 (away wins).
    const auto regional_out = add_game(
        db, {.day = 65, .stage = "regional", .home = 1, .away = 4, .home_runs = 0, .away_runs = 2});
    // 4 loses a regular-season game on the last day: no elimination.
    const auto regular_last = add_game(db, {.day = 70, .home = 5, .away = 4});
    // 6 loses a regional as its last game, but its season is not closed.
    const auto open_season = add_game(
        db, {.day = 66, .stage = "regional", .home = 5, .away = 6, .home_runs = 3, .away_runs = 2});
    for (std::int64_t p : {1, 2, 3, 4, 5})
        add_season(db, p, 2030, p <= 3 ? p : p - 3, "regional");

    const RivalryInputs in = inputs_of(db);
    std::vector<bool> expected;
    for (const auto id : {conference_loss, three_out, regional_out, open_season, regular_last})
        expected.push_back(id == three_out || id == regional_out);
    std::vector<bool> got;
    for (const RivalryGame& g : in.games)
        got.push_back(g.elimination);
    EXPECT_EQ(got, expected);
}

TEST(RivalryInputs, top_two_needs_one_first_and_one_second_in_a_conference) {
    Db db = test::history_save();
    // 2028: conference 1 in order; conference 2 with two ranked first.
    add_season(db, 1, 2028, 1, "none", 1);
    add_season(db, 2, 2028, 2, "none", 1);
    add_season(db, 3, 2028, 3, "none", 1);
    add_season(db, 4, 2028, 1, "none", 2);
    add_season(db, 5, 2028, 1, "none", 2);
    // 2029: two ranked second: the lower id; conference 2 without a rank 1.
    add_season(db, 3, 2029, 1, "none", 1);
    add_season(db, 2, 2029, 2, "none", 1);
    add_season(db, 1, 2029, 2, "none", 1);
    add_season(db, 5, 2029, 2, "none", 2);
    add_season(db, 6, 2029, 2, "none", 2);
    // 2030: seasons without a conference of their own count under the
    // programs' present one; program 1 played in conference 2 that year.
    add_season(db, 4, 2030, 2);
    add_season(db, 6, 2030, 1);
    add_season(db, 1, 2030, 2, "none", 2);
    // One member alone makes no pair.
    add_season(db, 2, 2030, 1, "none", 1);

    std::vector<std::string> got;
    for (const ConferenceTopTwo& t : inputs_of(db).top_two)
        got.push_back(fmt::format("{} {}-{}", t.year, t.first_id, t.second_id));
    EXPECT_EQ(got, (std::vector<std::string>{"2028 1-2", "2029 3-1", "2030 6-1"}));
}

TEST(RivalryStorage, since_is_kept_while_a_pair_stays_and_starts_again_when_it_returns) {
    Db db = test::history_save();
    const auto store = [&](std::int64_t year, std::vector<RivalryPair> chosen) {
        auto r =
            test::in_transaction(db, store_rivalries, year, std::span<const RivalryPair>(chosen));
        ASSERT_TRUE(r) << r.error().text();
    };
    const RivalryPair one_two{1, 2, 30.0, 8, 4};
    const RivalryPair one_four{1, 4, 25.5, 9, 4};
    store(2027, {one_two});
    store(2028, {{1, 2, 31.25, 10, 5}, one_four});
    store(2029, {{1, 2, 32.0, 12, 6}});
    EXPECT_EQ(stored(db), (std::vector<std::string>{"1-2 2027 32"}));
    store(2030, {one_two, one_four});
    EXPECT_EQ(stored(db), (std::vector<std::string>{"1-2 2027 30", "1-4 2030 25.5"}));
    store(2031, {});
    EXPECT_TRUE(stored(db).empty());
}

// Years of games among the six programs, season rows with finishes and
// conference places, each year's close run once its season is in: pairs
// rise, fall away and come back as their series swing.
void play_year(Db& db, std::int64_t year) {
    std::int64_t day = 0;
    for (std::int64_t a = 1; a <= 6; ++a) {
        for (std::int64_t b = a + 1; b <= 6; ++b) {
            const std::int64_t meetings = (a + b + year) % 3 == 0 ? 6 : 3;
            for (std::int64_t k = 0; k < meetings; ++k) {
                const bool a_wins = (a * 5 + b * 3 + k + year) % 4 != 0 || (year + a) % 5 == 0;
                const std::int64_t margin = 1 + (k + a * b + year) % 3;
                add_game(db, {.year = year,
                              .day = ++day,
                              .home = k % 2 ? a : b,
                              .away = k % 2 ? b : a,
                              .home_runs = (k % 2 ? a_wins : !a_wins) ? 3 + margin : 3,
                              .away_runs = (k % 2 ? a_wins : !a_wins) ? 3 : 3 + margin,
                              .linescore = k == 2 ? std::optional<std::string_view>(
                                                        "0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,1")
                                                  : std::nullopt});
            }
        }
    }
    // A postseason meeting that ends a season.
    const std::int64_t x = 1 + year % 3;
    add_game(db, {.year = year,
                  .day = ++day,
                  .stage = "regional",
                  .home = x,
                  .away = 4,
                  .home_runs = 2,
                  .away_runs = 1});
    for (std::int64_t p = 1; p <= 6; ++p) {
        const std::int64_t rank = 1 + (p + year) % 3;
        add_season(db, p, year, rank,
                   p == x   ? "super"
                   : p == 4 ? "regional"
                            : "none",
                   p <= 3 ? 1 : 2);
    }
}

TEST(RivalryRebuild, equals_the_closes_year_by_year) {
    Db closed = test::history_save(2026);
    Db rebuilt = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2033; ++year) {
        play_year(closed, year);
        play_year(rebuilt, year);
        auto r = test::in_transaction(closed, close_rivalries, year);
        ASSERT_TRUE(r) << r.error().text();
    }
    ASSERT_FALSE(stored(closed).empty());
    // The closes left pairs that began after the first year.
    EXPECT_GT(test::count_of(closed, "SELECT COUNT(DISTINCT since) FROM rivalries"), 1);

    auto r = backfill_rivalries(rebuilt);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(test::dump_tables(rebuilt), test::dump_tables(closed));

    // A table that holds a row is left alone.
    test::exec_ok(rebuilt, "UPDATE rivalries SET heat = 1.5");
    const auto before = test::dump_tables(rebuilt);
    ASSERT_TRUE(backfill_rivalries(rebuilt));
    EXPECT_EQ(test::dump_tables(rebuilt), before);
}

// Every pair's heat as the whole history gives it.
std::vector<RivalryPair> whole_history(Db& db, std::int64_t as_of) {
    const RivalryInputs in = inputs_of(db);
    return update_rivalries(in.games, in.top_two, as_of);
}

std::vector<RivalryPair> from_shares(Db& db, std::int64_t as_of) {
    auto years = load_rivalry_years(db, as_of);
    EXPECT_TRUE(years) << years.error().text();
    return years ? rivalries_from_years(*years, as_of) : std::vector<RivalryPair>{};
}

TEST(RivalryYears, each_close_keeps_its_share_and_matches_the_whole_history) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2034; ++year) {
        play_year(db, year);
        ASSERT_TRUE(test::in_transaction(db, close_rivalries, year));
        EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM rivalry_years"), year - 2025);
        const auto whole = whole_history(db, year);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(from_shares(db, year), whole) << year;

        // The stored rivalries are the whole history's choice, heat bits included.
        Db rebuilt = test::copy_of(db);
        const auto chosen = choose_rivalries(whole);
        ASSERT_TRUE(test::in_transaction(rebuilt, store_rivalries, year,
                                         std::span<const RivalryPair>(chosen)));
        EXPECT_EQ(stored(rebuilt), stored(db)) << year;
    }
}

TEST(RivalryYears, seasons_closed_before_the_shares_are_filled_the_same) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2031; ++year) {
        play_year(db, year);
        ASSERT_TRUE(test::in_transaction(db, close_rivalries, year));
    }
    const auto closed = test::dump_tables(db);

    // As an upgraded save: no shares at all, or some lost. The open fills
    // them, and a close fills any it still lacks.
    for (const char* lost :
         {"DELETE FROM rivalry_years", "DELETE FROM rivalry_years WHERE year % 2 = 0"}) {
        Db opened = test::copy_of(db);
        test::exec_ok(opened, lost);
        ASSERT_TRUE(fill_missing_rivalry_years(opened));
        EXPECT_EQ(test::dump_tables(opened), closed) << lost;

        Db closing = test::copy_of(db);
        test::exec_ok(closing, lost);
        ASSERT_TRUE(test::in_transaction(closing, close_rivalries, 2031));
        EXPECT_EQ(test::dump_tables(closing), closed) << lost;
    }

    // Nothing missing: the open writes nothing.
    db.fail_statement(2);
    EXPECT_TRUE(fill_missing_rivalry_years(db));
    db.fail_statement(0);
}

TEST(RivalryYears, an_upgraded_save_gets_the_shares_its_closes_would_have_kept) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2030; ++year) {
        play_year(db, year);
        ASSERT_TRUE(test::in_transaction(db, close_rivalries, year));
    }
    // The open's other repairs fill this thin league too: only the
    // rivalries' own tables are compared.
    const auto shares_of = [](Db& d) {
        return *d.all<std::tuple<std::int64_t, std::vector<std::uint8_t>>>(
            "SELECT year, pairs FROM rivalry_years ORDER BY year");
    };
    const auto closed_shares = shares_of(db);
    const auto closed_rivalries = stored(db);

    // The save as its upgrade left it: the table made, nothing in it yet.
    const auto script = std::ranges::find(migration_scripts(), std::string_view("rivalry_years"),
                                          &MigrationScript::name);
    ASSERT_NE(script, migration_scripts().end());
    test::exec_ok(db, "DROP TABLE rivalry_years");
    test::exec_ok(db, std::string(script->sql));
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM rivalry_years"), 0);
    auto r = repair_save(db);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(shares_of(db), closed_shares);
    EXPECT_EQ(stored(db), closed_rivalries);

    // The next close reads its own season and the filled shares.
    play_year(db, 2031);
    ASSERT_TRUE(test::in_transaction(db, close_rivalries, 2031));
    EXPECT_EQ(from_shares(db, 2031), whole_history(db, 2031));
}

TEST(RivalryYears, a_damaged_share_fails_the_close_and_changes_nothing) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2028; ++year) {
        play_year(db, year);
        ASSERT_TRUE(test::in_transaction(db, close_rivalries, year));
    }
    play_year(db, 2029);
    const char* damages[] = {
        "UPDATE rivalry_years SET pairs = substr(pairs, 1, length(pairs) - 1) WHERE year = 2027",
        "UPDATE rivalry_years SET pairs = x'0201000000' WHERE year = 2027",  // a pair out of order
        "UPDATE rivalry_years SET pairs = x'01020500' WHERE year = 2027",    // more wins than games
        "UPDATE rivalry_years SET pairs = x'0180' WHERE year = 2027",        // cut inside a number
    };
    for (const char* damage : damages) {
        Db damaged = test::copy_of(db);
        test::exec_ok(damaged, damage);
        const auto before = test::dump_tables(damaged);
        auto r = test::in_transaction(damaged, close_rivalries, 2029);
        ASSERT_FALSE(r) << damage;
        EXPECT_NE(r.error().text().find("2027"), std::string::npos) << r.error().text();
        EXPECT_EQ(test::dump_tables(damaged), before) << damage;
    }
}

TEST(RivalryRebuild, needs_two_closed_seasons_and_runs_again_while_nothing_qualifies) {
    Db db = test::history_save(2026);
    play_year(db, 2026);
    const auto one_season = test::dump_tables(db);
    ASSERT_TRUE(backfill_rivalries(db));
    EXPECT_EQ(test::dump_tables(db), one_season);

    // Two closed seasons of one game each: nothing qualifies.
    Db cold = test::history_save(2026);
    add_game(cold, {.year = 2026});
    add_game(cold, {.year = 2027});
    add_season(cold, 1, 2026, 1);
    add_season(cold, 1, 2027, 1);
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(backfill_rivalries(cold));
        EXPECT_TRUE(stored(cold).empty());
    }
    // Every open finds the table empty and tries again: a fault in its
    // transaction shows that it ran.
    cold.fail_statement(5);
    EXPECT_FALSE(backfill_rivalries(cold));
    cold.fail_statement(0);
}

TEST(RivalryRebuild, a_failure_at_any_statement_commits_nothing) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2032; ++year)
        play_year(db, year);
    const auto n = test::sweep_faults(
        db, [](Db& d) { return backfill_rivalries(d); }, "rebuild");
    // Past the reads and into the writes of several years.
    EXPECT_GT(n, 10u);
    Db rebuilt = test::copy_of(db);
    ASSERT_TRUE(backfill_rivalries(rebuilt));
    EXPECT_FALSE(stored(rebuilt).empty());
}

// The close as the only step of the move out of the postseason.
Result<void> close_step(Tx& tx, const Move& move) {
    return close_rivalries(tx, move.year());
}
constexpr MoveStep kCloseOnly[] = {{"close_rivalries", close_step}};
constexpr PhaseMove kCloseMove[] = {{Phase::Postseason, {}, kCloseOnly}};

TEST(RivalryClose, a_failure_at_any_statement_rolls_the_move_back_and_keeps_the_old_rivalries) {
    Db db = test::history_save(2026);
    for (std::int64_t year = 2026; year <= 2032; ++year) {
        play_year(db, year);
        ASSERT_TRUE(test::in_transaction(db, close_rivalries, year));
    }
    play_year(db, 2033);
    test::exec_ok(db, "UPDATE game SET year = 2033, phase = 'postseason'");
    test::exec_ok(db,
                  "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) "
                  "VALUES (2033, 'final', 1, 'series', 90, 1)");
    const auto old = stored(db);
    ASSERT_FALSE(old.empty());

    const auto n = test::sweep_faults(
        db, [](Db& d) { return advance_phase(d, kCloseMove); }, "close");
    EXPECT_GT(n, 6u);
    Db after = test::copy_of(db);
    ASSERT_TRUE(advance_phase(after, kCloseMove));
    EXPECT_NE(stored(after), old);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
