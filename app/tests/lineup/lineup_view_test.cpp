/*
 * Checks the model behind the lineup screen and the JSON made from it. Each test prepares a save
 * whose user program is set, adds games, lines or a stored card, builds the model and compares it
 * with values worked out from the fixture roster. The model holds both the card in force and the
 * staff's own card, which are the same when no stored card is usable. Player rows add ratings,
 * season lines and freshness, measured on a reference day that the schedule decides. The final
 * tests cover rosters too short for a lineup and requests that are refused.
 */
#include "lineup/lineup_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/manager.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_batting;
using test::add_game;
using test::add_pitching;
using test::fixture_card;
using test::GameOptions;

// Program 1 is the default because the hand-built roster, its card and the 101 and 201 id ranges
// in these tests belong to it.
Db user_save(std::int64_t program = 1) {
    Db db = test::team_save();
    auto ok = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", program);
    EXPECT_TRUE(ok) << ok.error().text();
    return db;
}

// A failed build is recorded and replaced by an empty model, so the checks that follow run on
// defaults. Tests that expect a refusal call build_lineup_model directly.
LineupModel model_of(Db& db, std::int64_t program = 1) {
    auto m = build_lineup_model(db, program);
    EXPECT_TRUE(m) << m.error().text();
    return m ? *m : LineupModel{};
}

// Keeps the keys in the order they are stored, which lets the tests check their order as well as
// their names.
std::vector<std::string> keys_of(const json::Value& v) {
    std::vector<std::string> out;
    for (const json::Member& m : v.as_object())
        out.push_back(m.key);
    return out;
}

TEST(LineupView, without_a_stored_card_shows_the_staffs_card_as_the_one_in_force) {
    Db db = user_save();
    const LineupModel m = model_of(db);
    // Custom is false and both cards are filled alike, so a reader of the model can use card
    // without asking where it came from.
    EXPECT_FALSE(m.custom);
    EXPECT_EQ(m.card, m.auto_card);
    EXPECT_EQ(m.auto_card, staff_card_ids(test::hand_roster(1)));
    EXPECT_EQ(m.auto_card.order.size(), 9u);
    EXPECT_EQ(m.auto_card.rotation.size(), 4u);
    EXPECT_TRUE(m.auto_card.closer && m.auto_card.setup);
    ASSERT_EQ(m.auto_card.depth.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(m.auto_card.depth[i].position, kFillOrder[i]);

    ASSERT_EQ(m.hitters.size(), 12u);
    ASSERT_EQ(m.pitchers.size(), 10u);
    EXPECT_EQ(m.hitters.front().player_id, 101);
    EXPECT_EQ(m.hitters.back().player_id, 112);
    EXPECT_EQ(m.pitchers.front().player_id, 201);
    EXPECT_EQ(m.hitters[0].name, "First Last");
    // A player without box lines has null stats but an empty list of fielding stats, so a reader
    // must handle the two differently.
    EXPECT_TRUE(m.hitters[0].stats.is_null());
    EXPECT_TRUE(m.hitters[0].fielding_stats.empty());
    EXPECT_TRUE(m.pitchers[0].stats.is_null());
}

TEST(LineupView, answers_every_key_in_its_order) {
    Db db = user_save();
    const json::Value v = lineup_model_json(model_of(db));
    // The order is part of the contract: the command tests edit a card by member index, and its
    // array form relies on the same sequence.
    EXPECT_EQ(keys_of(v), (std::vector<std::string>{"custom", "card", "auto", "hitters", "pitchers",
                                                    "readiness_day", "next_game_day", "sits",
                                                    "weekly_starts"}));
    EXPECT_EQ(keys_of(*v.find("card")),
              (std::vector<std::string>{"order", "rotation", "closer", "setup", "depth"}));
    EXPECT_EQ(keys_of(v.find("hitters")->as_array()[0]),
              (std::vector<std::string>{"player_id", "name", "listed", "bats", "ovr_at", "batting",
                                        "fielding", "stats", "fielding_stats", "condition"}));
    EXPECT_EQ(
        keys_of(v.find("pitchers")->as_array()[0]),
        (std::vector<std::string>{"player_id", "name", "listed", "sp", "rp", "stamina", "pitching",
                                  "stats", "readiness", "start_limit", "relief_limit"}));
    EXPECT_EQ(keys_of(*v.find("pitchers")->as_array()[0].find("readiness")),
              (std::vector<std::string>{"percent", "pitches_7_days", "consecutive_days",
                                        "pitched_today", "start_available", "relief_available",
                                        "start_ready_in", "relief_ready_in"}));
    // Each of the nine rows has one entry for every rest line from 0 to 100, both ends included,
    // which makes 101.
    const json::Array& starts = v.find("weekly_starts")->as_array();
    ASSERT_EQ(starts.size(), 9u);
    for (const json::Value& row : starts)
        ASSERT_EQ(row.as_array().size(), 101u);
    EXPECT_EQ(starts[0].as_array()[0].as_double(), 4.0);  // a line of 0 never rests him
}

TEST(LineupView, ratings_are_whole_points_at_every_position) {
    Db db = user_save();
    const LineupModel m = model_of(db);
    const TeamRoster roster = test::hand_roster(1);
    const Hitter& catcher = roster.hitters[0];
    const HitterRow& row = m.hitters[0];
    EXPECT_EQ(row.listed, Position::C);
    EXPECT_EQ(row.bats, Hand::R);
    // Every position is rated, not just the listed one, so the screen can show a player out of
    // position. The stored value is the rounded rating.
    for (int p = 0; p < kHitterPositionCount; ++p)
        EXPECT_EQ(row.ovr_at[static_cast<std::size_t>(p)],
                  std::lround(position_rating(catcher, static_cast<Position>(p))));
    // The eight hitter ratings are stored in one run: the first four are batting and the next four
    // fielding.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row.batting[i], std::lround(catcher.ratings[i]));
        EXPECT_EQ(row.fielding[i], std::lround(catcher.ratings[4 + i]));
    }
    const Pitcher& ace = roster.pitchers[0];
    const auto& r = ace.ratings;
    const PitcherRow& prow = m.pitchers[0];
    // Each set of weights adds up to 100, so dividing by 100 keeps the result on the rating scale.
    // Stamina, r[0], weighs 8 for a starter and 3 for a reliever. Rounding comes last, on the
    // whole sum and not on each rating.
    EXPECT_EQ(prow.sp,
              std::lround((8 * r[0] + 33 * r[1] + 19 * r[2] + 26 * r[3] + 14 * r[4]) / 100));
    EXPECT_EQ(prow.rp,
              std::lround((3 * r[0] + 33 * r[1] + 19 * r[2] + 30 * r[3] + 15 * r[4]) / 100));
    EXPECT_EQ(prow.stamina, std::lround(r[0]));
    EXPECT_EQ(prow.pitching[4], std::lround(r[4]));
}

