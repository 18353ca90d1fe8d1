/*
 * Checks the figures shown around a game: rounded ratings, pitch limits, the order of starters,
 * class and week labels, and the sheets and odds built from two sides. The small tests use bare
 * players from hitter and pitcher, with results written out as numbers. The larger ones take
 * varied_sides, let side_sheets build the sheets by player id, and then have add_names or
 * add_starters fill in or change them. Expected limits and odds there come from calling the limit
 * and odds functions directly, so those tests check who is matched with what, not the formulas.
 */
#include "lineup/team_sheets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/sim/outcome.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using gameday_test::varied_sides;

Hitter hitter(Position listed, std::array<double, 8> ratings) {
    Hitter h;
    h.id = 1;
    h.listed = listed;
    h.ratings = ratings;
    return h;
}

// Fully rested and allowed to start by default, so a test names only what it varies. The two are
// separate: a man at 100 percent can still be barred from starting.
Pitcher pitcher(std::int64_t id, std::array<double, 5> ratings, std::uint8_t percent = 100,
                bool may_start = true) {
    Pitcher p;
    p.id = id;
    p.ratings = ratings;
    p.readiness.percent = percent;
    p.readiness.start_available = may_start;
    return p;
}

TEST(TeamSheets, rounding_goes_half_away_from_zero_and_holds_to_the_range) {
    // Values beyond int32 are held at its ends and NaN gives 0. Casting such a double straight to
    // an integer is undefined behavior, so the range has to be settled before the cast.
    const struct {
        double value;
        std::int32_t rounded;
    } rows[] = {
        {2.5, 3},
        {-2.5, -3},
        {49.64, 50},
        {0.4999999999999999, 0},
        {1e300, std::numeric_limits<std::int32_t>::max()},
        {-1e300, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(round_points(row.value), row.rounded) << row.value;
}

TEST(TeamSheets, position_ratings_take_the_out_of_position_loss_before_rounding) {
    // Flat ratings give 50 at the listed position, so whatever is missing elsewhere is the loss.
    // The catcher's 49.64 at first shows as 50; the shortstop has 50 - 0.60 = 49.40 at second and
    // 50 - 1.36 = 48.64 behind the plate, and both show as 49.
    const std::array<double, 8> fifty = {50, 50, 50, 50, 50, 50, 50, 50};
    const struct {
        const char* name;
        Hitter hitter;
        std::array<std::int32_t, 9> ovr;  // C 1B 2B SS 3B LF CF RF DH
    } rows[] = {
        {"a catcher: 49.64 at first rounds up, 2B loses a whole point",
         hitter(Position::C, fifty),
         {50, 50, 49, 49, 49, 49, 49, 49, 50}},
        {"a shortstop loses 0.60 at second and 1.36 behind the plate",
         hitter(Position::Short, fifty),
         {49, 50, 49, 50, 50, 49, 49, 49, 50}},
        {"a first baseman behind the plate",
         hitter(Position::First, fifty),
         {49, 50, 49, 49, 49, 49, 49, 49, 50}},
        {"a center fielder with uneven ratings",
         hitter(Position::Center, {60, 40, 50, 70, 30, 55, 65, 45}),
         {48, 54, 54, 53, 53, 56, 57, 55, 55}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hitter_overalls(row.hitter), row.ovr) << row.name;

    // One set of five ratings gives two different overalls, so swapping the two numbers would fail
    // here.
    EXPECT_EQ(pitcher_overalls(pitcher(1, {70, 60, 55, 45, 50})),
              (std::array<std::int32_t, 2>{55, 53}));
}

TEST(TeamSheets, pitch_limits_for_a_start_and_for_relief) {
    // Readiness scales a limit without taking it to zero: at 0 percent, stamina 50 keeps 38 of 95
    // pitches as a starter and 16 of 40 in relief, 40 percent of each. Ten more points of stamina
    // add 10 pitches to a start and 6 in relief.
    const struct {
        double stamina;
        std::uint8_t percent;
        std::uint32_t start, relief;
    } rows[] = {
        {50, 100, 95, 40},
        {50, 0, 38, 16},
        {55, 80, 88, 38},
        {60, 100, 105, 46},
    };
    for (const auto& row : rows) {
        // The pitcher's own readiness is 100 percent here, so the limits must follow the percent
        // passed in and not the one he carries.
        const Pitcher p = pitcher(1, {row.stamina, 50, 50, 50, 50});
        // The unary plus prints the uint8_t as a number; streamed directly it would come out as a
        // character.
        EXPECT_EQ(start_pitch_limit(p, row.percent), row.start)
            << row.stamina << " " << +row.percent;
        EXPECT_EQ(relief_pitch_limit(p, row.percent), row.relief)
            << row.stamina << " " << +row.percent;
    }
}

TEST(TeamSheets, the_sheet_limit_of_each_starter_is_the_limit_he_takes_into_the_game) {
    const std::array<Side, 2> sides = varied_sides();
    const auto sheets = side_sheets(sides);
    const auto step = play_live(5, 8, Stage::Regular, sides, kAway, {}, RunMode::Pause);
    ASSERT_TRUE(step) << step.error();
    for (std::size_t s = 0; s < 2; ++s) {
        const LivePitcher& on_mound = step->state.teams[s].pitcher;
        // The limits can be compared only while the starter is still pitching; with a reliever in,
        // the ids differ and the test stops.
        ASSERT_EQ(on_mound.id, sides[s].starter.id);
        EXPECT_EQ(sheets.at(on_mound.id).limit, on_mound.limit) << s;
    }
}

TEST(TeamSheets, starters_who_may_start_come_first_then_by_score_then_in_roster_order) {
    // Pitcher 4 scores best of those who may start. 1 and 3 tie and must keep their roster order,
    // 5 falls to 42.95 at half readiness, and 2 comes last despite the highest second rating
    // because he may not start.
    const std::vector<Pitcher> staff = {
        pitcher(1, {50, 50, 50, 50, 50}),
        pitcher(2, {50, 80, 50, 50, 50}, 100, /*may_start=*/false),
        pitcher(3, {50, 50, 50, 50, 50}),
        pitcher(4, {50, 60, 50, 50, 50}),
        pitcher(5, {50, 50, 50, 50, 50}, 50),
    };
    EXPECT_DOUBLE_EQ(start_score(staff[0]), 50.0);
    EXPECT_NEAR(start_score(staff[4]), 42.95, 1e-12);

    std::vector<std::int64_t> ids;
    for (const Pitcher& p : sort_starters(staff))
        ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 1, 3, 5, 2}));
}

