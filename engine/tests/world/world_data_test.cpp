/*
 * Checks how place and name tables are read from comma-separated text and drawn from by weight,
 * first on small literal tables and then on the shipped ones. Text becomes rows in the parsers,
 * and rows become entries with running weight sums in place_table and name_table; the draws then
 * pick from those sums with a generator. Parsers and table builders hand back either a value or an
 * error message. Parsing leaves the sign of a weight alone, so a negative one is refused only when
 * its table is built.
 */
#include "engine/world/world_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "engine/world/embedded_tables.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The shipped places text must begin with exactly this line, CR LF included, so a change of
// columns has to be made in both.
constexpr std::string_view kHeader = "city,state,lat,lon,weight,geoid,population\r\n";

std::string places_text(std::string_view rows) {
    return std::string(kHeader) + std::string(rows);
}

// Read as a number, 0100124 would become 100124 and lose one of the seven digits that every
// shipped geoid has.
TEST(WorldData, place_row_keeps_geoid_as_text_with_its_leading_zero) {
    const std::string text =
        places_text("Abbeville,AL,31.5647240,-85.2591227,0.012061544387,0100124,2358\r\n");
    auto places = parse_places(text);
    ASSERT_TRUE(places.has_value()) << places.error();
    ASSERT_EQ(places->size(), 1u);
    const Place& p = places->front();
    EXPECT_EQ(p.city, "Abbeville");
    EXPECT_EQ(p.state, "AL");
    EXPECT_EQ(p.geoid, "0100124");
    EXPECT_DOUBLE_EQ(p.lat, 31.5647240);
    EXPECT_DOUBLE_EQ(p.lon, -85.2591227);
    EXPECT_DOUBLE_EQ(p.weight, 0.012061544387);
    EXPECT_EQ(p.population, 2358u);
}

// A wrong count of fields reports the whole row, a bad coordinate or weight reports just that
// field, and a bad population has one fixed message.
TEST(WorldData, malformed_place_rows_name_their_fault) {
    struct Row {
        std::string row;
        std::string message;
    };
    // The row ending in a comma still has seven fields, so it fails on its empty population and
    // not on its shape. 4294967296 is 2 to the 32nd, one above the largest unsigned 32-bit value.
    // In +-2 the plus must not be dropped and the rest read as -2.
    const Row rows[] = {
        {"A,AL,1,2,0.5,0100001,10,extra", "bad data row: A,AL,1,2,0.5,0100001,10,extra"},
        {"A,AL,1,2,0.5,0100001", "bad data row: A,AL,1,2,0.5,0100001"},
        {"A,AL,north,2,0.5,0100001,10", "bad number in data: north"},
        {"A,AL,1,2,,0100001,10", "bad number in data: "},
        {"A,AL,1,2,0.5x,0100001,10", "bad number in data: 0.5x"},
        {"A,AL,1,+-2,0.5,0100001,10", "bad number in data: +-2"},
        {"A,AL,1,2,0.5,0100001,-5", "bad city population"},
        {"A,AL,1,2,0.5,0100001,4294967296", "bad city population"},
        {"A,AL,1,2,0.5,0100001,", "bad city population"},
        {"A,AL,1,2,0.5,0100001,1.5", "bad city population"},
    };
    for (const Row& r : rows) {
        auto places = parse_places(places_text(r.row + "\r\n"));
        // This must stop the test on failure, because error() may not be called on a result that
        // holds a value.
        ASSERT_FALSE(places.has_value()) << r.row;
        EXPECT_EQ(places.error(), r.message) << r.row;
    }
}

TEST(WorldData, signed_numbers_and_a_plus_population_are_read) {
    auto places = parse_places(places_text("A,AL,+1.5,-2e1,+0.25,0100001,+42\r\n"));
    ASSERT_TRUE(places.has_value()) << places.error();
    EXPECT_DOUBLE_EQ(places->front().lat, 1.5);
    EXPECT_DOUBLE_EQ(places->front().lon, -20.0);
    EXPECT_DOUBLE_EQ(places->front().weight, 0.25);
    EXPECT_EQ(places->front().population, 42u);
}

