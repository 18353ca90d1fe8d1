// Training picks in a save: capacity, the user's picks with their refusals,
// and the computer staffs' picks.
#include "training/training.hpp"

#include <gtest/gtest.h>

#include "engine/training_picks.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The program the user runs in these saves; program 2 is left to the computer.
constexpr std::int64_t kUser = 1;

void add_coach(Db& db, std::int64_t program, std::int32_t development) {
    auto ok = db.execute(
        "INSERT INTO coaches (program_id, role, first_name, last_name, recruiting, scouting, "
        "development, hired_year) VALUES (?1, 'assistant', 'A', 'B', 50, 50, ?2, 2027)",
        program, development);
    ASSERT_TRUE(ok) << ok.error().text();
}

// Programs 1 and 2 get the same four coaches and program 3 gets none, which the capacity numbers
// below depend on. Passing nullopt leaves the save without a chosen program.
Db preseason_save(std::optional<std::int64_t> user = kUser) {
    Db db = test::team_save();
    test::exec_ok(db, "UPDATE game SET phase = 'preseason'");
    if (user) {
        EXPECT_TRUE(db.execute("UPDATE game SET user_program_id = ?1", *user));
    }
    for (std::int64_t p : {1, 2})
        for (std::int32_t d : {50, 50, 24, 80})
            add_coach(db, p, d);
    return db;
}

TEST(Training, capacity_counts_a_pick_per_coach_and_one_per_25_points) {
    Db db = preseason_save();
    add_coach(db, 3, -10);
    auto one = training_capacity(db, 1);
    ASSERT_TRUE(one) << one.error().text();
    // Four coaches give 4 picks, and their points add 2 + 2 + 0 + 3. The division is made per
    // coach: pooling the 204 points would give 8 extra instead of 7.
    EXPECT_EQ(one->picks, 11);
    // A rating of -10 takes nothing away from the pick the coach brings.
    EXPECT_EQ(training_capacity(db, 3)->picks, 1);
    test::exec_ok(db, "DELETE FROM coaches WHERE program_id = 3");
    EXPECT_EQ(training_capacity(db, 3)->picks, 0);
}

// The rating is an index into the player's own list: for a hitter 0 is Contact, 1 is Power and 2
// is Eye. A pitcher's indexes end at 4, so 5 is the first one refused. The first case breaks two
// rules at once, with the wrong phase and no program, and the phase must be the one reported.
TEST(Training, refusals_come_in_order_and_write_nothing) {
    const std::int64_t hitter = test::fixture_hitter_id(1, 0);
    const std::int64_t pitcher = test::fixture_pitcher_id(1, 0);
    const std::int64_t theirs = test::fixture_hitter_id(2, 0);
    struct Case {
        const char* why;
        std::string setup;
        std::optional<std::int64_t> user;
        std::int64_t player;
        std::uint64_t rating;
        const char* refusal;
    };
    const Case cases[] = {
        {"outside the preseason, before the program check",
         "UPDATE game SET phase = 'regular_season'", std::nullopt, hitter, 0,
         "training picks are made in the preseason"},
        {"no program", "", std::nullopt, hitter, 0, "choose a program first"},
        {"another program's player", "", kUser, theirs, 0, "that player isn't on your roster"},
        {"a departed player",
         fmt::format("UPDATE players SET status = 'departed' WHERE id = {}", hitter), kUser, hitter,
         0, "that player isn't on your roster"},
        {"a damaged position",
         fmt::format("UPDATE players SET position = 'P' WHERE id = {}", hitter), kUser, hitter, 0,
         "save file is damaged: unknown position: P"},
        {"a pitcher has five ratings", "", kUser, pitcher, 5, "no such rating"},
        {"twice the same rating",
         fmt::format("INSERT INTO training VALUES ({}, 2027, 'Power', 2)", hitter), kUser, hitter,
         1, "that rating has already been trained this preseason"},
        {"no picks left", "DELETE FROM coaches WHERE program_id = 1", kUser, hitter, 0,
         "no training picks left"},
    };
    for (const Case& c : cases) {
        // Each case gets a new save, so one setup can't cause the refusal of the next.
        Db db = preseason_save(c.user);
        if (!c.setup.empty()) test::exec_ok(db, c.setup);
        // Taken after the setup, so the comparison covers only what train itself writes.
        const auto before = test::dump_tables(db);
        auto gain = train(db, c.player, c.rating);
        ASSERT_FALSE(gain) << c.why;
        EXPECT_EQ(gain.error().text(), c.refusal) << c.why;
        EXPECT_EQ(test::dump_tables(db), before) << c.why;
    }
}

