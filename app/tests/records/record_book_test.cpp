// The record book: the value rules of all thirty statistics, who qualifies,
// the order, ranks and cut of a table, and the tables a save's season lines
// give for each span and scope.
#include "records/record_book.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/record_book_detail.hpp"
#include "records/record_tops.hpp"
#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::exec_ok;
using test::kStatsYear;

// Looks a statistic up by code and side together, as some codes stand on both sides. An unknown
// code is recorded as a failure and the first statistic is returned, so the reference stays valid
// and the caller can run on inside a test that has already failed.
const RecordStat& stat_of(std::string_view code, bool pitching) {
    for (const RecordStat& s : RECORD_STATS)
        if (stat_matches(s, code, pitching)) return s;
    ADD_FAILURE() << "no statistic " << code;
    return RECORD_STATS[0];
}

// Callers may rely on the order of RECORD_STATS: batting fills the first eighteen places, so a
// pitching entry can't come before index 18.
TEST(RecordStats, eighteen_batting_then_twelve_pitching_with_one_code_per_side) {
    const auto pitching = std::ranges::count_if(RECORD_STATS, &RecordStat::pitching);
    EXPECT_EQ(pitching, 12);
    EXPECT_TRUE(std::ranges::all_of(RECORD_STATS.begin(), RECORD_STATS.begin() + 18,
                                    [](const RecordStat& s) { return !s.pitching; }));
    // Each entry is matched against the whole list, itself included, so the right count is 1 and
    // not 0. The key is code plus side: WAR occurs once for hitters and once for pitchers.
    for (const RecordStat& a : RECORD_STATS)
        EXPECT_EQ(std::ranges::count_if(
                      RECORD_STATS,
                      [&](const RecordStat& b) { return stat_matches(b, a.code, a.pitching); }),
                  1)
            << a.code;
    // The right code on the wrong side doesn't match, and neither does a code in another letter
    // case.
    EXPECT_FALSE(stat_matches(stat_of("ERA", true), "ERA", false));
    EXPECT_FALSE(stat_matches(stat_of("HR", false), "hr", false));
}

// A hitter: 10 PA, 8 AB, 3 H (a double and a homer), a walk, a hit by pitch,
// 2 strikeouts. A pitcher: 9 innings, 3 earned runs, 6 hits, 2 walks, a hit
// batter, 9 strikeouts, a homer, a win.
constexpr BattingTotals kHitter{.g = 3,
                                .pa = 10,
                                .ab = 8,
                                .r = 2,
                                .h = 3,
                                .doubles = 1,
                                .triples = 0,
                                .hr = 1,
                                .rbi = 3,
                                .bb = 1,
                                .so = 2,
                                .hbp = 1,
                                .sb = 1,
                                .cs = 0,
                                .sf = 0};
// Two plate appearances without an at-bat separate the two kinds of divisor: OBP and BB% come to
// 2/2 = 1.0, while AVG, SLG and ISO have nothing to divide by.
constexpr BattingTotals kWalker{.g = 1, .pa = 2, .bb = 2};
constexpr BattingTotals kNoBat{};
// At 27 outs, nine innings, a per-nine rate equals its plain count: K/9 is 9, BB/9 is 2 and HR/9
// is 1.
constexpr PitchingTotals kPitcher{.g = 1,
                                  .gs = 1,
                                  .w = 1,
                                  .outs = 27,
                                  .h = 6,
                                  .r = 3,
                                  .er = 3,
                                  .bb = 2,
                                  .so = 9,
                                  .hr = 1,
                                  .hbp = 1,
                                  .fip_base = 9.0};
// He has outs and strikeouts, so the missing walks are the one thing that can leave K/BB without a
// value.
constexpr PitchingTotals kNoWalks{.g = 1, .outs = 6, .so = 3};
// Runs and a walk but no out: a rate per out would divide by zero, so it must give no value and
// not infinity.
constexpr PitchingTotals kNoOuts{.g = 1, .h = 2, .r = 2, .er = 2, .bb = 1};
// One negative, one zero and one positive part, to show that a negative fielding value is still a
// value while an exact zero is not.
constexpr WarLine kValue{.fielding = -1.5, .war = 1.25, .arm = 0.0, .framing = 0.5};

