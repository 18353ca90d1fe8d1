// Stage and finish words, and the race for conference berths.
#include "engine/postseason/finish.hpp"

#include <gtest/gtest.h>

#include "engine/postseason/berths.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(SeasonFinish, stages_map_to_finishes_and_words_parse_exactly) {
    // The same text goes through both parsers, as stages and finishes have separate vocabularies:
    // \"final\" is only a stage and \"finals\" only a finish.
    struct Case {
        const char* text;
        Finish from_stage;
        std::optional<Finish> parsed;
    };
    const Case cases[] = {
        {"regular", Finish::None, std::nullopt},
        {"conference", Finish::Conference, Finish::Conference},
        {"regional", Finish::Regional, Finish::Regional},
        {"super", Finish::Super, Finish::Super},
        {"cws", Finish::Cws, Finish::Cws},
        {"final", Finish::Finals, std::nullopt},  // the stage, not the finish
        {"finals", Finish::None, Finish::Finals},
        {"champion", Finish::None, Finish::Champion},
        {"none", Finish::None, Finish::None},
        {"CWS", Finish::None, std::nullopt},
        {"cws ", Finish::None, std::nullopt},
        {"", Finish::None, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Stage> stage = parse_stage(c.text);
        // A text that is no stage is put down as None here, so None in this column does not tell
        // whether parse_stage refused the word.
        EXPECT_EQ(stage ? stage_finish(*stage) : Finish::None, c.from_stage) << c.text;
        EXPECT_EQ(parse_finish(c.text), c.parsed) << c.text;
    }
    // Each finish must survive the trip to its text and back. The cast relies on the finishes
    // being numbered from 0 in the order of kFinishTexts.
    for (std::size_t i = 0; i < kFinishTexts.size(); ++i)
        EXPECT_EQ(parse_finish(finish_text(static_cast<Finish>(i))), static_cast<Finish>(i));
}

TEST(Berths, worst_and_best_cases_decide_the_race) {
    using B = Berth;
    struct Case {
        const char* name;
        std::vector<BerthRow> rows;  // conf_w, conf_l, conf_rem
        std::size_t berths;
        std::vector<Berth> expected;
    };
    // A row clinches when fewer rivals than there are berths can still reach its worst share. Late
    // in the season row 1 has a worst of 7/10, which only rows 0, 2 and 3 can reach, so three
    // rivals for four berths leave it in. Row 2's worst of 5/10 can be reached by rows 0, 1, 3 and
    // 4, so it stays alive. A row is out once enough rivals' worst shares lie above its best; a
    // level share does not put it out.
    const Case cases[] = {
        {"nobody has played", std::vector<BerthRow>(6, {0, 0, 10}), 4,
         std::vector<Berth>(6, B::Alive)},
        // Row 0's worst 8/10 is beyond everyone's best but one; row 5's best
        // 2/10 is below four rows' worst.
        {"late in the season",
         {{8, 0, 2}, {7, 1, 2}, {5, 3, 2}, {5, 3, 2}, {4, 4, 2}, {0, 8, 2}},
         4,
         {B::Clinched, B::Clinched, B::Alive, B::Alive, B::Alive, B::Out}},
        {"finished and level: nobody clinches over a tie",
         {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
         2,
         {B::Alive, B::Alive, B::Alive}},
        {"finished", {{9, 1, 0}, {5, 5, 0}, {1, 9, 0}}, 1, {B::Clinched, B::Out, B::Out}},
        {"no games at all", std::vector<BerthRow>(3, {0, 0, 0}), 2,
         std::vector<Berth>(3, B::Alive)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(berth_statuses(c.rows, c.berths), c.expected) << c.name;
}

TEST(Berths, places_follow_the_rule_and_the_conference_size) {
    using CT = ConferenceTournaments;
    struct Case {
        CT rule;
        std::size_t members;
        std::uint32_t berths;
    };
    // The rows sit on both sides of each limit: three members get no places, four to nine get
    // four, and ten get eight under the standard rule. FourTeam keeps four places at any larger
    // size tested, and None gives none.
    const Case cases[] = {
        {CT::Standard, 3, 0},  {CT::Standard, 4, 4}, {CT::Standard, 9, 4},
        {CT::Standard, 10, 8}, {CT::FourTeam, 3, 0}, {CT::FourTeam, 4, 4},
        {CT::FourTeam, 14, 4}, {CT::None, 4, 0},     {CT::None, 14, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conference_berths(c.rule, c.members), c.berths)
            << conference_tournaments_text(c.rule) << " " << c.members;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
