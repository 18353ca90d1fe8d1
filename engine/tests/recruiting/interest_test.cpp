// A recruit's baseline interest in a program, the win chance and the
// computer staff's choice of targets and of the coach for each pitch.
#include "engine/recruiting/interest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5eed;

// The common recruit; tests copy him and change just the fields under study, so a differing part
// can be traced to that change.
InterestRecruit shortstop() {
    InterestRecruit r;
    r.id = 7;
    r.home_state = "TX";
    r.home_lat = 30.0;
    r.home_lon = -97.0;
    r.ovr = 50;
    r.stars = 3;
    r.position = Position::Short;
    return r;
}

InterestProgram campus(const RosterOveralls& roster) {
    InterestProgram p;
    p.id = 3;
    p.state = "TX";
    p.prestige = 60;
    p.lat = 30.5;
    p.lon = -97.5;
    // The program stores a pointer, not a copy, so the roster passed in must outlive every use of
    // the returned program.
    p.roster_overalls = &roster;
    p.clubhouse = 2;
    return p;
}

TEST(InterestParts, worked_example_in_and_out_of_the_home_state) {
    RosterOveralls roster;
    roster[index_of(Position::Short)] = {55, 50, 40};
    const InterestRecruit recruit = shortstop();
    const InterestProgram program = campus(roster);

    EXPECT_NEAR(recruit_miles(30.0, -97.0, 30.5, -97.5), 45.65, 0.01);
    // Prestige is 60 x (0.25 + 3 x 0.1) = 33. Location is 30 x exp(-45.65 / 400), about 26.8,
    // rounded to 27, plus 5 for the home state. Two shortstops are at or above 50, so playing time
    // is 25 halved twice, 6.25, rounded to 6. Facilities are 3 x 2.
    const InterestParts near = interest_parts(kSeed, recruit, program);
    EXPECT_EQ(near.prestige, 33);
    EXPECT_EQ(near.location, 32);
    EXPECT_EQ(near.playing_time, 6);
    EXPECT_EQ(near.facilities, 6);
    EXPECT_GE(near.fit, 0);
    // Fit comes from the seed, so the example gives its range instead of a number.
    EXPECT_LE(near.fit, 10);

    // Across the country in another state the distance part is gone.
    InterestRecruit farther = recruit;
    farther.home_state = "NY";
    farther.home_lat = 40.7;
    farther.home_lon = -74.0;
    const double miles = recruit_miles(farther.home_lat, farther.home_lon, 30.5, -97.5);
    EXPECT_GT(miles, 1300.0);
    // Past 1300 miles 30 x exp(-3.25) is already down to about 1.2, and no home bonus is added, so
    // the expected value is computed from the measured distance.
    EXPECT_EQ(interest_parts(kSeed, farther, program).location,
              static_cast<std::int32_t>(std::round(30.0 * std::exp(miles / -400.0))));
    InterestRecruit coast = recruit;
    coast.home_state = "WA";
    coast.home_lat = 47.6;
    coast.home_lon = -122.3;
    // The share rounds to 0 once it is under 0.5, which happens beyond about 1638 miles (400 x ln
    // 60).
    EXPECT_EQ(interest_parts(kSeed, coast, program).location, 0);
    // Only the distance changed: the seeded fit belongs to the pair alone.
    EXPECT_EQ(interest_parts(kSeed, coast, program).fit, near.fit);
}

