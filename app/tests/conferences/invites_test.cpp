// Conference invites to the user's program: who is invited and at what fee,
// the seasons a move blocks, and taking an invite in Season Review with its
// refusals, its trade and a failure at every statement.
#include "conferences/invites.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "store/rules.hpp"
#include "support/fault_sweep.hpp"
#include "support/in_transaction.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"
#include "year/invite_command.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x1e417eULL;
// Several SQL strings below spell out 2027, 6, 2 and 3 as literals instead of binding these
// constants, so a change to the year, the user's program or a conference id has to be made in both
// places.
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 6;
constexpr std::int64_t kEast = 1, kWest = 2, kNorth = 3;

using test::error_text;

// A failed ASSERT_TRUE returns from this helper only, so the calling test carries on. The
// statement is added to the message to show which of a test's many writes failed.
template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// Writes one season of the user's program. Only year, conference and conference rank vary, since
// those are what the tests here turn on; rank 1 means the title.
void season(Db& db, std::int64_t year, std::int64_t conference, std::int64_t rank) {
    run(db,
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, "
        "prestige_before, prestige_after, conference_id) VALUES (?1, ?2, 40, 16, 20, 4, ?3, 9, "
        "'none', 60, 60, ?4)",
        kUser, year, rank, conference);
}

// Twelve programs a degree of latitude apart: 1-6 in the East (mean prestige
// 100/3 once program 1 is raised to 90), 7-12 in the West (30 to 55, mean
// 42.5). The user's program 6 (prestige 60) won the East and sits among the
// West's schools. A North conference without members can send invites too.
Db champion_league() {
    Db db = test::world_save(kSeed, test::twelve_universe());
    // The blanket update has to come first, because the next two statements override it for
    // programs 1 and 6. Left alone, program 6 would have prestige 25 and latitude 35. With the
    // overrides the East sums to 90 + 5 + 10 + 15 + 20 + 60 = 200, or 100/3 over six members.
    run(db, "UPDATE programs SET prestige = 5 * (id - 1), lat = 29.0 + id, lon = -90.0");
    run(db, "UPDATE programs SET prestige = 90 WHERE id = 1");
    run(db, "UPDATE programs SET prestige = 60, lat = 39.0 WHERE id = ?1", kUser);
    run(db, "INSERT INTO conferences (id, name, abbrev) VALUES (?1, 'North', 'NO')", kNorth);
    run(db, "UPDATE game SET phase = 'postseason_wrap', user_program_id = ?1", kUser);
    season(db, kYear, kEast, 1);
    return db;
}

// Builds the game row by hand instead of loading it, so a test can close any year without touching
// the game table.
Result<void> make(Db& db, std::int64_t year = kYear) {
    const GameRow game{kSeed, year, Phase::PostseasonWrap, kUser};
    return test::in_transaction(db, make_conference_invites, game, kUser);
}

using InviteRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                             std::int64_t, std::string>;
// The order by year and then conference id fixes the order of the expected lists: an older year
// comes first, and West (2) comes before North (3). A failed read is recorded as a test failure
// and returns an empty list.
std::vector<InviteRow> invites_of(Db& db) {
    auto rows = db.all<InviteRow>(
        "SELECT year, program_id, conference_id, from_conference_id, swap_id, exit_fee, status "
        "FROM conference_invites ORDER BY year, conference_id");
    EXPECT_TRUE(rows) << error_text(rows);
    return rows ? *rows : std::vector<InviteRow>{};
}

// Starts from the small rules with the given promotion value and then sets the invite switch, so
// the two settings can be varied independently.
void set_rules(Db& db, std::uint8_t promotion, bool invites) {
    Rules rules = test::small_rules(promotion);
    rules.conference_invites = invites;
    ASSERT_TRUE(test::in_transaction(db, store_rules, rules));
}

// The league is built once per suite and copied for each test, so no test sees another's writes.
// AcceptInvite inherits these static functions, so its suite builds and frees a league of its own.
class Invites : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { league_ = new Db(champion_league()); }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }
    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* Invites::league_ = nullptr;

