/*
 * Checks the path a stored lineup card takes before it can be used. load_roster_players and
 * load_cards read the players and the raw cards from a save, check_card holds a card against one
 * roster and turns its player ids into roster indices, and load_valid_cards joins these steps,
 * dropping a card that fails. Unreadable rows are an error for the whole load, while a card that
 * merely breaks a rule is not. Fixture ids map to indices in order: hitter 101 is index 0 and
 * pitcher 201 is index 0 of the pitchers.
 */
#include "lineup/cards.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::fixture_card;
using test::fixture_hitter_id;
using test::fixture_pitcher_id;

TEST(RosterPlayers, load_as_the_hand_built_roster_with_condition_and_rest_full) {
    Db db = test::team_save();
    auto all = load_roster_players(db, std::nullopt);
    ASSERT_TRUE(all) << all.error().text();
    ASSERT_EQ(all->size(), 2u);  // program 3 has nobody
    EXPECT_EQ(all->at(1), test::hand_roster(1));
    EXPECT_EQ(all->at(2), test::hand_roster(2));
    EXPECT_EQ(all->at(1).hitters[0].condition, 100);
    EXPECT_EQ(all->at(1).pitchers[0].readiness, Readiness{});

    // Naming a program limits the map to that key; the roster itself must equal the one from the
    // full load.
    auto one = load_roster_players(db, 2);
    ASSERT_TRUE(one) << one.error().text();
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ(one->at(2), test::hand_roster(2));

    // A program without players gives an empty map, not an error and not an entry with an empty
    // roster.
    auto none = load_roster_players(db, 3);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(RosterPlayers, only_rostered_players_count_and_unknown_hands_throw_right) {
    Db db = test::team_save();
    // Takes away the last of the twelve hitters and the last of the ten pitchers, which leaves the
    // 11 and 9 expected below.
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id IN (112, 210)");
    // Belongs to program 1 but has the status `recruit`. Had he been counted, there would be 12
    // hitters again and the last id would be 150 instead of 111.
    test::insert_player(db, 150, 1, "LF", "R", "R", "recruit");
    auto rosters = load_roster_players(db, 1);
    ASSERT_TRUE(rosters);
    const TeamRoster& r = rosters->at(1);
    ASSERT_EQ(r.hitters.size(), 11u);
    ASSERT_EQ(r.pitchers.size(), 9u);
    EXPECT_EQ(r.hitters.back().id, 111);
    EXPECT_EQ(r.hitters[2].bats, Hand::S);
    EXPECT_EQ(r.pitchers[1].throws, Hand::L);
}

TEST(RosterPlayers, unreadable_rows_fail_the_whole_load) {
    struct Case {
        std::string name;
        std::string sql;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unknown position", "UPDATE players SET position = 'P' WHERE id = 105",
         "save file is damaged: unknown position: P"},
        {"null rating of his own set", "UPDATE players SET eye = NULL WHERE id = 103",
         "save file is damaged: players.eye holds a null value"},
    };
    // Each case gets its own save, so damage done by one statement cannot cause the error expected
    // of the next.
    for (const Case& c : cases) {
        Db db = test::team_save();
        test::exec_ok(db, c.sql);
        // Loads every program: a single bad row in program 1 fails the call, and program 2's
        // readable roster is not handed back in part.
        auto r = load_roster_players(db, std::nullopt);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.error) << c.name;
    }
}

TEST(Cards, load_in_slot_order_with_the_depth_chart_in_text_order) {
    Db db = test::team_save();
    Card stored = fixture_card(1);
    // Moves the fifth batter to the top and, on the next line, trades the second and fourth
    // starters. The stored order no longer follows the ids, so a load sorted by player id instead
    // of slot would fail.
    std::swap(stored.order[0], stored.order[4]);
    std::swap(stored.rotation[1], stored.rotation[3]);
    // A fourth depth row without a backup and with a rest line of 0, to show that both survive
    // being stored and loaded.
    stored.depth.push_back(Depth{Position::First, std::nullopt, 0});
    test::store_card(db, 1, stored);
    // Depth rows alone make a card too.
    test::exec_ok(db,
                  "INSERT INTO depth_charts (program_id, position, player_id, rest_below) "
                  "VALUES (2, 'DH', 312, 80)");

    auto cards = load_cards(db, std::nullopt);
    ASSERT_TRUE(cards) << cards.error().text();
    ASSERT_EQ(cards->size(), 2u);
    // Only the depth chart changes order in storage. The rows went in as C, SS, CF, 1B, and text
    // order puts the digit before the letters and "C" before the longer "CF".
    Card expected = stored;
    // 1B, C, CF, SS by their texts.
    expected.depth = {stored.depth[3], stored.depth[0], stored.depth[2], stored.depth[1]};
    EXPECT_EQ(cards->at(1), expected);
    // With no lineup rows, the order and rotation come back empty and closer and setup unset.
    // Loading applies no card rules; check_card would refuse this card for its empty order.
    EXPECT_EQ(cards->at(2), (Card{{}, {}, {}, {}, {Depth{Position::DH, 312, 80}}}));

    auto one = load_cards(db, 2);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
    EXPECT_EQ(one->count(2), 1u);
}