TEST(LineupView, season_lines_come_from_the_years_box_lines) {
    Db db = user_save();
    // Only players 101, 102 and 201 get lines this year. Player 103 plays solely in last year's
    // game, so his row must look like that of someone who has not played.
    add_game(db, 1, 3);
    add_batting(db, 1, 101, 0, "C");
    add_batting(db, 1, 102, 1, "1B");
    add_pitching(db, 1, 201, 0, 90);
    add_game(db, 2, 9, GameOptions{.year = test::kTeamYear - 1});  // last year counts nowhere
    add_batting(db, 2, 103, 0, "2B");
    const json::Value v = lineup_model_json(model_of(db));
    const json::Array& hitters = v.find("hitters")->as_array();
    const json::Value& catcher = hitters[0];
    EXPECT_EQ(keys_of(*catcher.find("stats")),
              (std::vector<std::string>{"player_id", "name", "position", "g", "pa", "ab", "r", "h",
                                        "doubles", "triples", "hr", "rbi", "bb", "so", "hbp", "sb",
                                        "cs", "sf", "war"}));
    EXPECT_EQ(catcher.find("stats")->find("pa")->as_int(), 4);
    const json::Array& fielding = catcher.find("fielding_stats")->as_array();
    // One row for one position played; a hitter used at one spot gets no rows for the others.
    ASSERT_EQ(fielding.size(), 1u);
    EXPECT_EQ(keys_of(fielding[0]),
              (std::vector<std::string>{"year", "program_id", "position", "g", "pa", "outs", "po",
                                        "a", "e", "oaa", "fld", "rng", "arm", "frm"}));
    EXPECT_EQ(fielding[0].find("position")->as_string(), "C");
    EXPECT_TRUE(hitters[2].find("stats")->is_null());
    EXPECT_TRUE(hitters[2].find("fielding_stats")->as_array().empty());

    const json::Value& ace = v.find("pitchers")->as_array()[0];
    EXPECT_EQ(ace.find("stats")->find("outs")->as_int(), 9);
    EXPECT_EQ(keys_of(*ace.find("stats")).back(), "war");
    EXPECT_TRUE(v.find("pitchers")->as_array()[1].find("stats")->is_null());
}

