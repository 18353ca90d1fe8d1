// The overall by season and the program's development report.
#include "roster/development_report.hpp"

#include <gtest/gtest.h>

#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::run_ok;

// The current year of the save, which the command test relies on because it passes no year itself.
constexpr std::int64_t kYear = 2031;

// Takes the shared stats fixture and moves its game row to kYear and the development phase.
Db report_save() {
    Db db = test::stats_save();
    run_ok(db.execute("UPDATE game SET year = ?1, phase = 'development'", kYear), "year");
    return db;
}

// The defaults make a rostered shortstop of program 1, so a test names only what matters to it.
// Designated initializers must follow the order of these members.
struct NewPlayer {
    std::int64_t id = 0;
    std::int64_t program = 1;
    std::string_view position = "SS";
    std::string_view status = "rostered";
    std::int64_t hs_class = 2029;
    std::string_view potential = "B";
};

// The id goes into the last name, so player 11 appears as "Ty Cobb11" and a row in the expected
// text can be traced to its insert.
void add_player(Db& db, const NewPlayer& p) {
    run_ok(db.execute("INSERT INTO players (id, program_id, status, first_name, last_name, "
                      "position, bats, throws, hs_class, hometown, home_state, home_lat, home_lon, "
                      "potential) VALUES (?1, ?2, ?3, 'Ty', ?4, ?5, 'R', 'R', ?6, 'Alton', 'IL', "
                      "0, 0, ?7)",
                      p.id, p.program, p.status, fmt::format("Cobb{}", p.id), p.position,
                      p.hs_class, p.potential),
           "player");
}

using Record = std::vector<std::uint8_t>;

