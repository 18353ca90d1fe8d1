// Universe validation, the built-in universe's data and the league rules.
#include "engine/universe/universe_check.hpp"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/unicode.hpp"
#include "engine/universe/builtin_universe.hpp"
#include "engine/universe/rules.hpp"
#include "engine/universe/universe_files.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Two conferences of four programs each: the smallest valid universe.
Universe small_universe() {
    // Eight programs and four per conference are both lower bounds, so removing or moving a single
    // program breaks a rule. The school names differ because duplicates are rejected, while a
    // shared nickname, city and location are accepted.
    Universe u;
    u.name = "Test";
    u.naming = default_naming();
    u.conferences = {{"ESC", "East"}, {"WST", "West"}};
    for (int i = 0; i < 8; ++i) {
        Program p;
        // Programs 0 to 3 belong to ESC and 4 to 7 to WST; the cases below pick their indices by
        // this split.
        p.conference = i < 4 ? "ESC" : "WST";
        p.school = fmt::format("School {}", i);
        p.nickname = "Cats";
        p.city = "Town";
        p.state = "ST";
        p.lat = 40;
        p.lon = -80;
        u.programs.push_back(p);
    }
    return u;
}

// A valid universe gives the empty string, so a case can state success and failure in the same
// field.
std::string problem_of(const Universe& u) {
    auto ok = validate_universe(u);
    return ok ? "" : display_problem(ok.error());
}

