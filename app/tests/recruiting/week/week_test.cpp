// The end of a recruiting week on a twelve-program league: whom the computer
// programs pitch and with what gain, the move to the next week and into
// signing day, the command around the user's pitch, and a failure anywhere
// that keeps nothing.
#include "recruiting/week/week.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "commands.hpp"
#include "engine/recruiting/commitments.hpp"
#include "engine/recruiting/pitch.hpp"
#include "engine/rng.hpp"
#include "engine/rounding.hpp"
#include "lib/invoke.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/world/class_opening.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Tests build a save with week_save, end one or more weeks on it, and check the stored rows
// against a world loaded beforehand or against a second copy of the save. Two routes end a week:
// end_week_ok goes through end_recruiting_week, which may start from a world kept in memory, while
// fresh_week_ok calls run_recruiting_week in its own transaction so that the world is read from
// the save. Tests of the kept state drive one copy by each route and require equal table dumps. A
// world used to judge choices has to be loaded before the week ends, because the week's own
// pitches change the interest.
constexpr std::uint64_t kSeed = 0x3eec0de;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 4;

using test::count_of;
using test::error_text;
using test::exec_ok;

// The twelve-program league in recruiting week `week`: seniors gone, the
// class open, program 4 the user's when asked.
Db week_save(std::optional<std::int64_t> user = kUser, std::int32_t week = 1) {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    // Departed players no longer count as rostered, which leaves the programs open spots for the
    // class to fill.
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
    // function that returns a Db.
    EXPECT_TRUE(opened) << error_text(opened);
    // The week is set directly, without playing the ones before it: a save made at week 4 holds no
    // pitches of weeks 1 to 3, and tests that need earlier pursuits insert them.
    exec_ok(db,
            fmt::format("UPDATE game SET phase = 'recruiting', recruiting_week = {} WHERE id = 1",
                        week));
    // Without a value no program is the user's, so the computer pitches for all twelve and no user
    // turn stops the signing waves.
    test::set_user_program(db, user);
    return db;
}

// The ASSERT leaves only this helper on failure; the calling test is marked failed but runs on.
void end_week_ok(Db& db) {
    const auto r = end_recruiting_week(db);
    ASSERT_TRUE(r) << error_text(r);
}

// A week that loads its own world whatever the last one left.
void fresh_week_ok(Db& db) {
    const auto r = test::in_transaction(db, [](Tx& tx) { return run_recruiting_week(tx); });
    ASSERT_TRUE(r) << error_text(r);
}

// Throws on a failed load, since a function returning a world can't use ASSERT; gtest reports the
// exception as a failure of the test.
RecruitingWorld world_of(Db& db) {
    auto world = load_recruiting_world(db);
    if (!world) throw std::runtime_error(error_text(world));
    return std::move(*world);
}

// Equality covers all four fields, so comparing two vectors of rows checks coaches, gains and
// writing order as well as who pitched whom.
struct PitchRow {
    std::int64_t recruit;
    std::int64_t program;
    std::int64_t coach;
    std::int64_t gain;
    friend bool operator==(const PitchRow&, const PitchRow&) = default;
};

// A week's rows in the order written.
std::vector<PitchRow> pitches_of_week(Db& db, std::int32_t week) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // Sorting by id restores the writing order, which the gains test needs to replay each
    // program's random draws in step.
    auto rows = db.all<Row>(
        "SELECT recruit_id, program_id, coach_id, gain FROM recruit_pitches WHERE year = 2027 AND "
        "week = ?1 ORDER BY id",
        week);
    if (!rows) {
        // A failed read marks the test failed and gives no rows, so the checks that follow see an
        // empty week.
        ADD_FAILURE() << error_text(rows);
        return {};
    }
    std::vector<PitchRow> out;
    for (const auto& [r, p, c, g] : *rows)
        out.push_back({r, p, c, g});
    return out;
}

// The sets drop repeats, so a set smaller than its program's row count means a recruit was pitched
// twice. A program without rows has no key here, but reading it with [] adds an empty one;
// contains and size checks must therefore come before such reads.
std::map<std::int64_t, std::set<std::int64_t>> recruits_by_program(
    const std::vector<PitchRow>& rows) {
    std::map<std::int64_t, std::set<std::int64_t>> out;
    for (const PitchRow& row : rows)
        out[row.program].insert(row.recruit);
    return out;
}