// A missing value is not the same as zero: a line without one gets no place in the table. Counting
// statistics with a count of 0 have no value either, as the HR, SB and SV rows show.
TEST(RecordStats, value_rules_with_their_no_value_cases) {
    // All three inputs go to each rule, so a row can fill the other side as a decoy: batting WAR
    // has no value for a line with no plate appearances even though a full pitching line stands
    // beside it.
    struct Case {
        std::string_view code;
        bool pitching;
        BattingTotals b;
        PitchingTotals p;
        WarLine w;
        std::optional<double> value;
    };
    // Hitter: OBP is (3 + 1 + 1) / (8 + 1 + 1 + 0) = 0.5. His hits are a single, a double and a
    // homer, 1 + 2 + 4 = 7 bases, so SLG is 7/8 and ISO is 7/8 - 3/8 = 4/8. BABIP is (3 - 1) / (8
    // - 2 - 1 + 0) = 2/5. Pitcher: FIP sums 13 for the homer, 3 × 3 for walks and the hit batter,
    // minus 2 × 9 strikeouts, plus the base of 9, which makes 13, then × 3 / 27.
    const Case cases[] = {
        {"WAR", false, kHitter, {}, kValue, 1.25},
        {"WAR", false, kNoBat, kPitcher, kValue, std::nullopt},
        {"AVG", false, kHitter, {}, {}, 3.0 / 8.0},
        {"AVG", false, kWalker, {}, {}, std::nullopt},
        {"OBP", false, kHitter, {}, {}, 5.0 / 10.0},
        {"OBP", false, kWalker, {}, {}, 1.0},
        {"OBP", false, kNoBat, {}, {}, std::nullopt},
        {"SLG", false, kHitter, {}, {}, 7.0 / 8.0},
        {"SLG", false, kWalker, {}, {}, std::nullopt},
        {"OPS", false, kHitter, {}, {}, 7.0 / 8.0 + 0.5},
        {"OPS", false, kWalker, {}, {}, std::nullopt},
        {"ISO", false, kHitter, {}, {}, 4.0 / 8.0},
        {"ISO", false, kWalker, {}, {}, std::nullopt},
        {"BABIP", false, kHitter, {}, {}, 2.0 / 5.0},
        // AB + SF not above SO + HR: no ball was in play.
        {"BABIP", false, {.pa = 4, .ab = 4, .h = 1, .hr = 1, .so = 3}, {}, {}, std::nullopt},
        {"BABIP", false, kWalker, {}, {}, std::nullopt},
        {"BB%", false, kHitter, {}, {}, 0.1},
        {"BB%", false, kWalker, {}, {}, 1.0},
        {"BB%", false, kNoBat, {}, {}, std::nullopt},
        {"K%", false, kHitter, {}, {}, 0.2},
        {"K%", false, kNoBat, {}, {}, std::nullopt},
        {"HR", false, kHitter, {}, {}, 1.0},
        {"HR", false, kWalker, {}, {}, std::nullopt},
        {"RBI", false, kHitter, {}, {}, 3.0},
        {"H", false, kHitter, {}, {}, 3.0},
        {"H", false, kWalker, {}, {}, std::nullopt},
        {"R", false, kHitter, {}, {}, 2.0},
        {"2B", false, kHitter, {}, {}, 1.0},
        {"SB", false, kHitter, {}, {}, 1.0},
        {"SB", false, kWalker, {}, {}, std::nullopt},
        {"Fld", false, kHitter, {}, kValue, -1.5},
        {"Fld", false, kNoBat, {}, kValue, std::nullopt},
        {"Arm", false, kHitter, {}, kValue, std::nullopt},  // exactly 0
        {"Frm", false, kHitter, {}, kValue, 0.5},
        {"Frm", false, kNoBat, {}, kValue, std::nullopt},
        {"WAR", true, {}, kPitcher, kValue, 1.25},
        {"WAR", true, kHitter, kNoOuts, kValue, std::nullopt},
        {"ERA", true, {}, kPitcher, {}, 3.0},
        {"ERA", true, {}, kNoOuts, {}, std::nullopt},
        {"FIP", true, {}, kPitcher, {}, (13.0 + 9.0 - 18.0 + 9.0) * 3.0 / 27.0},
        {"FIP", true, {}, kNoOuts, {}, std::nullopt},
        {"WHIP", true, {}, kPitcher, {}, 8.0 * 3.0 / 27.0},
        {"WHIP", true, {}, kNoOuts, {}, std::nullopt},
        {"K/9", true, {}, kPitcher, {}, 9.0},
        {"BB/9", true, {}, kPitcher, {}, 2.0},
        {"BB/9", true, {}, kNoOuts, {}, std::nullopt},
        {"HR/9", true, {}, kPitcher, {}, 1.0},
        {"K/BB", true, {}, kPitcher, {}, 4.5},
        {"K/BB", true, {}, kNoWalks, {}, std::nullopt},
        {"K/BB", true, {}, kNoOuts, {}, std::nullopt},
        {"SO", true, {}, kPitcher, {}, 9.0},
        {"SO", true, {}, kNoOuts, {}, std::nullopt},
        {"W", true, {}, kPitcher, {}, 1.0},
        {"SV", true, {}, kPitcher, {}, std::nullopt},
        {"SV", true, {}, {.sv = 1, .outs = 3}, {}, 1.0},
        {"IP", true, {}, kPitcher, {}, 27.0},  // outs; the interface shows innings
        {"IP", true, {}, kNoOuts, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = stat_of(c.code, c.pitching).value(c.b, c.p, c.w);
        // Presence is checked first and stops the test on a mismatch, because the value is
        // dereferenced on both sides below.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.code << (c.pitching ? " (P)" : "");
        if (v) {
            // Rates such as 0.1 or 7/8 + 0.5 may differ in the last bits by the order of the
            // arithmetic, so they are compared within a few units in the last place.
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.code << (c.pitching ? " (P)" : "");
        }
    }
}

// The names are gathered in list order and compared as a whole, so the test fails for a missing
// flag, an extra flag or a reordering. K% is the one batting rate among them.
TEST(RecordStats, lower_is_better_only_for_strikeout_rate_and_run_prevention) {
    std::vector<std::string> lower;
    for (const RecordStat& s : RECORD_STATS)
        if (s.lower_is_better) lower.emplace_back(s.code);
    EXPECT_EQ(lower, (std::vector<std::string>{"K%", "ERA", "FIP", "WHIP", "BB/9", "HR/9"}));
}

// Builds a line of a single year at program 1. The default needs, 2 PA and 3 outs, are those of
// one game, so a test that doesn't care about qualifying can leave them out.
RecordLine line_of(std::int64_t player, std::int64_t year, BattingTotals b, PitchingTotals p = {},
                   double pa_needed = 2.0, double outs_needed = 3.0) {
    RecordLine r;
    r.player_id = player;
    r.program_id = 1;
    r.first_year = r.last_year = year;
    r.batting = b;
    r.pitching = p;
    r.pa_needed = pa_needed;
    r.outs_needed = outs_needed;
    return r;
}

TEST(RecordStats, rates_need_the_lines_plate_appearances_or_outs) {
    // A 30-game season asks 60 PA or 90 outs; counting statistics ask nothing.
    const std::vector<RecordLine> lines = {
        line_of(1, 2027, {.pa = 59, .ab = 59, .h = 20, .hr = 1}, {.outs = 89, .er = 5}, 60, 90),
        line_of(2, 2027, {.pa = 60, .ab = 60, .h = 20, .hr = 1}, {.outs = 90, .er = 5}, 60, 90),
        line_of(3, 2027, {.pa = 300, .ab = 300, .h = 90}, {.outs = 299, .er = 9}, 300, 300),
    };
    // stat_values is used without the sort, so players come back in the order of the lines. `line`
    // in each value is an index into `lines` and not a player id.
    auto players = [&](std::string_view code, bool pitching) {
        std::vector<std::int64_t> out;
        for (const StatValueAt& v : stat_values(lines, stat_of(code, pitching)))
            out.push_back(lines[v.line].player_id);
        return out;
    };
    EXPECT_EQ(players("AVG", false), (std::vector<std::int64_t>{2, 3}));
    // Player 1 is short of plate appearances but still counts for home runs; player 3 is missing
    // because he hit none, not because of a limit.
    EXPECT_EQ(players("HR", false), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(players("ERA", true), (std::vector<std::int64_t>{2}));
}

struct Ranked {
    std::int64_t player;
    std::int64_t year;
    std::uint64_t rank;
};

// Runs the three steps in the order they need: values, then the sort that also cuts to `keep`,
// then ranks over what is left. Ranks can follow the cut because it only drops rows from the end,
// so nobody ahead of a kept row is lost. `ranks` runs parallel to the sorted values.
std::vector<Ranked> ranked(const std::vector<RecordLine>& lines, std::string_view code,
                           bool pitching, std::size_t keep) {
    const RecordStat& stat = stat_of(code, pitching);
    const std::vector<StatValueAt> values =
        sort_stat_values(stat_values(lines, stat), lines, stat, keep);
    const std::vector<std::uint64_t> ranks = shared_ranks(values);
    std::vector<Ranked> out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out.push_back(
            {lines[values[i].line].player_id, lines[values[i].line].first_year, ranks[i]});
    return out;
}

bool operator==(const Ranked& a, const Ranked& b) {
    return a.player == b.player && a.year == b.year && a.rank == b.rank;
}

// GoogleTest finds PrintTo, and the comparison above, through the namespace of Ranked, so both
// must stay beside the type; otherwise a failure would not print readable rows.
void PrintTo(const Ranked& r, std::ostream* os) {
    *os << "{" << r.player << ", " << r.year << ", #" << r.rank << "}";
}

// The 5 leads at rank 1, three lines of 4 share rank 2, and the 3 comes fifth because four lines
// stand ahead of it. The input holds player 9 before player 5 and 2028 before 2026, so a sort that
// merely kept the input order among equals would fail.
TEST(RecordStats, ties_share_a_rank_by_player_then_year_and_the_next_value_takes_its_place) {
    const std::vector<RecordLine> lines = {
        line_of(9, 2027, {.hr = 4}), line_of(5, 2028, {.hr = 4}), line_of(7, 2027, {.hr = 5}),
        line_of(5, 2026, {.hr = 4}), line_of(3, 2027, {.hr = 3}),
    };
    EXPECT_EQ(ranked(lines, "HR", false, 10),
              (std::vector<Ranked>{
                  {7, 2027, 1}, {5, 2026, 2}, {5, 2028, 2}, {9, 2027, 2}, {3, 2027, 5}}));
}

// Over 27 outs the ERA is the earned runs themselves: 4, 1 and 2. The strikeouts are laid out so
// that K/9 gives the exact reverse order from the same lines, which shows that the direction comes
// from the statistic.
TEST(RecordStats, lower_is_better_ranks_the_smallest_first) {
    const std::vector<RecordLine> lines = {
        line_of(1, 2027, {}, {.outs = 27, .er = 4, .so = 9}),
        line_of(2, 2027, {}, {.outs = 27, .er = 1, .so = 3}),
        line_of(3, 2027, {}, {.outs = 27, .er = 2, .so = 6}),
    };
    EXPECT_EQ(ranked(lines, "ERA", true, 10),
              (std::vector<Ranked>{{2, 2027, 1}, {3, 2027, 2}, {1, 2027, 3}}));
    EXPECT_EQ(ranked(lines, "K/9", true, 10),
              (std::vector<Ranked>{{1, 2027, 1}, {3, 2027, 2}, {2, 2027, 3}}));
}

// Player 12 leads with 9 and eleven players tie at 3. They go in from the highest id down, so the
// ids 1 to 9 can only survive if the tie is ordered before the cut; players 10 and 11 drop out
// although their value is the same as the ninth player's.
TEST(RecordStats, the_leaders_cut_at_ten_even_inside_a_tie) {
    std::vector<RecordLine> lines;
    for (std::int64_t p = 12; p >= 1; --p)
        lines.push_back(line_of(p, 2027, {.hr = p == 12 ? 9u : 3u}));
    const std::vector<Ranked> top = ranked(lines, "HR", false, kLeadersPerStat);
    // Guards the indexing below, and also pins kLeadersPerStat to ten.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (Ranked{12, 2027, 1}));
    // Below the leader, place i holds player i, and the shared rank stays 2 down to the last kept
    // row.
    for (std::size_t i = 1; i < top.size(); ++i)
        EXPECT_EQ(top[i], (Ranked{static_cast<std::int64_t>(i), 2027, 2}));
    // Keeping as many rows as there are lines loses nobody, so the cut comes from `keep` alone.
    EXPECT_EQ(ranked(lines, "HR", false, lines.size()).size(), 12u);
}

// The closing year is cut to two digits, with its leading zero kept: 2101 becomes 01. The century
// is not shown even when it changes, so 2095 to 2105 reads 2095–05.
TEST(RecordStats, years_text_of_one_year_and_of_spans) {
    EXPECT_EQ(years_text(2027, 2027), "2027");
    EXPECT_EQ(years_text(2027, 2029), "2027–29");
    EXPECT_EQ(years_text(2098, 2101), "2098–01");
    EXPECT_EQ(years_text(2095, 2105), "2095–05");
}

// ---- Built from a save ------------------------------------------------------

constexpr std::int64_t kLastYear = kStatsYear - 1;

// Programs 1 and 2 in conference 1, 3 and 4 in conference 2. Player 10
// (SS) had a closed season at program 3 and this season plays for 1 and 2;
// player 11 (1B) hits for program 1 this season.
Db record_save() {
    // A closed season is a stored player_seasons row, while the current season exists only as game
    // lines, so a book over this save has to join both sources. Player 10 ends with 5 + 1 + 2 = 8
    // home runs and player 11 with 3, the totals the career tests expect.
    Db db = test::stats_save();
    add_player(db, 10, 2, "SS", "Ann", "Able");
    add_player(db, 11, 1, "1B", "Ben", "Baker");
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, hr) "
            "VALUES (10, 2026, 3, 30, 100, 90, 30, 5)");
    const std::int64_t g1 = add_game(db, 1, 3, 4, 2);
    const std::int64_t g2 = add_game(db, 2, 4, 3, 1, 2);
    add_bat(db, {.game = g1, .player = 10, .program = 1, .pa = 4, .ab = 4, .h = 2, .hr = 1});
    add_bat(db, {.game = g2, .player = 10, .program = 2, .pa = 4, .ab = 4, .h = 2, .hr = 2});
    add_bat(db, {.game = g1,
                 .player = 11,
                 .program = 1,
                 .position = "1B",
                 .pa = 4,
                 .ab = 4,
                 .h = 1,
                 .hr = 3});
    return db;
}

