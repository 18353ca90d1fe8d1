// The season preview on a twelve-program league in its first season: the
// errors, the ranks against every team strength, a first season's empty
// past, the schedule cut into series, the risers cut at three, the key
// order, a save left as it was, a change between two requests seen at once,
// the preseason odds' projection shared, and the thin cases: no games, level
// programs, tied freshmen, a short staff, too little value to split and a
// failing database.
#include "previews/season_preview.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "lineup/lineup_view.hpp"
#include "lineup/save_card.hpp"
#include "previews/standings_odds.hpp"
#include "previews/team_strength.hpp"
#include "store/game_row.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

// The tests in the file start from the one league grown from this seed, so literal expectations
// such as "picked 1st in the" or the sixth hitter by id rest on it. Another seed may need those
// looked at again.
constexpr std::uint64_t kSeed = 0x5ea50;
// The SQL strings below spell this program out as a literal 1, and program 2 as its rival, so
// changing the constant alone would make the statements and the checks speak of different
// programs.
constexpr std::int64_t kUser = 1;

// The league is built once, on the first call, and then shared by the tests of this process. It is
// handed out const: a test takes copy_of(league()) and writes to that copy, so that no test sees
// another's changes.
const Db& league() {
    static const Db db = [] {
        Db d = league_season_save(kSeed, small_rules(), "preseason");
        set_user_program(d, kUser);
        return d;
    }();
    return db;
}

// A failed preview is recorded as a test failure with its error text, and an empty SeasonPreview
// goes back so that the caller can run on. The error is read only when the expectation fails,
// because the streamed message is evaluated only then.
SeasonPreview preview_of(Db& db) {
    auto p = season_preview(db);
    EXPECT_TRUE(p) << p.error().text();
    return p ? *p : SeasonPreview{};
}

// The helper has to return void, since ASSERT_TRUE leaves the function it stands in with a plain
// return. That also means a failed statement ends run() but not the calling test, which goes on
// with its next line.
void run(Db& db, std::string_view sql) {
    auto ok = db.exec(sql);
    ASSERT_TRUE(ok) << ok.error().text();
}

TEST(SeasonPreview, answers_errors_for_a_save_without_a_team) {
    Db none = copy_of(league());
    // An empty optional takes the user's program away, so the request has nobody to preview and
    // must say so before it looks at a roster.
    set_user_program(none, std::nullopt);
    auto p = season_preview(none);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().text(), "choose a program first");

    Db empty = copy_of(league());
    // The players about to be deleted may be named by rows in other tables. With foreign keys on,
    // SQLite could refuse the delete or carry it on into those tables.
    run(empty, "PRAGMA foreign_keys = 0");
    run(empty, "DELETE FROM players WHERE program_id = 1");
    p = season_preview(empty);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().text(), "no roster");
}

TEST(SeasonPreview, ranks_the_user_against_every_team_strength) {
    Db db = copy_of(league());
    const SeasonPreview p = preview_of(db);
    const UnitsMap units = *team_strengths(db, kUser);
    const double mine = team_power(units.at(kUser));
    EXPECT_EQ(p.power, mine);
    // The rank is one more than the number of programs strictly stronger, so level programs share
    // the better rank. With powers 7, 5, 5 and the user at 5, one program is above him and he
    // stands second.
    std::uint32_t rank = 1;
    for (const auto& [id, u] : units)
        if (team_power(u) > mine) ++rank;
    EXPECT_EQ(p.power_rank, rank);
    // The same count for a single unit: it goes by the lineup figure alone, so a program weaker in
    // total can still stand above the user here.
    std::uint32_t lineup_rank = 1;
    for (const auto& [id, u] : units)
        if (u.lineup > units.at(kUser).lineup) ++lineup_rank;
    EXPECT_EQ(p.units[0].label, "Lineup");
    EXPECT_EQ(p.units[0].national, lineup_rank);
    // The conference's programs are a part of the nation's, so no more of them can be ahead of the
    // user there than nationally.
    EXPECT_LE(p.units[0].conference, p.units[0].national);
    EXPECT_EQ(p.units[3].label, "Bullpen");

    // Each day listed in a series is one game, so the days summed over the schedule must give the
    // home and away games together. A game dropped or counted twice by the cutting would show
    // here.
    std::uint32_t games = 0;
    double expected = 0.0;
    for (const ScheduleSeries& s : p.schedule) {
        games += static_cast<std::uint32_t>(s.days.size());
        expected += s.expected_wins;
        // Nothing has been played in the preseason, and a series carries a record only once one of
        // its games has a result.
        EXPECT_FALSE(s.record);
    }
    EXPECT_EQ(games, p.home_games + p.away_games);
    EXPECT_GT(games, 0u);
    bool found = false;
    for (const auto& r : p.conference_table)
        found = found || r.program_id == kUser;
    EXPECT_TRUE(found);
    for (std::size_t k = 1; k < p.conference_table.size(); ++k) {
        // The table stands by the share of projected conference games won. The floor of 1.0 under
        // the divisor keeps a program without conference games at 0 / 1 = 0 instead of dividing
        // zero by zero.
        const auto share = [](const TeamProjection& t) {
            return t.conf_wins / std::max(t.conf_wins + t.conf_losses, 1.0);
        };
        // Neighbours may be equal, so this checks only that the share does not rise going down the
        // table; how ties are broken is left to the test of a season without games.
        EXPECT_GE(share(p.conference_table[k - 1].projection),
                  share(p.conference_table[k].projection));
    }
}

