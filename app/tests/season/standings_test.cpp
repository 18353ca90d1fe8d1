// The standings: rows before and during a season, last week's rank, form and
// team totals, the order of the table, promotion zones, tournament places
// and the race for them, and the answer's key order. The built-in league
// after a whole regular season checks the records against the stored games.
#include "season/standings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/postseason/rpi.hpp"
#include "lib/json.hpp"
#include "season/schedule_store.hpp"
#include "season/season_games.hpp"
#include "support/box_totals_check.hpp"
#include "support/fault_sweep.hpp"
#include "support/league_fixture.hpp"
#include "support/postseason_fixture.hpp"
#include "support/regular_season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x57a4d;
constexpr std::int64_t kYear = 2027;
using B = Berth;

// The twelve-program league: programs 1 to 6 in "East" (id 1), 7 to 12 in
// "West" (id 2).
Db twelve_league() {
    // No games are stored here, so tests that build an exact season by hand start from this one.
    return test::world_save(kSeed, test::twelve_universe());
}

Db scheduled_league() {
    Db db = twelve_league();
    auto r = ensure_schedule(db);
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

std::vector<ConferenceStandings> standings_of(Db& db, std::int64_t year = kYear) {
    auto t = build_standings(db, year);
    EXPECT_TRUE(t) << t.error().text();
    return t ? std::move(*t) : std::vector<ConferenceStandings>{};
}

// The map holds copies of the rows, so the table may be a temporary that is gone before the caller
// loops over the result. A program listed under two conferences fails the insert and is reported.
std::map<std::int64_t, StandingsRow> rows_by_id(const std::vector<ConferenceStandings>& table) {
    std::map<std::int64_t, StandingsRow> out;
    for (const ConferenceStandings& c : table)
        for (const StandingsRow& r : c.rows)
            EXPECT_TRUE(out.emplace(r.program_id, r).second) << "twice: " << r.program_id;
    return out;
}

std::vector<std::int64_t> ids_of(const ConferenceStandings& c) {
    std::vector<std::int64_t> out;
    for (const StandingsRow& r : c.rows)
        out.push_back(r.program_id);
    return out;
}

// Plays every unplayed regular-season game up to `last_day`, the home side
// winning two in three.
void play_through(Db& db, std::int32_t last_day) {
    // An id divisible by 3 gives the visitors a 3 to 1 win, any other id gives the home side a 5
    // to 4 win, so there are no ties. Games that already have runs are left alone, which lets a
    // test call this again with a later day to move the season on.
    auto r = db.execute(
        "UPDATE games SET home_runs = CASE WHEN id % 3 THEN 5 ELSE 1 END, "
        "away_runs = CASE WHEN id % 3 THEN 4 ELSE 3 END "
        "WHERE year = ?1 AND stage = 'regular' AND day <= ?2 AND home_runs IS NULL",
        kYear, last_day);
    ASSERT_TRUE(r) << r.error().text();
}

// Returns the new game's id so that box lines can be tied to it. Leaving out both run counts
// stores an unplayed game.
std::int64_t add_game(Db& db, std::int32_t day, std::int64_t home, std::int64_t away,
                      std::optional<std::int32_t> home_runs, std::optional<std::int32_t> away_runs,
                      bool conference = false, std::string_view stage = "regular",
                      std::int64_t year = kYear) {
    auto r = db.execute(
        "INSERT INTO games (year, day, stage, conference, home_id, away_id, home_runs, away_runs) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        year, day, stage, conference, home, away, home_runs, away_runs);
    EXPECT_TRUE(r) << r.error().text();
    return db.last_insert_rowid();
}

// The rules live in the game row, and the next build takes them from there.
void set_rules(Db& db, const Rules& rules) {
    auto r = db.execute("UPDATE game SET rules = ?1", rules_json(rules));
    ASSERT_TRUE(r) << r.error().text();
}

TEST(Standings, before_any_game_rows_stand_in_id_order_with_nothing_ranked) {
    Db db = scheduled_league();
    const auto table = standings_of(db);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].name, "East");
    EXPECT_EQ(table[0].abbrev, "EA");
    EXPECT_EQ(table[1].name, "West");
    EXPECT_EQ(ids_of(table[0]), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ids_of(table[1]), (std::vector<std::int64_t>{7, 8, 9, 10, 11, 12}));
    for (const ConferenceStandings& c : table) {
        // Six programs under the league's own rules play for four places.
        EXPECT_EQ(c.berths, 4u);
        EXPECT_EQ(c.tier, std::nullopt);
        // The counts are unsigned, so a sum of zero means that each of them is zero; the sums
        // below use the same shortcut.
        EXPECT_EQ(c.up + c.down, 0u);
        for (const StandingsRow& r : c.rows) {
            EXPECT_EQ(r.school, *db.one<std::string>("SELECT school FROM programs WHERE id = ?1",
                                                     r.program_id));
            EXPECT_EQ(r.conf_w + r.conf_l + r.w + r.l, 0u);
            EXPECT_EQ(r.runs_for + r.runs_against + r.hits + r.home_runs + r.stolen_bases, 0u);
            // Having no games leaves the ratings and ranks unset and not zero, since a zero would
            // read as a real rating.
            EXPECT_FALSE(r.rpi || r.rpi_rank || r.rpi_prior || r.sos_rank);
            EXPECT_EQ(r.vs_top50, WinLoss{});
            EXPECT_EQ(r.last10, WinLoss{});
            EXPECT_EQ(r.streak, 0);
            // The query needs no test for stage or score: all stored games are regular and none is
            // played, so each conference game of the program still remains.
            EXPECT_EQ(r.conf_rem,
                      *db.one<std::uint32_t>("SELECT COUNT(*) FROM games WHERE conference AND "
                                             "(home_id = ?1 OR away_id = ?1)",
                                             r.program_id));
            EXPECT_GT(r.conf_rem, 0u);
            // Nobody can be sure of finishing ahead of anybody yet.
            EXPECT_EQ(r.berth, B::Alive);
        }
    }
}

