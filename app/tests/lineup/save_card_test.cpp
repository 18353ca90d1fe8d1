/*
 * Checks how a lineup card is saved and reset in the database, and how the staff's depth chart is
 * worked out. Most tests build a save with user_save, call the function under test and read both
 * tables raw through card_rows and depth_rows, so the stored rows are judged apart from the
 * returned model. Refusals must bring their message and change nothing, and injected database
 * faults show that a write happens whole or not at all.
 */
#include "lineup/save_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sim/manager.hpp"
#include "support/fault_sweep.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::fixture_card;

// Program 1 has a roster in the shared team save, program 3 has none. The check is an EXPECT
// because gtest's ASSERT macros return without a value and can't be used in a function that
// returns one.
Db user_save(std::int64_t program = 1) {
    Db db = test::team_save();
    auto ok = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", program);
    EXPECT_TRUE(ok) << ok.error().text();
    return db;
}

using CardRow =
    std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t, std::optional<std::string>>;
using DepthRow = std::tuple<std::int64_t, std::string, std::optional<std::int64_t>, std::int64_t>;

// Reads the rows of all programs in a fixed order, so two snapshots can be compared with ==. A
// test that cares about one program filters the result.
std::vector<CardRow> card_rows(Db& db) {
    auto rows = db.all<CardRow>(
        "SELECT program_id, kind, slot, player_id, position FROM lineup_cards "
        "ORDER BY program_id, kind, slot");
    EXPECT_TRUE(rows) << rows.error().text();
    // A failed query has already failed the test above; the empty list lets the caller run on
    // without reading a result that isn't there.
    return rows ? *rows : std::vector<CardRow>{};
}

std::vector<DepthRow> depth_rows(Db& db) {
    auto rows = db.all<DepthRow>(
        "SELECT program_id, position, player_id, rest_below FROM depth_charts "
        "ORDER BY program_id, position");
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<DepthRow>{};
}

// Every refusal, in the order the checks run. Each row breaks its rule on a
// good card (and, where the order matters, a later rule too); the card stored
// before stays as it was.
TEST(SaveLineup, refuses_a_bad_card_with_its_message_and_keeps_the_stored_one) {
    // edit spoils a fresh copy of the good card, and name is printed on failure to tell which case
    // broke.
    struct Case {
        std::string name;
        std::function<void(Card&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the card check comes first, even with a good depth chart",
         [](Card& c) { c.setup = c.closer; }, "the setup man can't also close"},
        {"a batter off the roster", [](Card& c) { c.order[0].player_id = 999; },
         "a player in the lineup isn't on the roster"},
        {"a spot at SP",
         [](Card& c) {
             // Player 110 is on the bench and 50 is a legal rest line, so only the position is
             // wrong here.
             c.depth.push_back(Depth{Position::SP, 110, 50});
         },
         "the depth chart has a spot that isn't in the lineup"},
        {"CF twice, the second without a backup",
         [](Card& c) {
             // The good card already has a CF entry. Leaving the backup out shows that the rule
             // counts entries for a position, not named backups.
             c.depth.push_back(Depth{Position::Center, std::nullopt, 10});
         },
         "a spot can only have one backup"},
        {"a rest line of 101", [](Card& c) { c.depth[1].rest_below = 101; },
         "rest lines run from 0 to 100"},
        {"a rest line of 150 before a starting backup",
         [](Card& c) {
             // Entry 0 has the bad rest line and entry 1 names the starter 104; the rest line is
             // reported.
             c.depth[0].rest_below = 150;
             c.depth[1].backup = 104;
         },
         "rest lines run from 0 to 100"},
        {"a starting backup before a rest line of 150",
         [](Card& c) {
             // The same two mistakes in swapped entries: entry 0 now names 104, and his message
             // wins. The checks must go entry by entry, since a pass over all rest lines first
             // would report the 150.
             c.depth[0].backup = 104;
             c.depth[1].rest_below = 150;
         },
         "a backup can't also start"},
        {"a rostered pitcher as backup", [](Card& c) { c.depth[2].backup = 208; },
         "a backup isn't on the roster"},
        {"a backup off the roster", [](Card& c) { c.depth[2].backup = 999; },
         "a backup isn't on the roster"},
        {"another program's hitter as backup", [](Card& c) { c.depth[2].backup = 310; },
         "a backup isn't on the roster"},
        {"a starter as backup", [](Card& c) { c.depth[0].backup = 109; },
         "a backup can't also start"},
    };
    // The stored chart is a single DH row, unlike the chart of the card being saved, so a refused
    // save that had already touched the depth rows would show.
    Card before = fixture_card(1);
    before.depth = {Depth{Position::DH, 112, 40}};
    for (const Case& c : cases) {
        Db db = user_save();
        test::store_card(db, 1, before);
        const auto rows = card_rows(db);
        const auto depth = depth_rows(db);
        Card card = fixture_card(1);
        c.edit(card);
        auto r = save_lineup(db, 1, card);
        // Ends the test if the card was accepted, because the lines below read an error that would
        // not exist.
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.message) << c.name;
        EXPECT_FALSE(r.error().is_fault()) << c.name;
        EXPECT_EQ(card_rows(db), rows) << c.name;
        EXPECT_EQ(depth_rows(db), depth) << c.name;
    }
}