// Validation stops at its first problem, so the cases with two faults also fix the order of the
// checks. Blanks count as missing in namings, conference names and schools, but the universe's own
// name may consist of blanks.
TEST(Validation, EachRuleReportsItsMessage) {
    struct Case {
        std::string name;
        std::function<void(Universe&)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"valid", [](Universe&) {}, ""},
        {"naming of 100 chars", [](Universe& u) { u.naming.finals = std::string(100, 'x'); }, ""},
        {"naming of 100 accented chars",
         [](Universe& u) {
             // The letter takes two bytes in UTF-8, so this text is 200 bytes long. It passes
             // because the limit counts characters.
             u.naming.finals.clear();
             for (int i = 0; i < 100; ++i)
                 u.naming.finals += "é";
         },
         ""},
        {"naming of 101 chars", [](Universe& u) { u.naming.finals = std::string(101, 'x'); },
         "naming.finals needs 1–100 characters without control characters"},
        {"naming with a tab", [](Universe& u) { u.naming.gold_glove = "Gold\tGlove"; },
         "naming.gold_glove needs 1–100 characters without control characters"},
        {"naming with C1 control",
         [](Universe& u) {
             // The bytes C2 85 encode U+0085, a control character outside ASCII. The literal is
             // split because a B right after the escape would be read as a further hex digit.
             u.naming.playoff =
                 "A\xC2\x85"
                 "B";
         },
         "naming.playoff needs 1–100 characters without control characters"},
        {"naming of blanks", [](Universe& u) { u.naming.silver_slugger = "   "; },
         "naming.silver_slugger needs 1–100 characters without control characters"},
        {"naming before programs",
         [](Universe& u) {
             // Both the naming and a school are empty here, and the naming is reported.
             u.naming.series = "";
             u.programs[0].school = "";
         },
         "naming.series needs 1–100 characters without control characters"},
        {"empty name", [](Universe& u) { u.name = ""; }, "the universe needs a name"},
        {"name of blanks passes", [](Universe& u) { u.name = "  "; }, ""},
        {"seven programs", [](Universe& u) { u.programs.pop_back(); },
         "7 programs; a universe needs 8 to 512"},
        {"conference without name", [](Universe& u) { u.conferences[1].name = " "; },
         "every conference needs an abbreviation and a name"},
        {"10-char abbreviation",
         [](Universe& u) {
             // The programs must follow the renamed conference, or the universe would fail for
             // naming an unknown one. The 11-character case can leave them alone because the
             // length is checked before the programs' conferences are.
             u.conferences[1].abbrev = "ABCDEFGHIJ";
             for (auto& p : u.programs)
                 if (p.conference == "WST") p.conference = "ABCDEFGHIJ";
         },
         ""},
        {"11-char abbreviation", [](Universe& u) { u.conferences[1].abbrev = "ABCDEFGHIJK"; },
         "ABCDEFGHIJK: abbreviations are 10 characters at most"},
        {"three accented letters count as three",
         [](Universe& u) {
             // Ten letters in twenty bytes: the limit of 10 counts characters here too.
             u.conferences[1].abbrev = "ÉÉÉÉÉÉÉÉÉÉ";
             for (auto& p : u.programs)
                 if (p.conference == "WST") p.conference = "ÉÉÉÉÉÉÉÉÉÉ";
         },
         ""},
        {"abbreviations folded in ASCII",
         [](Universe& u) {
             // The new conference has no programs either, but the clash with ESC is reported
             // before the conference sizes are checked.
             u.conferences.push_back({"esc", "Other"});
         },
         "two conferences use esc"},
        {"accented abbreviations not folded",
         [](Universe& u) {
             // Abbreviations fold ASCII letters alone, so these two count as different
             // conferences. School names follow a wider rule, as the duplicate school case with
             // the same letters shows.
             u.conferences[0].abbrev = "É";
             u.conferences[1].abbrev = "é";
             for (int i = 0; i < 8; ++i)
                 u.programs[i].conference = i < 4 ? "É" : "é";
         },
         ""},
        {"missing school", [](Universe& u) { u.programs[1].school = ""; },
         "a program: missing school"},
        {"school of blanks", [](Universe& u) { u.programs[1].school = "  "; },
         "  : missing school"},
        {"missing state", [](Universe& u) { u.programs[1].state = ""; }, "School 1: missing state"},
        {"map edges pass",
         [](Universe& u) {
             // Both limits of the map are inclusive: 90 passes and 90.5 does not.
             u.programs[1].lat = 90;
             u.programs[1].lon = -180;
         },
         ""},
        {"latitude past the pole", [](Universe& u) { u.programs[1].lat = 90.5; },
         "School 1: location 90.5, -80 is off the map"},
        {"longitude not a number", [](Universe& u) { u.programs[1].lon = std::nan(""); },
         "School 1: location 40, NaN is off the map"},
        {"prestige 100", [](Universe& u) { u.programs[1].prestige = 100; },
         "School 1: prestige runs 0–99"},
        {"lower-case colour passes", [](Universe& u) { u.programs[1].primary = "#a1b2c3"; }, ""},
        {"bad primary", [](Universe& u) { u.programs[1].primary = "#12345"; },
         "School 1: #12345 isn't a #rrggbb color"},
        {"empty secondary", [](Universe& u) { u.programs[1].secondary = ""; },
         "School 1:  isn't a #rrggbb color"},
        {"duplicate school by case", [](Universe& u) { u.programs[5].school = "SCHOOL 1"; },
         "SCHOOL 1 is listed twice"},
        {"duplicate school beyond ASCII",
         [](Universe& u) {
             // Schools are compared after full Unicode lower-casing, so the accented capital
             // matches its small form. The message shows the later of the two entries as it was
             // written.
             u.programs[0].school = "École";
             u.programs[5].school = "ÉCOLE";
         },
         "ÉCOLE is listed twice"},
        {"conference matched exactly", [](Universe& u) { u.programs[2].conference = "esc"; },
         "School 2 is in esc, which isn't a conference"},
        {"conference of one",
         [](Universe& u) {
             // Moving program 0 leaves ESC with 3 programs and gives NEW 1. Both are too small,
             // and ESC is reported because it comes first in the list.
             u.conferences.push_back({"NEW", "New"});
             u.programs[0].conference = "NEW";
             u.programs.push_back(u.programs[7]);
             // The copy needs a school of its own, or it would be reported as a duplicate of
             // program 7.
             u.programs.back().school = "Extra";
         },
         "ESC has 3 programs; conferences need at least 4"},
        {"conference of none",
         [](Universe& u) {
             u.conferences.push_back({"NEW", "New"});
         },
         "NEW has 0 programs; conferences need at least 4"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh universe, so a change can't leak into the next one.
        Universe u = small_universe();
        c.change(u);
        EXPECT_EQ(problem_of(u), c.expected) << c.name;
    }
}