// Upper limit on a program's pitches in one week: the sum of its coaches' allowances, which is 0
// for a program without coaches.
std::uint32_t staff_pitches(Db& db, const RecruitingProgram& program) {
    std::uint32_t total = 0;
    for (const RecruitingCoach& c : program.coaches) {
        const auto budget = db.maybe<std::int64_t>(
            "SELECT recruiting FROM budgets WHERE program_id = ?1 AND year = 2027", program.id);
        if (!budget) {
            ADD_FAILURE() << error_text(budget);
            return total;
        }
        // A program with no budget row for the year counts as having a recruiting budget of 0.
        total += pitch_allowance(c.recruiting, c.head, budget->value_or(0));
    }
    return total;
}

// Win chance of program p for recruit r, a logistic curve over its lead on the strongest rival. A
// tie gives 0.5. With 2 weeks left and a typical gain of 100 the scale is 200: 100 points behind
// gives 1 / (1 + e^0.85), about 0.30, and the chance falls below 0.25 at roughly 130 points
// behind.
double chance(const RecruitingWorld& world, std::size_t r, std::size_t p, std::uint32_t weeks_left,
              double typical) {
    std::int32_t other = 0;
    // Makes the first rival count whatever its interest. Starting from 0 alone, rivals who are all
    // below 0 would be read as one standing at 0.
    bool any = false;
    for (std::size_t q = 0; q < world.programs.size(); ++q)
        if (q != p && (!any || world.interest[r][q] > other)) {
            other = world.interest[r][q];
            any = true;
        }
    const double lead = world.interest[r][p] - other;
    // The floor of 1 avoids a division by zero when no weeks are left. At that scale a single
    // point behind already gives 1 / (1 + e^1.7), about 0.15.
    return 1.0 / (1.0 + std::exp(-1.7 * lead / std::max(weeks_left * typical, 1.0)));
}

TEST(RunRecruitingWeek, computer_programs_pitch_within_their_staff_and_their_room) {
    Db db = week_save();
    // Loaded before the week ends, so that the open spots and staff are those the programs had
    // when they chose.
    const RecruitingWorld before = world_of(db);
    end_week_ok(db);
    EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 2);

    const auto rows = pitches_of_week(db, 1);
    ASSERT_GT(rows.size(), 20u);
    auto by_program = recruits_by_program(rows);
    // This check and the next one must precede the loop, whose by_program[p.id] adds keys for
    // programs that made no pitch.
    EXPECT_FALSE(by_program.contains(kUser)) << "the user's program pitches only by hand";
    // With twelve programs at least ten must pitch: the user's sits out, and one more may.
    EXPECT_GE(by_program.size(), before.programs.size() - 2);

    for (const RecruitingProgram& p : before.programs) {
        if (p.id == kUser) continue;
        std::size_t made = 0;
        for (const PitchRow& row : rows)
            made += row.program == p.id;
        // Rows against distinct recruits: the two counts differ only if the program pitched the
        // same recruit more than once.
        EXPECT_EQ(made, by_program[p.id].size()) << "program " << p.id << " pitched one twice";
        EXPECT_LE(made, staff_pitches(db, p)) << "program " << p.id;
        // A program may chase up to twice its open spots, rounded up: 3.2 spots would allow
        // ceil(6.4) = 7 pitches.
        EXPECT_LE(made, static_cast<std::size_t>(std::ceil(2.0 * opening_spots(p))))
            << "program " << p.id;
    }
    EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM recruit_pitches WHERE busted <> 0 OR gain < 0"),
              0);
}

