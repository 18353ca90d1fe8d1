// The conference summary and the revenue review on small leagues: the two
// sides of a season, conferences that lose or gain every member, the
// postseason tallies, the rank order, and one program's payouts.
#include "conferences/conference_summary.hpp"

#include <gtest/gtest.h>

#include "engine/finance/conference_payout.hpp"
#include "support/fault_sweep.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xc0f5ULL;

void ok(Db& db, std::string_view sql) {
    auto r = db.exec(sql);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

// Twelve programs: 1-6 in EA (conference 1, prestige 0 to 25), 7-12 in WE
// (conference 2, prestige 30 to 55); the year is 2027 and no season closed.
Db league() {
    Db db = test::world_save(kSeed, test::twelve_universe());
    ok(db, "DELETE FROM budgets");
    return db;
}

void season(Db& db, std::int64_t program, std::int64_t prestige_before, std::string_view finish,
            std::optional<std::int64_t> conference, std::int64_t year = 2027) {
    auto r = db.execute(
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, "
        "prestige_before, prestige_after, conference_id) VALUES (?1, ?2, 30, 20, 15, 10, 1, NULL, "
        "?3, ?4, ?4, ?5)",
        program, year, finish, prestige_before, conference);
    ASSERT_TRUE(r) << r.error().text();
}

std::vector<ConferenceSummaryRow> summary(Db& db) {
    auto rows = conference_summary(db);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<ConferenceSummaryRow>{};
}

std::vector<std::string> order(const std::vector<ConferenceSummaryRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.conference);
    return out;
}

TEST(ConferenceSummary, a_year_without_seasons_ranks_by_current_prestige) {
    Db db = league();
    const auto rows = summary(db);
    ASSERT_EQ(order(rows), (std::vector<std::string>{"WE", "EA"}));
    const ConferenceSummaryRow& we = rows[0];
    EXPECT_EQ(we.members, 6);
    EXPECT_EQ(we.prestige, 42.5);
    EXPECT_EQ(we.payout, 950000);
    EXPECT_EQ(we.rank, 1u);
    EXPECT_EQ(rows[1].rank, 2u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.members_before, 0);
        EXPECT_EQ(r.prestige_before, std::nullopt);
        EXPECT_EQ(r.payout_before, std::nullopt);
        EXPECT_EQ(r.rank_before, std::nullopt);
        EXPECT_EQ(r.bids + r.omaha, 0u);
        EXPECT_EQ(r.best_finish, Finish::None);
    }
    EXPECT_EQ(json::write(conference_summary_json({we})),
              "[{\"conference_id\":2,\"conference\":\"WE\",\"name\":\"West\",\"members_before\":0,"
              "\"members\":6,\"prestige_before\":null,\"prestige\":42.5,\"payout_before\":null,"
              "\"payout\":950000,\"rank_before\":null,\"rank\":1,\"bids\":0,\"omaha\":0,"
              "\"best_finish\":\"none\"}]");
}

TEST(ConferenceSummary, both_sides_of_a_closed_season) {
    Db db = league();
    // XX and YY lost every member since the season; NU is new; OFF has neither.
    ok(db,
       "INSERT INTO conferences (id, name, abbrev) VALUES (3, 'Ex', 'XX'), (4, 'Why', 'YY'), "
       "(5, 'New', 'NU'), (6, 'Off', 'OFF')");
    // EA played the season with 1-6, WE with 7-10; 11 and 12 played in XX and YY.
    season(db, 1, 10, "champion", 1);
    season(db, 2, 10, "cws", 1);
    season(db, 3, 10, "super", 1);
    season(db, 4, 10, "regional", 1);
    season(db, 5, 10, "conference", 1);
    season(db, 6, 11, "semifinal", 1);  // no finish the game knows: none
    for (int p = 7; p <= 10; ++p)
        season(db, p, 40, "none", std::nullopt);  // counts for WE
    season(db, 11, 90, "finals", 3);
    season(db, 12, 20, "regional", 4);
    // Now 11 and 12 sit in NU.
    ok(db, "UPDATE programs SET conference_id = 5 WHERE id IN (11, 12)");

    const auto rows = summary(db);
    ASSERT_EQ(order(rows), (std::vector<std::string>{"NU", "WE", "EA", "XX", "YY"}));
    const auto& we = rows[1];
    EXPECT_EQ(std::tuple(we.members_before, we.members), std::tuple(4, 4));
    EXPECT_EQ(we.prestige_before, 40.0);
    EXPECT_EQ(we.rank_before, 2u);
    EXPECT_EQ(we.rank, 2u);
    EXPECT_EQ(std::tuple(we.bids, we.omaha, we.best_finish), std::tuple(0u, 0u, Finish::None));

    const auto& nu = rows[0];
    EXPECT_EQ(nu.members_before, 0);
    EXPECT_EQ(nu.rank_before, std::nullopt);
    EXPECT_EQ(nu.payout_before, std::nullopt);
    EXPECT_EQ(nu.prestige, 52.5);
    EXPECT_EQ(nu.rank, 1u);

    const auto& ea = rows[2];
    EXPECT_EQ(ea.prestige_before, 61.0 / 6.0);
    EXPECT_EQ(ea.payout_before, conference_payout(61.0 / 6.0));
    EXPECT_EQ(ea.rank_before, 4u);
    EXPECT_EQ(ea.rank, 3u);
    EXPECT_EQ(std::tuple(ea.bids, ea.omaha, ea.best_finish), std::tuple(4u, 2u, Finish::Champion));

    const auto& xx = rows[3];
    EXPECT_EQ(std::tuple(xx.members_before, xx.members), std::tuple(1, 0));
    EXPECT_EQ(xx.prestige, std::nullopt);
    EXPECT_EQ(xx.payout, std::nullopt);
    EXPECT_EQ(xx.rank, std::nullopt);
    EXPECT_EQ(xx.rank_before, 1u);
    EXPECT_EQ(std::tuple(xx.bids, xx.omaha, xx.best_finish), std::tuple(1u, 1u, Finish::Finals));
    EXPECT_EQ(rows[4].rank_before, 3u);
    EXPECT_EQ(rows[4].best_finish, Finish::Regional);
}

