// Signing day's pure choices on hand-made worlds: the order of a recruit's
// programs, the room each program opens with, the computer's signings, the
// lines the screens show and the order of the report's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "engine/recruiting/calendar.hpp"
#include "engine/rng.hpp"
#include "engine/world/generation.hpp"
#include "recruiting/signing/signing.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The worlds' game.seed and jitter() below share this value, so the draws the tests work out are
// the ones race_key makes. Changing it in one place alone would break every search for ids by
// jitter.
constexpr std::uint64_t kSeed = 0x516e;

// A program with no returning players, so its opening room equals its limit until a test fills
// roster_overalls.
RecruitingProgram program(std::int64_t id, std::int64_t prestige = 50, std::int64_t limit = 34) {
    RecruitingProgram p;
    p.id = id;
    p.school = "School " + std::to_string(id);
    p.prestige = prestige;
    p.roster_limit = limit;
    p.colors = {"#000000", "#ffffff"};
    return p;
}

// Sets only what the plan and the race key need here; the remaining fields keep their defaults, so
// two recruits differ by id, position and stars alone.
ClassRecruit recruit(std::int64_t id, Position position, std::uint8_t stars) {
    ClassRecruit r;
    r.id = id;
    r.position = position;
    r.stars = stars;
    return r;
}

// The tie-breaking part of a race key, worked out apart from the code under test. It runs from 0
// to 999, and the order of the hashed inputs matters: recruit before program.
std::uint64_t jitter(std::int64_t recruit_id, std::int64_t program_id) {
    return seed_hash({kSeed, kSaltCommitment, key_input(recruit_id), key_input(program_id)}) % 1000;
}

TEST(RecruitPreferences, interest_first_then_jitter_then_the_lower_id) {
    RecruitingWorld world;
    world.game.seed = kSeed;
    world.recruits = {recruit(500, Position::C, 3)};
    // Two programs whose jitters for recruit 500 are equal.
    std::map<std::uint64_t, std::int64_t> seen;
    std::int64_t twin_a = 0, twin_b = 0;
    // A jitter has 1000 possible values, so among 1001 ids two must agree and the search ends well
    // before 2000. Emplace keeps the first id seen for a value, which makes twin_a the lower of
    // the pair.
    for (std::int64_t id = 1; id < 2000 && twin_b == 0; ++id) {
        const auto [it, fresh] = seen.emplace(jitter(500, id), id);
        if (!fresh) {
            twin_a = it->second;
            twin_b = id;
        }
    }
    ASSERT_NE(twin_b, 0);
    // Programs x and y share an interest; z has one more whatever its jitter.
    std::int64_t x = 0, y = 0;
    // The higher id y gets the higher jitter. If ids were compared before jitters, x would come
    // first and the expected order would fail.
    for (std::int64_t id = 3000; y == 0; ++id) {
        if (jitter(500, id) < 100 && x == 0) x = id;
        if (jitter(500, id) > 900 && x != 0 && id > x) y = id;
    }
    std::int64_t z = 0;
    // z has both a higher id and a lower jitter than y, so only its interest can put it ahead. One
    // point is enough: 41 * 1000 + 0 is 41000, while y at 40 reaches 40999 at most.
    for (std::int64_t id = y + 1; z == 0; ++id)
        if (jitter(500, id) < 10) z = id;

    for (std::int64_t id : {twin_a, twin_b, x, y, z})
        world.programs.push_back(program(id));
    // Interest columns go by a program's place in the list, so the places must be settled before
    // the loop below fills them in.
    std::ranges::sort(world.programs, {}, &RecruitingProgram::id);
    // One row for the one recruit, one column per program. Programs x and y keep this 40.
    world.interest.assign(1, std::vector<std::int32_t>(world.programs.size(), 40));
    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        const std::int64_t id = world.programs[p].id;
        if (id == twin_a || id == twin_b) world.interest[0][p] = 60;
        if (id == z) world.interest[0][p] = 41;
    }
    // Dividing by 1000 drops the jitter and leaves the interest. Place 0 holds the lower twin
    // after the sort, hence 60.
    EXPECT_EQ(race_key(world, 0, 0) / 1000, 60);
    EXPECT_EQ(
        recruit_preferences(world, 0),
        (std::vector<std::int64_t>{std::min(twin_a, twin_b), std::max(twin_a, twin_b), z, y, x}));
}