TEST(LineupView, pitch_limits_follow_stamina_and_readiness) {
    Db db = user_save();
    // The column holds tenths of a point, so 550 is a stamina of 55 and 600 one of 60.
    test::exec_ok(db, "UPDATE players SET stamina = 550 WHERE id = 201");
    test::exec_ok(db, "UPDATE players SET stamina = 600 WHERE id = 202");
    // Thirty-eight pitches yesterday leave a stamina-55 arm at 80 percent.
    add_game(db, 1, 4);
    add_pitching(db, 1, 201, 0, 38);
    // The unplayed game on day 5 makes that the reference day, one day after the outing. Readiness
    // depends on the days since, so the day is asserted before the percentages are.
    add_game(db, 2, 5, GameOptions{.played = false});
    const LineupModel m = model_of(db);
    ASSERT_EQ(m.readiness_day, 5);
    struct Case {
        std::size_t pitcher;
        std::uint8_t percent;
        std::uint32_t start;
        std::uint32_t relief;
    };
    // The first pitcher is at 80 percent and the second, who has not pitched, at 100. Both limits
    // are whole pitch counts, and the one for relief is well below the one for a start.
    for (const Case& c : {Case{0, 80, 88, 38}, Case{1, 100, 105, 46}}) {
        const PitcherRow& p = m.pitchers[c.pitcher];
        EXPECT_EQ(p.readiness.percent, c.percent) << p.player_id;
        EXPECT_EQ(p.start_limit, c.start) << p.player_id;
        EXPECT_EQ(p.relief_limit, c.relief) << p.player_id;
    }
}

TEST(LineupView, a_stored_card_that_passes_is_in_force_with_its_depth_chart_resolved) {
    Db db = user_save();
    Card stored = fixture_card(1);
    // The swap gives the stored batting order a shape of its own, so the check below shows that it
    // comes back as saved and is not rearranged.
    std::swap(stored.order[0], stored.order[8]);
    // A backup who starts shows as none; the chart comes back in fill order.
    stored.depth.push_back(Depth{Position::DH, 101, 80});
    test::store_card(db, 1, stored);
    const LineupModel m = model_of(db);
    EXPECT_TRUE(m.custom);
    EXPECT_EQ(m.card.order, stored.order);
    EXPECT_EQ(m.card.rotation, stored.rotation);
    EXPECT_EQ(m.card.closer, stored.closer);
    EXPECT_EQ(m.card.setup, stored.setup);
    // The designated hitter's entry loses its backup, since 101 already starts, but keeps its rest
    // line of 80.
    EXPECT_EQ(m.card.depth, (std::vector<Depth>{{Position::C, 110, 70},
                                                {Position::Short, 111, 60},
                                                {Position::Center, 112, 60},
                                                {Position::DH, std::nullopt, 80}}));
    // The stored card must leave the staff's card alone, because that is what a reset falls back
    // on.
    EXPECT_EQ(m.auto_card, staff_card_ids(test::hand_roster(1)));
}

TEST(LineupView, a_stored_card_without_a_depth_chart_gets_the_staffs_chart_for_its_order) {
    Db db = user_save();
    Card stored = fixture_card(1);
    stored.depth.clear();
    // Swapping two batters makes the stored order differ from the fixture's, so the chart has to
    // be worked out for this order.
    std::swap(stored.order[1], stored.order[2]);
    test::store_card(db, 1, stored);
    const LineupModel m = model_of(db);
    ASSERT_TRUE(m.custom);
    const TeamRoster roster = test::hand_roster(1);
    Lineup resolved;
    // A lineup refers to hitters by roster index. The ids run from 101 in roster order, so player
    // 103 becomes index 2.
    for (const Slot& s : stored.order)
        resolved.emplace_back(static_cast<std::size_t>(s.player_id - 101), s.position);
    // The staff's chart also works on indexes, and depth_ids turns them back into the player ids
    // that the model shows.
    EXPECT_EQ(m.card.depth, depth_ids(auto_depth_chart(roster.hitters, resolved), roster.hitters));
    EXPECT_EQ(m.card.order, stored.order);
}

TEST(LineupView, a_stored_card_that_fails_its_check_gives_way_to_the_staffs) {
    Db db = user_save();
    test::store_card(db, 1, fixture_card(1));
    // One missing reliever puts the whole card out of force. The model does not keep the parts
    // that are still valid; it shows the staff's card throughout.
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id = 207");  // the setup man
    const LineupModel m = model_of(db);
    EXPECT_FALSE(m.custom);
    EXPECT_EQ(m.card, m.auto_card);
    EXPECT_EQ(m.pitchers.size(), 9u);
}