TEST(SeasonPreview, a_first_season_outside_the_poll_has_no_past) {
    Db db = copy_of(league());
    const SeasonPreview p = preview_of(db);
    EXPECT_FALSE(p.poll_rank);
    EXPECT_EQ(p.conf_poll_rank, 1u);  // nobody of the conference is in a poll either
    EXPECT_FALSE(p.last);
    EXPECT_FALSE(p.last_regular);
    EXPECT_FALSE(p.last_poll_rank);
    for (const PreviewUnit& u : p.units)
        EXPECT_FALSE(u.last);
    EXPECT_TRUE(p.roster.departures.empty());
    // With no last season there is no value to split, so the share is absent, which is a different
    // answer from a share of zero.
    EXPECT_FALSE(p.roster.war_returning);
    EXPECT_TRUE(p.roster.breakouts.empty());
    EXPECT_EQ(p.ranked_series, 0u);
    ASSERT_EQ(p.roster.lineup.size(), 9u);
    EXPECT_EQ(p.roster.lineup[0].slot, "1");
    EXPECT_EQ(p.roster.lineup[8].slot, "9");
    // The braces copy both lists into one initializer list, which lets a single loop check batting
    // order and staff. It works only while the two have the same type.
    for (const auto& slots : {p.roster.lineup, p.roster.staff})
        for (const PreviewSlot& s : slots) {
            EXPECT_FALSE(s.player.war);
            // Without a line from last season the text depends on the class: a freshman could not
            // have played, anyone else did not.
            EXPECT_EQ(s.player.line, s.player.class_label == "FR" ? "Freshman" : "Did not play");
            EXPECT_GT(s.player.ovr, 0);
            EXPECT_FALSE(s.player.name.empty());
        }
    ASSERT_FALSE(p.outlook.empty());
    // Only the start of the sentence is compared, because the conference's name follows it.
    EXPECT_TRUE(p.outlook[0].starts_with("Unranked in the preseason poll, picked 1st in the "));
}