// Programs 1 to 3 move to WST, which leaves program 0 alone in ESC. WST then holds 11: its own
// four, four copies and the three that moved.
TEST(Validation, ConferenceOfOneProgramIsSingular) {
    Universe u = small_universe();
    for (int i = 0; i < 4; ++i)
        u.programs.push_back(u.programs[4]), u.programs.back().school += fmt::format("x{}", i);
    for (int i = 1; i < 4; ++i)
        u.programs[i].conference = "WST";
    EXPECT_EQ(problem_of(u), "ESC has 1 program; conferences need at least 4");
}

TEST(Validation, ProgramCountUpperBoundIsInclusive) {
    Universe u = small_universe();
    while (u.programs.size() < 512) {
        // Pushing a copy of the vector's own element is allowed even when the vector has to grow.
        u.programs.push_back(u.programs[0]);
        // The size is read after the push, so the names run from More 9 to More 512 and stay
        // unique.
        u.programs.back().school = fmt::format("More {}", u.programs.size());
    }
    EXPECT_EQ(problem_of(u), "");
    u.programs.push_back(u.programs[0]);
    u.programs.back().school = "One Too Many";
    EXPECT_EQ(problem_of(u), "513 programs; a universe needs 8 to 512");
}

TEST(Unicode, LowerCaseTrimAndCount) {
    EXPECT_EQ(unicode_lower("ÉCOLE İ"), "école i\xCC\x87");
    // A capital sigma at the end of a word takes the final form, while the one that starts the
    // second word takes the usual form. The mapping has to look at the neighbouring letters.
    EXPECT_EQ(unicode_lower("ΟΔΟΣ ΣΑ"), "οδος σα");
    EXPECT_EQ(trim_white_space("\xE3\x80\x80 a b\t\n"), "a b");
    // The no-break space, the ideographic space and U+0085 all count as white space, although each
    // takes more than one byte.
    EXPECT_EQ(trim_white_space("\xC2\xA0é\xE3\x80\x80\xC2\x85"), "é");
    EXPECT_EQ(trim_white_space("x\xA0"), "x\xA0");  // a stray byte is kept
    EXPECT_EQ(trim_white_space(" \xE2\x80\x83 "), "");
    // The four characters take one, two, three and four bytes, so a count of bytes would give 10.
    EXPECT_EQ(scalar_count("aé€😀"), 4u);
    EXPECT_FALSE(is_valid_utf8("a\xFF"));
    // These bytes are the properly encoded replacement character U+FFFD. A text that contains it
    // is valid, so finding it is no proof of bad input.
    EXPECT_TRUE(is_valid_utf8("a\xEF\xBF\xBD"));
}

// The built-in universe's conferences with their sizes and prestige ranges.
struct BuiltinConference {
    std::string abbrev;
    std::size_t programs;
    // Both ends of the prestige range are reached by a program of the conference.
    int low;
    int high;
};
// The order matters: it has to match the order of the conferences file and of the program groups.
// The sizes add up to the 310 programs checked below.
const std::vector<BuiltinConference> kBuiltin = {
    {"ESC", 16, 50, 86},  {"DSC", 16, 50, 92}, {"CONT", 14, 50, 80},  {"MID", 17, 38, 76},
    {"WPC", 7, 50, 80},   {"HDC", 7, 34, 54},  {"GCC", 12, 30, 62},   {"MSN", 9, 34, 50},
    {"LLANO", 5, 30, 42}, {"KEY", 8, 32, 60},  {"GMC", 10, 38, 70},   {"MAG", 13, 36, 72},
    {"XRD", 11, 38, 58},  {"PVC", 9, 28, 56},  {"LSL", 7, 22, 48},    {"MLC", 10, 26, 46},
    {"ACEN", 12, 22, 44}, {"TAA", 12, 14, 50}, {"SPC", 12, 20, 44},   {"BRC", 8, 22, 44},
    {"PIED", 9, 24, 38},  {"RVC", 10, 20, 38}, {"BAYOU", 12, 18, 42}, {"NPL", 6, 22, 50},
    {"GRAN", 6, 24, 38},  {"OCL", 8, 22, 36},  {"HVC", 13, 12, 36},   {"HARB", 8, 12, 28},
    {"FED", 6, 18, 38},   {"CHES", 5, 8, 18},  {"DELTA", 12, 8, 22}};

