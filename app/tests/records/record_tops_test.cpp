// The kept leaders of departed players: folded close after close, merged
// with the lines of those still playing, they give the same leaders as
// ranking every line afresh; a save from before them gets them on opening.
#include "records/record_tops.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/save_cache.hpp"
#include "records/record_args.hpp"
#include "stats/open_year_sums.hpp"
#include "store/save_db.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::add_player;
using test::exec_ok;
using test::kStatsYear;

constexpr std::int64_t kFirstYear = kStatsYear - 8;

// The leaders as ranking every line gives them: without the kept best or
// the kept sums of the open year, and rolled back afterwards.
RecordBook every_line_book(Db& db, Span span) {
    auto tx = Transaction::begin(db);
    if (!tx) {
        ADD_FAILURE() << test::error_text(tx);
        return {};
    }
    EXPECT_TRUE(tx->writes().exec("DELETE FROM record_tops_state; DELETE FROM open_year_sums"));
    auto book = record_book(tx->writes(), span, Scope::national(), kStatsYear, std::nullopt);
    EXPECT_TRUE(book) << test::error_text(book);
    return book ? *book : RecordBook{};
}

RecordBook kept_book(Db& db, Span span) {
    const auto kept = kept_record_state(db);
    EXPECT_TRUE(kept && kept->has_value()) << "the leaders are not kept";
    auto book = record_book(db, span, Scope::national(), kStatsYear, std::nullopt);
    EXPECT_TRUE(book) << test::error_text(book);
    return book ? *book : RecordBook{};
}

// A ranking's page as ranking every line gives it, and as it is read.
std::string every_line_page(Db& db, Span span, const StatFilter& stat, RankingPage page) {
    auto tx = Transaction::begin(db);
    if (!tx) {
        ADD_FAILURE() << test::error_text(tx);
        return {};
    }
    EXPECT_TRUE(tx->writes().exec("DELETE FROM record_tops_state; DELETE FROM open_year_sums"));
    auto text = leaderboard_text(tx->writes(), span, Scope::national(), kStatsYear, stat, page);
    EXPECT_TRUE(text) << test::error_text(text);
    return text ? *text : std::string();
}

std::string read_page(Db& db, Span span, const StatFilter& stat, RankingPage page) {
    auto text = leaderboard_text(db, span, Scope::national(), kStatsYear, stat, page);
    EXPECT_TRUE(text) << test::error_text(text);
    return text ? *text : std::string();
}

// A whole ranking (no page) as ranking every line gives it, and as it is read.
std::string every_line_list(Db& db, Span span, const StatFilter& stat) {
    auto tx = Transaction::begin(db);
    if (!tx) {
        ADD_FAILURE() << test::error_text(tx);
        return {};
    }
    EXPECT_TRUE(tx->writes().exec("DELETE FROM record_tops_state; DELETE FROM open_year_sums"));
    auto text = leaderboard_text(tx->writes(), span, Scope::national(), kStatsYear, stat);
    EXPECT_TRUE(text) << test::error_text(text);
    return text ? *text : std::string();
}

// Pages of both spans, the first asked before anything else is read.
void expect_same_pages(Db& db, std::string_view when,
                       std::initializer_list<StatFilter> stats = {StatFilter{"WAR", false},
                                                                  StatFilter{"HR", false},
                                                                  StatFilter{"ERA", true}},
                       std::initializer_list<RankingPage> pages = {
                           RankingPage{25, 25}, RankingPage{0, 25}, RankingPage{40, 10},
                           RankingPage{1000000, 25}}) {
    for (const Span span : {Span::best_seasons(), Span::career()})
        for (const StatFilter& stat : stats)
            for (const RankingPage page : pages)
                EXPECT_EQ(read_page(db, span, stat, page), every_line_page(db, span, stat, page))
                    << when << " " << stat.code << " from " << page.offset
                    << (span.kind == SpanKind::Career ? " careers" : " seasons");
}

void expect_same_leaders(Db& db, std::string_view when) {
    // Counts, rates either way up, and each kept part of a value.
    for (const StatFilter& filter :
         {StatFilter{"WAR", false}, StatFilter{"HR", false}, StatFilter{"K%", false},
          StatFilter{"OPS", false}, StatFilter{"Fld", false}, StatFilter{"Arm", false},
          StatFilter{"Frm", false}, StatFilter{"WAR", true}, StatFilter{"FIP", true},
          StatFilter{"ERA", true}, StatFilter{"IP", true}})
        for (const Span span : {Span::career(), Span::best_seasons()}) {
            auto read = leaderboard_text(db, span, Scope::national(), kStatsYear, filter);
            ASSERT_TRUE(read) << test::error_text(read);
            EXPECT_EQ(*read, every_line_list(db, span, filter))
                << when << " whole " << filter.code
                << (span.kind == SpanKind::Career ? " careers" : " seasons");
        }
    for (const Span span : {Span::career(), Span::best_seasons()}) {
        for (const StatFilter& stat :
             {StatFilter{"HR", false}, StatFilter{"K%", false}, StatFilter{"ERA", true}})
            for (const RankingPage page :
                 {RankingPage{0, 25}, RankingPage{0, 5}, RankingPage{20, 5}, RankingPage{30, 10},
                  RankingPage{1000000, 25}})
                EXPECT_EQ(read_page(db, span, stat, page), every_line_page(db, span, stat, page))
                    << when << " " << stat.code << " from " << page.offset;
        SCOPED_TRACE(when);
        const RecordBook kept = kept_book(db, span);
        const RecordBook every = every_line_book(db, span);
        EXPECT_EQ(kept, every) << when << (span.kind == SpanKind::Career ? " careers" : " seasons");
        // Not an empty match: the tables hold rows.
        EXPECT_FALSE(every.batting.at(9).rows.empty()) << when;
    }
}

// Small counts from a fixed sequence, so values tie often.
struct Counts {
    std::uint32_t state = 12345;
    std::uint32_t next(std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    }
};

