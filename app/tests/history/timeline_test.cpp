// The history timeline: ordinals, every story fact in words, season records
// broken, and the timeline of a save whose seasons, final games, rankings,
// totals and awards are written row by row.
#include "history/timeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::exec_ok;

// Follows the timeline from its smallest piece to its whole answer: numbers into words, facts into
// stories, season totals into record stories, then whole years and their JSON. The tests on a save
// build it with stats_save and the row helpers here, so the expected texts can be worked out from
// the rows. lines_of and ids_of flatten answers so that order is compared along with content.
// history_save makes the two-year history that the last tests share, each on its own copy, which
// some of them then change.
TEST(Timeline, ordinal_text_in_words_to_ten_then_with_suffixes) {
    // From 11 on the last digit picks the suffix, except that 11 to 13 take th in any hundred: 21
    // gives 21st, but 111 gives 111th. 1 is 1st and not a word, and 0 falls through to 0th.
    const std::pair<std::uint32_t, std::string_view> rows[] = {
        {1, "1st"},   {2, "second"},  {3, "third"},   {4, "fourth"},  {5, "fifth"},
        {6, "sixth"}, {7, "seventh"}, {8, "eighth"},  {9, "ninth"},   {10, "tenth"},
        {11, "11th"}, {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
        {23, "23rd"}, {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},
    };
    for (const auto& [n, text] : rows)
        EXPECT_EQ(ordinal_text(n), text) << n;
}

// The series gets a name the defaults would not give, so a title with Big Show in it proves that
// the words come from the Naming passed in. series_trip carries its own article, so a sentence
// such as "reaches the Big Show" must not add another.
Naming test_naming() {
    Naming n = default_naming();
    n.series = "Big Show";
    n.series_trip = "the Big Show";
    return n;
}

TEST(Timeline, every_fact_in_words) {
    // Program 9 is left out on purpose: the last row uses it and expects an empty school name in
    // the title, not a failure.
    const ProgramNames names = {{1, {"Alder", "EA"}}, {2, {"Birch", "WE"}}};
    using C = story::NationalChampion;
    // By the expected titles, the values of C are the year of the previous title, the program, its
    // titles in all, its titles in a row and its titles within five seasons. Told in 2030, {2028,
    // 1, 3, 1, 3} has no run but three titles in five seasons, so that wording wins. {2026, 1, 2,
    // 1, 2} has too few for that and too short a gap for "first since", so it falls to the plain
    // second title.
    const std::pair<StoryFact, std::pair<std::string_view, std::string_view>> rows[] = {
        // The champion's title: the first rule that applies.
        {C{std::nullopt, 1, 1, 1, 1}, {"National champion", "Alder wins the national title"}},
        {C{2029, 1, 3, 3, 3}, {"National champion", "Alder wins a third straight national title"}},
        {C{2029, 1, 11, 11, 5}, {"National champion", "Alder wins a 11th straight national title"}},
        {C{2029, 1, 2, 2, 2}, {"National champion", "Alder repeats as national champion"}},
        {C{2028, 1, 3, 1, 3}, {"National champion", "Alder wins its third title in five seasons"}},
        {C{2025, 1, 2, 1, 1},
         {"National champion", "Alder wins its second title, first since 2025"}},
        {C{2026, 1, 2, 1, 2}, {"National champion", "Alder wins its second national title"}},
        {C{2020, 1, 4, 1, 1},
         {"National champion", "Alder wins its fourth title, first since 2020"}},
        {story::WireToWire{2}, {"Wire to wire", "Preseason No. 1 Birch finishes the job"}},
        {story::PreseasonTopFalls{2, Finish::Regional},
         {"Preseason No. 1", "Birch goes out in the regionals"}},
        {story::PreseasonTopFalls{2, Finish::None},
         {"Preseason No. 1", "Birch misses the tournament"}},
        {story::PreseasonTopFalls{2, Finish::Conference},
         {"Preseason No. 1", "Birch misses the tournament"}},
        {story::LongShot{1, 31, Finish::Cws},
         {"Long shot", "Alder reaches the Big Show from No. 31 in the RPI"}},
        {story::LongShot{1, 31, Finish::Finals},
         {"Long shot", "Alder reaches the finals from No. 31 in the RPI"}},
        {story::LongShot{1, 40, Finish::Champion},
         {"Long shot", "Alder wins it all from No. 40 in the RPI"}},
        {story::ChampionshipReturn{1, 9},
         {"Championship return", "Alder reaches the Big Show for the first time in 9 seasons"}},
        {story::DroughtOver{2, 12},
         {"Drought over", "Birch makes the tournament for the first time in 12 seasons"}},
        {story::ConferenceRun{2, 4}, {"Conference run", "Birch wins a fourth straight WE title"}},
        {story::StreakOver{1, 8},
         {"Streak over", "Alder misses the tournament after 8 straight trips"}},
        {story::BestRecord{1, 48, 12}, {"Best record", "Alder goes 48-12"}},
        {story::OnTheRise{2, 50, 57}, {"On the rise", "Birch climbs from 50 to 57 prestige"}},
        {story::BestRecord{9, 40, 10}, {"Best record", " goes 40-10"}},
    };
    for (const auto& [fact, expected] : rows) {
        // 2030 is the year the story is told in, and the gaps and runs in the rows above are
        // measured from it. For example, a previous title in 2029 makes a repeat, and one in 2025
        // is long enough ago for "first since".
        const TimelineStory s = fact_story(fact, 2030, names, test_naming());
        EXPECT_EQ(s.label, expected.first) << expected.second;
        EXPECT_EQ(s.title, expected.second);
        // These facts concern programs, so detail and player id stay empty. The program id is set
        // even for program 9, which has no name.
        EXPECT_EQ(s.detail, std::nullopt);
        EXPECT_EQ(s.player_id, std::nullopt);
        EXPECT_TRUE(s.program_id.has_value());
    }
}

// Writes one player's totals for one year. Either statistic may be 0, which lets a year have rows
// but no leader in it.
void add_totals(Db& db, std::int64_t player, std::int64_t program, std::int64_t year,
                std::int64_t hr, std::int64_t p_sv = 0) {
    exec_ok(db, fmt::format("INSERT INTO player_seasons (player_id, year, program_id, g, hr, p_sv) "
                            "VALUES ({}, {}, {}, 40, {}, {})",
                            player, year, program, hr, p_sv));
}

// Gives each story as "year title | detail | program player", with a dash for no detail and 0 for
// no id. The map runs through its years in ascending order, so the lines come oldest first, the
// reverse of timeline_years.
std::vector<std::string> lines_of(const std::map<std::int64_t, std::vector<TimelineStory>>& m) {
    std::vector<std::string> out;
    for (const auto& [year, stories] : m)
        for (const TimelineStory& s : stories)
            out.push_back(fmt::format("{} {} | {} | {} {}", year, s.title, s.detail.value_or("-"),
                                      s.program_id.value_or(0), s.player_id.value_or(0)));
    return out;
}

// The first three years with a leader only set the mark: 25 home runs in 2022 beat the 20 of 2021
// and make no story. From the fourth on, a leader must be strictly above the best so far. 24 in
// 2024 is below 25, 26 in 2025 breaks it, 26 in 2026 only equals it, and 30 in 2027 breaks it
// again.
TEST(Timeline, season_records_break_from_the_fourth_year_with_a_leader) {
    Db db = test::stats_save(4, "postseason_wrap");
    add_player(db, 10, 1, "1B", "Ada", "Cole");
    add_player(db, 11, 3, "LF", "Bo", "Diaz");
    add_player(db, 12, 2, "RP", "Cy", "Eck");
    // Home run leaders 20, 25, 22, 24, 26, 26, 30 from 2021; in 2025 two
    // players tie at 26 and the lower id leads.
    const std::int64_t leaders[] = {20, 25, 22, 24, 26, 26, 30};
    // Player 10 of program 1 leads from 2021 to 2026, and player 11 of program 3 takes the last
    // year, 2027.
    for (std::int64_t i = 0; i < 7; ++i)
        add_totals(db, i == 6 ? 11 : 10, i == 6 ? 3 : 1, 2021 + i, leaders[i]);
    add_totals(db, 11, 3, 2025, 26);
    // Saves: led in three years only, and a year where nobody has one.
    for (std::int64_t year : {2021, 2022, 2023})
        add_totals(db, 12, 2, year, 0, 5 + year - 2021);
    // With a total of 0 the year 2024 has no saves leader and is not counted. 2025 is then the
    // fourth year with one, after 2021 to 2023, and its 30 breaks the 7 of 2023.
    add_totals(db, 12, 2, 2024, 0, 0);
    add_totals(db, 12, 2, 2025, 0, 30);

    auto stories = season_record_stories(db);
    ASSERT_TRUE(stories) << stories.error().text();
    // Within 2025 the home run story comes before the saves story. The old mark is named with the
    // year it was set, not with the year before the new record.
    EXPECT_EQ(lines_of(*stories), (std::vector<std::string>{
                                      "2025 Ada Cole sets the season home run record with 26 | "
                                      "School 01 · old mark 25, 2022 | 1 10",
                                      "2025 Cy Eck sets the season saves record with 30 | School "
                                      "02 · old mark 7, 2023 | 2 12",
                                      "2027 Bo Diaz sets the season home run record with 30 | "
                                      "School 03 · old mark 26, 2025 | 3 11",
                                  }))
        << "a leader equal to the record breaks nothing; a year without a positive "
           "total is no leader year";
    for (const auto& [year, list] : *stories)
        for (const TimelineStory& s : list)
            EXPECT_EQ(s.label, "Record book");
}

// The expected lines are the same on every pass, whichever years are kept: none for 2020, the
// first two for 2022, the first five for 2025 and all seven for 2027. A difference between the two
// ways of finding a leader, ties included, would show up as a changed line.
TEST(Timeline, season_records_read_the_same_from_kept_leaders_and_from_lines) {
    // The years up to the last kept have their leaders kept as a close
    // keeps them; the rest are read from their lines, a few years by the
    // year, many in one pass.
    for (const std::int64_t last_kept : {2020, 2022, 2025, 2027}) {
        SCOPED_TRACE(last_kept);
        Db db = test::stats_save(4, "postseason_wrap");
        add_player(db, 10, 1, "1B", "Ada", "Cole");
        add_player(db, 11, 3, "LF", "Bo", "Diaz");
        add_player(db, 12, 2, "RP", "Cy", "Eck");
        const std::int64_t leaders[] = {20, 25, 22, 24, 26, 26, 30};
        // Saves are 6 in each year but 2025, which has 30. The old mark is expected as 6 from
        // 2021, so a later year that equals the mark does not take over its date.
        for (std::int64_t i = 0; i < 7; ++i)
            add_totals(db, i == 6 ? 11 : 10, i == 6 ? 3 : 1, 2021 + i, leaders[i], i == 4 ? 30 : 6);
        // This ties player 10 at 26 home runs, so the kept leader and the one read from the lines
        // must both settle on the lower id.
        add_totals(db, 11, 3, 2025, 26);
        // The column name doubles as the stored stat name. The query keeps, for each year, the row
        // that no other row beats, where a higher total wins and then a lower player id. In 2025
        // that is player 10 over player 11. A total of 0 is not kept, so such a year has no leader
        // row.
        for (const std::string_view stat : {"hr", "p_sv"})
            exec_ok(
                db,
                fmt::format(
                    "INSERT INTO season_total_leaders (year, stat, player_id, program_id, value) "
                    "SELECT year, '{0}', player_id, program_id, {0} FROM player_seasons s "
                    "WHERE year <= {1} AND {0} > 0 AND NOT EXISTS (SELECT 1 FROM player_seasons o "
                    "WHERE o.year = s.year AND (o.{0} > s.{0} OR (o.{0} = s.{0} AND o.player_id < "
                    "s.player_id)))",
                    stat, last_kept));
        auto stories = season_record_stories(db);
        ASSERT_TRUE(stories) << stories.error().text();
        EXPECT_EQ(lines_of(*stories), (std::vector<std::string>{
                                          "2025 Ada Cole sets the season home run record with 26 | "
                                          "School 01 · old mark 25, 2022 | 1 10",
                                          "2025 Ada Cole sets the season saves record with 30 | "
                                          "School 01 · old mark 6, 2021 | 1 10",
                                          "2027 Bo Diaz sets the season home run record with 30 | "
                                          "School 03 · old mark 26, 2025 | 3 11",
                                      }));
    }
}

// Years are added between reads on one connection, so anything held over from an earlier read must
// take in the new year. A stale answer would lack a record or name an old mark that has since been
// beaten.
TEST(Timeline, season_records_read_after_each_close_match_a_fresh_read) {
    Db db = test::stats_save(4, "postseason_wrap");
    add_player(db, 10, 1, "1B", "Ada", "Cole");
    add_player(db, 11, 3, "LF", "Bo", "Diaz");
    // Four years at once, then a close at a time, read between: a record,
    // a year without one, a tie broken to the lower id, a second record.
    const std::int64_t first[] = {20, 25, 22, 24};
    for (std::int64_t i = 0; i < 4; ++i)
        add_totals(db, 10, 1, 2021 + i, first[i]);
    using Line = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // player, program, hr
    // Against the 25 of 2022, 27 in 2025 is a record and 12 in 2026 is not. In 2027 both players
    // reach 30, and player 11's row is written first, so the tie going to player 10 cannot come
    // from the order of insertion. 31 in 2028 then breaks that 30.
    const std::pair<std::int64_t, std::vector<Line>> closes[] = {
        {2025, {{11, 3, 27}}},
        {2026, {{10, 1, 12}}},
        {2027, {{11, 3, 30}, {10, 1, 30}}},
        {2028, {{11, 3, 31}}},
    };
    for (const auto& [year, lines] : closes) {
        // The read comes before the year's lines are added, so it sees the history only up to the
        // year before. The last year is first seen by the read after the loop.
        ASSERT_TRUE(season_record_stories(db)) << year;
        for (const auto& [player, program, hr] : lines)
            add_totals(db, player, program, year, hr);
    }
    auto kept = season_record_stories(db);
    ASSERT_TRUE(kept) << kept.error().text();
    // The transaction is closed before the result is checked, so a failed assertion cannot leave
    // it open.
    exec_ok(db, "BEGIN");  // read again inside a transaction: the same answer
    auto fresh = season_record_stories(db);
    exec_ok(db, "COMMIT");
    ASSERT_TRUE(fresh) << fresh.error().text();
    EXPECT_EQ(lines_of(*kept), lines_of(*fresh));
    EXPECT_EQ(lines_of(*kept), (std::vector<std::string>{
                                   "2025 Bo Diaz sets the season home run record with 27 | School "
                                   "03 · old mark 25, 2022 | 3 11",
                                   "2027 Ada Cole sets the season home run record with 30 | School "
                                   "01 · old mark 27, 2025 | 1 10",
                                   "2028 Bo Diaz sets the season home run record with 31 | School "
                                   "03 · old mark 30, 2027 | 3 11",
                               }));
}

// The totals rise from 10 to 13, so 2024 is both the fourth year with a leader and a new record,
// and its story needs the player's name. A missing player fails the read with the id and program
// in the text, and no story with a blank name is made.
TEST(Timeline, a_record_breaker_without_a_player_row_fails) {
    Db db = test::stats_save(4, "postseason_wrap");
    add_player(db, 10, 1, "1B");
    for (std::int64_t y = 0; y < 4; ++y)
        add_totals(db, 10, 1, 2021 + y, 10 + y);
    // Foreign keys are switched off first because the update points the 2024 row at player 99, who
    // has no row.
    exec_ok(db,
            "PRAGMA foreign_keys = OFF; UPDATE player_seasons SET player_id = 99 "
            "WHERE year = 2024");
    auto stories = season_record_stories(db);
    ASSERT_FALSE(stories);
    EXPECT_EQ(stories.error().text(), "save file is damaged: no player 99 of program 1");
}

// Six programs: 1 to 3 in the East, 4 to 6 in the West.
void add_season(Db& db, std::int64_t program, std::int64_t year, std::string_view finish,
                std::optional<std::int64_t> rpi, std::int64_t w = 30, std::int64_t l = 20) {
    // Conference record, conference rank and prestige are the same on every row, so stories can
    // differ only by finish, RPI, wins and losses. No RPI rank is written as SQL NULL. Programs 1
    // to 3 go to conference 1 and the others to conference 2.
    exec_ok(db,
            fmt::format("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, "
                        "conf_rank, rpi_rank, finish, prestige_before, prestige_after, "
                        "conference_id) VALUES ({}, {}, {}, {}, 10, 8, 2, {}, '{}', 50, 50, {})",
                        program, year, w, l, rpi ? std::to_string(*rpi) : "NULL", finish,
                        program <= 3 ? 1 : 2));
}

// Home comes before away in both the teams and the runs, so the winner has to be worked out from
// the two together. Leaving out the runs makes a game that is scheduled but not played. The
// bracket id must be one that history_save has inserted, since it is what ties the game to a
// final.
void add_final_game(Db& db, std::int64_t bracket, std::int64_t home, std::int64_t away,
                    std::optional<std::uint32_t> home_runs, std::optional<std::uint32_t> away_runs,
                    std::int64_t year) {
    const std::int64_t game =
        test::add_game(db, home, away, home_runs, away_runs, 120, year, "final");
    exec_ok(db, fmt::format("UPDATE games SET bracket_id = {} WHERE id = {}", bracket, game));
}

// Builds the closed years 2026 and 2027, which differ in nearly everything optional, so one save
// covers both the filled and the empty members. In the award loop the second letter of the kind
// tells pitcher_of_year from the others: it goes to player 21 of program 4, the rest to player 20
// of program 5.
Db history_save() {
    Db db = test::stats_save(6, "postseason_wrap");
    exec_ok(db, "UPDATE programs SET primary_color = '#112233', secondary_color = '#ddeeff'");
    // 2026: program 2 champion over 1 without a played final game; no RPI
    // No. 1, no preseason ranking, no awards.
    add_season(db, 1, 2026, "finals", 4);
    add_season(db, 2, 2026, "champion", 9);
    add_season(db, 3, 2026, "none", 40);
    // The ids 1 and 2 given here are the ones passed to add_final_game below.
    exec_ok(db,
            "INSERT INTO brackets (id, year, stage, number, format, first_day, champion_id) "
            "VALUES (1, 2026, 'final', 1, 'series', 120, 2), "
            "(2, 2027, 'final', 1, 'series', 120, 5)");
    add_final_game(db, 1, 2, 1, std::nullopt, std::nullopt, 2026);
    // 2027: program 5 (RPI 30) beats 4 two games to one; cws teams ranked
    // 12, unranked and 3; the preseason No. 1 went out in the regionals.
    add_season(db, 1, 2027, "cws", 12);
    add_season(db, 2, 2027, "cws", std::nullopt);
    add_season(db, 3, 2027, "cws", 3);
    add_season(db, 4, 2027, "finals", 1, 45, 15);
    add_season(db, 5, 2027, "champion", 30);
    add_season(db, 6, 2027, "regional", 2);
    exec_ok(db,
            "INSERT INTO preseason_rankings (year, program_id, rank, power, lineup, defense, "
            "rotation, bullpen) VALUES (2027, 6, 1, 0, 0, 0, 0, 0), (2027, 1, 2, 0, 0, 0, 0, 0)");
    // Program 5 wins 6-2 at home, loses 7-1 away and wins 4-3 away, which makes 2-1. The champion
    // is the home team in one game and the away team in two, so counting home wins would give the
    // wrong series. The fourth game has no runs and must not count.
    add_final_game(db, 2, 5, 4, 6, 2, 2027);
    add_final_game(db, 2, 4, 5, 7, 1, 2027);
    add_final_game(db, 2, 4, 5, 3, 4, 2027);
    add_final_game(db, 2, 5, 4, std::nullopt, std::nullopt, 2027);
    // Two record stories in 2027 (home runs and saves), from 2024 on.
    add_player(db, 20, 5, "1B", "Al", "Fox");
    add_player(db, 21, 4, "RP", "Di", "Gee");
    // Three level years set the marks at 10 home runs and 5 saves, and 2027 is the fourth year
    // with a leader. Its 40 and 25 therefore make exactly one story each.
    for (std::int64_t year = 2024; year <= 2027; ++year) {
        add_totals(db, 20, 5, year, year == 2027 ? 40 : 10);
        add_totals(db, 21, 4, year, 0, year == 2027 ? 25 : 5);
    }
    // National awards of 2027, one conference award, and awards of a year
    // that has no seasons.
    for (auto [kind, conference] :
         {std::pair{"player_of_year", "NULL"}, std::pair{"pitcher_of_year", "NULL"},
          std::pair{"player_of_year", "2"}, std::pair{"all_american", "NULL"}})
        exec_ok(db,
                fmt::format("INSERT INTO awards (year, kind, conference_id, team, slot, "
                            "player_id, program_id) VALUES (2027, '{}', {}, 1, NULL, {}, {})",
                            kind, conference, kind[1] == 'i' ? 21 : 20, kind[1] == 'i' ? 4 : 5));
    // No season row exists for 2024, so this award must not bring a third year into the timeline.
    exec_ok(db,
            "INSERT INTO awards (year, kind, conference_id, team, slot, player_id, program_id) "
            "VALUES (2024, 'player_of_year', NULL, 1, NULL, 20, 5)");
    return db;
}

// Keeps the order of the teams, since their order is part of what the tests check.
std::vector<std::int64_t> ids_of(const std::vector<TeamSeason>& teams) {
    std::vector<std::int64_t> out;
    for (const TeamSeason& t : teams)
        out.push_back(t.program_id);
    return out;
}

// Years come from the season rows, newest first. The awards and player totals of 2024 to 2026 add
// none of their own.
TEST(Timeline, years_newest_first_with_champions_series_omaha_and_number_ones) {
    Db db = history_save();
    auto years = timeline_years(db);
    ASSERT_TRUE(years) << years.error().text();
    ASSERT_EQ(years->size(), 2u);
    const TimelineYear& now = (*years)[0];
    const TimelineYear& before = (*years)[1];
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(before.year, 2026);

    EXPECT_EQ(now.champion->program_id, 5);
    EXPECT_EQ(now.runner_up->program_id, 4);
    EXPECT_EQ(now.final_series, "2-1") << "an unplayed game counts nothing";
    // Champion and runner-up lead whatever their RPI, here 30 and 1. The rest follow by RPI rank,
    // 3 then 12, and program 2 without a rank comes last. Program 6 went out in the regionals and
    // is not among them.
    EXPECT_EQ(ids_of(now.omaha), (std::vector<std::int64_t>{5, 4, 3, 1, 2}));
    EXPECT_EQ(now.rpi_top->program_id, 4);
    EXPECT_EQ(now.preseason_top->program_id, 6);
    // The conference award and the all_american row are left out, which leaves two of the four
    // awards written for 2027.
    ASSERT_EQ(now.awards.size(), 2u);
    EXPECT_EQ(now.awards[0].kind, AwardKind::PlayerOfYear);
    EXPECT_EQ(now.awards[1].kind, AwardKind::PitcherOfYear);

    EXPECT_EQ(before.champion->program_id, 2);
    EXPECT_EQ(before.final_series, std::nullopt) << "a champion without a played final game";
    EXPECT_EQ(ids_of(before.omaha), (std::vector<std::int64_t>{2, 1}));
    // The best RPI of 2026 is 4, held by program 1. A top team means rank 1 exactly, not the best
    // rank present, so there is none.
    EXPECT_EQ(before.rpi_top, std::nullopt);
    EXPECT_EQ(before.preseason_top, std::nullopt);
    EXPECT_TRUE(before.awards.empty());
}

// The order of the labels is the rule under test, as a page may show only the first few stories.
// The record book stands behind the title and preseason stories when there are any, and ahead of
// the long shot and the best record.
TEST(Timeline, stories_lead_with_the_title_then_the_record_book_then_the_rest) {
    Db db = history_save();
    auto years = timeline_years(db);
    ASSERT_TRUE(years) << years.error().text();
    std::vector<std::string> labels;
    for (const TimelineStory& s : (*years)[0].stories)
        labels.push_back(s.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"National champion", "Preseason No. 1", "Record book",
                                        "Record book", "Long shot", "Best record"}));
    // Program 5 won the title from RPI 30, so its long shot story uses the champion's wording and
    // not the one for reaching the series.
    EXPECT_EQ((*years)[0].stories[4].title, "School 05 wins it all from No. 30 in the RPI");

    // Without a title or preseason story the record book leads.
    exec_ok(db,
            "UPDATE seasons SET finish = 'cws' WHERE year = 2027 AND program_id = 5; "
            "DELETE FROM preseason_rankings");
    years = timeline_years(db);
    ASSERT_TRUE(years) << years.error().text();
    EXPECT_EQ((*years)[0].stories.front().label, "Record book");
    EXPECT_EQ((*years)[0].champion, std::nullopt);
    EXPECT_EQ((*years)[0].final_series, std::nullopt);
}

