// A recruiting pitch: the push-your-luck card game a coach plays to raise one
// recruit's interest. A coach brings a budget of effort and holds three cards;
// a played card draws its cost and its effect inside the ranges it shows. He
// may stop at any time and keep what he gained; a cost that takes the budget
// below zero busts the pitch and loses the gain, and a budget spent exactly
// keeps it. The automatic player and the expected gain serve the computer
// programs and the automatic week.
//
// Every draw comes from the caller's generator in a fixed order, so the same
// generator state always gives the same hands and plays. Keeping a pitch
// between requests, checking who may pitch whom and recording the result
// belong to the back end.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rng.hpp"
#include "engine/words.hpp"

namespace tp {

struct PitchRange {
    std::int32_t min = 0;
    std::int32_t max = 0;

    friend bool operator==(const PitchRange&, const PitchRange&) = default;
};

// What a pitch is played with. The defaults are the game's standard values;
// only the receptiveness changes from one pitch to the next.
struct PitchConfig {
    PitchRange cost_base{6, 14};        // a card's cost centre
    PitchRange cost_spread{0, 5};       // a card's cost half-width
    PitchRange effect_spread{0, 60};    // a card's effect half-width, percent of its centre
    PitchRange skill_factor{70, 150};   // the coach's factor at recruiting 0 and at 100
    PitchRange effect_factor{60, 150};  // a card's strength, percent
    std::int32_t budget_base = 20;      // the budget at recruiting 0
    std::int32_t budget_step = 2;       // added per ten points of recruiting
    std::int32_t receptiveness = 100;   // the recruit's openness to the program, percent

    friend bool operator==(const PitchConfig&, const PitchConfig&) = default;
};

// The standard configuration with the recruit's receptiveness.
constexpr PitchConfig standard_pitch_config(std::int32_t receptiveness) {
    PitchConfig config;
    config.receptiveness = receptiveness;
    return config;
}

// The prestige a recruit of 1 to 5 stars expects of a program.
inline constexpr std::array<std::int64_t, 5> kStarStandard = {0, 15, 35, 55, 75};

// How open a recruit of `stars` is to a program of `prestige`, in percent
// (30 to 100): each point of prestige below his stars' standard cuts 1.2
// percent, at most 70. A stored 0 counts as one star, more than 5 as five.
std::int32_t pitch_receptiveness(std::int64_t stars, std::int64_t prestige);

struct PitchCard {
    PitchRange cost;
    PitchRange effect;

    friend bool operator==(const PitchCard&, const PitchCard&) = default;
};

struct PitchPlay {
    PitchCard card;           // as it was in the hand
    std::int32_t cost = 0;    // drawn in the card's cost range
    std::int32_t effect = 0;  // drawn in the card's effect range

    friend bool operator==(const PitchPlay&, const PitchPlay&) = default;
};

enum class PitchStatus : std::uint8_t { Open, Banked, Exhausted, Busted };
inline constexpr int kPitchStatusCount = 4;
inline constexpr std::array<std::string_view, kPitchStatusCount> kPitchStatusTexts = {
    "open", "banked", "exhausted", "busted"};
static_assert(words_fit<PitchStatus>(kPitchStatusTexts));

constexpr std::string_view pitch_status_text(PitchStatus s) {
    return kPitchStatusTexts[static_cast<int>(s)];
}

inline constexpr std::size_t kHandSize = 3;
using PitchHand = std::array<PitchCard, kHandSize>;

struct Pitch {
    std::vector<PitchPlay> plays;  // in the order played
    PitchHand hand{};              // what may be played next
    PitchConfig config;            // every new hand is drawn from it
    std::int32_t budget = 0;
    std::int32_t remaining = 0;  // negative only when busted
    std::int32_t gained = 0;     // includes the effect of a busting card
    PitchStatus status = PitchStatus::Open;
    std::uint8_t rating = 0;  // the coach's recruiting, 0 to 100

    friend bool operator==(const Pitch&, const Pitch&) = default;
};

// Why a card could not be played. Never shown to the user: the back end
// answers each refusal in its own words.
struct PitchError {
    enum class Kind : std::uint8_t { Closed, NoSuchCard };
    Kind kind = Kind::Closed;
    std::size_t index = 0;  // the refused index of NoSuchCard

    friend bool operator==(const PitchError&, const PitchError&) = default;
};

// "Closed", or "NoSuchCard(i)".
std::string pitch_error_text(const PitchError& error);

// The three cards of a new hand, drawn card by card.
PitchHand draw_hand(const PitchConfig& config, std::uint8_t rating, Rng& rng);

// A new open pitch with its first hand; `rating` is the coach's recruiting,
// already limited to 0..100.
Pitch new_pitch(std::uint8_t rating, const PitchConfig& config, Rng& rng);

// The budget a coach of `rating` brings.
std::int32_t pitch_budget(const PitchConfig& config, std::uint8_t rating);

// Plays card `index` of the hand. A refusal draws nothing and leaves the
// pitch as it was.
std::expected<PitchPlay, PitchError> play_card(Pitch& pitch, std::size_t index, Rng& rng);

// The chance that playing `card` busts a pitch with `remaining` points left:
// its cost is drawn evenly over the range, and a cost above what is left busts.
double pitch_bust_chance(const PitchCard& card, std::int32_t remaining);

// What a finished pitch is worth: its gain when banked or exhausted, nothing
// when busted (or still open).
std::int32_t pitch_result(const Pitch& pitch);

// Plays the pitch to its end with only cards that cannot bust it, the best
// effect for its cost first, and banks when none is left. Returns the result;
// a pitch already over is left as it is.
std::int32_t auto_play(Pitch& pitch, Rng& rng);

inline constexpr int kExpectedGainPitches = 200;

// The mean result of 200 automatic pitches played one after the other from
// the same generator.
double expected_gain(const PitchConfig& config, std::uint8_t rating, Rng& rng);

// The mean result of a pitch by a coach of each recruiting rating 0 to 100 at
// full receptiveness: what the computer programs expect a pitch to earn. It
// depends on the save's seed alone.
using ExpectedGainTable = std::array<double, 101>;
ExpectedGainTable expected_gain_table(std::uint64_t save_seed);

// A computer program's pitch, played out of sight: the coach's expected gain
// cut by the recruit's receptiveness, then drawn from 40 to 160 percent of
// that by two uniforms, rounded, never below 0.
std::int32_t computer_pitch_gain(std::int32_t receptiveness, double expected, Rng& rng);

}  // namespace tp