TEST(WorldData, blank_lines_and_a_missing_final_line_end_change_nothing) {
    const std::string plain = places_text(
        "A,AL,1,2,0.5,0100001,10\r\n"
        "B,AK,3,4,1.5,0200001,20\r\n");
    // The header is found even after an empty line and with spaces behind it. Spaces after a
    // population are trimmed, a bare LF ends a line too, and a line of only spaces or tabs counts
    // as blank.
    const std::string untidy = std::string("\r\n") + std::string(kHeader) +
                               "   \r\n"
                               "A,AL,1,2,0.5,0100001,10  \r\n"
                               "\n"
                               "\t \r\n"
                               "B,AK,3,4,1.5,0200001,20";
    auto a = parse_places(plain);
    auto b = parse_places(untidy);
    ASSERT_TRUE(a.has_value() && b.has_value());
    ASSERT_EQ(a->size(), 2u);
    ASSERT_EQ(b->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*a)[i].city, (*b)[i].city);
        EXPECT_EQ((*a)[i].population, (*b)[i].population);
    }

    // Name tables have no header, so the first line is already data.
    auto names = parse_name_rows("Jacob,10\r\n\r\n  \r\nNoah,5");
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), 2u);
    EXPECT_EQ((*names)[1].name, "Noah");
    EXPECT_DOUBLE_EQ((*names)[1].count, 5.0);
}

TEST(WorldData, malformed_name_rows_name_their_fault) {
    // One bad row fails the whole text, even after a good one.
    EXPECT_EQ(parse_name_rows("Jacob,10\r\nNoah\r\n").error(), "bad name row");
    EXPECT_EQ(parse_name_rows("Jacob,many\r\n").error(), "bad name count");
    EXPECT_EQ(parse_name_rows("Jacob,\r\n").error(), "bad name count");
    // Only the first comma splits: the rest is the count and must be a number.
    EXPECT_EQ(parse_name_rows("Jacob,1,2\r\n").error(), "bad name count");
    auto fractional = parse_name_rows("Jacob,2.5\r\n");
    ASSERT_TRUE(fractional.has_value());
    EXPECT_DOUBLE_EQ(fractional->front().count, 2.5);
}

TEST(WorldData, weights_must_be_finite_non_negative_and_not_all_zero) {
    struct Row {
        std::vector<double> weights;
        std::string message;  // empty: accepted
    };
    // Each 1e308 is finite but their sum overflows to infinity, so the fault lies with the total
    // and not with a single weight. Negative zero passes because it is not less than zero.
    const Row rows[] = {
        {{1.0, -1.0}, "invalid hometown weight"},
        {{1.0, NAN}, "invalid hometown weight"},
        {{1.0, INFINITY}, "invalid hometown weight"},
        {{}, "no hometown weight to draw from"},
        {{0.0, 0.0}, "no hometown weight to draw from"},
        {{1e308, 1e308}, "no hometown weight to draw from"},
        {{-0.0, 1.0}, ""},
        {{0.0, 2.0, 0.0}, ""},
    };
    for (const Row& r : rows) {
        auto sums = build_cumulative(r.weights);
        if (r.message.empty()) {
            EXPECT_TRUE(sums.has_value());
        } else {
            ASSERT_FALSE(sums.has_value());
            EXPECT_EQ(sums.error(), r.message);
        }
    }
    // The row parses with weight -1; place_table is what refuses it.
    auto places = parse_places(places_text("A,AL,1,2,-1,0100001,10\r\n"));
    ASSERT_TRUE(places.has_value());
    EXPECT_EQ(place_table(*places).error(), "invalid hometown weight");
    EXPECT_EQ(name_table({}).error(), "no hometown weight to draw from");
}