void add_season(Db& db, Counts& c, std::int64_t player, std::int64_t year, std::int64_t program,
                bool pitcher) {
    const std::uint32_t pa = 10 + c.next(40);
    const std::uint32_t ab = pa - c.next(6);
    const std::uint32_t h = c.next(ab / 2);
    const std::uint32_t outs = pitcher ? 9 + c.next(60) : 0;
    // Runs allowed give each year its runs per win, so values are not all zero.
    const std::uint32_t er = outs / 9 + c.next(4);
    exec_ok(db, fmt::format("INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, "
                            "r, h, doubles, hr, rbi, bb, so, sb, sf, p_g, p_w, p_sv, p_outs, p_h, "
                            "p_r, p_er, p_bb, p_so, p_hr) VALUES ({}, {}, {}, 5, {}, {}, {}, {}, "
                            "{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {})",
                            player, year, program, pa, ab, c.next(5), h, c.next(3), c.next(3),
                            c.next(6), pa - ab, c.next(8), c.next(3), c.next(2), pitcher ? 4 : 0,
                            c.next(3), c.next(2), outs, c.next(10), er + 1, er, c.next(6),
                            c.next(12), c.next(2)));
}

// A finished game counted in both sides' box totals, as storing it does.
void add_counted_game(Db& db, std::int64_t home, std::int64_t away, std::int32_t day,
                      std::int64_t year) {
    add_game(db, home, away, 3, 2, day, year);
    for (const std::int64_t side : {home, away})
        exec_ok(db, fmt::format("INSERT INTO team_box_totals (year, program_id, games) VALUES "
                                "({}, {}, 1) ON CONFLICT (year, program_id) DO UPDATE SET "
                                "games = games + 1",
                                year, side));
}

// A table's rows as text, in the order of all their columns.
std::vector<std::string> table_rows(Db& db, const std::string& table) {
    const auto columns =
        db.all<std::string>("SELECT name FROM pragma_table_info(?1) ORDER BY cid", table);
    EXPECT_TRUE(columns) << test::error_text(columns);
    const std::string list = columns ? fmt::format("{}", fmt::join(*columns, ", ")) : "1";
    const auto rows = db.all<std::string>(
        fmt::format("SELECT json_array({0}) FROM {1} ORDER BY {0}", list, table));
    EXPECT_TRUE(rows) << test::error_text(rows);
    return rows ? *rows : std::vector<std::string>{};
}

std::optional<std::vector<std::string>> packed_lines_of(Db& db, bool careers);

