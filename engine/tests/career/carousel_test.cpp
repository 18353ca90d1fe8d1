/*
 * Checks how a coach's past scores become a reputation, which open jobs that reputation brings,
 * and how replacement head coaches are generated. The first two are tables of hand-worked cases
 * with exact expected results. The generator is tested by repeating a key, by changing one part of
 * it, and by averaging over thousands of programs, since a single random coach proves little.
 * Those tests draw names from one shared copy of the embedded world data.
 */
#include "engine/career/carousel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/finance/finances.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// load_world_data returns a whole copy of the tables, so the static keeps one for the thousands of
// calls below.
const WorldData& world() {
    static const WorldData w = load_world_data();
    return w;
}

TEST(Reputation, weighs_the_newest_of_five_scores_most) {
    struct Case {
        std::vector<double> scores;
        double reputation;
    };
    // The expected values follow from weights 5, 4, 3, 2, 1, newest first, divided by the weights
    // in use: (80 * 5 + 60 * 4) / 9 = 640 / 9. The sixth score of 1000 must have no effect, and no
    // scores at all give 0.
    for (const Case& c :
         {Case{{80, 60}, 640.0 / 9.0}, Case{{50}, 50.0}, Case{{}, 0.0},
          Case{{90, 80, 70, 60, 50}, 1150.0 / 15.0}, Case{{10, 10, 10, 10, 10, 1000}, 10.0}}) {
        EXPECT_NEAR(coach_reputation(c.scores), c.reputation, 1e-9) << c.scores.size();
    }
}

TEST(Offers, reach_order_and_the_fired_fallback) {
    using V = std::vector<std::int64_t>;
    struct Case {
        const char* name;
        std::vector<OpenJob> jobs;
        double reputation;
        OfferPass pass;
        V offers;
    };
    // Jobs are an id and a prestige. At reputation 20 the reach is 25, below all four, so only the
    // fired pass offers anything. Its three weakest come in the reverse of the usual order, which
    // puts id 9 before id 4 at equal prestige. At 50 the reach is exactly 55, so both of those
    // count.
    const std::vector<OpenJob> ladder = {{1, 70}, {4, 55}, {9, 55}, {2, 30}};
    const Case cases[] = {
        {"within reputation + 5, line included",
         {{1, 60}, {2, 61}, {3, 40}},
         55,
         OfferPass::Ordinary,
         V{1, 3}},
        {"most prestigious first, equal prestige lower id first", ladder, 70, OfferPass::Ordinary,
         V{1, 4, 9, 2}},
        {"a fired coach reaching none gets the three weakest", ladder, 20, OfferPass::Fired,
         V{2, 9, 4}},
        {"a kept coach reaching none gets nothing", ladder, 20, OfferPass::Ordinary, V{}},
        {"a fired coach reaching some gets only those", ladder, 50, OfferPass::Fired, V{4, 9, 2}},
        {"fewer than three jobs", {{5, 80}, {3, 90}}, 0, OfferPass::Fired, V{5, 3}},
        {"no job at all", {}, 0, OfferPass::Fired, V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_offers(c.jobs, c.reputation, c.pass), c.offers) << c.name;
}

TEST(NewHeadCoach, same_key_same_coach_and_the_year_is_part_of_the_key) {
    const NewHeadCoach a = generate_head_coach(world(), 42, 2031, 17, 60);
    const NewHeadCoach b = generate_head_coach(world(), 42, 2031, 17, 60);
    EXPECT_EQ(a.first_name, b.first_name);
    EXPECT_EQ(a.last_name, b.last_name);
    EXPECT_EQ(std::tie(a.recruiting, a.scouting, a.development, a.salary),
              std::tie(b.recruiting, b.scouting, b.development, b.salary));
    EXPECT_EQ(a.hired_year, 2032);
    EXPECT_EQ(a.hire_prestige, 60);

    int same = 0;
    // Only the year differs within a pair, so a full match would mean the year was left out of the
    // key. Surname, recruiting and scouting must all agree to count, as one of them alone can
    // repeat by chance.
    for (std::int64_t year = 2031; year < 2041; ++year) {
        const NewHeadCoach later = generate_head_coach(world(), 42, year + 1, 17, 60);
        const NewHeadCoach now = generate_head_coach(world(), 42, year, 17, 60);
        same += now.last_name == later.last_name && now.recruiting == later.recruiting &&
                now.scouting == later.scouting;
    }
    EXPECT_EQ(same, 0);
}

TEST(NewHeadCoach, ratings_centre_on_the_programs_prestige_and_pay_a_head_coach) {
    struct Case {
        std::int64_t prestige;
        double quality;
    };
    // The expected centres lie on 35 + 0.3 * prestige, so 99 gives 35 + 29.7 = 64.7. Each is
    // compared with the mean of 6000 ratings, three from each of 2000 coaches.
    for (const Case& c : {Case{0, 35.0}, Case{50, 50.0}, Case{99, 64.7}}) {
        double sum = 0;
        constexpr int kCoaches = 2000;
        for (std::int64_t program = 1; program <= kCoaches; ++program) {
            const NewHeadCoach h = generate_head_coach(world(), 5, 2030, program, c.prestige);
            for (std::int32_t r : {h.recruiting, h.scouting, h.development}) {
                ASSERT_GE(r, 1);
                ASSERT_LE(r, 99);
            }
            sum += h.recruiting + h.scouting + h.development;
            // Dividing by 3.0 keeps the fraction; a whole-number mean could give a different
            // salary.
            const double mean = (h.recruiting + h.scouting + h.development) / 3.0;
            ASSERT_EQ(h.salary, coach_salary(mean, CoachRole::Head));
            ASSERT_FALSE(h.first_name.empty());
            ASSERT_FALSE(h.last_name.empty());
        }
        EXPECT_NEAR(sum / (3.0 * kCoaches), c.quality, 0.6) << c.prestige;
    }
}

TEST(NewHeadCoach, first_names_come_from_the_coaches_table) {
    const auto& coaches = world().coach_first_names.entries;
    const auto& players = world().first_names.entries;
    int only_players = 0;
    for (std::int64_t program = 1; program <= 300; ++program) {
        const NewHeadCoach h = generate_head_coach(world(), 8, 2030, program, 50);
        const bool coach_name = std::ranges::find(coaches, h.first_name) != coaches.end();
        EXPECT_TRUE(coach_name) << h.first_name;
        // A name may stand in both tables, so this counts just those found among the players
        // alone, which tells a draw from the wrong table apart from a name found in neither.
        only_players += !coach_name && std::ranges::find(players, h.first_name) != players.end();
    }
    EXPECT_EQ(only_players, 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