TEST(InterestParts, playing_time_by_depth_chart_slot) {
    struct Case {
        std::string name;
        Position position;
        std::vector<std::int32_t> depth;  // best first
        std::int32_t ovr;
        std::int32_t expected;
    };
    // A recruit slots in below everyone rated at or above him. A starting slot is worth 25, and
    // each place below the last starter halves that before rounding: 12.5 to 13, 6.25 to 6, 3.1 to
    // 3, 1.6 to 2, 0.8 to 1, 0.4 to 0. The cases imply one starter at C and Left, four at SP and
    // five at RP.
    const Case cases[] = {
        {"nobody at his position", Position::C, {}, 40, 25},
        {"two better catchers", Position::C, {60, 55}, 50, 6},
        {"equal to the best goes below him", Position::C, {50}, 50, 13},
        {"better than everyone", Position::C, {49, 45}, 50, 25},
        {"fourth starter", Position::SP, {70, 65, 60}, 50, 25},
        {"first below the rotation", Position::SP, {70, 65, 60, 55}, 50, 13},
        {"fifth reliever", Position::RP, {70, 65, 60, 55}, 50, 25},
        {"sixth reliever", Position::RP, {70, 65, 60, 55, 51}, 50, 13},
        {"third below the starter", Position::Left, {80, 79, 78}, 50, 3},
        {"fourth below the starter", Position::Left, {80, 79, 78, 77}, 50, 2},
        {"fifth below the starter", Position::Left, {80, 79, 78, 77, 76}, 50, 1},
        {"sixth below the starter", Position::Left, {80, 79, 78, 77, 76, 75}, 50, 0},
    };
    for (const Case& c : cases) {
        RosterOveralls roster;
        // The other positions stay empty, so a lookup at the wrong position would give 25 and show
        // up in the lower-valued cases.
        roster[index_of(c.position)] = c.depth;
        InterestRecruit r = shortstop();
        r.position = c.position;
        r.ovr = c.ovr;
        EXPECT_EQ(interest_parts(kSeed, r, campus(roster)).playing_time, c.expected) << c.name;
    }
    // The temporary roster is gone after this statement, so the pointer must be replaced before
    // the program is used. A null roster counts as an empty depth chart and gives the full 25.
    InterestProgram empty = campus(RosterOveralls{});
    empty.roster_overalls = nullptr;
    EXPECT_EQ(interest_parts(kSeed, shortstop(), empty).playing_time, 25);
}

TEST(InterestParts, next_door_in_the_home_state_and_the_clubhouse_cap) {
    const RosterOveralls roster;
    InterestProgram program = campus(roster);
    // These are the recruit's own coordinates: distance 0 makes the distance share its full 30,
    // and the home state adds 5.
    program.lat = 30.0;
    program.lon = -97.0;
    const struct {
        std::uint8_t clubhouse;
        std::int32_t facilities;
    } clubhouses[] = {{0, 0}, {1, 3}, {5, 15}, {7, 15}, {255, 15}};
    // Facilities are worth 3 per clubhouse level and stop growing at level 5, so 7 and even the
    // largest byte value, 255, still give 15.
    for (const auto& c : clubhouses) {
        program.clubhouse = c.clubhouse;
        const InterestParts parts = interest_parts(kSeed, shortstop(), program);
        EXPECT_EQ(parts.location, 35);
        // The conversion to int makes the message print a number; a std::uint8_t would be streamed
        // as a character.
        EXPECT_EQ(parts.facilities, c.facilities) << int{c.clubhouse};
    }
    // Next door but across a state line: no home bonus.
    program.state = "OK";
    EXPECT_EQ(interest_parts(kSeed, shortstop(), program).location, 30);
}

TEST(InterestParts, prestige_share_grows_with_stars) {
    const RosterOveralls roster;
    InterestProgram program = campus(roster);
    program.prestige = 99;
    // The products before rounding are 34.65, 44.55, 54.45, 64.35 and 74.25, so both rounding
    // directions are covered.
    const std::int32_t expected[] = {35, 45, 54, 64, 74};  // 0.35 .. 0.75 of 99
    for (std::uint8_t stars = 1; stars <= 5; ++stars) {
        InterestRecruit r = shortstop();
        r.stars = stars;
        EXPECT_EQ(interest_parts(kSeed, r, program).prestige, expected[stars - 1]) << int{stars};
    }
}

// The row function must agree with the single-pair function for every program, including inputs
// outside the usual ranges, because the two are separate ways to the same totals.
TEST(InterestParts, a_whole_row_matches_the_parts_one_by_one) {
    RosterOveralls roster;
    roster[index_of(Position::Short)] = {70, 60, 50, 45};
    std::vector<InterestProgram> programs;
    // Values above 99 and below 0 are not clamped: -3 at three stars gives -1.65, which rounds to
    // -2.
    const std::int64_t prestiges[] = {0, 37, 99, 100, 250, -3};
    for (std::size_t i = 0; i < std::size(prestiges); ++i) {
        InterestProgram p = campus(roster);
        p.id = static_cast<std::int64_t>(10 + i);
        p.prestige = prestiges[i];
        // Moves each program from the far southwest toward the northeast, up to latitude 45 and
        // longitude -75, so the location parts differ along the row.
        p.lat = 25.0 + 4.0 * static_cast<double>(i);
        p.lon = -120.0 + 9.0 * static_cast<double>(i);
        p.clubhouse = static_cast<std::uint8_t>(i);
        programs.push_back(p);
    }
    for (std::uint8_t stars :
         {std::uint8_t{0}, std::uint8_t{3}, std::uint8_t{5}, std::uint8_t{9}}) {
        InterestRecruit r = shortstop();
        r.stars = stars;
        std::vector<std::int32_t> locations;
        // Locations are worked out beforehand and handed over as an array, so entry i must belong
        // to program i.
        for (const InterestProgram& p : programs)
            locations.push_back(location_part(r, p));
        // The output must already have one slot per program; results are written in place, in
        // program order.
        std::vector<std::int32_t> row(programs.size());
        interest_row(kSeed, r, programs, locations, row);
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const InterestParts one = interest_parts(kSeed, r, programs[i]);
            EXPECT_EQ(row[i], one.total()) << i;
            // Stars aren't clamped here either: 0 gives a factor of 0.25 and 9 gives 1.15. The
            // expectation repeats the formula because the inputs form a grid.
            EXPECT_EQ(one.prestige, static_cast<std::int32_t>(std::round(
                                        static_cast<double>(prestiges[i]) * (stars * 0.1 + 0.25))))
                << prestiges[i] << " " << int{stars};
        }
    }
}