TEST(WorldData, zero_weight_entries_are_never_drawn) {
    // The running sums are 0, 2, 2, 5, 5, and the pick is the first sum above x. So 0.0 skips
    // index 0, and 2.0 goes past index 1 to 3. At 5.0 or more no sum is above x, and last_positive
    // gives 3 instead of the weightless last entry.
    auto sums = build_cumulative({0.0, 2.0, 0.0, 3.0, 0.0});
    ASSERT_TRUE(sums.has_value());
    EXPECT_EQ(sums->last_positive, 3u);
    struct Row {
        double x;
        std::size_t index;
    };
    const Row rows[] = {{0.0, 1}, {1.999, 1}, {2.0, 3}, {4.999, 3}, {5.0, 3}, {7.0, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(weighted_index(sums->cumulative, sums->last_positive, r.x), r.index) << r.x;

    auto table = name_table({{"a", 0}, {"b", 2}, {"c", 0}, {"d", 3}, {"e", 0}});
    ASSERT_TRUE(table.has_value());
    Rng rng = rng_from_key(7);
    int b = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string_view name = draw_name(*table, rng);
        ASSERT_TRUE(name == "b" || name == "d") << name;
        b += name == "b";
    }
    // b holds 2 of the total weight 5, hence 0.4. The margin is about four standard deviations for
    // 5000 draws, and the fixed key makes the result repeat.
    EXPECT_NEAR(b / 5000.0, 0.4, 0.03);
}

TEST(WorldData, distance_in_miles) {
    EXPECT_DOUBLE_EQ(distance_miles(35.0, -90.0, 35.0, -90.0), 0.0);
    // Half a turn along the equator is pi times the radius, so this tight margin pins the earth's
    // diameter at 7917.6 miles.
    EXPECT_NEAR(distance_miles(0, 0, 0, 180), 7917.6 * std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(distance_miles(0, 0, 0, 180), 12436.9, 0.05);
    EXPECT_NEAR(distance_miles(10, 20, -10, -160), 12436.9, 0.05);  // an antipode, never NaN
    // Los Angeles to New York City.
    EXPECT_NEAR(distance_miles(34.05, -118.24, 40.71, -74.01), 2446, 5);
    EXPECT_DOUBLE_EQ(distance_miles(34.05, -118.24, 40.71, -74.01),
                     distance_miles(40.71, -74.01, 34.05, -118.24));
}

TEST(WorldData, hometowns_come_mostly_from_near_the_program) {
    // Two equal places a quarter of the globe apart; a program at the first.
    const std::string text = places_text(
        "Near,AL,0,0,1,0100001,10\r\n"
        "Far,AK,0,90,1,0200001,10\r\n");
    auto places = parse_places(text);
    ASSERT_TRUE(places.has_value());
    WorldData world;
    world.places = *place_table(*places);
    // The far place is about 6218 miles away. If its local weight fell to zero, last_positive
    // would be 0.
    const HometownWeights local = hometown_weights(world.places, 0.0, 0.0);
    EXPECT_EQ(local.last_positive, 1u);  // the far place is faint but still drawable

    Rng rng = rng_from_key(11);
    int near = 0;
    // The expected share is 0.7 + 0.3 * 0.5 = 0.85. With 20000 draws the standard deviation is
    // about 0.0025, so the margin of 0.015 is some six of them.
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // The copy is moved on by two outputs and must then equal the real generator. A fixed cost
        // per hometown, local or national, keeps whatever is drawn next from the same generator in
        // step.
        Rng twice = rng;
        rng_next(twice);
        rng_next(twice);
        near += draw_hometown(world, local, rng).city == "Near";
        ASSERT_EQ(rng, twice) << "a hometown takes two outputs";
    }
    // Local draws (0.7) all land near; national ones split evenly.
    EXPECT_NEAR(near / double(n), 0.85, 0.015);
}

TEST(WorldData, shipped_tables_have_their_form) {
    const std::string_view texts[] = {embedded_places_text(), embedded_player_first_names_text(),
                                      embedded_coach_first_names_text(), embedded_surnames_text()};
    for (std::string_view t : texts) {
        // A shorter text would make size() - 2 wrap around and substr throw, so this has to stop
        // the test first.
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
        for (std::size_t i = t.find('\n'); i != std::string_view::npos; i = t.find('\n', i + 1))
            ASSERT_EQ(t[i - 1], '\r') << "every line ends with CR LF";
    }
    EXPECT_TRUE(embedded_places_text().starts_with(kHeader));

    const WorldData world = load_world_data();
    EXPECT_GT(world.places.entries.size(), 20000u);
    EXPECT_GT(world.first_names.entries.size(), 1500u);
    EXPECT_GT(world.coach_first_names.entries.size(), 1000u);
    EXPECT_GE(world.surnames.entries.size(), 1000u);

    // The set holds views into the strings of world, which is declared earlier and so outlives it.
    std::set<std::string_view> states;
    for (const Place& p : world.places.entries) {
        states.insert(p.state);
        ASSERT_EQ(p.geoid.size(), 7u) << p.city;
        ASSERT_GT(p.weight, 0.0) << p.city;
        // Every longitude is west, so a lost minus sign or swapped columns would fail here.
        ASSERT_TRUE(p.lat > 18 && p.lat < 72 && p.lon > -180 && p.lon < -66) << p.city;
    }
    EXPECT_EQ(states.size(), 51u);  // the 50 states and DC

    // The name tables list the most frequent name first.
    auto rows = parse_name_rows(embedded_surnames_text());
    ASSERT_TRUE(rows.has_value());
    // Equal counts may stand side by side; only a rise from one row to the next fails.
    for (std::size_t i = 1; i < rows->size(); ++i)
        ASSERT_GE((*rows)[i - 1].count, (*rows)[i].count);
    EXPECT_EQ(rows->front().name, "Smith");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
