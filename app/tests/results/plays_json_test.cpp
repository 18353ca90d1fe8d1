#include "results/plays_json.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/live.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace {

PlayEvent play(PlayKind event, std::uint8_t outs, std::uint8_t runs, std::uint8_t bases,
               std::optional<Position> zone, std::vector<RunnerMove> moves) {
    PlayEvent p;
    p.inning = 3;
    p.top = true;
    p.batter = 105;
    p.pitcher = 220;
    p.event = event;
    p.outs = outs;
    p.runs = runs;
    p.bases = bases;
    p.pitches = 4;
    p.zone = zone;
    for (const RunnerMove& m : moves)
        p.moves.push_back(m);
    return p;
}

TEST(PlaysJson, each_kind_of_play_is_written_as_stored_and_read_back) {
    const struct {
        const char* name;
        PlayEvent event;
        const char* text;
    } rows[] = {
        {"a solo home run", play(PlayKind::HomeRun, 1, 1, 0, Position::Left, {{105, 0, 4}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"home_run","outs":1,)"
         R"("runs":1,"bases":0,"pitches":4,"zone":"LF","moves":[{"player":105,"from":0,"to":4}]})"},
        {"a grand slam",
         play(PlayKind::HomeRun, 2, 4, 0, Position::Center,
              {{103, 3, 4}, {102, 2, 4}, {101, 1, 4}, {105, 0, 4}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"home_run","outs":2,)"
         R"("runs":4,"bases":0,"pitches":4,"zone":"CF","moves":[{"player":103,"from":3,"to":4},)"
         R"({"player":102,"from":2,"to":4},{"player":101,"from":1,"to":4},)"
         R"({"player":105,"from":0,"to":4}]})"},
        {"a steal of second", play(PlayKind::StolenBase, 0, 0, 2, std::nullopt, {{101, 1, 2}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"stolen_base","outs":0,)"
         R"("runs":0,"bases":2,"pitches":4,"zone":null,"moves":[{"player":101,"from":1,"to":2}]})"},
        {"a strikeout with nobody on",
         play(PlayKind::Strikeout, 0, 0, 0, std::nullopt, {{105, 0, 0}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"strikeout","outs":0,)"
         R"("runs":0,"bases":0,"pitches":4,"zone":null,"moves":[{"player":105,"from":0,"to":0}]})"},
        {"a double play with a man on first",
         play(PlayKind::DoublePlay, 1, 0, 0, Position::Short, {{101, 1, 0}, {105, 0, 0}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"double_play","outs":1,)"
         R"("runs":0,"bases":0,"pitches":4,"zone":"SS","moves":[{"player":101,"from":1,"to":0},)"
         R"({"player":105,"from":0,"to":0}]})"},
        {"a walk with the bases loaded",
         play(PlayKind::Walk, 2, 1, 7, std::nullopt,
              {{103, 3, 4}, {102, 2, 3}, {101, 1, 2}, {105, 0, 1}}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"walk","outs":2,)"
         R"("runs":1,"bases":7,"pitches":4,"zone":null,"moves":[{"player":103,"from":3,"to":4},)"
         R"({"player":102,"from":2,"to":3},{"player":101,"from":1,"to":2},)"
         R"({"player":105,"from":0,"to":1}]})"},
        {"a wild pitch with nobody moving", play(PlayKind::WildPitch, 0, 0, 0, std::nullopt, {}),
         R"({"inning":3,"top":true,"batter":105,"pitcher":220,"event":"wild_pitch","outs":0,)"
         R"("runs":0,"bases":0,"pitches":4,"zone":null,"moves":[]})"},
    };
    std::vector<PlayEvent> all;
    std::string list = "[";
    for (const auto& row : rows) {
        const PlayEvent one[] = {row.event};
        EXPECT_EQ(plays_json(one), fmt::format("[{}]", row.text)) << row.name;
        all.push_back(row.event);
        if (list.size() > 1) list += ",";
        list += row.text;
    }
    list += "]";
    const auto read = read_plays(list);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, all);
    EXPECT_EQ(plays_json({}), "[]");
}

TEST(PlaysJson, a_whole_game_of_plays_reads_back_to_the_same_text) {
    const auto step =
        play_live(91, 12, Stage::Regular, gameday_test::varied_sides(), kHome, {}, RunMode::End);
    ASSERT_TRUE(step) << step.error();
    ASSERT_TRUE(step->result);
    const std::vector<PlayEvent>& plays = step->result->plays;
    ASSERT_GT(plays.size(), 50u);

    const std::string text = plays_json(plays);
    const auto read = read_plays(text);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, plays);
    EXPECT_EQ(plays_json(*read), text);
}

TEST(PlaysJson, the_reader_refuses_a_damaged_text) {
    const std::string good =
        R"([{"inning":3,"top":true,"batter":105,"pitcher":220,"event":"walk","outs":2,)"
        R"("runs":1,"bases":1,"pitches":4,"zone":null,"moves":[{"player":105,"from":0,"to":1}]}])";
    const auto with = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    const std::string four = R"({"player":1,"from":0,"to":0})";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } rows[] = {
        {"no zone", with(R"("zone":null,)", ""), "missing field `zone`"},
        {"a repeated key", with(R"("outs":2,)", R"("outs":2,"outs":2,)"), "duplicate field `outs`"},
        {"an unknown event", with(R"("walk")", R"("balk")"),
         "unknown variant `balk`, expected one of `strikeout`, `walk`, `hit_by_pitch`, `single`, "
         "`double`, `triple`, `home_run`, `ground_out`, `fielders_choice`, `double_play`, "
         "`fly_out`, `sac_fly`, `line_out`, `reached_on_error`, `stolen_base`, "
         "`caught_stealing`, `wild_pitch`, `sac_bunt`, `intentional_walk`"},
        {"an unknown zone", with(R"("zone":null)", R"("zone":"P")"), "unknown position: P"},
        {"five moves",
         with(R"("moves":[)", "\"moves\":[" + four + "," + four + "," + four + "," + four + ","),
         "invalid length 5, expected at most 4 moves"},
        {"a move from past third", with(R"("from":0)", R"("from":4)"),
         "invalid value: integer `4`, expected a base from 0 to 3"},
        {"a move to past home", with(R"("to":1)", R"("to":5)"),
         "invalid value: integer `5`, expected a base from 0 to 4"},
        {"bases past the diamond", with(R"("bases":1)", R"("bases":8)"),
         "invalid value: integer `8`, expected a bases mask from 0 to 7"},
        {"runs past a byte", with(R"("runs":1)", R"("runs":256)"),
         "invalid value: integer `256`, expected u8"},
        {"a half given as a number", with(R"("top":true)", R"("top":1)"),
         "invalid type: integer `1`, expected a boolean"},
        {"a play that is not a record", "[7]",
         "invalid type: integer `7`, expected struct PlayEvent"},
        {"not a list", "{}", "invalid type: map, expected a sequence"},
    };
    for (const auto& row : rows) {
        const auto read = read_plays(row.text);
        ASSERT_FALSE(read) << row.name;
        EXPECT_EQ(read.error().message, row.message) << row.name;
        EXPECT_EQ(read.error().at.line, 1u) << row.name;
    }
}

}  // namespace
}  // namespace tp
