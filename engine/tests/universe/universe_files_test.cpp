// Reading, checking and writing universe files.
#include "engine/universe/universe_files.hpp"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/universe/universe.hpp"
#include "engine/universe/universe_check.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

const std::string kHeader = "conference,school,nickname,city,state,lat,lon\n";

// Eight programs, four in each of two conferences.
std::string eight_rows() {
    // The rows come without a header so that tests can put their own text in front. The
    // coordinates have few enough decimals to survive being written with three.
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += fmt::format("{},School {},Cats,Town,ST,40.5,-80.25\n", i < 4 ? "AAA" : "BBB", i);
    return text;
}

// No conferences text and an empty one are different inputs. Without one the reader derives the
// conferences from the programs, while an empty text is reported as an empty file.
std::expected<Universe, Problem> read(const std::string& programs,
                                      std::optional<std::string> conferences = std::nullopt) {
    // The view points into this function's own parameter, which outlives the call.
    if (conferences) return read_universe_files("Test", programs, std::string_view(*conferences));
    return read_universe_files("Test", programs, std::nullopt);
}

TEST(Problem, DisplayFormsFollowWhatIsKnown) {
    EXPECT_EQ(display_problem(line_problem("programs.csv", 7, "missing conference")),
              "programs.csv, line 7: missing conference");
    EXPECT_EQ(display_problem(file_problem("conferences.csv", "the file is empty")),
              "conferences.csv: the file is empty");
    EXPECT_EQ(display_problem(universe_problem("the universe needs a name")),
              "the universe needs a name");
    // A line number says nothing without its file, so the display form leaves it out.
    Problem line_only{std::nullopt, 3, "x"};
    EXPECT_EQ(display_problem(line_only), "x");
    // The diagnostic form shows every field and escapes the quotes, unlike the display form meant
    // for users.
    EXPECT_EQ(problem_diagnostic(line_problem("programs.csv", 2, "m")),
              "Problem { file: Some(\"programs.csv\"), line: Some(2), message: \"m\" }");
}

TEST(Csv, BomCrLfAndBlankLinesReadLikePlainTextWithTrueLineNumbers) {
    // The byte order mark stands in a literal of its own because the a after it would be read as
    // one more hex digit.
    const auto rows = parse_csv(
        "\xEF\xBB\xBF"
        "a,b\r\n\r\n  \r\nc,d\r\n\r\ne\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (CsvRow{1, {"a", "b"}}));
    EXPECT_EQ(rows[1], (CsvRow{4, {"c", "d"}}));
    EXPECT_EQ(rows[2], (CsvRow{6, {"e"}}));
}

TEST(Csv, QuotesHoldCommasLineFeedsAndDoubledQuotes) {
    const auto rows = parse_csv("\"a,\"\"b\"\"\nc\",x\n  \"q\"tail,y\"z\nnext\n\"open,\nrest");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (CsvRow{1, {"a,\"b\"\nc", "x"}}));
    // Text after a closing quote joins the field; a quote mid-field is kept.
    EXPECT_EQ(rows[1], (CsvRow{3, {"qtail", "y\"z"}}));
    EXPECT_EQ(rows[2], (CsvRow{4, {"next"}}));
    // An open quote runs to the end of the text.
    EXPECT_EQ(rows[3], (CsvRow{5, {"open,\nrest"}}));
    EXPECT_TRUE(parse_csv("").empty());
    // The final line feed ends the row and doesn't begin an empty one.
    EXPECT_EQ(parse_csv("a\n").size(), 1u);
}

// Columns are found by their lower-cased names, whatever their order, and an unknown column is
// ignored. All eight rows share one conference, which is enough for a valid universe.
TEST(Reader, AcceptsHeaderCaseAndColumnOrder) {
    auto u = read(
        "Lon,LAT,State,City,Nickname,SCHOOL,Conference,extra\n"
        "-80,40,ST,Town,Cats,S1,AAA,x\n-80,40,ST,Town,Cats,S2,AAA,x\n"
        "-80,40,ST,Town,Cats,S3,AAA,x\n-80,40,ST,Town,Cats,S4,AAA,x\n"
        "-80,40,ST,Town,Cats,S5,AAA,x\n-80,40,ST,Town,Cats,S6,AAA,x\n"
        "-80,40,ST,Town,Cats,S7,AAA,x\n-80,40,ST,Town,Cats,S8,AAA,x\n");
    ASSERT_TRUE(u) << display_problem(u.error());
    EXPECT_EQ(u->programs[0].school, "S1");
    EXPECT_EQ(u->programs[0].lon, -80);
}

