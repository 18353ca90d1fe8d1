// The player profile: shown status, where he plays, his ratings by year, his
// seasons, games and honors, and the whole answer.
#include "roster/profile.hpp"

#include <gtest/gtest.h>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_bat;
using test::add_game;
using test::add_pitch;
using test::Bat;
using test::kStatsYear;
using test::Pitch;
using test::run_ok;

constexpr std::int64_t kYear = kStatsYear;  // 2027, the open year

// The box-lines league with colours, as every program of a real save has.
Db profile_save() {
    Db db = test::stats_save();
    // There is no WHERE, so all programs share the one pair of colours that the whole-answer test
    // expects.
    run_ok(db.exec("UPDATE programs SET primary_color = '#112233', secondary_color = '#ddeeff'"),
           "colours");
    return db;
}

struct NewPlayer {
    std::int64_t id = 0;
    // The default is program 1; nullopt is stored as NULL, as the recruit's test needs.
    std::optional<std::int64_t> program = 1;
    std::string_view position = "SS";
    std::string_view status = "rostered";
    // With 2027 as the open year this default makes him a sophomore: two years past his class
    // year.
    std::int64_t hs_class = 2025;
};

// Both rating sets at 50 points, potential "B".
void add_player(Db& db, const NewPlayer& p) {
    // The thirteen ratings are stored in tenths, so 500 is the 50 the profile shows. Hitters and
    // pitchers get the same row; his position decides which set is read.
    run_ok(db.execute("INSERT INTO players (id, program_id, status, first_name, last_name, "
                      "position, bats, throws, hs_class, hometown, home_state, home_lat, home_lon, "
                      "potential, contact, power, eye, speed, c_glove, if_glove, of_glove, arm, "
                      "stamina, fastball, offspeed, control, iq) VALUES (?1, ?2, ?3, 'Sam', "
                      "'Lane', ?4, 'L', 'R', ?5, 'Alton', 'IL', 0, 0, 'B', 500, 500, 500, 500, "
                      "500, 500, 500, 500, 500, 500, 500, 500, 500)",
                      p.id, p.program, p.status, p.position, p.hs_class),
           "player");
}

// Sets nothing but the year of each season. The status and rating-history tests that use it turn
// on when he played, not on his numbers.
std::vector<ProfileSeason> seasons_of(std::initializer_list<std::int64_t> years) {
    std::vector<ProfileSeason> out;
    for (std::int64_t y : years) {
        ProfileSeason season;
        season.year = y;
        out.push_back(std::move(season));
    }
    return out;
}

// Keeps the order of the object's members, so comparing the result checks the order of the keys as
// well as their names.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> out;
    for (const json::Member& m : v.as_object())
        out.push_back(m.key);
    return out;
}

// ---- Shown status -------------------------------------------------------------

