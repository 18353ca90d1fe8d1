/*
 * Puts the staff's in-game decisions to the test: when a pitcher comes out, who relieves him, who
 * is replaced in the field and who is sent up to pinch-hit. In every game here the away side bats,
 * so the home side supplies the pitching and fielding cases and the away side the pinch hitters. A
 * test shapes rosters and ratings on the teams, sets inning and score through at_bat, writes
 * counters straight into the game state, then compares the optional answer. Many table rows come
 * in pairs that sit on either side of a limit, so a shifted limit fails by name. The
 * before_plate_appearance test checks the decisions together, through the substitutions they leave
 * in the game.
 */
#include "engine/sim/ingame_manager.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/game_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using testing::TestGame;

// The value is stored as given, with no rounding or clamping, which lets the tests below place a
// rating a tiny fraction above or below a limit.
void set_rating(Hitter& h, HitterRating r, double v) {
    h.ratings[static_cast<std::size_t>(r)] = v;
}

// ---- Pitching changes ----

// The home starter on the mound in the top half, as the examples describe him.
void starter_at(TestGame& t, std::uint8_t inning, std::uint32_t away_runs, std::uint32_t home_runs,
                std::uint32_t pitches, std::uint32_t charged, std::uint32_t limit = 100) {
    t.at_bat(kAway, inning, away_runs, home_runs);
    // A reference into the game's own record, so the writes below are what the decision reads.
    // Runs charged are set apart from the score: a row may show two away runs and charge him with
    // just one.
    PitcherStint& s = current_stint(t.game.sides[kHome]);
    // With the default limit of 100, the pitch counts in the rows can be read as percentages of
    // his limit.
    s.limit = limit;
    s.line.pitches = pitches;
    s.line.r = charged;
}