TEST(Reader, ProgramsWithoutOptionalColumnsTakeDefaults) {
    auto u = read(kHeader + eight_rows());
    ASSERT_TRUE(u) << display_problem(u.error());
    EXPECT_EQ(u->name, "Test");
    // The two texts hold no namings, so a universe read from them starts with the default ones.
    EXPECT_EQ(u->naming, default_naming());
    EXPECT_EQ(u->programs[0].prestige, 40);
    EXPECT_EQ(u->programs[0].primary, "#3A3F44");
    EXPECT_EQ(u->programs[0].secondary, "#F2EFE6");
    // Without a conferences text: one conference per value, first appearance first.
    ASSERT_EQ(u->conferences.size(), 2u);
    // With no conferences text there is no full name to use, so the abbreviation serves as both.
    EXPECT_EQ(u->conferences[0], (Conference{"AAA", "AAA"}));
    EXPECT_EQ(u->conferences[1], (Conference{"BBB", "BBB"}));
}

TEST(Reader, ConferencesAreFoundByColumnName) {
    // The name comes first here, and the two rows end in different line breaks, which may be mixed
    // in one text.
    auto u = read(kHeader + eight_rows(), "name,abbrev\nFirst Conf,AAA\r\nSecond Conf,BBB\n");
    ASSERT_TRUE(u) << display_problem(u.error());
    EXPECT_EQ(u->conferences[0], (Conference{"AAA", "First Conf"}));
    EXPECT_EQ(u->conferences[1], (Conference{"BBB", "Second Conf"}));
}

TEST(Reader, CellsAreReadAsTheRulesSay) {
    struct Case {
        std::string extra_header;
        std::string extra_cells;
        int prestige;
        std::string primary;
    };
    // Prestige is rounded to a whole number before its range is checked, so 99.4 and -0.4 pass as
    // 99 and 0. A colour is trimmed, given its # if that is absent and stored in upper case. An
    // empty, blank or absent cell takes the default.
    const std::vector<Case> cases = {
        {",prestige", ",55.5", 56, "#3A3F44"},
        {",prestige", ",   ", 40, "#3A3F44"},
        {",prestige", ",98.5", 99, "#3A3F44"},
        {",prestige", ",99.4", 99, "#3A3F44"},  // rounded first, then checked
        {",prestige", ",-0.4", 0, "#3A3F44"},
        {",prestige", ",1e1", 10, "#3A3F44"},
        {",prestige", "", 40, "#3A3F44"},  // row too short for the cell
        {",primary", ", a1b2c3 ", 40, "#A1B2C3"},
        {",primary", ",#0f0F0f", 40, "#0F0F0F"},
        {",primary", ",", 40, "#3A3F44"},
    };
    for (const Case& c : cases) {
        std::string text = "conference,school,nickname,city,state,lat,lon" + c.extra_header + "\n";
        // The extra cell goes to program 0, the one checked below. The other rows end before the
        // new column and rely on the defaults.
        for (int i = 0; i < 8; ++i)
            text += fmt::format("AAA,School {},Cats,Town,ST,40,-80{}\n", i, i ? "" : c.extra_cells);
        auto u = read(text);
        ASSERT_TRUE(u) << c.extra_cells << ": " << display_problem(u.error());
        EXPECT_EQ(u->programs[0].prestige, c.prestige) << c.extra_cells;
        EXPECT_EQ(u->programs[0].primary, c.primary) << c.extra_cells;
    }
}

