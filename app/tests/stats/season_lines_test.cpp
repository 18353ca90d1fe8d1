// Season lines, fielding lines and league baselines read from frozen season
// totals and live from the open year's box lines.
#include "stats/season_lines.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "lib/save_cache.hpp"
#include "stats/open_year_sums.hpp"
#include "store/save_db.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/in_transaction.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::Bat;
using test::kStatsYear;
using test::Pitch;

// Checks how player lines, fielding lines and league baselines are put together from two sources:
// totals frozen in the save for closed years, and sums over the box lines of the year still open.
// Most tests start from two_seasons(), which holds one year of each kind, and then change rows by
// SQL to move a year from one source to the other or to upset something kept. A single
// player_seasons row for a year is enough to close it here. Shortcuts such as kept sums,
// remembered totals and narrow filters are checked by comparing them with the plain, full read of
// the same save.
constexpr std::int64_t kClosedYear = kStatsYear - 1;

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it. A failed statement is therefore reported with its SQL, but the caller's
// next lines still run.
void exec_ok(Db& db, std::string_view sql) {
    auto r = db.exec(sql);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

// Last year closed with two frozen lines and fielding rows; this year open
// with box lines: player 10 batted for program 1 in two games, 11 pitched
// only, 12 played for both programs.
Db two_seasons() {
    // The SQL below writes the years as the literals 2026 and 2027, while the checks use
    // kClosedYear and kStatsYear. The two must stay in step: if kStatsYear moved, the literals
    // here and in the tests would have to move with it.
    Db db = test::stats_save();
    add_player(db, 10, 1, "SS");
    add_player(db, 11, 1, "RP");
    add_player(db, 12, 2, "CF");
    // Runs are stored in thousandths: p_def 1500 is read back as 1.5 runs, which over 150 outs
    // gives the 0.01 defence per out checked in the baselines. Only player 10 has plate
    // appearances and only player 11 has outs, so the league sums of this year can be worked out
    // from one row each.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, hr, p_g, "
            "p_outs, p_r, p_def) VALUES (10, 2026, 1, 50, 200, 180, 60, 9, 0, 0, 0, 0), "
            "(11, 2026, 1, 0, 0, 0, 0, 0, 20, 150, 20, 1500)");
    // Player 10 is the only shortstop of the closed year, so his 3000 (3 runs) over 300 outs is
    // also that year's average at the position. The second row gives him another position with
    // fewer games, which makes the order of lines within a year visible.
    exec_ok(db,
            "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, po, "
            "a, e, oaa, fld, rng, arm, frm) VALUES "
            "(10, 2026, 1, 'SS', 40, 160, 300, 50, 90, 5, 2500, 3000, 2000, 1000, 0), "
            "(10, 2026, 1, '2B', 10, 40, 80, 20, 20, 1, -500, -250, -250, 0, 0)");
    const std::int64_t g1 = add_game(db, 1, 2, 5, 3);
    const std::int64_t g2 = add_game(db, 2, 1, 1, 4, 2);
    add_bat(db, {.game = g1,
                 .player = 10,
                 .program = 1,
                 .position = "SS",
                 .pa = 4,
                 .ab = 4,
                 .h = 2,
                 .hr = 1,
                 .fo = 27,
                 .po = 2,
                 .a = 4,
                 .oaa = 500,
                 .fld = 700});
    add_bat(db, {.game = g2,
                 .player = 10,
                 .program = 1,
                 .position = "SS",
                 .pa = 5,
                 .ab = 3,
                 .h = 1,
                 .bb = 2,
                 .fo = 27,
                 .po = 1,
                 .a = 3,
                 .e = 1,
                 .oaa = -250,
                 .fld = -100});
    // The line with seq 0 is the one that counts as a start. The relief line after it has seq 1,
    // so the two together give two games, one start and 27 + 3 = 30 outs, with the win and the
    // save taken from the two decisions.
    add_pitch(db, {.game = g1,
                   .player = 11,
                   .program = 1,
                   .seq = 0,
                   .outs = 27,
                   .h = 5,
                   .r = 3,
                   .er = 2,
                   .so = 9,
                   .decision = "W",
                   .def = 1250});
    add_pitch(db, {.game = g2, .player = 11, .program = 1, .seq = 1, .outs = 3, .decision = "S"});
    add_bat(db, {.game = g1,
                 .player = 12,
                 .program = 2,
                 .position = "CF",
                 .pa = 4,
                 .ab = 4,
                 .h = 1,
                 .fo = 27});
    // Player 12 changes program between the two games, so his year must come out as two lines
    // rather than one sum. The DH appearance has no fielding figures, yet it still makes a
    // fielding line of its own, which the counts in the filter test rely on.
    add_bat(db, {.game = g2, .player = 12, .program = 1, .position = "DH", .pa = 3, .ab = 3});
    return db;
}