TEST(SeasonPreview, cuts_the_schedule_into_series) {
    Db db = copy_of(league());
    run(db, "PRAGMA foreign_keys = 0");
    // The user's own games go first, so that the six rows inserted below are his whole schedule
    // and the series can be counted exactly.
    run(db, "DELETE FROM games WHERE home_id = 1 OR away_id = 1");
    // Tue, Wed at home to 2; Thu at home to 3; Fri at home to 2 again; Sat
    // away at 2; next Tue away at 2. Tuesday's game is played and won;
    // Wednesday's and Saturday's carry a stored tie, which goes to the away
    // side.
    run(db,
        "INSERT INTO games (id, year, day, stage, home_id, away_id, home_runs, away_runs) VALUES "
        "(9001, 2027, 1, 'regular', 1, 2, 5, 3), (9002, 2027, 2, 'regular', 1, 2, 4, 4), "
        "(9003, 2027, 3, 'regular', 1, 3, NULL, NULL), (9004, 2027, 4, 'regular', 1, 2, NULL, "
        "NULL), "
        "(9005, 2027, 5, 'regular', 2, 1, 2, 2), (9006, 2027, 8, 'regular', 2, 1, NULL, "
        "NULL)");
    // The rows go in under a fixed year and are then moved to the save's current one, or the
    // preview would not find them in this season. The update picks them by id above 9000, so the
    // league's own games must stay below that.
    const std::int64_t year = load_game_row(db)->year;
    run(db, fmt::format("UPDATE games SET year = {} WHERE id > 9000", year));
    const SeasonPreview p = preview_of(db);
    using Days = std::vector<std::string>;
    // A new series starts when the opponent, the venue or the week changes. Friday's game is at
    // home to 2 like Tuesday's, yet stands alone because Thursday's opponent came between;
    // Saturday's is split from Friday's by venue alone.
    const std::tuple<std::int64_t, bool, Days> want[] = {{2, true, {"Tue", "Wed"}},
                                                         {3, true, {"Thu"}},
                                                         {2, true, {"Fri"}},
                                                         {2, false, {"Sat"}},
                                                         {2, false, {"Tue"}}};
    ASSERT_EQ(p.schedule.size(), std::size(want));
    for (std::size_t k = 0; k < std::size(want); ++k) {
        const auto& [opponent, home, days] = want[k];
        EXPECT_EQ(p.schedule[k].opponent_id, opponent) << k;
        EXPECT_EQ(p.schedule[k].home, home) << k;
        EXPECT_EQ(p.schedule[k].days, days) << k;
    }
    // Days 5 and 8 have the same opponent and venue and nothing between them, so only the week
    // boundary separates these two series.
    EXPECT_EQ(p.schedule[4].week, p.schedule[3].week + 1);
    const auto& first = p.schedule[0];
    ASSERT_TRUE(first.record);
    // Tuesday's 5-3 is a win and Wednesday's 4-4 at home counts as a loss, hence 1-1.
    EXPECT_EQ(*first.record, (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
    ASSERT_TRUE(p.schedule[3].record);
    // The 2-2 on Saturday was played away, so the same rule makes it a win.
    EXPECT_EQ(*p.schedule[3].record, (std::pair<std::uint32_t, std::uint32_t>{1, 0}));
    // Thursday's game has no runs stored, so the series has no record at all rather than 0-0.
    EXPECT_FALSE(p.schedule[1].record);
    const double chance = home_win_chance(p.power, first.power);
    // Both games of this series already have results, and still each adds its full chance:
    // expected wins come from the two powers, not from what happened.
    EXPECT_DOUBLE_EQ(first.expected_wins, 2 * chance);
    EXPECT_DOUBLE_EQ(first.win_prob, chance);
    // home_win_chance takes the home side's power first. Away from home the opponent goes first
    // and the user's chance is what is left of 1.
    EXPECT_DOUBLE_EQ(p.schedule[3].expected_wins, 1.0 - home_win_chance(first.power, p.power));
    EXPECT_EQ(p.home_games, 4u);
    EXPECT_EQ(p.away_games, 2u);
}

// Last season's regular-season record counts a stored tie for the away side:
// a tie at home is lost and one away is won, so each case changes with the
// rule.
TEST(SeasonPreview, last_regular_season_gives_a_stored_tie_to_the_away_side) {
    struct Case {
        std::string_view name;
        // The text is spliced into the VALUES list after the stage, so it must hold exactly these
        // four columns in this order.
        std::string_view tie;  // (home, away, home runs, away runs)
        std::pair<std::uint32_t, std::uint32_t> record;
    };
    const Case cases[] = {
        {"won at home, tied at home", "1, 2, 2, 2", {1, 1}},
        {"won at home, tied away", "2, 1, 1, 1", {2, 0}},
    };
    for (const Case& c : cases) {
        Db db = copy_of(league());
        const std::int64_t last = load_game_row(db)->year - 1;
        // The season row says 2-1 on purpose. The expected records are 1-1 and 2-0, so a preview
        // that copied the row instead of counting the regular-season games would fail in both
        // cases.
        run(db,
            fmt::format("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, "
                        "rpi_rank, finish, prestige_before, prestige_after, conference_id) "
                        "SELECT 1, {0}, 2, 1, 0, 0, 1, NULL, 'none', 50, 50, conference_id "
                        "FROM programs WHERE id = 1",
                        last));
        // Game 9201 is a 5-3 home win in both cases; 9202 is the tie. At home it makes 1-1, away
        // it makes 2-0.
        run(db, fmt::format("INSERT INTO games (id, year, day, stage, home_id, away_id, "
                            "home_runs, away_runs) VALUES (9201, {0}, 1, 'regular', 1, 2, 5, 3), "
                            "(9202, {0}, 2, 'regular', {1})",
                            last, c.tie));
        const SeasonPreview p = preview_of(db);
        ASSERT_TRUE(p.last_regular) << c.name;
        EXPECT_EQ(*p.last_regular, c.record) << c.name;
    }
}

TEST(SeasonPreview, shows_the_three_biggest_risers_by_gain_then_id) {
    Db db = copy_of(league());
    const std::int64_t year = load_game_row(db)->year;
    const auto ids = *db.all<std::int64_t>(
        "SELECT id FROM players WHERE program_id = 1 AND status = 'rostered' ORDER BY id LIMIT 6");
    ASSERT_EQ(ids.size(), 6u);
    // Four equal gains, one smaller, one loss; the loss never shows.
    const std::pair<int, int> rows[] = {{40, 47}, {41, 48}, {42, 49}, {43, 50}, {50, 52}, {60, 50}};
    // The gains are handed out from the highest id down, so insertion order runs against id order
    // and ties settled by insertion would show. The row 43 to 50 (k = 3) lands on ids[2], the
    // lowest id among the four gains of 7.
    for (std::size_t k = 0; k < 6; ++k)
        ASSERT_TRUE(
            db.execute("INSERT INTO development (player_id, year, ovr_before, ovr_after) VALUES "
                       "(?1, ?2, ?3, ?4)",
                       ids[5 - k], year - 1, rows[k].first, rows[k].second));
    const SeasonPreview p = preview_of(db);
    ASSERT_EQ(p.roster.breakouts.size(), 3u);
    // ids[5 - k]: the equal gains belong to ids[5], ids[4], ids[3], ids[2].
    EXPECT_EQ(p.roster.breakouts[0].id, ids[2]);
    // Four players are level at 7 and only three places exist, so ids[5], the highest id of the
    // four, drops out, and so does the gain of 2 on ids[1].
    EXPECT_EQ(p.roster.breakouts[1].id, ids[3]);
    EXPECT_EQ(p.roster.breakouts[2].id, ids[4]);
    EXPECT_EQ(p.roster.breakouts[0].before, 43);
    EXPECT_EQ(p.roster.breakouts[0].after, 50);
    EXPECT_FALSE(p.roster.breakouts[0].name.empty());
    // The biggest riser also gets a sentence in the outlook, with the gain worked out from the two
    // ratings: 50 - 43 = 7.
    EXPECT_NE(std::ranges::find(p.outlook, p.roster.breakouts[0].name +
                                               " gained 7 points this offseason, to 50."),
              p.outlook.end());
}

TEST(SeasonPreview, lists_departures_by_war_then_id_and_refuses_an_unknown_position) {
    Db db = copy_of(league());
    const std::int64_t year = load_game_row(db)->year;
    const auto ids = *db.all<std::int64_t>(
        "SELECT id FROM players WHERE program_id = 1 AND status = 'rostered' AND position NOT IN "
        "('SP', 'RP') ORDER BY id LIMIT 6");
    ASSERT_EQ(ids.size(), 6u);
    // Last season: one game in which six hitters of the school batted;
    // ids[0], ids[4] and ids[5] have left since.
    run(db, fmt::format(
                "INSERT INTO games (id, year, day, stage, home_id, away_id, home_runs, away_runs) "
                "VALUES (9100, {}, 1, 'regular', 1, 2, 6, 2)",
                year - 1));
    // The hits differ among those who leave, none for ids[0], two for ids[4] and four for ids[5],
    // so that value and id do not ask for the same order.
    const int hits[] = {0, 3, 1, 2, 2, 4};
    for (std::size_t k = 0; k < 6; ++k)
        run(db, fmt::format("INSERT INTO batting_lines (game_id, player_id, program_id, slot, "
                            "position, pa, ab, r, h, "
                            "doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) SELECT 9100, id, "
                            "1, {}, position, "
                            "4, 4, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM players WHERE id = {}",
                            k + 1, hits[k], ids[k]));
    // The players leave only after their batting lines are written. Their rows stay in the table,
    // which is how last season's lines still lead to a name and a position.
    run(db, fmt::format("UPDATE players SET status = 'departed' WHERE id IN ({}, {}, {})", ids[0],
                        ids[4], ids[5]));
    const SeasonPreview p = preview_of(db);
    const auto& gone = p.roster.departures;
    ASSERT_EQ(gone.size(), 3u);
    // The order is checked between neighbours instead of against fixed figures, so a change in how
    // value is computed does not break the test: value must fall, and at equal value the id must
    // rise.
    for (std::size_t k = 0; k < gone.size(); ++k) {
        ASSERT_TRUE(gone[k].war) << k;
        if (k > 0) {
            EXPECT_TRUE(*gone[k - 1].war > *gone[k].war ||
                        (*gone[k - 1].war == *gone[k].war && gone[k - 1].id < gone[k].id))
                << k;
        }
    }
    std::vector<std::int64_t> listed;
    for (const auto& d : gone)
        listed.push_back(d.id);
    // The order was settled above, so here only the set of players counts; the expected ids were
    // read in ascending order and need no sorting.
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<std::int64_t>{ids[0], ids[4], ids[5]}));
    // The share may be absent when last season's value is too small to split, so its range is
    // checked only when there is one.
    if (p.roster.war_returning) {
        EXPECT_GE(*p.roster.war_returning, 0.0);
        EXPECT_LE(*p.roster.war_returning, 1.0);
    }

    run(db, "PRAGMA ignore_check_constraints = 1");
    // The bad position sits on a player who has already left, so the refusal must come from
    // reading last season's players and not just the current roster.
    run(db, fmt::format("UPDATE players SET position = 'QB' WHERE id = {}", ids[4]));
    auto damaged = season_preview(db);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().text(), "save file is damaged: unknown position: QB");
}

