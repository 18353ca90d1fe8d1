// The pitch card game: budgets, card arithmetic, how a pitch ends, refusals,
// the automatic player and the expected gain.
#include "engine/recruiting/pitch.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "support/crafted_rng.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// A configuration whose every range is one value, so a hand's draws are known.
PitchConfig fixed_config(std::int32_t centre, std::int32_t spread, std::int32_t strength,
                         std::int32_t effect_spread, std::int32_t receptiveness) {
    // Starts from the standard configuration so that receptiveness and anything not overridden
    // keep their normal values.
    PitchConfig config = standard_pitch_config(receptiveness);
    config.cost_base = {centre, centre};
    config.cost_spread = {spread, spread};
    config.effect_factor = {strength, strength};
    config.effect_spread = {effect_spread, effect_spread};
    return config;
}

PitchCard card(std::int32_t cost_min, std::int32_t cost_max, std::int32_t effect_min,
               std::int32_t effect_max) {
    // The inner pairs are the cost range and then the effect range, both inclusive.
    return PitchCard{{cost_min, cost_max}, {effect_min, effect_max}};
}

// An open pitch built directly, with a hand of chosen cards.
Pitch pitch_with(PitchHand hand, std::int32_t remaining, std::int32_t gained = 0) {
    // Remaining and gained are set independently of the budget, so the totals needn't add up as in
    // a dealt pitch. The config keeps its default; a test whose play leaves the pitch open has to
    // set it, because the next hand is drawn from it.
    Pitch pitch;
    pitch.hand = hand;
    pitch.budget = 30;
    pitch.remaining = remaining;
    pitch.gained = gained;
    pitch.rating = 50;
    return pitch;
}

TEST(PitchBudget, grows_two_points_for_every_ten_of_recruiting) {
    // The budget is 20 plus rating / 5 with the fraction dropped: 4 still gives 20, 5 gives 21,
    // and 54 gives no more than 50.
    const std::pair<std::uint8_t, std::int32_t> cases[] = {{0, 20},  {4, 20},  {5, 21},  {50, 30},
                                                           {54, 30}, {99, 39}, {100, 40}};
    for (const auto& [rating, budget] : cases) {
        EXPECT_EQ(pitch_budget(standard_pitch_config(100), rating), budget) << int{rating};
        Rng rng = rng_from_key(9);
        // A new pitch starts with its whole budget unspent, nothing gained and no plays, whatever
        // the rating.
        const Pitch pitch = new_pitch(rating, standard_pitch_config(100), rng);
        EXPECT_EQ(pitch.budget, budget);
        EXPECT_EQ(pitch.remaining, budget);
        EXPECT_EQ(pitch.gained, 0);
        EXPECT_EQ(pitch.status, PitchStatus::Open);
        EXPECT_TRUE(pitch.plays.empty());
        EXPECT_EQ(pitch.rating, rating);
    }
}