// Works out each stored gain again from the seed and the world before the week, and demands exact
// equality. A change to the key, the order of draws or the rounding therefore fails here even if
// the gains stay plausible.
TEST(RunRecruitingWeek, gains_are_the_coachs_expected_gain_cut_by_receptiveness_and_drawn) {
    Db db = week_save();
    const RecruitingWorld world = world_of(db);
    end_week_ok(db);
    const ExpectedGainTable table = expected_gain_table(kSeed);

    std::map<std::int64_t, std::size_t> program_at;
    for (std::size_t i = 0; i < world.programs.size(); ++i)
        program_at[world.programs[i].id] = i;
    std::map<std::int64_t, std::int64_t> stars;
    for (const ClassRecruit& r : world.recruits)
        stars[r.id] = r.stars;
    // One random stream per program, keyed by seed, year, week and program id, so a program's
    // gains don't depend on how many pitches the others make.
    std::map<std::int64_t, Rng> rngs;
    for (const PitchRow& row : pitches_of_week(db, 1)) {
        const RecruitingProgram& p = world.programs[program_at[row.program]];
        // The generator is stored at the program's first row; later rows find it and carry on from
        // where its last draw ended.
        auto [it, fresh] = rngs.try_emplace(
            row.program, rng_from_key(seed_hash({kSeed, 0xa17000, key_input(kYear), key_input(1),
                                                 key_input(row.program)})));
        // The -1 stays if the row's coach is not on the program's staff, and the ASSERT below then
        // stops the test before skill is used as a table index.
        std::int64_t skill = -1;
        for (const RecruitingCoach& c : p.coaches)
            if (c.id == row.coach) skill = c.recruiting;
        ASSERT_GE(skill, 0) << "coach " << row.coach << " is not of program " << row.program;
        // Prestige a recruit expects by stars: 0, 15, 35, 55 and 75 for one to five. Star values
        // outside that range are clamped to keep the index within the array.
        const std::int64_t standard =
            std::array{0, 15, 35, 55, 75}[std::clamp<std::int64_t>(stars[row.recruit], 1, 5) - 1];
        // A program at or above the standard has no gap and so loses nothing; extra prestige
        // brings no bonus.
        const std::int64_t gap = std::max<std::int64_t>(standard - p.prestige, 0);
        // The cut is 1.2 percent per point of gap in whole numbers, at most 70. Four stars against
        // prestige 42 leave a gap of 13: 156 / 10 gives 15, so 85 percent of the table's gain
        // remains. A gap of 60 would give 72 and is held at 70, leaving 30 percent.
        const double x = static_cast<double>(100 - std::min<std::int64_t>(12 * gap / 10, 70)) /
                         100.0 * table[static_cast<std::size_t>(skill)];
        // Each row uses exactly two draws. One more or one fewer would shift the gains of all the
        // program's later rows.
        const double u1 = rng_float(it->second);
        const double u2 = rng_float(it->second);
        // Spreads the gain between 0.4 and 1.6 times x, with the average of two draws favouring
        // the middle. For x = 100 and draws of 0.25 and 0.5 it is 40 + 0.75 * 120 * 0.5 = 85.
        const double expected =
            std::max(round_half_away(0.4 * x + (u1 + u2) * (1.6 * x - 0.4 * x) * 0.5), 0.0);
        EXPECT_EQ(row.gain, static_cast<std::int64_t>(expected))
            << "recruit " << row.recruit << ", program " << row.program;
    }
}

TEST(RunRecruitingWeek, last_weeks_races_go_on_and_a_full_roster_takes_no_one_new) {
    Db db = week_save();
    end_week_ok(db);
    const auto week1 = recruits_by_program(pitches_of_week(db, 1));
    ASSERT_FALSE(week1.empty());

    // Program 2 has no room left; program 3 loses its staff.
    exec_ok(db,
            "UPDATE programs SET roster_limit = (SELECT COUNT(*) FROM players WHERE program_id = 2 "
            "AND status = 'rostered' AND hs_class < 2027) WHERE id = 2");
    // The coaches stay in the table without a program, so program 3 enters week 2 with an
    // allowance of 0.
    exec_ok(db, "UPDATE coaches SET program_id = NULL WHERE program_id = 3");
    // Read after both changes and before week 2 is played, so the chances below rest on the
    // interest week 1 left.
    const RecruitingWorld world = world_of(db);
    // The gain expected of a coach with recruiting skill 50 serves as the typical weekly gain in
    // the chance formula.
    const double typical = expected_gain_table(kSeed)[50];
    end_week_ok(db);
    const auto rows = pitches_of_week(db, 2);
    auto week2 = recruits_by_program(rows);

    EXPECT_FALSE(week2.contains(3)) << "a program without coaches pitches";
    // A full roster may go on with its week 1 targets but must not add any. If program 2 makes no
    // pitch at all, the loop is empty and passes.
    for (std::int64_t r : week2[2])
        EXPECT_TRUE(week1.at(2).contains(r)) << "a full roster took recruit " << r;

    for (std::size_t p = 0; p < world.programs.size(); ++p) {
        const RecruitingProgram& program = world.programs[p];
        if (program.id == kUser || program.id == 3 || !week1.contains(program.id)) continue;
        // Having used up its staff's pitches, a program may have had to leave a race it could
        // still win, so nothing can be asked of it.
        if (week2[program.id].size() >= staff_pitches(db, program)) continue;  // out of pitches
        for (std::size_t r = 0; r < world.recruits.size(); ++r) {
            const std::int64_t id = world.recruits[r].id;
            // After week 2 two pitching weeks remain, hence the 2. A recruit pitched last week
            // must be pitched again while the chance is at least 0.25.
            if (week1.at(program.id).contains(id) && chance(world, r, p, 2, typical) >= 0.25) {
                EXPECT_TRUE(week2[program.id].contains(id))
                    << "program " << program.id << " dropped recruit " << id;
            }
        }
    }
}