TEST(Cards, unreadable_rows_fail_the_load) {
    struct Case {
        std::string name;
        std::string sql;
        std::string error;
    };
    // The inserted values are program, kind, slot, player and position. An order row must have a
    // position that can be read, and the error names either the unknown text or the null column.
    const std::vector<Case> cases = {
        {"unknown order position", "INSERT INTO lineup_cards VALUES (1, 'order', 0, 101, 'XX')",
         "save file is damaged: unknown position: XX"},
        {"order without position", "INSERT INTO lineup_cards VALUES (1, 'order', 0, 101, NULL)",
         "save file is damaged: lineup_cards.position holds a null value"},
    };
    for (const Case& c : cases) {
        Db db = test::team_save();
        test::exec_ok(db, c.sql);
        auto r = load_cards(db, std::nullopt);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.error) << c.name;
    }
}

// Every rule of the check in the order the checks run; each row breaks its
// rule on an otherwise good card and, where it matters, a later rule too.
TEST(CheckCard, refuses_each_broken_rule_with_its_message_in_order) {
    // Hitters and pitchers are separate lists in the roster, so a valid pitcher id still counts as
    // missing from the lineup, and a hitter's id as missing from the rotation.
    const TeamRoster roster = test::hand_roster(1);
    const std::int64_t gone = 999;
    struct Case {
        std::string name;
        // Breaks the card in place. The edit receives a fresh fixture card in each pass, so a case
        // holds only its own faults.
        std::function<void(Card&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"pitcher batting, and no rotation",
         [](Card& c) {
             // 205 is a pitcher of this team, yet the lineup looks for him among the hitters. The
             // cleared rotation would be refused as well, but the lineup rules come first.
             c.order[8].player_id = 205;
             c.rotation.clear();
         },
         "a player in the lineup isn't on the roster"},
        {"batter off the roster", [&](Card& c) { c.order[3].player_id = gone; },
         "a player in the lineup isn't on the roster"},
        {"empty order (depth rows only)", [](Card& c) { c.order.clear(); },
         "a lineup needs nine hitters"},
        {"eight batters", [](Card& c) { c.order.pop_back(); }, "a lineup needs nine hitters"},
        {"ten batters",
         [](Card& c) {
             // 110 is a bench hitter on the roster, so the roster check passes and it is the count
             // of ten that is refused.
             c.order.push_back(Slot{110, Position::DH});
         },
         "a lineup needs nine hitters"},
        {"a batter twice", [](Card& c) { c.order[8].player_id = 101; },
         "a player can only bat once"},
        {"two catchers, no DH",
         [](Card& c) {
             // Still nine different hitters, so the earlier rules pass. C is now filled twice and
             // DH not at all.
             c.order[8] = Slot{110, Position::C};
         },
         "every position and DH needs exactly one player"},
        {"no rotation", [](Card& c) { c.rotation.clear(); }, "the rotation needs four starters"},
        {"a hitter in the rotation", [](Card& c) { c.rotation[2] = 104; },
         "a starter isn't on the roster"},
        {"five starters, one gone", [&](Card& c) { c.rotation.push_back(gone); },
         "a starter isn't on the roster"},
        {"three starters", [](Card& c) { c.rotation.pop_back(); },
         "the rotation needs four starters"},
        {"five starters", [](Card& c) { c.rotation.push_back(205); },
         "the rotation needs four starters"},
        {"a starter twice", [](Card& c) { c.rotation[3] = 201; },
         "a pitcher can only start once in the rotation"},
        {"closer gone, setup starting",
         [&](Card& c) {
             // Both relievers are wrong here: 999 is nobody, and 201 already starts. The closer's
             // message must win, because he is checked before the setup man.
             c.closer = gone;
             c.setup = 201;
         },
         "the closer isn't on the roster"},
        {"closer starting", [](Card& c) { c.closer = 203; }, "the closer can't also start"},
        {"setup gone", [&](Card& c) { c.setup = gone; }, "the setup man isn't on the roster"},
        {"setup starting", [](Card& c) { c.setup = 204; }, "the setup man can't also start"},
        {"setup closing", [](Card& c) { c.setup = 206; }, "the setup man can't also close"},
    };
    for (const Case& c : cases) {
        Card card = fixture_card(1);
        c.edit(card);
        auto r = check_card(card, roster);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.message) << c.name;
        EXPECT_EQ(r.error().kind, ErrorKind::Static) << c.name;  // shown as is, never logged
    }
}