// Passes kStatsYear as the current year, so 2026 counts as closed. A failure is recorded and
// answered with an empty book; tests that expect a refusal call record_book directly.
RecordBook book_of(Db& db, Span span, Scope scope, std::optional<StatFilter> filter = {}) {
    auto book = record_book(db, span, scope, kStatsYear, filter);
    EXPECT_TRUE(book) << test::error_text(book);
    return book ? *book : RecordBook{};
}

// Returns a reference into `book`. Given a temporary book it is good only until the end of that
// full expression, which is why callers either copy through shown() at once or keep the book in a
// variable. The static `none` gives the failure path something that outlives the call.
const StatTable& table_of(const RecordBook& book, std::string_view code, bool pitching = false) {
    for (const StatTable& t : pitching ? book.pitching : book.batting)
        if (t.stat == code) return t;
    static const StatTable none;
    ADD_FAILURE() << "no table " << code;
    return none;
}

// The part of a row that says whose it is and what it is worth. Name, school, rank and playing
// time are left out, so tests that care about those look at LeaderRow itself.
struct Shown {
    std::int64_t player;
    std::int64_t program;
    std::string years;
    double value;
};

// Keeps the table's order, so comparing the result checks the ranking as well as the values.
std::vector<Shown> shown(const StatTable& t) {
    std::vector<Shown> out;
    for (const LeaderRow& r : t.rows)
        out.push_back({r.player_id, r.program_id, r.years, r.value});
    return out;
}

