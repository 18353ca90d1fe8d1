/*
 * Pins the text form of plays in both directions, with plays_json writing a list and read_plays
 * parsing it. A play is a bare array of 11 fields in fixed order, so position alone gives a number
 * its meaning. Hand-built plays are compared with literal text, a simulated game goes through both
 * functions, and damaged texts must each give one exact error message.
 */
#include "results/plays_json.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/live.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Inning, half, batter, pitcher and pitches are fixed here, so each expected text opens with
// `[3,1,105,220` and carries 4 as its ninth field. Changing one of them means changing the
// literals too.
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
    // At most four moves belong here: read_plays refuses a play with a fifth.
    for (const RunnerMove& m : moves)
        p.moves.push_back(m);
    return p;
}

// The rows also fix what the numbers mean. Outs are those before the play, as the strikeout has 0,
// while bases is the mask after it: the steal of second leaves 2, the loaded walk 1 + 2 + 4 = 7. A
// move is runner, from, to, where from 0 is the batter, to 4 is home and to 0 is an out. Moves are
// written flat, so {101, 1, 0} and {105, 0, 0} become [101,1,0,105,0,0].
TEST(PlaysJson, each_kind_of_play_is_written_as_stored_and_read_back) {
    const struct {
        const char* name;
        PlayEvent event;
        const char* text;
    } rows[] = {
        {"a solo home run", play(PlayKind::HomeRun, 1, 1, 0, Position::Left, {{105, 0, 4}}),
         R"([3,1,105,220,"home_run",1,1,0,4,"LF",[105,0,4]])"},
        {"a grand slam",
         play(PlayKind::HomeRun, 2, 4, 0, Position::Center,
              {{103, 3, 4}, {102, 2, 4}, {101, 1, 4}, {105, 0, 4}}),
         R"([3,1,105,220,"home_run",2,4,0,4,"CF",[103,3,4,102,2,4,101,1,4,105,0,4]])"},
        {"a steal of second", play(PlayKind::StolenBase, 0, 0, 2, std::nullopt, {{101, 1, 2}}),
         R"([3,1,105,220,"stolen_base",0,0,2,4,null,[101,1,2]])"},
        {"a strikeout with nobody on",
         play(PlayKind::Strikeout, 0, 0, 0, std::nullopt, {{105, 0, 0}}),
         R"([3,1,105,220,"strikeout",0,0,0,4,null,[105,0,0]])"},
        {"a double play with a man on first",
         play(PlayKind::DoublePlay, 1, 0, 0, Position::Short, {{101, 1, 0}, {105, 0, 0}}),
         R"([3,1,105,220,"double_play",1,0,0,4,"SS",[101,1,0,105,0,0]])"},
        {"a walk with the bases loaded",
         play(PlayKind::Walk, 2, 1, 7, std::nullopt,
              {{103, 3, 4}, {102, 2, 3}, {101, 1, 2}, {105, 0, 1}}),
         R"([3,1,105,220,"walk",2,1,7,4,null,[103,3,4,102,2,3,101,1,2,105,0,1]])"},
        {"a wild pitch with nobody moving", play(PlayKind::WildPitch, 0, 0, 0, std::nullopt, {}),
         R"([3,1,105,220,"wild_pitch",0,0,0,4,null,[]])"},
    };
    // Both grow row by row, so that after the loop one list holding each kind of play is read back
    // in order.
    std::vector<PlayEvent> all;
    std::string list = "[";
    for (const auto& row : rows) {
        const PlayEvent one[] = {row.event};
        EXPECT_EQ(plays_json(one), fmt::format("[{}]", row.text)) << row.name;
        all.push_back(row.event);
        // The list starts as "[", so a size above 1 means a play is already there and needs a
        // comma after it.
        if (list.size() > 1) list += ",";
        list += row.text;
    }
    list += "]";
    const auto read = read_plays(list);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, all);
    // No plays still give a valid empty array, not an empty string.
    EXPECT_EQ(plays_json({}), "[]");
}