TEST(Standings, a_league_without_programs_has_an_empty_table) {
    Db db = test::memory_save();
    test::insert_game_row(db, kSeed);
    EXPECT_TRUE(standings_of(db).empty());
    // A conference with no programs is left out of the table; it does not appear with an empty
    // list of rows.
    ASSERT_TRUE(db.execute("INSERT INTO conferences (name, abbrev) VALUES ('Empty', 'EM')"));
    EXPECT_TRUE(standings_of(db).empty());
    EXPECT_EQ(json::write(standings_json({})), "[]");
}

TEST(Standings, last_weeks_rank_shows_only_inside_the_regular_season) {
    Db db = scheduled_league();
    // Day 6 is the Sunday of week 1, so the first week is complete. There are ranks now but no
    // earlier week to compare them with.
    play_through(db, 6);
    std::map<std::int64_t, std::optional<std::uint32_t>> after_week_one;
    for (const auto& [id, r] : rows_by_id(standings_of(db))) {
        EXPECT_TRUE(r.rpi_rank) << id;
        EXPECT_EQ(r.rpi_prior, std::nullopt) << "week 1, program " << id;
        // Kept for the next step, where these ranks must come back as the prior ones.
        after_week_one[id] = r.rpi_rank;
    }

    // Tuesday of week 2: last week's ranks are the ranks after week 1.
    play_through(db, 8);
    for (const auto& [id, r] : rows_by_id(standings_of(db)))
        EXPECT_EQ(r.rpi_prior, after_week_one.at(id)) << id;

    // Day 96 is the Saturday of week 14. With Sunday's games still to play, the season is not over
    // and last week's rank still shows.
    play_through(db, 96);
    EXPECT_TRUE(rows_by_id(standings_of(db)).at(1).rpi_prior);
    // The last game of the regular season stops the weekly moves.
    play_through(db, 97);
    for (const auto& [id, r] : rows_by_id(standings_of(db))) {
        EXPECT_EQ(r.rpi_prior, std::nullopt) << id;
        // The same last games also use up the conference schedule, so none remain for anyone.
        EXPECT_EQ(r.conf_rem, 0u);
    }
}