std::vector<SeasonLine> lines_of(Db& db, std::optional<std::int64_t> year) {
    auto lines = season_lines(db, year, kStatsYear);
    // A failed read is recorded here and turned into an empty list, so a caller that goes on to
    // check the size stops there instead of indexing into missing lines.
    EXPECT_TRUE(lines) << test::error_text(lines);
    return lines ? *lines : std::vector<SeasonLine>{};
}

TEST(SeasonLines, a_new_save_has_one_empty_baseline_and_no_lines) {
    Db db = test::stats_save();
    EXPECT_FALSE(*season_closed(db, kStatsYear));
    EXPECT_TRUE(lines_of(db, std::nullopt).empty());
    // The open year gets a baseline even when nothing has been played, so callers can look it up
    // in a new save. It equals what league_context makes of three empty sums.
    const LeagueContexts contexts = *league_totals(db, kStatsYear);
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts.begin()->first, kStatsYear);
    EXPECT_EQ(contexts.begin()->second, league_context({}, {}, {}));
}

TEST(SeasonLines, stored_years_then_the_open_years_live_lines) {
    Db db = two_seasons();
    EXPECT_TRUE(*season_closed(db, kClosedYear));
    EXPECT_FALSE(*season_closed(db, kStatsYear));

    const std::vector<SeasonLine> past = lines_of(db, kClosedYear);
    ASSERT_EQ(past.size(), 2u);
    for (const SeasonLine& l : past)
        EXPECT_EQ(l.year, kClosedYear);

    const std::vector<SeasonLine> open = lines_of(db, kStatsYear);
    ASSERT_EQ(open.size(), 4u);
    // (player, program) order: 10 at 1, 11 at 1, 12 at 1, 12 at 2.
    const std::pair<std::int64_t, std::int64_t> keys[] = {{10, 1}, {11, 1}, {12, 1}, {12, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::pair(open[i].player_id, open[i].program_id), keys[i]) << i;
        EXPECT_EQ(open[i].year, kStatsYear);
    }
    // Sums of the two games: 4 + 5 plate appearances, 4 + 3 at bats, 2 + 1 hits, one home run and
    // two walks.
    EXPECT_EQ(open[0].batting, (BattingTotals{.g = 2, .pa = 9, .ab = 7, .h = 3, .hr = 1, .bb = 2}));
    EXPECT_EQ(open[0].pitching, PitchingTotals{});
    // A pitcher who never batted: zero batting, two appearances, one start.
    EXPECT_EQ(open[1].batting, BattingTotals{});
    EXPECT_EQ(open[1].pitching, (PitchingTotals{.g = 2,
                                                .gs = 1,
                                                .w = 1,
                                                .sv = 1,
                                                .outs = 30,
                                                .h = 5,
                                                .r = 3,
                                                .er = 2,
                                                .so = 9,
                                                .def = 1.25}));
    EXPECT_EQ(open[2].batting.g, 1u);
    EXPECT_EQ(open[3].batting.pa, 4u);

    // A missing year means all years: two frozen lines come first, then the four live ones, so
    // index 2 is the first line of the open year.
    const std::vector<SeasonLine> every = lines_of(db, std::nullopt);
    ASSERT_EQ(every.size(), 6u);
    EXPECT_EQ(every[0].year, kClosedYear);
    EXPECT_EQ(every[1].year, kClosedYear);
    EXPECT_EQ(every[2], open[0]);
}

TEST(SeasonLines, a_closed_open_year_reads_only_its_frozen_totals) {
    Db db = two_seasons();
    // This one row closes 2027. Its 9 plate appearances equal player 10's live sum, so it is the
    // line count that shows the source: box lines would give four lines, the frozen table gives
    // one. Over all years that makes 2 + 1 = 3.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, g, pa) "
            "VALUES (10, 2027, 1, 2, 9)");
    const std::vector<SeasonLine> open = lines_of(db, kStatsYear);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].batting.pa, 9u);
    EXPECT_EQ(lines_of(db, std::nullopt).size(), 3u);
}

