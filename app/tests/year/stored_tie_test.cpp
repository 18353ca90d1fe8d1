// A tied score in a save, which play never writes, read by every reader of a
// stored score: each counts it for the away side, as the standings do.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/legacy/rivalries.hpp"
#include "engine/universe/universe.hpp"
#include "history/timeline.hpp"
#include "legacy/rivalries.hpp"
#include "results/box_score.hpp"
#include "results/bracket_view.hpp"
#include "results/postseason_run.hpp"
#include "roster/profile_seasons.hpp"
#include "season/schedule_views.hpp"
#include "season/season_state.hpp"
#include "season/standings.hpp"
#include "season/week_notes.hpp"
#include "store/game_row.hpp"
#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;
using test::kStatsYear;

// Three separate pairs of programs, so the tie that one group of readers looks at cannot move the
// answers of another. Programs 3 and 4 are left for the one decided game.
constexpr std::int64_t kRegularHome = 1;  // 7-7 in week 2, a conference game
constexpr std::int64_t kRegularAway = 2;
constexpr std::int64_t kBracketHome = 5;  // 7-7 in a single-game regional
constexpr std::int64_t kBracketAway = 6;
constexpr std::int64_t kFinalHome = 7;  // 7-7, the only game of two finals
constexpr std::int64_t kFinalAway = 8;
// Both finals have the same pair and the same 7-7 and differ in their year and champion. They lie
// before kStatsYear, so a read of that year's brackets meets the regional alone.
constexpr std::int64_t kHomeTitleYear = kStatsYear - 2;  // the home side's title
constexpr std::int64_t kAwayTitleYear = kStatsYear - 1;

// The game is added first and then attached to its bracket by the id that comes back. The slot is
// always 1, which suits brackets of a single game.
std::int64_t bracket_game(Db& db, std::int64_t bracket, std::int64_t home, std::int64_t away,
                          std::int64_t year, std::string_view stage) {
    const std::int64_t id = test::add_game(db, home, away, 7, 7, 110, year, stage);
    exec_ok(db,
            fmt::format("UPDATE games SET bracket_id = {}, slot = 1 WHERE id = {}", bracket, id));
    return id;
}

// Programs 1-4 in conference 1 and 5-8 in conference 2, in the postseason.
// School 03 leads conference 1 after week 1; the tie of week 2 puts its
// winner level with School 03, and "School 02" sorts first.
Db tie_save() {
    Db db = test::stats_save(8, "postseason");
    // Program 3 wins 5-1 on day 2 and stands 1-0. The tie on day 9, counted for the away side,
    // makes program 2 1-0 as well and program 1 0-1.
    const std::int64_t lead = test::add_game(db, 3, 4, 5, 1, 2);
    const std::int64_t tie = test::add_game(db, kRegularHome, kRegularAway, 7, 7, 9);
    exec_ok(db, fmt::format("UPDATE games SET conference = 1 WHERE id IN ({}, {})", lead, tie));
    test::add_player(db, 10, kRegularHome, "SS", "Al", "Home");
    test::add_player(db, 11, kRegularAway, "SS", "Bo", "Away");
    // Each side needs a batting line in the tied game, because read_game_logs reaches the game
    // through players 10 and 11.
    test::add_bat(db, {.game = tie, .player = 10, .program = kRegularHome, .ab = 4});
    test::add_bat(db, {.game = tie, .player = 11, .program = kRegularAway, .ab = 4});

    // In a single-game format one loss puts a team out, so the tied game alone settles who is
    // alive and who was beaten. No champion is stored that could give the answer instead.
    exec_ok(db, fmt::format("INSERT INTO brackets (id, year, stage, number, format, first_day) "
                            "VALUES (1, {}, 'regional', 1, 'single', 110)",
                            kStatsYear));
    exec_ok(db, fmt::format("INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES "
                            "(1, 1, {}), (1, 2, {})",
                            kBracketHome, kBracketAway));
    bracket_game(db, 1, kBracketHome, kBracketAway, kStatsYear, "regional");

    for (const auto& [bracket, year, champion] :
         {std::tuple(2, kHomeTitleYear, kFinalHome), std::tuple(3, kAwayTitleYear, kFinalAway)}) {
        exec_ok(db, fmt::format("INSERT INTO brackets (id, year, stage, number, format, "
                                "first_day, champion_id) VALUES ({}, {}, 'final', 1, 'series', "
                                "120, {})",
                                bracket, year, champion));
        // Each finalist's finish agrees with champion_id. In the home side's title year the stored
        // champion and the tied score therefore point to different teams, and the series must
        // follow the score.
        for (const std::int64_t program : {kFinalHome, kFinalAway})
            exec_ok(db, fmt::format("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, "
                                    "conf_rank, rpi_rank, finish, prestige_before, "
                                    "prestige_after, conference_id) VALUES ({}, {}, 30, 20, 10, "
                                    "8, 2, NULL, '{}', 50, 50, 2)",
                                    program, year, program == champion ? "champion" : "finals"));
        bracket_game(db, bracket, kFinalHome, kFinalAway, year, "final");
    }
    return db;
}