TEST(Standings, form_runs_and_totals_follow_the_games_in_the_order_played) {
    Db db = twelve_league();
    // Program 1's games by (day, game id); stored out of day order so that
    // the id alone would read them wrongly.
    struct Game {
        std::int32_t day;
        std::int64_t opponent;
        bool home;
        std::int32_t runs_for;
        std::int32_t runs_against;
        bool conference;
        std::string_view stage;
    };
    // Adding up the list: 8 wins and 5 losses, 50 runs for and 32 against. The six regular games
    // marked as conference games, on days 10, 9, 7, 5, 3 and 1, come to 4 wins and 2 losses.
    const std::vector<Game> games = {
        {12, 8, true, 2, 0, false, "regular"},     // W (the lower id of day 12)
        {12, 9, false, 1, 2, false, "regular"},    // L
        {11, 2, true, 0, 4, false, "conference"},  // L: postseason, not a conference game
        {10, 3, false, 2, 6, true, "regular"},     // L
        {9, 4, true, 9, 1, true, "regular"},       // W
        {8, 7, false, 3, 2, false, "regular"},     // W
        {7, 5, true, 4, 3, true, "regular"},       // W
        {6, 10, true, 6, 5, false, "regular"},     // W
        {5, 6, false, 8, 0, true, "regular"},      // W
        {4, 11, false, 0, 1, false, "regular"},    // L
        {3, 2, true, 3, 3, true, "regular"},       // L: a tie at home goes to the road side
        {2, 12, true, 7, 1, false, "regular"},     // W
        {1, 3, false, 5, 4, true, "regular"},      // W
    };
    std::vector<std::int64_t> game_ids;
    for (const Game& g : games) {
        // Turns program 1's view into the stored columns: on the road at 11, a 0 to 1 loss is
        // stored as home_runs 1 and away_runs 0.
        const auto home_runs = g.home ? g.runs_for : g.runs_against;
        const auto away_runs = g.home ? g.runs_against : g.runs_for;
        // The ids are kept in list order, so index 0 is the first game of day 12 and index 4 the
        // game of day 9.
        game_ids.push_back(add_game(db, g.day, g.home ? 1 : g.opponent, g.home ? g.opponent : 1,
                                    home_runs, away_runs, g.conference, g.stage));
    }
    // Neither an unplayed game nor another year's game counts.
    add_game(db, 13, 1, 2, std::nullopt, std::nullopt, true);
    // A 10 to 0 win that would change the record, the runs and, through its box line, the team
    // totals if the year were ignored.
    const std::int64_t last_year = add_game(db, 5, 1, 4, 10, 0, true, "regular", kYear - 1);

    // Box lines: two of this year's games and last year's.
    const auto players =
        *db.all<std::int64_t>("SELECT id FROM players WHERE program_id = 1 ORDER BY id LIMIT 2");
    ASSERT_EQ(players.size(), 2u);
    // Hits, home runs and steals are the totals under test, so they are the parameters; the
    // remaining columns hold fixed filler values.
    const auto add_line = [&](std::int64_t game, std::int64_t player, int h, int hr, int sb) {
        auto r = db.execute(
            "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, "
            "r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) "
            "VALUES (?1, ?2, 1, 1, 'CF', 4, 4, 0, ?3, 0, 0, ?4, 0, 0, 0, 0, ?5, 0, 0)",
            game, player, h, hr, sb);
        ASSERT_TRUE(r) << r.error().text();
    };
    // This year's three lines add up to 2 + 1 + 3 = 6 hits, 1 + 0 + 2 = 3 home runs and 0 + 2 + 1
    // = 3 steals. Two players in one game and one player in two games check that the sum runs over
    // both.
    add_line(game_ids[0], players[0], 2, 1, 0);
    add_line(game_ids[0], players[1], 1, 0, 2);
    add_line(game_ids[4], players[0], 3, 2, 1);
    add_line(last_year, players[0], 4, 4, 4);
    // The lines were inserted directly, so the recount comes after the last of them and before the
    // standings are built.
    ASSERT_TRUE(test::recount_box_totals(db));

    const auto rows = rows_by_id(standings_of(db));
    const StandingsRow& me = rows.at(1);
    // The overall record includes the loss of day 11 in the postseason, while the conference
    // record leaves it out.
    EXPECT_EQ(std::tuple(me.w, me.l, me.conf_w, me.conf_l), std::tuple(8u, 5u, 4u, 2u));
    EXPECT_EQ(me.runs_for, 50u);
    EXPECT_EQ(me.runs_against, 32u);
    EXPECT_EQ(std::tuple(me.hits, me.home_runs, me.stolen_bases), std::tuple(6u, 3u, 3u));
    // The last ten are days 4 to 12: L, five wins, L, L, W, L.
    EXPECT_EQ(me.last10, (WinLoss{6, 4}));
    // The two games of day 12 are a win and then a loss by id, so the streak is one loss. Read by
    // id alone, the list would end with days 2 and 1 and give two wins.
    EXPECT_EQ(me.streak, -1);
    // The unplayed game of day 13 is a conference game: it adds nothing to the record but does
    // count as remaining.
    EXPECT_EQ(me.conf_rem, 1u);
    // Twelve programs: everyone is in the top fifty.
    EXPECT_EQ(me.vs_top50, (WinLoss{8, 5}));

    // Program 2 was the visitor in the 3 to 3 game of day 3 and in the postseason game of day 11
    // that program 1 lost. Both are wins for it, and just the first is a conference win.
    const StandingsRow& tied_visitor = rows.at(2);
    EXPECT_EQ(std::tuple(tied_visitor.w, tied_visitor.l, tied_visitor.conf_w, tied_visitor.conf_l),
              std::tuple(2u, 0u, 1u, 0u));
    EXPECT_EQ(tied_visitor.streak, 2);
    EXPECT_EQ(tied_visitor.last10, (WinLoss{2, 0}));

    // Every program with a game has an RPI, a rank and a schedule rank.
    for (const auto& [id, r] : rows) {
        EXPECT_TRUE(r.rpi && r.rpi_rank && r.sos_rank) << id;
        // 6 + 3 + 3 = 12 for program 1 and nothing for the others, so no total leaks to an
        // opponent in the same game.
        EXPECT_EQ(r.hits + r.home_runs + r.stolen_bases, 0u + (id == 1 ? 12u : 0u)) << id;
    }
}