TEST(SeasonLines, a_negative_batting_count_fails_as_a_damaged_save) {
    Db db = two_seasons();
    // One bad count fails the whole read, though player 11's row of the same year is sound. The
    // error is of the Damaged kind, so callers can tell a broken save from other failures.
    exec_ok(db, "UPDATE player_seasons SET hr = -1 WHERE player_id = 10");
    auto lines = season_lines(db, kClosedYear, kStatsYear);
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error().kind, ErrorKind::Damaged);
}

TEST(FieldingLines, stored_rows_by_year_then_live_rows_by_games) {
    Db db = two_seasons();
    const LeagueContexts contexts = *league_totals(db, kStatsYear);
    const FieldingByPlayer mine =
        *fielding_lines(db, FieldingFilter::player(10), kStatsYear, contexts);
    ASSERT_EQ(mine.size(), 1u);
    const std::vector<FieldingLine>& lines = mine.at(10);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::tuple(lines[0].year, lines[0].position, lines[0].g),
              std::tuple(kClosedYear, Position::Short, 40u));
    EXPECT_EQ(std::tuple(lines[1].year, lines[1].position, lines[1].g),
              std::tuple(kClosedYear, Position::Second, 10u));
    // Stored lines come first, with the 40 games at shortstop ahead of the 10 at second, so the
    // live line is last. It adds up both box lines: 27 + 27 = 54 outs, 2 + 1 putouts, 4 + 3
    // assists. Its runs are sums of thousandths: 500 - 250 gives 0.25 and 700 - 100 gives 0.6.
    const FieldingLine& live = lines[2];
    EXPECT_EQ(std::tuple(live.year, live.program_id, live.position, live.g, live.pa, live.outs,
                         live.po, live.a, live.e),
              std::tuple(kStatsYear, 1, Position::Short, 2u, 9u, 54u, 3u, 7u, 1u));
    EXPECT_DOUBLE_EQ(live.raw.runs.oaa, 0.25);
    EXPECT_DOUBLE_EQ(live.raw.runs.fld, 0.6);

    // Against the average shortstop of each year: last year's 3 runs over
    // 300 outs; this year he is the only shortstop, so the average is his own.
    const FieldingRuns& ss_2026 = contexts.at(kClosedYear).position_avg[index_of(Position::Short)];
    EXPECT_DOUBLE_EQ(ss_2026.fld, 3.0 / 300);
    // The above figure is the player's own runs less what the average fielder would have in the
    // same outs: 3.0 - 300 × 0.01 = 0. The live line works the same way with 0.6 runs over 54
    // outs, where dividing and multiplying back may leave a rounding remainder, hence the
    // tolerance.
    EXPECT_DOUBLE_EQ(lines[0].above.fld, 3.0 - 300 * ss_2026.fld);
    EXPECT_NEAR(live.above.fld, 0.0, 1e-12);  // the only shortstop is the average

    // No baselines: the raw figures.
    const FieldingByPlayer raw = *fielding_lines(db, FieldingFilter::player(10), kStatsYear, {});
    EXPECT_EQ(raw.at(10)[2].above, raw.at(10)[2].raw.runs);
}

// The open year's sums read, then kept as a save keeps them as it closes.
Result<void> keep_afresh(Db& db) {
    // The order matters: keep_open_year_sums is given only the connection, so the sums have to be
    // handed to that connection first. If reading them fails, TP_TRY returns the error before
    // anything is handed over or kept.
    hand_open_year_sums(db, kStatsYear, TP_TRY(open_year_sums(db, kStatsYear)));
    return keep_open_year_sums(db);
}

