// The four lineup commands as the interface calls them: by name, with JSON
// arguments, on a generated world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "support/league_fixture.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The program the user picks in the generated world; the season test further down uses another
// one.
constexpr std::int64_t kProgram = 4;

// Text that does not parse fails the test but still yields an empty object, so the caller goes on
// without dereferencing a missing value.
json::Value args(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << v.error().text();
    return v ? *v : json::Value(json::Object{});
}

// Wraps one named argument in the object form that commands take. The value is passed by copy
// unless moved, which lets a test go on using its card after the call.
json::Value with(std::string key, json::Value value) {
    json::Value o = json::Object{};
    o.add(std::move(key), std::move(value));
    return o;
}

// Holds one session and calls commands by name against it. A test starts with no save open, calls
// open or installs a save itself, and then uses ok or refused according to the answer it expects.
class LineupCommands : public ::testing::Test {
  protected:
    // With chosen false the save has no user program, which is the state between opening a save
    // and picking a team. The ASSERT leaves just this helper, so after a failed update no save is
    // installed and the test itself goes on.
    void open(bool chosen = true) {
        Db db = test::world_save(33, test::twelve_universe());
        if (chosen) {
            auto ok = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", kProgram);
            ASSERT_TRUE(ok) << ok.error().text();
        }
        // The hold is a temporary that ends with this statement, before a command needs the
        // session.
        session.hold().install(OpenSave{"lineup", std::move(db)});
    }

    // An unexpected refusal is recorded with its message and yields a null value, so a test that
    // reads keys from the answer depends on the call having succeeded.
    json::Value ok(std::string_view command, json::Value a = json::Object{}) {
        Answer answer = invoker.call(command, std::move(a));
        EXPECT_TRUE(answer) << command << ": " << answer.error();
        return answer ? *answer : json::Value();
    }

    // An unexpected success returns an empty string, so the caller's comparison with the message
    // fails as well.
    std::string refused(std::string_view command, json::Value a = json::Object{}) {
        Answer answer = invoker.call(command, std::move(a));
        EXPECT_FALSE(answer) << command;
        return answer ? std::string() : answer.error();
    }

