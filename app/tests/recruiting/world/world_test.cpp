// The recruiting world as loaded from a save: clubhouses worn by age, the
// staff with the head coach first, the depth of earlier classes only, this
// year's pitch gains, an empty class, and damaged rows.
#include "recruiting/world/world.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/player_fixture.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The saved league and the baselines recomputed in the interest test both use this seed, and the
// expected interest only matches while the two agree.
constexpr std::uint64_t kSeed = 0x3ec2017;
// The SQL that turns a player into a QB recruit in damaged_rows_fail_the_load spells this year out
// as 2027, so the two have to change together.
constexpr std::int64_t kYear = 2027;

using test::error_text;
using test::exec_ok;

// Gives every test its own league in week 1 of recruiting. A test edits rows through db_ first and
// calls load() afterwards, because the returned world is a value that later SQL does not reach.
class RecruitingWorldLoad : public ::testing::Test {
  protected:
    // Runs as the initializer of db_, before any test body, and so is static and uses no member of
    // the fixture.
    static Db recruiting_league() {
        Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
        exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 1 WHERE id = 1");
        return db;
    }

    // A gtest ASSERT cannot stand in a function that returns a value, so a failed load is recorded
    // as a test failure and an empty world goes back to the caller.
    RecruitingWorld load() {
        auto world = load_recruiting_world(db_);
        EXPECT_TRUE(world) << error_text(world);
        return world ? std::move(*world) : RecruitingWorld{};
    }

    // A recruit of this year's class with stars, unsigned.
    std::int64_t add_recruit(std::string_view position, std::int32_t rating = 500) {
        // The one rating fills both the hitting and the pitching set, so the same helper serves a
        // shortstop and a reliever. Ratings are in tenths of a point: 700 throughout reads back as
        // an overall of 70.
        test::NewPlayer p;
        p.program = std::nullopt;
        p.status = "recruit";
        p.position = position;
        p.hs_class = kYear;
        p.hitting.fill(rating);
        p.pitching.fill(rating);
        const std::int64_t id = test::add_player(db_, p);
        // Stars are what make the row part of the class: the load skips a player of this year
        // whose stars are null.
        exec_ok(db_, fmt::format("UPDATE players SET stars = 3 WHERE id = {}", id));
        return id;
    }

    Db db_ = recruiting_league();
};

TEST_F(RecruitingWorldLoad, clubhouse_wear_at_the_age_boundaries) {
    struct Case {
        std::int64_t program;
        std::int64_t level;
        std::int64_t age;  // at the class year
        std::uint8_t expected;
    };
    // Wear takes one level from age 15 and two from age 25: level 3 stays 3 at 14 years, level 2
    // drops to 1 at 24, and level 3 drops to 1 at 25. Level 0 does not go below zero at 40 years,
    // and age -1, a clubhouse opening next year, keeps its full level.
    const Case cases[] = {
        {1, 1, 15, 0}, {2, 3, 25, 1}, {3, 3, 14, 3}, {4, 2, 24, 1}, {5, 0, 40, 0}, {6, 5, -1, 5},
    };
    for (const Case& c : cases)
        exec_ok(db_, fmt::format("UPDATE facilities SET level = {}, opened_year = {} WHERE "
                                 "program_id = {} AND kind = 'clubhouse'",
                                 c.level, kYear - c.age, c.program));
    // A program without a clubhouse row has none.
    exec_ok(db_, "DELETE FROM facilities WHERE program_id = 7 AND kind = 'clubhouse'");
    const RecruitingWorld world = load();
    // Programs are loaded in ascending id, and this league numbers them from 1, so program n sits
    // at index n - 1.
    for (const Case& c : cases)
        EXPECT_EQ(world.programs[c.program - 1].clubhouse, c.expected) << c.program;
    EXPECT_EQ(world.programs[6].clubhouse, 0);
}