TEST(TeamSheets, classes_and_weeks) {
    // The difference of the two years decides: 1 is FR, 2 SO, 3 JR, 4 SR, and anything else gives
    // dashes. For the smallest int64 the subtraction 2030 - hs_class would overflow, so that value
    // needs care before subtracting.
    const struct {
        std::int64_t hs_class;
        const char* year_class;
    } classes[] = {
        {2030, "--"},
        {2029, "FR"},
        {2028, "SO"},
        {2027, "JR"},
        {2026, "SR"},
        {2025, "--"},
        {std::numeric_limits<std::int64_t>::min(), "--"},
        {std::numeric_limits<std::int64_t>::max(), "--"},
    };
    for (const auto& row : classes)
        EXPECT_EQ(class_text(2030, row.hs_class), row.year_class) << row.hs_class;

    // Weeks start at 1 and last seven days, so day 20 gives 20 / 7 + 1 = 3. Day -1 must be week 0,
    // where division truncating toward zero would give 1.
    const struct { std::int32_t day, week; } weeks[] = {{0, 1}, {6, 1}, {7, 2}, {20, 3}, {-1, 0}};
    for (const auto& row : weeks)
        EXPECT_EQ(game_week(row.day), row.week) << row.day;
}

TEST(TeamSheets, every_player_of_both_sides_gets_a_sheet_the_later_replacing_the_earlier) {
    std::array<Side, 2> sides = varied_sides();
    // The same man on both benches: the home side's record wins.
    sides[1].bench[0] = sides[0].bench[0];
    // Only the home copy is set to 55, so the condition on the sheet tells which of the two
    // records was kept.
    sides[1].bench[0].condition = 55;
    const auto sheets = side_sheets(sides);
    // 19 players a side make 38, less the one who sits on both benches: 37 sheets.
    EXPECT_EQ(sheets.size(), 2u * (9 + 1 + 5 + 4) - 1);

    const Hitter& h = sides[0].lineup[4].hitter;
    // Both kinds of player share one sheet type. A hitter has a condition but no readiness or
    // limit, a pitcher the reverse, and names stay blank until add_names runs.
    const PlayerSheet& hs = sheets.at(h.id);
    EXPECT_EQ(hs.hand, Hand::L);
    EXPECT_EQ(hs.condition, h.condition);
    EXPECT_FALSE(hs.readiness);
    EXPECT_FALSE(hs.limit);
    EXPECT_EQ(hs.ratings.size(), 8u);
    EXPECT_EQ(hs.ovr.size(), 9u);
    EXPECT_EQ(hs.year_class, "--");
    EXPECT_EQ(hs.name, "");
    EXPECT_TRUE(hs.batting.is_null());

    EXPECT_EQ(sheets.at(sides[1].bench[0].id).condition, 55);

    const Pitcher& reliever = sides[1].bullpen[2];
    const PlayerSheet& ps = sheets.at(reliever.id);
    EXPECT_FALSE(ps.condition);
    EXPECT_EQ(ps.readiness, reliever.readiness);
    // A bullpen man starts out with his relief limit; add_starters replaces it with a starting
    // limit for the user's staff.
    EXPECT_EQ(ps.limit, relief_pitch_limit(reliever, reliever.readiness.percent));
    EXPECT_EQ(ps.ratings.size(), 5u);
    EXPECT_EQ(ps.ovr.size(), 2u);
}

