// The season close guarded by what each step writes: a built-in season,
// tiered and with promotion on, is played and closed through the phase
// machine, then every step that reads what an earlier step wrote runs again
// on the closed season. A step the table had run before what it reads
// stored something other than its rerun, and the failure names that step.
// The coaches' grades move coaches, so they are checked against the season
// rows they are read from instead of being run twice.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <bit>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "career/evaluations.hpp"
#include "legacy/rivalries.hpp"
#include "promotion/promotions.hpp"
#include "records/coaches_of_year.hpp"
#include "records/record_tops.hpp"
#include "records/season_awards.hpp"
#include "store/rules.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"
#include "year/advance.hpp"
#include "year/sim.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5eed2028;
constexpr std::int64_t kYear = 2027;
constexpr std::int64_t kUser = 7;

// A stored value as text: reals by their bits, blobs in hex.
std::string stored_text(const StoredValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return fmt::format("{}", *i);
    if (const auto* d = std::get_if<double>(&v))
        return fmt::format("r{:x}", std::bit_cast<std::uint64_t>(*d));
    if (const auto* t = std::get_if<std::string>(&v)) return fmt::format("'{}'", *t);
    if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v))
        return fmt::format("x{:02x}", fmt::join(*b, ""));
    return "NULL";
}

// Every row the queries give, in their order, as text.
std::vector<std::string> rows_of(Db& db, std::span<const std::string_view> queries) {
    std::vector<std::string> out;
    for (const std::string_view sql : queries) {
        auto s = db.prepare(sql);
        EXPECT_TRUE(s) << s.error().text();
        if (!s) continue;
        while (true) {
            auto more = s->step();
            EXPECT_TRUE(more) << more.error().text();
            if (!more || !*more) break;
            std::string row{sql.substr(0, 24)};
            for (int c = 0; c < s->column_count(); ++c) {
                auto v = s->stored(c);
                EXPECT_TRUE(v);
                row += fmt::format("|{}", v ? stored_text(*v) : "?");
            }
            out.push_back(std::move(row));
        }
        s->reset();
    }
    return out;
}

class SeasonCloseSteps : public ::testing::Test {
  protected:
    // The regular season and the postseason of the built-in league, played by
    // the day simulator, with three tiers and two moving each way; then the
    // close into the season review.
    static void SetUpTestSuite() {
        closed_ = new Db(test::world_save(kSeed));
        Db& db = *closed_;
        test::set_user_program(db, kUser);
        test::exec_ok(db, "UPDATE conferences SET tier = id WHERE id <= 3");
        Rules rules = *load_rules(db);
        rules.promotion = 2;
        ASSERT_TRUE(test::in_transaction(db, store_rules, rules));
        ASSERT_TRUE(advance_phase(db));
        ASSERT_TRUE(sim_days(db, {SimScopeKind::Phase}));
        ASSERT_TRUE(advance_phase(db));
        ASSERT_TRUE(sim_days(db, {SimScopeKind::Phase}));
        head_coaches_ = test::count_of(
            db, "SELECT COUNT(*) FROM coaches WHERE role = 'head' AND program_id IS NOT NULL");
        const auto closed = advance_phase(db);
        ASSERT_TRUE(closed) << closed.error().text();
        ASSERT_EQ(*db.one<std::string>("SELECT phase FROM game"), "postseason_wrap");
    }
    static void TearDownTestSuite() {
        delete closed_;
        closed_ = nullptr;
    }

    static Db* closed_;
    static inline std::int64_t head_coaches_ = 0;
};
Db* SeasonCloseSteps::closed_ = nullptr;

Result<void> rerun_awards(Tx& tx) {
    return close_awards(tx, kYear);
}

Result<void> rerun_coach_awards(Tx& tx) {
    return close_coach_awards(tx, kYear);
}

Result<void> rerun_rivalries(Tx& tx) {
    return close_rivalries(tx, kYear);
}

// The kept leaders are folded again from nothing.
Result<void> rerun_record_leaders(Tx& tx) {
    TP_TRY(tx.execute("DELETE FROM record_tops_state"));
    return close_record_tops(tx, kYear);
}

Result<void> rerun_promotions(Tx& tx) {
    TP_TRY(tx.execute("DELETE FROM promotions WHERE year = ?1", kYear));
    return record_promotions(tx, kYear);
}

TEST_F(SeasonCloseSteps, each_step_stored_what_its_rerun_on_the_closed_season_stores) {
    // What each step reads: the season rows (places, finishes) and the
    // season totals come first, the grades before the coaches' awards.
    struct Step {
        const char* name;
        std::vector<std::string_view> rows;  // what it wrote for the year
        Result<void> (*rerun)(Tx&);
    };
    const Step steps[] = {
        {"record_promotions",
         {"SELECT * FROM promotions WHERE year = 2027 ORDER BY program_id"},
         rerun_promotions},
        {"close_awards",
         {"SELECT * FROM awards WHERE year = 2027 ORDER BY kind, conference_id, team, slot, "
          "player_id",
          "SELECT * FROM award_finalists WHERE year = 2027 ORDER BY kind, conference_id, rank"},
         rerun_awards},
        {"close_rivalries",
         {"SELECT * FROM rivalry_years WHERE year = 2027",
          "SELECT * FROM rivalries ORDER BY program_a, program_b"},
         rerun_rivalries},
        {"close_coach_awards",
         {"SELECT * FROM coach_awards WHERE year = 2027 ORDER BY conference_id, rank"},
         rerun_coach_awards},
        {"close_record_leaders",
         {"SELECT * FROM record_tops_state", "SELECT * FROM record_live ORDER BY player_id",
          "SELECT * FROM record_team_games ORDER BY program_id, year",
          "SELECT * FROM record_tops ORDER BY span, stat, pitching, player_id, year, program_id"},
         rerun_record_leaders},
    };
    for (const Step& step : steps) {
        Db db = test::copy_of(*closed_);
        const std::vector<std::string> stored = rows_of(db, step.rows);
        EXPECT_FALSE(stored.empty()) << step.name << " wrote nothing for the year";
        const auto again = test::in_transaction(db, step.rerun);
        ASSERT_TRUE(again) << step.name << ": " << again.error().text();
        EXPECT_EQ(stored, rows_of(db, step.rows))
            << step.name << " ran before something it reads had been written";
    }

    // One grade for each head coach the close found at a program, read from
    // his program's season row.
    Db& db = *closed_;
    EXPECT_GT(head_coaches_, 0);
    EXPECT_EQ(test::count_of(db,
                             "SELECT COUNT(*) FROM evaluations e JOIN seasons s ON s.program_id = "
                             "e.program_id AND s.year = e.year WHERE e.year = 2027"),
              head_coaches_)
        << "evaluate_coaches ran before the season rows it grades";
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
