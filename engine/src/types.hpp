// The shared enumerations of the whole game: positions, season phases and
// potential grades, each with one byte value and exactly one text form. The
// text is what saves store, JSON carries and messages print.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "engine/words.hpp"

namespace tp {

enum class Position : std::uint8_t {
    C,
    First,
    Second,
    Short,
    Third,
    Left,
    Center,
    Right,
    DH,
    SP,
    RP
};
inline constexpr int kPositionCount = 11;
inline constexpr int kHitterPositionCount = 9;

enum class Phase : std::uint8_t {
    Preseason,
    RegularSeason,
    Postseason,
    PostseasonWrap,
    ProgramInvestment,
    RosterAttrition,
    Recruiting,
    ClassRankings,
    Development,
};
inline constexpr int kPhaseCount = 9;

enum class Grade : std::uint8_t {
    APlus,
    A,
    AMinus,
    BPlus,
    B,
    BMinus,
    CPlus,
    C,
    CMinus,
    DPlus,
    D,
    DMinus
};
inline constexpr int kGradeCount = 12;

inline constexpr std::array<std::string_view, kPositionCount> kPositionTexts = {
    "C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "DH", "SP", "RP"};
static_assert(words_fit<Position>(kPositionTexts));
inline constexpr std::array<std::string_view, kPhaseCount> kPhaseTexts = {
    "preseason",        "regular_season", "postseason",     "postseason_wrap", "program_investment",
    "roster_attrition", "recruiting",     "class_rankings", "development"};
static_assert(words_fit<Phase>(kPhaseTexts));
inline constexpr std::array<std::string_view, kGradeCount> kGradeTexts = {
    "A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-"};
static_assert(words_fit<Grade>(kGradeTexts));

constexpr int index_of(Position p) {
    return static_cast<int>(p);
}
constexpr bool is_pitcher(Position p) {
    return p == Position::SP || p == Position::RP;
}
constexpr bool is_hitter(Position p) {
    return !is_pitcher(p);
}

constexpr std::string_view position_text(Position p) {
    return kPositionTexts[index_of(p)];
}
constexpr std::string_view phase_text(Phase p) {
    return kPhaseTexts[static_cast<int>(p)];
}
constexpr std::string_view grade_text(Grade g) {
    return kGradeTexts[static_cast<int>(g)];
}

// Exact, case-sensitive matches; the error is the message text.
std::expected<Position, std::string> parse_position(std::string_view text);
std::expected<Phase, std::string> parse_phase(std::string_view text);
std::expected<Grade, std::string> parse_grade(std::string_view text);

// The season's next phase; after development the year turns over.
struct SeasonStep {
    Phase phase;
    bool new_year;
};
constexpr SeasonStep next_phase(Phase p) {
    if (p == Phase::Development) return {Phase::Preseason, true};
    return {static_cast<Phase>(static_cast<int>(p) + 1), false};
}

}  // namespace tp