TEST_F(RecruitingWorldLoad, coaches_are_clamped_with_the_head_coach_first) {
    exec_ok(db_, "DELETE FROM coaches WHERE program_id = 3");
    // The head coach has the highest id and is inserted between the assistants, so neither id
    // order nor insertion order could put him first. The ratings 130 and -4 lie outside 0 to 100
    // and must come back as 100 and 0.
    exec_ok(db_,
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) VALUES "
            "(901, 3, 'A', 'One', 'assistant', 130), (905, 3, 'H', 'Head', 'head', -4), "
            "(903, 3, 'A', 'Two', 'assistant', 55)");
    const RecruitingWorld world = load();
    const auto& staff = world.programs[2].coaches;
    ASSERT_EQ(staff.size(), 3u);
    EXPECT_EQ(staff[0].id, 905);
    EXPECT_EQ(staff[0].recruiting, 0);
    EXPECT_EQ(staff[1].id, 901);
    EXPECT_EQ(staff[1].recruiting, 100);
    EXPECT_EQ(staff[2].id, 903);
    EXPECT_EQ(staff[2].recruiting, 55);
}

TEST_F(RecruitingWorldLoad, depth_counts_earlier_classes_but_not_this_years_signees) {
    // The generated roster goes first, so the two catchers added below are the whole expected
    // depth of program 2.
    test::empty_roster(db_, 2);
    test::NewPlayer returning;
    returning.program = 2;
    returning.position = "C";
    returning.hs_class = kYear - 1;  // last year's class
    returning.hitting.fill(600);
    test::add_player(db_, returning);
    test::NewPlayer weaker = returning;
    weaker.hitting.fill(400);
    test::add_player(db_, weaker);
    // Rated above both returning catchers, so if he were counted by mistake a 70 would show up in
    // the depth list.
    const std::int64_t signee = add_recruit("C", 700);
    exec_ok(db_, fmt::format("UPDATE players SET program_id = 2, status = 'rostered' WHERE id = {}",
                             signee));

    const RecruitingWorld world = load();
    const auto& depth = world.programs[1].roster_overalls;
    EXPECT_EQ(depth[index_of(Position::C)], (std::vector<std::int32_t>{60, 40}));
    // Catcher is index 0, so starting from 1 covers all the other positions.
    for (int p = 1; p < kPositionCount; ++p)
        EXPECT_TRUE(depth[p].empty()) << p;
    // The signee stays in the class, marked with his program.
    ASSERT_EQ(world.recruits.size(), 1u);
    EXPECT_EQ(world.recruits[0].signed_with, 2);
    EXPECT_EQ(world.recruits[0].ovr, 70);
}

TEST_F(RecruitingWorldLoad, interest_adds_only_this_years_gains) {
    const std::int64_t a = add_recruit("SS");
    const std::int64_t b = add_recruit("RP");
    // The recruit without stars has an id between the other two, so the second loaded recruit is c
    // only if b was really skipped.
    exec_ok(db_, "UPDATE players SET stars = NULL WHERE id = " + std::to_string(b));
    const std::int64_t c = add_recruit("RP");
    const auto coach = test::count_of(db_, "SELECT MIN(id) FROM coaches WHERE program_id = 5");
    // Program 5 gains 7 + 4 = 11 from its first two pitches and nothing from the busted one. The
    // 50 belongs to last year and to program 6, which must therefore stay at its baseline.
    exec_ok(db_, fmt::format("INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                             "coach_id, gain, busted) VALUES "
                             "({0}, 1, {1}, 5, {2}, 7, 0), ({0}, 2, {1}, 5, {2}, 4, 0), "
                             "({0}, 3, {1}, 5, {2}, 0, 1), ({3}, 1, {1}, 6, {2}, 50, 0)",
                             kYear, a, coach, kYear - 1));
    const RecruitingWorld world = load();
    // A player of the class without stars is no part of it.
    ASSERT_EQ(world.recruits.size(), 2u);
    EXPECT_EQ(world.recruits[0].id, a);
    EXPECT_EQ(world.recruits[1].id, c);
    ASSERT_EQ(world.programs.size(), 12u);
    ASSERT_EQ(world.interest.size(), 2u);
    EXPECT_EQ(world.gains, (PitchGains{{{a, 5}, 11}}));
    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        // The baseline comes from the same function the engine offers, so this checks what the
        // pitches add to it and not the baseline's own value.
        const std::int32_t baseline = interest_parts(kSeed, interest_view(world.recruits[0]),
                                                     interest_view(world.programs[p]))
                                          .total();
        // Index 4 is program 5, the only one with gains this year.
        EXPECT_EQ(world.interest[0][p], baseline + (p == 4 ? 11 : 0)) << p;
    }
}