// The open year's lines summed a game at a time and kept between reads
// answer what summing every box line answers, also once games are added.
TEST(OpenYearLines, games_added_between_reads_answer_the_whole_sums) {
    Db db = two_seasons();
    // The baselines are computed again on each call, because an added game moves the position
    // averages and with them the above figures of fielding lines. Both sides of the comparison get
    // the same baselines, so a difference can come only from the lines. The label tells which step
    // failed, since the assertions inside leave only the lambda.
    auto expect_whole = [&](std::string_view when) {
        const LeagueContexts contexts = *league_totals(db, kStatsYear);
        auto got = open_year_lines(db, kStatsYear, contexts);
        ASSERT_TRUE(got) << test::error_text(got);
        EXPECT_EQ(got->lines, lines_of(db, kStatsYear)) << when;
        EXPECT_EQ(got->fielding,
                  *fielding_lines(db, FieldingFilter::of_year(kStatsYear), kStatsYear, contexts))
            << when;
    };
    expect_whole("first read");
    add_player(db, 13, 2, "C");
    // The added game touches the sums in different ways: player 12 and pitcher 11 add to lines
    // they already have, while player 13 appears for the first time. The negative def checks that
    // a sum can also go down, from 1250 to 500 thousandths.
    const std::int64_t g3 = add_game(db, 1, 2, 2, 1);
    add_bat(db, {.game = g3, .player = 12, .program = 2, .position = "CF", .pa = 4, .ab = 3});
    add_bat(db, {.game = g3, .player = 13, .program = 2, .position = "C", .pa = 2, .ab = 2});
    add_pitch(db, {.game = g3, .player = 11, .program = 1, .outs = 27, .so = 4, .def = -750});
    expect_whole("a game added");

    // Kept in the save as a closing save keeps them, then read by a fresh connection,
    // also with a game played since; kept sums that are cut short, of
    // another year or not sums at all are passed over.
    ASSERT_TRUE(keep_afresh(db));
    EXPECT_EQ(*db.one<std::int64_t>("SELECT games FROM open_year_sums"), 3);
    // Clearing the cache makes this connection forget the sums it holds, as a newly opened one
    // would have none. Without it the next read could be answered from memory and the kept row
    // would go untested.
    save_cache(db).clear();
    expect_whole("kept, then reopened");
    // The kept row covers three games, so the read after the clear has to bring in this fourth one
    // as well.
    const std::int64_t g4 = add_game(db, 2, 1, 3, 2);
    add_bat(db,
            {.game = g4, .player = 13, .program = 2, .position = "C", .pa = 5, .ab = 4, .h = 2});
    save_cache(db).clear();
    expect_whole("kept, then a game added");
    for (const char* damage : {"UPDATE open_year_sums SET sums = substr(sums, 1, 9)",
                               "UPDATE open_year_sums SET sums = X'02050300'",
                               "UPDATE open_year_sums SET year = year - 1, games = 9"}) {
        // Each kind of damage is undone before the next, so each one starts from the intact kept
        // row. ROLLBACK TO undoes the changes but leaves the savepoint open, which is why RELEASE
        // has to follow. The cache is cleared after the damage, so that the altered row is what
        // the read meets.
        exec_ok(db, "SAVEPOINT damage");
        exec_ok(db, damage);
        save_cache(db).clear();
        expect_whole(damage);
        exec_ok(db, "ROLLBACK TO damage; RELEASE damage");
    }
    // Sums of another stored form are passed over, even bytes that would
    // read whole as this form: here those kept where a line shows more hits.
    {
        // The copy gets three more hits on the newest game's batting line, and sums are kept from
        // it. Those bytes are well formed, and their game and line counts match this save, so only
        // the format value gives a reason to pass them over. If they were used, player 13 would
        // show three hits too many and the comparison would fail.
        auto other = db.backup_to_memory();
        ASSERT_TRUE(other) << test::error_text(other);
        exec_ok(*other,
                "UPDATE batting_lines SET h = h + 3 WHERE game_id = ("
                "SELECT MAX(game_id) FROM batting_lines)");
        ASSERT_TRUE(keep_afresh(*other));
        using Row = std::tuple<std::int64_t, std::int64_t, std::vector<std::uint8_t>>;
        const auto row = other->one<Row>("SELECT games, lines, sums FROM open_year_sums");
        ASSERT_TRUE(row) << test::error_text(row);
        exec_ok(db, "SAVEPOINT damage");
        const auto& [games, lines, bytes] = *row;
        ASSERT_TRUE(
            db.execute("UPDATE open_year_sums SET games = ?1, lines = ?2, sums = ?3, format = 2",
                       games, lines, bytes));
        save_cache(db).clear();
        expect_whole("sums of another form");
        exec_ok(db, "ROLLBACK TO damage; RELEASE damage");
    }

    // Lines of an earlier game gone (as no play removes them): summed afresh.
    exec_ok(db, "DELETE FROM batting_lines WHERE game_id = (SELECT MIN(id) FROM games)");
    exec_ok(db, "DELETE FROM pitching_lines WHERE game_id = (SELECT MIN(id) FROM games)");
    expect_whole("a game's lines gone");
    // The row kept earlier still includes the game whose lines are now gone. This read therefore
    // checks that stored sums are passed over in that case, just as the read before it did for
    // sums held in memory.
    save_cache(db).clear();
    expect_whole("a game's lines gone, reopened");

    // Games not played among those that were, one with pitching lines
    // alone, and a game of last year with lines among this year's games.
    add_game(db, 1, 2, std::nullopt, std::nullopt, 2);
    const std::int64_t g5 = add_game(db, 2, 1, 0, 1, 2);
    add_pitch(db, {.game = g5, .player = 11, .program = 1, .outs = 3});
    // This game is entered between games of the open year but belongs to the closed one, so its
    // batting line must not reach the open year's sums. An unplayed game on either side checks
    // that games without lines do not disturb the adding up.
    const std::int64_t last_year = add_game(db, 1, 2, 1, 0, 9, kClosedYear);
    add_bat(db, {.game = last_year, .player = 12, .program = 2, .position = "CF", .pa = 1});
    add_game(db, 2, 1, std::nullopt, std::nullopt, 3);
    expect_whole("games between without lines or with pitching alone");
    ASSERT_TRUE(keep_afresh(db));
    save_cache(db).clear();
    expect_whole("games between without lines or with pitching alone, kept");

    // Once the season closes nothing is kept for it.
    exec_ok(db, "INSERT INTO player_seasons (player_id, year, program_id) VALUES (10, 2027, 1)");
    ASSERT_TRUE(keep_afresh(db));
    EXPECT_FALSE(*db.one<bool>("SELECT EXISTS (SELECT 1 FROM open_year_sums)"));
}