// Values are compared exactly, which works because the tests use whole counts and 0.5, both exact
// in a double.
bool operator==(const Shown& a, const Shown& b) {
    return a.player == b.player && a.program == b.program && a.years == b.years &&
           a.value == b.value;
}

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.player << " @" << s.program << " " << s.years << " = " << s.value << "}";
}

TEST(RecordBook, a_two_program_season_gives_two_season_rows_and_one_career_row) {
    Db db = record_save();
    // A season row belongs to a player and a program together: player 10's 2 for program 2 and 1
    // for program 1 are ranked apart and never summed to 3.
    EXPECT_EQ(shown(table_of(book_of(db, Span::season(kStatsYear), Scope::national()), "HR")),
              (std::vector<Shown>{{11, 1, "2027", 3}, {10, 2, "2027", 2}, {10, 1, "2027", 1}}));
    // Best seasons puts closed and current seasons in one ranking, so the stored 2026 season with
    // 5 goes above this year's lines.
    EXPECT_EQ(shown(table_of(book_of(db, Span::best_seasons(), Scope::national()), "HR")),
              (std::vector<Shown>{
                  {10, 3, "2026", 5}, {11, 1, "2027", 3}, {10, 2, "2027", 2}, {10, 1, "2027", 1}}));
    // The career is at his latest program: of two that season, the one read last.
    const RecordBook career = book_of(db, Span::career(), Scope::national());
    EXPECT_EQ(shown(table_of(career, "HR")),
              (std::vector<Shown>{{10, 2, "2026–27", 8}, {11, 1, "2027", 3}}));
    // The plate appearances are summed over the career, 100 + 4 + 4 = 108. The position comes from
    // his entry in the players table, and the school from program 2, where the career row is
    // placed.
    const LeaderRow& first = table_of(career, "HR").rows.at(0);
    EXPECT_EQ(first.name, "Ann Able");
    EXPECT_EQ(first.position, Position::Short);
    EXPECT_EQ(first.school, "School 02");
    EXPECT_EQ(first.pa, 108u);
    EXPECT_EQ(first.outs, 0u);
}

TEST(RecordBook, a_scoped_career_counts_only_the_seasons_inside_the_scope) {
    Db db = record_save();
    // Only the 2026 season was played at program 3, so the years, the total and the program of the
    // row all shrink to it.
    EXPECT_EQ(shown(table_of(book_of(db, Span::career(), Scope::program(3)), "HR")),
              (std::vector<Shown>{{10, 3, "2026", 5}}));
    // Inside conference 1 player 10 has 1 + 2 = 3, level with player 11, and the lower player id
    // goes first. The years text leaves out 2026, which lies outside the scope.
    EXPECT_EQ(shown(table_of(book_of(db, Span::career(), Scope::conference(1)), "HR")),
              (std::vector<Shown>{{10, 2, "2027", 3}, {11, 1, "2027", 3}}));
    // A conference without programs gives a book with empty tables, not a failure.
    EXPECT_TRUE(table_of(book_of(db, Span::career(), Scope::conference(-1)), "HR").rows.empty());

    // A program that joins the conference brings its earlier seasons with it.
    exec_ok(db, "UPDATE programs SET conference_id = 1 WHERE id = 3");
    // Membership is taken from the programs table as it stands when the book is asked for, so the
    // stored 2026 row now counts and the total returns to 8.
    EXPECT_EQ(shown(table_of(book_of(db, Span::career(), Scope::conference(1)), "HR")),
              (std::vector<Shown>{{10, 2, "2026–27", 8}, {11, 1, "2027", 3}}));
}

