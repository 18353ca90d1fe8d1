// Preseason training: how much one pick raises one rating, and which picks a
// computer program's staff makes. A pick's gain falls off as the rating nears
// the top of the scale, so a star gains less than a prospect with room to
// grow. Reading players and storing picks belong to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ratings.hpp"
#include "engine/rng.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

// The labels of the hitting and pitching sets, by rating index.
inline constexpr std::array<std::string_view, kHittingRatingCount> kHittingRatingLabels = {
    "Contact", "Power", "Eye", "Speed", "C Glove", "IF Glove", "OF Glove", "Arm"};
static_assert(words_given(kHittingRatingLabels));
inline constexpr std::array<std::string_view, kPitchingRatingCount> kPitchingRatingLabels = {
    "Stamina", "Fastball", "Offspeed", "Control", "IQ"};
static_assert(words_given(kPitchingRatingLabels));

// The label of a rating index for a position; the index must be in the set.
std::string_view rating_label(Position position, std::size_t index);

// The expected gain of a pick in whole points before luck: from 1.5 (D-) to
// 4.25 (A+) times the program's factor.
double expected_training_gain(Grade potential, double factor);

// The raw gain in tenths from the two luck draws: 0.5 to 1.5 times expected.
double raw_training_gain(double u1, double u2, double expected);

// The rating after a raw gain in tenths: full steps up to 650, a falling
// curve toward 800 up to 770, a fifth of what is left beyond. Never below
// `current`, never past 800.
std::int32_t trained_rating(std::int32_t current, double raw);

// The change as the game shows it, in whole points (may be 0).
std::int32_t shown_gain(std::int32_t current, std::int32_t trained);

// The two draws of a pick, keyed by the save, year, player and rating.
std::pair<double, double> training_draws(std::uint64_t seed, std::int64_t year,
                                         std::int64_t player_id, std::size_t index);

struct AiTrainee {
    std::int64_t player_id = 0;
    Position position = Position::C;
    std::int32_t overall = 0;
};

// A computer staff's picks: its best players by overall (ties keep their
// order), one each, on the rating that weighs most at his position.
std::vector<std::pair<std::int64_t, std::size_t>> choose_ai_picks(
    std::span<const AiTrainee> trainees, std::int32_t picks);

}  // namespace tp