TEST(CheckCard, resolves_a_good_card_to_roster_indices) {
    const TeamRoster roster = test::hand_roster(1);
    Card card = fixture_card(1);
    // A card without a closer is still good. The index stays unset instead of failing the check.
    card.closer.reset();
    auto r = check_card(card, roster);
    ASSERT_TRUE(r) << r.error().text();
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(r->order[k], LineupPair(k, test::kFixtureHitterPositions[k]));
    // Starters 201 to 204 become indices 0 to 3 in the pitcher list, and setup man 207 becomes 6.
    // Indices hold only for the roster passed to check_card.
    EXPECT_EQ(r->rotation, (std::array<std::size_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(r->closer, std::nullopt);
    EXPECT_EQ(r->setup, std::optional<std::size_t>(6));
    // Backups are indices into the hitters: 110, 111 and 112 become 9, 10 and 11. The rest lines
    // pass through unchanged.
    EXPECT_EQ(r->depth,
              (std::vector<ResolvedDepth>{
                  {9, Position::C, 70}, {10, Position::Short, 60}, {11, Position::Center, 60}}));
}

TEST(CheckCard, depth_entries_that_cannot_apply_lose_their_backup_quietly) {
    const TeamRoster roster = test::hand_roster(1);
    Card card = fixture_card(1);
    // None of these entries makes the card fail, unlike a bad id in the lineup or rotation. An
    // entry that loses its backup still keeps its spot and rest line, so DH stays with 50 and Left
    // with 40.
    card.depth = {
        Depth{Position::DH, 105, 50},      // starts at 3B: no backup
        Depth{Position::Left, 999, 40},    // gone: no backup
        Depth{Position::Right, 112, 250},  // a rest line above 100 reads as 100
        Depth{Position::C, 110, 0},
        Depth{Position::C, 111, 90},   // the first entry of a spot wins
        Depth{Position::SP, 110, 90},  // not a lineup spot: never looked at
    };
    auto r = check_card(card, roster);
    ASSERT_TRUE(r) << r.error().text();
    // Fill order C, SS, CF, 2B, 3B, RF, LF, 1B, DH; spots without an entry are left out.
    EXPECT_EQ(r->depth, (std::vector<ResolvedDepth>{{9, Position::C, 0},
                                                    {11, Position::Right, 100},
                                                    {std::nullopt, Position::Left, 40},
                                                    {std::nullopt, Position::DH, 50}}));
}

TEST(CheckCard, an_empty_depth_chart_is_the_staffs_chart_for_the_cards_order) {
    const TeamRoster roster = test::hand_roster(1);
    Card card = fixture_card(1);
    card.depth.clear();
    auto r = check_card(card, roster);
    ASSERT_TRUE(r) << r.error().text();
    // The automatic chart is built from the order already resolved to indices, so it follows this
    // card's batters. It has nine entries, one for each lineup spot.
    EXPECT_EQ(r->depth, auto_depth_chart(roster.hitters, r->order));
    EXPECT_EQ(r->depth.size(), 9u);
}

TEST(ValidCards, a_released_closer_drops_the_card_without_an_error_until_stored_again) {
    Db db = test::team_save();
    test::store_card(db, 1, fixture_card(1));
    test::store_card(db, 2, fixture_card(2));
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id = 206");

    // Loaded after the closer's departure, so 206 is missing from the roster the card is checked
    // against.
    auto rosters = load_roster_players(db, std::nullopt);
    ASSERT_TRUE(rosters);
    auto cards = load_valid_cards(db, *rosters);
    ASSERT_TRUE(cards) << cards.error().text();
    EXPECT_EQ(cards->count(1), 0u);
    ASSERT_EQ(cards->count(2), 1u);
    // Program 2's card is untouched by the other one's failure and equals what check_card gives
    // for it directly.
    EXPECT_EQ(cards->at(2), *check_card(fixture_card(2), rosters->at(2)));
    // The dropped card's rows stay as they were.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM lineup_cards WHERE program_id = 1"), 15);

    // A card stored again without him plays again.
    test::exec_ok(db,
                  "UPDATE lineup_cards SET player_id = 208 WHERE program_id = 1 AND "
                  "kind = 'closer'");
    // The same rosters serve again, since only the card changed. 208 is on the pitching staff and
    // neither starts nor sets up, so the check passes.
    cards = load_valid_cards(db, *rosters);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->count(1), 1u);
}

TEST(ValidCards, only_programs_in_the_roster_map_get_a_card) {
    Db db = test::team_save();
    test::store_card(db, 1, fixture_card(1));
    test::store_card(db, 2, fixture_card(2));
    auto one = load_roster_players(db, 2);
    ASSERT_TRUE(one);
    // Both cards are stored and good, but the map holds only program 2. Program 1's card is left
    // out without an error, having no roster to be checked against.
    auto cards = load_valid_cards(db, *one);
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->size(), 1u);
    EXPECT_EQ(cards->count(2), 1u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