// Ratings are stored one byte each. Left out, both records are stored empty, and only the overalls
// say anything.
void add_development(Db& db, std::int64_t player, std::int64_t year, int before, int after,
                     const Record& ratings_before = {}, const Record& ratings_after = {}) {
    run_ok(db.execute("INSERT INTO development (player_id, year, ovr_before, ovr_after, "
                      "ratings_before, ratings_after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      player, year, before, after, ratings_before, ratings_after),
           "development");
}

// Joins the rows into one JSON array through the row writer passed in, so order and content are
// compared together as text.
std::string write_all(const auto& rows, auto write) {
    json::Array out;
    for (const auto& r : rows)
        out.push_back(write(r));
    return json::write(json::Value(std::move(out)));
}

// The first point is the earliest ovr_before in its own year; after that each ovr_after counts for
// the year after its development. So 60 to 63 in 2027 and 63 to 66 in 2028 give 60, 63 and 66 for
// 2027 to 2029. The later year is inserted first, so the order can't come from the inserts.
TEST(PlayerHistory, gives_the_first_season_then_each_development_a_season_later) {
    Db db = report_save();
    add_player(db, {.id = 10});
    add_player(db, {.id = 11});
    add_development(db, 10, 2028, 63, 66);
    add_development(db, 10, 2027, 60, 63);
    const auto h = player_history(db, 10);
    ASSERT_TRUE(h) << h.error().text();
    EXPECT_EQ(write_all(*h, history_point_json),
              R"([{"year":2027,"ovr":60},{"year":2028,"ovr":63},{"year":2029,"ovr":66}])");

    // Never developed, or no such player at all: nothing to draw.
    for (std::int64_t id : {11, 4321}) {
        const auto none = player_history(db, id);
        ASSERT_TRUE(none) << none.error().text();
        EXPECT_TRUE(none->empty()) << id;
    }
}

// Steps count up from D- at 0.5, so C is the fifth at 2.5 and A+ the twelfth at 6.0. Grades are
// matched exactly: a lower-case "b+" gives 0. Halves are exact in binary, which lets the test
// compare doubles with EXPECT_EQ.
TEST(DevelopmentReport, expects_half_a_point_per_grade_step_and_nothing_of_a_damaged_grade) {
    struct Case {
        std::string_view potential;
        double expected;
    };
    const Case cases[] = {{"A+", 6.0}, {"A", 5.5},  {"B+", 4.5}, {"C", 2.5},
                          {"D-", 0.5}, {"b+", 0.0}, {"", 0.0},   {"Z", 0.0}};
    for (const Case& c : cases)
        EXPECT_EQ(expected_gain(c.potential), c.expected) << c.potential;
}

// Gains of 6, 4 and 2 put players 11, 12 and 10 in that order, unlike the order they were added
// in. The class comes from the report year less hs_class: 2031 - 2030 = 1 is "FR", while
// differences of 5 and 0 fall outside the classes and read "--".
TEST(DevelopmentReport, lists_this_years_rostered_players_of_the_program_by_gain) {
    Db db = report_save();
    add_player(db, {.id = 10, .position = "SP", .hs_class = 2030, .potential = "B+"});
    add_player(db, {.id = 11, .hs_class = 2026, .potential = "junk"});
    // This position isn't a known one, and the report shows it as "DH" with the eight hitter
    // ratings.
    add_player(db, {.id = 12, .position = "QQ", .hs_class = 2031});
    add_player(db, {.id = 13, .status = "departed"});
    add_player(db, {.id = 14, .program = 2});
    // Every pitching rating.
    add_development(db, 10, kYear, 50, 52, {40, 41, 42, 43, 44}, {41, 42, 43, 44, 45});
    // A row from before the per-rating columns; a damaged position reads as
    // a hitter's.
    add_development(db, 11, kYear, 60, 66, {}, {61, 50, 50, 50, 50, 50, 50, 50});
    add_development(db, 12, kYear, 40, 44, {40, 41, 42, 43, 44, 45, 46, 47},
                    {44, 41, 42, 43, 44, 45, 46, 48});
    // A gain of 10 in the year before; if the year weren't filtered, this row would come out on
    // top.
    add_development(db, 11, kYear - 1, 50, 60);
    // This player has departed and the next belongs to program 2, so neither may appear although
    // both have a row for the year.
    add_development(db, 13, kYear, 40, 50);
    add_development(db, 14, kYear, 40, 50);

    const auto rows = development_report(db, 1, kYear);
    ASSERT_TRUE(rows) << rows.error().text();
    // Player 11 has a full set after but none before, and his ratings come out empty: a rating is
    // listed only with both of its values. His "junk" potential is shown as stored and expects
    // 0.0.
    EXPECT_EQ(
        write_all(*rows, development_report_row_json),
        R"([{"player_id":11,"name":"Ty Cobb11","position":"SS","class":"--","potential":"junk",)"
        R"("ovr_before":60,"ovr_after":66,"expected":0.0,"ratings":[]},)"
        R"({"player_id":12,"name":"Ty Cobb12","position":"DH","class":"--","potential":"B",)"
        R"("ovr_before":40,"ovr_after":44,"expected":4.0,"ratings":[)"
        R"({"name":"contact","before":40,"after":44},{"name":"power","before":41,"after":41},)"
        R"({"name":"eye","before":42,"after":42},{"name":"speed","before":43,"after":43},)"
        R"({"name":"c_glove","before":44,"after":44},{"name":"if_glove","before":45,"after":45},)"
        R"({"name":"of_glove","before":46,"after":46},{"name":"arm","before":47,"after":48}]},)"
        R"({"player_id":10,"name":"Ty Cobb10","position":"SP","class":"FR","potential":"B+",)"
        R"("ovr_before":50,"ovr_after":52,"expected":4.5,"ratings":[)"
        R"({"name":"stamina","before":40,"after":41},{"name":"fastball","before":41,"after":42},)"
        R"({"name":"offspeed","before":42,"after":43},{"name":"control","before":43,"after":44},)"
        R"({"name":"iq","before":44,"after":45}]}])");

    // Another year, or a program without rows: nothing.
    for (auto [program, year] : {std::pair{1, kYear + 1}, std::pair{3, kYear}}) {
        const auto none = development_report(db, program, year);
        // Finding no rows is a success with an empty list, not an error.
        ASSERT_TRUE(none) << none.error().text();
        EXPECT_TRUE(none->empty()) << program << " " << year;
    }
}

// The player has rows for two years, and only the one for the save's current year may be reported.
TEST(DevelopmentReport, command_reads_the_current_year) {
    OpenSave save{"report", report_save()};
    add_player(save.conn, {.id = 10, .hs_class = 2028});
    add_development(save.conn, 10, kYear, 50, 53);
    add_development(save.conn, 10, kYear - 1, 47, 50);
    const auto v = development_report_command(save, 1);
    ASSERT_TRUE(v) << v.error().text();
    // Has to hold before element 0 is read below.
    ASSERT_EQ(v->as_array().size(), 1u);
    // 2031 - 2028 = 3 years after high school makes a junior.
    EXPECT_EQ(v->as_array()[0].find("class")->as_string(), "JR");
    EXPECT_EQ(v->as_array()[0].find("ovr_after")->as_int(), 53);

    // The history isn't cut to the current year: two developments give three points, the last for
    // 2032, a season that hasn't been played yet.
    const auto history = player_history_command(save, 10);
    ASSERT_TRUE(history) << history.error().text();
    EXPECT_EQ(json::write(*history),
              R"([{"year":2030,"ovr":47},{"year":2031,"ovr":50},{"year":2032,"ovr":53}])");
}

// Length alone picks the names, with no position passed in: five bytes are a pitcher's set and
// eight a hitter's, each byte taking the name at its place.
TEST(RatingMap, reads_a_whole_set_or_nothing) {
    EXPECT_EQ(
        rating_map_of_record(Record{62, 58, 51, 49, 56}),
        (RatingMap{
            {"stamina", 62}, {"fastball", 58}, {"offspeed", 51}, {"control", 49}, {"iq", 56}}));
    EXPECT_EQ(rating_map_of_record(Record{20, 80, 55, 56, 30, 30, 31, 80}),
              (RatingMap{{"contact", 20},
                         {"power", 80},
                         {"eye", 55},
                         {"speed", 56},
                         {"c_glove", 30},
                         {"if_glove", 30},
                         {"of_glove", 31},
                         {"arm", 80}}));
    // Empty, too short and one byte past a hitter's set: a record of the wrong length gives
    // nullopt, never a partial map.
    for (const Record& bad : {Record{}, Record{50}, Record{50, 50, 50, 50, 50, 50, 50, 50, 50}})
        EXPECT_EQ(rating_map_of_record(bad), std::nullopt) << bad.size() << " bytes";
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