TEST(SaveLineup, refuses_without_a_roster) {
    Db db = user_save(3);
    auto r = save_lineup(db, 3, fixture_card(1));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no roster");
}

TEST(SaveLineup, stores_the_card_whole_and_the_view_reads_it_back) {
    Db db = user_save();
    test::store_card(db, 2, fixture_card(2));
    test::store_card(db, 1, fixture_card(1));  // replaced whole below
    Card card = fixture_card(1);
    // Whole slots are swapped, so both players keep their positions and the card stays valid. The
    // new rows differ from those stored before, so a save that wrote nothing would fail.
    std::swap(card.order[0], card.order[5]);
    std::swap(card.rotation[0], card.rotation[3]);
    // CF is listed ahead of C, the reverse of the fill order, so the answer shows whether the
    // chart gets sorted. The C entry has no backup and the lowest legal rest line.
    card.depth = {Depth{Position::Center, 112, 85}, Depth{Position::C, std::nullopt, 0}};
    const auto other_rows = [&] {
        auto rows = card_rows(db);
        std::erase_if(rows, [](const CardRow& r) { return std::get<0>(r) != 2; });
        return rows;
    };
    const auto others = other_rows();

    auto saved = save_lineup(db, 1, card);
    ASSERT_TRUE(saved) << saved.error().text();
    EXPECT_TRUE(saved->custom);
    EXPECT_EQ(saved->card.order, card.order);
    EXPECT_EQ(saved->card.rotation, card.rotation);
    EXPECT_EQ(saved->card.depth, (std::vector<Depth>{card.depth[1], card.depth[0]}));  // fill order

    // Built in the order card_rows sorts: kind by spelling (closer, order, rotation, setup), then
    // slot. That makes 1 + 9 + 4 + 1 = 15 rows.
    std::vector<CardRow> expected;
    const auto row = [&](std::string kind, std::int64_t slot, std::int64_t player,
                         std::optional<std::string> position) {
        expected.emplace_back(1, std::move(kind), slot, player, std::move(position));
    };
    // The closer and the setup man take one row each at slot 0 and, like the rotation, carry no
    // position.
    row("closer", 0, 206, std::nullopt);
    for (std::size_t i = 0; i < 9; ++i)
        row("order", static_cast<std::int64_t>(i), card.order[i].player_id,
            std::string(position_text(card.order[i].position)));
    for (std::size_t i = 0; i < 4; ++i)
        row("rotation", static_cast<std::int64_t>(i), card.rotation[i], std::nullopt);
    row("setup", 0, 207, std::nullopt);
    auto rows = card_rows(db);
    std::erase_if(rows, [](const CardRow& r) { return std::get<0>(r) != 1; });
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(other_rows(), others);
    auto depth = depth_rows(db);
    std::erase_if(depth, [](const DepthRow& r) { return std::get<0>(r) != 1; });
    EXPECT_EQ(depth, (std::vector<DepthRow>{{1, "C", std::nullopt, 0}, {1, "CF", 112, 85}}));

    // The lineup view and a second save of the same card answer the same.
    auto view = build_lineup_model(db, 1);
    ASSERT_TRUE(view);
    EXPECT_EQ(lineup_model_json(*view), lineup_model_json(*saved));
    auto again = save_lineup(db, 1, card);
    ASSERT_TRUE(again);
    EXPECT_EQ(lineup_model_json(*again), lineup_model_json(*saved));
    // Still 15 rows plus those of program 2 after the second save, so saving replaces rows and
    // doesn't add to them.
    EXPECT_EQ(card_rows(db).size(), rows.size() + others.size());
}

TEST(SaveLineup, a_card_without_closer_setup_or_depth_stores_only_what_it_has) {
    Db db = user_save();
    Card card = fixture_card(1);
    card.closer.reset();
    card.setup.reset();
    card.depth.clear();
    auto saved = save_lineup(db, 1, card);
    ASSERT_TRUE(saved) << saved.error().text();
    // 9 batting slots and 4 rotation places; a missing closer or setup man leaves no placeholder
    // row.
    EXPECT_EQ(card_rows(db).size(), 13u);
    EXPECT_TRUE(depth_rows(db).empty());
    EXPECT_TRUE(saved->custom);
    EXPECT_EQ(saved->card.closer, std::nullopt);
    // The staff's chart for the saved order plays.
    EXPECT_EQ(saved->card.depth.size(), 9u);
}