// The order by race key down then id up, at the ends of the interest column
// and with ids past what a league numbers, where the fast path steps aside.
TEST(RecruitPreferences, race_key_order_at_extreme_interest_and_ids) {
    // A key at these ends is about 2147483647 * 1000, far past 32 bits, so an order worked out in
    // a narrower type would wrap and fail here.
    constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
    // Both extremes appear twice, at places 0 and 4 and at places 1 and 5, so jitter still has to
    // settle ties at the ends of the range.
    const std::vector<std::int32_t> interest = {kHigh, kLow, 0, -1, kHigh, kLow, 7};
    // The second set is not in ascending order, since 30 and 40 follow 4194303, and the last one
    // mixes a negative id with one wider than 32 bits. The answer must be the same kind of order
    // for each.
    const std::vector<std::vector<std::int64_t>> id_sets = {
        {1, 2, 3, 4, 5, 6, 7},
        {10, 20, 4194301, 4194302, 4194303, 30, 40},
        {1, 2, 3, 4194304, 5, 6, 7},
        {-5, 2, 3, 4, 5, 6, std::int64_t{1} << 40},
    };
    for (const auto& ids : id_sets) {
        RecruitingWorld world;
        world.game.seed = kSeed;
        world.recruits = {recruit(500, Position::C, 3)};
        for (std::int64_t id : ids)
            world.programs.push_back(program(id));
        world.interest = {interest};
        std::vector<std::pair<std::int64_t, std::int64_t>> keyed;
        // Negating the key lets one ascending sort of pairs give the highest key first and, for
        // equal keys, the lower id first. The key's range leaves ample room in 64 bits for the
        // change of sign.
        for (std::size_t p = 0; p < ids.size(); ++p)
            keyed.emplace_back(-race_key(world, 0, p), ids[p]);
        std::ranges::sort(keyed);
        std::vector<std::int64_t> expected;
        for (const auto& [key, id] : keyed)
            expected.push_back(id);
        EXPECT_EQ(recruit_preferences(world, 0), expected) << "first id " << ids.front();
    }
}

// The fast sorts keep the plain one's order: each recruit's list and the
// opening order signing day starts from give preferences_by_race_key's list
// wherever they apply, and step aside (the opening order comes back empty)
// where the world's places do not sort as its ids.
TEST(RecruitPreferences, the_fast_orders_are_the_plain_sort_by_race_key) {
    // One list of program ids and how widely interest is spread over it. The last field says
    // whether the opening order is expected to exist; the per-recruit lists must be right either
    // way.
    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;
        std::int32_t interest_span;  // 0: the extremes of the column
        bool fast;
    };
    // Ids 1, 4, 7 and so on up to 898. The gaps keep an id from matching its place, so code that
    // mixed up the two would be caught.
    std::vector<std::int64_t> league;
    for (std::int64_t id = 1; league.size() < 300; id += 3)
        league.push_back(id);
    // With 300 programs on five interest values, most comparisons fall to the jitter; with 400
    // values, interest decides far more of them. The third case shows that large and negative ids
    // are no obstacle to the opening order as long as they ascend, while the last two break strict
    // ascent.
    const Case cases[] = {
        {"a league, few interest values", league, 5, true},
        {"a league, many interest values", league, 400, true},
        {"extreme interest, ids past a league's",
         {-5, 2, 3, 4, 5, 6, std::int64_t{1} << 40},
         0,
         true},
        {"ids out of order", {10, 20, 4194301, 4194302, 30, 40}, 3, false},
        {"an id twice", {1, 2, 2, 3}, 3, false},
    };
    constexpr std::int32_t kExtremes[] = {std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min(), 0, -1};
    for (const Case& c : cases) {
        RecruitingWorld world;
        world.game.seed = kSeed;
        // Several recruits are needed because the opening order keeps their lists one after
        // another, and a wrong offset would show only past the first.
        for (std::int64_t r = 0; r < 25; ++r)
            world.recruits.push_back(recruit(900 + r, Position::C, 3));
        for (std::int64_t id : c.ids)
            world.programs.push_back(program(id));
        for (std::size_t r = 0; r < world.recruits.size(); ++r) {
            std::vector<std::int32_t> row;
            for (std::size_t p = 0; p < c.ids.size(); ++p) {
                // Drawn from the two places, so a failing case comes back the same on the next
                // run.
                const std::uint64_t draw = seed_hash({r, p});
                // The zero span is tested first because it would otherwise be a division by zero
                // in the remainder.
                row.push_back(c.interest_span == 0
                                  ? kExtremes[draw % 4]
                                  : static_cast<std::int32_t>(
                                        draw % static_cast<std::uint64_t>(c.interest_span)));
            }
            world.interest.push_back(std::move(row));
        }
        // For the cases marked not fast this comes back empty, so it cannot fit 25 recruits and
        // fits() answers false.
        const OpeningOrder opening = work_out_opening_order(world);
        EXPECT_EQ(opening.fits(world.recruits.size(), world.programs.size()), c.fast) << c.name;
        for (std::size_t r = 0; r < world.recruits.size(); ++r) {
            const std::vector<std::int64_t> plain = preferences_by_race_key(world, r);
            EXPECT_EQ(recruit_preferences(world, r), plain) << c.name << ", recruit " << r;
            // Without an opening order there are no places to read, and the loop below would run
            // past the end of an empty list.
            if (!c.fast) continue;
            std::vector<std::int64_t> kept;
            // The places lie in one flat list, a stretch of one entry per program for each
            // recruit. In a league of 300, recruit 2 owns entries 600 to 899. An entry is an index
            // into world.programs, so it is turned into an id before comparing.
            for (std::size_t i = r * c.ids.size(); i < (r + 1) * c.ids.size(); ++i)
                kept.push_back(world.programs[opening.places[i]].id);
            EXPECT_EQ(kept, plain) << c.name << ", recruit " << r;
        }
    }
}