// Whether a reader counts the tie as won by its home side, and by its away
// side.
struct Reading {
    // Both start false, so a reader that never finds its row fails the away check instead of
    // passing by default.
    bool home = false;
    bool away = false;
};

// A failed read is recorded without ending the test, and the reader goes on with an empty T, which
// must be default constructible. The value is returned by value, so callers can loop over the
// result directly.
template <class T>
T answer_of(Result<T> r) {
    EXPECT_TRUE(r) << test::error_text(r);
    return r ? std::move(*r) : T{};
}

Reading read_standings(Db& db) {
    Reading out;
    for (const ConferenceStandings& c : answer_of(build_standings(db, kStatsYear)))
        for (const StandingsRow& r : c.rows) {
            // The record must be exactly 1-0. A tie that was skipped would leave both sides 0-0
            // and both flags false.
            if (r.program_id == kRegularHome) out.home = r.w == 1 && r.l == 0;
            if (r.program_id == kRegularAway) out.away = r.w == 1 && r.l == 0;
        }
    return out;
}

Reading read_week_notes(Db& db) {
    Reading out;
    // The note names one program, the leader, so the side that was given the win shows up as the
    // note's program.
    for (const WeekNote& n : answer_of(week_notes(db, 2))) {
        if (n.label != "Conference race") continue;
        out.home = out.home || n.program_id == kRegularHome;
        out.away = out.away || n.program_id == kRegularAway;
    }
    return out;
}

Reading read_game_logs(Db& db) {
    const auto won = [&](std::int64_t player) {
        const auto games = answer_of(game_log(db, player, kStatsYear));
        // This check does not stop the lambda, so the empty list is tested again before games[0]
        // is read.
        EXPECT_EQ(games.size(), 1u);
        return !games.empty() && games[0].won;
    };
    return {won(10), won(11)};
}

// The answers the interface marks the winner by: it decides none itself.
Reading home_won_key(const json::Value& answer) {
    const json::Value* key = answer.find("home_won");
    EXPECT_TRUE(key && key->kind() == json::Kind::Bool) << json::write(answer);
    // The two sides are complements, so a missing key would read as an away win. The check above
    // is what fails the test in that case.
    const bool home = key && key->kind() == json::Kind::Bool && key->as_bool();
    return {home, !home};
}

Reading read_box_score(Db& db) {
    const auto game = answer_of(db.one<std::int64_t>(
        "SELECT id FROM games WHERE home_id = ?1 AND away_id = ?2", kRegularHome, kRegularAway));
    return home_won_key(box_score_json(answer_of(box_score(db, game))));
}

Reading read_score_card(Db& db) {
    for (const NationalGame& g : answer_of(national_games(db, kStatsYear, 2)))
        if (g.home_id == kRegularHome && g.away_id == kRegularAway)
            return home_won_key(national_game_json(g));
    ADD_FAILURE() << "no card of the tie";
    return {};
}