TEST(FieldingLines, filters_decide_whether_the_live_year_is_read) {
    Db db = two_seasons();
    // Only the number of lines matters here, so no baselines are passed. Across all years the
    // count is two stored lines plus three live ones, five in all.
    auto count = [&](const FieldingFilter& f) {
        std::size_t n = 0;
        const FieldingByPlayer found = *fielding_lines(db, f, kStatsYear, {});
        for (const auto& [player, lines] : found)
            n += lines.size();
        return n;
    };
    EXPECT_EQ(count(FieldingFilter::of_year(kClosedYear)), 2u);
    // The open year: live rows only (12 played CF for 2 and DH for 1).
    EXPECT_EQ(count(FieldingFilter::of_year(kStatsYear)), 3u);
    EXPECT_EQ(count(FieldingFilter::program_year(2, kStatsYear)), 1u);
    EXPECT_EQ(count(FieldingFilter::all()), 5u);

    // Once the year closes, its box lines are not read again.
    exec_ok(db, "INSERT INTO player_seasons (player_id, year, program_id) VALUES (10, 2027, 1)");
    // The year is now read from player_fielding alone, which has no 2027 rows, so the count falls
    // from three to zero.
    EXPECT_EQ(count(FieldingFilter::of_year(kStatsYear)), 0u);
}