TEST(PitchingChange, starter_examples) {
    struct Row {
        const char* name;
        std::uint8_t inning;
        std::uint32_t away_runs, home_runs, pitches, charged;
        HalfOpening opening;
        bool change;
    };
    // The rows bracket each rule. Tiredness counts from 90% of the limit at an opening but from
    // 100% in mid-inning. Seven charged runs are enough at 20 pitches, while five or six also need
    // half the limit: 49 pitches keeps him, 50 does not. In the ninth, 70 pitches is far from
    // tired, so those rows turn on the closer rule: the lead, the runs charged and the opening.
    const Row rows[] = {
        {"90 of 100 at the start of an inning", 5, 2, 2, 90, 2, HalfOpening::Yes, true},
        {"89 of 100 at the start of an inning", 5, 2, 2, 89, 2, HalfOpening::Yes, false},
        {"99 of 100 in the middle of an inning", 5, 2, 2, 99, 2, HalfOpening::No, false},
        {"100 of 100 in the middle of an inning", 5, 2, 2, 100, 2, HalfOpening::No, true},
        {"seven runs charged, early and fresh", 2, 7, 0, 20, 7, HalfOpening::No, true},
        {"five runs, under half his limit", 3, 5, 0, 49, 5, HalfOpening::No, false},
        {"five runs, half his limit", 3, 5, 0, 50, 5, HalfOpening::No, true},
        {"six runs, half his limit", 3, 6, 0, 50, 6, HalfOpening::No, true},
        {"top 9th, 2-1, cruising at 70 with 1 run", 9, 1, 2, 70, 1, HalfOpening::Yes, false},
        {"top 9th, 2-1, 70 pitches and 2 runs", 9, 1, 2, 70, 2, HalfOpening::Yes, true},
        {"top 9th, tied, 2 runs: the closer", 9, 2, 2, 70, 2, HalfOpening::Yes, true},
        {"top 9th, up 4: no closer", 9, 0, 4, 70, 2, HalfOpening::Yes, false},
        {"top 9th, the closer rule waits for the inning", 9, 1, 2, 70, 2, HalfOpening::No, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        starter_at(t, r.inning, r.away_runs, r.home_runs, r.pitches, r.charged);
        // Whether a change is due is all that is compared here; which reliever is named is left to
        // the tests that follow.
        EXPECT_EQ(pitching_change_due(t.game, r.opening).has_value(), r.change) << r.name;
    }
}

TEST(PitchingChange, the_closer_comes_in_only_when_rested_and_unused) {
    TestGame t;
    // The same state as the starter row with 70 pitches and 2 runs, where nothing but the closer
    // rule asks for a change. Bullpen position 0 is the closer.
    starter_at(t, 9, 1, 2, 70, 2);
    EXPECT_EQ(pitching_change_due(t.game, HalfOpening::Yes), std::optional<std::size_t>(0));

    // Two other relievers are still available, yet no change follows: this rule brings in the
    // closer or nobody, and does not fall back on the next arm.
    t.home.bullpen[0].readiness.relief_available = false;
    EXPECT_EQ(pitching_change_due(t.game, HalfOpening::Yes), std::nullopt);
}

TEST(PitchingChange, a_reliever_gives_way_after_two_innings_unless_late_and_close) {
    struct Row {
        const char* name;
        std::uint8_t inning;
        std::uint32_t away_runs, home_runs, outs;
        std::size_t pen_spot;
        bool change;
    };
    // Six outs are two full innings. Late and close, the answer hangs on whether an arm ahead of
    // him in the pen is still free: from position 3 he gives way, from position 1 with position 0
    // used he stays. Leading by 6 in the 8th is not close, so the same man at position 1 comes
    // out.
    const Row rows[] = {
        {"six outs, fifth inning", 5, 3, 1, 6, 3, true},
        {"five outs, fifth inning", 5, 3, 1, 5, 3, false},
        {"six outs, late and close, an earlier arm rested", 7, 1, 2, 6, 3, true},
        {"six outs, late and close, he is the earliest left", 7, 1, 2, 6, 1, false},
        {"two outs, late and close", 7, 1, 2, 2, 3, false},
        {"six outs, 8th, up by 6", 8, 0, 6, 6, 1, true},
    };
    for (const Row& r : rows) {
        TestGame t;
        // The pen is filled up to five with copies of its first arm so that position 3 exists. The
        // used flags run parallel to the pen and must have the same length.
        t.home.bullpen.resize(5, t.home.bullpen[0]);
        t.game.sides[kHome].bullpen_used.assign(5, false);
        t.at_bat(kAway, r.inning, r.away_runs, r.home_runs);
        // Everybody up to and including his spot has pitched already, except
        // the spots after position 1 in the late-and-close rows.
        for (std::size_t k = 0; k <= r.pen_spot; ++k)
            t.game.sides[kHome].bullpen_used[k] = k == r.pen_spot;
        change_pitcher(t.game, kHome, r.pen_spot);
        // Takes away the one arm ahead of position 1. In the rows for position 3 the earlier arms
        // stay unused, and that is the difference between the two late-and-close cases with six
        // outs.
        if (r.pen_spot == 1) t.game.sides[kHome].bullpen_used[0] = true;
        // Must follow change_pitcher: before it, the current stint is still the starter's and the
        // outs would be credited to him.
        current_stint(t.game.sides[kHome]).line.outs = r.outs;
        EXPECT_EQ(pitching_change_due(t.game, HalfOpening::Yes).has_value(), r.change) << r.name;
    }
}

TEST(PitchingChange, a_reliever_charged_with_four_comes_out_mid_inning) {
    TestGame t;
    t.at_bat(kAway, 4, 6, 1);
    change_pitcher(t.game, kHome, 2);
    // Three charged runs keep him and the fourth takes him out, well below the seven a fresh
    // starter is allowed. Asking in mid-inning keeps the opening rules out of the result.
    current_stint(t.game.sides[kHome]).line.r = 3;
    EXPECT_FALSE(pitching_change_due(t.game, HalfOpening::No));
    current_stint(t.game.sides[kHome]).line.r = 4;
    EXPECT_TRUE(pitching_change_due(t.game, HalfOpening::No));
}

TEST(PitchingChange, a_side_out_of_relievers_keeps_its_pitcher) {
    TestGame t;
    t.at_bat(kAway, 4, 12, 0);
    // Three changes use up the fixture's whole pen, leaving the last of the three on the mound.
    for (std::size_t k = 0; k < 3; ++k)
        change_pitcher(t.game, kHome, k);
    // Nine runs are far past the four that remove a reliever, so an empty answer can come only
    // from having nobody left to bring in.
    current_stint(t.game.sides[kHome]).line.r = 9;
    EXPECT_EQ(pitching_change_due(t.game, HalfOpening::Yes), std::nullopt);
    EXPECT_EQ(choose_reliever(t.game, kHome), std::nullopt);
}

// ---- Choosing the reliever ----

struct PenRow {
    const char* name;
    std::uint8_t inning;
    // Signed: positive when the home side leads, negative when it trails.
    std::int32_t lead;  // of the home side, in the field
    std::size_t expected;
};

// Six rested relievers at positions 0..5; positions 3 and up have long limits.
void six_man_pen(TestGame& t) {
    t.home.bullpen.clear();
    for (std::int64_t k = 0; k < 6; ++k)
        t.home.bullpen.push_back(
            testing::make_pitcher(230 + k, Position::RP, k == 4 ? 70.0 : 50.0, 100));
    // One flag for each of the six, since the pen was replaced and the old flags no longer match
    // its length.
    t.game.sides[kHome].bullpen_used.assign(6, false);
}

TEST(ChooseReliever, by_the_situation) {
    // Leads of 1, -2 and 3 all count as close, and the inning then decides how many arms are held
    // back: none in the 9th, one in the 7th and 8th, two in the 6th. Margins of 6 and 8 go to the
    // last man whichever side leads, and a margin of 4 falls between the two.
    const PenRow rows[] = {
        {"early: the longest limit from position 3 on", 3, 0, 4},
        {"9th, close: the closer", 9, 1, 0},
        {"8th, close: the closer is skipped", 8, 1, 1},
        {"7th, close: the closer is skipped", 7, -2, 1},
        {"6th, close: closer and setup skipped", 6, 3, 2},
        {"7th, up by 6: the last man", 7, 6, 5},
        {"7th, down by 8: the last man", 7, -8, 5},
        {"7th, up by 4: the first of position 2 on", 7, 4, 2},
    };
    for (const PenRow& r : rows) {
        TestGame t;
        six_man_pen(t);
        // Splits the signed lead into two unsigned scores with the trailing side on 0: a lead of
        // -8 becomes 8-0 for the visitors. The sign is turned before the cast, so no negative
        // number is converted.
        t.at_bat(kAway, r.inning, r.lead < 0 ? static_cast<std::uint32_t>(-r.lead) : 0,
                 r.lead > 0 ? static_cast<std::uint32_t>(r.lead) : 0);
        EXPECT_EQ(choose_reliever(t.game, kHome), std::optional<std::size_t>(r.expected)) << r.name;
    }
}

TEST(ChooseReliever, a_big_middle_group_goes_to_the_least_used_of_its_front) {
    TestGame t;
    six_man_pen(t);
    // Positions 2..5 form the group; only 2 and 3 are considered.
    t.home.bullpen[2].readiness.pitches_7_days = 40;
    // Position 4 has thrown the least of all, but a group of four is judged by its front two, so
    // 10 pitches beats 40 and position 3 is chosen.
    t.home.bullpen[3].readiness.pitches_7_days = 10;
    t.home.bullpen[4].readiness.pitches_7_days = 0;
    t.at_bat(kAway, 7, 4, 0);
    EXPECT_EQ(choose_reliever(t.game, kHome), std::optional<std::size_t>(3));
}

TEST(ChooseReliever, only_position_zero_left_in_the_8th) {
    TestGame t;
    t.at_bat(kAway, 8, 1, 2);
    // With positions 1 and 2 gone, the rule that saves the closer in a close 8th has to yield.
    // Holding him back would leave no one to choose.
    t.game.sides[kHome].bullpen_used[1] = true;
    t.game.sides[kHome].bullpen_used[2] = true;
    EXPECT_EQ(choose_reliever(t.game, kHome), std::optional<std::size_t>(0));
}

TEST(ChooseReliever, nobody_rested_brings_the_freshest) {
    TestGame t;
    for (Pitcher& p : t.home.bullpen)
        p.readiness.relief_available = false;
    // The 9th with a one-run lead would normally call for position 0, but once nobody is available
    // readiness comes first and his 40 loses to 70. Positions 1 and 2 tie at 70, and the better
    // Control settles it for position 1.
    t.home.bullpen[0].readiness.percent = 40;
    t.home.bullpen[1].readiness.percent = 70;
    t.home.bullpen[2].readiness.percent = 70;
    t.home.bullpen[1].ratings[static_cast<std::size_t>(PitcherRating::Control)] = 60.0;
    t.at_bat(kAway, 9, 1, 2);
    EXPECT_EQ(choose_reliever(t.game, kHome), std::optional<std::size_t>(1));

    // An exact tie of percent and worth goes to the later position.
    t.home.bullpen[1].ratings[static_cast<std::size_t>(PitcherRating::Control)] = 50.0;
    EXPECT_EQ(choose_reliever(t.game, kHome), std::optional<std::size_t>(2));
}

// ---- Defensive replacements ----

TEST(DefensiveValue, the_center_field_example) {
    Hitter bench = testing::make_hitter(1, Position::Center);
    set_rating(bench, HitterRating::Speed, 70);
    set_rating(bench, HitterRating::OfGlove, 80);
    set_rating(bench, HitterRating::Arm, 60);
    Hitter fielder = testing::make_hitter(2, Position::Left);
    set_rating(fielder, HitterRating::Speed, 60);
    set_rating(fielder, HitterRating::OfGlove, 60);
    set_rating(fielder, HitterRating::Arm, 50);
    // The tolerance of 0.005 pins the worth to two decimals. The gap of 18.41 is more than twice
    // the 8 points that the replacement tests below require.
    EXPECT_NEAR(defensive_value(bench, Position::Center), 74.92, 0.005);
    EXPECT_NEAR(defensive_value(fielder, Position::Center), 56.51, 0.005);
}

// The home side's CF spot (6) played by a weak glove; bench hitter 0 is a
// listed CF whose glove is `gain_glove` points better.
void weak_center_field(TestGame& t, double bench_glove) {
    Hitter& cf = t.home.lineup[6].hitter;
    set_rating(cf, HitterRating::OfGlove, 50.0);
    // Listed at the position he would take over, so his glove counts in full, with no
    // out-of-position price.
    t.home.bench[0].listed = Position::Center;
    set_rating(t.home.bench[0], HitterRating::OfGlove, bench_glove);
}

TEST(DefensiveReplacement, when_the_staff_makes_one) {
    // Worth at CF moves by 6.92 / 10.69 of the glove difference.
    const double per_point = 6.92 / 10.69;
    // Turns the worth formula round: one glove point is worth about 0.647, so 8 points of worth
    // take about 12.36 glove points, a glove near 62.36. The rows add 1e-9 so that rounding cannot
    // push the exact case under the limit.
    const double glove_for_8 = 50.0 + 8.0 / per_point;
    struct Row {
        const char* name;
        std::uint8_t inning;
        std::uint32_t away_runs, home_runs;
        std::uint32_t def_subs;
        double bench_glove;
        bool made;
    };
    // The rows after the first two each break one condition: the 8th inning or later, a lead of
    // one to three, fewer than two replacements made, and a gain of at least 8 points.
    const Row rows[] = {
        {"8th, up by one", 8, 2, 3, 0, 80, true},
        {"9th, up by three", 9, 0, 3, 1, 80, true},
        {"7th, up by one", 7, 2, 3, 0, 80, false},
        {"8th, tied", 8, 3, 3, 0, 80, false},
        {"8th, trailing", 8, 4, 3, 0, 80, false},
        {"8th, up by four", 8, 0, 4, 0, 80, false},
        {"two made already", 8, 2, 3, 2, 80, false},
        {"exactly 8 points better", 8, 2, 3, 0, glove_for_8 + 1e-9, true},
        {"just under 8 points", 8, 2, 3, 0, glove_for_8 - 0.02, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        weak_center_field(t, r.bench_glove);
        t.at_bat(kAway, r.inning, r.away_runs, r.home_runs);
        t.game.sides[kHome].def_subs = r.def_subs;
        const auto made = defensive_replacement(t.game, kHome);
        EXPECT_EQ(made.has_value(), r.made) << r.name;
        // The answer is opened only when there is one; a wrong yes or no has already been reported
        // by the check above.
        if (made && r.made) {
            // Lineup spot 6, the center fielder, gives way to bench hitter 0.
            EXPECT_EQ(*made, (DefensiveReplacement{6, 0})) << r.name;
        }
    }
}

TEST(DefensiveReplacement, never_at_dh_nor_from_an_empty_or_used_bench) {
    TestGame t;
    // Only the DH spot could be "improved"; weighing it at all would stop the program.
    t.home.lineup[8].hitter.ratings.fill(20.0);
    t.at_bat(kAway, 9, 0, 1);
    EXPECT_EQ(defensive_replacement(t.game, kHome), std::nullopt);

    weak_center_field(t, 90);
    // This bench hitter beats the center fielder by 40 glove points, so the used flag is what
    // rules him out.
    t.game.sides[kHome].bench_used[0] = true;
    EXPECT_EQ(defensive_replacement(t.game, kHome), std::nullopt);

    TestGame empty;
    weak_center_field(empty, 90);
    empty.home.bench.clear();
    // Cleared together with the bench, because the flags are indexed by bench position.
    empty.game.sides[kHome].bench_used.clear();
    empty.at_bat(kAway, 9, 0, 1);
    EXPECT_EQ(defensive_replacement(empty.game, kHome), std::nullopt);
}

TEST(BeforePlateAppearance, replacements_at_the_opening_then_the_pitching_change) {
    TestGame t;
    weak_center_field(t, 90);
    set_rating(t.home.lineup[1].hitter, HitterRating::IfGlove, 30);
    t.home.bench[1].listed = Position::First;
    set_rating(t.home.bench[1], HitterRating::IfGlove, 80);
    set_rating(t.home.bench[2], HitterRating::OfGlove, 99);
    t.at_bat(kAway, 9, 1, 2);
    // Past the limit, so a pitching change is due even in mid-inning. That separates the two
    // duties: the pitcher changes while the fielders, who could be improved, stay.
    current_stint(t.game.sides[kHome]).line.pitches = 96;  // limit 95

    before_plate_appearance(t.game, HalfOpening::No);
    EXPECT_EQ(t.game.sides[kHome].def_subs, 0u);  // not at the opening
    EXPECT_EQ(t.game.sides[kHome].pitchers.size(), 2u);

    // A second game, because the first call has already changed the pitcher in the first one.
    TestGame u;
    weak_center_field(u, 90);
    set_rating(u.home.lineup[1].hitter, HitterRating::IfGlove, 30);
    u.home.bench[1].listed = Position::First;
    set_rating(u.home.bench[1], HitterRating::IfGlove, 80);
    set_rating(u.home.bench[2], HitterRating::OfGlove, 99);
    u.at_bat(kAway, 9, 1, 2);
    // Two charged runs end the cruising exception, which makes the closer due at this opening.
    current_stint(u.game.sides[kHome]).line.r = 2;
    before_plate_appearance(u.game, HalfOpening::Yes);
    const FieldedTeam& home = u.game.sides[kHome];
    EXPECT_EQ(home.def_subs, 2u);  // two at most, however many would help
    // The order of the entries matters: both fielders are replaced before the pitcher.
    ASSERT_EQ(u.game.subs.size(), 3u);
    EXPECT_EQ(u.game.subs[0].kind, SubKind::Defense);
    EXPECT_EQ(u.game.subs[1].kind, SubKind::Defense);
    EXPECT_EQ(u.game.subs[2].kind, SubKind::Pitcher);  // the closer, starter not cruising
}

// ---- Pinch hitters ----

// The away side bats against the home starter (a right-hander); away bench
// hitter 0 is `better` points better than the hitter due up (spot 4, 3B).
void pinch_spot(TestGame& t, std::uint8_t inning, std::uint32_t away_runs, std::uint32_t home_runs,
                double better) {
    t.home.starter.throws = Hand::R;
    t.game.sides[kAway].next_spot = 4;
    t.away.bench[0].listed = Position::Third;
    // Contact carries a weight of 0.36 in a hitter's worth, so dividing by it gives the rating
    // needed: 10 points better means 27.78 more Contact, or 77.78.
    set_rating(t.away.bench[0], HitterRating::Contact, 50.0 + better / 0.36);
    t.at_bat(kAway, inning, away_runs, home_runs);
}

TEST(PinchHitter, late_close_and_clearly_better) {
    struct Row {
        const char* name;
        std::uint8_t inning;
        std::uint32_t away_runs, home_runs, used;
        double better;
        bool sent;
    };
    // A pinch hitter needs the 7th or later, a score from tied to three behind, fewer than three
    // used already and a gain of at least 3. The 1e-9 keeps rounding from spoiling the exact case.
    const Row rows[] = {
        {"6th, tied, 10 better", 6, 2, 2, 0, 10, false},
        {"7th, tied, 10 better", 7, 2, 2, 0, 10, true},
        {"one run ahead", 8, 3, 2, 0, 10, false},
        {"three behind", 8, 0, 3, 0, 10, true},
        {"four behind", 8, 0, 4, 0, 10, false},
        {"three used already", 8, 0, 1, 3, 10, false},
        {"two used already", 8, 0, 1, 2, 10, true},
        {"exactly 3 better", 8, 0, 1, 0, 3.0 + 1e-9, true},
        {"under 3 better", 8, 0, 1, 0, 2.9, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        pinch_spot(t, r.inning, r.away_runs, r.home_runs, r.better);
        t.game.sides[kAway].pinch_hits = r.used;
        EXPECT_EQ(choose_pinch_hitter(t.game).has_value(), r.sent) << r.name;
    }
}

TEST(PinchHitter, the_glove_must_hold_the_spots_position) {
    struct Row {
        const char* name;
        Position listed;
        double c_glove;
        bool sent;
    };
    // A listed catcher needs a glove of 40. An outfielder first pays 8 points for moving behind
    // the plate, so 48 leaves 40 and passes while 47 leaves 39 and fails.
    const Row rows[] = {
        {"a listed catcher at 40", Position::C, 40, true},
        {"a listed catcher at 39", Position::C, 39, false},
        {"an outfielder at 48", Position::Left, 48, true},
        {"an outfielder at 47", Position::Left, 47, false},
    };
    for (const Row& r : rows) {
        TestGame t;
        t.game.sides[kAway].next_spot = 0;  // the catcher's spot
        t.away.bench[0].listed = r.listed;
        set_rating(t.away.bench[0], HitterRating::CGlove, r.c_glove);
        // Thirty more Contact is worth 10.8 points, well over the 3 required, so the glove alone
        // decides these rows.
        set_rating(t.away.bench[0], HitterRating::Contact, 80);
        t.at_bat(kAway, 8, 0, 1);
        EXPECT_EQ(choose_pinch_hitter(t.game).has_value(), r.sent) << r.name;
    }

    // Anybody may hit for the DH, however bad his glove.
    TestGame t;
    t.game.sides[kAway].next_spot = 8;
    set_rating(t.away.bench[0], HitterRating::CGlove, 20);
    set_rating(t.away.bench[0], HitterRating::IfGlove, 20);
    set_rating(t.away.bench[0], HitterRating::OfGlove, 20);
    set_rating(t.away.bench[0], HitterRating::Contact, 80);
    t.at_bat(kAway, 8, 0, 1);
    EXPECT_EQ(choose_pinch_hitter(t.game), std::optional<std::size_t>(0));
}

TEST(PinchHitter, hands_ties_and_used_players) {
    // A lefty due up against a lefty counts 4 lower: a righty 0.5 better gains 4.5.
    TestGame t;
    t.home.starter.throws = Hand::L;
    t.game.sides[kAway].next_spot = 8;
    t.away.lineup[8].hitter.bats = Hand::L;
    set_rating(t.away.bench[1], HitterRating::Contact, 50.0 + 0.5 / 0.36);
    t.at_bat(kAway, 8, 0, 1);
    EXPECT_EQ(choose_pinch_hitter(t.game), std::optional<std::size_t>(1));

    // A switch hitter due up carries no penalty.
    t.away.lineup[8].hitter.bats = Hand::S;
    // Without the 4 points for the left-handed matchup, the gain falls to 0.5, below the 3
    // required.
    EXPECT_EQ(choose_pinch_hitter(t.game), std::nullopt);

    // Equal gains: the later one on the bench.
    t.away.lineup[8].hitter.bats = Hand::R;
    t.home.starter.throws = Hand::R;
    for (Hitter& h : t.away.bench)
        set_rating(h, HitterRating::Contact, 70.0);
    // Contact of 70 gives each of the three the same 7.2 points, and it also overwrites the edge
    // bench hitter 1 had above.
    EXPECT_EQ(choose_pinch_hitter(t.game), std::optional<std::size_t>(2));

    // A used one is skipped.
    t.game.sides[kAway].bench_used[2] = true;
    EXPECT_EQ(choose_pinch_hitter(t.game), std::optional<std::size_t>(1));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