// Two hundred players over four programs, each for up to four years from a year
// of his own; player 100 splits one season between two programs. Each year
// closes, then its last-year players and one cut leave.
TEST(RecordTops, closes_folding_departed_players_give_the_leaders_of_every_line) {
    Db db = test::stats_save();
    Counts c;
    const char* positions[] = {"C", "SS", "CF", "SP", "RP", "1B", "DH"};
    for (std::int64_t p = 100; p < 300; ++p)
        add_player(db, p, 1 + p % 4, p % 8 == 7 ? "RP" : positions[p % 7]);
    for (std::int64_t year = kFirstYear; year < kStatsYear; ++year) {
        for (std::int64_t home = 1; home <= 4; ++home)
            for (std::int32_t day = 1; day <= 1 + static_cast<std::int32_t>(year % 3); ++day)
                add_counted_game(db, home, 1 + home % 4, day, year);
        const auto departed =
            *db.all<std::int64_t>("SELECT id FROM players WHERE status = 'departed'");
        for (std::int64_t p = 100; p < 300; ++p) {
            const std::int64_t first = kFirstYear + p % 5;
            if (year < first || year > first + 3 ||
                std::ranges::find(departed, p) != departed.end())
                continue;
            add_season(db, c, p, year, 1 + p % 4, p % 7 == 3 || p % 8 == 7);
            if (p == 100 && year == first + 1) add_season(db, c, p, year, 2, false);
            // A count past what a folded season keeps of it in memory: once
            // he is folded, his season is read from the save each time.
            if (p == 101 && year == first)
                exec_ok(db, fmt::format("UPDATE player_seasons SET p_outs = 70000 WHERE "
                                        "player_id = 101 AND year = {}",
                                        year));
        }
        // Players listed elsewhere since the last close, some of whom leave
        // at this one: their seasons are valued at their new positions.
        if (year == kFirstYear + 2)
            exec_ok(db,
                    "UPDATE players SET position = CASE position WHEN 'SS' THEN 'C' WHEN 'C' "
                    "THEN 'CF' ELSE 'SS' END WHERE id IN (SELECT player_id FROM record_live) "
                    "AND id % 3 = 0");
        ASSERT_TRUE(test::in_transaction(db, close_record_tops, year));
        // Every folded player's career and seasons are kept.
        EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM record_careers"),
                  *db.one<std::int64_t>("SELECT COUNT(DISTINCT player_id) FROM player_seasons "
                                        "WHERE player_id NOT IN (SELECT player_id FROM "
                                        "record_live)"));
        EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM record_season_values"),
                  *db.one<std::int64_t>("SELECT COUNT(*) FROM player_seasons WHERE player_id "
                                        "NOT IN (SELECT player_id FROM record_live)"));
        // The live players' closed seasons are kept whole for the fold.
        const auto live = *db.all<std::int64_t>("SELECT player_id FROM record_live ORDER BY 1");
        const auto live_lines = kept_live_lines(db, live);
        ASSERT_TRUE(live_lines) << test::error_text(live_lines);
        EXPECT_TRUE(live_lines->has_value()) << year;
        expect_same_leaders(db, fmt::format("closed {}", year));
        // Folded close after close, the kept rows and the packs' lines are those
        // a fold of every line afresh makes.
        if (year == kStatsYear - 1) {
            auto fresh = db.backup_to_memory();
            ASSERT_TRUE(fresh) << test::error_text(fresh);
            exec_ok(*fresh, "DELETE FROM record_tops_state");
            ASSERT_TRUE(fill_record_tops(*fresh));
            for (const char* table : {"record_tops", "record_top_counts", "record_careers",
                                      "record_season_values", "record_live", "record_team_games"})
                EXPECT_EQ(table_rows(*fresh, table), table_rows(db, table)) << table;
            for (const bool careers : {true, false})
                EXPECT_EQ(packed_lines_of(*fresh, careers), packed_lines_of(db, careers))
                    << careers;
        }
        exec_ok(db, fmt::format("UPDATE players SET status = 'departed' WHERE id IN (SELECT "
                                "player_id FROM player_seasons GROUP BY player_id HAVING "
                                "MIN(year) + 3 = {0}) OR id = {1}",
                                year, 100 + (year * 7) % 200));
    }
    // The open year's lines join live: the live players' and a newcomer's.
    const std::int64_t game = add_game(db, 1, 2, 4, 1);
    add_bat(db, {.game = game, .player = 104, .program = 1, .pa = 60, .ab = 50, .h = 30, .hr = 9});
    add_bat(db, {.game = game, .player = 300, .program = 2, .pa = 5, .ab = 5, .h = 5});
    add_player(db, 300, 2, "LF");
    add_pitch(db, {.game = game, .player = 109, .program = 1, .outs = 90, .so = 40});
    expect_same_leaders(db, "the open year");

    // The first pages after a reopened save (nothing remembered), after a
    // day of the open year played and after a small write: what was read
    // of the folded lines before any of them must not show an old page.
    save_cache(db).clear();
    expect_same_pages(db, "a reopened save");
    const std::int64_t next = add_game(db, 2, 3, 5, 2);
    add_bat(db, {.game = next, .player = 114, .program = 2, .pa = 40, .ab = 30, .h = 20, .hr = 12});
    add_pitch(db, {.game = next, .player = 109, .program = 1, .outs = 30, .so = 20});
    expect_same_pages(db, "a day played");
    exec_ok(db, "INSERT INTO recruit_favorites (recruit_id) VALUES (300)");
    expect_same_pages(db, "a small write");

    // Live players listed elsewhere since the close are valued there, their
    // closed seasons remembered or read as the close kept them.
    exec_ok(db,
            "UPDATE players SET position = CASE position WHEN 'SS' THEN 'C' WHEN 'C' THEN 'CF' "
            "ELSE 'SS' END WHERE id IN (SELECT player_id FROM record_live)");
    expect_same_pages(db, "live players moved");
    save_cache(db).clear();
    expect_same_pages(db, "live players moved, reopened");

    // The kept live lines serve only whole and for the present fold; a save
    // without them gets them back on opening. Lines kept on other seasons
    // (another fold's) or for another set of live players are whole lines
    // that would show wrong figures: they are made by keeping the lines
    // again on a copy so changed.
    const auto lines_kept_on = [&](const std::string& change) {
        auto other = db.backup_to_memory();
        EXPECT_TRUE(other) << test::error_text(other);
        if (!other) return std::vector<std::uint8_t>{};
        exec_ok(*other, change + "; DELETE FROM record_live_lines");
        EXPECT_TRUE(fill_record_tops(*other));
        const auto bytes =
            other->one<std::vector<std::uint8_t>>("SELECT lines FROM record_live_lines");
        EXPECT_TRUE(bytes) << test::error_text(bytes);
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    };
    const std::vector<std::uint8_t> other_players = lines_kept_on(
        "DELETE FROM record_live WHERE player_id = (SELECT s.player_id FROM player_seasons s "
        "JOIN record_live l ON l.player_id = s.player_id ORDER BY s.hr DESC, s.player_id LIMIT 1)");
    // Lines with other figures for the same players: their seasons changed
    // where no trigger sees it (a change it sees leaves no fold to keep
    // lines for), and the lines kept again.
    const std::vector<std::uint8_t> other_seasons = lines_kept_on(fmt::format(
        "DROP TRIGGER player_seasons_changed; UPDATE player_seasons SET hr = hr + 5, h = h + 5 "
        "WHERE year = {}",
        kStatsYear - 1));
    const struct {
        const char* name;
        const char* damage;
        const std::vector<std::uint8_t>* lines;
    } damages[] = {
        {"cut short", "UPDATE record_live_lines SET lines = substr(lines, 1, 1000)", nullptr},
        {"one byte", "UPDATE record_live_lines SET lines = X'05'", nullptr},
        {"an older fold", "UPDATE record_live_lines SET through_year = through_year - 1", nullptr},
        {"another fold's lines",
         "UPDATE record_live_lines SET through_year = through_year - 1, lines = ?1",
         &other_seasons},
        {"another set of players", "UPDATE record_live_lines SET lines = ?1", &other_players},
        // Whole lines, in a row that names another stored form.
        {"another form", "UPDATE record_live_lines SET format = 2, lines = ?1", &other_seasons},
        {"none", "DELETE FROM record_live_lines", nullptr},
    };
    for (const auto& d : damages) {
        auto copy = db.backup_to_memory();
        ASSERT_TRUE(copy) << test::error_text(copy);
        if (d.lines) {
            ASSERT_GT(d.lines->size(), 1u) << d.name << ": no lines kept to damage with";
            ASSERT_TRUE(copy->execute(d.damage, *d.lines)) << d.name;
        } else {
            exec_ok(*copy, d.damage);
        }
        expect_same_pages(*copy, d.name);
    }
    exec_ok(db, "DELETE FROM record_live_lines");
    ASSERT_TRUE(fill_record_tops(db));
    EXPECT_TRUE(*db.one<bool>("SELECT EXISTS (SELECT 1 FROM record_live_lines)"));
    save_cache(db).clear();
    expect_same_pages(db, "the live lines kept again");

    // A folded player's line this year, which play never writes, ranks
    // every line, his career unchanged.
    const std::int64_t last = add_game(db, 1, 3, 6, 2);
    add_pitch(db, {.game = last, .player = 107, .program = 1, .outs = 30, .so = 20});
    expect_same_leaders(db, "a folded player's line this year");
}