// Each kind of filter reads its own statement; each must give exactly the
// lines of the whole read that it names, in the same order.
TEST(FieldingLines, every_filter_reads_the_lines_it_names_of_the_whole) {
    Db db = two_seasons();
    // These rows spread players 10, 11 and 12 over more years, programs and positions, so that a
    // filter by player, program or year has lines to leave out as well as lines to find.
    exec_ok(db,
            "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs) "
            "VALUES (10, 2025, 2, 'SS', 30, 100, 200), (12, 2025, 2, 'CF', 45, 180, 390), "
            "(12, 2026, 1, 'LF', 12, 40, 90), (11, 2025, 1, '1B', 3, 10, 9)");
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, Position, std::uint32_t>;
    auto keys = [&](const FieldingFilter& f) {
        std::vector<Key> out;
        const FieldingByPlayer found = *fielding_lines(db, f, kStatsYear, {});
        for (const auto& [player, lines] : found)
            for (const FieldingLine& l : lines)
                if ((!f.player_id || player == *f.player_id) &&
                    (!f.program_id || l.program_id == *f.program_id) &&
                    (!f.year || l.year == *f.year))
                    out.emplace_back(player, l.year, l.program_id, l.position, l.g);
        return out;
    };
    // The braced filters give player, program and year in that order, with nullopt for a part that
    // is not restricted. They cover combinations for which the named constructors are not used
    // here, such as a player within one program or a program over all years.
    const std::vector<FieldingFilter> filters = {
        FieldingFilter::player(10),
        FieldingFilter::player(12),
        {10, std::nullopt, kClosedYear},
        {12, 2, std::nullopt},
        {12, std::nullopt, kStatsYear},
        FieldingFilter::of_year(2025),
        FieldingFilter::of_year(kClosedYear),
        FieldingFilter::of_year(kStatsYear),
        FieldingFilter::program_year(2, 2025),
        {std::nullopt, 1, std::nullopt},
    };
    const FieldingFilter all = FieldingFilter::all();
    for (const FieldingFilter& f : filters) {
        // The expected lines come from the unrestricted read, narrowed here by hand. Its order is
        // kept, so the comparison also covers the order of lines.
        const std::vector<Key> whole = [&] {
            std::vector<Key> out;
            for (const Key& k : keys(all))
                if ((!f.player_id || std::get<0>(k) == *f.player_id) &&
                    (!f.program_id || std::get<2>(k) == *f.program_id) &&
                    (!f.year || std::get<1>(k) == *f.year))
                    out.push_back(k);
            return out;
        }();
        // Two empty lists would compare equal and prove nothing, so each filter has to name at
        // least one line. A printed -1 stands for a part the filter leaves open.
        EXPECT_FALSE(whole.empty()) << f.player_id.value_or(-1) << " " << f.year.value_or(-1);
        EXPECT_EQ(keys(f), whole) << f.player_id.value_or(-1) << " " << f.program_id.value_or(-1)
                                  << " " << f.year.value_or(-1);
    }
}

TEST(FieldingLines, a_list_of_players_reads_what_each_ones_own_filter_reads) {
    Db db = two_seasons();
    const LeagueContexts contexts = *league_totals(db, kStatsYear);
    auto own = [&](const std::vector<std::int64_t>& players) {
        FieldingByPlayer out;
        for (const std::int64_t p : players) {
            FieldingByPlayer one =
                *fielding_lines(db, FieldingFilter::player(p), kStatsYear, contexts);
            // Each read holds lines of one player only, so merging the maps brings no clash of
            // keys as long as a list names nobody twice.
            out.merge(one);
        }
        return out;
    };
    // 10 has stored and live rows, 12 two live positions, 11 none, 99 is nobody.
    const std::vector<std::vector<std::int64_t>> lists = {{}, {10}, {12, 10}, {10, 11, 12, 99}};
    // The open case has to run first, because the row that closes the year is not taken out again.
    // The baselines were computed while the year was open; both reads get the same ones, so they
    // still compare fairly after the close.
    for (const bool closed : {false, true}) {
        if (closed)
            exec_ok(
                db,
                "INSERT INTO player_seasons (player_id, year, program_id) VALUES (10, 2027, 1)");
        for (const auto& players : lists) {
            const FieldingByPlayer read =
                *players_fielding_lines(db, players, kStatsYear, contexts);
            EXPECT_EQ(read, own(players)) << players.size() << " players, closed " << closed;
        }
    }
}

TEST(FieldingLines, a_stored_position_that_is_no_position_is_a_damaged_save) {
    Db db = two_seasons();
    // Only one of the stored rows is altered, yet the read of all lines fails, and the message
    // names the value that was not recognised.
    exec_ok(db, "UPDATE player_fielding SET position = 'XX' WHERE position = '2B'");
    auto lines = fielding_lines(db, FieldingFilter::all(), kStatsYear, {});
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error().text(), "save file is damaged: unknown position: XX");
}