// A scope reads only its programs' lines; they must be the whole read's
// lines of those programs, valued alike, in the same order. Player 10 also
// fields a closed season at program 3 and one more at program 4 the same
// year: two programs in one scope (1 and 2, or 3 and 4) and in two scopes.
// Programs 1 and 2 meet this season, so a conference's game has lines on
// both sides, fielded at first base by both; 3 and 4 met twice last season, which the kept games
// count. Read before the close's counts are kept and after.
TEST(RecordBook, a_scope_reads_exactly_the_whole_reads_lines_of_its_programs) {
    Db db = record_save();
    // Gives player 10 a second line for program 2 and player 11 a second for program 1, each with
    // fielding figures, so that the values of the two sides of one game can be compared.
    const std::int64_t g3 = add_game(db, 1, 2, 5, 4, 3);
    add_bat(db, {.game = g3,
                 .player = 11,
                 .program = 1,
                 .position = "1B",
                 .pa = 5,
                 .ab = 4,
                 .h = 2,
                 .hr = 1,
                 .fo = 9,
                 .po = 9,
                 .oaa = 700,
                 .fld = 400});
    add_bat(db, {.game = g3,
                 .player = 10,
                 .program = 2,
                 .position = "1B",
                 .pa = 4,
                 .ab = 3,
                 .h = 1,
                 .fo = 6,
                 .po = 2,
                 .a = 4,
                 .oaa = -500,
                 .fld = -300});
    // Two finished games between programs 3 and 4 last year set their qualifying need at 2 × 2 = 4
    // PA, which the check near the end of the test looks for.
    add_game(db, 3, 4, 1, 0, 1, kLastYear);
    add_game(db, 4, 3, 2, 0, 2, kLastYear);
    // Program 4 gives player 10 a second closed season in the same year, with pitching, and player
    // 11 gets a closed season at program 1. Conference 1 thus has lines last year too.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, hr, p_g, "
            "p_outs, p_er) VALUES (10, 2026, 4, 5, 12, 10, 4, 1, 2, 9, 1), "
            "(11, 2026, 1, 20, 60, 50, 14, 2, 0, 0, 0)");
    exec_ok(db,
            "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, "
            "po, a, e, oaa, fld) VALUES (10, 2026, 3, 'SS', 30, 100, 240, 40, 60, 3, 1500, -800), "
            "(10, 2026, 4, '2B', 5, 12, 30, 5, 8, 0, 200, 100), "
            "(11, 2026, 1, 'SS', 20, 60, 150, 40, 56, 1, -300, 50)");

    // No year means the lines of both the closed seasons and the current one.
    struct Case {
        std::optional<std::int64_t> year;
        Scope scope;
    };
    // Program 99 and conference -1 match no program, so for them both sides must be empty.
    const std::vector<Case> cases = {
        {std::nullopt, Scope::program(1)},     {std::nullopt, Scope::program(3)},
        {std::nullopt, Scope::program(4)},     {std::nullopt, Scope::program(99)},
        {std::nullopt, Scope::conference(1)},  {std::nullopt, Scope::conference(2)},
        {std::nullopt, Scope::conference(-1)}, {kStatsYear, Scope::program(2)},
        {kStatsYear, Scope::conference(1)},    {kStatsYear, Scope::conference(2)},
        {kLastYear, Scope::program(3)},        {kLastYear, Scope::conference(2)},
        {kLastYear, Scope::conference(1)},
    };
    // The expected lines are picked with the conferences read from the save, separately from
    // whatever scope_season_lines does to narrow its read.
    std::map<std::int64_t, std::int64_t> conference_of;
    const auto programs =
        db.all<std::tuple<std::int64_t, std::int64_t>>("SELECT id, conference_id FROM programs");
    ASSERT_TRUE(programs);
    for (const auto& [id, conference] : *programs)
        conference_of.emplace(id, conference);
    // Handles program and conference scopes only. Any other kind would be compared by conference
    // id, so a national case in the table above would first need a branch of its own.
    auto kept = [&](const Scope& scope, std::int64_t program) {
        if (scope.kind == ScopeKind::Program) return program == scope.id;
        const auto it = conference_of.find(program);
        return it != conference_of.end() && it->second == scope.id;
    };
    // Gathers the parts two lines must agree on, including the war values, the needs and `listed`.
    // Doubles are compared exactly, so a scoped read has to do the same arithmetic on the same
    // inputs as the whole read.
    auto fields = [](const RecordLine& l) {
        return std::tuple(l.war, l.player_id, l.program_id, l.first_year, l.last_year, l.pitching,
                          l.pa_needed, l.outs_needed, l.batting, l.listed);
    };
    // The order of the two passes matters: fill_record_tops writes to the save and nothing undoes
    // it, so the pass without the kept counts has to come first.
    for (const bool counts_kept : {false, true}) {
        if (counts_kept) {
            // The kept counts reach only to the last closed year; the current season is still
            // being played.
            ASSERT_TRUE(fill_record_tops(db));
            EXPECT_EQ(db.one<std::int64_t>("SELECT through_year FROM record_tops_state"),
                      kLastYear);
        }
        for (const Case& c : cases) {
            // Names the pass and the scope in a failure message; a case without a year shows as 0.
            SCOPED_TRACE(::testing::Message() << counts_kept << " " << (c.year ? *c.year : 0) << " "
                                              << scope_word(c.scope) << " " << c.scope.id);
            auto whole = scope_season_lines(db, c.year, kStatsYear, Scope::national());
            auto scoped = scope_season_lines(db, c.year, kStatsYear, c.scope);
            ASSERT_TRUE(whole && scoped);
            std::vector<RecordLine> expected;
            // Filtering in place keeps the whole read's order, so the comparison by index below
            // also checks that the scoped read returns its lines in that order.
            for (const RecordLine& l : *whole)
                if (kept(c.scope, l.program_id)) expected.push_back(l);
            // The loop below indexes both lists by the same i, so a difference in length has to
            // stop the test.
            ASSERT_EQ(scoped->size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(fields((*scoped)[i]) == fields(expected[i])) << "line " << i;
        }
    }
    // The fixture has what the cases claim to cover: fielding valued, and a
    // player at two programs of one conference the same season.
    auto whole = scope_season_lines(db, std::nullopt, kStatsYear, Scope::national());
    ASSERT_TRUE(whole);
    EXPECT_TRUE(std::ranges::any_of(*whole, [](const RecordLine& l) {
        return l.player_id == 10 && l.program_id == 3 && l.war.fielding != 0.0;
    }));
    // 4.0 is two finished games at 2 PA each, so the games of last year were really counted.
    EXPECT_TRUE(std::ranges::any_of(*whole, [](const RecordLine& l) {
        return l.player_id == 10 && l.program_id == 3 && l.pa_needed == 4.0;
    }));
    EXPECT_TRUE(std::ranges::any_of(*whole, [](const RecordLine& l) {
        return l.player_id == 10 && l.program_id == 2 && l.war.fielding != 0.0;
    }));
}