TEST(RunRecruitingWeek, in_the_last_week_a_program_pitches_only_races_it_leads_or_ties) {
    Db db = week_save(kUser, 4);
    // Without pursuits of week 3, every target is new and must be winnable at scale 1.
    const RecruitingWorld world = world_of(db);
    end_week_ok(db);
    std::map<std::int64_t, std::size_t> program_at, recruit_at;
    for (std::size_t i = 0; i < world.programs.size(); ++i)
        program_at[world.programs[i].id] = i;
    for (std::size_t i = 0; i < world.recruits.size(); ++i)
        recruit_at[world.recruits[i].id] = i;
    const auto rows = pitches_of_week(db, 4);
    ASSERT_FALSE(rows.empty());
    for (const PitchRow& row : rows) {
        // at throws for an unknown id, where [] would silently add it with index 0 and judge the
        // wrong recruit.
        const std::size_t r = recruit_at.at(row.recruit);
        const std::size_t p = program_at.at(row.program);
        // With no weeks left the scale is 1 whatever typical gain is passed, and a chance of at
        // least 0.5 means a lead of 0 or more.
        EXPECT_GE(chance(world, r, p, 0, 1.0), 0.5)
            << "program " << row.program << " chased recruit " << row.recruit << " from behind";
    }
}

TEST(RunRecruitingWeek, the_same_save_gives_the_same_pitches) {
    Db a = week_save();
    // Copied before either week runs, so both start from equal rows and a difference afterwards
    // must come from something other than the saved data.
    Db b = test::copy_of(a);
    end_week_ok(a);
    end_week_ok(b);
    EXPECT_EQ(test::dump_tables(a), test::dump_tables(b));
    EXPECT_EQ(pitches_of_week(a, 1), pitches_of_week(b, 1));
}