// A save made before the named migration: two programs, five closed years of
// seasons and games, three of every four players departed.
Db older_save_with_departed_players(const std::filesystem::path& path, std::string_view migration) {
    const auto script = std::ranges::find(migration_scripts(), migration, &MigrationScript::name);
    EXPECT_NE(script, migration_scripts().end()) << migration;
    Db db = test::save_at_version(path, script->number - 1);
    test::insert_game_row(db, 11, kStatsYear, "regular_season");
    exec_ok(db,
            "INSERT INTO conferences (id, name, abbrev) VALUES (1, 'East', 'EA');"
            "INSERT INTO programs (id, conference_id, school, nickname, city, state, lat, "
            "lon, prestige, roster_limit) VALUES (1, 1, 'School 01', 'Owls', 'Town', 'ST', "
            "0, 0, 50, 34), (2, 1, 'School 02', 'Owls', 'Town', 'ST', 0, 0, 50, 34)");
    Counts c;
    const std::int64_t first = kStatsYear - 5;
    for (std::int64_t p = 100; p < 124; ++p) {
        add_player(db, p, 1 + p % 2, p % 3 == 0 ? "SP" : "CF");
        for (std::int64_t year = first + p % 3; year < first + p % 3 + 3; ++year)
            if (year < kStatsYear) add_season(db, c, p, year, 1 + p % 2, p % 3 == 0);
    }
    for (std::int64_t year = first; year < kStatsYear; ++year)
        add_game(db, 1, 2, 1, 0, 1, year);
    exec_ok(db, "UPDATE players SET status = 'departed' WHERE id % 4 <> 1");
    return db;
}

// More departed players than the kept best hold, folded over three closes:
// the second pushes lines past the kept number out, the third meets a full
// list and keeps only the lines ahead of its last one. Counts tie often, so
// the last kept line shares its value with lines on both sides; the pages
// at and past the kept depth are the ranking of every line.
TEST(RecordTops, closes_past_the_kept_number_push_the_last_lines_out) {
    Db db = test::stats_save();
    Counts c;
    constexpr std::int64_t kPerClose = 1500;
    for (std::int64_t close = 0; close < 4; ++close) {
        const std::int64_t year = kStatsYear - 4 + close;
        add_counted_game(db, 1, 2, 1, year);
        const std::int64_t first = 1000 + close * kPerClose;
        for (std::int64_t p = first; p < first + kPerClose; ++p) {
            add_player(db, p, 1 + p % 2, p % 10 == 0 ? "SP" : "CF");
            add_season(db, c, p, year, 1 + p % 2, p % 10 == 0);
        }
        ASSERT_TRUE(test::in_transaction(db, close_record_tops, year));
        exec_ok(db, "UPDATE players SET status = 'departed'");
    }
    // Folded in three equal closes: a statistic every line counts for is
    // past the kept number after the first two, and counts ties often (HR)
    // only after the last.
    for (const char* stat : {"WAR", "K%"}) {
        const auto lines = db.one<std::int64_t>(
            "SELECT lines FROM record_top_counts WHERE span = 'best_seasons' AND stat = ?1 AND "
            "pitching = 0",
            stat);
        ASSERT_TRUE(lines) << test::error_text(lines);
        EXPECT_GT(*lines * 2, static_cast<std::int64_t>(3 * kKeptPerStat)) << stat;
    }
    expect_same_pages(
        db, "past the kept number",
        {StatFilter{"HR", false}, StatFilter{"WAR", false}, StatFilter{"K%", false}},
        {RankingPage{0, 25}, RankingPage{2575, 25}, RankingPage{2590, 20}, RankingPage{4400, 25}});
}

TEST(RecordTops, a_save_from_before_them_folds_its_departed_players_on_opening) {
    test::ScratchDir dir;
    const auto path = dir.file("tops.sqlite");
    older_save_with_departed_players(path, "record_book_tops");
    auto opened = open_save_connection(path);
    ASSERT_TRUE(opened) << test::error_text(opened);
    Db& db = *opened;
    ASSERT_TRUE(fill_record_tops(db));
    EXPECT_EQ(*db.one<std::int64_t>("SELECT through_year FROM record_tops_state"), kStatsYear - 1);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM record_live"), 6);
    expect_same_leaders(db, "upgraded");
}

// A save folded before the careers and seasons were kept folds again on
// opening, and its whole rankings read what is kept.
TEST(RecordTops, a_save_folded_before_careers_were_kept_keeps_them_on_opening) {
    test::ScratchDir dir;
    const auto path = dir.file("careers.sqlite");
    {
        Db db = older_save_with_departed_players(path, "whole_record_lists");
        // Folded as far as its own version went.
        exec_ok(db, fmt::format("INSERT INTO record_tops_state (id, through_year) VALUES (1, {})",
                                kStatsYear - 1));
    }
    auto opened = open_save_connection(path);
    ASSERT_TRUE(opened) << test::error_text(opened);
    Db& db = *opened;
    ASSERT_TRUE(fill_record_tops(db));
    EXPECT_EQ(*db.one<std::int64_t>("SELECT through_year FROM record_tops_state"), kStatsYear - 1);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM record_careers"), 18);
    EXPECT_EQ(
        *db.one<std::int64_t>("SELECT COUNT(*) FROM record_season_values"),
        *db.one<std::int64_t>("SELECT COUNT(*) FROM player_seasons WHERE player_id % 4 <> 1"));
    for (const Span span : {Span::career(), Span::best_seasons()})
        for (const StatFilter& filter : {StatFilter{"WAR", false}, StatFilter{"FIP", true}}) {
            auto read = leaderboard_text(db, span, Scope::national(), kStatsYear, filter);
            ASSERT_TRUE(read) << test::error_text(read);
            EXPECT_EQ(*read, every_line_list(db, span, filter)) << filter.code;
        }
}