TEST(PitchReceptiveness, cuts_a_point_two_per_point_of_prestige_below_the_stars) {
    struct Case {
        std::int64_t stars;
        std::int64_t prestige;
        std::int32_t receptiveness;
    };
    // The cut is the deficit x 6 / 5 with the fraction dropped, and the result never falls under
    // 30. A deficit of 58 cuts 69 and leaves 31; 59 cuts 70 and lands on the floor; 75 would cut
    // 90 and is held there. Prestige above the standard earns nothing beyond 100.
    const Case cases[] = {
        {5, 20, 34},                // deficit 55: 66 cut
        {5, 80, 100},               // above the standard
        {5, 75, 100},               // exactly the standard
        {5, 30, 46},  {1, 0, 100},  // one star expects nothing
        {0, 0, 100},                // a stored 0 counts as one star
        {2, 5, 88},                 // deficit 10
        {5, 16, 30},                // deficit 59: the floor
        {5, 17, 31},                // deficit 58: 69 cut
        {5, 0, 30},   {9, 20, 34},  // more than five counts as five
        {3, -50, 30}, {4, 99, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitch_receptiveness(c.stars, c.prestige), c.receptiveness)
            << c.stars << " stars, prestige " << c.prestige;
}

TEST(PitchCards, scale_the_cost_centre_by_skill_receptiveness_and_strength) {
    struct Case {
        const char* name;
        std::uint8_t rating;
        PitchConfig config;
        PitchCard expected;
    };
    // The cost range is centre plus or minus spread, with the low end raised to 1: centre 3 and
    // spread 5 give 1 to 8. The effect swings by a percentage of its own centre, fractions
    // dropped. In the widest case the centre is 31 and 60 percent is 18.6, cut to 18, hence 13 to
    // 49; at 100 percent it reaches from 0 to 62.
    const Case cases[] = {
        {"a typical card", 50, fixed_config(10, 2, 100, 20, 100), card(8, 12, 9, 13)},
        {"a worthless card", 0, fixed_config(6, 0, 60, 0, 30), card(6, 6, 0, 0)},
        {"the cost floor", 50, fixed_config(6, 5, 100, 0, 100), card(1, 11, 6, 6)},
        {"a cost centre below its spread", 50, fixed_config(3, 5, 100, 0, 100), card(1, 8, 3, 3)},
        {"a cost of two is kept", 50, fixed_config(2, 0, 100, 0, 100), card(2, 2, 2, 2)},
        {"the widest effect", 100, fixed_config(14, 5, 150, 60, 100), card(9, 19, 13, 49)},
        {"a swing as wide as the centre", 100, fixed_config(14, 0, 150, 100, 100),
         card(14, 14, 0, 62)},
    };
    for (const Case& c : cases) {
        // The key has no influence on the result, as each configured range holds a single value;
        // for the same reason all cards of a hand must be equal.
        Rng rng = rng_from_key(3);
        const PitchHand hand = draw_hand(c.config, c.rating, rng);
        for (const PitchCard& drawn : hand)
            EXPECT_EQ(drawn, c.expected) << c.name;
    }
}

TEST(PitchCards, drawn_cards_keep_their_ranges_ordered_and_costs_positive) {
    for (std::uint8_t rating : {0, 37, 100}) {
        for (std::int32_t receptiveness : {30, 64, 100}) {
            // The factor 1000 keeps the keys of the nine rating and receptiveness pairs distinct.
            Rng rng = rng_from_key(rating * 1000u + static_cast<unsigned>(receptiveness));
            // The deals share one generator, so each hand continues the sequence and 300 different
            // stretches of it are tried.
            for (int deal = 0; deal < 300; ++deal) {
                for (const PitchCard& c :
                     draw_hand(standard_pitch_config(receptiveness), rating, rng)) {
                    // A lowest cost of at least 1 means every play uses up budget, so a pitch
                    // can't go on forever.
                    EXPECT_GE(c.cost.min, 1);
                    EXPECT_LE(c.cost.min, c.cost.max);
                    EXPECT_GE(c.effect.min, 0);
                    EXPECT_LE(c.effect.min, c.effect.max);
                }
            }
        }
    }
}

TEST(PitchPlay, ends_exhausted_busted_or_stays_open_with_a_new_hand) {
    // Single-value ranges make cost and effect known in advance, so the points left alone decide
    // which ending each block reaches.
    const PitchHand hand = {card(5, 5, 7, 7), card(9, 9, 3, 3), card(2, 2, 4, 4)};

    {
        SCOPED_TRACE("cost equal to what is left");
        Pitch pitch = pitch_with(hand, 5, 10);
        Rng rng = rng_from_key(1);
        const auto play = play_card(pitch, 0, rng);
        ASSERT_TRUE(play.has_value());
        EXPECT_EQ(*play, (PitchPlay{hand[0], 5, 7}));
        // Spending exactly the last point ends the pitch but keeps the gain: 10 + 7 = 17.
        EXPECT_EQ(pitch.status, PitchStatus::Exhausted);
        EXPECT_EQ(pitch.remaining, 0);
        EXPECT_EQ(pitch.gained, 17);
        EXPECT_EQ(pitch_result(pitch), 17);
        // No new hand is dealt once the pitch is over; the last hand stays as it was.
        EXPECT_EQ(pitch.hand, hand);
    }
    {
        SCOPED_TRACE("cost above what is left");
        Pitch pitch = pitch_with(hand, 8, 10);
        Rng rng = rng_from_key(1);
        ASSERT_TRUE(play_card(pitch, 1, rng).has_value());
        EXPECT_EQ(pitch.status, PitchStatus::Busted);
        // The overdraft is kept as a negative number, 8 - 9 = -1, not cut to 0.
        EXPECT_EQ(pitch.remaining, -1);
        EXPECT_EQ(pitch.gained, 13);  // the busting card's effect still counts here
        // The forfeit happens when the result is read: gained still holds 13, so code that wants
        // the outcome must call pitch_result and not read the field.
        EXPECT_EQ(pitch_result(pitch), 0);
        EXPECT_EQ(pitch.plays.size(), 1u);
        EXPECT_EQ(pitch.hand, hand);
    }
    {
        SCOPED_TRACE("cost below what is left");
        Pitch pitch = pitch_with(hand, 8);
        // The play leaves 6 points, so a new hand is dealt and needs a real configuration.
        pitch.config = standard_pitch_config(100);
        Rng rng = rng_from_key(1);
        ASSERT_TRUE(play_card(pitch, 2, rng).has_value());
        EXPECT_EQ(pitch.status, PitchStatus::Open);
        EXPECT_EQ(pitch.remaining, 6);
        EXPECT_EQ(pitch.gained, 4);
        // Replays the order in which a play uses the generator: cost first, then effect, then the
        // new hand. Changing that order would change every pitch replayed from a saved generator.
        Rng after_draws = rng_from_key(1);
        rng_range(after_draws, 2, 2);
        rng_range(after_draws, 4, 4);
        EXPECT_EQ(pitch.hand, draw_hand(pitch.config, 50, after_draws));
        EXPECT_EQ(rng, after_draws);
    }
    {
        SCOPED_TRACE("banking before any play");
        Rng rng = rng_from_key(1);
        Pitch pitch = new_pitch(50, standard_pitch_config(100), rng);
        // Banking needs nothing but the status change; the result is then whatever was gained,
        // here 0.
        pitch.status = PitchStatus::Banked;
        EXPECT_EQ(pitch_result(pitch), 0);
    }
}

TEST(PitchPlay, refusals_change_nothing_and_draw_nothing) {
    struct Case {
        const char* name;
        PitchStatus status;
        std::size_t index;
        PitchError error;
        const char* text;
    };
    // The status is checked before the index, so index 7 on a busted pitch reports Closed, not
    // NoSuchCard. The empty braces rely on Closed being the default kind of PitchError.
    const Case cases[] = {
        {"index 3 of an open pitch",
         PitchStatus::Open,
         3,
         {PitchError::Kind::NoSuchCard, 3},
         "NoSuchCard(3)"},
        {"a large index",
         PitchStatus::Open,
         1000,
         {PitchError::Kind::NoSuchCard, 1000},
         "NoSuchCard(1000)"},
        {"a banked pitch", PitchStatus::Banked, 0, {}, "Closed"},
        {"an exhausted pitch", PitchStatus::Exhausted, 2, {}, "Closed"},
        {"a busted pitch, index past the hand", PitchStatus::Busted, 7, {}, "Closed"},
    };
    for (const Case& c : cases) {
        Rng rng = rng_from_key(5);
        Pitch pitch = new_pitch(60, standard_pitch_config(80), rng);
        pitch.status = c.status;
        // Both copies are taken after the status is forced, so the comparisons below see just what
        // play_card did.
        const Pitch before = pitch;
        const Rng rng_before = rng;
        const auto play = play_card(pitch, c.index, rng);
        ASSERT_FALSE(play.has_value()) << c.name;
        EXPECT_EQ(play.error(), c.error) << c.name;
        EXPECT_EQ(pitch_error_text(play.error()), c.text) << c.name;
        EXPECT_EQ(pitch, before) << c.name;
        EXPECT_EQ(rng, rng_before) << c.name;
    }
}

TEST(PitchBust, the_share_of_the_cost_range_above_the_points_left) {
    struct Case {
        std::int32_t low, high, remaining;
        double chance;
    };
    // The chance is the number of costs above the points left divided by the number of costs in
    // the range, held between 0 and 1. For 2 to 6 with 3 left, three of five costs are too high.
    // Each cost counts as equally likely.
    const Case cases[] = {
        {3, 5, 5, 0.0},        // the highest cost fits exactly
        {3, 5, 9, 0.0},        // room to spare
        {3, 5, 4, 1.0 / 3.0},  // only a cost of 5 busts
        {3, 5, 3, 2.0 / 3.0},  // 4 and 5 bust
        {2, 6, 3, 3.0 / 5.0},  // 4, 5 and 6 bust
        {3, 5, 2, 1.0},        // even the lowest cost is too much
        {4, 4, 3, 1.0},        // a one-value range above what is left
        {4, 4, 4, 0.0},        // spends the budget exactly: exhausted, not busted
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitch_bust_chance(card(c.low, c.high, 1, 1), c.remaining), c.chance)
            << c.low << ".." << c.high << " with " << c.remaining << " left";
}

TEST(AutoPlay, takes_only_safe_cards_the_later_on_equal_value) {
    {
        SCOPED_TRACE("no card fits: banks at once");
        // The highest costs are 9, 8 and 8 against 7 points left. The last card could cost as
        // little as 1, but a card qualifies by its highest cost, so none is played.
        const PitchHand hand = {card(4, 9, 50, 50), card(6, 8, 1, 1), card(1, 8, 9, 9)};
        Pitch pitch = pitch_with(hand, 7, 12);
        Rng rng = rng_from_key(2);
        const Rng before = rng;
        EXPECT_EQ(auto_play(pitch, rng), 12);
        EXPECT_EQ(pitch.status, PitchStatus::Banked);
        EXPECT_TRUE(pitch.plays.empty());
        // Looking for a card must not draw; a bank without a play leaves the generator where it
        // was.
        EXPECT_EQ(rng, before);
    }
    {
        SCOPED_TRACE("equal values: the later card; an unsafe better card is passed over");
        // Values 100, 100 and 1000, but the last may cost 11.
        const PitchHand hand = {card(10, 10, 10, 10), card(5, 5, 5, 5), card(1, 11, 60, 60)};
        Pitch pitch = pitch_with(hand, 10);
        pitch.config = fixed_config(50, 0, 60, 0, 30);  // every later card costs 50: it banks
        Rng rng = rng_from_key(2);
        // Value is average effect per average cost times 100. The first two cards tie at 100, and
        // taking the later one costs 5 and gains 5; taking the first would have gained 10.
        EXPECT_EQ(auto_play(pitch, rng), 5);
        ASSERT_EQ(pitch.plays.size(), 1u);
        EXPECT_EQ(pitch.plays[0].card, hand[1]);
        EXPECT_EQ(pitch.status, PitchStatus::Banked);
        // The 5 points left can't pay for a card costing 50, so the rest is given up and the gain
        // kept.
        EXPECT_EQ(pitch.remaining, 5);
    }
    {
        SCOPED_TRACE("a safe card that spends the rest exactly");
        // A highest cost equal to the points left still qualifies. The first card also beats the
        // third on value, about 133 against 50, and takes the gain from 20 to 24.
        const PitchHand hand = {card(3, 3, 4, 4), card(12, 12, 1, 1), card(2, 2, 1, 1)};
        Pitch pitch = pitch_with(hand, 3, 20);
        Rng rng = rng_from_key(2);
        EXPECT_EQ(auto_play(pitch, rng), 24);
        EXPECT_EQ(pitch.status, PitchStatus::Exhausted);
    }
    {
        SCOPED_TRACE("a pitch already over is left alone");
        Pitch pitch = pitch_with({card(1, 1, 5, 5), card(1, 1, 5, 5), card(1, 1, 5, 5)}, -2, 9);
        pitch.status = PitchStatus::Busted;
        const Pitch before = pitch;
        Rng rng = rng_from_key(2);
        // The return value follows pitch_result, so a busted pitch yields 0 although 9 points were
        // gained. Its one-point cards must not tempt the player, as the status comes first.
        EXPECT_EQ(auto_play(pitch, rng), 0);
        EXPECT_EQ(pitch, before);
    }
}

TEST(AutoPlay, never_busts_and_keeps_the_books_of_its_plays) {
    for (std::uint64_t key = 1; key <= 400; ++key) {
        Rng rng = rng_from_key(key);
        // Ratings run over 0 to 100 and receptiveness over 30 to 100. The cycle lengths 101 and 71
        // share no factor, so no pairing repeats within 400 keys.
        const auto rating = static_cast<std::uint8_t>(key % 101);
        Pitch pitch = new_pitch(rating, standard_pitch_config(30 + key % 71), rng);
        const std::int32_t result = auto_play(pitch, rng);
        // Cards are picked by their highest cost, so neither Busted nor a pitch left Open is an
        // acceptable ending.
        ASSERT_TRUE(pitch.status == PitchStatus::Banked || pitch.status == PitchStatus::Exhausted)
            << key;
        EXPECT_GE(pitch.remaining, 0);
        EXPECT_EQ(result, pitch.gained);
        const auto spent = std::accumulate(pitch.plays.begin(), pitch.plays.end(), 0,
                                           [](int s, const PitchPlay& p) { return s + p.cost; });
        const auto won = std::accumulate(pitch.plays.begin(), pitch.plays.end(), 0,
                                         [](int s, const PitchPlay& p) { return s + p.effect; });
        // The running totals must equal the sums over the recorded plays; with a bust ruled out,
        // points spent and points left add up to the budget.
        EXPECT_EQ(spent, pitch.budget - pitch.remaining) << key;
        EXPECT_EQ(won, pitch.gained) << key;
        for (const PitchPlay& p : pitch.plays) {
            // A play stores the card as dealt next to the drawn cost and effect, so each draw can
            // be checked against its own range.
            EXPECT_GE(p.cost, p.card.cost.min);
            EXPECT_LE(p.cost, p.card.cost.max);
            EXPECT_GE(p.effect, p.card.effect.min);
            EXPECT_LE(p.effect, p.card.effect.max);
        }
    }
}

TEST(Pitch, equal_generator_states_give_identical_pitches) {
    Rng a = rng_from_key(77);
    Rng b = rng_from_key(77);
    Pitch one = new_pitch(42, standard_pitch_config(64), a);
    Pitch two = new_pitch(42, standard_pitch_config(64), b);
    EXPECT_EQ(one, two);
    ASSERT_TRUE(play_card(one, 1, a).has_value());
    ASSERT_TRUE(play_card(two, 1, b).has_value());
    // Each call uses its own pitch and generator, so evaluation order doesn't matter. Should the
    // first play have ended the pitch, both sides would still have to agree.
    EXPECT_EQ(auto_play(one, a), auto_play(two, b));
    EXPECT_EQ(one, two);
    EXPECT_EQ(a, b);
}

TEST(Pitch, worked_example_from_a_generator_seeded_with_one) {
    Rng rng = rng_from_key(1);
    Pitch pitch = new_pitch(50, standard_pitch_config(100), rng);
    // On average effect over average cost the cards stand at 11/12, 8/6 and 11/8. All three
    // highest costs fit in 30, so the last card is played first.
    const PitchHand dealt = {card(7, 17, 11, 11), card(4, 8, 5, 11), card(8, 8, 6, 16)};
    EXPECT_EQ(pitch.hand, dealt);
    EXPECT_EQ(pitch.budget, 30);

    // The plays gain 13 + 13 + 11 = 37 and cost 8 + 10 + 9 = 27, which leaves 3 of the 30 points.
    EXPECT_EQ(auto_play(pitch, rng), 37);
    ASSERT_EQ(pitch.plays.size(), 3u);
    EXPECT_EQ(pitch.plays[0], (PitchPlay{dealt[2], 8, 13}));
    EXPECT_EQ(pitch.plays[1].cost, 10);
    EXPECT_EQ(pitch.plays[1].effect, 13);
    EXPECT_EQ(pitch.plays[2].cost, 9);
    EXPECT_EQ(pitch.plays[2].effect, 11);
    EXPECT_EQ(pitch.remaining, 3);
    EXPECT_EQ(pitch.status, PitchStatus::Banked);
}

TEST(ExpectedGain, is_the_same_from_the_same_state_and_carries_the_generator_on) {
    const PitchConfig config = standard_pitch_config(100);
    Rng a = rng_from_key(11);
    Rng b = rng_from_key(11);
    const double first = expected_gain(config, 50, a);
    // Exact equality of doubles is intended: the same starting state has to repeat the same draws
    // and the same arithmetic.
    EXPECT_EQ(first, expected_gain(config, 50, b));
    EXPECT_EQ(a, b);

    // A second run goes on from where the first left the generator.
    EXPECT_NE(expected_gain(config, 50, a), first);

    // A better recruiter gains more on average; a closed recruit gains less.
    Rng c = rng_from_key(11);
    // The three generators start where the first run did, so a difference comes from the rating or
    // the receptiveness and not from another starting point.
    Rng d = rng_from_key(11);
    Rng e = rng_from_key(11);
    EXPECT_GT(expected_gain(config, 100, c), first);
    EXPECT_LT(expected_gain(config, 0, d), first);
    EXPECT_LT(expected_gain(standard_pitch_config(30), 50, e), first);
}

TEST(ExpectedGainTable, depends_on_the_seed_alone_and_rises_with_the_coach) {
    // The entries are indexed by recruiting rating from 0 to 100, and the argument is the seed.
    const ExpectedGainTable table = expected_gain_table(1);
    EXPECT_EQ(table, expected_gain_table(1));
    EXPECT_NE(table, expected_gain_table(2));
    // Pinned: a change here changes every computer program's recruiting. If the
    // card game was changed on purpose, record the new value.
    EXPECT_EQ(table[50], 32.965);
    // The rise is checked at 0, 50 and 100; neighbouring entries are not compared.
    EXPECT_LT(table[0], table[50]);
    EXPECT_LT(table[50], table[100]);
}

TEST(ComputerPitchGain, draws_between_forty_and_a_hundred_sixty_percent_of_the_cut_gain) {
    struct Case {
        const char* name;
        std::int32_t receptiveness;
        double expected;
        std::uint32_t first, second;  // the generator's next two outputs
        std::int32_t gain;
    };
    // The expected gain is first cut to receptiveness percent, then multiplied by a factor from
    // 0.4 to 1.6 set by two draws. Zero draws give 25 x 0.4 = 10, middle draws a factor of 1, and
    // the highest draws 40. With receptiveness 34, 30 becomes 10.2, and 10.2 x 0.4 = 4.08 rounds
    // to 4.
    const Case cases[] = {
        {"the lowest draw", 100, 25.0, 0, 0, 10},
        {"two middle draws", 100, 25.0, 0x80000000u, 0x80000000u, 25},
        {"the highest draws", 100, 25.0, 0xffffffffu, 0xffffffffu, 40},
        {"a five-star recruit of a far weaker program", 34, 30.0, 0, 0, 4},
        {"nothing expected", 100, 0.0, 0xffffffffu, 0xffffffffu, 0},
    };
    for (const Case& c : cases) {
        Rng rng = testing::rng_with_outputs(c.first, c.second);
        // The copy is advanced by two outputs to show exactly how much a call uses. That holds
        // even when nothing is expected, so a zero gain doesn't shift the draws of later pitches.
        Rng after = rng;
        rng_next(after);
        rng_next(after);
        EXPECT_EQ(computer_pitch_gain(c.receptiveness, c.expected, rng), c.gain) << c.name;
        EXPECT_EQ(rng, after) << c.name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