// Problems tied to a row are reported as soon as the row is read, before the universe as a whole
// is checked. That is why a case with a single bad row gets a message about that row and not about
// having too few programs. Problems of the whole universe carry neither file nor line.
TEST(Reader, ReportsEachProblemWithFileAndLine) {
    const std::string ok_rows = eight_rows();
    struct Case {
        std::string name;
        std::string programs;
        std::optional<std::string> conferences;
        std::string expected;
    };
    // Within a row the numbers and colours are read first, then the conference and the other texts
    // are checked. Latitude and longitude have no default, so a short row fails on an empty
    // latitude. Words such as NaN and inf do parse as numbers and are stopped by the range checks
    // instead. A colour gets its # before it is checked, which is why the message for red shows
    // #red.
    const std::vector<Case> cases = {
        {"empty programs", "\n \n", std::nullopt, "programs.csv: the file is empty"},
        {"school with a blank", "conference, school,nickname,city,state,lat,lon\n", std::nullopt,
         "programs.csv, line 1: no \"school\" column"},
        {"first missing column wins", "\n\nschool,nickname,city,state,lon\n", std::nullopt,
         "programs.csv, line 1: no \"conference\" column"},
        {"prestige word",
         "conference,school,nickname,city,state,lat,lon,prestige\nAAA,S,N,C,ST,1,1,high\n",
         std::nullopt, "programs.csv, line 2: prestige \"high\" isn't a number"},
        {"prestige negative",
         "conference,school,nickname,city,state,lat,lon,prestige\nAAA,S,N,C,ST,1,1,-1\n",
         std::nullopt, "programs.csv, line 2: prestige runs 0–99"},
        {"prestige rounds out of range",
         "conference,school,nickname,city,state,lat,lon,prestige\nAAA,S,N,C,ST,1,1,99.5\n",
         std::nullopt, "programs.csv, line 2: prestige runs 0–99"},
        {"prestige nan",
         "conference,school,nickname,city,state,lat,lon,prestige\nAAA,S,N,C,ST,1,1,NaN\n",
         std::nullopt, "programs.csv, line 2: prestige runs 0–99"},
        {"prestige checked before the conference",
         "conference,school,nickname,city,state,lat,lon,prestige\n,S,N,C,ST,1,1,x\n", std::nullopt,
         "programs.csv, line 2: prestige \"x\" isn't a number"},
        {"short row", kHeader + "AAA,S,N,C,ST\n", std::nullopt,
         "programs.csv, line 2: latitude \"\" isn't a number"},
        {"longitude with a blank inside", kHeader + "AAA,S,N,C,ST,1,1 0\n", std::nullopt,
         "programs.csv, line 2: longitude \"1 0\" isn't a number"},
        {"grouped digits", kHeader + "AAA,S,N,C,ST,\"1,000\",1\n", std::nullopt,
         "programs.csv, line 2: latitude \"1,000\" isn't a number"},
        {"short colour",
         "conference,school,nickname,city,state,lat,lon,primary\n"
         "AAA,S,N,C,ST,1,1,#abc\n",
         std::nullopt, "programs.csv, line 2: #abc isn't a #rrggbb color"},
        {"colour word",
         "conference,school,nickname,city,state,lat,lon,secondary\n"
         "AAA,S,N,C,ST,1,1,red\n",
         std::nullopt, "programs.csv, line 2: #red isn't a #rrggbb color"},
        {"missing conference",
         kHeader + "\n" + ok_rows.substr(0, ok_rows.find('\n') + 1) + " ,S,N,C,ST,1,1\n",
         std::nullopt, "programs.csv, line 4: missing conference"},
        {"line feed in quotes shifts later lines",
         kHeader + "AAA,\"Two\nLines\",N,C,ST,1,1\n"
                   "AAA,S,,C,ST,1,1\n",
         std::nullopt, "programs.csv, line 4: S: missing nickname"},
        {"program check", kHeader + "AAA,S,,C,ST,1,1\n", std::nullopt,
         "programs.csv, line 2: S: missing nickname"},
        {"off the map", kHeader + "AAA,S,N,C,ST,95.5,-200\n", std::nullopt,
         "programs.csv, line 2: S: location 95.5, -200 is off the map"},
        {"infinity is off the map", kHeader + "AAA,S,N,C,ST,inf,1\n", std::nullopt,
         "programs.csv, line 2: S: location inf, 1 is off the map"},
        {"empty conferences", kHeader + ok_rows, "", "conferences.csv: the file is empty"},
        {"conferences without name", kHeader + ok_rows, "abbrev,title\n",
         "conferences.csv, line 1: no \"name\" column"},
        {"conference row", kHeader + ok_rows, "abbrev,name\nAAA,A\n\n,B\n",
         "conferences.csv, line 4: every conference needs an abbreviation and a name"},
        {"header-only conferences", kHeader + ok_rows, "abbrev,name\n",
         "School 0 is in AAA, which isn't a conference"},
        {"header-only programs", kHeader, std::nullopt, "0 programs; a universe needs 8 to 512"},
    };
    for (const Case& c : cases) {
        auto u = c.conferences ? read(c.programs, c.conferences) : read(c.programs);
        // Reading the error of a successful result is undefined, so a case that passes by mistake
        // must end the test here.
        ASSERT_FALSE(u) << c.name;
        EXPECT_EQ(display_problem(u.error()), c.expected) << c.name;
    }
}

