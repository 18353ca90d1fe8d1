// The program ledger over a small history: its counts, best finish and last
// title, the order down to the school's bytes, conference tournament titles
// of one bracket and of two pods, and the empty and damaged saves.
#include "history/ledger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_closed_season;
using test::add_conference_bracket;
using test::exec_ok;

Db ledger_save() {
    Db db = test::history_save();
    exec_ok(db,
            "UPDATE programs SET school = 'Zeta' WHERE id = 3; "
            "UPDATE programs SET school = 'alpha' WHERE id = 4; "
            "UPDATE programs SET school = 'Zeta State' WHERE id = 5; "
            "UPDATE programs SET prestige = 70 WHERE id = 1");
    add_closed_season(db, {1, 2025, 30, 20, 1, 1, "champion", 50, 1});
    add_closed_season(db, {1, 2026, 25, 25, 2, 10, "regional", 55, 1});
    add_closed_season(db, {1, 2027, 35, 15, 1, 2, "champion", 58, 1});
    add_closed_season(db, {2, 2026, 40, 10, 1, 3, "finals", 40, 1});
    // Three programs alike in every count but their names.
    add_closed_season(db, {4, 2027, 20, 30, 3, std::nullopt, "none", 45, 2});
    add_closed_season(db, {3, 2027, 20, 30, 3, std::nullopt, "none", 45, std::nullopt});
    add_closed_season(db, {5, 2027, 20, 30, 4, std::nullopt, "none", 45, 2});
    // Moved west after its first season; two super regionals.
    add_closed_season(db, {6, 2025, 28, 22, 2, 20, "super", 52, 1});
    add_closed_season(db, {6, 2026, 30, 20, 1, 18, "super", 53, 2});
    add_closed_season(db, {6, 2027, 12, 38, 5, std::nullopt, "nonsense", 54, 2});
    // One bracket: its winner. Two pods: only the final's winner. Pods
    // without a decided final: nobody.
    add_conference_bracket(db, 2025, 11, 1);
    add_conference_bracket(db, 2026, 21, 6);
    add_conference_bracket(db, 2026, 22, 5);
    add_conference_bracket(db, 2026, 20, 5);
    add_conference_bracket(db, 2027, 11, 3);
    add_conference_bracket(db, 2027, 12, 2);
    add_conference_bracket(db, 2027, 10, std::nullopt);
    return db;
}

std::vector<LedgerRow> ledger_of(Db& db) {
    auto rows = program_ledger(db);
    EXPECT_TRUE(rows) << test::error_text(rows);
    return rows ? *rows : std::vector<LedgerRow>{};
}

TEST(ProgramLedger, counts_each_programs_seasons_and_orders_them_best_first) {
    Db db = ledger_save();
    const std::vector<LedgerRow> rows = ledger_of(db);
    std::vector<std::string> schools;
    for (const LedgerRow& r : rows)
        schools.push_back(r.school);
    // Titles, then finals, final-site trips, appearances, wins; then the
    // school by its bytes, a prefix first and capitals before small letters.
    EXPECT_EQ(schools, (std::vector<std::string>{"School 01", "School 02", "School 06", "Zeta",
                                                 "Zeta State", "alpha"}));

    const LedgerRow first{1, "School 01",      "EA", 3,    90, 60, 2, 2, 2, 3, 2,
                          1, Finish::Champion, 2027, 2027, 70, 50};
    EXPECT_EQ(rows[0], first);
    // Its first season's conference; the later of two equal best finishes;
    // a stored finish that is no finish counts as none.
    const LedgerRow& moved = rows[2];
    EXPECT_EQ(std::tuple(moved.conference, moved.best, moved.best_year, moved.tourneys,
                         moved.conf_titles, moved.last_title, moved.prestige_start),
              std::tuple(std::string("EA"), Finish::Super, std::int64_t{2026}, 2u, 1u,
                         std::optional<std::int64_t>{}, std::int64_t{52}));
    // A pod's winner has no title; the final's has.
    EXPECT_EQ(moved.conf_tourneys, 0u);
    EXPECT_EQ(rows[4].conf_tourneys, 1u);
    EXPECT_EQ(rows[3].conf_tourneys, 0u);
    // Only "none": the latest year. No conference stored: the present one.
    EXPECT_EQ(std::tuple(rows[3].best, rows[3].best_year, rows[3].conference, rows[3].seasons),
              std::tuple(Finish::None, std::int64_t{2027}, std::string("EA"), 1u));
}

TEST(ProgramLedger, writes_its_keys_in_order) {
    Db db = ledger_save();
    const std::vector<LedgerRow> rows = ledger_of(db);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(json::write(ledger_row_json(rows[1])),
              R"({"program_id":2,"school":"School 02","conference":"EA","seasons":1,"w":40,)"
              R"("l":10,"titles":0,"finals":1,"omaha":1,"tourneys":1,"conf_titles":1,)"
              R"("conf_tourneys":0,"best":"finals","best_year":2026,"last_title":null,)"
              R"("prestige":50,"prestige_start":40})");
}

TEST(ProgramLedger, nothing_closed_answers_empty_and_a_negative_count_fails) {
    Db empty = test::history_save();
    add_conference_bracket(empty, 2025, 11, 1);
    EXPECT_TRUE(ledger_of(empty).empty());

    Db db = ledger_save();
    exec_ok(db, "UPDATE seasons SET l = -3 WHERE program_id = 2");
    const auto rows = program_ledger(db);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().text(), "save file is damaged: seasons.l holds -3, out of range");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