TEST(LeagueTotals, closed_years_from_frozen_totals_and_the_open_year_live) {
    Db db = two_seasons();
    // A year with fielding rows and no season rows still gets baselines.
    exec_ok(db,
            "INSERT INTO player_fielding (player_id, year, program_id, position, outs, fld) "
            "VALUES (12, 2020, 2, 'CF', 100, 500)");
    const LeagueContexts contexts = *league_totals(db, kStatsYear);
    ASSERT_EQ(contexts.size(), 3u);

    const LeagueContext& past = contexts.at(kClosedYear);
    // 20 runs in 150 outs; defence 1.5 runs.
    EXPECT_DOUBLE_EQ(past.ra9, 27.0 * 20 / 150);
    EXPECT_DOUBLE_EQ(past.def_per_out, 0.01);
    EXPECT_DOUBLE_EQ(past.run_scale, (20.0 / 200) / 0.1645);

    const LeagueContext& open = contexts.at(kStatsYear);
    // 3 runs in 30 outs; 16 plate appearances.
    EXPECT_DOUBLE_EQ(open.ra9, 27.0 * 3 / 30);
    EXPECT_DOUBLE_EQ(open.def_per_out, 1.25 / 30);
    EXPECT_DOUBLE_EQ(open.lw_per_pa, lw_runs({.pa = 16, .ab = 14, .h = 4, .hr = 1, .bb = 2}) / 16);
    // Player 12's centre field without a fielding run is the average.
    EXPECT_EQ(open.position_avg[index_of(Position::Center)], FieldingRuns{});

    const LeagueContext& old = contexts.at(2020);
    // With no pitching outs there is nothing to divide by, so ra9 takes the fixed value 6.0. The
    // position average still comes from the fielding row: 500 thousandths over 100 outs is 0.005.
    EXPECT_EQ(old.ra9, 6.0);
    EXPECT_DOUBLE_EQ(old.position_avg[index_of(Position::Center)].fld, 0.005);
}

TEST(LeagueTotals, kept_sums_read_as_the_lines_they_came_from_and_unkept_years_still_count) {
    Db db = two_seasons();
    exec_ok(db,
            "INSERT INTO player_fielding (player_id, year, program_id, position, outs, fld) "
            "VALUES (12, 2020, 2, 'CF', 100, 500)");
    // Read before anything is kept, so these totals come from the lines themselves and serve as
    // the measure for the read from kept sums below.
    const LeagueContexts summed = *league_totals(db, kStatsYear);
    ASSERT_TRUE(test::in_transaction(db, keep_league_sums));
    // The open year is kept in neither table, since its lines can still change. The year 2020 has
    // fielding rows only, so it appears among the fielding sums but not among the season sums.
    EXPECT_EQ(*db.all<std::int64_t>("SELECT year FROM league_year_sums"),
              std::vector<std::int64_t>{kClosedYear});
    EXPECT_EQ(*db.all<std::int64_t>("SELECT DISTINCT year FROM league_fielding_sums ORDER BY year"),
              (std::vector<std::int64_t>{2020, kClosedYear}));
    EXPECT_EQ(*league_totals(db, kStatsYear), summed);

    // Kept sums are what the baselines read, and keeping again adds nothing.
    exec_ok(db, "UPDATE league_year_sums SET p_r = 2 * p_r");
    EXPECT_DOUBLE_EQ(league_totals(db, kStatsYear)->at(kClosedYear).ra9, 27.0 * 40 / 150);
    const std::int64_t before = db.total_changes();
    ASSERT_TRUE(test::in_transaction(db, keep_league_sums));
    EXPECT_EQ(db.total_changes(), before);

    // A closed year with no kept sums is summed from its lines, then kept.
    exec_ok(db,
            "INSERT INTO player_seasons (player_id, year, program_id, p_g, p_outs, p_r) "
            "VALUES (11, 2025, 1, 10, 90, 5)");
    // 2025 is not kept yet while 2026 is, so one call has to combine both sources. The result, 27
    // × 5 / 90 = 1.5, must be the same before and after the year is kept.
    EXPECT_DOUBLE_EQ(league_totals(db, kStatsYear)->at(2025).ra9, 27.0 * 5 / 90);
    ASSERT_TRUE(test::in_transaction(db, keep_league_sums));
    EXPECT_EQ(*db.all<std::int64_t>("SELECT year FROM league_year_sums ORDER BY year"),
              (std::vector<std::int64_t>{2025, kClosedYear}));
    EXPECT_DOUBLE_EQ(league_totals(db, kStatsYear)->at(2025).ra9, 27.0 * 5 / 90);
}