TEST(InterestParts, fit_is_fixed_by_seed_and_pair_and_spans_zero_to_ten) {
    const RosterOveralls roster;
    std::set<std::int32_t> seen;
    for (std::int64_t id = 1; id <= 400; ++id) {
        InterestRecruit r = shortstop();
        r.id = id;
        const std::int32_t fit = interest_parts(kSeed, r, campus(roster)).fit;
        // A fresh program with the same id gives the same fit, so the value can be recomputed
        // whenever needed instead of being stored.
        EXPECT_EQ(fit, interest_parts(kSeed, r, campus(roster)).fit);
        seen.insert(fit);
    }
    // Demands every value from 0 to 10, both ends included, and nothing outside. With a fixed
    // seed, whether 400 ids cover them doesn't vary between runs.
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Another save draws other fits for the same pairs.
    int differ = 0;
    for (std::int64_t id = 1; id <= 50; ++id) {
        InterestRecruit r = shortstop();
        r.id = id;
        differ += interest_parts(kSeed, r, campus(roster)).fit !=
                  interest_parts(kSeed + 1, r, campus(roster)).fit;
    }
    // Some pairs will draw the same fit under both seeds, since there are just eleven values; more
    // than half must change.
    EXPECT_GT(differ, 25);
}

TEST(WinChance, even_races_and_leads) {
    // Equal interest makes the exponent 0, and 1 / (1 + 1) is exactly one half, so exact
    // comparison works whatever the weeks left.
    for (std::uint32_t weeks : {0u, 1u, 3u})
        EXPECT_EQ(win_chance(40, 40, weeks, 10.0), 0.5);
    // The chance is a logistic curve of 1.7 x lead / scale, where scale is weeks left times
    // typical gain, held to at least 1. Here the lead is 10 and the scale 3 x 10, which gives the
    // exponent 17 / 30.
    EXPECT_NEAR(win_chance(50, 40, 3, 10.0), 1.0 / (1.0 + std::exp(-17.0 / 30.0)), 1e-15);
    EXPECT_NEAR(win_chance(50, 40, 3, 10.0), 0.638, 0.001);
    // A lead as large as the scale: about 0.85; the same deficit about 0.15.
    EXPECT_NEAR(win_chance(70, 40, 3, 10.0), 0.846, 0.001);
    EXPECT_NEAR(win_chance(40, 70, 3, 10.0), 0.154, 0.001);
    // No weeks left: a near step at equal interest.
    EXPECT_GT(win_chance(43, 40, 0, 10.0), 0.99);
    // With 0 weeks the scale falls back to 1, so a lead of 3 gives an exponent of 5.1 and a chance
    // of about 0.994; a deficit of 3 mirrors it at about 0.006.
    EXPECT_LT(win_chance(37, 40, 0, 10.0), 0.01);
    // A tiny typical gain never shrinks the scale below 1.
    EXPECT_EQ(win_chance(41, 40, 3, 0.01), win_chance(41, 40, 0, 10.0));
}

AiCandidate candidate(std::int64_t id, double value, std::int32_t own, std::int32_t rival,
                      std::uint8_t stars = 3) {
    // Filled by position, so this order must follow the field order of AiCandidate; own and rival
    // have the same type and a swap would compile.
    return {id, value, own, rival, stars};
}

