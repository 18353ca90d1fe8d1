// The recruiting calendar's table: its stages follow one another week by
// week round the year, and what each week allows, with each act's refusal.
#include "recruiting/world/calendar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tp {
namespace TP_TEST_SCOPE {

// Checks the calendar as data first and through its query functions second. One walk along the
// table carries the expected first week from stage to stage, so a gap, an overlap or a wrong
// successor fails at the entry concerned. The other test asks for each act in chosen weeks, inside
// and outside the recruiting phase.
TEST(RecruitingCalendar, the_stages_cover_the_weeks_in_order_and_each_moves_to_the_next) {
    std::int32_t week = 0;
    for (std::size_t i = 0; i < kRecruitingCalendar.size(); ++i) {
        const CalendarStage& s = kRecruitingCalendar[i];
        // A stage's enum value must equal its position, so the table can be indexed by stage.
        EXPECT_EQ(static_cast<std::size_t>(s.stage), i);
        EXPECT_EQ(s.first_week, week) << i;
        EXPECT_LE(s.first_week, s.last_week) << i;
        week = s.last_week + 1;
        // The remainder wraps the last stage round to the first.
        const auto next = kRecruitingCalendar[(i + 1) % kRecruitingCalendar.size()].stage;
        EXPECT_EQ(s.next, next) << i;
        EXPECT_FALSE(s.moved_on_by.empty()) << i;
    }
    // The loop leaves the week after the last stage, so the table must end exactly at the done
    // week.
    EXPECT_EQ(week, kRecruitingDoneWeek + 1);
}

TEST(RecruitingCalendar, what_each_week_allows) {
    struct Case {
        std::int32_t week;
        RecruitingStage stage;
        const char* allowed;  // P pitch, E end the week, S sign, L leave the phase
    };
    // Both ends of the pitching weeks and a week beyond each end of the table; weeks outside it
    // count as closed.
    const Case cases[] = {
        {-1, RecruitingStage::Closed, ""},    {0, RecruitingStage::Closed, ""},
        {1, RecruitingStage::Pitching, "PE"}, {4, RecruitingStage::Pitching, "PE"},
        {5, RecruitingStage::Signing, "S"},   {6, RecruitingStage::Done, "L"},
        {7, RecruitingStage::Closed, ""},
    };
    // The letters are collected in this order, so the expected strings must follow it: "PE", not
    // "EP".
    const std::pair<RecruitingAct, char> acts[] = {{RecruitingAct::Pitch, 'P'},
                                                   {RecruitingAct::EndWeek, 'E'},
                                                   {RecruitingAct::Sign, 'S'},
                                                   {RecruitingAct::LeavePhase, 'L'}};
    for (const Case& c : cases) {
        EXPECT_EQ(recruiting_stage(c.week), c.stage) << c.week;
        std::string allowed, outside;
        for (const auto& [act, letter] : acts) {
            if (calendar_allows(Phase::Recruiting, c.week, act)) allowed += letter;
            if (calendar_allows(Phase::ClassRankings, c.week, act)) outside += letter;
        }
        EXPECT_EQ(allowed, c.allowed) << c.week;
        EXPECT_EQ(outside, "") << c.week;  // nothing outside the recruiting phase
    }
    EXPECT_EQ(act_refusal(RecruitingAct::Pitch), "recruiting weeks are over");
    EXPECT_EQ(act_refusal(RecruitingAct::EndWeek), "recruiting weeks are over");
    EXPECT_EQ(act_refusal(RecruitingAct::Sign), "signing isn't open");
    // Counts the weeks after the given one: 4 - 1 = 3, and none after week 4.
    EXPECT_EQ(pitching_weeks_left(1), 3u);
    EXPECT_EQ(pitching_weeks_left(4), 0u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