// Asks the same question twice over one open save with a write in between. An answer held over
// from the first call would still say 8, while the new one is 20 + 1 + 2 = 23.
TEST(RecordBook, a_career_ranking_asked_again_follows_a_changed_season) {
    Db db = record_save();
    const auto career_hr = [&] {
        return shown(table_of(book_of(db, Span::career(), Scope::national()), "HR"));
    };
    EXPECT_EQ(career_hr(), (std::vector<Shown>{{10, 2, "2026–27", 8}, {11, 1, "2027", 3}}));
    exec_ok(db, "UPDATE player_seasons SET hr = 20 WHERE player_id = 10 AND year = 2026");
    EXPECT_EQ(career_hr(), (std::vector<Shown>{{10, 2, "2026–27", 23}, {11, 1, "2027", 3}}));
}

// Program 1 finished two games, so its hitters need 4 PA. Without the postseason game the need
// would be 2 and player 21, at 3 for 3, would lead; with the unplayed game counted it would be 6
// and player 20 would drop out as well.
TEST(RecordBook, season_rates_need_two_pa_per_finished_team_game_postseason_included) {
    Db db = test::stats_save();
    add_player(db, 20, 1, "C");
    add_player(db, 21, 1, "C");
    add_player(db, 22, 4, "C");
    add_player(db, 23, 4, "C");
    // Program 1: a regular-season and a postseason game finished, one still to play.
    const std::int64_t g1 = add_game(db, 1, 2, 1, 0);
    const std::int64_t g2 = add_game(db, 3, 1, 0, 1, 5, kStatsYear, "regional");
    // No scores are given, which leaves the game unfinished.
    add_game(db, 1, 3, std::nullopt, std::nullopt, 9);
    add_bat(db, {.game = g1, .player = 20, .program = 1, .pa = 2, .ab = 2, .h = 1});
    add_bat(db, {.game = g2, .player = 20, .program = 1, .pa = 2, .ab = 2, .h = 1});
    add_bat(db, {.game = g1, .player = 21, .program = 1, .pa = 3, .ab = 3, .h = 3});
    // Program 4 finished no game last year: one game's worth, 2 PA.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h) "
            "VALUES (22, 2026, 4, 1, 2, 2, 1), (23, 2026, 4, 1, 1, 1, 1)");
    // Player 20 has 2 + 2 = 4 PA, just enough, and 2 hits in 4 at-bats. Player 21 bats 1.000 but
    // stops at 3 PA.
    EXPECT_EQ(shown(table_of(book_of(db, Span::season(kStatsYear), Scope::national()), "AVG")),
              (std::vector<Shown>{{20, 1, "2027", 0.5}}));
    // With no finished game the need doesn't fall to 0: player 22 qualifies with 2 PA, and player
    // 23, a perfect 1 for 1, doesn't.
    EXPECT_EQ(shown(table_of(book_of(db, Span::season(kLastYear), Scope::national()), "AVG")),
              (std::vector<Shown>{{22, 4, "2026", 0.5}}));
    // A career asks 300 PA of every hitter.
    EXPECT_TRUE(table_of(book_of(db, Span::career(), Scope::national()), "AVG").rows.empty());
    // The counting table shows that the four careers were read, so the empty AVG table is due to
    // the limit and not to missing lines.
    EXPECT_EQ(table_of(book_of(db, Span::career(), Scope::national()), "H").rows.size(), 4u);
}

// The set of tables doesn't depend on the data: a statistic nobody has a value for still gets its
// table, so a reader can count on 18 and 12 for each kind of span.
TEST(RecordBook, an_empty_save_answers_every_table_with_no_rows) {
    Db db = test::stats_save();
    for (const Span span : {Span::season(kStatsYear), Span::best_seasons(), Span::career()}) {
        const RecordBook book = book_of(db, span, Scope::national());
        ASSERT_EQ(book.batting.size(), 18u);
        ASSERT_EQ(book.pitching.size(), 12u);
        for (const auto* side : {&book.batting, &book.pitching})
            for (const StatTable& t : *side)
                EXPECT_TRUE(t.rows.empty()) << t.stat;
    }
}