TEST(OpeningSpots, the_limit_less_returning_players_never_below_zero) {
    RecruitingProgram p = program(1, 50, 5);
    EXPECT_EQ(opening_spots(p), 5u);
    // Two catchers and one reliever make three returning players: 5 - 3 leaves 2.
    p.roster_overalls[index_of(Position::C)] = {50, 40};
    p.roster_overalls[index_of(Position::RP)] = {45};
    EXPECT_EQ(opening_spots(p), 2u);
    // Three players against a limit of 2 would give -1, which an unsigned count would turn into a
    // huge number of spots; the answer has to stop at 0.
    p.roster_limit = 2;
    EXPECT_EQ(opening_spots(p), 0u);
}

// One program with an empty roster and seven recruits of one to five stars. The index maps a
// recruit's id to his place in world.recruits, so a test that changed the recruits would have to
// rebuild it.
struct PlanFixture {
    RecruitingWorld world;
    std::map<std::int64_t, std::size_t> index;

    explicit PlanFixture(std::int64_t prestige) {
        world.programs = {program(1, prestige)};
        // Catchers 11 and 17 share a position, as do relievers 14 and 16, which lets the tests see
        // how one signing or a full group affects the other.
        world.recruits = {recruit(11, Position::C, 1),      recruit(12, Position::Short, 2),
                          recruit(13, Position::SP, 3),     recruit(14, Position::RP, 4),
                          recruit(15, Position::Center, 5), recruit(16, Position::RP, 5),
                          recruit(17, Position::C, 4)};
        for (std::size_t i = 0; i < world.recruits.size(); ++i)
            index[world.recruits[i].id] = i;
    }
    // Offers the program all seven recruits as led, in id order, so whatever is left out was
    // dropped by the plan itself. The result is in the order of choice.
    std::vector<std::int64_t> plan(std::uint32_t slots, std::uint32_t wave,
                                   const PositionTally& committed = {}) {
        std::vector<std::int64_t> led;
        for (const ClassRecruit& r : world.recruits)
            led.push_back(r.id);
        return plan_signings(world, index, 1, led, committed, slots, wave);
    }
};