TEST(ConferenceSummary, equal_means_rank_by_abbreviation_bytes_then_name) {
    Db db = league();
    ok(db, "DELETE FROM seasons");
    ok(db, "UPDATE programs SET prestige = 50");
    ok(db,
       "INSERT INTO conferences (id, name, abbrev) VALUES (3, 'Bee', 'Ab'), (4, 'Ant', 'AB'), "
       "(5, 'Cat', 'A'), (6, 'Dog', 'AB')");
    // 5 in Ab, 6-7 in AB (Ant), 8-9 in A, 10-11 in AB (Dog), 12 back to EA.
    ok(db,
       "UPDATE programs SET conference_id = CASE WHEN id = 12 THEN 1 ELSE id / 2 + 1 END WHERE id "
       ">= 5");
    const auto rows = summary(db);
    // A before AB (a prefix first), AB before Ab (capitals first), the two
    // ABs by name, then EA, and WE with no members is left out.
    ASSERT_EQ(order(rows), (std::vector<std::string>{"A", "AB", "AB", "Ab", "EA"}));
    EXPECT_EQ(rows[1].name, "Ant");
    EXPECT_EQ(rows[2].name, "Dog");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].rank, i + 1);
}

TEST(ConferenceSummary, an_empty_league_and_failed_reads) {
    Db db = league();
    ok(db, "PRAGMA foreign_keys = OFF");
    ok(db, "DELETE FROM seasons");
    ok(db, "UPDATE programs SET conference_id = 99");
    EXPECT_TRUE(summary(db).empty());
    EXPECT_EQ(json::write(conference_summary_json({})), "[]");

    // Any of the reads failing fails the whole answer, as a fault.
    const auto n =
        test::sweep_faults(league(), [](Db& d) { return conference_summary(d); }, "summary",
                           {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                               EXPECT_EQ(e.kind, ErrorKind::Database) << "statement " << nth;
                           }});
    EXPECT_GT(n, 4u);
}

TEST(RevenueReview, the_programs_conference_next_budget_and_last) {
    Db db = league();
    auto none = conference_revenue_review(db, 3);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_FALSE(*none) << "no season has closed";
    EXPECT_EQ(json::write(revenue_review_json(*none)), "null");

    for (int p = 1; p <= 12; ++p)
        season(db, p, p == 2 ? 9 : 5 * (p - 1), "none", p <= 6 ? 1 : 2);
    auto first = conference_revenue_review(db, 3);
    ASSERT_TRUE(first && *first) << (first ? "null" : first.error().text());
    EXPECT_EQ((*first)->conference, "EA");
    EXPECT_EQ((*first)->members, 6);
    EXPECT_EQ((*first)->average_prestige, 12.5);
    EXPECT_EQ((*first)->starting_average_prestige, 79.0 / 6.0);
    EXPECT_EQ((*first)->previous_payout, std::nullopt)
        << "the first Season Review has no books behind it";
    EXPECT_EQ(json::write(revenue_review_json(*first)),
              "{\"conference_id\":1,\"conference\":\"EA\",\"name\":\"East\",\"members\":6,"
              "\"average_prestige\":12.5,\"starting_average_prestige\":" +
                  json::format_double(79.0 / 6.0) +
                  ",\"projected_payout\":350000,\"previous_payout\":null}");
    EXPECT_FALSE(*conference_revenue_review(db, 999)) << "no such program";

    // Last year's books; a member without a season; a program that moved.
    ok(db,
       "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, donors, "
       "camps, "
       "university, salaries, scholarships, upkeep, travel) VALUES (3, 2026, 345678, 0, 0, 0, 0, "
       "0, 0, 0, 0, 0, 0)");
    ok(db, "UPDATE programs SET prestige = 51 WHERE id = 9");
    ok(db, "DELETE FROM seasons WHERE program_id = 8");
    ok(db, "UPDATE programs SET conference_id = 2 WHERE id = 3");
    auto moved = conference_revenue_review(db, 3);
    ASSERT_TRUE(moved && *moved);
    const RevenueReview& r = **moved;
    EXPECT_EQ(r.conference, "WE");
    EXPECT_EQ(r.members, 7);
    EXPECT_EQ(r.starting_average_prestige, std::nullopt);
    EXPECT_EQ(r.previous_payout, 345678);
    // The projection is the summary's payout of the same conference.
    for (const ConferenceSummaryRow& row : summary(db))
        if (row.conference_id == r.conference_id) {
            EXPECT_EQ(row.prestige, r.average_prestige);
            EXPECT_EQ(row.payout, r.projected_payout);
        }
    EXPECT_EQ(r.projected_payout, conference_payout(276.0 / 7.0));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
