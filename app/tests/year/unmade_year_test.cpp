// A new year whose schedule or preseason rankings fail after its move has
// committed, on a twelve-program league: the move answers that the season
// could not be set up, and the session makes what is missing before its next command
// reads or moves the year, or answers why it cannot and changes nothing. No
// regular season starts without its games, and no postseason is drawn from a
// season nobody played. CI fails the first statements after the commit, a
// thinning of the rest and the last; TP_FAULT_SWEEP=every fails each one.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "lib/dispatch.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/schedule_store.hpp"
#include "store/game_row.hpp"
#include "support/season_fixture.hpp"
#include "support/statement_trace.hpp"
#include "support/temp_folder.hpp"
#include "support/world_fixture.hpp"
#include "year/advance.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5c4ed7e;
constexpr std::int64_t kUser = 5;
constexpr std::int64_t kNewYear = 2028;

bool every_statement() {
    const char* how = std::getenv("TP_FAULT_SWEEP");
    return how && std::string_view(how) == "every";
}

class UnmadeYear : public testing::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Db db = test::league_season_save(kSeed, test::small_rules(), "development");
        test::set_user_program(db, kUser);
        development_.emplace(std::move(db));
    }

    Result<json::Value> run(OpenSave& save, std::string_view name, std::string_view args) {
        const Command* command = table_.find(name);
        EXPECT_NE(command, nullptr) << name;
        if (!command) return std::unexpected(Error::message("no such command"));
        auto parsed = json::parse(args);
        EXPECT_TRUE(parsed) << args;
        auto task = command->decode(parsed ? *parsed : json::Value(json::Object{}));
        if (!task) return std::unexpected(Error::message(task.error()));
        Reach reach{session_, &save};
        return (*task)(reach);
    }

    static std::int64_t number(OpenSave& save, const std::string& sql) {
        return test::count_of(save.conn, sql);
    }

    static std::int64_t regular_games(OpenSave& save, std::string_view played = "") {
        return number(save, fmt::format("SELECT COUNT(*) FROM games WHERE year = {} AND stage = "
                                        "'regular'{}",
                                        kNewYear, played));
    }

    static Phase phase_of(OpenSave& save) {
        auto row = load_game_row(save.conn);
        EXPECT_TRUE(row) << row.error().text();
        return row ? row->phase : Phase::Development;
    }

    // One command of the new year in the session that answered its move:
    // either it ran on a year with its games, or it answered why not and the
    // save is as it was.
    void next_command(OpenSave& save, std::string_view name, std::string_view args,
                      const std::string& where, std::optional<std::string_view> refusal = {}) {
        const auto before = test::dump_tables(save.conn);
        const auto r = run(save, name, args);
        EXPECT_FALSE(save.conn.in_transaction()) << where << ", " << name;
        if (!r) {
            EXPECT_EQ(test::dump_tables(save.conn), before)
                << where << ": " << name << " refused and changed the save";
            if (refusal) {
                EXPECT_EQ(r.error().text(), *refusal) << where << ", " << name;
            } else {
                ADD_FAILURE() << where << ": " << name << " answered " << r.error().text();
            }
            return;
        }
        EXPECT_FALSE(refusal) << where << ": " << name << " ran";
        EXPECT_GT(regular_games(save), 0)
            << where << ": " << name << " ran on a year without games";
        if (phase_of(save) == Phase::Preseason) {
            EXPECT_GT(number(save, fmt::format("SELECT COUNT(*) FROM preseason_rankings WHERE "
                                               "year = {}",
                                               kNewYear)),
                      0)
                << where << ": " << name << " ran on a preseason without its rankings";
        }
    }

    // The year played on in the same session, each command judged.
    void play_on(OpenSave& save, const std::string& where) {
        next_command(save, "schedule", fmt::format(R"({{"programId":{}}})", kUser), where);
        next_command(save, "advance", "{}", where);
        ASSERT_EQ(phase_of(save), Phase::RegularSeason) << where;
        next_command(save, "sim", R"({"scope":"phase"})", where);
        EXPECT_EQ(regular_games(save, " AND home_runs IS NULL"), 0) << where;
        next_command(save, "advance", "{}", where);
        EXPECT_EQ(phase_of(save), Phase::Postseason) << where;
    }

    CommandTable table_ = game_commands();
    Session session_;
    std::optional<Db> development_;
};