TEST_F(Invites, the_champion_is_invited_up_with_its_conference_payout_as_the_fee) {
    // The second call to make sits in the failure message and is evaluated only when the first one
    // fails, so a passing run makes the invites once.
    ASSERT_TRUE(make(db_)) << error_text(make(db_));
    // 100,000 + 20,000 x 100/3 = 766,667, to the nearest 5,000. The West's
    // weakest member, program 7, would take the user's place.
    EXPECT_EQ(invites_of(db_),
              (std::vector<InviteRow>{{kYear, kUser, kWest, kEast, 7, 765000, "open"}}));
}

// Each case breaks one condition on a fresh copy. The call must still succeed: having no invite to
// send is an ordinary outcome, not an error.
TEST_F(Invites, none_without_the_rule_the_title_or_a_season) {
    const struct {
        const char* name;
        std::function<void(Db&)> setup;
    } cases[] = {
        {"promotion 1", [](Db& db) { set_rules(db, 1, true); }},
        {"promotion 3", [](Db& db) { set_rules(db, 3, true); }},
        {"invites off", [](Db& db) { set_rules(db, 0, false); }},
        {"second in the conference", [](Db& db) { run(db, "UPDATE seasons SET conf_rank = 2"); }},
        {"no season row", [](Db& db) { run(db, "DELETE FROM seasons"); }},
        {"already moved since the season",
         [](Db& db) {
             // The season row still names the East while the program now sits in the North, and
             // that disagreement is what withholds the invite.
             run(db, "UPDATE programs SET conference_id = ?1 WHERE id = ?2", kNorth, kUser);
         }},
    };
    for (const auto& c : cases) {
        Db db = test::copy_of(db_);
        c.setup(db);
        ASSERT_TRUE(make(db)) << c.name;
        EXPECT_TRUE(invites_of(db).empty()) << c.name;
    }
}

TEST_F(Invites, a_move_after_season_m_blocks_the_closes_up_to_m_plus_four) {
    // Season 2022 in the West, 2023 on in the East: the move came after 2022.
    for (std::int64_t close = 2023; close <= 2028; ++close) {
        Db db = test::copy_of(db_);
        // Removes the fixture's 2027 season, because the loop below writes that year itself once
        // the close reaches it. With the move after 2022, closes 2023 to 2026 give nothing, while
        // 2027 and 2028 give one invite each.
        run(db, "DELETE FROM seasons");
        season(db, 2022, kWest, 1);
        for (std::int64_t y = 2023; y <= close; ++y)
            season(db, y, kEast, 1);
        ASSERT_TRUE(make(db, close));
        EXPECT_EQ(invites_of(db).size(), close >= 2027 ? 1u : 0u) << "close of " << close;
    }
    // The untouched league holds a single season, so there is no earlier conference to differ
    // from. The lookup succeeds with an empty answer.
    auto moved = last_conference_move(db_, kUser, kYear);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(*moved);
}

// ---- Taking an invite --------------------------------------------------------

class AcceptInvite : public Invites {
  protected:
    void SetUp() override {
        ASSERT_TRUE(make(db_));
        // A second invite of the year and an old one.
        run(db_,
            "INSERT INTO conference_invites (year, program_id, conference_id, from_conference_id, "
            "swap_id, exit_fee) VALUES (2027, 6, 3, 1, 8, 765000), (2026, 6, 3, 1, 8, 700000)");
    }
    // Counts members per conference in id order. The subquery keeps a conference without members
    // in the list as 0, so the North has an entry too.
    std::vector<std::int64_t> sizes() {
        return *db_.all<std::int64_t>(
            "SELECT (SELECT COUNT(*) FROM programs p WHERE p.conference_id = c.id) FROM "
            "conferences c ORDER BY c.id");
    }
};