TEST(SeasonPreview, writes_its_keys_in_order_and_changes_nothing) {
    Db db = copy_of(league());
    const auto before = dump_tables(db);
    auto v = season_preview(db);
    ASSERT_TRUE(v) << v.error().text();
    EXPECT_EQ(dump_tables(db), before);
    const std::string text = json::write(season_preview_json(*v));
    // Each search starts where the previous key was found, so a key written too early is not found
    // any more and the test stops, naming it.
    std::size_t at = 0;
    for (std::string_view key : {"\"year\"",
                                 "\"school\"",
                                 "\"conference\"",
                                 "\"poll_rank\"",
                                 "\"conf_poll_rank\"",
                                 "\"conf_size\"",
                                 "\"power\"",
                                 "\"power_rank\"",
                                 "\"units\"",
                                 "\"projection\"",
                                 "\"win_counts\"",
                                 "\"champion\"",
                                 "\"conference_table\"",
                                 "\"last\":null",
                                 "\"last_regular\":null",
                                 "\"last_poll_rank\":null",
                                 "\"schedule\"",
                                 "\"sos_rank\"",
                                 "\"home_games\"",
                                 "\"away_games\"",
                                 "\"ranked_series\"",
                                 "\"returning\"",
                                 "\"newcomers\"",
                                 "\"departures\":[]",
                                 "\"war_returning\":null",
                                 "\"lineup\"",
                                 "\"staff\"",
                                 "\"breakouts\":[]",
                                 "\"outlook\""}) {
        // The keys are searched with their closing quote, so "last" cannot match "last_regular";
        // where a value is given as well, such as null or [], that value must follow directly.
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " after " << at;
        at = next;
    }
}