// A line that cannot be valued keeps nothing and stops no close: the
// leaders rank every line and report the damage as before.
// Two shortstops of two programs, each with a closed season and still playing.
Db two_closed_shortstops(Counts& c) {
    Db db = test::stats_save();
    add_player(db, 100, 1, "SS");
    add_player(db, 101, 2, "SS");
    add_season(db, c, 100, kStatsYear - 2, 1, false);
    add_season(db, c, 101, kStatsYear - 2, 2, false);
    EXPECT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 2));
    return db;
}

TEST(RecordTops, a_damaged_line_at_the_close_keeps_nothing_and_the_close_goes_on) {
    Counts c;
    Db db = two_closed_shortstops(c);
    exec_ok(db, "UPDATE players SET status = 'departed', position = 'XX' WHERE id = 100");
    add_season(db, c, 101, kStatsYear - 1, 2, false);
    ASSERT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 1));
    EXPECT_FALSE(*db.one<bool>("SELECT EXISTS (SELECT 1 FROM record_tops_state)"));
    const auto book = record_book(db, Span::career(), Scope::national(), kStatsYear, std::nullopt);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().text(), "save file is damaged: unknown position: XX");
}

// Both tables are strict, but a count below zero or past what a count holds
// is still damage: each reader refuses it by its column instead of ranking
// it as a wrapped count.
// A player kept among the best while he still played is folded again when
// he leaves: the kept best cannot be the fold's, so the close keeps nothing
// and goes on, and the record book ranks every line.
TEST(RecordTops, a_live_player_kept_at_the_close_keeps_nothing_and_the_close_goes_on) {
    Counts c;
    Db db = two_closed_shortstops(c);
    add_season(db, c, 100, kStatsYear - 1, 1, false);
    exec_ok(db, "UPDATE players SET status = 'departed' WHERE id = 101");
    // His season as this close keeps it, kept already.
    auto folded = db.backup_to_memory();
    ASSERT_TRUE(folded) << test::error_text(folded);
    ASSERT_TRUE(test::in_transaction(*folded, close_record_tops, kStatsYear - 1));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto [pa, value_bits, order] = *folded->one<Row>(
        "SELECT pa, value_bits, value_order FROM record_tops WHERE span = 'best_seasons' AND "
        "stat = 'WAR' AND pitching = 0 AND player_id = 101");
    exec_ok(db, fmt::format("INSERT INTO record_tops (span, stat, pitching, player_id, year, "
                            "program_id, last_year, pa, outs, value_bits, value_order) VALUES "
                            "('best_seasons', 'WAR', 0, 101, {0}, 2, {0}, {1}, 0, {2}, {3})",
                            kStatsYear - 2, pa, value_bits, order));
    ASSERT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 1));
    EXPECT_FALSE(*db.one<bool>("SELECT EXISTS (SELECT 1 FROM record_tops_state)"));
    const StatFilter war{"WAR", false};
    const auto page = leaderboard_text(db, Span::best_seasons(), Scope::national(), kStatsYear, war,
                                       RankingPage{0, 25});
    ASSERT_TRUE(page) << test::error_text(page);
    EXPECT_EQ(*page, every_line_page(db, Span::best_seasons(), war, {0, 25}));
    // What the fold wrote before it met the damage is never read: the next
    // opening folds everything afresh.
    ASSERT_TRUE(fill_record_tops(db));
    EXPECT_TRUE(*db.one<bool>("SELECT EXISTS (SELECT 1 FROM record_tops_state)"));
    save_cache(db).clear();
    const auto again = leaderboard_text(db, Span::best_seasons(), Scope::national(), kStatsYear,
                                        war, RankingPage{0, 25});
    ASSERT_TRUE(again) << test::error_text(again);
    EXPECT_EQ(*again, every_line_page(db, Span::best_seasons(), war, {0, 25}));
}

// Kept while he still played with a value his line no longer gives, his
// line goes in beside it when he leaves: the close cannot find the old one
// without reading every kept line, and the pages answer the damage.
TEST(RecordTops, a_live_players_other_kept_line_answers_damage_after_the_close) {
    Counts c;
    Db db = two_closed_shortstops(c);
    exec_ok(db, fmt::format("INSERT INTO record_tops (span, stat, pitching, player_id, year, "
                            "program_id, last_year, pa, outs, value_bits, value_order) VALUES "
                            "('best_seasons', 'WAR', 0, 101, {0}, 2, {0}, 10, 0, 0, 0)",
                            kStatsYear - 2));
    exec_ok(db, "UPDATE players SET status = 'departed' WHERE id = 101");
    add_season(db, c, 100, kStatsYear - 1, 1, false);
    ASSERT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 1));
    const auto page = leaderboard_text(db, Span::best_seasons(), Scope::national(), kStatsYear,
                                       StatFilter{"WAR", false}, RankingPage{0, 25});
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().text(), "save file is damaged: 2 kept lines of WAR where 1 are kept");
}