// A run of weeks from one world loaded at the start: after each week the
// world must read as the save does, and the waves run from it must leave the
// save as the weeks that load their own. A pitch gain near the limit of the
// interest column pins that recruit's cells, which the kept world cannot move
// by itself.
TEST(RunRecruitingWeek, a_world_kept_across_the_weeks_reads_as_the_save) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> user;
        // The pinned case starts at week 2 because its stored pitches belong to week 1 and must
        // already count when the first week is played.
        std::int32_t first_week;
        std::int64_t stored_gain;  // of a week-1 pitch by every program to one recruit; 0: none
    };
    const Case cases[] = {
        {"no user program", std::nullopt, 1, 0},
        {"a user program", kUser, 1, 0},
        {"cells pinned at the limit", std::nullopt, 2, 2147483647 - 1000},
    };
    for (const Case& c : cases) {
        Db kept = week_save(c.user, c.first_week);
        // Gives every program the same gain with one recruit, 1000 below the 32-bit maximum. The
        // equal gains put no program ahead, so the recruit remains worth pitching.
        if (c.stored_gain != 0)
            exec_ok(kept, fmt::format(
                              "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, "
                              "coach_id, gain, busted) SELECT 2027, 1, (SELECT MIN(id) FROM "
                              "players WHERE hs_class = 2027 AND stars IS NOT NULL), p.id, (SELECT "
                              "MIN(k.id) FROM coaches k WHERE k.program_id = p.id), {}, 0 FROM "
                              "programs p",
                              c.stored_gain));
        // Copied after the insert, so both saves carry the pinned rows.
        Db fresh = test::copy_of(kept);
        RecruitingWorld world = world_of(kept);
        for (std::int32_t week = c.first_week; week <= 4; ++week) {
            // The same world object is passed in each week and has to take in the week's pitches
            // itself; it isn't loaded again within the loop.
            const auto r = end_recruiting_week(kept, world);
            ASSERT_TRUE(r) << c.name << " week " << week << ": " << error_text(r);
            fresh_week_ok(fresh);
            EXPECT_EQ(pitches_of_week(kept, week), pitches_of_week(fresh, week))
                << c.name << " week " << week;
            // Without a pitch to the pinned recruit the case would pass without having tested the
            // limit.
            if (c.stored_gain != 0 && week == c.first_week) {
                EXPECT_GT(count_of(kept,
                                   "SELECT COUNT(*) FROM recruit_pitches WHERE week = 2 AND "
                                   "recruit_id = (SELECT MIN(id) FROM players WHERE hs_class = "
                                   "2027 AND stars IS NOT NULL)"),
                          0)
                    << "no pitch reached a pinned cell";
            }
            if (week == 4) break;  // the waves have moved the class on
            const RecruitingWorld saved = world_of(kept);
            // Gains and interest are compared separately: where a cell is held at its limit, a
            // right interest alone wouldn't prove that the gains behind it are right.
            EXPECT_EQ(world.gains, saved.gains) << c.name << " week " << week;
            EXPECT_EQ(world.interest, saved.interest) << c.name << " week " << week;
        }
        EXPECT_EQ(test::dump_tables(kept), test::dump_tables(fresh)) << c.name;
    }
}

// The week end starts from the world the last one left only while nothing
// has touched the save since: a change between the weeks, or a week that
// failed and kept nothing, reads the save again. Every case must end as the
// same weeks that load their own world.
TEST(EndRecruitingWeek, the_world_left_by_the_last_week_only_serves_an_untouched_save) {
    struct Case {
        const char* name;
        const char* between;        // SQL run after week 1; none: nothing
        std::uint64_t failing = 0;  // a statement of week 2 that fails first; 0: none
    };
    const Case cases[] = {
        {"nothing between", nullptr},
        {"a program's prestige changed", "UPDATE programs SET prestige = 99 WHERE id = 3"},
        {"a recruit's pitch stored",
         "INSERT INTO recruit_pitches (year, week, recruit_id, "
         "program_id, coach_id, gain, busted) SELECT 2027, 1, MIN(id), "
         "5, (SELECT MIN(id) FROM coaches WHERE program_id = 5), "
         "4000, 0 FROM players WHERE hs_class = 2027"},
        {"a failed week two", nullptr, 6},
    };
    for (const Case& c : cases) {
        // With no user program the waves of week 4 can run through, so the final dumps cover the
        // whole class.
        Db kept = week_save(std::nullopt);
        Db fresh = test::copy_of(kept);
        end_week_ok(kept);
        fresh_week_ok(fresh);
        // The change goes to both saves; only the kept one has a world in memory that it makes
        // stale.
        if (c.between) {
            exec_ok(kept, c.between);
            exec_ok(fresh, c.between);
        }
        // Only the kept save suffers the failure. Its tables must be as before, and the loop below
        // then plays week 2 again on it, which would go wrong if the failed attempt had left its
        // half-changed world in use.
        if (c.failing != 0) {
            const auto before = test::dump_tables(kept);
            kept.fail_statement(c.failing);
            EXPECT_FALSE(end_recruiting_week(kept)) << c.name;
            // Turns the injected failure off, so that the second try at week 2 can succeed.
            kept.fail_statement(0);
            ASSERT_TRUE(test::dump_tables(kept) == before) << c.name;
        }
        for (std::int32_t week = 2; week <= 4; ++week) {
            end_week_ok(kept);
            fresh_week_ok(fresh);
            EXPECT_EQ(pitches_of_week(kept, week), pitches_of_week(fresh, week))
                << c.name << " week " << week;
        }
        EXPECT_EQ(test::dump_tables(kept), test::dump_tables(fresh)) << c.name;
    }
}