TEST(Reader, ProgramCountBoundsAreInclusive) {
    // All programs share one conference, so its size rule holds for each of these counts and the
    // total alone decides. Both 8 and 512 are accepted, with 7 and 513 just outside.
    auto universe_of = [](int n) {
        std::string text = kHeader;
        for (int i = 0; i < n; ++i)
            text += fmt::format("AAA,School {},N,C,ST,1,1\n", i);
        return read(text);
    };
    EXPECT_TRUE(universe_of(8));
    EXPECT_TRUE(universe_of(512));
    EXPECT_EQ(display_problem(universe_of(7).error()), "7 programs; a universe needs 8 to 512");
    EXPECT_EQ(display_problem(universe_of(513).error()), "513 programs; a universe needs 8 to 512");
}

TEST(Writer, QuotesOnlyWhatNeedsIt) {
    // A comma, a quote or a line feed puts a cell in quotes, and quotes inside it are doubled. A
    // lone carriage return and blanks at the ends are written as they are.
    EXPECT_EQ(csv_line({"Bay Colony College", "Sox, Red", "say \"hi\"", "a\nb", "cr\rx", " pad "}),
              "Bay Colony College,\"Sox, Red\",\"say \"\"hi\"\"\",\"a\nb\",cr\rx, pad \n");
}

// Rounding uses the binary value that is really stored. 42.3355 lies slightly above the half and
// goes up, while 42.3345 lies slightly below and goes down. 0.0625 is stored exactly, so it is a
// true tie and goes to the even digit, 0.062. The sign is kept even when the digits become zero.
TEST(Writer, CoordinatesHaveThreeDecimalsRoundedFromTheExactValue) {
    const std::vector<std::pair<double, std::string>> cases = {
        {42.3355, "42.336"}, {42.3345, "42.334"},  {0.0625, "0.062"},
        {40, "40.000"},      {-71.168, "-71.168"}, {-0.0, "-0.000"},
        {-0.0001, "-0.000"}, {0.0005, "0.001"},    {180, "180.000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(three_decimals(value), text) << value;
}

TEST(Writer, WrittenUniverseReadsBackEqual) {
    Universe w = *read(kHeader + eight_rows());
    // The changes cover what the writer has to quote: a comma, quotes and a line feed.
    w.conferences[0].name = "First, \"Best\"";
    w.conferences[1].name = "Line\nTwo";
    w.programs[2].nickname = "Sox, Red";
    // Coordinates with three decimals at most come back equal; a finer value would be rounded on
    // writing and break the comparison. The colour set below is in upper case for a similar
    // reason, since the reader turns colours into upper case.
    w.programs[3].lat = 42.335;
    w.programs[3].lon = -71.168;
    w.programs[4].prestige = 7;
    w.programs[5].primary = "#E04E39";
    // The universe must be valid before it is written, because the reader validates too and would
    // refuse it.
    ASSERT_TRUE(validate_universe(w));
    // The name is passed in again because the two texts don't hold it.
    auto back = read_universe_files(w.name, write_programs_csv(w.programs),
                                    write_conferences_csv(w.conferences));
    ASSERT_TRUE(back) << display_problem(back.error());
    EXPECT_EQ(*back, w);
    // Without programs the header is still written, optional columns included, and secondary is
    // the last of them.
    EXPECT_TRUE(write_programs_csv({}).ends_with("secondary\n"));
}

TEST(Writer, UniverseJsonIsPrettyWithOneFinalLineFeed) {
    Universe u;
    // The name holds a quote, a tab and a backslash, each of which JSON needs escaped.
    u.name = "Q \"x\"\t\\";
    u.naming = default_naming();
    const std::string text = write_universe_json(u);
    EXPECT_TRUE(
        text.starts_with("{\n  \"name\": \"Q \\\"x\\\"\\t\\\\\",\n  \"naming\": {\n"
                         "    \"playoff\": \"National Tournament\",\n"));
    // Both closing braces are part of the expected ending, so naming must stay the last member and
    // silver_slugger its last entry.
    EXPECT_TRUE(text.ends_with("    \"silver_slugger\": \"Hitting Award\"\n  }\n}\n"));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
