// Promotion and relegation on hand-made season rows (the order of the rows,
// ties, rungs without rows, conferences off the ladder, the moves carried
// out), the view of them, and a whole close of a two-tier league through
// the phase machine with a failure at every statement.
#include "promotion/promotions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x9e1a7eULL;
constexpr std::int64_t kYear = 2027;

using test::count_of;
using test::error_text;

template <class... A>
void run(Db& db, std::string_view sql, const A&... args) {
    auto r = db.execute(sql, args...);
    ASSERT_TRUE(r) << error_text(r) << "\n" << sql;
}

// Three tiers of 6, 6 and 4 and a conference of 2 off the ladder.
Universe ladder_universe() {
    Universe u = test::twelve_universe();
    u.conferences = {{"T1", "Tier 1"}, {"T2", "Tier 2"}, {"T3", "Tier 3"}, {"XX", "Outside"}};
    u.programs.resize(18, u.programs.front());
    for (std::size_t i = 0; i < u.programs.size(); ++i) {
        Program& p = u.programs[i];
        p.school = fmt::format("School {:02}", i);
        p.conference = i < 6 ? "T1" : i < 12 ? "T2" : i < 16 ? "T3" : "XX";
        p.lat = 30.0 + static_cast<double>(i);
    }
    return u;
}

std::vector<std::int64_t> members_of(Db& db, std::string_view abbrev) {
    auto ids = db.all<std::int64_t>(
        "SELECT p.id FROM programs p JOIN conferences c ON c.id = p.conference_id WHERE c.abbrev "
        "= ?1 ORDER BY p.id",
        abbrev);
    EXPECT_TRUE(ids) << error_text(ids);
    return ids ? *ids : std::vector<std::int64_t>{};
}

std::int64_t conference_id(Db& db, std::string_view abbrev) {
    return *db.one<std::int64_t>("SELECT id FROM conferences WHERE abbrev = ?1", abbrev);
}

class Promotions : public ::testing::Test {
  protected:
    // The season of 2027 closed: in each conference the higher id finished
    // higher, except that T1's second and third lowest ids tie for 4th.
    static void SetUpTestSuite() {
        league_ = new Db(test::world_save(kSeed, ladder_universe()));
        Db& db = *league_;
        run(db, "UPDATE game SET phase = 'postseason_wrap' WHERE id = 1");
        EXPECT_TRUE(test::in_transaction(db, store_rules, test::small_rules(2)));
        run(db,
            "UPDATE conferences SET tier = CASE abbrev WHEN 'T1' THEN 1 WHEN 'T2' THEN 2 WHEN "
            "'T3' THEN 3 END");
        run(db,
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after, conference_id) SELECT p.id, ?1, 30, 26, "
            "20 - p.id % 7, 4 + p.id % 7, 1 + (SELECT COUNT(*) FROM programs o WHERE "
            "o.conference_id = p.conference_id AND o.id > p.id), CASE WHEN p.id % 3 = 0 THEN "
            "NULL ELSE p.id END, 'none', p.prestige, p.prestige, p.conference_id FROM programs p",
            kYear);
        const auto t1 = members_of(db, "T1");
        run(db, "UPDATE seasons SET conf_rank = 4 WHERE program_id = ?1", t1[1]);
        run(db, "UPDATE seasons SET conf_rank = 6 WHERE program_id = ?1", t1[0]);
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    Result<void> record() { return test::in_transaction(db_, record_promotions, kYear); }
    Result<void> apply() { return test::in_transaction(db_, apply_promotions, kYear); }

    using Row = std::tuple<std::int64_t, std::string, std::string>;
    // The year's rows as (program, from, to) in the order they were written.
    std::vector<Row> written() {
        auto rows = db_.all<Row>(
            "SELECT m.program_id, f.abbrev, t.abbrev FROM temp.written w JOIN promotions m ON "
            "m.year = w.year AND m.program_id = w.program_id JOIN conferences f ON f.id = "
            "m.from_conference_id JOIN conferences t ON t.id = m.to_conference_id ORDER BY w.n");
        EXPECT_TRUE(rows) << error_text(rows);
        return rows ? *rows : std::vector<Row>{};
    }

