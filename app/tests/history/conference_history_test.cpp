// A conference's years: its champions of both kinds, bids and deepest run,
// with membership by season, tournaments of one bracket and of two pods, and
// ties on the deepest run.
#include "history/conference_history.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_closed_season;
using test::add_conference_bracket;
using test::exec_ok;

// The label is "EA" whatever conference is passed, so a row for conference 2 differs from the
// others by conference_id alone. That lets the last case below prove that membership goes by the
// id and not by the label.
ClosedSeason member(std::int64_t program, std::int32_t year, std::uint32_t conf_rank, Finish finish,
                    std::optional<std::uint32_t> rpi_rank, std::int64_t conference = 1) {
    ClosedSeason s;
    s.team.program_id = program;
    s.team.school = fmt::format("S{}", program);
    s.team.conference = "EA";
    s.team.finish = finish;
    s.team.rpi_rank = rpi_rank;
    s.history.year = year;
    s.conference_id = conference;
    s.history.conf_rank = conf_rank;
    return s;
}

// Reduces a team to its program id so that it can be compared in one value; no team stays nullopt.
std::optional<std::int64_t> id_of(const std::optional<TeamSeason>& t) {
    if (!t) return std::nullopt;
    return t->program_id;
}

TEST(ConferenceHistory, the_deepest_run_goes_by_finish_then_rpi_then_the_later_row) {
    struct Case {
        const char* name;
        std::vector<ClosedSeason> rows;
        std::optional<std::int64_t> deepest;
        std::uint32_t bids;
    };
    // A bid needs a finish beyond the conference tournament: None and Conference give 0 bids,
    // Regional gives 1. With equal finishes the lower RPI rank wins, so 998 beats a missing rank
    // read as 999. In the case where all are equal, a stored 999 ties with two missing ranks and
    // the third row is taken.
    const Case cases[] = {
        {"no bids",
         {member(1, 2027, 1, Finish::None, 3), member(2, 2027, 2, Finish::Conference, 1)},
         std::nullopt,
         0},
        {"the further finish",
         {member(1, 2027, 1, Finish::Cws, 1), member(2, 2027, 2, Finish::Finals, 40)},
         2,
         2},
        {"both lost at the final site: the better RPI",
         {member(1, 2027, 1, Finish::Cws, 12), member(2, 2027, 2, Finish::Cws, 5)},
         2,
         2},
        {"a missing RPI counts as 999",
         {member(1, 2027, 1, Finish::Super, std::nullopt), member(2, 2027, 2, Finish::Super, 998)},
         2,
         2},
        {"all equal: the later row",
         {member(1, 2027, 1, Finish::Super, std::nullopt), member(2, 2027, 2, Finish::Super, 999),
          member(3, 2027, 3, Finish::Super, std::nullopt)},
         3,
         3},
        {"another conference's champion is no member",
         {member(1, 2027, 1, Finish::Regional, 30), member(2, 2027, 1, Finish::Champion, 1, 2)},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The brackets are empty and the conference is 1. The rows of a case share the year 2027,
        // so exactly one year must come back.
        const auto years = build_conference_history(c.rows, {}, 1);
        ASSERT_EQ(years.size(), 1u);
        EXPECT_EQ(id_of(years[0].deepest), c.deepest);
        EXPECT_EQ(years[0].bids, c.bids);
    }
}

// Program 3 leaves the East for the West after 2026; program 6 was stored
// without its season's conference (the West, where it is now).
Db conference_save() {
    Db db = test::history_save();
    // The values are program, year, wins, losses, conference rank, RPI rank, finish, prestige
    // before and conference.
    add_closed_season(db, {1, 2026, 30, 20, 2, 8, "super", 50, 1});
    add_closed_season(db, {2, 2026, 35, 15, 1, 4, "cws", 50, 1});
    add_closed_season(db, {3, 2026, 20, 30, 3, std::nullopt, "conference", 50, 1});
    add_closed_season(db, {4, 2026, 33, 17, 1, 2, "champion", 50, 2});
    add_closed_season(db, {6, 2026, 10, 40, 2, std::nullopt, "none", 50, std::nullopt});
    add_closed_season(db, {1, 2027, 25, 25, 2, 50, "none", 50, 1});
    add_closed_season(db, {2, 2027, 20, 30, 3, 60, "none", 50, 1});
    add_closed_season(db, {3, 2027, 40, 10, 1, 1, "finals", 50, 2});
    add_closed_season(db, {4, 2027, 30, 20, 2, 9, "regional", 50, 2});
    // The East's 2026 tournament in one bracket; the West's 2027 in two pods.
    add_conference_bracket(db, 2026, 11, 3);
    // Numbers are ten times the conference plus the part, so 21 and 22 are the West's pods and 20
    // is its final. Pod 21 goes to program 4 and the final to 3, so code that took the first
    // bracket would name the wrong champion. The final is stored last to show that row order does
    // not decide.
    add_conference_bracket(db, 2027, 21, 4);
    add_conference_bracket(db, 2027, 22, 3);
    add_conference_bracket(db, 2027, 20, 3);
    return db;
}

// A failed read is reported here and gives an empty list, so the callers' ASSERTs on the size stop
// them before they index into it.
std::vector<ConferenceYear> history_of(Db& db, std::int64_t conference) {
    auto years = conference_history(db, conference);
    EXPECT_TRUE(years) << test::error_text(years);
    return years ? *years : std::vector<ConferenceYear>{};
}

TEST(ConferenceHistory, a_year_per_closed_season_newest_first_with_members_by_season) {
    Db db = conference_save();
    const auto east = history_of(db, 1);
    ASSERT_EQ(east.size(), 2u);
    // 2027: two members left, no bids, no tournament stored.
    EXPECT_EQ(east[0].year, 2027);
    // Programs 1 and 2 are ranked 2 and 3 in 2027 and nobody in the East is ranked 1, so there is
    // no regular-season champion; the next member is not moved up.
    EXPECT_EQ(id_of(east[0].regular), std::nullopt);
    EXPECT_EQ(id_of(east[0].tournament), std::nullopt);
    EXPECT_EQ(std::tuple(east[0].bids, id_of(east[0].deepest)),
              std::tuple(0u, std::optional<std::int64_t>{}));
    // In 2026 program 2 is ranked first and program 3 won the bracket. The bids are 1's super
    // regional and 2's trip to the final site, and the latter goes further, so 2 is the deepest.
    EXPECT_EQ(std::tuple(id_of(east[1].regular), id_of(east[1].tournament), east[1].bids,
                         id_of(east[1].deepest)),
              std::tuple(std::optional<std::int64_t>{2}, std::optional<std::int64_t>{3}, 2u,
                         std::optional<std::int64_t>{2}));

    const auto west = history_of(db, 2);
    ASSERT_EQ(west.size(), 2u);
    // The newcomer's first year; the final's winner, not a pod's.
    EXPECT_EQ(std::tuple(id_of(west[0].regular), id_of(west[0].tournament), west[0].bids,
                         id_of(west[0].deepest)),
              std::tuple(std::optional<std::int64_t>{3}, std::optional<std::int64_t>{3}, 2u,
                         std::optional<std::int64_t>{3}));
    // The fixture keeps program 3 in the East, yet its 2027 row was stored with conference 2. The
    // label must follow the season's conference, not the program's present one.
    EXPECT_EQ(west[0].regular->conference, "WE");
    // The national champion is its year's deepest.
    EXPECT_EQ(id_of(west[1].deepest), 4);
    EXPECT_EQ(west[1].deepest->finish, Finish::Champion);

    // An unknown conference and a save with no closed seasons are both good answers with no years;
    // an error would be reported inside history_of.
    EXPECT_TRUE(history_of(db, 99).empty());
    Db empty = test::history_save();
    EXPECT_TRUE(history_of(empty, 1).empty());
}

TEST(ConferenceHistory, writes_a_year_with_its_teams_and_nulls) {
    Db db = conference_save();
    const auto east = history_of(db, 1);
    ASSERT_EQ(east.size(), 2u);
    EXPECT_EQ(json::write(conference_year_json(east[0])),
              R"({"year":2027,"regular":null,"tournament":null,"bids":0,"deepest":null})");
    // The fixture derives the conference record by whole-number division: 35 wins give 17 and 15
    // losses give 7.
    EXPECT_EQ(json::write(team_season_json(*east[1].regular)),
              R"({"program_id":2,"school":"School 02","conference":"EA","w":35,"l":15,)"
              R"("conf_w":17,"conf_l":7,"rpi_rank":4,"finish":"cws"})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