TEST(DisplayStatus, follows_the_stored_status_class_year_and_last_season) {
    struct Case {
        PlayerStatus stored;
        std::int64_t hs_class;
        std::vector<ProfileSeason> seasons;
        std::string_view status;
        std::string_view class_label;
        bool shown;
    };
    // The open year is 2031 throughout. The label follows from the open year less the class year:
    // 0 is IN, 1 FR, 2 SO, 3 JR, 4 SR, and 5 has no label. A departed player counts as graduated
    // when his last season is his class year plus four, here 2030; ending in 2028, or with no
    // season at all, he left.
    const Case cases[] = {
        {PlayerStatus::Recruit, 2031, {}, "recruit", "--", false},
        {PlayerStatus::Unsigned, 2030, {}, "unsigned", "--", false},
        {PlayerStatus::Rostered, 2031, {}, "incoming", "IN", true},
        {PlayerStatus::Rostered, 2030, {}, "rostered", "FR", true},
        {PlayerStatus::Rostered, 2029, {}, "rostered", "SO", true},
        {PlayerStatus::Rostered, 2028, {}, "rostered", "JR", true},
        {PlayerStatus::Rostered, 2027, {}, "rostered", "SR", true},
        {PlayerStatus::Rostered, 2026, {}, "rostered", "--", true},
        {PlayerStatus::Departed, 2026, seasons_of({2027, 2028, 2029, 2030}), "graduated", "--",
         true},
        {PlayerStatus::Departed, 2026, seasons_of({2027, 2028}), "left", "--", true},
        {PlayerStatus::Departed, 2026, {}, "left", "--", true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the table gives its rows no names.
        const std::string_view stored = player_status_text(c.stored);
        const ShownStatus s = display_status(c.stored, c.hs_class, 2031, c.seasons);
        EXPECT_EQ(s.status, c.status) << stored << " " << c.hs_class;
        EXPECT_EQ(s.class_label, c.class_label) << stored << " " << c.hs_class;
        EXPECT_EQ(s.ratings_shown, c.shown) << stored;
    }
}

// ---- Where he plays ----------------------------------------------------------

struct Lines {
    std::vector<std::pair<std::string, int>> batting;  // position, games
    int appearances = 0;
    // Counted within the appearances and not on top of them: 8 appearances with 4 starts are four
    // starts and four relief outings.
    int starts = 0;
};

// One game per line, all played this year against program 2.
void play_lines(Db& db, std::int64_t player, const Lines& lines) {
    // A new game is made for each line, so the number of lines at a position is also the number of
    // games there.
    for (const auto& [position, games] : lines.batting)
        for (int i = 0; i < games; ++i)
            add_bat(
                db,
                {.game = add_game(db, 1, 2), .player = player, .program = 1, .position = position});
    // Seq 0 is the pitcher who started the game and a later seq is a reliever, so the first
    // outings become the starts.
    for (int i = 0; i < lines.appearances; ++i)
        add_pitch(db, {.game = add_game(db, 1, 2),
                       .player = player,
                       .program = 1,
                       .seq = i < lines.starts ? 0 : 1});
}

TEST(PlayingPosition, is_the_spot_of_half_his_games_or_his_role_on_the_mound) {
    struct Case {
        std::string_view name;
        std::string_view listed;
        Lines lines;
        std::optional<Position> playing;
    };
    // Half his games is enough and less is not: 16 or 15 of 30 decide, 14 of 30 don't. At 15 each,
    // 2B wins over SS because it comes first in position order. Nine games are too few to judge a
    // hitter. On the mound, 4 starts in 8 make a starter and 3 don't, and 2 in 6 make a listed
    // starter a reliever. Five appearances are too few, six enough. The answer is nullopt when it
    // would only repeat the listed position.
    const Case cases[] = {
        {"mostly at second", "SS", {{{"2B", 16}, {"SS", 14}}}, Position::Second},
        {"a tie goes to the earlier spot", "SS", {{{"SS", 15}, {"2B", 15}}}, Position::Second},
        {"no spot has half his games", "SS", {{{"2B", 14}, {"SS", 10}, {"3B", 6}}}, std::nullopt},
        {"too few games", "SS", {{{"2B", 9}}}, std::nullopt},
        {"playing where he is listed", "2B", {{{"2B", 15}, {"SS", 15}}}, std::nullopt},
        {"no games at all", "SS", {}, std::nullopt},
        {"a reliever starting half his games", "RP", {{}, 8, 4}, Position::SP},
        {"a reliever starting fewer", "RP", {{}, 8, 3}, std::nullopt},
        {"too few appearances", "RP", {{}, 5, 5}, std::nullopt},
        {"a starter out of the bullpen", "SP", {{}, 6, 2}, Position::RP},
    };
    for (const Case& c : cases) {
        Db db = profile_save();
        add_player(db, {.id = 10, .position = c.listed});
        play_lines(db, 10, c.lines);
        // The listed text is parsed first, because the function compares positions and not texts.
        const auto p = playing_position(db, 10, *parse_position(c.listed), kYear);
        ASSERT_TRUE(p) << c.name << ": " << p.error().text();
        EXPECT_EQ(*p, c.playing) << c.name;
        // Another year's games say nothing about this one.
        const auto next = playing_position(db, 10, *parse_position(c.listed), kYear + 1);
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, std::nullopt) << c.name;
    }
}

TEST(PlayingPosition, a_box_line_at_no_position_is_a_damaged_save) {
    // Pinch hitters and runners are stored at the spot they took, so an
    // empty text is as damaged as any other.
    for (std::string_view text : {"XX", ""}) {
        Db db = profile_save();
        add_player(db, {.id = 10});
        // One bad line among thirteen games. The twelve at 2B would settle the answer by
        // themselves, but the damage is reported and not passed over.
        play_lines(db, 10, {{{std::string(text), 1}, {"2B", 12}}});
        const auto p = playing_position(db, 10, Position::Short, kYear);
        ASSERT_FALSE(p) << text;
        // For the empty text the message ends right after the colon and space.
        EXPECT_EQ(p.error().text(),
                  fmt::format("save file is damaged: unknown position: {}", text));
    }
}

// ---- Ratings by year ---------------------------------------------------------