TEST(ChooseTargets, wanted_count_kept_races_and_the_chance_floor) {
    const AiWeights w;
    // Weeks left 3, typical gain 10: scale 30. own - rival of -30 is about 0.15.
    const std::vector<AiCandidate> pool = {
        candidate(1, 1.0, 40, 40),  // 0.5
        candidate(2, 1.0, 40, 70),  // 0.15: never a target
        candidate(3, 2.0, 40, 40),  // 0.5, worth twice as much
        candidate(4, 1.0, 60, 40),  // 0.76
        candidate(5, 1.0, 40, 40),  // ties with 1: lower id first
        candidate(6, 1.0, 40, 40), candidate(7, 1.0, 40, 40), candidate(8, 1.0, 40, 40),
    };
    struct Case {
        std::string name;
        std::vector<std::int64_t> pursued;
        std::uint32_t open;
        std::vector<std::int64_t> expected;
    };
    // The wanted number is twice the open spots, and kept races count toward it. With {8} pursued
    // and 2 spots, three others join; with {8, 7, 6} and 1 spot, all three stay although two are
    // wanted. Kept races follow pool order, not the order of the pursued list. Candidate 4
    // precedes 3 even though value times chance would be 0.76 against 1.0, so chance weighs more
    // than in a plain product.
    const Case cases[] = {
        {"three spots want six", {}, 3, {4, 3, 1, 5, 6, 7}},
        {"one spot wants two", {}, 1, {4, 3}},
        {"kept come first in candidate order", {5, 1}, 1, {1, 5}},
        {"kept are never cut", {8, 7, 6}, 1, {6, 7, 8}},
        {"kept then the best others", {8}, 2, {8, 4, 3, 1}},
        {"a lost race is dropped even when pursued", {2}, 1, {4, 3}},
        {"no spots: only the kept races", {6, 2}, 0, {6}},
        {"no spots and nothing kept", {}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_targets(c.pursued, pool, c.open, 3, 10.0, w), c.expected) << c.name;
}

TEST(AssignPitches, best_targets_to_best_recruiters) {
    const AiWeights w;
    // Five-star at 0.5 with value 1 (6.5 x 0.25) beats a one-star with value 6.
    const std::vector<AiCandidate> pool = {
        candidate(10, 6.0, 40, 40, 1), candidate(11, 1.0, 40, 40, 5), candidate(12, 1.0, 40, 40, 3),
        candidate(13, 1.0, 40, 40, 3), candidate(14, 1.0, 40, 40, 2), candidate(15, 1.0, 40, 40, 1),
    };
    // Id 99 has no candidate in the pool and must be passed over without using up a pitch.
    const std::vector<std::int64_t> targets = {10, 11, 12, 13, 14, 15, 99};
    // Each slot is coach id, recruiting rating and pitches left. The better coach is listed
    // second, so input order would give the wrong pairs.
    const std::vector<CoachSlot> staff = {{2, 60, 2}, {1, 80, 3}};
    const auto pairs = assign_pitches(targets, pool, staff, 3, 10.0, w);
    // Coach 1 uses his three pitches on the top three targets before coach 2 starts. Five pitches
    // meet six known targets, so 15, the least valuable, goes without. Targets 12 and 13 are equal
    // and go by id.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {11, 1}, {10, 1}, {12, 1}, {13, 2}, {14, 2}};
    EXPECT_EQ(pairs, expected);

    // A coach with no pitch left gets nothing, even as the best recruiter;
    // equal ratings go to the lower coach id.
    const std::vector<CoachSlot> tired = {{5, 90, 0}, {9, 50, 1}, {8, 50, 1}};
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected_tired = {{11, 8}, {10, 9}};
    EXPECT_EQ(assign_pitches(targets, pool, tired, 3, 10.0, w), expected_tired);

    // Only the targets are pitched, and races already decided rank last.
    const std::vector<AiCandidate> decided = {
        candidate(20, 1.0, 90, 40), candidate(21, 1.0, 45, 40), candidate(22, 1.0, 40, 40)};
    // Candidate 22 has an even race but isn't a target, so he must not appear in the result.
    const std::vector<std::int64_t> some = {20, 21};
    // The lead of 50 gives 20 a chance of about 0.94, while 21 stands near 0.57. A pitch matters
    // more in the open race, so 21 goes first; coach 1 has pitches enough for both.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected_decided = {{21, 1}, {20, 1}};
    EXPECT_EQ(assign_pitches(some, decided, staff, 3, 10.0, w), expected_decided);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