// A projection is handed back only while the save stands still: whatever
// changed between two requests shows in the second as in a fresh save.
TEST(SeasonPreview, a_change_between_two_requests_shows_at_once) {
    const struct {
        std::string_view what;
        std::string_view sql;
    } cases[] = {
        {"the user's starters leave",
         "UPDATE players SET status = 'departed' WHERE program_id = 1 AND position = 'SP'"},
        {"a rival's lineup leaves",
         "UPDATE players SET status = 'departed' WHERE program_id = 2 AND position <> 'SP' "
         "AND position <> 'RP'"},
        {"the first game has a result",
         "UPDATE games SET home_runs = 9, away_runs = 0 WHERE id = (SELECT MIN(id) FROM games)"},
    };
    for (const auto& c : cases) {
        Db db = copy_of(league());
        const std::string before = json::write(season_preview_json(preview_of(db)));
        // The first preview has been made on this same database before the change, so a projection
        // kept from it would now be out of date.
        run(db, c.sql);
        const std::string after = json::write(season_preview_json(preview_of(db)));
        Db fresh = copy_of(league());
        run(fresh, c.sql);
        EXPECT_EQ(after, json::write(season_preview_json(preview_of(fresh)))) << c.what;
        // Equality with the fresh save would prove nothing if the change had no effect on the
        // preview, so the text must also differ from the first one.
        EXPECT_NE(after, before) << c.what;
    }
}

// The preseason odds leave their projection for the preview; the preview
// answers as it does on its own.
TEST(SeasonPreview, after_the_preseason_odds_answers_as_alone) {
    Db alone = copy_of(league());
    const std::string expected = json::write(season_preview_json(preview_of(alone)));
    Db db = copy_of(league());
    ASSERT_TRUE(standings_odds(db));
    EXPECT_EQ(json::write(season_preview_json(preview_of(db))), expected);
    // Asked a second time with nothing changed, the preview must give the same text, whether or
    // not the projection is worked out anew.
    EXPECT_EQ(json::write(season_preview_json(preview_of(db))), expected);
}

