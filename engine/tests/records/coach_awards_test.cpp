// Coaches of the year: the order of margins, scores and ids, the places of
// each scope and the national winner's place in his conference.
#include "engine/records/coach_awards.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

// "scope rank coach", national as "-".
std::vector<std::string> texts(const std::vector<CoachAward>& awards) {
    std::vector<std::string> out;
    for (const CoachAward& a : awards)
        out.push_back(fmt::format("{} {} {}",
                                  a.conference_id ? std::to_string(*a.conference_id) : "-", a.rank,
                                  a.coach_id));
    return out;
}

TEST(CoachAwards, places_by_margin_then_score_then_id) {
    struct Row {
        const char* name;
        std::vector<CoachCandidate> candidates;
        std::vector<std::string> expected;
    };
    // A candidate is coach, program, conference, margin and score. The expected places list the
    // nation first, then the conferences in ascending id. In the signed zero row < sees equal
    // margins, and with equal scores the lower id would put coach 1 first; coach 2 leads only if
    // the order tells -0.0 from +0.0.
    const Row rows[] = {
        {"equal margins go to the higher score",
         {{1, 11, 7, 5.0, 60.0}, {2, 12, 7, 5.0, 70.0}},
         {"- 1 2", "- 2 1", "7 1 2", "7 2 1"}},
        {"equal margins and scores go to the lower coach id",
         {{9, 11, 7, 5.0, 60.0}, {4, 12, 7, 5.0, 60.0}},
         {"- 1 4", "- 2 9", "7 1 4", "7 2 9"}},
        {"-0.0 is below +0.0",
         {{1, 11, 7, -0.0, 50.0}, {2, 12, 7, 0.0, 50.0}},
         {"- 1 2", "- 2 1", "7 1 2", "7 2 1"}},
        {"four candidates: national ranks 1 to 4",
         {{1, 11, 7, 1.0, 50.0},
          {2, 12, 8, 4.0, 50.0},
          {3, 13, 7, 3.0, 50.0},
          {4, 14, 8, 2.0, 50.0}},
         {"- 1 2", "- 2 3", "- 3 4", "- 4 1", "7 1 3", "7 2 1", "8 1 2", "8 2 4"}},
        {"nobody: no places", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(texts(coach_awards(row.candidates)), row.expected);
    }
}

TEST(CoachAwards, five_national_and_three_conference_places) {
    std::vector<CoachCandidate> candidates;
    // Margins fall from 9 to 2 as ids rise, so id order is rank order. Odd ids form conference 1
    // and even ids conference 2, four coaches each, so 7 and 8 miss their conference's three
    // places and 6 to 8 the national five.
    for (std::int64_t id = 1; id <= 8; ++id)
        candidates.push_back({id, 10 + id, id % 2 == 0 ? 2 : 1, 10.0 - id, 50.0});
    const std::vector<CoachAward> awards = coach_awards(candidates);
    EXPECT_EQ(texts(awards),
              (std::vector<std::string>{"- 1 1", "- 2 2", "- 3 3", "- 4 4", "- 5 5", "1 1 1",
                                        "1 2 3", "1 3 5", "2 1 2", "2 2 4", "2 3 6"}));
    // The national coach of the year is his conference's too.
    EXPECT_EQ(awards[5].coach_id, awards[0].coach_id);
    // The award also carries the winner's program, 10 + 1.
    EXPECT_EQ(awards[5].program_id, 11);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