TEST_F(RecruitingWorldLoad, an_empty_class_keeps_every_program) {
    const RecruitingWorld world = load();
    // Interest has one row per recruit and one column per program, so without recruits it has no
    // rows even though all twelve programs load.
    EXPECT_TRUE(world.recruits.empty());
    EXPECT_TRUE(world.interest.empty());
    EXPECT_EQ(world.programs.size(), 12u);
    EXPECT_EQ(world.game.year, kYear);
    for (std::size_t i = 1; i < world.programs.size(); ++i)
        EXPECT_LT(world.programs[i - 1].id, world.programs[i].id);
}

TEST_F(RecruitingWorldLoad, null_colours_read_as_the_neutral_grey) {
    exec_ok(db_, "UPDATE programs SET primary_color = NULL, secondary_color = NULL WHERE id = 8");
    const RecruitingWorld world = load();
    EXPECT_EQ(world.programs[7].colors.primary, "#5a5f66");
    EXPECT_EQ(world.programs[7].colors.secondary, "#5a5f66");
    // The neighbouring program keeps its own colour, which shows that the grey is a fallback for
    // null and not what every program gets.
    EXPECT_NE(world.programs[6].colors.primary, "#5a5f66");
}

TEST_F(RecruitingWorldLoad, damaged_rows_fail_the_load) {
    struct Case {
        std::string name;
        std::string sql;
        std::string message;
    };
    // An empty sql marks the recruit case, whose statement is in the loop below. The two cases
    // with an unknown program switch foreign keys off first, since SQLite would otherwise refuse
    // the dangling id.
    const Case cases[] = {
        {"a rostered player at no position",
         "UPDATE players SET position = 'XX' WHERE id = (SELECT MIN(id) FROM players WHERE "
         "status = 'rostered')",
         "save file is damaged: unknown position: XX"},
        {"a recruit at no position", "", "save file is damaged: unknown position: QB"},
        {"a rostered player of a program that does not exist",
         "PRAGMA foreign_keys = 0; UPDATE players SET program_id = 99 WHERE id = (SELECT MIN(id) "
         "FROM players WHERE status = 'rostered')",
         "save file is damaged: a rostered player of an unknown program: 99"},
        {"a coach of a program that does not exist",
         "PRAGMA foreign_keys = 0; UPDATE coaches SET program_id = 77 WHERE id = (SELECT MIN(id) "
         "FROM coaches WHERE program_id IS NOT NULL)",
         "save file is damaged: a coach of an unknown program: 77"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the error can only come from its own row and not from
        // an earlier case.
        Db db = test::copy_of(db_);
        if (c.sql.empty()) {
            // Clearing the program and setting stars moves the player out of the roster and into
            // the class, so the bad position is met while reading recruits.
            exec_ok(db,
                    "UPDATE players SET hs_class = 2027, stars = 2, status = 'recruit', "
                    "program_id = NULL, position = 'QB' WHERE id = (SELECT MAX(id) FROM "
                    "players)");
        } else {
            exec_ok(db, c.sql);
        }
        // Called directly and not through load(), which would record the expected error as a test
        // failure.
        auto world = load_recruiting_world(db);
        ASSERT_FALSE(world) << c.name;
        EXPECT_EQ(world.error().text(), c.message) << c.name;
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