TEST(RecordBook, a_filter_builds_its_one_statistic_whole_or_nothing_on_the_wrong_side) {
    Db db = record_save();
    // Fifteen more seasons of one homer each join the four HR seasons record_save already holds,
    // giving 19 rows, well over the leaders' ten.
    for (std::int64_t p = 30; p < 45; ++p) {
        add_player(db, p, 3, "LF");
        exec_ok(db, fmt::format("INSERT INTO player_seasons (player_id, year, program_id, pa, ab, "
                                "h, hr) VALUES ({}, 2026, 3, 4, 4, 1, 1)",
                                p));
    }
    const RecordBook hr =
        book_of(db, Span::best_seasons(), Scope::national(), StatFilter{"HR", false});
    EXPECT_TRUE(hr.pitching.empty());
    ASSERT_EQ(hr.batting.size(), 1u);
    EXPECT_EQ(hr.batting[0].rows.size(), 19u);
    // Its first ten are the leaders' table.
    const RecordBook leaders = book_of(db, Span::best_seasons(), Scope::national());
    // Whole rows are compared, ranks included. The tenth place lies inside the tie at one homer,
    // so the filtered ranking and the leaders must order equal values alike.
    const std::vector<LeaderRow> first_ten(hr.batting[0].rows.begin(),
                                           hr.batting[0].rows.begin() + 10);
    EXPECT_EQ(first_ten, table_of(leaders, "HR").rows);

    // WAR exists on both sides and the filter's flag chooses the pitching one. Nobody in this save
    // has recorded an out, so the table is there but has no rows.
    const RecordBook war = book_of(db, Span::career(), Scope::national(), StatFilter{"WAR", true});
    EXPECT_TRUE(war.batting.empty());
    ASSERT_EQ(war.pitching.size(), 1u);
    EXPECT_TRUE(war.pitching[0].rows.empty());
    // A code on the wrong side or an unknown one is not an error at this level: the book comes
    // back fine, with no tables at all.
    for (const StatFilter& f : {StatFilter{"ERA", false}, StatFilter{"XYZ", true}}) {
        const RecordBook none = book_of(db, Span::career(), Scope::national(), f);
        EXPECT_TRUE(none.batting.empty() && none.pitching.empty()) << f.code;
    }
}

TEST(RecordBook, a_ranked_row_without_its_player_fails_the_request) {
    Db db = record_save();
    // With foreign keys switched off, the delete takes the player away and leaves his game lines
    // behind, which is the damage the test needs.
    exec_ok(db, "PRAGMA foreign_keys = 0");
    exec_ok(db, "DELETE FROM players WHERE id = 11");
    // Calls record_book itself, because book_of would record the expected refusal as a test
    // failure.
    const auto book =
        record_book(db, Span::season(kStatsYear), Scope::national(), kStatsYear, std::nullopt);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().text(), "save file is damaged: no player 11 of program 1");
}

// A long ranking reads its names in one go: the same rows and the same
// failure as the leaders' one question per row.
TEST(RecordBook, a_long_ranking_names_its_rows_as_the_leaders_do) {
    // The 2500 players 1000 to 3499 are spread over the four programs by id, with 1 to 7 homers
    // each. With the four seasons of record_save that makes 2504 rows.
    Db db = record_save();
    exec_ok(db,
            "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 3499) "
            "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
            "throws, hs_class, hometown, home_state, home_lat, home_lon) "
            "SELECT i, 1 + i % 4, 'rostered', 'Pat', 'No' || i, 'CF', 'R', 'R', 2025, 'Town', "
            "'ST', 0, 0 FROM n");
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, pa, ab, h, hr) "
            "SELECT id, 2026, program_id, 4, 4, 1, 1 + id % 7 FROM players WHERE id >= 1000");
    const RecordBook board =
        book_of(db, Span::best_seasons(), Scope::national(), StatFilter{"HR", false});
    ASSERT_EQ(board.batting.at(0).rows.size(), 2504u);
    const RecordBook leaders = book_of(db, Span::best_seasons(), Scope::national());
    EXPECT_EQ(
        std::vector<LeaderRow>(board.batting[0].rows.begin(), board.batting[0].rows.begin() + 10),
        table_of(leaders, "HR").rows);
    // The last row is the highest id among those with one homer, thus the largest multiple of 7 up
    // to 3499: 3493. Its program is 1 + 3493 % 4 = 2.
    const LeaderRow& last = board.batting[0].rows.back();
    EXPECT_EQ(std::tuple(last.name, last.position, last.school),
              std::tuple(std::string("Pat No3493"), Position::Center, std::string("School 02")));

    // A conference's long ranking names its rows as the nation's does.
    exec_ok(db,
            "WITH RECURSIVE n(i) AS (SELECT 5000 UNION ALL SELECT i + 1 FROM n WHERE i < 6999) "
            "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
            "throws, hs_class, hometown, home_state, home_lat, home_lon) "
            "SELECT i, 1 + i % 2, 'rostered', 'Lee', 'Far' || i, 'LF', 'R', 'R', 2025, 'Town', "
            "'ST', 0, 0 FROM n");
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, pa, ab, h, hr) "
            "SELECT id, 2026, program_id, 4, 4, 1, 1 + id % 5 FROM players WHERE id >= 5000");
    // Programs 1 and 2 are conference 1.
    auto named = [](const StatTable& t, bool conference_only) {
        // The rank is left out, since the nation's ranks also count rows from programs 3 and 4 and
        // so can't equal the conference's. Order, names and values must still agree.
        std::vector<std::tuple<std::int64_t, std::string, Position, std::string, double>> out;
        for (const LeaderRow& r : t.rows)
            if (!conference_only || r.program_id <= 2)
                out.emplace_back(r.player_id, r.name, r.position, r.school, r.value);
        return out;
    };
    const RecordBook nation =
        book_of(db, Span::best_seasons(), Scope::national(), StatFilter{"HR", false});
    const RecordBook conference =
        book_of(db, Span::best_seasons(), Scope::conference(1), StatFilter{"HR", false});
    // Conference 1 has 1250 of the first batch, the 2000 players added for programs 1 and 2, and
    // three lines of players 10 and 11: 3253 rows, so this ranking is long as well.
    ASSERT_GT(conference.batting.at(0).rows.size(), 3000u);
    EXPECT_EQ(named(conference.batting[0], false), named(nation.batting.at(0), true));

    exec_ok(db, "PRAGMA foreign_keys = 0");
    // Player 3000 played for program 1 + 3000 % 4 = 1, which lies in conference 1, so the national
    // and the conference ranking must both fail, and with the same words.
    exec_ok(db, "DELETE FROM players WHERE id = 3000");
    const auto gone = record_book(db, Span::best_seasons(), Scope::national(), kStatsYear,
                                  StatFilter{"HR", false});
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().text(), "save file is damaged: no player 3000 of program 1");
    const auto gone_here = record_book(db, Span::best_seasons(), Scope::conference(1), kStatsYear,
                                       StatFilter{"HR", false});
    ASSERT_FALSE(gone_here);
    EXPECT_EQ(gone_here.error().text(), "save file is damaged: no player 3000 of program 1");
    // Player 3000 is still gone, yet the bad position is what gets reported. Player 3001 also
    // ranks ahead of him, with 6 homers against 5. The stored code P is not accepted as the
    // position of a ranked row.
    exec_ok(db, "UPDATE players SET position = 'P' WHERE id = 3001");
    const auto damaged = record_book(db, Span::best_seasons(), Scope::national(), kStatsYear,
                                     StatFilter{"HR", false});
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().text(), "save file is damaged: unknown position: P");
}