    // Declared before the invoker because members are built in declaration order and the invoker
    // is given this session.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

TEST_F(LineupCommands, refuse_bad_arguments_before_anything_else_then_without_a_save_or_program) {
    // The checks run in a fixed order: arguments first, then an open save, then a chosen program.
    // Bad arguments are therefore reported even here, where no save is open. The array form of a
    // card needs all five fields.
    EXPECT_EQ(refused("save_lineup", args(R"({"card":[[],[]]})")),
              "invalid args `card` for command `save_lineup`: invalid length 2, expected struct "
              "Card with 5 elements");
    EXPECT_EQ(refused("save_lineup"), "command save_lineup missing required key card");
    EXPECT_EQ(refused("auto_depth", args(R"({"order":[{"position":"C"}]})")),
              "invalid args `order` for command `auto_depth`: missing field `player_id`");
    for (const char* command : {"lineup", "reset_lineup"})
        EXPECT_EQ(refused(command), "no save is open") << command;
    EXPECT_EQ(refused("auto_depth", args(R"({"order":[]})")), "no save is open");

    open(false);
    for (const char* command : {"lineup", "reset_lineup"})
        EXPECT_EQ(refused(command), "choose a program first") << command;
    EXPECT_EQ(refused("auto_depth", args(R"({"order":[]})")), "choose a program first");
    // Closer, setup and depth are left out, yet the card gets past the argument check, so those
    // keys are optional in object form. The empty lists are not judged before a program is chosen.
    EXPECT_EQ(refused("save_lineup", args(R"({"card":{"order":[],"rotation":[]}})")),
              "choose a program first");
}

TEST_F(LineupCommands, a_new_save_plays_the_staffs_card_until_one_is_saved) {
    open();
    const json::Value fresh = ok("lineup");
    EXPECT_EQ(*fresh.find("custom"), json::Value(false));
    EXPECT_EQ(*fresh.find("card"), *fresh.find("auto"));

    // The staff's card handed back in array form, with the rotation turned.
    const json::Value& staff = *fresh.find("auto");
    json::Array order;
    // A slot may be an object with keys or a bare pair of player id and position; this builds the
    // pairs.
    for (const json::Value& slot : staff.find("order")->as_array())
        order.push_back(json::Array{*slot.find("player_id"), *slot.find("position")});
    json::Array rotation = staff.find("rotation")->as_array();
    // Turns the rotation by one, so the second starter leads and the first goes last. That makes
    // the saved card differ from the staff's.
    std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
    json::Array depth;
    for (const json::Value& d : staff.find("depth")->as_array())
        depth.push_back(json::Array{*d.find("position"), *d.find("backup"), 55});
    // The array form is read by position as order, rotation, closer, setup, depth. Passing the
    // setup man third and the closer fourth swaps their roles, which the closer check below relies
    // on.
    const json::Value card =
        json::Array{order, rotation, *staff.find("setup"), *staff.find("closer"), depth};

    const json::Value saved = ok("save_lineup", with("card", card));
    EXPECT_EQ(*saved.find("custom"), json::Value(true));
    EXPECT_EQ(*saved.find("card")->find("rotation"), json::Value(rotation));
    EXPECT_EQ(*saved.find("card")->find("closer"), *staff.find("setup"));
    EXPECT_EQ(saved.find("card")->find("depth")->as_array()[0].find("rest_below")->as_int(), 55);
    // Saving answers with the same model that a later read gives, so the interface can show the
    // answer without asking again.
    EXPECT_EQ(json::write(ok("lineup")), json::write(saved));

    // The staff's chart for the order, by either form of slot.
    EXPECT_EQ(ok("auto_depth", with("order", order)), *staff.find("depth"));
    EXPECT_EQ(ok("auto_depth", with("order", *staff.find("order"))), *staff.find("depth"));

    const json::Value reset = ok("reset_lineup");
    EXPECT_EQ(*reset.find("custom"), json::Value(false));
    EXPECT_EQ(json::write(reset), json::write(fresh));
}

TEST_F(LineupCommands, a_refused_card_answers_its_message_and_changes_nothing) {
    open();
    const json::Value fresh = ok("lineup");
    json::Value card = *fresh.find("auto");
    // Members are reached by index, so this depends on the key order: the chart is the card's
    // fifth member, and a chart entry holds position, backup and rest line.
    card.as_object()[4].value.as_array()[0].as_object()[2].value = 150;  // the catcher's rest line
    card.as_object()[4].value.as_array()[1].as_object()[1].value =
        card.find("order")->as_array()[0].find("player_id")->as_int();  // a starter backs up SS
    EXPECT_EQ(refused("save_lineup", with("card", card)), "rest lines run from 0 to 100");
    EXPECT_EQ(json::write(ok("lineup")), json::write(fresh));
}

// After a save and a simulated day, the user's box score bats the saved
// order at the saved positions, and the day's turn of the saved rotation starts.
TEST_F(LineupCommands, a_saved_card_is_what_the_next_simulated_game_plays) {
    constexpr std::int64_t kUser = 7;
    Db db = test::league_season_save(41);
    test::set_user_program(db, kUser);
    session.hold().install(OpenSave{"season", std::move(db)});

    const json::Value staff = *ok("lineup").find("auto");
    // A copy, so that staff keeps the original order for the comparison at the end.
    json::Value card = staff;
    // This reference and the one to the rotation point into card, which has to stay alive and
    // unmoved until the last checks.
    json::Array& order = card.as_object()[0].value.as_array();
    std::reverse(order.begin(), order.end());
    std::swap(order[0].as_object()[1].value, order[1].as_object()[1].value);  // trade positions
    json::Array& rotation = card.as_object()[1].value.as_array();
    std::reverse(rotation.begin(), rotation.end());
    const json::Value saved = ok("save_lineup", with("card", card));
    // Taken before the day is simulated, because the next game is a different one afterwards.
    const std::int32_t day = static_cast<std::int32_t>(saved.find("next_game_day")->as_int());

    ok("sim", with("scope", "day"));
    std::int64_t game_id = 0;
    {
        // The inner block ends the hold before box_score is called on the same session.
        Session::Hold hold = session.hold();
        auto id = (*hold.need_save())
                      ->conn.one<std::int64_t>(
                          "SELECT id FROM games WHERE day = ?1 AND home_runs IS NOT NULL "
                          "AND (home_id = ?2 OR away_id = ?2)",
                          day, kUser);
        ASSERT_TRUE(id) << id.error().text();
        game_id = *id;
    }
    const json::Value box = ok("box_score", with("gameId", game_id));
    const json::Value* mine = nullptr;
    for (const json::Value& team : box.find("teams")->as_array())
        if (team.find("program_id")->as_int() == kUser) mine = &team;
    ASSERT_NE(mine, nullptr);

    // Lines with an entry text belong to substitutes. Leaving them out keeps the nine starters in
    // batting order, ready to compare with the card.
    std::vector<std::pair<std::int64_t, std::string>> batted;
    for (const json::Value& line : mine->find("batting")->as_array())
        if (line.find("entered")->is_null())
            batted.emplace_back(line.find("player_id")->as_int(),
                                line.find("position")->as_string());
    std::vector<std::pair<std::int64_t, std::string>> carded;
    for (const json::Value& slot : order)
        carded.emplace_back(slot.find("player_id")->as_int(), slot.find("position")->as_string());
    EXPECT_EQ(batted, carded);
    // The saved order is the staff's reversed, so a different leadoff man shows that the staff's
    // card was not played instead.
    EXPECT_NE(carded.front().first, staff.find("order")->as_array()[0].find("player_id")->as_int());

    // Friday, Saturday and Sunday take turns one to three, every other day the fourth.
    const std::int32_t weekday = day % 7;
    // Day 0 counts as a Monday, so remainder 4 is Friday. Day 12 leaves 5, a Saturday, and takes
    // the second starter at index 1.
    const std::size_t turn = weekday == 4 ? 0 : weekday == 5 ? 1 : weekday == 6 ? 2 : 3;
    EXPECT_EQ(mine->find("pitching")->as_array()[0].find("player_id")->as_int(),
              rotation[turn].as_int());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