TEST(RecordTops, a_damaged_kept_row_is_refused_by_its_reader) {
    Db db = test::stats_save();
    add_player(db, 100, 1, "SS");
    add_player(db, 101, 2, "SP");
    Counts c;
    add_season(db, c, 100, kStatsYear - 2, 1, false);
    add_season(db, c, 101, kStatsYear - 2, 2, true);
    ASSERT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 2));
    exec_ok(db, "UPDATE players SET status = 'departed'");
    ASSERT_TRUE(test::in_transaction(db, close_record_tops, kStatsYear - 1));

    enum class Reader { Careers, Seasons };
    const auto read = [&](Sql& sql, Reader reader) -> Result<int> {
        int lines = 0;
        const auto take = [&](const RecordLine&) -> Result<void> {
            ++lines;
            return {};
        };
        if (reader == Reader::Careers)
            TP_TRY(each_kept_career(sql, take));
        else
            TP_TRY(each_kept_season(sql, kStatsYear, take));
        return lines;
    };
    struct Case {
        const char* damage;
        Reader reader;
        const char* error;  // empty: the rows read whole
    };
    const Case cases[] = {
        {"SELECT 1", Reader::Careers, ""},
        {"SELECT 1", Reader::Seasons, ""},
        {"UPDATE record_careers SET hr = -1 WHERE player_id = 100", Reader::Careers,
         "record_careers.hr holds -1, out of range"},
        {"UPDATE record_careers SET p_outs = 4294967296 WHERE player_id = 101", Reader::Careers,
         "record_careers.p_outs holds 4294967296, out of range"},
        {"UPDATE player_seasons SET rbi = -3 WHERE player_id = 100", Reader::Seasons,
         "player_seasons.rbi holds -3, out of range"},
        {"UPDATE player_seasons SET p_sv = 4294967296 WHERE player_id = 101", Reader::Seasons,
         "player_seasons.p_sv holds 4294967296, out of range"},
    };
    for (const Case& row : cases) {
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(tx->writes().exec(row.damage)) << row.damage;
        const auto lines = read(tx->writes(), row.reader);
        if (std::string_view(row.error).empty()) {
            ASSERT_TRUE(lines) << test::error_text(lines);
            EXPECT_EQ(*lines, 2) << row.damage;
        } else {
            ASSERT_FALSE(lines) << row.damage;
            EXPECT_EQ(lines.error().kind, ErrorKind::Damaged) << row.damage;
            EXPECT_EQ(lines.error().text(), fmt::format("save file is damaged: {}", row.error))
                << row.damage;
        }
    }
}

// Forty players of two programs over three closed years, half of them
// departed and folded, and a game of the open year: both spans keep their
// best and the live players' lines.
Db folded_save() {
    Db db = test::stats_save();
    Counts c;
    for (std::int64_t p = 100; p < 140; ++p)
        add_player(db, p, 1 + p % 2, p % 3 == 0 ? "SP" : "CF");
    for (std::int64_t year = kStatsYear - 3; year < kStatsYear; ++year) {
        add_counted_game(db, 1, 2, 1, year);
        for (std::int64_t p = 100; p < 140; ++p)
            add_season(db, c, p, year, 1 + p % 2, p % 3 == 0);
        EXPECT_TRUE(test::in_transaction(db, close_record_tops, year));
        if (year == kStatsYear - 2)
            exec_ok(db, "UPDATE players SET status = 'departed' WHERE id % 2 = 0");
    }
    const std::int64_t game = add_game(db, 1, 2, 4, 1);
    add_bat(db, {.game = game, .player = 101, .program = 2, .pa = 5, .ab = 4, .h = 2, .hr = 1});
    add_pitch(db, {.game = game, .player = 103, .program = 2, .outs = 27, .so = 9});
    return db;
}