TEST(RunRecruitingWeek, refusals_outside_the_pitching_weeks_change_nothing) {
    struct Case {
        const char* name;
        const char* situation;
    };
    const Case cases[] = {
        {"signing week", "UPDATE game SET recruiting_week = 5"},
        {"a closed class", "UPDATE game SET recruiting_week = 6"},
        {"week 0", "UPDATE game SET recruiting_week = 0"},
        {"another phase", "UPDATE game SET phase = 'class_rankings'"},
    };
    for (const Case& c : cases) {
        Db db = week_save();
        exec_ok(db, c.situation);
        // Dumped after the situation is set, so only what the refused call writes could make a
        // difference.
        const auto before = test::dump_tables(db);
        EXPECT_EQ(error_text(end_recruiting_week(db)), "recruiting weeks are over") << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

TEST(EndRecruitingWeek, the_last_week_opens_signing_day_until_the_user_must_choose) {
    // The user leads three recruits: the waves stop at his first turn.
    Db db = week_save(kUser, 4);
    exec_ok(db,
            "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, "
            "busted) SELECT 2027, 1, id, 4, (SELECT MIN(id) FROM coaches WHERE program_id = "
            "4), 500, 0 FROM players WHERE hs_class = 2027 ORDER BY id LIMIT 3");
    end_week_ok(db);
    // Week 5 is the signing week; stopping there rather than at 6 shows that the waves wait for
    // the user.
    EXPECT_EQ(count_of(db, "SELECT recruiting_week FROM game"), 5);
    const RecruitingWorld world = world_of(db);
    // Works out the state of the waves again from the saved rows, to compare it with the counters
    // the week end stored.
    auto rebuilt = rebuild_commitment_state(world, db, std::nullopt, std::nullopt);
    ASSERT_TRUE(rebuilt) << error_text(rebuilt);
    EXPECT_TRUE(wave_leads(rebuilt->state).contains(kUser));
    // The save holds the last finished wave, the state the one now waiting: if the user's turn
    // comes in wave 4, signing_wave is 3.
    EXPECT_EQ(count_of(db, "SELECT signing_wave FROM game"), rebuilt->state.wave - 1);
    // Every finished wave must have left at least one commitment, so the distinct waves add up to
    // the stored number.
    EXPECT_EQ(count_of(db, "SELECT COUNT(DISTINCT wave) FROM commitments"),
              count_of(db, "SELECT signing_wave FROM game"));

    // Without a program, or with one that has no room to lead anyone, the class closes.
    Db none = week_save(std::nullopt, 4);
    // Nobody has to be asked, so week 4 runs straight through signing to week 6, where the class
    // is done.
    end_week_ok(none);
    EXPECT_EQ(count_of(none, "SELECT recruiting_week FROM game"), 6);
    Db full = week_save(kUser, 4);
    exec_ok(full, "UPDATE programs SET roster_limit = 0 WHERE id = 4");
    end_week_ok(full);
    EXPECT_EQ(count_of(full, "SELECT recruiting_week FROM game"), 6);
    // Once the class closes no player may be left with the status of an open recruit.
    EXPECT_EQ(count_of(full, "SELECT COUNT(*) FROM players WHERE status = 'recruit'"), 0);
}

// Signing day's finish starts from the opening order the last week end
// worked out only while nothing has touched the save since; every case must
// end as a finish that works the order out again.
TEST(EndRecruitingWeek, the_finish_from_the_kept_opening_order_ends_as_a_fresh_one) {
    struct Case {
        const char* name;
        const char* between;  // SQL run before the finish; none: nothing
    };
    const Case cases[] = {
        {"nothing between", nullptr},
        {"a pitch's gain changed",
         "UPDATE recruit_pitches SET gain = gain + 4000 WHERE rowid = "
         "(SELECT MIN(rowid) FROM recruit_pitches)"},
    };
    // The user leads three recruits, so the waves stop at his first turn.
    const char* lead =
        "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted) "
        "SELECT 2027, 1, id, 4, (SELECT MIN(id) FROM coaches WHERE program_id = 4), 500, 0 FROM "
        "players WHERE hs_class = 2027 ORDER BY id LIMIT 3";
    // Applies the change, if there is one, and finishes signing. The change must come after the
    // week end, when the opening order has already been kept.
    auto finish_ok = [](Db& db, const char* between) {
        if (between) exec_ok(db, between);
        const auto r = finish_signing(db);
        ASSERT_TRUE(r) << error_text(r);
    };
    for (const Case& c : cases) {
        Db kept = week_save(kUser, 4);
        exec_ok(kept, lead);
        Db fresh = test::copy_of(kept);
        end_week_ok(fresh);
        // The finish needs signing to be still open; had the waves run to the end, there would be
        // no kept order to test.
        ASSERT_EQ(count_of(fresh, "SELECT recruiting_week FROM game"), 5) << c.name;
        // Drops what the week end kept for this save, which forces the finish to work the opening
        // order out from the tables.
        save_cache(fresh).clear();
        finish_ok(fresh, c.between);
        end_week_ok(kept);
        finish_ok(kept, c.between);
        EXPECT_EQ(test::dump_tables(kept), test::dump_tables(fresh)) << c.name;
    }
}

TEST(EndRecruitingWeek, a_failure_anywhere_keeps_nothing) {
    const Db first = week_save();
    // Week 1's count is the yardstick for week 4 below.
    const auto week_one = test::sweep_faults(
        first, [](Db& db) { return end_recruiting_week(db); }, "week 1");
    // The reads, then the week's pitches several to a statement.
    EXPECT_GT(week_one, 20u);
    // Week 4 runs the signing waves as well, in the same transaction.
    const Db last = week_save(std::nullopt, 4);
    // Without a user program the waves aren't cut short. A count above week 1's shows that the
    // sweep reached their statements too.
    EXPECT_GT(test::sweep_faults(
                  last, [](Db& db) { return end_recruiting_week(db); }, "week 4 and the waves"),
              week_one);
}

// Runs the week end through the command layer, as a player's request would, on a session holding a
// week 1 save. gtest builds a new fixture for each test, so no pitch or row carries over.
class EndWeekCommand : public ::testing::Test {
  protected:
    void SetUp() override { session.hold().install(OpenSave{"week-test", week_save()}); }
    Answer call(std::string_view name, json::Value args = json::Object{}) {
        return invoker.call(std::string(name), args);
    }
    // Arguments for a pitch by the user's program: the coach is the one with the lowest id at
    // program 4.
    json::Value pitch_args(std::int64_t recruit) {
        json::Value args = json::Object{};
        args.add("recruitId", recruit);
        args.add("coachId",
                 *db().one<std::int64_t>("SELECT MIN(id) FROM coaches WHERE program_id = 4"));
        return args;
    }
    std::int64_t first_recruit() {
        return *db().one<std::int64_t>("SELECT MIN(id) FROM players WHERE hs_class = 2027");
    }
    Db& db() { return session.hold().save()->conn; }
    // The user's pitch held in the session's open save; empty when there is none.
    std::optional<PitchState> held() { return user_pitch(*session.hold().save()); }

    // Must stay above invoker, which is built from it: members are initialised in the order they
    // are declared.
    Session session;
    Invoker invoker{game_commands(), session, 2};
};

TEST_F(EndWeekCommand, an_open_pitch_blocks_the_week_end_and_stays_as_it_was) {
    ASSERT_TRUE(call("pitch_start", pitch_args(first_recruit())));
    const auto pitch = held();
    // Taken after the pitch has started, so that anything pitch_start wrote is not mistaken for a
    // change by the refused week end.
    const auto before = test::dump_tables(db());
    const Answer a = call("end_recruiting_week");
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error(), "finish the current pitch first");
    EXPECT_EQ(test::dump_tables(db()), before);
    EXPECT_EQ(held(), pitch);
}

TEST_F(EndWeekCommand, an_ended_pitch_is_let_go_and_the_game_state_answers_week_two) {
    ASSERT_TRUE(call("pitch_auto", pitch_args(first_recruit())));
    // An automatic pitch is over but still held at this point; without this check the later one
    // for no held pitch could pass for the wrong reason.
    ASSERT_TRUE(held());
    const Answer a = call("end_recruiting_week");
    ASSERT_TRUE(a) << a.error();
    ASSERT_TRUE(a->find("recruiting_week"));
    EXPECT_EQ(a->find("recruiting_week")->as_int(), 2);
    EXPECT_FALSE(held());
    // Rows from other programs prove that the command played the week and didn't merely advance
    // its number.
    EXPECT_GT(count_of(db(), "SELECT COUNT(*) FROM recruit_pitches WHERE program_id <> 4"), 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