TEST(LineupView, the_reference_day_is_the_next_game_else_the_leagues_next_day) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::int32_t, GameOptions>> games;  // ids 1, 2, ...
        std::int32_t readiness_day;
        std::optional<std::int32_t> next_game_day;
    };
    // In the fourth case program 1 is done after day 3 while programs 2 and 3 still play on day 8.
    // Readiness is then measured on day 8, not on day 4, and the program has no next game day.
    // With nothing left to play, it is the day after the last game, 9.
    const std::vector<Case> cases = {
        {"no games at all", {}, 0, std::nullopt},
        {"before the first game", {{3, {.played = false}}, {6, {.played = false}}}, 3, 3},
        {"between games", {{3, {}}, {6, {.played = false}}}, 6, 6},
        {"after the program's last game, the league plays on",
         {{3, {}}, {8, {.played = false, .home = 2, .away = 3}}},
         8,
         std::nullopt},
        {"every game played", {{3, {}}, {8, {.home = 2, .away = 3}}}, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        Db db = user_save();
        std::int64_t id = 1;
        // The games get no batting or pitching lines, so however the days fall everyone stays at
        // 100 and nobody sits.
        for (const auto& [day, options] : c.games)
            add_game(db, id++, day, options);
        const LineupModel m = model_of(db);
        EXPECT_EQ(m.readiness_day, c.readiness_day) << c.name;
        EXPECT_EQ(m.next_game_day, c.next_game_day) << c.name;
        EXPECT_TRUE(m.sits.empty()) << c.name;
        for (const HitterRow& h : m.hitters)
            EXPECT_EQ(h.condition, 100) << c.name;
        for (const PitcherRow& p : m.pitchers)
            EXPECT_EQ(p.readiness.percent, 100) << c.name;
    }
}

// The catcher caught yesterday; a rest line of 100 sits him for the fresh
// spare catcher, but only when the program has a game to sit him for.
TEST(LineupView, sits_are_the_carded_starters_the_depth_chart_rests_before_a_game) {
    // Both runs measure condition on day 5, once as the day of the next game and once as the day
    // after the last one. The catcher is equally worn in both, so the sits can differ only because
    // a game lies ahead.
    for (const bool game_ahead : {true, false}) {
        Db db = user_save();
        Card card = fixture_card(1);
        // At a line of 100 even slight wear is enough, so the test does not depend on how heavy
        // the catcher's seeded load was.
        card.depth[0].rest_below = 100;
        test::store_card(db, 1, card);
        add_game(db, 1, 4);
        // All nine starters played yesterday, yet just the catcher sits: the others are not under
        // their own rest lines with a fresher backup.
        for (std::size_t k = 0; k < 9; ++k)
            add_batting(db, 1, card.order[k].player_id, static_cast<std::int64_t>(k),
                        position_text(card.order[k].position));
        if (game_ahead) add_game(db, 2, 5, GameOptions{.played = false});
        const LineupModel m = model_of(db);
        EXPECT_EQ(m.readiness_day, 5);
        EXPECT_LT(m.hitters[0].condition, 100);
        EXPECT_EQ(m.hitters[9].condition, 100);
        if (game_ahead)
            EXPECT_EQ(m.sits, (std::vector<Sit>{{101, 110, Position::C}}));
        else
            EXPECT_TRUE(m.sits.empty());
    }
}

TEST(LineupView, a_roster_too_short_to_field_still_shows_its_players) {
    Db db = user_save();
    // Four hitters remain, which is too few for a lineup. The order and chart come back empty
    // while the rotation is still filled, so a reader cannot take nine slots for granted.
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id BETWEEN 105 AND 112");
    const LineupModel m = model_of(db);
    EXPECT_FALSE(m.custom);
    EXPECT_TRUE(m.card.order.empty());
    EXPECT_TRUE(m.card.depth.empty());
    EXPECT_EQ(m.card.rotation.size(), 4u);
    EXPECT_EQ(m.hitters.size(), 4u);
    EXPECT_TRUE(m.sits.empty());
}

TEST(LineupView, refuses_without_a_program_or_a_roster) {
    {
        Db db = test::team_save();
        // With no user program the lookup itself refuses, before there is a program to build a
        // model for.
        test::exec_ok(db, "UPDATE game SET user_program_id = NULL");
        auto r = user_program(db);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), "choose a program first");
    }
    Db db = user_save(3);
    // Program 3 has no players in the fixture. The answer is an ordinary refusal and not a fault,
    // unlike the day's load, which reports the same roster as a damaged save.
    auto r = build_lineup_model(db, 3);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no roster");
    EXPECT_FALSE(r.error().is_fault());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