// Without regular-season games a program's schedule is worth 0 and nobody
// is projected a conference game, so the conference stands by power.
TEST(SeasonPreview, a_season_without_games_ranks_schedules_at_zero_and_the_table_by_power) {
    struct Case {
        const char* name;
        const char* remove;
        bool others_have_games;
    };
    const Case cases[] = {
        {"the user without games", "DELETE FROM games WHERE home_id = 1 OR away_id = 1", true},
        {"nobody with games", "DELETE FROM games", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db = copy_of(league());
        run(db, "PRAGMA foreign_keys = 0");
        run(db, c.remove);
        const SeasonPreview p = preview_of(db);
        EXPECT_TRUE(p.schedule.empty());
        EXPECT_EQ(p.home_games + p.away_games, 0u);
        // UNION drops duplicates, so this counts programs with at least one game, however many
        // games they play.
        const auto busy = *db.one<std::int64_t>(
            "SELECT COUNT(*) FROM (SELECT home_id AS id FROM games UNION SELECT away_id FROM "
            "games)");
        EXPECT_EQ(busy > 0, c.others_have_games);
        // Every program that plays faces some strength; one that does not
        // ties with the user at 0 and does not push him down.
        EXPECT_EQ(p.sos_rank, 1u + static_cast<std::uint32_t>(busy));
        // While others still play, their conference games give them shares and the table follows
        // those, so the order by power is checked only in the empty season.
        if (c.others_have_games) continue;
        ASSERT_GT(p.conference_table.size(), 1u);
        for (std::size_t k = 0; k < p.conference_table.size(); ++k) {
            EXPECT_EQ(p.conference_table[k].projection.conf_wins +
                          p.conference_table[k].projection.conf_losses,
                      0.0);
            if (k > 0) {
                // The pair holds copies of the two rows, and binding it to a const reference keeps
                // it alive to the end of the block. Equal power falls back to the lower id.
                const auto& [a, b] = std::pair{p.conference_table[k - 1], p.conference_table[k]};
                EXPECT_TRUE(a.power > b.power ||
                            (a.power == b.power && a.program_id < b.program_id))
                    << k;
            }
        }
    }
}

// Equal ratings everywhere leave every program level with the user in power
// and in each unit: he ranks first in all of them.
TEST(SeasonPreview, programs_level_with_the_user_do_not_push_him_down) {
    Db db = copy_of(league());
    // The update has no WHERE, so it reaches every player of every program, whatever his status.
    run(db,
        "UPDATE players SET contact = 500, power = 500, eye = 500, speed = 500, c_glove = 500, "
        "if_glove = 500, of_glove = 500, arm = 500, stamina = 500, fastball = 500, offspeed = 500, "
        "control = 500, iq = 500");
    const UnitsMap units = *team_strengths(db, kUser);
    const double mine = team_power(units.at(kUser));
    // Powers are compared within a small tolerance, since floating-point sums over different
    // rosters need not match to the last bit. This checks the premise before the ranks rely on it.
    for (const auto& [id, u] : units)
        ASSERT_NEAR(team_power(u), mine, 0.000000001) << id;
    const SeasonPreview p = preview_of(db);
    EXPECT_EQ(p.power_rank, 1u);
    for (const PreviewUnit& u : p.units) {
        EXPECT_EQ(u.national, 1u) << u.label;
        EXPECT_EQ(u.conference, 1u) << u.label;
    }
}

TEST(SeasonPreview, lists_newcomers_by_rating_then_id) {
    Db db = copy_of(league());
    const std::int64_t year = load_game_row(db)->year;
    const auto ids = *db.all<std::int64_t>(
        "SELECT id FROM players WHERE program_id = 1 AND status = 'rostered' AND position NOT IN "
        "('SP', 'RP', 'C') ORDER BY id LIMIT 4");
    ASSERT_EQ(ids.size(), 4u);
    // Nobody else is a freshman; the four become centre fielders with flat
    // ratings, the middle two level.
    run(db, fmt::format("UPDATE players SET hs_class = {} WHERE program_id = 1", year - 3));
    const int rating[] = {300, 500, 500, 700};
    for (std::size_t k = 0; k < 4; ++k)
        run(db,
            fmt::format(
                "UPDATE players SET hs_class = {0}, position = 'CF', contact = {1}, power = {1}, "
                "eye = {1}, speed = {1}, c_glove = {1}, if_glove = {1}, of_glove = {1}, arm = {1} "
                "WHERE id = {2}",
                year - 1, rating[k], ids[k]));
    const SeasonPreview p = preview_of(db);
    const auto& fresh = p.roster.newcomers;
    ASSERT_EQ(fresh.size(), 4u);
    // The ratings 300, 500, 500, 700 were given in id order, so the list must run ids[3] at 700,
    // then ids[1] and ids[2] level at 500 with the lower id first, then ids[0] at 300.
    const std::int64_t want[] = {ids[3], ids[1], ids[2], ids[0]};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(fresh[k].id, want[k]) << k;
    EXPECT_EQ(fresh[1].ovr, fresh[2].ovr);
    EXPECT_GT(fresh[0].ovr, fresh[1].ovr);
    EXPECT_GT(fresh[2].ovr, fresh[3].ovr);
}

// The preview's lineup and staff are the lineup screen's card in force with
// its overalls: the staff's card, a stored card the user reordered, and the
// staff's again once the stored card no longer passes its check.
TEST(SeasonPreview, shows_the_card_in_force_as_the_lineup_screen_does) {
    struct Case {
        const char* name;
        bool stored;
        const char* damage;
        bool custom;
    };
    // "SELECT 1" stands for no damage, so that all cases run the same steps. The last case writes
    // one player into all places of the batting order, which no valid card can have, and the
    // stored card must give way to the staff's.
    const Case cases[] = {
        {"the staff's", false, "SELECT 1", false},
        {"reordered", true, "SELECT 1", true},
        {"refused", true,
         "UPDATE lineup_cards SET player_id = (SELECT MIN(player_id) FROM lineup_cards "
         "WHERE program_id = 1 AND kind = 'order') WHERE program_id = 1 AND kind = 'order'",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db = copy_of(league());
        ASSERT_TRUE(reset_lineup(db, kUser));
        if (c.stored) {
            const auto staff = build_lineup_model(db, kUser);
            ASSERT_TRUE(staff) << staff.error().text();
            Card card = staff->auto_card;
            // The sizes are asserted because the swaps below index the ninth batter and the second
            // starter directly.
            ASSERT_GE(card.order.size(), 9u);
            ASSERT_GE(card.rotation.size(), 2u);
            std::swap(card.order[0], card.order[8]);
            std::swap(card.rotation[0], card.rotation[1]);
            const auto saved = save_lineup(db, kUser, card);
            ASSERT_TRUE(saved) << saved.error().text();
        }
        // The damage comes after the save, since it alters the stored rows, and before the model
        // is built, so that model and preview read the same state.
        run(db, c.damage);
        const auto model = build_lineup_model(db, kUser);
        ASSERT_TRUE(model) << model.error().text();
        EXPECT_EQ(model->custom, c.custom);
        const SeasonPreview p = preview_of(db);

        using Seen = std::tuple<std::int64_t, Position, std::int32_t>;
        std::vector<Seen> want;
        for (const Slot& s : model->card.order) {
            const auto h = std::ranges::find(model->hitters, s.player_id, &HitterRow::player_id);
            ASSERT_NE(h, model->hitters.end());
            // The overall is the one at the position the card gives the player, which need not be
            // his own.
            want.emplace_back(s.player_id, s.position,
                              h->ovr_at[static_cast<std::size_t>(index_of(s.position))]);
        }
        // A pitcher is rated by the job he has on the card, as a starter or as a reliever. An id
        // not among the pitchers gets 0, so the comparison still runs and shows the slot.
        const auto arm = [&](std::int64_t id, Position role) {
            const auto a = std::ranges::find(model->pitchers, id, &PitcherRow::player_id);
            if (a == model->pitchers.end()) return Seen{id, role, 0};
            return Seen{id, role, role == Position::SP ? a->sp : a->rp};
        };
        // The preview shows at most four starters, even when the card's rotation is longer.
        for (std::size_t k = 0; k < std::min<std::size_t>(model->card.rotation.size(), 4); ++k)
            want.push_back(arm(model->card.rotation[k], Position::SP));
        // The setup man comes before the closer, and either is left out when the card has none.
        for (const auto& id : {model->card.setup, model->card.closer})
            if (id) want.push_back(arm(*id, Position::RP));

        std::vector<Seen> got;
        for (const auto& slots : {p.roster.lineup, p.roster.staff})
            for (const PreviewSlot& s : slots)
                got.emplace_back(s.player.id, s.player.position, s.player.ovr);
        // Both lists run batting order first and staff second, so one comparison covers players,
        // positions, overalls and the order of the slots.
        EXPECT_EQ(got, want);
    }
}

// The staff's own card on a thin staff: as many starters as there are arms
// up to four, then a setup man and a closer only when arms are left.
TEST(SeasonPreview, fills_the_staff_from_the_arms_there_are) {
    using Slots = std::vector<std::string>;
    // With five arms, four start and the one left closes; only the sixth brings a setup man, who
    // is then listed ahead of the closer.
    const std::pair<int, Slots> cases[] = {
        {3, {"Fri", "Sat", "Sun"}},
        {4, {"Fri", "Sat", "Sun", "Tue"}},
        {5, {"Fri", "Sat", "Sun", "Tue", "CL"}},
        {6, {"Fri", "Sat", "Sun", "Tue", "SU", "CL"}},
    };
    for (const auto& [arms, want] : cases) {
        SCOPED_TRACE(arms);
        Db db = copy_of(league());
        run(db, "PRAGMA foreign_keys = 0");
        // Stored cards and depth charts go, so that the staff's own card is built from the arms
        // that remain and not from an earlier choice.
        run(db, "DELETE FROM lineup_cards WHERE program_id = 1");
        run(db, "DELETE FROM depth_charts WHERE program_id = 1");
        // The arms with the lowest ids stay, up to the wanted number, starters and relievers
        // alike, so a reliever may have to fill a starter's day.
        run(db,
            fmt::format("DELETE FROM players WHERE program_id = 1 AND position IN ('SP', 'RP') AND "
                        "id NOT IN "
                        "(SELECT id FROM players WHERE program_id = 1 AND position IN ('SP', 'RP') "
                        "ORDER BY id LIMIT {})",
                        arms));
        const SeasonPreview p = preview_of(db);
        Slots got;
        for (const PreviewSlot& s : p.roster.staff)
            got.push_back(s.slot);
        EXPECT_EQ(got, want);
        for (const PreviewSlot& s : p.roster.staff)
            EXPECT_GT(s.player.ovr, 0) << s.slot;
    }
}

TEST(SeasonPreview, answers_a_database_failure_with_its_text) {
    Db db = copy_of(league());
    // The risers are read from this table. SQLite reports its absence when the query is prepared,
    // and that text must reach the caller behind the "database error: " prefix instead of the list
    // merely coming out empty.
    run(db, "DROP TABLE development");
    auto p = season_preview(db);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().text(), "database error: no such table: development");
}

// One returning hitter was last season's whole value. Half a win or less
// says too little to split, so no share is given although he came back;
// more than that all returns.
TEST(SeasonPreview, splits_last_season_value_only_above_half_a_win) {
    struct Case {
        int games;
        std::optional<double> share;
    };
    const Case cases[] = {{1, std::nullopt}, {6, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        Db db = copy_of(league());
        const std::int64_t year = load_game_row(db)->year;
        const auto id = *db.one<std::int64_t>(
            "SELECT id FROM players WHERE program_id = 1 AND status = 'rostered' AND position NOT "
            "IN "
            "('SP', 'RP') ORDER BY id LIMIT 1");
        // Each game he homers twice in four; two visitors go hitless.
        for (int g = 0; g < c.games; ++g) {
            run(db, fmt::format("INSERT INTO games (id, year, day, stage, home_id, away_id, "
                                "home_runs, away_runs) "
                                "VALUES ({}, {}, {}, 'regular', 1, 2, 2, 0)",
                                9100 + g, year - 1, g + 1));
            run(db,
                fmt::format(
                    "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, "
                    "pa, ab, "
                    "r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) SELECT {}, id, 1, "
                    "1, "
                    "position, 4, 4, 2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0 FROM players WHERE id = {}",
                    9100 + g, id));
            // ROW_NUMBER gives the two visitors slots 1 and 2. Their lines belong to program 2, so
            // the user's own season lines still hold a single batter.
            run(db,
                fmt::format(
                    "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, "
                    "pa, ab, "
                    "r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) SELECT {}, id, 2, "
                    "ROW_NUMBER() OVER (ORDER BY id), position, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "0, 0, 0 "
                    "FROM players WHERE program_id = 2 AND position NOT IN ('SP', 'RP') ORDER BY "
                    "id LIMIT 2",
                    9100 + g));
        }
        const TeamSeasonLines lines = *program_season_lines(db, kUser, year - 1);
        ASSERT_EQ(lines.batting.size(), 1u);
        ASSERT_GT(lines.batting[0].war, 0.0);
        // This checks the set-up before the preview: one game must leave the hitter at or below
        // 0.5 and six must take him above it. If the value formula changes, the test fails here
        // and shows the figure.
        ASSERT_EQ(lines.batting[0].war > 0.5, c.share.has_value()) << lines.batting[0].war;
        const SeasonPreview p = preview_of(db);
        EXPECT_TRUE(p.roster.departures.empty());
        // The one player with value is still on the roster, so the returning part equals the whole
        // and the share is exactly 1.0. In the one-game case the optional must be empty, not 0 or
        // 1.
        EXPECT_EQ(p.roster.war_returning, c.share);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