TEST(RecordBook, a_long_ranking_names_players_whose_ids_lie_far_apart) {
    Db db = record_save();
    // The ids are multiples of 1000000007 and soon pass 32 bits, with huge gaps between them, so a
    // lookup that walked or sized a table by the id range would not be workable.
    exec_ok(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "INSERT INTO players (id, program_id, status, first_name, last_name, position, bats, "
            "throws, hs_class, hometown, home_state, home_lat, home_lon) "
            "SELECT i * 1000000007, 1 + i % 4, 'rostered', 'Pat', 'No' || i, 'CF', 'R', 'R', "
            "2025, 'Town', 'ST', 0, 0 FROM n");
    // The condition keeps out players 10 and 11, who already have their own seasons; only the 2500
    // new players get a row.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, pa, ab, h, hr) "
            "SELECT id, 2026, program_id, 4, 4, 1, 1 + id % 7 FROM players WHERE id > 1000");
    const RecordBook board =
        book_of(db, Span::best_seasons(), Scope::national(), StatFilter{"HR", false});
    ASSERT_EQ(board.batting.at(0).rows.size(), 2504u);
    for (const LeaderRow& r : board.batting[0].rows) {
        // Skips the rows of players 10 and 11, whose names don't follow the pattern.
        if (r.player_id < 1000000007) continue;
        // Dividing the id by the same factor gives back i exactly, and with it the name the player
        // must carry, so a name attached to the wrong row is caught on that row.
        EXPECT_EQ(std::tuple(r.name, r.position),
                  std::tuple("Pat No" + std::to_string(r.player_id / 1000000007), Position::Center))
            << r.player_id;
    }
}

TEST(RecordBook, a_stored_position_that_is_none_is_a_damaged_save) {
    Db db = record_save();
    // One bad position among the ranked players fails the request as a whole; the row is not
    // dropped or shown without a position.
    exec_ok(db, "UPDATE players SET position = 'XX' WHERE id = 10");
    const auto book = record_book(db, Span::career(), Scope::national(), kStatsYear, std::nullopt);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().text(), "save file is damaged: unknown position: XX");
}

TEST(RecordBook, leaders_json_keys_in_order) {
    Db db = record_save();
    const RecordBook book = book_of(db, Span::career(), Scope::program(3), StatFilter{"HR", false});
    // The text is compared in full, so key order is part of the contract. The value stays a double
    // even for a count and is written 5.0, and the side without tables is an empty list, not a
    // missing key. The school is that of the season's program 3, though the player is registered
    // at program 2.
    EXPECT_EQ(
        json::write(leaders_json(book)),
        R"({"batting":[{"stat":"HR","title":"Home runs","format":"count","rows":[)"
        R"({"rank":1,"pa":100,"outs":0,"player_id":10,"name":"Ann Able","position":"SS",)"
        R"("program_id":3,"school":"School 03","years":"2026","value":5.0}]}],"pitching":[]})");
}

// The listed positions of exactly the players asked, whether their ids lie
// close together (their stretch of the register is read) or far apart,
// asked in any order, some not in the register at all.
TEST(RecordBook, listed_positions_are_those_of_the_players_asked) {
    Db db = test::stats_save();
    // Ids 4, 7 and 8 are left out on purpose, so that asks can name players who don't exist, both
    // between known ids and past them.
    const std::map<std::int64_t, std::string> register_of = {
        {1, "C"}, {2, "SS"}, {3, "P"}, {5, "CF"}, {6, "1B"}, {1000, "LF"}, {5000, "2B"}};
    for (const auto& [id, position] : register_of)
        test::add_player(db, id, 1, position);
    // The asks cover close ids out of order, a wide gap, an unknown id among known ones, only
    // unknown ids, and an empty ask, which must give an empty map and not an error.
    const std::vector<std::vector<std::int64_t>> asks = {
        {3, 1, 2}, {1, 3}, {6, 5, 4, 3, 2, 1}, {1, 5000}, {2, 4, 1000}, {5000}, {7, 8}, {}};
    for (const std::vector<std::int64_t>& ask : asks) {
        std::map<std::int64_t, std::string> expected;
        for (const std::int64_t id : ask)
            if (register_of.contains(id)) expected.emplace(id, register_of.at(id));
        const auto got = record_book_detail::listed_positions(db, std::span(ask));
        ASSERT_TRUE(got) << test::error_text(got);
        EXPECT_EQ(*got, expected) << ::testing::PrintToString(ask);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
