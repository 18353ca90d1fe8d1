// The size of a training pick and the computer staffs' choice of picks.
#include "engine/training_picks.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

// Each row holds a stored rating on a scale ten times the shown one, the raw gain added to it, the
// stored result and the gain a player sees. Below the falling stage the raw gain is added in full:
// 300 plus 50.0 is 350.
TEST(TrainingGain, falls_off_toward_the_top_of_the_scale) {
    struct Case {
        std::int32_t current;
        double raw;
        std::int32_t rating;
        std::int32_t gain;
    };
    const Case cases[] = {
        {300, 50.0, 350, 5},                        // linear range
        {500, 42.5, 543, 4},                        // 542.5 rounds away from zero
        {700, 60.0, 733, 3},                        // the falling stage
        {760, 100.0, 781, 2},                       // reaches 770, then a fifth of the rest
        {800, 40.0, 800, 0},                        // nothing to gain at the top
        {641, 3.0, 644, 0},                         // below the rounding step
        {643, 4.0, 647, 1},   {150, 10.0, 200, 5},  // a stored value below the floor lifts to it
        {650, 0.0, 650, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trained_rating(c.current, c.raw), c.rating) << c.current << " + " << c.raw;
        // The shown gain compares both ratings rounded to tens. 643 to 647 goes from 64 to 65 and
        // shows 1, while 641 to 644 stays at 64 and shows 0.
        EXPECT_EQ(shown_gain(c.current, trained_rating(c.current, c.raw)), c.gain) << c.current;
    }
}

TEST(TrainingGain, expected_gain_runs_from_the_potential_and_luck_halves_or_adds_half) {
    EXPECT_DOUBLE_EQ(expected_training_gain(Grade::APlus, 1.0), 4.25);
    EXPECT_DOUBLE_EQ(expected_training_gain(Grade::DMinus, 1.0), 1.5);
    EXPECT_DOUBLE_EQ(expected_training_gain(Grade::APlus, 1.2), 4.25 * 1.2);
    // The expected gain is in shown points and the raw gain in stored ones, so 4.25 with both
    // draws in the middle becomes 42.5. For 4.0 the extremes are 20 and 60, half of 40 and one and
    // a half times 40.
    EXPECT_DOUBLE_EQ(raw_training_gain(0.5, 0.5, 4.25), 42.5);
    EXPECT_DOUBLE_EQ(raw_training_gain(0.0, 0.0, 4.0), 20.0);
    EXPECT_DOUBLE_EQ(raw_training_gain(1.0, 1.0, 4.0), 60.0);
}

// The equal repeat shows that a call leaves no state behind. The other calls change one argument
// at a time, so an argument left out of the key would make two draws agree.
TEST(TrainingGain, draws_are_keyed_by_save_year_player_and_rating) {
    const auto a = training_draws(7, 2027, 15, 1);
    EXPECT_EQ(a, training_draws(7, 2027, 15, 1));
    EXPECT_NE(a, training_draws(7, 2028, 15, 1));
    EXPECT_NE(a, training_draws(7, 2027, 16, 1));
    EXPECT_NE(a, training_draws(7, 2027, 15, 2));
    EXPECT_NE(a, training_draws(8, 2027, 15, 1));
}

TEST(AiPicks, best_players_first_ties_by_order_one_pick_each_on_the_heaviest_rating) {
    const AiTrainee trainees[] = {
        {10, Position::Short, 60}, {11, Position::SP, 70}, {12, Position::C, 60},
        {13, Position::RP, 55},    {14, Position::DH, 72},
    };
    // Ids 10 and 12 tie at 60 and the earlier entry wins. Hitters get rating index 0 and pitchers
    // index 1.
    const std::vector<std::pair<std::int64_t, std::size_t>> three = {{14, 0}, {11, 1}, {10, 0}};
    EXPECT_EQ(choose_ai_picks(trainees, 3), three);
    // A count beyond the five trainees is cut to five, as no trainee is picked twice.
    EXPECT_EQ(choose_ai_picks(trainees, 11).size(), 5u);
    EXPECT_TRUE(choose_ai_picks(trainees, 0).empty());
    EXPECT_EQ(choose_ai_picks(trainees, 5).back(), (std::pair<std::int64_t, std::size_t>{13, 1}));
}

// An index has a meaning only together with a position: 4 is IQ for a starter but C Glove for a
// catcher.
TEST(AiPicks, labels_follow_the_rating_sets) {
    EXPECT_EQ(rating_label(Position::Short, 5), "IF Glove");
    EXPECT_EQ(rating_label(Position::SP, 4), "IQ");
    EXPECT_EQ(rating_label(Position::C, 4), "C Glove");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