    void SetUp() override {
        // The table keeps no order of its own: a trigger notes each insert.
        run(db_,
            "CREATE TEMP TABLE written (n INTEGER PRIMARY KEY, year INTEGER, program_id INTEGER)");
        run(db_,
            "CREATE TEMP TRIGGER note_move AFTER INSERT ON promotions BEGIN INSERT INTO "
            "written (year, program_id) VALUES (NEW.year, NEW.program_id); END");
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
    std::vector<std::int64_t> t1_ = members_of(db_, "T1");
    std::vector<std::int64_t> t2_ = members_of(db_, "T2");
    std::vector<std::int64_t> t3_ = members_of(db_, "T3");
};
Db* Promotions::league_ = nullptr;

TEST_F(Promotions, rows_follow_the_moves_top_pair_first_with_ties_to_the_lower_id) {
    ASSERT_TRUE(record()) << error_text(record());
    // T1 ends t1[5] ... t1[2], then t1[1] and t1[2] tied for 4th (the lower id
    // better placed), t1[0] last. The outside conference never moves.
    const std::vector<Row> expected = {
        {t1_[2], "T1", "T2"}, {t1_[0], "T1", "T2"}, {t2_[5], "T2", "T1"}, {t2_[4], "T2", "T1"},
        {t2_[1], "T2", "T3"}, {t2_[0], "T2", "T3"}, {t3_[3], "T3", "T2"}, {t3_[2], "T3", "T2"},
    };
    EXPECT_EQ(written(), expected);
    // Nobody has moved yet.
    EXPECT_EQ(members_of(db_, "T1"), t1_);
}

TEST_F(Promotions, nothing_is_written_without_a_count_a_second_tier_or_rows) {
    const std::function<void(Db&)> setups[] = {
        [](Db& db) { ASSERT_TRUE(test::in_transaction(db, store_rules, test::small_rules(0))); },
        [](Db& db) { run(db, "UPDATE conferences SET tier = NULL WHERE abbrev != 'T1'"); },
        [](Db& db) { run(db, "DELETE FROM seasons"); },
    };
    for (const auto& setup : setups) {
        Db db = test::copy_of(db_);
        setup(db);
        ASSERT_TRUE(test::in_transaction(db, record_promotions, kYear));
        EXPECT_EQ(count_of(db, "SELECT COUNT(*) FROM promotions"), 0);
    }
}

TEST_F(Promotions, a_tier_without_rows_moves_nobody_in_either_pair) {
    run(db_, "DELETE FROM seasons WHERE conference_id = ?1", conference_id(db_, "T2"));
    ASSERT_TRUE(record());
    EXPECT_TRUE(written().empty());
    Db other = test::copy_of(*league_);
    run(other, "DELETE FROM seasons WHERE conference_id = ?1", conference_id(other, "T3"));
    ASSERT_TRUE(test::in_transaction(other, record_promotions, kYear));
    EXPECT_EQ(count_of(other,
                       "SELECT COUNT(*) FROM promotions WHERE to_conference_id = "
                       "(SELECT id FROM conferences WHERE abbrev = 'T3')"),
              0);
    EXPECT_EQ(count_of(other, "SELECT COUNT(*) FROM promotions"), 4);
}

TEST_F(Promotions, applying_moves_exactly_the_year_rows_and_keeps_the_season_as_played) {
    ASSERT_TRUE(record());
    const auto seasons_before = test::dump_tables(db_)["seasons"];
    // The rule no longer matters once the moves are decided.
    ASSERT_TRUE(test::in_transaction(db_, store_rules, test::small_rules(0)));
    // A row of another year is history and stays so.
    run(db_, "INSERT INTO promotions VALUES (2026, ?1, ?2, ?3)", t1_[5], conference_id(db_, "T2"),
        conference_id(db_, "T1"));
    ASSERT_TRUE(apply()) << error_text(apply());
    EXPECT_EQ(members_of(db_, "T1"),
              (std::vector<std::int64_t>{t1_[1], t1_[3], t1_[4], t1_[5], t2_[4], t2_[5]}));
    EXPECT_EQ(members_of(db_, "T2"),
              (std::vector<std::int64_t>{t1_[0], t1_[2], t2_[2], t2_[3], t3_[2], t3_[3]}));
    EXPECT_EQ(members_of(db_, "T3"), (std::vector<std::int64_t>{t2_[0], t2_[1], t3_[0], t3_[1]}));
    EXPECT_EQ(members_of(db_, "XX").size(), 2u);
    EXPECT_EQ(test::dump_tables(db_)["seasons"], seasons_before);
    // A year without rows changes nothing.
    const auto programs = test::dump_tables(db_)["programs"];
    ASSERT_TRUE(test::in_transaction(db_, apply_promotions, kYear + 1));
    EXPECT_EQ(test::dump_tables(db_)["programs"], programs);
}

TEST_F(Promotions, a_year_is_recorded_once) {
    ASSERT_TRUE(record());
    const auto before = test::dump_tables(db_);
    const auto again = record();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, ErrorKind::Database);
    EXPECT_EQ(test::dump_tables(db_), before);
}