// Whichever statement fails, the stored card is the one from before and the
// file is sound.
TEST(SaveLineup, a_failure_at_any_statement_leaves_the_stored_card) {
    Card card = fixture_card(1);
    // The chart differs from the stored one, so a save that stopped halfway could be told from one
    // that never began.
    card.depth = {Depth{Position::DH, 112, 40}};
    Db db = user_save();
    test::store_card(db, 1, fixture_card(1));
    const auto n =
        test::sweep_faults(db, [&](Db& d) { return save_lineup(d, 1, card); }, "save lineup",
                           {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                               // An injected fault must surface as a database error, not as one of
                               // the refusals.
                               EXPECT_EQ(e.kind, ErrorKind::Database) << nth;
                           }});
    EXPECT_GT(n, 3u);
}

TEST(ResetLineup, hands_the_lineup_back_to_the_staff_for_one_program_only) {
    Db db = user_save();
    test::store_card(db, 1, fixture_card(1));
    test::store_card(db, 2, fixture_card(2));
    auto r = reset_lineup(db, 1);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_FALSE(r->custom);
    // With no stored card the staff's card is the one in force, so the two must be equal.
    EXPECT_EQ(r->card, r->auto_card);
    for (const CardRow& row : card_rows(db))
        EXPECT_EQ(std::get<0>(row), 2);
    for (const DepthRow& row : depth_rows(db))
        EXPECT_EQ(std::get<0>(row), 2);
}

TEST(ResetLineup, deletes_both_tables_or_neither) {
    Db db = user_save();
    test::store_card(db, 1, fixture_card(1));
    EXPECT_GT(test::sweep_faults(
                  db, [](Db& d) { return reset_lineup(d, 1); }, "reset lineup"),
              2u);
    // A plain reset must still work after the faults. Only program 1 had a card, so both tables
    // can be checked without a filter.
    ASSERT_TRUE(reset_lineup(db, 1));
    EXPECT_TRUE(card_rows(db).empty());
    EXPECT_TRUE(depth_rows(db).empty());
}

TEST(AutoDepth, refuses_an_order_that_is_not_a_lineup) {
    const std::vector<Slot> good = fixture_card(1).order;
    struct Case {
        std::string name;
        std::function<void(std::vector<Slot>&)> edit;
        std::string message;
    };
    // Pitcher 201 is refused because a pitcher doesn't count among the roster's hitters. In the
    // last case 101 takes over slot 8 but the position there stays, so the positions are complete
    // and the double entry is what gets reported.
    const std::vector<Case> cases = {
        {"empty", [](auto& o) { o.clear(); }, "a lineup needs nine hitters"},
        {"a tenth slot off the roster",
         [](auto& o) {
             // Ten slots break the count as well, yet the roster message is expected, so the
             // roster check runs before the one for nine hitters.
             o.push_back(Slot{999, Position::DH});
         },
         "a player in the lineup isn't on the roster"},
        {"a starting pitcher batting", [](auto& o) { o[4].player_id = 201; },
         "a player in the lineup isn't on the roster"},
        {"a hitter at SP", [](auto& o) { o[8].position = Position::SP; },
         "every position and DH needs exactly one player"},
        {"a hitter twice", [](auto& o) { o[8].player_id = 101; }, "a player can only bat once"},
    };
    for (const Case& c : cases) {
        Db db = user_save();
        std::vector<Slot> order = good;
        c.edit(order);
        auto r = auto_depth(db, 1, order);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.message) << c.name;
    }
    Db empty = user_save(3);
    auto r = auto_depth(empty, 3, good);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no roster");
}

TEST(AutoDepth, answers_nine_spots_in_fill_order_from_the_bench_the_same_every_time) {
    Db db = user_save();
    std::vector<Slot> order = fixture_card(1).order;
    // The former fifth man now bats first. The chart must still follow kFillOrder and not the
    // batting order it was given.
    std::rotate(order.begin(), order.begin() + 4, order.end());
    auto chart = auto_depth(db, 1, order);
    ASSERT_TRUE(chart) << chart.error().text();
    ASSERT_EQ(chart->size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const Depth& d = (*chart)[i];
        EXPECT_EQ(d.position, kFillOrder[i]);
        // A spot without a backup passes through value_or; a starter such as 109 would fail.
        EXPECT_GE(d.backup.value_or(110), 110);  // the bench: 110, 111, 112
    }
    EXPECT_EQ((*chart)[0].backup, std::optional<std::int64_t>(110));  // the spare catcher
    auto again = auto_depth(db, 1, order);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *chart);

    // Nobody on the bench: every spot without a backup, resting below 60.
    test::exec_ok(db, "UPDATE players SET status = 'departed' WHERE id IN (110, 111, 112)");
    auto bare = auto_depth(db, 1, order);
    ASSERT_TRUE(bare);
    for (const Depth& d : *bare) {
        EXPECT_EQ(d.backup, std::nullopt);
        EXPECT_EQ(d.rest_below, 60);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