void add_development(Db& db, std::int64_t player, std::int64_t year, int before, int after,
                     const std::vector<std::uint8_t>& ratings_before = {},
                     const std::vector<std::uint8_t>& ratings_after = {}) {
    // The rating lists are bytes in whole points, so a 40 reads back as 40, unlike the tenths in
    // the players table. Left empty, they stand for a row without rating lists, which the history
    // shows as nulls.
    run_ok(db.execute("INSERT INTO development (player_id, year, ovr_before, ovr_after, "
                      "ratings_before, ratings_after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      player, year, before, after, ratings_before, ratings_after),
           "development");
}

using Ratings = std::vector<std::optional<std::int32_t>>;

TEST(RatingHistory, without_development_is_the_current_state) {
    Db db = profile_save();
    add_player(db, {.id = 10, .hs_class = 2025});
    // The last argument is the state as of now: year, overall and ratings. With no development row
    // to go by, it becomes the single snapshot unchanged.
    const auto h = rating_history(db, 10, Position::Short, 2025, {}, false,
                                  {kYear, 57, {1, 2, 3, 4, 5, 6, 7, 8}});
    ASSERT_TRUE(h) << h.error().text();
    ASSERT_EQ(h->size(), 1u);
    EXPECT_EQ((*h)[0].year, kYear);
    // Class year 2025 seen from 2027 is two years on, a sophomore.
    EXPECT_EQ((*h)[0].class_label, "SO");
    EXPECT_EQ((*h)[0].ovr, 57);
    EXPECT_EQ((*h)[0].ratings, (Ratings{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RatingHistory, gives_each_row_before_then_the_last_row_after) {
    Db db = profile_save();
    add_player(db, {.id = 10, .position = "RP"});
    // Only the list from before is given. The state after 2025 is never shown from this row,
    // because the 2026 row's before-state covers it.
    add_development(db, 10, 2025, 50, 53, {40, 41, 42, 43, 44});
    // The row before the per-rating columns, and a record of no rating set.
    add_development(db, 10, 2026, 53, 56, {}, {1, 2, 3});
    // The current overall of 60 differs from the last row's 56 on purpose: once there are
    // development rows, the closing snapshot comes from them and not from the current state.
    const auto h = rating_history(db, 10, Position::RP, 2024, {}, false, {kYear, 60, {}});
    ASSERT_TRUE(h) << h.error().text();
    ASSERT_EQ(h->size(), 3u);
    EXPECT_EQ((*h)[0].year, 2025);
    EXPECT_EQ((*h)[0].class_label, "FR");
    EXPECT_EQ((*h)[0].ovr, 50);
    EXPECT_EQ((*h)[0].ratings, (Ratings{40, 41, 42, 43, 44}));
    EXPECT_EQ((*h)[1].year, 2026);
    EXPECT_EQ((*h)[1].ovr, 53);
    // Five empty values, one for each pitcher rating, so the list keeps its length even when
    // nothing is known.
    EXPECT_EQ((*h)[1].ratings, Ratings(5));
    // The closing snapshot is the 2026 row's after-state, dated one year later.
    EXPECT_EQ((*h)[2].year, 2027);
    EXPECT_EQ((*h)[2].class_label, "JR");
    EXPECT_EQ((*h)[2].ovr, 56);
    EXPECT_EQ((*h)[2].ratings, Ratings(5));
}

TEST(RatingHistory, of_a_departed_player_stops_at_his_last_season) {
    struct Case {
        std::string_view name;
        std::vector<ProfileSeason> seasons;
        bool departed;
        std::vector<std::int64_t> years;
    };
    // The two rows added below give snapshots for 2025, 2026 and, from the last after-state, 2027.
    // A departed player loses those later than his last season. In the last case that season,
    // 2023, lies before them all, and the first snapshot is kept so the history isn't empty.
    const Case cases[] = {
        {"the after-state past his final season is dropped",
         seasons_of({2025, 2026}),
         true,
         {2025, 2026}},
        {"a player still here keeps it", seasons_of({2025, 2026}), false, {2025, 2026, 2027}},
        {"without seasons nothing is dropped", {}, true, {2025, 2026, 2027}},
        {"at least one snapshot stays", seasons_of({2023}), true, {2025}},
    };
    for (const Case& c : cases) {
        Db db = profile_save();
        add_player(db, {.id = 10, .status = "departed"});
        add_development(db, 10, 2025, 50, 53);
        add_development(db, 10, 2026, 53, 56);
        const auto h =
            rating_history(db, 10, Position::Short, 2024, c.seasons, c.departed, {kYear, 60, {}});
        ASSERT_TRUE(h) << h.error().text();
        // Only the years are compared, since what is under test is where the history is cut.
        std::vector<std::int64_t> years;
        for (const RatingSnapshot& s : *h)
            years.push_back(s.year);
        EXPECT_EQ(years, c.years) << c.name;
    }
}

// ---- Seasons, games and honors -----------------------------------------------

void store_season(Db& db, std::int64_t player, std::int64_t year, std::int64_t program, int g,
                  int pa) {
    // Parameter 5 fills both pa and ab, so a stored season has no walks or other plate appearances
    // without an at-bat.
    run_ok(db.execute("INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1)",
                      player, year, program, g, pa),
           "season");
}

TEST(ProfileSeasons, are_the_stored_years_then_the_open_year_live_by_program) {
    Db db = profile_save();
    add_player(db, {.id = 10, .hs_class = 2024});
    store_season(db, 10, 2025, 1, 40, 150);
    store_season(db, 10, 2026, 1, 45, 170);
    // This year he batted for program 2 and pitched for program 1.
    const std::int64_t g1 = add_game(db, 2, 3, 4, 1);
    // The arguments are home, away, home runs, away runs and day. Program 1 loses this game 2 to 5
    // at home, which fits the L given to its pitcher below.
    const std::int64_t g2 = add_game(db, 1, 3, 2, 5, 2);
    add_bat(db, {.game = g1, .player = 10, .program = 2, .pa = 4, .ab = 3, .h = 2, .bb = 1});
    add_pitch(
        db,
        {.game = g2, .player = 10, .program = 1, .seq = 0, .outs = 9, .er = 2, .decision = "L"});

    // The last argument is his class year, from which the labels are counted: 2025 is FR, 2026 SO
    // and 2027 JR.
    const auto seasons = load_profile_seasons(db, 10, kYear, 2024);
    ASSERT_TRUE(seasons) << seasons.error().text();
    // Two stored seasons and two for the open year, one for each program he has box lines with.
    ASSERT_EQ(seasons->size(), 4u);
    const ProfileSeason& s25 = (*seasons)[0];
    EXPECT_EQ(s25.year, 2025);
    EXPECT_EQ(s25.class_label, "FR");
    EXPECT_EQ(s25.school, "School 01");
    EXPECT_EQ(s25.batting.g, 40u);
    EXPECT_EQ((*seasons)[1].year, 2026);
    EXPECT_EQ((*seasons)[1].class_label, "SO");

    // The pitching-only program first, with zero batting and its own school.
    const ProfileSeason& pitched = (*seasons)[2];
    EXPECT_EQ(pitched.year, kYear);
    EXPECT_EQ(pitched.program_id, 1);
    EXPECT_EQ(pitched.school, "School 01");
    EXPECT_EQ(pitched.class_label, "JR");
    // A season without batting carries zero totals and not a missing value. The same goes for
    // pitching in the season below.
    EXPECT_EQ(pitched.batting, BattingTotals{});
    EXPECT_EQ(pitched.pitching.g, 1u);
    EXPECT_EQ(pitched.pitching.gs, 1u);
    EXPECT_EQ(pitched.pitching.l, 1u);
    EXPECT_EQ(pitched.pitching.outs, 9u);
    const ProfileSeason& batted = (*seasons)[3];
    EXPECT_EQ(batted.program_id, 2);
    EXPECT_EQ(batted.school, "School 02");
    EXPECT_EQ(batted.batting.g, 1u);
    EXPECT_EQ(batted.batting.pa, 4u);
    EXPECT_EQ(batted.batting.bb, 1u);
    EXPECT_EQ(batted.pitching, PitchingTotals{});

    // Once this year is stored the box lines are not summed again.
    store_season(db, 10, kYear, 2, 1, 4);
    const auto closed = load_profile_seasons(db, 10, kYear, 2024);
    ASSERT_TRUE(closed) << closed.error().text();
    ASSERT_EQ(closed->size(), 3u);
    EXPECT_EQ((*closed)[2].year, kYear);
    EXPECT_EQ((*closed)[2].program_id, 2);
}

TEST(GameLog, lists_finished_games_by_day_then_game_with_both_lines_merged) {
    Db db = profile_save();
    add_player(db, {.id = 10});
    // Ids against the days: the day-10 game is made first.
    const std::int64_t day10 = add_game(db, 1, 2, 3, 4, 10);
    const std::int64_t day9 = add_game(db, 3, 1, 6, 2, 9);
    // A doubleheader on day 0.
    const std::int64_t opener = add_game(db, 1, 4, 1, 0, 0);
    // Shares day 0 with the opener, so the id decides, and the game made first is listed first.
    const std::int64_t nightcap = add_game(db, 1, 3, 5, 5, 0);
    const std::int64_t sunday = add_game(db, 2, 1, 0, 7, 6);
    // It has no score, so it isn't finished and must stay out of the log although he has a batting
    // line in it.
    const std::int64_t unplayed = add_game(db, 1, 2, std::nullopt, std::nullopt, 11);
    // Finished, but in the year before the one asked for.
    const std::int64_t last_year = add_game(db, 1, 2, 1, 0, 3, kYear - 1);
    // The nightcap is left out, so that it becomes the game where he pitched and didn't bat.
    for (std::int64_t g : {day10, day9, opener, sunday, unplayed, last_year})
        add_bat(db, {.game = g, .player = 10, .program = 1, .position = "SS", .ab = 4, .h = 1});
    // Day 9 now has a batting and a pitching line, which must come back as one entry and not two.
    add_pitch(db, {.game = day9,
                   .player = 10,
                   .program = 1,
                   .seq = 2,
                   .outs = 3,
                   .pitches = 14,
                   .decision = "S"});
    add_pitch(db, {.game = nightcap, .player = 10, .program = 1, .seq = 0, .outs = 18});

    const auto games = game_log(db, 10, kYear);
    ASSERT_TRUE(games) << games.error().text();
    std::vector<std::int64_t> ids;
    for (const GameLogEntry& e : *games)
        ids.push_back(e.game_id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{opener, nightcap, sunday, day9, day10}));

    // A pitching-only game; a two-way game; the weeks and weekdays.
    EXPECT_EQ(json::write(game_log_entry_json((*games)[1])),
              fmt::format(R"({{"game_id":{},"week":1,"weekday":"Mon","stage":"regular",)"
                          R"("home":true,"opponent":"School 03","opponent_id":3,"runs_for":5,)"
                          R"("runs_against":5,"batting":null,)"
                          R"("pitching":{{"started":true,)"
                          R"("outs":18,"h":0,"r":0,"er":0,"bb":0,"so":0,"hr":0,"pitches":0,)"
                          R"("decision":null}},"won":false}})",
                          nightcap));
    // Day 9 is one full week and two days, so Wednesday of week 2. His program is the visitor, so
    // the 6 to 2 score turns around: runs_for is 2 and runs_against 6.
    EXPECT_EQ(json::write(game_log_entry_json((*games)[3])),
              fmt::format(R"({{"game_id":{},"week":2,"weekday":"Wed","stage":"regular",)"
                          R"("home":false,"opponent":"School 03","opponent_id":3,"runs_for":2,)"
                          R"("runs_against":6,"batting":{{"position":"SS","ab":4,)"
                          R"("r":0,"h":1,)"
                          R"("doubles":0,"triples":0,"hr":0,"rbi":0,"bb":0,"so":0,"sb":0}},)"
                          R"("pitching":{{"started":false,"outs":3,"h":0,"r":0,"er":0,"bb":0,)"
                          R"("so":0,"hr":0,"pitches":14,"decision":"S"}},"won":false}})",
                          day9));
    const json::Value sun = game_log_entry_json((*games)[2]);
    // Day 6 still belongs to week 1, as its last day. The visitors' 7 runs are his side's.
    EXPECT_EQ(sun.find("week")->as_int(), 1);
    EXPECT_EQ(sun.find("weekday")->as_string(), "Sun");
    EXPECT_EQ(sun.find("runs_for")->as_int(), 7);
    const json::Value mon = game_log_entry_json((*games)[4]);
    // Day 10 is one week and three days, so Thursday of week 2.
    EXPECT_EQ(mon.find("week")->as_int(), 2);
    EXPECT_EQ(mon.find("weekday")->as_string(), "Thu");
}

TEST(Honors, run_by_year_with_national_awards_first_and_unknown_kinds_as_all_conference) {
    Db db = profile_save();
    add_player(db, {.id = 10});
    add_player(db, {.id = 11});
    // The rows go in out of order, to show that the order of the answer is not that of the table.
    // The last one belongs to player 11 and must not appear among player 10's honors.
    run_ok(db.exec("INSERT INTO awards (year, kind, conference_id, team, slot, player_id, "
                   "program_id) VALUES "
                   "(2028, 'gold_glove', 1, 1, 'SS', 10, 1), "
                   "(2027, 'mystery_award', 1, 1, NULL, 10, 1), "
                   "(2028, 'all_american', NULL, 2, 'SS', 10, 1), "
                   "(2028, 'all_conference', 1, 1, 'SS', 10, 1), "
                   "(2028, 'player_of_year', NULL, 1, NULL, 11, 1)"),
           "awards");
    const auto honors = load_honors(db, 10);
    ASSERT_TRUE(honors) << honors.error().text();
    // Starts as an empty object, because profile_honors_json adds its key to the value it is
    // given.
    json::Value v = json::Object{};
    profile_honors_json(v, *honors);
    // The unknown 2027 kind is kept and shown as all_conference. In 2028 the award without a
    // conference leads, then the glove, then the all-conference team.
    EXPECT_EQ(json::write(v),
              R"({"honors":[)"
              R"({"year":2027,"kind":"all_conference","conference":"EA","team":1,"slot":null},)"
              R"({"year":2028,"kind":"all_american","conference":null,"team":2,"slot":"SS"},)"
              R"({"year":2028,"kind":"gold_glove","conference":"EA","team":1,"slot":"SS"},)"
              R"({"year":2028,"kind":"all_conference","conference":"EA","team":1,"slot":"SS"}]})");
}

// ---- The whole profile -------------------------------------------------------

TEST(PlayerProfile, answers_every_key_in_order_for_a_rostered_player) {
    Db db = profile_save();
    add_player(db, {.id = 10, .position = "SS", .hs_class = 2025});
    run_ok(db.exec("UPDATE players SET stars = 4, national_rank = 37, position_rank = 5, "
                   "recruit_position = '3B' WHERE id = 10"),
           "recruiting data");
    // The year and wave of this row come back as the pair under signed, [2024,2].
    run_ok(db.exec("INSERT INTO commitments (recruit_id, program_id, year, wave) "
                   "VALUES (10, 1, 2024, 2)"),
           "commitment");
    // Closes 2026 but leaves 2027 open, so this year's season has to be summed from the box lines.
    store_season(db, 10, 2026, 1, 40, 150);
    // Ten games at DH and two at second this year.
    play_lines(db, 10, {{{"DH", 10}, {"2B", 2}}});
    add_development(db, 10, 2026, 48, 50);

    const auto p = load_player_profile(db, 10, kYear);
    ASSERT_TRUE(p) << p.error().text();
    const json::Value v = player_profile_json(*p);
    EXPECT_EQ(keys_of(v), (std::vector<std::string>{
                              "id",      "first_name",    "last_name",     "position",
                              "playing", "class",         "status",        "bats",
                              "throws",  "hometown",      "home_state",    "program",
                              "stars",   "national_rank", "position_rank", "recruit_position",
                              "signed",  "potential",     "ovr",           "ratings",
                              "seasons", "fielding",      "games",         "rating_history",
                              "honors",  "booster"}));
    const std::string text = json::write(v);
    // The text is cut where the seasons begin; what follows is checked piece by piece below.
    EXPECT_EQ(text.substr(0, text.find(R"(,"seasons")")),
              R"({"id":10,"first_name":"Sam","last_name":"Lane","position":"SS","playing":"DH",)"
              R"("class":"SO","status":"rostered","bats":"L","throws":"R","hometown":"Alton",)"
              R"("home_state":"IL","program":{"id":1,"school":"School 01","nickname":"Owls",)"
              R"("conference":"EA","colors":{"primary":"#112233","secondary":"#ddeeff"}},)"
              R"("stars":4,"national_rank":37,"position_rank":5,"recruit_position":"3B",)"
              R"("signed":[2024,2],"potential":"B","ovr":50,"ratings":[50,50,50,50,50,50,50,50])");

    // The stored year, then this year live, each with its value.
    const auto& seasons = v.find("seasons")->as_array();
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_EQ(keys_of(seasons[1]),
              (std::vector<std::string>{"year", "program_id", "school", "class", "batting",
                                        "pitching", "war"}));
    // His games at both positions are summed into one season line, ten and two.
    EXPECT_EQ(seasons[1].find("batting")->find("g")->as_int(), 12);
    EXPECT_EQ(keys_of(*seasons[1].find("pitching")),
              (std::vector<std::string>{"g", "gs", "w", "l", "sv", "outs", "h", "r", "er", "bb",
                                        "so", "hr", "hbp", "fip_base"}));
    // The DH games count in his value but are no fielding.
    const auto& fielding = v.find("fielding")->as_array();
    // The ten DH games leave no fielding line, so the two at second are all there is.
    ASSERT_EQ(fielding.size(), 1u);
    EXPECT_EQ(keys_of(fielding[0]),
              (std::vector<std::string>{"year", "program_id", "position", "g", "pa", "outs", "po",
                                        "a", "e", "oaa", "fld", "rng", "arm", "frm"}));
    EXPECT_EQ(fielding[0].find("position")->as_string(), "2B");
    EXPECT_EQ(v.find("games")->as_array().size(), 12u);
    // The one development row gives two snapshots: 48 before 2026 and 50 after it, dated 2027. It
    // was stored without rating lists, so a hitter's eight ratings are all null.
    EXPECT_EQ(json::write(*v.find("rating_history")),
              R"([{"year":2026,"class":"FR","ovr":48,"ratings":[null,null,null,null,null,null,)"
              R"(null,null]},{"year":2027,"class":"SO","ovr":50,"ratings":[null,null,null,)"
              R"(null,null,null,null,null]}])");
    EXPECT_EQ(json::write(*v.find("honors")), "[]");
    // The key stays in the answer as null when he is no booster.
    EXPECT_TRUE(v.find("booster")->is_null());
}

TEST(PlayerProfile, values_his_seasons_against_the_league) {
    Db db = profile_save();
    add_player(db, {.id = 10, .position = "SS"});
    add_player(db, {.id = 11, .program = 2, .position = "SP"});
    // Enough of a league for baselines: he hits well, the other side's starter pitches.
    for (int i = 0; i < 12; ++i) {
        // Twelve home wins for program 1, on days 0 to 11, so both players have lines in the same
        // games.
        const std::int64_t g = add_game(db, 1, 2, 5, 2, i);
        // Four at-bats and a walk make up the five plate appearances.
        add_bat(db, {.game = g,
                     .player = 10,
                     .program = 1,
                     .pa = 5,
                     .ab = 4,
                     .h = 2,
                     .hr = 1,
                     .bb = 1,
                     .fo = 27,
                     .po = 2,
                     .a = 3});
        // 24 outs a start over twelve starts make the 288 outs used at the end of this test.
        add_pitch(db, {.game = g,
                       .player = 11,
                       .program = 2,
                       .seq = 0,
                       .outs = 24,
                       .h = 9,
                       .r = 5,
                       .er = 5,
                       .bb = 2,
                       .so = 6,
                       .hr = 1});
    }
    const auto hitter = load_player_profile(db, 10, kYear);
    ASSERT_TRUE(hitter) << hitter.error().text();
    ASSERT_EQ(hitter->seasons.size(), 1u);
    const auto contexts = league_totals(db, kYear);
    ASSERT_TRUE(contexts);
    // Uses the totals loaded above, so the expected value rests on the same league baselines the
    // profile should use.
    const auto fielding = fielding_lines(db, FieldingFilter::player(10), kYear, *contexts);
    ASSERT_TRUE(fielding);
    const ProfileSeason& s = hitter->seasons[0];
    // The expected value is put together from the same functions on the loaded totals. This checks
    // that the profile hands them the right league, year, program, position and fielding, not that
    // the formula itself is right.
    EXPECT_EQ(s.war, war_inputs(&contexts->at(kYear), kYear, 1, Position::Short, s.batting,
                                s.pitching, fielding->at(10))
                         .war);
    // Without this the comparison above would also pass if both sides were zero.
    EXPECT_NE(s.war, 0.0);

    const auto pitcher = load_player_profile(db, 11, kYear);
    ASSERT_TRUE(pitcher) << pitcher.error().text();
    ASSERT_EQ(pitcher->seasons.size(), 1u);
    // The league's constant times innings pitched: 288 outs are 96 innings.
    EXPECT_EQ(pitcher->seasons[0].pitching.fip_base, 288 * contexts->at(kYear).fip_constant / 3.0);
    // He starts in all twelve games and is already listed as SP, so there is no other role to
    // show.
    EXPECT_EQ(pitcher->playing, std::nullopt);
}

TEST(PlayerProfile, hides_a_recruits_ratings_and_shows_what_his_recruiting_holds) {
    Db db = profile_save();
    add_player(db, {.id = 10, .program = std::nullopt, .status = "recruit", .hs_class = kYear});
    // A recruit's ratings may not be there at all.
    run_ok(db.exec("UPDATE players SET contact = NULL, stars = 3, recruit_position = 'C' "
                   "WHERE id = 10"),
           "recruit");
    const auto p = load_player_profile(db, 10, kYear);
    ASSERT_TRUE(p) << p.error().text();
    const std::string text = json::write(player_profile_json(*p));
    // His class year equals the open year, yet the label is -- and not IN: that label is for
    // players already rostered.
    EXPECT_NE(text.find(R"("playing":null,"class":"--","status":"recruit",)"), std::string::npos)
        << text;
    // Fields with nothing to show are null and lists are empty, but no key is dropped. The closing
    // brace in the text shows that this is the end of the answer.
    EXPECT_NE(text.find(R"("program":null,"stars":3,"national_rank":null,"position_rank":null,)"
                        R"("recruit_position":"C","signed":null,"potential":null,"ovr":null,)"
                        R"("ratings":null,"seasons":[],"fielding":[],"games":[],)"
                        R"("rating_history":[],"honors":[],"booster":null})"),
              std::string::npos)
        << text;
}

TEST(PlayerProfile, a_hitter_whose_box_lines_say_pitcher_keeps_his_listed_spot) {
    // No game writes it, but a damaged save must not bring the game down.
    Db db = profile_save();
    add_player(db, {.id = 10, .position = "SS"});
    // Twelve games out of twelve would pass the half-his-games rule, but SP is no spot for a
    // hitter. It is ignored, and the overall stays the one at shortstop.
    play_lines(db, 10, {{{"SP", 12}}});
    const auto p = load_player_profile(db, 10, kYear);
    ASSERT_TRUE(p) << p.error().text();
    EXPECT_EQ(p->playing, std::nullopt);
    EXPECT_EQ(p->ovr, 50);
}

TEST(PlayerProfile, an_incoming_signee_shows_ratings_but_no_playing_spot) {
    Db db = profile_save();
    // The class year is the open year and the status stays rostered, which together make him
    // incoming.
    add_player(db, {.id = 10, .hs_class = kYear});
    run_ok(db.exec("INSERT INTO commitments (recruit_id, program_id, year, wave) "
                   "VALUES (10, 1, 2027, 1)"),
           "commitment");
    // For a player already on the team these twelve games would show 2B as his playing spot. The
    // null below therefore comes from his being incoming and not from a lack of games.
    play_lines(db, 10, {{{"2B", 12}}});
    const auto p = load_player_profile(db, 10, kYear);
    ASSERT_TRUE(p) << p.error().text();
    EXPECT_EQ(p->status, "incoming");
    EXPECT_EQ(p->class_label, "IN");
    EXPECT_EQ(p->playing, std::nullopt);
    // Unlike a recruit's, an incoming signee's ratings are shown.
    EXPECT_EQ(p->ovr, 50);
    EXPECT_EQ(json::write(*player_profile_json(*p).find("signed")), "[2027,1]");
}

TEST(PlayerProfile, a_graduate_who_gives_to_his_old_program_shows_the_link) {
    Db db = profile_save();
    // Class year 2022 plus four is 2026, the later of the seasons stored below, so he counts as
    // graduated and not as having left.
    add_player(db, {.id = 10, .status = "departed", .hs_class = 2022});
    store_season(db, 10, 2023, 1, 40, 150);
    store_season(db, 10, 2026, 1, 40, 150);
    // Its after-state of 63 would be dated 2027, past his last season, so the history below ends
    // with the 60 from before.
    add_development(db, 10, 2026, 60, 63);
    // The booster has no current program, so the answer must fall back on the program he left, 3,
    // and give the year he left it.
    run_ok(db.exec("INSERT INTO boosters (program_id, first_name, last_name, background, "
                   "capacity, enthusiasm, wish, joined_year, left_program, left_year, player_id) "
                   "VALUES (NULL, 'Sam', 'Lane', 'alumnus', 5, 50, 'win', 2027, 3, 2029, 10)"),
           "booster");
    // Asked for 2030, four years after his last season, so nothing here rests on the open year of
    // the other tests.
    const auto p = load_player_profile(db, 10, 2030);
    ASSERT_TRUE(p) << p.error().text();
    EXPECT_EQ(p->status, "graduated");
    EXPECT_EQ(p->class_label, "--");
    const json::Value v = player_profile_json(*p);
    EXPECT_EQ(json::write(*v.find("booster")),
              R"({"program_id":3,"school":"School 03","joined":2027,"left":2029})");
    // His history ends with his senior season.
    EXPECT_EQ(json::write(*v.find("rating_history")),
              R"([{"year":2026,"class":"SR","ovr":60,"ratings":[null,null,null,null,null,null,)"
              R"(null,null]}])");
}

TEST(PlayerProfile, refuses_an_unknown_player_and_a_damaged_position) {
    Db db = profile_save();
    const auto none = load_player_profile(db, 4321, kYear);
    ASSERT_FALSE(none);
    // An id with no player is reported as damage to the save and not as an empty profile.
    EXPECT_EQ(none.error().text(), "save file is damaged: no player 4321");

    // The player exists this time, so the error comes from reading his position text.
    add_player(db, {.id = 10, .position = "ZZ"});
    const auto damaged = load_player_profile(db, 10, kYear);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().text(), "save file is damaged: unknown position: ZZ");
}

TEST(PlayerProfile, command_needs_an_open_save_and_an_integer_id) {
    // No save is opened in this session, so a call whose arguments are accepted must stop at the
    // missing save.
    Session session;
    Invoker invoker(game_commands(), session, 2);
    for (std::string_view name : {"player_profile", "player_history"}) {
        const Answer a = invoker.call(name, *json::parse(R"({"playerId":1})"));
        ASSERT_FALSE(a) << name;
        EXPECT_EQ(a.error(), "no save is open") << name;
    }
    const Answer report = invoker.call("development_report", *json::parse(R"({"programId":1})"));
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error(), "no save is open");
    // No save is open here either, yet the error is about the argument: arguments are checked
    // before the save is.
    const Answer fraction = invoker.call("player_profile", *json::parse(R"({"playerId":1.5})"));
    EXPECT_TRUE(
        fraction.error().starts_with("invalid args `playerId` for command `player_profile`: "))
        << fraction.error();

    // Calls the command directly with a save built by hand, past the invoker, so that the error
    // comes from looking up the player.
    OpenSave save{"profile", profile_save()};
    const auto unknown = player_profile_command(save, 99);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().text(), "save file is damaged: no player 99");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