TEST(Training, a_pick_raises_the_rating_records_it_and_counts_against_the_picks) {
    Db db = preseason_save();
    const std::int64_t hitter = test::fixture_hitter_id(1, 3);
    const auto before = *db.one<std::int32_t>("SELECT eye FROM players WHERE id = ?1", hitter);
    auto gain = train(db, hitter, 2);
    ASSERT_TRUE(gain) << gain.error().text();
    const auto after = *db.one<std::int32_t>("SELECT eye FROM players WHERE id = ?1", hitter);
    // The stored rating may stay level, so the test asks for no drop and compares the answer with
    // shown_gain over the same two values.
    EXPECT_GE(after, before);
    EXPECT_EQ(*gain, shown_gain(before, after));
    auto view = training_view(db);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->used, 1);
    EXPECT_EQ(view->max, 11);
    ASSERT_EQ(view->picks.size(), 1u);
    EXPECT_EQ(view->picks[0].rating, "Eye");
    // The doubled braces are fmt's escape for single ones; the text also fixes the order of the
    // keys.
    EXPECT_EQ(json::write(training_view_json(*view)),
              fmt::format(
                  R"({{"used":1,"max":11,"picks":[{{"player_id":{},"rating":"Eye","gain":{}}}]}})",
                  hitter, *gain));
    // Another rating of the same player is still open.
    EXPECT_TRUE(train(db, hitter, 0));
}

TEST(Training, a_failing_pick_changes_nothing) {
    const Db db = preseason_save();
    // The lambda trains on the Db the sweep hands it, not on the const save above.
    test::sweep_faults(
        db, [](Db& d) { return train(d, test::fixture_hitter_id(1, 0), 0); }, "train");
}

TEST(AiTraining, every_program_but_the_users_trains_its_best_players) {
    Db db = preseason_save();
    GameRow game = *load_game_row(db);
    ASSERT_TRUE(test::in_transaction(db, ai_training_picks, game));
    // Program 2 must use its full capacity of 11, while the user's program keeps every pick open.
    EXPECT_EQ(*training_picks_used(db, 1, 2027), 0);
    EXPECT_EQ(*training_picks_used(db, 2, 2027), 11);
    auto labels = *db.all<std::string>(
        "SELECT DISTINCT t.rating FROM training t JOIN players p ON p.id = t.player_id "
        "ORDER BY t.rating");
    // One label for hitters and one for pitchers: no other rating is picked in this save.
    for (const std::string& l : labels)
        EXPECT_TRUE(l == "Contact" || l == "Fastball") << l;

    // The same save trains the same way again.
    Db again = preseason_save();
    // The same game row goes to a second, equally built save, so any difference in the dumps comes
    // from the picks themselves.
    ASSERT_TRUE(test::in_transaction(again, ai_training_picks, game));
    EXPECT_EQ(test::dump_tables(again), test::dump_tables(db));
}

TEST(AiTraining, a_failure_anywhere_rolls_the_whole_step_back) {
    Db db = preseason_save();
    const GameRow game = *load_game_row(db);
    const auto n = test::sweep_faults(
        db, [&](Db& d) { return test::in_transaction(d, ai_training_picks, game); }, "ai training");
    // The lower bound makes the test fail if the sweep ends after only a few rounds, which would
    // prove little about the rollback.
    EXPECT_GT(n, 20u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