// The regular season's pair, program_a its home side.
template <class Pair>
Reading pair_reading(const std::vector<Pair>& pairs) {
    Reading out;
    // The away side's wins are the meetings that program_a did not win. One meeting with a_wins 0
    // gives {false, true}, and with a_wins 1 it gives {true, false}.
    for (const Pair& p : pairs)
        if (p.program_a == kRegularHome && p.program_b == kRegularAway)
            out = {p.a_wins == 1, p.games - p.a_wins == 1};
    return out;
}

Reading read_rivalry_year(Db& db) {
    const RivalryInputs in = answer_of(load_rivalry_inputs(db, kStatsYear));
    return pair_reading(rivalry_year(in.games, in.top_two, kStatsYear).pairs);
}

Reading read_rivalry_heat(Db& db) {
    // Loaded without a year, unlike read_rivalry_year, and the pairs come straight from
    // update_rivalries.
    const RivalryInputs in = answer_of(load_rivalry_inputs(db));
    return pair_reading(update_rivalries(in.games, in.top_two, kStatsYear));
}

std::vector<BracketView> tie_brackets(Db& db) {
    return answer_of(bracket_views(db, kStatsYear, default_naming()));
}

Reading read_bracket_records(Db& db) {
    Reading out;
    for (const BracketView& b : tie_brackets(db))
        for (const BracketTeamView& t : b.teams) {
            if (t.program_id == kBracketHome) out.home = t.w == 1 && t.l == 0;
            if (t.program_id == kBracketAway) out.away = t.w == 1 && t.l == 0;
        }
    return out;
}

Reading read_beaten_by(Db& db) {
    const std::vector<BracketView> brackets = tie_brackets(db);
    // The sense is turned round here: a side counts as the winner unless its run says the other
    // side beat it. Programs 5 and 6 appear as "School 05" and "School 06".
    const auto run_of = [&](std::int64_t program) { return postseason_run(brackets, program); };
    const auto home = run_of(kBracketHome);
    const auto away = run_of(kBracketAway);
    return {!(home && home->by == "School 06"), !(away && away->by == "School 05")};
}

Reading read_still_alive(Db& db) {
    // The standing is that of the user's program, so each side is made the user's in turn. The
    // game row must be loaded after the update, or it would still hold the program before it.
    const auto alive = [&](std::int64_t program) {
        exec_ok(db, fmt::format("UPDATE game SET user_program_id = {}", program));
        return answer_of(postseason_standing(db, answer_of(load_game_row(db)))) == Standing::Alive;
    };
    return {alive(kBracketHome), alive(kBracketAway)};
}

Reading read_final_series(Db& db) {
    Reading out;
    for (const TimelineYear& y : answer_of(timeline_years(db))) {
        // The series is read from the champion's side, so "1-0" means that the tie went to that
        // year's champion: the home side in the first year, the away side in the second.
        if (y.year == kHomeTitleYear) out.home = y.final_series == "1-0";
        if (y.year == kAwayTitleYear) out.away = y.final_series == "1-0";
    }
    return out;
}

TEST(StoredTie, every_reader_counts_a_tied_score_for_the_away_side) {
    const std::pair<std::string_view, std::function<Reading(Db&)>> readers[] = {
        {"standings", read_standings},
        {"the week's conference race", read_week_notes},
        {"a player's game log", read_game_logs},
        {"the box score", read_box_score},
        {"the week's score cards", read_score_card},
        {"a rivalry's season", read_rivalry_year},
        {"a rivalry's meetings", read_rivalry_heat},
        {"a bracket's records", read_bracket_records},
        {"who beat a team out", read_beaten_by},
        {"still alive in the postseason", read_still_alive},
        {"the champion's final series", read_final_series},
    };
    for (const auto& [name, read] : readers) {
        // Each reader gets a save of its own, because read_still_alive changes the user's program.
        // The checks do not stop the loop, so one run names every reader that disagrees.
        Db db = tie_save();
        const Reading r = read(db);
        EXPECT_FALSE(r.home) << name << ": the home side";
        EXPECT_TRUE(r.away) << name << ": the away side";
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