TEST(Standings, equal_conference_shares_fall_to_overall_share_unless_tiers_are_played) {
    Db db = twelve_league();
    // 1 and 2 split their series. 1 beats a weak program (8) twice; 2 loses
    // twice to a strong one (7): 1 has the better record, 2 the better RPI.
    add_game(db, 1, 1, 2, 5, 1, true);
    add_game(db, 2, 2, 1, 5, 1, true);
    add_game(db, 3, 1, 8, 5, 1);
    add_game(db, 4, 1, 8, 5, 1);
    add_game(db, 3, 7, 2, 5, 1);
    add_game(db, 4, 7, 2, 5, 1);
    // With these two games 7 ends at 3 and 0 and 8 at 0 and 3. Overall, program 1 stands at 3 and
    // 1 and program 2 at 1 and 3, while both are 1 and 1 in the conference.
    add_game(db, 5, 7, 9, 5, 1);
    add_game(db, 5, 9, 8, 5, 1);

    const auto rpi = rows_by_id(standings_of(db));
    // The test means something only if the two orders disagree, so the RPI order is made certain
    // before the table's order is looked at.
    ASSERT_LT(*rpi.at(2).rpi_rank, *rpi.at(1).rpi_rank);
    // 3 to 6 never played: equal on every share, unranked, by id.
    EXPECT_EQ(ids_of(standings_of(db)[0]), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));

    // The games stay the same and just the promotion count goes to one; the tie at 1 and 1 is now
    // settled by RPI, which puts 2 ahead of 1.
    set_rules(db, test::small_rules(1));
    EXPECT_EQ(ids_of(standings_of(db)[0]), (std::vector<std::int64_t>{2, 1, 3, 4, 5, 6}));
}

