// The national class table read straight from the class matches the table
// built from the whole recruiting world, before signing, after it, and once
// the stored ranks have gone stale; the kept ranks of closed classes answer
// as ranking them afresh.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/world/class_opening.hpp"
#include "recruiting/world/world.hpp"
#include "support/in_transaction.hpp"
#include "support/save_test_support.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc1a55;
constexpr std::int64_t kYear = 2027;

using test::error_text;
using test::exec_ok;

// The twelve-program league on Signing Day, program 4 the user's.
Db signing_day_save() {
    Db db = test::world_save(kSeed, test::twelve_universe(), kYear);
    exec_ok(db,
            "UPDATE players SET status = 'departed' WHERE status = 'rostered' AND hs_class <= "
            "2023");
    auto opened = test::in_transaction(db, open_recruiting_class, kSeed, kYear);
    EXPECT_TRUE(opened) << error_text(opened);
    exec_ok(db, "UPDATE game SET phase = 'recruiting', recruiting_week = 5 WHERE id = 1");
    test::set_user_program(db, 4);
    return db;
}

// The table as built from the full recruiting world.
std::vector<ClassRanking> table_from_world(Db& db) {
    auto world = load_recruiting_world(db);
    if (!world) {
        ADD_FAILURE() << error_text(world);
        return {};
    }
    const RecruitRanks ranks = rank_recruits(world->game.seed, world->recruits);
    std::map<std::int64_t, std::vector<std::size_t>> signees;
    for (std::size_t i = 0; i < world->recruits.size(); ++i)
        if (const auto program = world->recruits[i].signed_with) signees[*program].push_back(i);
    auto conferences = db.all<std::tuple<std::int64_t, std::optional<std::int64_t>>>(
        "SELECT id, conference_id FROM programs");
    auto abbrevs = db.all<std::tuple<std::int64_t, std::optional<std::string>>>(
        "SELECT id, abbrev FROM conferences");
    EXPECT_TRUE(conferences && abbrevs);
    std::map<std::int64_t, std::int64_t> conference_by_program;
    for (const auto& [id, conference] : *conferences)
        if (conference) conference_by_program.emplace(id, *conference);
    std::map<std::int64_t, std::string> abbrev_by_conference;
    for (const auto& [id, abbrev] : *abbrevs)
        if (abbrev) abbrev_by_conference.emplace(id, *abbrev);
    std::vector<ClassProgram> programs;
    for (const RecruitingProgram& p : world->programs)
        programs.push_back({p.id, p.school});
    auto rows = build_class_rankings(programs, signees, ranks.national, world->recruits,
                                     conference_by_program, abbrev_by_conference);
    sort_class_rankings(rows);
    return number_class_rankings(std::move(rows));
}