// Seven slots for seven recruits, so only the floor can drop anyone. The lowest stars taken go
// from 1 to 2 at prestige 30, to 3 at 60 and to 4 at 90. Prestige 150 still takes four-stars and
// -5 still takes the one-star, so the floor stays within 1 to 4. By wave 3 it is gone, even at
// prestige 90.
TEST(PlanSignings, the_early_star_floor_by_prestige) {
    struct Case {
        std::int64_t prestige;
        std::uint32_t wave;
        std::set<std::int64_t> expected;  // of 7 slots
    };
    const Case cases[] = {
        {0, 1, {11, 12, 13, 14, 15, 16, 17}},
        {29, 2, {11, 12, 13, 14, 15, 16, 17}},
        {30, 1, {12, 13, 14, 15, 16, 17}},
        {59, 2, {12, 13, 14, 15, 16, 17}},
        {60, 1, {13, 14, 15, 16, 17}},
        {89, 1, {13, 14, 15, 16, 17}},
        {90, 1, {14, 15, 16, 17}},
        {90, 2, {14, 15, 16, 17}},
        {99, 1, {14, 15, 16, 17}},
        {150, 1, {14, 15, 16, 17}},
        {90, 3, {11, 12, 13, 14, 15, 16, 17}},
        {-5, 1, {11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        PlanFixture f(c.prestige);
        const auto chosen = f.plan(7, c.wave);
        // Compared as sets because this test is about who is taken; the order of choice has its
        // own test below.
        EXPECT_EQ(std::set<std::int64_t>(chosen.begin(), chosen.end()), c.expected)
            << c.prestige << " in wave " << c.wave;
    }
}

TEST(PlanSignings, best_fit_first_and_full_groups_take_only_five_stars) {
    PlanFixture f(0);
    // Empty roster: the pitchers' larger need puts the five-star reliever
    // first; each signing lowers his group's need for the next choice.
    EXPECT_EQ(f.plan(7, 3), (std::vector<std::int64_t>{16, 15, 14, 13, 17, 12, 11}));
    // Fewer slots cut the same list short: the first two choices do not change.
    EXPECT_EQ(f.plan(2, 3), (std::vector<std::int64_t>{16, 15}));
    EXPECT_TRUE(f.plan(0, 3).empty());

    // Every group already full: only five-stars, at half the group factor;
    // equal scores go to the lower id.
    PositionTally full{};
    // The roster is empty, so these commitments alone bring each position up to its target.
    for (int p = 0; p < kPositionCount; ++p)
        full[p] = kRosterTargets[p];
    EXPECT_EQ(f.plan(7, 3, full), (std::vector<std::int64_t>{15, 16}));

    // The catchers are full, the rest is not: neither catcher is signed.
    PositionTally catchers{};
    // Only the tally makes this group full. Recruit 17 was the fifth choice above with four stars,
    // yet he drops out along with 11, and the others keep their order.
    catchers[index_of(Position::C)] = 3;
    const auto chosen = f.plan(7, 3, catchers);
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{16, 15, 14, 13, 12}));
}

TEST(SigningLine, ahead_cut_to_three_with_place_and_next) {
    const std::vector<RecruitingProgram> programs = {program(1), program(2), program(3), program(4),
                                                     program(5), program(6), program(7)};
    // Programs 6 and 7 have no entry, so that a missing count can be told from a stored one.
    const std::map<std::int64_t, std::uint32_t> open = {{1, 2}, {2, 1}, {3, 4}, {4, 1}, {5, 3}};
    // Five programs ahead, program 6 next and one out. The place counts all five, giving 6, though
    // only the first three are kept to show.
    const SigningLine five = signing_line({{1, 2, 3, 4, 5}, 6, 1}, programs, open);
    EXPECT_EQ(five.place, 6u);
    EXPECT_EQ(five.out, 1u);
    ASSERT_EQ(five.ahead.size(), 3u);
    EXPECT_EQ(five.ahead[0].school, "School 1");
    EXPECT_EQ(five.ahead[2].open, 4u);
    ASSERT_TRUE(five.next.has_value());
    EXPECT_EQ(five.next->school, "School 6");
    EXPECT_EQ(five.next->open, 0u);  // no entry in the state

    // Nobody ahead means first place, and no next program leaves the field empty, which the JSON
    // writes as null instead of leaving the key out.
    const SigningLine leads = signing_line({{}, std::nullopt, 0}, programs, open);
    EXPECT_EQ(leads.place, 1u);
    EXPECT_TRUE(leads.ahead.empty());
    EXPECT_FALSE(leads.next.has_value());
    EXPECT_EQ(json::write(signing_line_json(leads)),
              R"({"place":1,"out":0,"ahead":[],"next":null})");
}

TEST(SigningMoves, stars_then_the_place_after) {
    auto move = [](std::int64_t id, std::uint8_t stars, std::uint64_t place) {
        SigningMove m;
        m.recruit_id = id;
        m.stars = stars;
        m.after.place = place;
        return m;
    };
    // Recruit 3 goes first on five stars despite place 9, and recruit 5 goes last on three stars
    // despite place 1. Among the four-stars, place 1 beats place 2, and recruits 2 and 4, equal on
    // both, stay in the order they came in.
    std::vector<SigningMove> moves = {move(1, 4, 2), move(2, 4, 1), move(3, 5, 9), move(4, 4, 1),
                                      move(5, 3, 1)};
    sort_signing_moves(moves);
    std::vector<std::int64_t> ids;
    for (const auto& m : moves)
        ids.push_back(m.recruit_id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 2, 4, 1, 5}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
