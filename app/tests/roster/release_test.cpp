// Releasing players in the roster turnover: every refusal in its order, each
// leaving the save as it was, and what a release changes.
#include "roster/release.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/fault_sweep.hpp"
#include "support/player_fixture.hpp"
#include "world/roster.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::kUserProgram;

// A save in the roster turnover with one player for each way a release can be judged: senior can
// be cut, the others are refused. save has to stay the first member, because members are
// initialized in declaration order and the ones below insert through its connection.
struct Turnover {
    OpenSave save = test::user_save("roster_attrition");
    std::int64_t senior = add_player(save.conn, {.position = "CF", .hs_class = 2023});
    std::int64_t other = add_player(save.conn, {.program = test::kOtherProgram});
    std::int64_t recruit = add_player(save.conn, {.status = "recruit", .hs_class = 2027});
    std::int64_t unsigned_player =
        add_player(save.conn, {.program = std::nullopt, .status = "unsigned", .hs_class = 2027});
    std::int64_t departed = add_player(save.conn, {.status = "departed"});

    Db& db() { return save.conn; }
};

// The order of the refusals shows in the row that breaks two rules at once: in recruiting, with an
// id nobody has, the answer is about the phase, so the phase is judged before the player is looked
// for.
TEST(ReleasePlayer, refusals_come_in_order_and_change_nothing) {
    struct Case {
        std::string_view name;
        std::string_view setup;
        // A function rather than an id, because the table is built before the save whose inserts
        // hand out the ids.
        std::function<std::int64_t(const Turnover&)> who;
        std::string_view expected;
    };
    const auto senior = [](const Turnover& t) { return t.senior; };
    constexpr std::string_view kPhase = "players can only be released during roster turnover";
    constexpr std::string_view kNotYours = "that player isn't on your roster";
    const Case cases[] = {
        {"in the preseason", "UPDATE game SET phase = 'preseason'", senior, kPhase},
        {"in recruiting, for nobody", "UPDATE game SET phase = 'recruiting'",
         [](const Turnover&) { return std::int64_t{55555}; }, kPhase},
        {"without a program", "UPDATE game SET user_program_id = NULL", senior, kNotYours},
        {"nobody", "", [](const Turnover&) { return std::int64_t{55555}; }, kNotYours},
        {"another program's player", "", [](const Turnover& t) { return t.other; }, kNotYours},
        {"a recruit", "", [](const Turnover& t) { return t.recruit; }, kNotYours},
        {"an unsigned player", "", [](const Turnover& t) { return t.unsigned_player; }, kNotYours},
        {"a departed player", "", [](const Turnover& t) { return t.departed; }, kNotYours},
    };
    for (const Case& c : cases) {
        // Each case gets its own save, so one row's UPDATE can't decide the next row's answer.
        Turnover t;
        if (!c.setup.empty()) {
            ASSERT_TRUE(t.db().exec(c.setup)) << c.name;
        }
        // Taken after the setup, so a difference below can come from the release alone.
        const auto before = test::dump_tables(t.db());
        auto r = release_player(t.db(), c.who(t));
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.expected) << c.name;
        // A refusal is an ordinary answer to the player; the statement failures in the last test
        // must be faults instead.
        EXPECT_FALSE(r.error().is_fault()) << c.name;
        EXPECT_FALSE(t.db().in_transaction()) << c.name;
        EXPECT_EQ(test::dump_tables(t.db()), before) << c.name;
    }
}

TEST(ReleasePlayer, a_cut_senior_leaves_the_roster_and_the_team_rating) {
    Turnover t;
    // Gives the release a dependent row that it could wrongly delete or change.
    ASSERT_TRUE(t.db().execute(
        "INSERT INTO training (player_id, year, rating, gain) VALUES (?1, 2027, 'speed', 1)",
        t.senior));
    const auto roster_before = *load_roster_rows(t.db(), kUserProgram, 2027);
    const auto before = test::dump_tables(t.db());

    const auto answer = release_player_command(t.save, t.senior);
    ASSERT_TRUE(answer) << answer.error().text();
    EXPECT_EQ(json::write(*answer), "null");

    const auto after = *load_roster_rows(t.db(), kUserProgram, 2027);
    EXPECT_EQ(after.rows.size() + 1, roster_before.rows.size());
    for (const RosterRow& r : after.rows)
        EXPECT_NE(r.id, t.senior);
    // The rating is worked out again from the rows that are left, so a team_ovr that still counted
    // the senior in its sum or its head count would differ.
    std::int64_t sum = 0;
    for (const RosterRow& r : after.rows)
        sum += r.ovr;
    EXPECT_EQ(after.program.team_ovr, team_ovr(sum, static_cast<std::int64_t>(after.rows.size())));

    // Only his status changed; he keeps his program and his training row.
    auto dump = test::dump_tables(t.db());
    EXPECT_EQ(dump.at("training"), before.at("training"));
    // players is the one table allowed to differ, so it is dropped from both dumps and the rest
    // must match exactly. The two queries after that check his own row.
    dump.erase("players");
    auto was = before;
    was.erase("players");
    EXPECT_EQ(dump, was);
    EXPECT_EQ(*t.db().one<std::string>("SELECT status FROM players WHERE id = ?1", t.senior),
              "departed");
    EXPECT_EQ(*t.db().one<std::int64_t>("SELECT program_id FROM players WHERE id = ?1", t.senior),
              kUserProgram);

    // His program_id still names this team, so a second release is refused on his status and not
    // on his program.
    const auto again = release_player(t.db(), t.senior);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text(), "that player isn't on your roster");
}

TEST(ReleasePlayer, a_failure_at_any_statement_changes_nothing) {
    Turnover t;
    const auto senior = t.senior;
    const auto n =
        test::sweep_faults(t.db(), [&](Db& d) { return release_player(d, senior); }, "release",
                           {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                               EXPECT_TRUE(e.is_fault()) << nth;
                           }});
    // Keeps the sweep from passing after hardly reaching any statements.
    EXPECT_GT(n, 2u);
    // This succeeds only if the senior is still on the roster, so it also shows that the failed
    // attempts left him there.
    ASSERT_TRUE(release_player(t.db(), t.senior));
    EXPECT_EQ(*t.db().one<std::string>("SELECT status FROM players WHERE id = ?1", t.senior),
              "departed");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