TEST(ClassRankings, matches_the_table_of_the_whole_recruiting_world) {
    struct Case {
        const char* name;
        bool sign;
        const char* after;  // SQL run once the class is (or is not) signed
    };
    const Case cases[] = {
        {"before signing", false, nullptr},
        {"after signing", true, nullptr},
        // Stars changed since the class was ranked: the table ranks afresh.
        {"stale stored ranks", true,
         "UPDATE players SET stars = 6 - stars WHERE hs_class = 2027 AND stars IS NOT NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db = signing_day_save();
        if (c.sign) {
            auto signed_class = finish_signing(db);
            ASSERT_TRUE(signed_class) << error_text(signed_class);
        }
        if (c.after) exec_ok(db, c.after);
        const auto expected = table_from_world(db);
        auto table = class_rankings(db);
        ASSERT_TRUE(table) << error_text(table);
        EXPECT_EQ(*table, expected);
        if (c.sign) {
            std::int64_t signees = 0;
            for (const ClassRanking& r : *table)
                signees += r.signees;
            EXPECT_GT(signees, 0);
        }
    }
}

// Each closed year's ranks as read in a transaction, where nothing is
// remembered between calls.
void expect_kept_as_afresh(Db& db, const std::vector<std::int64_t>& years) {
    for (const std::int64_t year : years) {
        SCOPED_TRACE(year);
        auto kept = test::in_transaction(db, rank_recruiting_classes, year);
        auto afresh = rank_classes_afresh(db, year);
        ASSERT_TRUE(kept) << error_text(kept);
        ASSERT_TRUE(afresh) << error_text(afresh);
        EXPECT_EQ(*kept, *afresh);
        // One program's rank alone, a program the league doesn't have too.
        auto ids = db.all<std::int64_t>("SELECT id FROM programs").value();
        ids.push_back(9999);
        for (const std::int64_t id : ids) {
            std::optional<std::int64_t> expected;
            if (*afresh && (*afresh)->contains(id)) expected = (*afresh)->at(id);
            const auto alone = closed_class_rank(db, year, id);
            ASSERT_TRUE(alone) << error_text(alone);
            EXPECT_EQ(*alone, expected) << "program " << id;
        }
    }
}

TEST(KeptClassRanks, closed_classes_answer_as_ranked_afresh_and_old_saves_get_theirs) {
    Db db = signing_day_save();
    auto signed_class = finish_signing(db);
    ASSERT_TRUE(signed_class) << error_text(signed_class);
    // A year whose only commitment has no national rank has no class ranks.
    exec_ok(db,
            "INSERT INTO commitments (recruit_id, program_id, year, wave) SELECT id, 3, 2025, 1 "
            "FROM players WHERE national_rank IS NULL AND id NOT IN (SELECT recruit_id FROM "
            "commitments) ORDER BY id LIMIT 1;"
            "UPDATE game SET year = 2028");
    const std::vector<std::int64_t> years = {2025, 2027};

    // A save from before the ranks were kept ranks them from the commitments...
    expect_kept_as_afresh(db, years);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM kept_class_years"), 0);

    // ...and the repair keeps every closed year, the empty one too.
    ASSERT_TRUE(fill_kept_class_ranks(db));
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(*) FROM kept_class_years WHERE year IN (2025, "
                             "2027)"),
              2);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM kept_class_ranks WHERE year = 2025"), 0);
    EXPECT_EQ(test::count_of(db, "SELECT COUNT(*) FROM kept_class_ranks WHERE year = 2027"),
              test::count_of(db, "SELECT COUNT(*) FROM programs"));
    expect_kept_as_afresh(db, years);

    // Once kept, a second open writes nothing.
    const auto changes = db.total_changes();
    ASSERT_TRUE(fill_kept_class_ranks(db));
    EXPECT_EQ(db.total_changes(), changes);

    // The kept ranks are what is read: keeping them again gives the same rows.
    using Kept = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto kept_rows = [&] {
        return db.all<Kept>("SELECT year, program_id, rank FROM kept_class_ranks ORDER BY 1, 2")
            .value();
    };
    const auto before = kept_rows();
    ASSERT_TRUE(test::in_transaction(db, keep_class_ranks, std::int64_t{2027}));
    EXPECT_EQ(kept_rows(), before);
}

// A closed year's ranks are remembered only while the save stays as it
// was: the connection's own write shows on the next read.
TEST(KeptClassRanks, a_closed_years_ranks_follow_the_saves_own_writes) {
    Db db = signing_day_save();
    auto signed_class = finish_signing(db);
    ASSERT_TRUE(signed_class) << error_text(signed_class);
    exec_ok(db, "UPDATE game SET year = 2028");
    ASSERT_TRUE(fill_kept_class_ranks(db));
    const auto first = rank_recruiting_classes(db, 2027);
    ASSERT_TRUE(first) << error_text(first);
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ(rank_recruiting_classes(db, 2027).value(), *first);

    exec_ok(db, "UPDATE kept_class_ranks SET rank = 999 WHERE year = 2027 AND program_id = 1");
    const auto after = rank_recruiting_classes(db, 2027);
    ASSERT_TRUE(after) << error_text(after);
    ASSERT_TRUE(after->has_value());
    EXPECT_EQ((*after)->at(1), 999);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
