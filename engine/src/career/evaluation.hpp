// The athletic director's arithmetic for one head coach and one season: the
// base he is judged against, the recruiting part, the grade's job security,
// the coach points it pays, and the outcome (kept, fired or retired) with
// its seeded retirement draw. Pure: the back end reads the rows, calls these
// in order and writes what they answer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/words.hpp"

namespace tp {

enum class EvaluationOutcome : std::uint8_t { Kept, Fired, Retired };
inline constexpr std::array<std::string_view, 3> kEvaluationOutcomeTexts = {"kept", "fired",
                                                                            "retired"};
static_assert(words_fit<EvaluationOutcome>(kEvaluationOutcomeTexts));
constexpr std::string_view evaluation_outcome_text(EvaluationOutcome o) {
    return kEvaluationOutcomeTexts[static_cast<int>(o)];
}
// The hooks the save's column reader and binder find an outcome's word by;
// any other stored word is no outcome.
constexpr std::optional<EvaluationOutcome> from_stored_text(std::type_identity<EvaluationOutcome>,
                                                            std::string_view text) {
    return member_of<EvaluationOutcome>(kEvaluationOutcomeTexts, text);
}
constexpr std::string_view to_stored_text(EvaluationOutcome o) {
    return evaluation_outcome_text(o);
}

// Whose coach is graded: the user's own is never retired and, with the
// league's firing rule off, never fired.
enum class CoachSide : std::uint8_t { Computer, User };
enum class FiringRule : std::uint8_t { Off, On };

// Seed tag of the retirement draws; no other step keys with it.
inline constexpr std::uint64_t kRetirementTag = 0x7e71e0d5ULL;

inline constexpr std::int32_t kFiringLine = 15;   // security below this can cost the job
inline constexpr std::int64_t kGraceSeasons = 3;  // no firing before the third season
inline constexpr double kRetirementChance = 0.04;

// The season's starting prestige, or the midpoint with the prestige he was
// hired at when the program has fallen since.
double evaluation_base(std::int64_t prestige_before, std::int64_t hire_prestige);

// The percentile a season's RPI rank scores; a season without a rank scores 0.
double season_percentile(std::optional<std::uint64_t> rpi_rank, std::uint64_t programs);

// A class ranked twice as well as prestige promised earns +4; held to ±6.
double recruiting_part(std::int64_t class_rank, std::int64_t expected_class_rank);

// 50 plus a quarter of the weighted grades (4, 3, 2, 1 from this season back;
// missing seasons simply weigh nothing) plus 10 a recent title, held to 0..100.
std::int32_t job_security(std::span<const double> grades_newest_first, std::int64_t titles);

// A grade of 0 pays 7 or 8 points (half away from zero); held to 0..15.
std::int32_t grade_points(double grade);

// The first float of the coach's own generator, keyed by save, year and coach.
bool retirement_draw(std::uint64_t seed, std::int64_t year, std::int64_t coach_id);

// Fired after the grace seasons below the firing line (the user only under
// the firing rule); otherwise a computer coach may retire.
EvaluationOutcome evaluation_outcome(std::int64_t seasons, std::int32_t security, CoachSide side,
                                     FiringRule rule, std::uint64_t seed, std::int64_t year,
                                     std::int64_t coach_id);

}  // namespace tp
