/*
 * Checks the conversion of positions, phases and grades between text and enum value, and the step
 * from one phase to the next. The parsers return either a value or a message that quotes the
 * input, so the tests read value() for good texts and error() for bad ones. The text tables are
 * indexed by enum value, which ties their order to the order of the enumerators.
 */
#include "engine/types.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

// The loop index serves as both table index and enum value, so a new enumerator needs its text at
// the same place in the table.
TEST(Types, every_text_parses_back_to_its_value) {
    for (int i = 0; i < kPositionCount; ++i)
        EXPECT_EQ(parse_position(kPositionTexts[i]).value(), static_cast<Position>(i));
    for (int i = 0; i < kPhaseCount; ++i)
        EXPECT_EQ(parse_phase(kPhaseTexts[i]).value(), static_cast<Phase>(i));
    for (int i = 0; i < kGradeCount; ++i)
        EXPECT_EQ(parse_grade(kGradeTexts[i]).value(), static_cast<Grade>(i));
}

// Matching is exact, with no trimming and no case folding. Every row goes through all three
// parsers, so its input must be bad for each of them.
TEST(Types, parse_failures_show_the_input_unchanged) {
    struct Row {
        std::string_view input;
        std::string position, phase, grade;
    };
    const Row rows[] = {
        {"c", "unknown position: c", "unknown phase 'c'", "unknown grade: c"},
        {" C", "unknown position:  C", "unknown phase ' C'", "unknown grade:  C"},
        {"CF ", "unknown position: CF ", "unknown phase 'CF '", "unknown grade: CF "},
        {"", "unknown position: ", "unknown phase ''", "unknown grade: "},
        {"P", "unknown position: P", "unknown phase 'P'", "unknown grade: P"},
        {"OF", "unknown position: OF", "unknown phase 'OF'", "unknown grade: OF"},
        {"Preseason", "unknown position: Preseason", "unknown phase 'Preseason'",
         "unknown grade: Preseason"},
        {"post_season", "unknown position: post_season", "unknown phase 'post_season'",
         "unknown grade: post_season"},
        {"A++", "unknown position: A++", "unknown phase 'A++'", "unknown grade: A++"},
        {"a+", "unknown position: a+", "unknown phase 'a+'", "unknown grade: a+"},
        {"F", "unknown position: F", "unknown phase 'F'", "unknown grade: F"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(parse_position(r.input).error(), r.position);
        EXPECT_EQ(parse_phase(r.input).error(), r.phase);
        EXPECT_EQ(parse_grade(r.input).error(), r.grade);
    }
}

// The round trip can't tell which enumerator a text belongs to; these pairs tie texts to names.
TEST(Types, known_values) {
    EXPECT_EQ(parse_position("C").value(), Position::C);
    EXPECT_EQ(parse_position("RP").value(), Position::RP);
    EXPECT_EQ(parse_phase("preseason").value(), Phase::Preseason);
    EXPECT_EQ(parse_phase("development").value(), Phase::Development);
    EXPECT_EQ(parse_grade("A+").value(), Grade::APlus);
    EXPECT_EQ(parse_grade("D-").value(), Grade::DMinus);
}

TEST(Types, the_season_turns_over_after_development) {
    // The last phase before the turn stays in the old year; new_year is set on the step into
    // Preseason.
    EXPECT_EQ(next_phase(Phase::ClassRankings).phase, Phase::Development);
    EXPECT_FALSE(next_phase(Phase::ClassRankings).new_year);
    EXPECT_EQ(next_phase(Phase::Development).phase, Phase::Preseason);
    EXPECT_TRUE(next_phase(Phase::Development).new_year);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
