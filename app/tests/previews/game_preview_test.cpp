// The game preview on fixture saves: the answer's shape and order, a played
// game, games off this season's slate, the earlier meetings of every stage,
// the rivalry in either order, hitters with and without plate appearances,
// a program without a standings row or a roster, and the hitting rates.
#include "previews/game_preview.hpp"

#include <gtest/gtest.h>

#include "gameday/setup.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

// Asks for the preview of one scheduled game and compares it with what the game engine itself
// would field. Tests take preview_save, which has game 50 still to be played, add games, batting
// lines or damage to it, and call preview_of. An answer has three forms that the tests keep apart:
// a preview, an empty optional for a game already played, and an error. A failed statement in this
// helper ends the helper but not the test that called it.
void exec(Db& db, std::string_view sql) {
    auto ok = db.exec(sql);
    ASSERT_TRUE(ok) << ok.error().text();
}

// Program 2 at program 1 on day 9 (game 50), unplayed.
Db preview_save() {
    Db db = team_save();
    add_game(db, 50, 9, {.played = false});
    return db;
}

Result<std::optional<GamePreview>> preview_of(Db& db, std::int64_t id) {
    return game_preview(db, id);
}

TEST(GamePreview, shows_both_sides_as_they_take_the_field_with_the_home_chance) {
    Db db = preview_save();
    const auto p = preview_of(db, 50);
    ASSERT_TRUE(p) << p.error().text();
    ASSERT_TRUE(p->has_value());
    const GamePreview& g = **p;
    // Day 9 is in week 9 / 7 + 1 = 2, and its remainder of 2 makes it a Wednesday, counting from
    // Monday as 0.
    EXPECT_EQ(g.week, 2);
    EXPECT_EQ(g.weekday, "Wed");
    EXPECT_EQ(g.stage, Stage::Regular);
    EXPECT_FALSE(g.rival);
    EXPECT_TRUE(g.meetings.empty());
    ASSERT_EQ(g.teams[0].program_id, 2);  // away first
    ASSERT_EQ(g.teams[1].program_id, 1);

    // The sides are built a second time straight from the game's own setup, so the preview is held
    // to the real lineup and starter. Index 0 is the away side here as in teams.
    const auto sides =
        *build_game_sides(db, ScheduledGame{50, Stage::Regular, 1, 2, 9, false}, 9, {});
    EXPECT_EQ(g.teams[0].units, side_units(sides[0]));
    EXPECT_EQ(g.teams[1].units, side_units(sides[1]));
    // The home side's power goes first; swapped, the result would be the visitors' chance.
    EXPECT_EQ(g.home_win,
              home_win_chance(team_power(side_units(sides[1])), team_power(side_units(sides[0]))));
    EXPECT_EQ(g.teams[1].starter.player_id, sides[1].starter.id);
    ASSERT_EQ(g.teams[1].lineup.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(g.teams[1].lineup[i].player_id, sides[1].lineup[i].hitter.id);
        EXPECT_EQ(g.teams[1].lineup[i].position, sides[1].lineup[i].position);
        EXPECT_EQ(g.teams[1].lineup[i].pa, 0u);  // nobody has batted yet
        EXPECT_EQ(g.teams[1].lineup[i].avg, 0.0);
        EXPECT_EQ(g.teams[1].lineup[i].ops, 0.0);
    }
    EXPECT_EQ(g.teams[1].lineup[0].name, "First Last");
}

TEST(GamePreview, writes_its_keys_in_order) {
    Db db = preview_save();
    const std::string text = json::write(game_preview_json(**preview_of(db, 50)));
    // Each search starts where the last key was found, so a key that comes too early is not seen
    // and the order is proved. The quotes are part of the key, which keeps "w" from matching
    // inside "week".
    std::size_t at = 0;
    for (std::string_view key :
         {"\"id\"",     "\"week\"",     "\"weekday\"",    "\"stage\"",    "\"conference\"",
          "\"rival\"",  "\"teams\"",    "\"program_id\"", "\"school\"",   "\"w\"",
          "\"l\"",      "\"conf_w\"",   "\"conf_l\"",     "\"rpi_rank\"", "\"last10\"",
          "\"streak\"", "\"starter\"",  "\"units\"",      "\"lineup\"",   "\"player_id\"",
          "\"name\"",   "\"position\"", "\"bats\"",       "\"pa\"",       "\"avg\"",
          "\"ops\"",    "\"hr\"",       "\"home_win\"",   "\"meetings\""}) {
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " after " << at;
        at = next;
    }
    EXPECT_TRUE(text.ends_with("\"meetings\":[]}"));
}

TEST(GamePreview, a_played_game_is_null_and_other_seasons_are_off_the_slate) {
    Db db = preview_save();
    add_game(db, 51, 3, {.played = true});
    add_game(db, 52, 9, {.played = false, .year = kTeamYear - 1});
    // The first arrow opens the result and has_value asks the optional inside it, so this expects
    // an answer that is empty, not a failure.
    EXPECT_FALSE(preview_of(db, 51)->has_value());
    // Game 52 exists but belongs to last year, and 999 does not exist; both get the same message.
    for (std::int64_t id : {52, 999}) {
        auto r = preview_of(db, id);
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error().text(), "that game isn't on this season's slate");
    }
}