TEST(LeagueTotals, remembered_only_while_nothing_changes) {
    Db db = two_seasons();
    auto recent = [&] {
        auto c = recent_league_totals(db, kStatsYear);
        EXPECT_TRUE(c) << test::error_text(c);
        return c ? c->at(kStatsYear) : LeagueContext{};
    };
    const LeagueContext before = recent();
    EXPECT_EQ(before, league_totals(db, kStatsYear)->at(kStatsYear));
    EXPECT_EQ(recent(), before);

    // A run more through this connection.
    exec_ok(db, "UPDATE pitching_lines SET r = r + 1 WHERE seq = 0");
    ASSERT_TRUE(test::recount_box_totals(db));
    const LeagueContext after = recent();
    EXPECT_NE(after.ra9, before.ra9);
    EXPECT_EQ(after, league_totals(db, kStatsYear)->at(kStatsYear));

    // Inside a transaction it reads afresh and remembers nothing that a
    // rollback takes away.
    exec_ok(db, "BEGIN; UPDATE pitching_lines SET r = r + 5 WHERE seq = 0");
    ASSERT_TRUE(test::recount_box_totals(db));
    EXPECT_NE(recent().ra9, after.ra9);
    exec_ok(db, "ROLLBACK");
    EXPECT_EQ(recent(), after);
}

TEST(LeagueTotals, a_change_committed_by_another_connection_is_seen) {
    test::ScratchDir dir;
    // The save is a file on disk because a second connection has to open the same one. It is
    // brought to the newest schema, then given by hand the conference, programs and player that
    // the game needs.
    Db db =
        test::save_at_version(dir.file("two.sqlite"), static_cast<int>(migration_scripts().size()));
    test::insert_game_row(db, 11, kStatsYear, "regular_season");
    exec_ok(db,
            "INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA'); "
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, lon, "
            "prestige, roster_limit) VALUES (1, 1, 'A', 'B', 'C', 'D', 0, 0, 1, 1), "
            "(2, 1, 'E', 'F', 'G', 'H', 0, 0, 1, 1)");
    add_player(db, 11, 1, "SP");
    const std::int64_t g = add_game(db, 1, 2);
    add_pitch(db, {.game = g, .player = 11, .program = 1, .outs = 27, .r = 2});
    const double ra9 = recent_league_totals(db, kStatsYear)->at(kStatsYear).ra9;
    EXPECT_DOUBLE_EQ(ra9, 2.0);

    Db other = *Db::open(dir.file("two.sqlite"), OpenMode::ReadWrite);
    // The first connection stays open and changes nothing itself, so what it remembers must also
    // give way to a commit made elsewhere. Over 27 outs ra9 equals the runs allowed, hence 2.0
    // before and 4.0 after.
    exec_ok(other, "UPDATE pitching_lines SET r = 4");
    ASSERT_TRUE(test::recount_box_totals(other));
    EXPECT_DOUBLE_EQ(recent_league_totals(db, kStatsYear)->at(kStatsYear).ra9, 4.0);
}

TEST(WarInputs, only_the_seasons_own_fielding_counts) {
    Db db = two_seasons();
    const LeagueContexts contexts = *league_totals(db, kStatsYear);
    const FieldingByPlayer fielding =
        *fielding_lines(db, FieldingFilter::player(10), kStatsYear, contexts);
    const BattingTotals batting{.g = 2, .pa = 9, .ab = 7, .h = 3, .hr = 1, .bb = 2};
    const LeagueContext& c = contexts.at(kStatsYear);

    // Player 10's list also holds two lines of the closed year. Only the third, from the same year
    // and program as the season asked for, may enter the expected value.
    const WarLine w = war_inputs(&c, kStatsYear, 1, Position::Short, batting, {}, fielding.at(10));
    WarInput expected;
    expected.fielding = {fielding.at(10)[2].raw};
    expected.batting = {.pa = 9, .ab = 7, .h = 3, .hr = 1, .bb = 2};
    expected.position = Position::Short;
    EXPECT_EQ(w, player_war(c, expected));

    // Another program's season has none of his fielding: the listed position counts.
    const WarLine elsewhere =
        war_inputs(&c, kStatsYear, 2, Position::Short, batting, {}, fielding.at(10));
    // Without fielding of his own there, the positional value comes from the listed position and
    // his 9 plate appearances: 9 × 1.8 / 600 = 0.027.
    EXPECT_DOUBLE_EQ(elsewhere.positional, 9 * 1.8 / 600);
    EXPECT_EQ(elsewhere.fielding, 0.0);

    // A year without a baseline is passed as a null context and gives an empty line, whatever the
    // other arguments hold.
    EXPECT_EQ(war_inputs(nullptr, kStatsYear, 1, Position::Short, batting, {}, fielding.at(10)),
              WarLine{});
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