TEST(BuiltinData, ReadsAsTheFictionalLeague) {
    auto u = read_universe_files("Fictional D1", builtin_programs_csv(), builtin_conferences_csv());
    // The assertion ends the test on a read failure, because the lines below use the value without
    // checking again.
    ASSERT_TRUE(u) << problem_diagnostic(u.error());
    ASSERT_EQ(u->conferences.size(), kBuiltin.size());
    ASSERT_EQ(u->programs.size(), 310u);
    EXPECT_EQ(u->programs[0].school, "Bay Colony College");
    EXPECT_EQ(u->programs[0].conference, "ESC");
    // The exact byte sizes catch an edit to the embedded texts that the other checks would miss,
    // such as a changed line ending.
    EXPECT_EQ(builtin_conferences_csv().size(), 856u);
    EXPECT_EQ(builtin_universe_json().size(), 589u);
    EXPECT_EQ(real_world_universe_json().size(), 551u);
    // This index runs on across the conferences and is not reset, so the programs are walked once
    // in total.
    std::size_t at = 0;
    for (std::size_t c = 0; c < kBuiltin.size(); ++c) {
        const auto& want = kBuiltin[c];
        EXPECT_EQ(u->conferences[c].abbrev, want.abbrev);
        // The starting values lie outside the prestige range of 0 to 99, so the first program of a
        // group sets both.
        int low = 100, high = -1;
        std::size_t n = 0;
        // Programs are grouped by conference in the conferences' order.
        while (at < u->programs.size() && u->programs[at].conference == want.abbrev) {
            low = std::min<int>(low, u->programs[at].prestige);
            high = std::max<int>(high, u->programs[at].prestige);
            ++n, ++at;
        }
        EXPECT_EQ(n, want.programs) << want.abbrev;
        EXPECT_EQ(low, want.low) << want.abbrev;
        EXPECT_EQ(high, want.high) << want.abbrev;
    }
    // A program outside its group would stop the walk early and leave this index short of the end.
    EXPECT_EQ(at, u->programs.size());
}

TEST(Rules, DefaultsWriteCompactly) {
    // The whole text is compared, so the order of the keys and the absence of blanks are fixed
    // along with the default values.
    EXPECT_EQ(rules_json(Rules{}),
              "{\"field\":64,\"automatic_bids\":true,\"conference_tournaments\":\"standard\","
              "\"hosting_standards\":true,\"conference_weekends\":10,\"midweek_games\":true,"
              "\"coach_firing\":true,\"conference_invites\":true,\"promotion\":0}");
    EXPECT_EQ(parse_conference_tournaments("four_team"), ConferenceTournaments::FourTeam);
    // The text must match in case as well; an unknown one gives no value instead of a default.
    EXPECT_EQ(parse_conference_tournaments("Four_team"), std::nullopt);
}

// Whether the field size is supported is checked before anything else: a field of 12 with a
// promotion of 4 reports the field. A supported field then needs at least as many programs as it
// has places, so 8 programs can fill a field of 8 and 7 can't.
TEST(Rules, ValidationMessagesInOrder) {
    struct Case {
        std::function<void(Rules&)> change;
        std::uint64_t programs;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[](Rules&) {}, 310, ""},
        {[](Rules& r) { r.field = 48; }, 310, "a field of 48 isn't supported"},
        {[](Rules&) {}, 50, "a field of 64 needs at least 64 programs"},
        {[](Rules& r) { r.field = 8; }, 8, ""},
        {[](Rules& r) { r.field = 8; }, 7, "a field of 8 needs at least 8 programs"},
        {[](Rules& r) { r.conference_weekends = 5; }, 310, "conference weekends run 6–14"},
        {[](Rules& r) { r.conference_weekends = 14; }, 310, ""},
        {[](Rules& r) { r.promotion = 4; }, 310, "promotion moves at most 3 teams a tier"},
        {[](Rules& r) { r.field = 12, r.promotion = 4; }, 310, "a field of 12 isn't supported"},
    };
    for (const Case& c : cases) {
        Rules r;
        c.change(r);
        // The validator returns a message or nothing, and nothing is turned into the empty string
        // that the valid cases expect.
        EXPECT_EQ(validate_league_rules(r, c.programs).value_or(""), c.expected);
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