TEST(TeamSheets, names_give_the_name_face_key_and_class_of_players_with_a_sheet) {
    auto sheets = side_sheets(varied_sides());
    add_names(sheets, PlayerNames{101, "Ray", "Olden", "Brisco", "TX", 2028}, 2030);
    // No sheet has id 999. The names must be dropped, so a lookup that inserts, such as a map's
    // operator[], would break the check below.
    add_names(sheets, PlayerNames{999, "No", "Sheet", "Nowhere", "ZZ", 2029}, 2030);

    const PlayerSheet& s = sheets.at(101);
    EXPECT_EQ(s.name, "Ray Olden");
    EXPECT_EQ(s.last, "Olden");
    EXPECT_EQ(s.face_key, "101|Ray Olden|Brisco, TX");
    EXPECT_EQ(s.year_class, "SO");
    EXPECT_FALSE(sheets.contains(999));
    EXPECT_EQ(sheets.at(102).name, "");
    EXPECT_EQ(sheets.at(102).year_class, "--");
}

TEST(TeamSheets, pregame_starters_get_their_starting_limit_and_odds_against_the_opponent) {
    const std::array<Side, 2> sides = varied_sides();
    GameDayView view;
    // add_starters works on the view as it finds it, so the user's side and the sheets have to be
    // set before the call.
    view.user_side = kHome;
    view.players = side_sheets(sides);

    // The user's staff on the game's day: his side's pitchers, rested
    // differently, and a rotation man who is not in today's side.
    std::vector<Pitcher> staff;
    staff.push_back(sides[1].starter);
    for (const Pitcher& p : sides[1].bullpen) {
        Pitcher today = p;
        today.readiness.percent = 90;
        staff.push_back(today);
    }
    // Pitcher 299 has no sheet yet, so add_starters must make one. He may not start, which puts
    // him last in the order.
    staff.push_back(pitcher(299, {60, 55, 55, 55, 55}, 100, /*may_start=*/false));
    add_starters(view, sides, staff);

    std::vector<std::int64_t> sorted;
    for (const Pitcher& p : sort_starters(staff))
        sorted.push_back(p.id);
    EXPECT_EQ(view.starters, sorted);
    EXPECT_EQ(view.starters.back(), 299);
    ASSERT_EQ(view.start_odds.size(), staff.size());

    std::vector<Hitter> visitors;
    // The user is at home, so his pitchers face the visiting nine, and the odds below are taken
    // with HomeBatting::No.
    for (const LineupEntry& e : sides[0].lineup)
        visitors.push_back(e.hitter);
    for (std::size_t i = 0; i < staff.size(); ++i) {
        const Pitcher& p = staff[i];
        const PlayerSheet& sheet = view.players.at(p.id);
        // The limit follows the staff record's readiness, 90 percent for a bullpen man, while the
        // readiness on his sheet stays that of the side, as checked further down.
        EXPECT_EQ(sheet.limit, start_pitch_limit(p, p.readiness.percent)) << p.id;
        // start_odds runs in step with view.starters, not with staff, so a pitcher's odds are
        // found by his index in the sorted list.
        const auto at = std::find(view.starters.begin(), view.starters.end(), p.id);
        const PlayerOdds& odds =
            view.start_odds[static_cast<std::size_t>(at - view.starters.begin())];
        EXPECT_EQ(odds.id, p.id);
        EXPECT_EQ(odds.odds, lineup_odds(visitors, p, HomeBatting::No)) << p.id;
    }
    // A bullpen man of the user's side keeps the readiness he took the field with.
    EXPECT_EQ(view.players.at(sides[1].bullpen[0].id).readiness, sides[1].bullpen[0].readiness);
    EXPECT_EQ(view.players.at(299).readiness, staff.back().readiness);
    // The opponent's relievers keep their relief limits.
    const Pitcher& theirs = sides[0].bullpen[0];
    EXPECT_EQ(view.players.at(theirs.id).limit,
              relief_pitch_limit(theirs, theirs.readiness.percent));
}

TEST(TeamSheets, pregame_bat_odds_are_the_lineup_then_the_bench_against_their_starter) {
    const std::array<Side, 2> sides = varied_sides();
    // Both seats are tried because the opponent and the home flag depend on the user's side.
    // Finding the opponent as 1 - user needs kAway and kHome to be 0 and 1.
    for (const std::uint8_t user : {kAway, kHome}) {
        GameDayView view;
        view.user_side = user;
        add_bat_odds(view, sides);
        const Side& mine = sides[user];
        ASSERT_EQ(view.bat_odds.size(), mine.lineup.size() + mine.bench.size());
        const HomeBatting home = user == kHome ? HomeBatting::Yes : HomeBatting::No;
        for (std::size_t i = 0; i < view.bat_odds.size(); ++i) {
            // The bench follows the nine of the lineup, so index 9 is bench[0].
            const Hitter& h = i < 9 ? mine.lineup[i].hitter : mine.bench[i - 9];
            EXPECT_EQ(view.bat_odds[i].id, h.id);
            // A span over one hitter asks for that man's own odds, not those of the whole lineup.
            EXPECT_EQ(view.bat_odds[i].odds,
                      lineup_odds(std::span(&h, 1), sides[1 - user].starter, home));
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