// A second connection changes what the first has kept of: a box line of a
// summed game, a line added to one, a live player's closed season and a
// folded player's. The first connection's next page is the ranking made
// afresh, and so is a reopened save's.
TEST(RecordTops, another_connections_changes_show_on_the_next_page) {
    test::ScratchDir dir;
    const auto path = dir.file("two.sqlite");
    {
        Db db = folded_save();
        exec_ok(db, fmt::format("VACUUM INTO '{}'", path.string()));
    }
    auto mine = open_save_connection(path);
    auto other = open_save_connection(path);
    ASSERT_TRUE(mine && other);
    // Read, and the open year's sums kept as a closing save keeps them.
    expect_same_pages(*mine, "opened");
    ASSERT_TRUE(keep_open_year_sums(*mine));
    expect_same_pages(*mine, "sums kept");

    const std::int64_t game = *other->one<std::int64_t>("SELECT MAX(game_id) FROM batting_lines");
    const std::string changes[] = {
        fmt::format("UPDATE batting_lines SET hr = 30, h = 30, ab = 30, pa = 40 WHERE game_id = {}",
                    game),
        fmt::format("INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, "
                    "pa, ab, r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, "
                    "fo, po, a, e, oaa, fld, rng, arm, frm) VALUES ({}, 105, 2, 2, 'CF', 60, 50, "
                    "9, 40, 0, 0, 25, 30, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                    game),
        fmt::format("UPDATE player_seasons SET hr = 70, h = 90, ab = 95, pa = 100 "
                    "WHERE player_id = 107 AND year = {}",
                    kStatsYear - 1),
        fmt::format("UPDATE player_seasons SET hr = 80, h = 90, ab = 95, pa = 100 "
                    "WHERE player_id = 108 AND year = {}",
                    kStatsYear - 3),
    };
    for (const std::string& change : changes) {
        ASSERT_TRUE(other->exec(change)) << change;
        expect_same_pages(*mine, change);
        ASSERT_TRUE(keep_open_year_sums(*mine));
        expect_same_pages(*mine, change + ", then kept");
        auto reopened = open_save_connection(path);
        ASSERT_TRUE(reopened);
        expect_same_pages(*reopened, change + ", reopened");
    }
    // Each change led the ranking it was meant to.
    const std::string hr = read_page(*mine, Span::best_seasons(), {"HR", false}, {0, 3});
    EXPECT_NE(hr.find("\"value\":80"), std::string::npos) << hr;
    EXPECT_NE(hr.find("\"value\":70"), std::string::npos) << hr;
}

// The folded careers and seasons the packs hold: each line's every field,
// doubles by their bits, sorted; none when the packs are not read.
std::optional<std::vector<std::string>> packed_lines_of(Db& db, bool careers) {
    std::vector<std::string> out;
    const auto line_text = [](const RecordLine& l) {
        const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
        const BattingTotals& b = l.batting;
        const PitchingTotals& p = l.pitching;
        return fmt::format(
            "{} {} {} {} {} | {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} | {} {} {} {} {} {} "
            "{} {} {} {} {} {} {} {} {} | {} {} {} {} {} {} {} {} {} {}",
            l.player_id, l.program_id, l.first_year, l.last_year, static_cast<int>(l.listed), b.g,
            b.pa, b.ab, b.r, b.h, b.doubles, b.triples, b.hr, b.rbi, b.bb, b.so, b.hbp, b.sb, b.cs,
            b.sf, p.g, p.gs, p.w, p.l, p.sv, p.outs, p.h, p.r, p.er, p.bb, p.so, p.hr, p.hbp,
            bits(p.def), bits(p.fip_base), bits(l.pa_needed), bits(l.outs_needed),
            bits(l.war.batting), bits(l.war.fielding), bits(l.war.positional), bits(l.war.pitching),
            bits(l.war.replacement), bits(l.war.war), bits(l.war.arm), bits(l.war.framing));
    };
    const auto packed =
        each_packed_line(db, careers, [&](const RecordLine& l) { out.push_back(line_text(l)); });
    EXPECT_TRUE(packed) << test::error_text(packed);
    if (!packed || !*packed) return std::nullopt;
    std::ranges::sort(out);
    std::vector<std::string> kept;
    const auto take = [&](const RecordLine& l) -> Result<void> {
        kept.push_back(line_text(l));
        return {};
    };
    EXPECT_TRUE(careers ? each_kept_career(db, take) : each_kept_season(db, kStatsYear, take));
    std::ranges::sort(kept);
    EXPECT_EQ(out, kept) << (careers ? "careers" : "seasons");
    return out;
}

// A searched or re-sorted ranking, and a whole one, read the folded careers
// and seasons from the packs each close keeps, line for line what the save
// holds. Packs that do not hold every folded line whole, or were kept for
// another fold, are not read: the rankings are then made from the lines
// themselves, and a save without packs gets them on opening.
TEST(RecordTops, rankings_read_packed_lines_only_while_they_are_whole) {
    Db db = folded_save();
    for (const bool careers : {true, false}) {
        const auto lines = packed_lines_of(db, careers);
        ASSERT_TRUE(lines) << careers;
        EXPECT_FALSE(lines->empty()) << careers;
    }
    const RankingFilter shown[] = {
        {"", std::nullopt, std::nullopt, RankingSort::Player},
        {"", Position::Center, std::nullopt, RankingSort::Rank},
    };
    const auto expect_rankings = [&](Db& db, std::string_view when) {
        for (const Span span : {Span::best_seasons(), Span::career()})
            for (const StatFilter& stat : {StatFilter{"HR", false}, StatFilter{"ERA", true}}) {
                const std::string what =
                    fmt::format("{} {} {}", when, stat.code,
                                span.kind == SpanKind::Career ? "careers" : "seasons");
                for (const RankingFilter& f : shown) {
                    const auto read = leaderboard_text(db, span, Scope::national(), kStatsYear,
                                                       stat, RankingPage{0, 25}, f);
                    ASSERT_TRUE(read) << what << ": " << test::error_text(read);
                    auto tx = Transaction::begin(db);
                    ASSERT_TRUE(tx) << test::error_text(tx);
                    ASSERT_TRUE(tx->writes().exec(
                        "DELETE FROM record_tops_state; DELETE FROM open_year_sums"));
                    const auto afresh = leaderboard_text(tx->writes(), span, Scope::national(),
                                                         kStatsYear, stat, RankingPage{0, 25}, f);
                    ASSERT_TRUE(afresh) << what << ": " << test::error_text(afresh);
                    EXPECT_EQ(*read, *afresh) << what;
                }
                const auto whole = leaderboard_text(db, span, Scope::national(), kStatsYear, stat);
                ASSERT_TRUE(whole) << what << ": " << test::error_text(whole);
                EXPECT_EQ(*whole, every_line_list(db, span, stat)) << what << ", whole";
            }
    };
    expect_rankings(db, "packed");
    struct Damage {
        const char* change;
        bool careers_read, seasons_read;  // each span's packs still read whole
    };
    const Damage damages[] = {
        {"DELETE FROM record_line_packs", false, false},
        {"DELETE FROM record_line_packs WHERE span = 'best_seasons'", true, false},
        {"UPDATE record_line_packs SET lines = lines + 1", false, false},
        {"INSERT INTO record_line_packs (span, format, lines, packed) "
         "SELECT span, format, lines, packed FROM record_line_packs",
         false, false},
        {"UPDATE record_line_packs SET format = 2 WHERE span = 'best_seasons'", true, false},
        {"UPDATE record_line_packs SET packed = substr(packed, 1, 100)", false, false},
        {"UPDATE record_line_packs SET packed = X'05' WHERE span = 'career'", false, true},
        {"UPDATE record_line_pack_counts SET through_year = through_year - 1", false, false},
        {"DELETE FROM record_line_pack_counts", false, false},
    };
    for (const Damage& d : damages) {
        auto copy = db.backup_to_memory();
        ASSERT_TRUE(copy) << test::error_text(copy);
        exec_ok(*copy, d.change);
        EXPECT_EQ(packed_lines_of(*copy, true).has_value(), d.careers_read) << d.change;
        EXPECT_EQ(packed_lines_of(*copy, false).has_value(), d.seasons_read) << d.change;
        expect_rankings(*copy, d.change);
    }
    exec_ok(db, "DELETE FROM record_line_packs");
    ASSERT_TRUE(fill_record_tops(db));
    save_cache(db).clear();
    for (const bool careers : {true, false})
        EXPECT_TRUE(packed_lines_of(db, careers)) << "packed again on opening, " << careers;
    expect_rankings(db, "packed again on opening");
}

// The kept best of a save from before they were held in the order of their
// values keep every row through the step that puts them in that order, and
// so does a save that takes the step again; the pages are the ranking of
// every line.
TEST(RecordTops, kept_best_put_in_value_order_keep_their_rows) {
    Db db = folded_save();
    const auto rows = [&] { return *db.one<std::int64_t>("SELECT COUNT(*) FROM record_tops"); };
    const std::int64_t kept = rows();
    ASSERT_GT(*db.one<std::int64_t>("SELECT COUNT(*) FROM record_tops WHERE value_bits < 0"), 0)
        << "no value below zero kept";
    exec_ok(db,
            "CREATE TEMP TABLE old_tops AS SELECT span, stat, pitching, player_id, year, "
            "program_id, last_year, pa, outs, value_bits FROM record_tops; DROP TABLE record_tops; "
            "CREATE TABLE record_tops (span TEXT NOT NULL, stat TEXT NOT NULL, pitching INTEGER "
            "NOT NULL, player_id INTEGER NOT NULL, year INTEGER NOT NULL, program_id INTEGER NOT "
            "NULL, last_year INTEGER NOT NULL, pa INTEGER NOT NULL, outs INTEGER NOT NULL, "
            "value_bits INTEGER NOT NULL, PRIMARY KEY (span, stat, pitching, player_id, year, "
            "program_id)) STRICT, WITHOUT ROWID; INSERT INTO record_tops SELECT * FROM old_tops; "
            "DROP TABLE old_tops");
    const auto step = std::ranges::find(migration_scripts(), "record_tops_in_value_order",
                                        &MigrationScript::name);
    ASSERT_NE(step, migration_scripts().end());
    for (const char* when : {"put in value order", "put in value order again"}) {
        exec_ok(db, step->sql);
        EXPECT_EQ(rows(), kept) << when;
        // The integrity check reads the table as it was declared.
        EXPECT_EQ(*db.one<std::string>(
                      "SELECT group_concat(integrity_check, '; ') FROM pragma_integrity_check"),
                  "ok")
            << when;
        save_cache(db).clear();
        expect_same_leaders(db, when);
    }
}

// Kept rows are checked as they are read: a row whose statistic no reader
// knows, a value that is not a number, a count out of range, a line
// dropped or added twice, a player both kept and live. Each answers the
// damage, never a page ranked from it; rows that are merely gone are
// ranked afresh.
TEST(RecordTops, a_damaged_kept_best_answers_damage_or_the_right_page) {
    Db db = folded_save();
    const std::string hr_row =
        "span = 'best_seasons' AND stat = 'HR' AND pitching = 0 AND player_id = (SELECT "
        "MIN(player_id) FROM record_tops WHERE span = 'best_seasons' AND stat = 'HR')";
    const std::int64_t player = *db.one<std::int64_t>(
        "SELECT MIN(player_id) FROM record_tops WHERE span = 'best_seasons' AND stat = 'HR'");
    const std::int64_t career = *db.one<std::int64_t>(
        "SELECT MIN(player_id) FROM record_tops WHERE span = 'career' AND stat = 'WAR'");
    const std::string war_career =
        "span = 'career' AND stat = 'WAR' AND pitching = 0 AND player_id = (SELECT "
        "MIN(player_id) FROM record_tops WHERE span = 'career' AND stat = 'WAR')";
    struct Case {
        std::string damage;
        Span span;
        std::string error;  // empty: the page ranked afresh
    };
    const Case cases[] = {
        {"SELECT 1", Span::best_seasons(), ""},
        {"DELETE FROM record_tops_state", Span::best_seasons(), ""},
        {"UPDATE record_tops SET stat = 'XBH' WHERE " + hr_row, Span::best_seasons(),
         "no statistic XBH"},
        {"INSERT INTO record_tops SELECT span, 'HR', 1, value_order, player_id, year, program_id, "
         "last_year, pa, outs, value_bits FROM record_tops WHERE " +
             hr_row,
         Span::career(), "no statistic HR"},
        {"UPDATE record_tops SET pitching = 2 WHERE " + hr_row, Span::best_seasons(),
         "no statistic HR"},
        {"UPDATE record_tops SET stat = 'zzz' WHERE " + war_career, Span::career(),
         "no statistic zzz"},
        {"UPDATE record_tops SET value_bits = 9221120237041090560 WHERE " + hr_row,
         Span::best_seasons(), fmt::format("a kept value of player {} is not a number", player)},
        {"UPDATE record_tops SET value_order = value_order + 1 WHERE " + hr_row,
         Span::best_seasons(),
         fmt::format("a kept value of player {} is out of its place", player)},
        {"UPDATE record_tops SET pa = -1 WHERE " + hr_row, Span::best_seasons(),
         "record_tops.pa holds -1, out of range"},
        {"DELETE FROM record_tops WHERE " + hr_row, Span::best_seasons(),
         "37 kept lines of HR where 38 are kept"},
        {"INSERT INTO record_tops SELECT span, stat, pitching, value_order, player_id, year + 9, "
         "program_id, last_year, pa, outs, value_bits FROM record_tops WHERE " +
             hr_row,
         Span::best_seasons(), "39 kept lines of HR where 38 are kept"},
        {"UPDATE record_top_counts SET lines = lines + 1 WHERE span = 'career' AND stat = 'WAR' "
         "AND pitching = 0; INSERT INTO record_tops SELECT span, stat, pitching, value_order, "
         "player_id, year + 1, program_id, last_year, pa, outs, value_bits FROM record_tops "
         "WHERE " +
             war_career,
         Span::career(), fmt::format("player {} kept twice among WAR", career)},
        {fmt::format("INSERT INTO record_live (player_id) VALUES ({})", player),
         Span::best_seasons(), fmt::format("player {} both kept and live", player)},
    };
    for (const Case& row : cases) {
        auto copy = db.backup_to_memory();
        ASSERT_TRUE(copy) << test::error_text(copy);
        exec_ok(*copy, row.damage);
        const StatFilter stat =
            row.span.kind == SpanKind::Career ? StatFilter{"WAR", false} : StatFilter{"HR", false};
        const auto page = leaderboard_text(*copy, row.span, Scope::national(), kStatsYear, stat,
                                           RankingPage{0, 25});
        if (row.error.empty()) {
            ASSERT_TRUE(page) << row.damage << ": " << test::error_text(page);
            EXPECT_EQ(*page, every_line_page(*copy, row.span, stat, {0, 25})) << row.damage;
        } else {
            ASSERT_FALSE(page) << row.damage;
            EXPECT_EQ(page.error().text(), "save file is damaged: " + row.error) << row.damage;
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