// Pins the exact JSON text, so a renamed or reordered key fails here. Absent values are written as
// null and not left out, and a save without seasons gives an empty list.
TEST(Timeline, json_keys_in_order_and_an_empty_history) {
    Db empty = test::stats_save(4, "postseason_wrap");
    auto none = timeline_years(empty);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_EQ(json::write(timeline_years_json(*none)), "[]");

    Db db = history_save();
    // The bracket, games, awards and preseason rows of 2027 stay behind and must add no year by
    // themselves. Deleting the player totals takes the record stories away, so 2026 keeps only its
    // title and best record. All three of its teams stand 30-20, and the story goes to program 1.
    exec_ok(db, "DELETE FROM seasons WHERE year = 2027; DELETE FROM player_seasons");
    auto years = timeline_years(db);
    ASSERT_TRUE(years) << years.error().text();
    EXPECT_EQ(
        json::write(timeline_years_json(*years)),
        R"([{"year":2026,"champion":{"program_id":2,"school":"School 02","conference":"EA",)"
        R"("w":30,"l":20,"conf_w":10,"conf_l":8,"rpi_rank":9,"finish":"champion"},)"
        R"("runner_up":{"program_id":1,"school":"School 01","conference":"EA","w":30,)"
        R"("l":20,"conf_w":10,"conf_l":8,"rpi_rank":4,"finish":"finals"},)"
        R"("final_series":null,"omaha":[{"program_id":2,"school":"School 02",)"
        R"("conference":"EA","w":30,"l":20,"conf_w":10,"conf_l":8,"rpi_rank":9,)"
        R"("finish":"champion"},{"program_id":1,"school":"School 01","conference":"EA",)"
        R"("w":30,"l":20,"conf_w":10,"conf_l":8,"rpi_rank":4,"finish":"finals"}],)"
        R"("rpi_top":null,"preseason_top":null,"awards":[],"stories":[{"label":)"
        R"("National champion","title":"School 02 wins the national title","detail":null,)"
        R"("program_id":2,"player_id":null},{"label":"Best record","title":"School 01 goes 30-20",)"
        R"("detail":null,"program_id":1,"player_id":null}]}])");
}

// The bad value is in 2026 while 2027 is sound, and still no year is answered. The error names the
// table, the column and the value it holds.
TEST(Timeline, a_damaged_season_fails_the_whole_answer) {
    Db db = history_save();
    exec_ok(db, "UPDATE seasons SET w = -3 WHERE program_id = 1 AND year = 2026");
    auto years = timeline_years(db);
    ASSERT_FALSE(years);
    EXPECT_EQ(years.error().text(), "save file is damaged: seasons.w holds -3, out of range");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