// The first case breaks both the phase and the program rule and expects the phase message, which
// pins the order of the checks. The tables are dumped after the setup, so only writes by
// accept_invite would show as a difference.
TEST_F(AcceptInvite, refuses_in_order_and_writes_nothing) {
    const struct {
        const char* name;
        std::function<void(Db&)> setup;
        std::int64_t conference;
        const char* text;
    } cases[] = {
        {"another phase, no program",
         [](Db& db) {
             run(db, "UPDATE game SET phase = 'program_investment', user_program_id = NULL");
         },
         kWest, "invites are taken during Season Review"},
        {"no program", [](Db& db) { run(db, "UPDATE game SET user_program_id = NULL"); }, kWest,
         "choose a program first"},
        {"a conference that sent none", [](Db&) {}, kEast, "that invite isn't open"},
        {"a declined invite",
         [](Db& db) {
             run(db, "UPDATE conference_invites SET status = 'declined' WHERE conference_id = 2");
         },
         kWest, "that invite isn't open"},
        {"only last year's",
         [](Db& db) { run(db, "DELETE FROM conference_invites WHERE year = 2027"); }, kNorth,
         "that invite isn't open"},
        {"the swap member left",
         [](Db& db) { run(db, "UPDATE programs SET conference_id = 3 WHERE id = 7"); }, kWest,
         "the league has changed since that invite"},
        {"the program left",
         [](Db& db) { run(db, "UPDATE programs SET conference_id = 3 WHERE id = 6"); }, kWest,
         "the league has changed since that invite"},
    };
    for (const auto& c : cases) {
        Db db = test::copy_of(db_);
        c.setup(db);
        const auto before = test::dump_tables(db);
        const auto r = accept_invite(db, c.conference);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.text) << c.name;
        EXPECT_EQ(test::dump_tables(db), before) << c.name;
    }
}

// The West's invite becomes accepted and the other one of 2027 declined, while the 2026 invite
// stays as it was. Programs 6 and 7 trade places, so every conference keeps its size.
TEST_F(AcceptInvite, trades_the_program_for_the_swap_and_closes_the_year) {
    const auto before = sizes();
    const auto r = accept_invite(db_, kWest);
    ASSERT_TRUE(r) << error_text(r);
    EXPECT_EQ(*db_.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = 6"), kWest);
    EXPECT_EQ(*db_.one<std::int64_t>("SELECT conference_id FROM programs WHERE id = 7"), kEast);
    EXPECT_EQ(sizes(), before);
    EXPECT_EQ(invites_of(db_), (std::vector<InviteRow>{
                                   {2026, kUser, kNorth, kEast, 8, 700000, "open"},
                                   {kYear, kUser, kWest, kEast, 7, 765000, "accepted"},
                                   {kYear, kUser, kNorth, kEast, 8, 765000, "declined"},
                               }));
    // The season keeps the conference it was played in.
    EXPECT_EQ(*db_.one<std::int64_t>("SELECT conference_id FROM seasons WHERE program_id = 6"),
              kEast);
    // By now the program has also left the East, so this message shows that the invite's status is
    // checked before the memberships.
    const auto again = accept_invite(db_, kWest);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text(), "that invite isn't open");
}

TEST_F(AcceptInvite, a_failure_at_any_statement_moves_nobody) {
    // The lower bound on the count keeps the test from passing on a sweep that reached hardly any
    // statements.
    EXPECT_GT(test::sweep_faults(
                  db_, [](Db& db) { return accept_invite(db, kWest); }, "accept_invite"),
              5u);
}

TEST_F(AcceptInvite, the_command_answers_the_game_state) {
    // The database is moved into the save, so db_ must not be used after this line. The phase in
    // the answer shows that taking an invite leaves the game in Season Review.
    OpenSave save{"invites", std::move(db_)};
    const auto answer = accept_invite_command(save, kWest);
    ASSERT_TRUE(answer) << error_text(answer);
    ASSERT_NE(answer->find("phase"), nullptr);
    EXPECT_EQ(answer->find("phase")->as_string(), "postseason_wrap");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