TEST_F(UnmadeYear, a_failure_after_the_move_is_made_good_before_the_next_command) {
    // The statements of a clean move and where it committed.
    std::uint64_t total = 0, commit = 0;
    {
        OpenSave clean{"test", test::copy_of(*development_)};
        test::StatementTrace trace(clean.conn);
        ASSERT_TRUE(run(clean, "advance", "{}"));
        total = trace.count();
        commit = trace.first_commit_at();
    }
    ASSERT_GT(total, commit + 40) << "the new year's schedule and rankings come after the commit";
    // The schedule's own statements: the rankings begin after them.
    std::uint64_t schedule = 0;
    {
        Db db = test::copy_of(*development_);
        ASSERT_TRUE(advance_phase(db));
        test::exec_ok(db, "DELETE FROM games WHERE year = 2028");
        test::StatementTrace trace(db);
        ASSERT_TRUE(ensure_schedule(db));
        schedule = trace.count();
    }

    // Every one by hand; else the first ten after the commit (the schedule's
    // reads and its inserts) and the first five of the rankings, about eight
    // more between them and the end, and the last.
    std::vector<std::uint64_t> points;
    const std::uint64_t stride = every_statement() ? 1 : (total - commit) / 8;
    const std::uint64_t ranking = commit + schedule;
    for (std::uint64_t n = commit + 1; n <= total;
         n += (n <= commit + 10 || (n >= ranking && n < ranking + 5))
                  ? 1
                  : std::min(stride, ranking > n ? ranking - n : stride))
        points.push_back(n);
    if (points.back() != total) points.push_back(total);

    std::size_t unscheduled = 0, unranked = 0;
    for (const std::uint64_t nth : points) {
        const std::string where =
            fmt::format("statement {} of {} (the commit at {})", nth, total, commit);
        OpenSave save{"test", test::copy_of(*development_)};
        save.conn.fail_statement(nth);
        const auto moved = run(save, "advance", "{}");
        save.conn.fail_statement(0);
        // The seam counts a text of several statements once: an early point
        // may still fall inside the move, which then keeps nothing.
        if (!moved && phase_of(save) == Phase::Development) continue;
        ASSERT_EQ(phase_of(save), Phase::Preseason) << where;
        const bool scheduled = regular_games(save) > 0;
        const bool ranked =
            number(save, "SELECT COUNT(*) FROM preseason_rankings WHERE year = 2028") > 0;
        // A year the move could not set up is never answered as a season
        // to play.
        if (moved)
            EXPECT_TRUE(scheduled && ranked) << where << ": the move answered an unmade year";
        else
            EXPECT_TRUE(moved.error().text().starts_with("the new season could not be set up: "))
                << where << ": " << moved.error().text();
        if (!scheduled)
            ++unscheduled;
        else if (!ranked)
            ++unranked;
        play_on(save, where);
        if (HasFailure()) return;
    }
    EXPECT_GT(unscheduled, 0u) << "no failure fell in the schedule";
    EXPECT_GT(unranked, 0u) << "no failure fell in the rankings";
    if (std::getenv("TP_FAULT_SWEEP"))
        std::printf(
            "the new year: %zu faults of %llu statements after the commit at %llu, %zu "
            "left it unscheduled, %zu unranked\n",
            points.size(), static_cast<unsigned long long>(total),
            static_cast<unsigned long long>(commit), unscheduled, unranked);
}

// The disk full when the move's schedule is written and still full at the
// next commands, which answer why and change nothing; once there is room,
// the year is made and played.
TEST_F(UnmadeYear, a_full_disk_refuses_every_command_until_there_is_room) {
    std::uint64_t commit = 0;
    {
        OpenSave clean{"test", test::copy_of(*development_)};
        test::StatementTrace trace(clean.conn);
        ASSERT_TRUE(run(clean, "advance", "{}"));
        commit = trace.first_commit_at();
    }
    // The first statement after the commit that the seam fails, then no room
    // beyond the pages the move left.
    std::optional<OpenSave> save;
    for (std::uint64_t nth = commit; nth < commit + 20 && !save; ++nth) {
        OpenSave tried{"test", test::copy_of(*development_)};
        tried.conn.fail_statement(nth);
        const auto moved = run(tried, "advance", "{}");
        tried.conn.fail_statement(0);
        if (!moved && phase_of(tried) == Phase::Preseason && regular_games(tried) == 0)
            save.emplace(std::move(tried));
    }
    ASSERT_TRUE(save) << "no failure after the commit left the year without its games";
    ASSERT_TRUE(save->conn.exec(
        fmt::format("PRAGMA max_page_count = {}", number(*save, "PRAGMA page_count"))));
    ASSERT_EQ(number(*save, "PRAGMA freelist_count"), 0);

    const std::string_view full =
        "the new season could not be set up: database error: database or disk is full";
    const std::string schedule = fmt::format(R"({{"programId":{}}})", kUser);
    next_command(*save, "schedule", schedule, "a full disk", full);
    next_command(*save, "advance", "{}", "a full disk", full);
    next_command(*save, "sim", R"({"scope":"phase"})", "a full disk", full);
    next_command(*save, "game_state", "{}", "a full disk", full);
    EXPECT_EQ(phase_of(*save), Phase::Preseason);

    ASSERT_TRUE(save->conn.exec("PRAGMA max_page_count = 4294967294"));
    play_on(*save, "room again");
}

// The phase machine's own guard, for a save that reaches it without the
// session's repair: a preseason or regular season without games gets them
// before it moves, or the move is refused.
TEST_F(UnmadeYear, no_season_starts_or_closes_without_its_games) {
    for (const std::string_view phase : {"preseason", "regular_season"}) {
        OpenSave save{"test", test::copy_of(*development_)};
        ASSERT_TRUE(save.conn.exec(
            fmt::format("UPDATE game SET phase = '{}', year = 2028; VACUUM", phase)));
        // With no room for the games, the move is refused and nothing changes.
        ASSERT_TRUE(save.conn.exec(
            fmt::format("PRAGMA max_page_count = {}", number(save, "PRAGMA page_count"))));
        const auto before = test::dump_tables(save.conn);
        const auto refused = advance_phase(save.conn);
        ASSERT_FALSE(refused) << phase;
        EXPECT_EQ(refused.error().text(),
                  "the 2028 season has no schedule, and it could not be made: database error: "
                  "database or disk is full")
            << phase;
        EXPECT_EQ(test::dump_tables(save.conn), before) << phase;

        // With room, the games are made first: the preseason moves on to a
        // season with its games, the regular season has them still to play.
        ASSERT_TRUE(save.conn.exec("PRAGMA max_page_count = 4294967294"));
        const auto moved = advance_phase(save.conn);
        EXPECT_GT(regular_games(save), 0) << phase;
        if (phase == "preseason") {
            EXPECT_TRUE(moved) << moved.error().text();
            EXPECT_EQ(phase_of(save), Phase::RegularSeason);
        } else {
            ASSERT_FALSE(moved);
            EXPECT_EQ(moved.error().text(), "finish the regular season first");
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
