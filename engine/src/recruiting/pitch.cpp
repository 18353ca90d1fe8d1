// The card game of a recruiting pitch. Arithmetic is in integers with
// truncating division, so a pitch plays the same on every machine.
#include "engine/recruiting/pitch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "engine/check.hpp"
#include "engine/rounding.hpp"

namespace tp {
namespace {

// One draw inside a range of the configuration or a card; ranges of the game
// never go below zero.
std::int32_t draw_in(Rng& rng, PitchRange range) {
    TP_CHECK(range.min >= 0 && range.min <= range.max, "bad pitch range {}..={}", range.min,
             range.max);
    return static_cast<std::int32_t>(rng_range(rng, static_cast<std::uint32_t>(range.min),
                                               static_cast<std::uint32_t>(range.max)));
}

// The automatic player's worth of a card: effect for cost, in hundredths.
std::int32_t card_value(const PitchCard& card) {
    return ((card.effect.min + card.effect.max) * 100) / (card.cost.min + card.cost.max);
}

}  // namespace

std::int32_t pitch_receptiveness(std::int64_t stars, std::int64_t prestige) {
    const std::size_t band = static_cast<std::size_t>(std::clamp<std::int64_t>(stars, 1, 5) - 1);
    // Any prestige this far below the standard is cut the most anyway; the clamp
    // keeps the difference from overflowing.
    const std::int64_t deficit =
        std::max<std::int64_t>(kStarStandard[band] - std::max<std::int64_t>(prestige, -1000), 0);
    const std::int64_t cut = std::min<std::int64_t>(deficit * 12 / 10, 70);
    return static_cast<std::int32_t>(100 - cut);
}

std::string pitch_error_text(const PitchError& error) {
    switch (error.kind) {
        case PitchError::Kind::Closed:
            return "Closed";
        case PitchError::Kind::NoSuchCard:
            return fmt::format("NoSuchCard({})", error.index);
    }
    return {};
}

PitchHand draw_hand(const PitchConfig& config, std::uint8_t rating, Rng& rng) {
    // 1-2. The coach's skill factor scales the recruit's receptiveness.
    const std::int64_t skill =
        config.skill_factor.min +
        (std::int64_t{rating} * (config.skill_factor.max - config.skill_factor.min)) / 100;
    const std::int64_t q = skill * config.receptiveness;

    PitchHand hand{};
    for (PitchCard& card : hand) {
        // 3. Four draws per card, in this order.
        const std::int64_t a = draw_in(rng, config.cost_base);
        const std::int64_t b = draw_in(rng, config.cost_spread);
        const std::int64_t d = draw_in(rng, config.effect_factor);
        const std::int64_t c = draw_in(rng, config.effect_spread);

        // 4. The effect centre reads skill, receptiveness and strength as percentages.
        const std::int64_t centre = (q * a * d) / 1'000'000;
        const std::int64_t half = (c * centre) / 100;
        card.cost.min = static_cast<std::int32_t>(a - b < 2 ? 1 : a - b);
        card.cost.max = static_cast<std::int32_t>(a + b);
        card.effect.min = static_cast<std::int32_t>(centre - half > 0 ? centre - half : 0);
        card.effect.max = static_cast<std::int32_t>(centre + half);
    }
    return hand;
}

std::int32_t pitch_budget(const PitchConfig& config, std::uint8_t rating) {
    return config.budget_base + (std::int32_t{rating} * config.budget_step) / 10;
}

Pitch new_pitch(std::uint8_t rating, const PitchConfig& config, Rng& rng) {
    Pitch pitch;
    pitch.hand = draw_hand(config, rating, rng);
    pitch.config = config;
    pitch.budget = pitch_budget(config, rating);
    pitch.remaining = pitch.budget;
    pitch.rating = rating;
    return pitch;
}

std::expected<PitchPlay, PitchError> play_card(Pitch& pitch, std::size_t index, Rng& rng) {
    if (pitch.status != PitchStatus::Open) return std::unexpected(PitchError{});
    if (index >= kHandSize) return std::unexpected(PitchError{PitchError::Kind::NoSuchCard, index});

    const PitchCard card = pitch.hand[index];
    const std::int32_t cost = draw_in(rng, card.cost);
    const std::int32_t effect = draw_in(rng, card.effect);
    const PitchPlay play{card, cost, effect};
    pitch.plays.push_back(play);
    pitch.gained += effect;
    pitch.remaining -= cost;

    // An ended pitch keeps the hand it ended on; an open one is dealt a whole new hand.
    if (pitch.remaining < 0)
        pitch.status = PitchStatus::Busted;
    else if (pitch.remaining == 0)
        pitch.status = PitchStatus::Exhausted;
    else
        pitch.hand = draw_hand(pitch.config, pitch.rating, rng);
    return play;
}

double pitch_bust_chance(const PitchCard& card, std::int32_t remaining) {
    const auto [low, high] = card.cost;
    if (low > remaining) return 1.0;
    if (high <= remaining) return 0.0;
    return static_cast<double>(high - remaining) / static_cast<double>(high - low + 1);
}

std::int32_t pitch_result(const Pitch& pitch) {
    const bool kept = pitch.status == PitchStatus::Banked || pitch.status == PitchStatus::Exhausted;
    return kept ? pitch.gained : 0;
}

std::int32_t auto_play(Pitch& pitch, Rng& rng) {
    while (pitch.status == PitchStatus::Open) {
        // Only a card whose highest cost fits can never bust; ties go to the later card.
        std::size_t best = kHandSize;
        std::int32_t best_value = 0;
        for (std::size_t i = 0; i < kHandSize; ++i) {
            const PitchCard& card = pitch.hand[i];
            if (card.cost.max > pitch.remaining) continue;
            const std::int32_t value = card_value(card);
            if (best == kHandSize || value >= best_value) {
                best = i;
                best_value = value;
            }
        }
        if (best == kHandSize) {
            pitch.status = PitchStatus::Banked;
            break;
        }
        const auto played = play_card(pitch, best, rng);
        TP_CHECK(played.has_value(), "a safe card of an open pitch was refused");
    }
    return pitch_result(pitch);
}

double expected_gain(const PitchConfig& config, std::uint8_t rating, Rng& rng) {
    std::int64_t sum = 0;
    for (int i = 0; i < kExpectedGainPitches; ++i) {
        Pitch pitch = new_pitch(rating, config, rng);
        sum += auto_play(pitch, rng);
    }
    return static_cast<double>(sum) / static_cast<double>(kExpectedGainPitches);
}

ExpectedGainTable expected_gain_table(std::uint64_t save_seed) {
    ExpectedGainTable table{};
    Rng rng = rng_from_key(seed_hash({save_seed, kSaltPitchTable}));
    for (std::size_t rating = 0; rating < table.size(); ++rating)
        table[rating] =
            expected_gain(standard_pitch_config(100), static_cast<std::uint8_t>(rating), rng);
    return table;
}

std::int32_t computer_pitch_gain(std::int32_t receptiveness, double expected, Rng& rng) {
    const double x = static_cast<double>(receptiveness) / 100.0 * expected;
    const double u1 = rng_float(rng);
    const double u2 = rng_float(rng);
    const std::int64_t gain = round_saturating(0.4 * x + (u1 + u2) * (1.6 * x - 0.4 * x) * 0.5);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(gain, 0, INT32_MAX));
}

}  // namespace tp