TEST(Standings, promotion_zones_by_rung_of_the_ladder) {
    struct Case {
        const char* name;
        std::vector<int> sizes;
        // An unset tier means a conference outside the ladder.
        std::vector<std::optional<int>> tiers;  // by conference id
        std::uint8_t promotion;
        // In table order: conference id, up, down.
        std::vector<std::tuple<std::int64_t, std::uint32_t, std::uint32_t>> expected;
    };
    // A conference moves at most half its own size, rounded down: 3 / 2 = 1 where the rules say 2,
    // and 5 / 2 = 2 where they say 3. The limit ignores the neighbours, so in the second case the
    // top rung still sends 2 down although the middle one sends 1 up. The top rung has no up zone
    // and the bottom one no down zone. In the table, rungs come in tier order, ahead of
    // conferences without a tier.
    const Case cases[] = {
        {"three rungs", {6, 6, 6}, {2, 1, 3}, 2, {{2, 0, 2}, {1, 2, 2}, {3, 2, 0}}},
        {"a rung of three moves one", {6, 3, 6}, {1, 2, 3}, 2, {{1, 0, 2}, {2, 1, 1}, {3, 2, 0}}},
        {"half a rung at most", {5, 5}, {1, 2}, 3, {{1, 0, 2}, {2, 2, 0}}},
        {"one rung has nowhere to go", {6, 6}, {std::nullopt, 1}, 2, {{2, 0, 0}, {1, 0, 0}}},
        {"outside the ladder", {6, 6}, {std::nullopt, std::nullopt}, 0, {{1, 0, 0}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        Rules rules = test::small_rules(c.promotion);
        Db db = test::season_save(c.sizes, rules, "regular_season");
        // Conference ids start at 1 and the list at 0, hence the i + 1 when the tier is stored.
        for (std::size_t i = 0; i < c.tiers.size(); ++i)
            ASSERT_TRUE(db.execute("UPDATE conferences SET tier = ?1 WHERE id = ?2", c.tiers[i],
                                   static_cast<std::int64_t>(i + 1)));
        const auto table = standings_of(db);
        // The sizes must agree before the loop uses the table's index on the expected list.
        ASSERT_EQ(table.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto [id, up, down] = c.expected[i];
            EXPECT_EQ(std::tuple(table[i].conference_id, table[i].up, table[i].down),
                      std::tuple(id, up, down))
                << c.name << ", place " << i;
            // The table is in ladder order but the tiers are listed by conference id, so the
            // lookup goes by id and not by place.
            const auto tier = c.tiers[static_cast<std::size_t>(id - 1)];
            EXPECT_EQ(table[i].tier, tier ? std::optional<std::uint32_t>(*tier) : std::nullopt)
                << c.name;
        }
    }
}

TEST(Standings, tournament_places_and_the_race_for_them) {
    struct Case {
        ConferenceTournaments rule;
        std::vector<std::uint32_t> berths;  // conferences of 3, 4, 6 and 10
    };
    // Three programs are too few for a field of four and get no tournament. Ten get eight places
    // under the standard rule and four under the four-team rule.
    const Case cases[] = {
        {ConferenceTournaments::Standard, {0, 4, 4, 8}},
        {ConferenceTournaments::FourTeam, {0, 4, 4, 4}},
        {ConferenceTournaments::None, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rules rules = test::small_rules();
        rules.conference_tournaments = c.rule;
        const std::string rule(conference_tournaments_text(c.rule));

        // Part of the way into the season, then complete.
        Db db = test::season_save({3, 4, 6, 10}, rules, "regular_season");
        // The season comes with its results, so the late conference games are cleared again to
        // leave something to play for.
        ASSERT_TRUE(
            db.execute("UPDATE games SET home_runs = NULL, away_runs = NULL "
                       "WHERE conference AND day > 80"));
        // The unfinished season has to come first: completing it fills in the cleared games of the
        // same save.
        for (const bool complete : {false, true}) {
            if (complete) {
                // A home win in each cleared game, so the final table does not depend on chance.
                ASSERT_TRUE(
                    db.execute("UPDATE games SET home_runs = 2, away_runs = 1 "
                               "WHERE home_runs IS NULL"));
            }
            const auto table = standings_of(db);
            ASSERT_EQ(table.size(), 4u) << rule;
            for (std::size_t i = 0; i < table.size(); ++i) {
                const ConferenceStandings& t = table[i];
                EXPECT_EQ(t.berths, c.berths[i]) << rule << " " << t.abbrev;
                // There is a race only when some programs miss out. With four places for four
                // programs everyone plays, and with no places nobody does; in both cases the rows
                // carry no berth state.
                const bool raced = t.berths > 0 && t.berths < t.rows.size();
                std::size_t clinched = 0;
                for (std::size_t place = 0; place < t.rows.size(); ++place) {
                    const auto& berth = t.rows[place].berth;
                    // Asserted before the value is used, and it also catches a state shown where
                    // no race is on.
                    ASSERT_EQ(berth.has_value(), raced) << rule << " " << t.abbrev;
                    if (!raced) continue;
                    // The cut line: no row above it is out, none below it in.
                    if (place < t.berths) {
                        EXPECT_NE(berth, B::Out) << rule << " " << t.abbrev << " " << place;
                    } else {
                        EXPECT_NE(berth, B::Clinched) << rule << " " << t.abbrev << " " << place;
                    }
                    // The comparison adds one for each clinched row.
                    clinched += berth == B::Clinched;
                }
                if (raced && complete) {
                    // Once all games are played, some places must be settled. The exact number is
                    // left open here.
                    EXPECT_GT(clinched, 0u) << rule << " " << t.abbrev;
                }
            }
        }
    }
}

TEST(Standings, a_closed_season_keeps_a_program_where_it_played) {
    Db db = twelve_league();
    // The program belongs to West now, while the season row below says it played 2027 in East.
    ASSERT_TRUE(db.execute("UPDATE programs SET conference_id = 2 WHERE id = 1"));
    ASSERT_TRUE(db.execute(
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
        "prestige_before, prestige_after, conference_id) "
        "VALUES (1, 2027, 0, 0, 0, 0, 1, 'none', 0, 0, 1)"));
    // The 2027 table follows that season row. For 2028 there is no such row, so the program's
    // present conference decides and it moves to West.
    EXPECT_EQ(ids_of(standings_of(db, 2027)[0]), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ids_of(standings_of(db, 2028)[0]), (std::vector<std::int64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(ids_of(standings_of(db, 2028)[1]),
              (std::vector<std::int64_t>{1, 7, 8, 9, 10, 11, 12}));
}

TEST(Standings, failures_end_the_build_with_their_error) {
    Db db = scheduled_league();
    // Some results are needed so that the build has records and ranks to work out while its
    // statements fail.
    play_through(db, 20);
    // Each statement of the build in turn fails; every one ends it.
    const auto n =
        test::sweep_faults(db, [](Db& d) { return build_standings(d, kYear); }, "standings",
                           {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                               EXPECT_EQ(e.kind, ErrorKind::Database) << nth << ": " << e.text();
                           }});
    // Guards the sweep itself: had it reached no statement, the check inside it would never have
    // run and the test would still pass.
    EXPECT_GT(n, 2u);
    // JSON that breaks off after the key. The statement that reads it succeeds, so the error must
    // be a damaged save and not a database failure.
    ASSERT_TRUE(db.execute("UPDATE game SET rules = '{\"field\": '"));
    auto damaged = build_standings(db, kYear);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().kind, ErrorKind::Damaged) << damaged.error().text();
}

TEST(Standings, the_answer_keeps_its_keys_in_order) {
    // The values follow the order of the struct's fields, and nearly all differ so that two
    // swapped keys would show. The sum 0.1 + 0.2 is not exactly 0.3, which checks that the rating
    // is written with all its digits; the quotes in the school's name check escaping.
    const StandingsRow ranked{4,  "North \"U\"", 3,   1,  20,  9,  12, 14, 0.1 + 0.2,
                              7,  {2, 3},        101, 88, 170, 12, 9,  3,  {7, 3},
                              -2, B::Clinched};
    // Fields left at their defaults show the other form: unset ranks, rating and berth are written
    // as null, counts as 0 and win-loss pairs as [0,0].
    StandingsRow unplayed;
    unplayed.program_id = 9;
    unplayed.school = "South";
    ConferenceStandings c{3, "Coast", "CO", 4, 2, 1, 0, {ranked, unplayed}};
    EXPECT_EQ(
        json::write(standings_json({c})),
        R"([{"conference_id":3,"name":"Coast","abbrev":"CO","berths":4,"tier":2,"up":1,"down":0,)"
        R"("rows":[{"program_id":4,"school":"North \"U\"","conf_w":3,"conf_l":1,"w":20,"l":9,)"
        R"("rpi_rank":12,"rpi_prior":14,"rpi":0.30000000000000004,"sos_rank":7,"vs_top50":[2,3],)"
        R"("runs_for":101,"runs_against":88,"hits":170,"home_runs":12,"stolen_bases":9,)"
        R"("conf_rem":3,"last10":[7,3],"streak":-2,"berth":"clinched"},)"
        R"({"program_id":9,"school":"South","conf_w":0,"conf_l":0,"w":0,"l":0,"rpi_rank":null,)"
        R"("rpi_prior":null,"rpi":null,"sos_rank":null,"vs_top50":[0,0],"runs_for":0,)"
        R"("runs_against":0,"hits":0,"home_runs":0,"stolen_bases":0,"conf_rem":0,"last10":[0,0],)"
        R"("streak":0,"berth":null}]}])");
}

// ---- The built-in league after its regular season ---------------------------

TEST(BuiltinSeasonStandings, records_match_the_stored_games) {
    // A reference to a save that this test does not own, so it reads and never writes.
    Db& db = test::builtin_regular_season();
    const auto table = standings_of(db);
    const auto rows = rows_by_id(table);
    const auto programs = *db.one<std::size_t>("SELECT COUNT(*) FROM programs");
    ASSERT_EQ(rows.size(), programs);
    // With more than 300 programs the top fifty is a real cut, which the twelve-program league
    // cannot test.
    ASSERT_GT(programs, 300u);

    for (const auto& [id, r] : rows) {
        using Counts = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
        // In SQL both comparisons are 0 or 1. They are equal when the program is at home and the
        // home side won, or is away and it did not. A 3 to 3 tie makes home_runs > away_runs 0, so
        // it counts for the visitors without a case of its own.
        const auto counted = *db.one<Counts>(
            "SELECT "
            "COUNT(*) FILTER (WHERE (home_id = ?1) = (home_runs > away_runs)), "
            "COUNT(*) FILTER (WHERE (home_id = ?1) <> (home_runs > away_runs)), "
            "COUNT(*) FILTER (WHERE conference AND (home_id = ?1) = (home_runs > away_runs)), "
            "COUNT(*) FILTER (WHERE conference AND (home_id = ?1) <> (home_runs > away_runs)) "
            "FROM games WHERE year = ?2 AND home_runs IS NOT NULL "
            "AND (home_id = ?1 OR away_id = ?1)",
            id, kYear);
        EXPECT_EQ(std::tuple(r.w, r.l, r.conf_w, r.conf_l), counted) << id;
        // A program with fewer than ten games would show all of them.
        EXPECT_EQ(r.last10.wins + r.last10.losses, std::min(10u, r.w + r.l)) << id;
        EXPECT_EQ(r.conf_rem, 0u);
        EXPECT_EQ(r.rpi_prior, std::nullopt);
    }

    // Ranks 1 to N by RPI, highest first, an equal RPI by the smaller id.
    std::vector<const StandingsRow*> by_rank(programs, nullptr);
    std::set<std::uint32_t> sos;
    for (const auto& [id, r] : rows) {
        ASSERT_TRUE(r.rpi_rank && r.rpi && r.sos_rank) << id;
        // The range is asserted first because the rank becomes an index: rank 1 goes to slot 0. A
        // slot already taken means a rank given twice, and as there are as many slots as programs,
        // no rank can be missing either.
        ASSERT_GE(*r.rpi_rank, 1u);
        ASSERT_LE(*r.rpi_rank, programs);
        ASSERT_EQ(by_rank[*r.rpi_rank - 1], nullptr) << "rank " << *r.rpi_rank << " twice";
        by_rank[*r.rpi_rank - 1] = &r;
        sos.insert(*r.sos_rank);
    }
    for (std::size_t i = 1; i < by_rank.size(); ++i) {
        const StandingsRow& a = *by_rank[i - 1];
        const StandingsRow& b = *by_rank[i];
        // Ratings are compared for exact equality on purpose, since the smaller id decides only
        // between identical values.
        EXPECT_TRUE(*a.rpi > *b.rpi || (*a.rpi == *b.rpi && a.program_id < b.program_id))
            << "ranks " << i << " and " << i + 1;
    }
    // As many different values as programs, the least 1 and the greatest that number: together
    // these leave no gap and no shared schedule rank.
    EXPECT_EQ(sos.size(), programs);
    EXPECT_EQ(*sos.begin(), 1u);
    EXPECT_EQ(*sos.rbegin(), programs);

    // The schedule rank orders the opponents' shares, hardest first.
    const auto loaded = load_season_games(db, kYear);
    ASSERT_TRUE(loaded) << loaded.error().text();
    const SeasonGames& season = *loaded;
    // The strengths are worked out again from the stored games with the engine's own functions.
    // This checks that the table ranks the right quantity, not the formula itself.
    const auto components = rpi_components(season.games);
    std::unordered_map<std::int64_t, double> strength;
    for (const auto& [id, c] : components)
        strength[id] = schedule_strength(c);
    for (const auto& [id, rank] : rank_by_score(strength))
        EXPECT_EQ(rows.at(id).sos_rank, static_cast<std::uint32_t>(rank)) << id;

    // Against the top fifty, by the opponents' current ranks only.
    std::map<std::int64_t, WinLoss> top50;
    // A game appears once for each of its two teams, so each side's result is counted from its own
    // entry. Both arms of the conditional are counters, and the increment goes to the chosen one.
    for (const TeamGame& g : season.games)
        if (*rows.at(g.opponent).rpi_rank <= 50)
            ++(g.won ? top50[g.team].wins : top50[g.team].losses);
    // Indexing the map creates an empty 0 and 0 record for a program that never met a top-fifty
    // opponent, which is what its row must show.
    for (const auto& [id, r] : rows)
        EXPECT_EQ(r.vs_top50, top50[id]) << id;

    // Conferences by name, each with its places.
    const Rules rules;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(table[i - 1].name, table[i].name);
        }
        // The places are derived from default rules and the conference's size, so this holds as
        // long as the built-in league plays by the defaults.
        EXPECT_EQ(table[i].berths,
                  conference_berths(rules.conference_tournaments, table[i].rows.size()));
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