TEST(GamePreview, lists_this_seasons_meetings_of_every_stage_in_day_order) {
    Db db = preview_save();
    add_game(db, 60, 70, {.played = true, .stage = "regional"});
    add_game(db, 61, 2, {.played = true, .home = 2, .away = 1});
    add_game(db, 62, 58, {.played = true, .stage = "conference"});
    add_game(db, 63, 2, {.played = true});
    add_game(db, 64, 5, {.played = true, .year = kTeamYear - 1});
    add_game(db, 65, 6, {.played = false});
    const GamePreview g = **preview_of(db, 50);
    std::vector<std::pair<std::int64_t, std::string>> got;
    for (const PreviewMeeting& m : g.meetings)
        got.emplace_back(m.game_id, stage_text(m.stage));
    // Games 61 and 63 share day 2 and stand in id order, then come days 58 and 70, although 60 was
    // added first. Left out are 64 from last year, and 65 and the previewed game itself, which are
    // unplayed.
    EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, std::string>>{
                       {61, "regular"}, {63, "regular"}, {62, "conference"}, {60, "regional"}}));
    // A meeting keeps its own home team: program 2 hosted game 61 although it is the visitor in
    // game 50.
    EXPECT_EQ(g.meetings[0].home_id, 2);
    EXPECT_EQ(g.meetings[3].week, 11);
    EXPECT_EQ(g.meetings[3].weekday, "Mon");
}

TEST(GamePreview, rivals_in_either_order) {
    Db db = preview_save();
    add_game(db, 53, 10, {.played = false, .home = 2, .away = 1});
    // The pair is stored once, as 1 and 2. Game 50 has program 1 at home and game 53 has program
    // 2, so the lookup must work both ways round.
    exec(db, "INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (1, 2, 2020, 3.5)");
    EXPECT_TRUE((*preview_of(db, 50))->rival);
    EXPECT_TRUE((*preview_of(db, 53))->rival);
}

TEST(GamePreview, a_hitters_line_of_the_year_for_whichever_program) {
    Db db = preview_save();
    const GamePreview before = **preview_of(db, 50);
    // The hitter is read from a first preview, not fixed by id, so the test does not depend on
    // whom the lineup puts first.
    const std::int64_t leadoff = before.teams[1].lineup[0].player_id;
    add_game(db, 70, 1, {.played = true});
    add_batting(db, 70, leadoff, 1, "C");
    add_game(db, 71, 4, {.played = true, .year = kTeamYear - 1});
    add_batting(db, 71, leadoff, 1, "C");  // last season's line does not count
    const PreviewBatter b = (*preview_of(db, 50))->teams[1].lineup[0];
    // One single in 4 at-bats gives 0.25 on base plus 0.25 slugging, which is 0.5. Had last
    // season's line counted too, there would be more than 4 plate appearances.
    EXPECT_EQ(b.pa, 4u);
    EXPECT_DOUBLE_EQ(b.avg, 0.25);
    EXPECT_DOUBLE_EQ(b.ops, 0.5);
}

TEST(GamePreview, a_program_without_a_standings_row_is_a_damaged_save) {
    Db db = preview_save();
    // With foreign keys enforced, SQLite would refuse a conference id that has no row, and the
    // damage could not be set up.
    exec(db, "PRAGMA foreign_keys = 0");
    exec(db, "UPDATE programs SET conference_id = 99 WHERE id = 2");
    auto r = preview_of(db, 50);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "save file is damaged: program 2 has no standings row");
}

TEST(GamePreview, a_program_that_cannot_field_a_team_is_refused) {
    Db db = preview_save();
    add_game(db, 54, 11, {.played = false, .home = 1, .away = 3});
    auto r = preview_of(db, 54);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no roster");

    // Short of nine hitters or without a pitcher: refused the same way, never a crash.
    for (std::string_view gone : {"position = 'C' OR position = '1B' OR position = '2B' OR "
                                  "position = '3B'",
                                  "position IN ('SP', 'RP')"}) {
        Db short_handed = preview_save();
        // The brackets around the inserted condition matter: AND binds tighter than OR, so without
        // them the first case would also send off infielders of other programs.
        auto ok = short_handed.exec(fmt::format(
            "UPDATE players SET status = 'departed' WHERE program_id = 2 AND ({})", gone));
        ASSERT_TRUE(ok) << ok.error().text();
        auto refused = preview_of(short_handed, 50);
        ASSERT_FALSE(refused) << gone;
        EXPECT_EQ(refused.error().text(), "no roster") << gone;
    }
}

TEST(HittingRates, average_and_on_base_plus_slugging) {
    struct Row {
        HittingSums sums;
        double avg;
        double ops;
    };
    // Two walks and no at-bat give an average of 0, with no division by zero, and 2 / 2 = 1 on
    // base. In the last row 3 hits are a single, a double and a home run, 7 bases in 10 at-bats or
    // 0.7, and (3 + 1) / (10 + 1 + 1) = 4 / 12 on base.
    const Row rows[] = {
        {{}, 0.0, 0.0},
        {{.pa = 2, .bb = 2}, 0.0, 1.0},
        {{.pa = 12, .ab = 10, .h = 3, .doubles = 1, .hr = 1, .bb = 1, .sf = 1},
         0.3,
         4.0 / 12 + 0.7},
    };
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(batting_average(r.sums), r.avg);
        EXPECT_DOUBLE_EQ(on_base_plus_slugging(r.sums), r.ops);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