TEST(PlaysJson, a_whole_game_of_plays_reads_back_to_the_same_text) {
    const auto step =
        play_live(91, 12, Stage::Regular, gameday_test::varied_sides(), kHome, {}, RunMode::End);
    ASSERT_TRUE(step) << step.error();
    // The result is optional, so it has to be checked before its plays are used below.
    ASSERT_TRUE(step->result);
    const std::vector<PlayEvent>& plays = step->result->plays;
    // Keeps the round trip from passing on an empty or very short list.
    ASSERT_GT(plays.size(), 50u);

    const std::string text = plays_json(plays);
    const auto read = read_plays(text);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, plays);
    // Writing what was read must give the same text, a check that doesn't lean on PlayEvent's own
    // equality.
    EXPECT_EQ(plays_json(*read), text);
}

TEST(PlaysJson, the_reader_refuses_a_damaged_text) {
    const std::string good = R"([[3,1,105,220,"walk",2,1,1,4,null,[105,0,1]]])";
    // Replaces the first match of `from` in a fresh copy of the good text, so damage never carries
    // from one case to the next. If `from` isn't found, the check fails and the text comes back
    // unchanged.
    const auto with = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The limits sit at their edges. From may be 0 to 3 but to may reach 4, since a runner scores
    // but never starts from home; the mask stops at 7, and 256 is one past a byte. Fifteen numbers
    // in the moves count as 15 / 3 = 5 moves, and a missing zone must be written as null, or the
    // play has only 10 fields.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } rows[] = {
        {"no zone", with("4,null,", "4,"), "invalid length 10, expected a play of 11 fields"},
        {"a field too many", with("null,", "null,null,"),
         "invalid length 12, expected a play of 11 fields"},
        {"an unknown event", with(R"("walk")", R"("balk")"),
         "unknown variant `balk`, expected one of `strikeout`, `walk`, `hit_by_pitch`, `single`, "
         "`double`, `triple`, `home_run`, `ground_out`, `fielders_choice`, `double_play`, "
         "`fly_out`, `sac_fly`, `line_out`, `reached_on_error`, `stolen_base`, "
         "`caught_stealing`, `wild_pitch`, `sac_bunt`, `intentional_walk`"},
        {"an unknown zone", with("null", R"("P")"), "unknown position: P"},
        {"five moves", with("[105,0,1]", "[1,0,0,1,0,0,1,0,0,1,0,0,105,0,1]"),
         "invalid length 5, expected at most 4 moves"},
        {"a move cut short", with("[105,0,1]", "[105,0]"),
         "invalid length 2, expected three numbers a move"},
        {"a move from past third", with("[105,0,1]", "[105,4,1]"),
         "invalid value: integer `4`, expected a base from 0 to 3"},
        {"a move to past home", with("[105,0,1]", "[105,0,5]"),
         "invalid value: integer `5`, expected a base from 0 to 4"},
        {"bases past the diamond", with("2,1,1,4", "2,1,8,4"),
         "invalid value: integer `8`, expected a bases mask from 0 to 7"},
        {"runs past a byte", with("2,1,1,4", "2,256,1,4"),
         "invalid value: integer `256`, expected u8"},
        {"a half given as a boolean", with("[3,1,", "[3,true,"),
         "invalid type: boolean `true`, expected u8"},
        {"a half past the bottom", with("[3,1,", "[3,2,"),
         "invalid value: integer `2`, expected 1 for the top of an inning or 0"},
        {"a play that is not a list", "[7]",
         "invalid type: integer `7`, expected a play of 11 fields"},
        {"a play kept by name",
         R"([{"inning":3,"top":true,"batter":105,"pitcher":220,"event":"walk","outs":2,)"
         R"("runs":1,"bases":1,"pitches":4,"zone":null,"moves":[]}])",
         "invalid type: map, expected a play of 11 fields"},
        {"not a list", "{}", "invalid type: map, expected a sequence"},
    };
    for (const auto& row : rows) {
        const auto read = read_plays(row.text);
        // Stops the test here if the text was accepted, because error() is meaningful only on a
        // failed read.
        ASSERT_FALSE(read) << row.name;
        EXPECT_EQ(read.error().message, row.message) << row.name;
        EXPECT_EQ(read.error().at.line, 1u) << row.name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