// ---- The view ----------------------------------------------------------------

std::vector<std::int64_t> ids_of(const std::vector<PromotionMover>& movers) {
    std::vector<std::int64_t> out;
    for (const PromotionMover& m : movers)
        out.push_back(m.program_id);
    return out;
}

TEST_F(Promotions, the_view_lists_movers_under_the_tier_they_leave_by_conference_rank) {
    // Nothing before the close: no moves, and no season row to call home.
    {
        Db before = test::copy_of(db_);
        run(before, "DELETE FROM seasons");
        const auto view = promotions_view(before, t2_[0]);
        ASSERT_TRUE(view) << error_text(view);
        EXPECT_EQ(view->moving, 2);
        EXPECT_FALSE(view->home);
        EXPECT_TRUE(view->tiers.empty());
    }
    // T3 played no season of record: it sends nobody and is left out.
    run(db_, "DELETE FROM seasons WHERE conference_id = ?1", conference_id(db_, "T3"));
    ASSERT_TRUE(record());
    // A move whose season row is gone is not shown.
    run(db_, "DELETE FROM seasons WHERE program_id = ?1", t2_[4]);
    const auto view = promotions_view(db_, t1_[0]);
    ASSERT_TRUE(view) << error_text(view);
    EXPECT_EQ(view->home, conference_id(db_, "T1"));
    ASSERT_EQ(view->tiers.size(), 2u);
    const PromotionTier& top = view->tiers[0];
    EXPECT_EQ(top.abbrev, "T1");
    EXPECT_EQ(top.tier, 1);
    EXPECT_TRUE(top.promoted.empty());
    EXPECT_EQ(ids_of(top.relegated), (std::vector<std::int64_t>{t1_[2], t1_[0]}));
    EXPECT_EQ(top.relegated[0].to, "T2");
    EXPECT_EQ(top.relegated[0].conf_rank, 4);
    const PromotionTier& second = view->tiers[1];
    EXPECT_EQ(second.abbrev, "T2");
    EXPECT_EQ(ids_of(second.promoted), (std::vector<std::int64_t>{t2_[5]}));
    EXPECT_EQ(second.promoted[0].to, "T1");
    EXPECT_TRUE(second.relegated.empty());

    // A program without a season row of the year has no home.
    const auto outside = promotions_view(db_, t3_[0]);
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->home);
}

