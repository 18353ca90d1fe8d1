// The four lineup commands as the interface calls them: by name, with JSON
// arguments, on a generated world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "lineup/day_rosters.hpp"
#include "sim/play_game.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace {

constexpr std::int64_t kProgram = 4;

json::Value args(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << v.error().text();
    return v ? *v : json::Value(json::Object{});
}

json::Value with(std::string key, json::Value value) {
    json::Value o = json::Object{};
    o.add(std::move(key), std::move(value));
    return o;
}

class LineupCommands : public testing::Test {
  protected:
    void open(bool chosen = true) {
        Db db = test::world_save(33, test::twelve_universe());
        if (chosen) {
            auto ok = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", kProgram);
            ASSERT_TRUE(ok) << ok.error().text();
        }
        session.hold().install(OpenSave{"lineup", std::move(db)});
    }

    json::Value ok(std::string_view command, json::Value a = json::Object{}) {
        Answer answer = invoker.call(command, std::move(a));
        EXPECT_TRUE(answer) << command << ": " << answer.error();
        return answer ? *answer : json::Value();
    }

    std::string refused(std::string_view command, json::Value a = json::Object{}) {
        Answer answer = invoker.call(command, std::move(a));
        EXPECT_FALSE(answer) << command;
        return answer ? std::string() : answer.error();
    }

    Session session;
    Invoker invoker{game_commands(), session, 2};
};

TEST_F(LineupCommands, refuse_bad_arguments_before_anything_else_then_without_a_save_or_program) {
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
    for (const json::Value& slot : staff.find("order")->as_array())
        order.push_back(json::Array{*slot.find("player_id"), *slot.find("position")});
    json::Array rotation = staff.find("rotation")->as_array();
    std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
    json::Array depth;
    for (const json::Value& d : staff.find("depth")->as_array())
        depth.push_back(json::Array{*d.find("position"), *d.find("backup"), 55});
    const json::Value card =
        json::Array{order, rotation, *staff.find("setup"), *staff.find("closer"), depth};

    const json::Value saved = ok("save_lineup", with("card", card));
    EXPECT_EQ(*saved.find("custom"), json::Value(true));
    EXPECT_EQ(*saved.find("card")->find("rotation"), json::Value(rotation));
    EXPECT_EQ(*saved.find("card")->find("closer"), *staff.find("setup"));
    EXPECT_EQ(saved.find("card")->find("depth")->as_array()[0].find("rest_below")->as_int(), 55);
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
    card.as_object()[4].value.as_array()[0].as_object()[2].value = 150;  // the catcher's rest line
    card.as_object()[4].value.as_array()[1].as_object()[1].value =
        card.find("order")->as_array()[0].find("player_id")->as_int();  // a starter backs up SS
    EXPECT_EQ(refused("save_lineup", with("card", card)), "rest lines run from 0 to 100");
    EXPECT_EQ(json::write(ok("lineup")), json::write(fresh));
}

// The day's teams are fielded from the stored card: the order and positions
// the user saved bat, and the Friday starter of the saved rotation pitches.
TEST_F(LineupCommands, a_saved_card_is_what_the_next_game_plays) {
    open();
    const json::Value staff = *ok("lineup").find("auto");
    json::Value card = staff;
    json::Array& order = card.as_object()[0].value.as_array();
    std::reverse(order.begin(), order.end());
    std::swap(order[0].as_object()[1].value, order[1].as_object()[1].value);  // trade positions
    json::Array& rotation = card.as_object()[1].value.as_array();
    std::rotate(rotation.begin(), rotation.begin() + 2, rotation.end());
    ok("save_lineup", with("card", card));

    constexpr std::int64_t kOpponent = 5;
    constexpr std::int32_t kFriday = 4;
    std::array<Side, 2> sides;
    {
        Session::Hold hold = session.hold();
        Db& db = (*hold.need_save())->conn;
        const std::int64_t both[] = {kOpponent, kProgram};
        auto day = load_day_rosters(db, 2027, kFriday, both);
        ASSERT_TRUE(day) << day.error().text();
        for (std::size_t i = 0; i < 2; ++i) {
            const DayTeam& team = day->teams.at(both[i]);
            sides[i] = build_day_side(team.roster, team.card, day->context, {}, {});
        }
    }
    Rng rng = game_rng(33, 1);
    const GameResult result = play_game(sides[0], sides[1], MercyRule::On, rng);

    std::vector<std::pair<std::int64_t, std::string>> batted;
    for (const BattingLine& line : result.batting[1])
        if (line.entered == Entered::Started)
            batted.emplace_back(line.id, std::string(position_text(line.position)));
    std::vector<std::pair<std::int64_t, std::string>> saved;
    for (const json::Value& slot : order)
        saved.emplace_back(slot.find("player_id")->as_int(), slot.find("position")->as_string());
    EXPECT_EQ(batted, saved);
    EXPECT_EQ(result.pitching[1].front().id, rotation[0].as_int());
    EXPECT_NE(rotation[0], staff.find("rotation")->as_array()[0]);
}

}  // namespace
}  // namespace tp