TEST_F(Promotions, the_view_answers_its_keys_in_order) {
    PromotionsView view;
    view.moving = 1;
    view.home = 2;
    view.tiers.push_back(
        {2, "T2", "Tier 2", 2, {{7, "School 07", 15, 9, 1, std::nullopt, "T1"}}, {}});
    EXPECT_EQ(json::write(promotions_json(view)),
              R"({"moving":1,"home":2,"tiers":[{"conference_id":2,"abbrev":"T2","name":"Tier 2",)"
              R"("tier":2,"promoted":[{"program_id":7,"school":"School 07","conf_w":15,"conf_l":9,)"
              R"("conf_rank":1,"rpi_rank":null,"to":"T1"}],"relegated":[]}]})");
    view.home.reset();
    view.tiers.clear();
    EXPECT_EQ(json::write(promotions_json(view)), R"({"moving":1,"home":null,"tiers":[]})");
}

// ---- A whole close through the phase machine --------------------------------

constexpr std::int64_t kUser = 4;

class PromotionClose : public ::testing::Test {
  protected:
    // Twelve programs in two tiers of six, two moving each way; the season
    // played out by SQL and its title decided.
    static void SetUpTestSuite() {
        league_ = new Db(test::league_season_save(kSeed, test::small_rules(2), "postseason"));
        Db& db = *league_;
        test::set_user_program(db, kUser);
        run(db, "UPDATE conferences SET tier = id");
        run(db,
            "UPDATE games SET home_runs = 3 + id % 4, away_runs = 1 + id % 2, home_hits = 7, "
            "away_hits = 5, home_errors = 0, away_errors = 1, linescore = '' WHERE stage = "
            "'regular'");
        run(db,
            "INSERT INTO brackets (year, stage, number, format, first_day, champion_id) VALUES "
            "(?1, 'final', 1, 'series', 140, 3)",
            kYear);
    }
    static void TearDownTestSuite() {
        delete league_;
        league_ = nullptr;
    }

    static Db* league_;
    Db db_ = test::copy_of(*league_);
};
Db* PromotionClose::league_ = nullptr;

std::vector<std::int64_t> tier_sizes_of(Db& db) {
    return *db.all<std::int64_t>(
        "SELECT COUNT(p.id) FROM conferences c LEFT JOIN programs p ON p.conference_id = c.id "
        "GROUP BY c.id ORDER BY c.id");
}

TEST_F(PromotionClose, decided_entering_season_review_and_carried_out_leaving_it) {
    const auto sizes = tier_sizes_of(db_);
    ASSERT_TRUE(advance_phase(db_));
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM promotions WHERE year = 2027"), 4);
    // During Season Review everybody still plays where they did.
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM promotions m JOIN programs p ON p.id = "
                       "m.program_id WHERE p.conference_id != m.from_conference_id"),
              0);
    ASSERT_TRUE(advance_phase(db_));
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM promotions m JOIN programs p ON p.id = "
                       "m.program_id WHERE p.conference_id != m.to_conference_id"),
              0);
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM promotions m JOIN seasons s ON s.program_id "
                       "= m.program_id AND s.year = m.year WHERE s.conference_id != "
                       "m.from_conference_id"),
              0);
    EXPECT_EQ(tier_sizes_of(db_), sizes);
}

// Every statement of each move in turn fails: the save stays exactly as it was.
TEST_F(PromotionClose, a_failure_anywhere_in_either_move_leaves_the_save_as_it_was) {
    for (int move = 0; move < 2; ++move) {
        const auto n =
            test::sweep_faults(db_, [](Db& d) { return advance_phase(d); },
                               fmt::format("move {}", move), {.next = test::next_fault_statement});
        EXPECT_GT(n, 10u) << move;
        ASSERT_TRUE(advance_phase(db_)) << move;
    }
    EXPECT_EQ(count_of(db_,
                       "SELECT COUNT(*) FROM promotions m JOIN programs p ON p.id = "
                       "m.program_id WHERE p.conference_id = m.to_conference_id"),
              4);
}

TEST_F(PromotionClose, a_second_close_of_the_same_year_rolls_the_whole_move_back) {
    ASSERT_TRUE(advance_phase(db_));
    run(db_, "UPDATE game SET phase = 'postseason' WHERE id = 1");
    const auto before = test::dump_tables(db_);
    auto r = advance_phase(db_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    EXPECT_EQ(test::dump_tables(db_), before);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
