// Every command that writes, run through the command table over a year of a
// small league with the store's fault seam armed at its statements after the
// commit: whatever fails there, an error is answered only when the save is as
// it was or when a move's new year could not be set up (which the answer
// says), and any other stored change is answered as a success. CI sweeps the
// statements around the commit, the first after it and a thinning of the
// rest; TP_FAULT_SWEEP=every sweeps every statement of every command.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "lib/dispatch.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/rules.hpp"
#include "store/universe_json.hpp"
#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "support/statement_trace.hpp"
#include "support/temp_folder.hpp"
#include "year/saves.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0xAF7E5C0;
constexpr std::int64_t kUser = 1;

bool every_statement() {
    const char* how = std::getenv("TP_FAULT_SWEEP");
    return how && std::string_view(how) == "every";
}

json::Value args_of(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << text;
    return v ? std::move(*v) : json::Value(json::Object{});
}

// The rows of one table as text, sorted.
std::vector<std::string> rows_of(Db& db, const std::string& table) {
    std::vector<std::string> rows;
    auto s = db.prepare(fmt::format("SELECT * FROM \"{}\"", table));
    EXPECT_TRUE(s);
    if (!s) return rows;
    while (*s->step()) {
        std::string row;
        sqlite3_stmt* h = s->handle();
        for (int c = 0; c < sqlite3_column_count(h); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, c));
            row += text ? fmt::format("'{}'|", text) : "NULL|";
        }
        rows.push_back(std::move(row));
    }
    std::ranges::sort(rows);
    return rows;
}

OpenSave copy_of(const OpenSave& save) {
    return OpenSave{save.save_id, test::copy_of(save.conn), save.unlocks, save.held};
}

// The statements to fail in a run of `total` whose first commit came at
// statement `commit` (0: it wrote without a transaction of its own).
std::vector<std::uint64_t> statements_to_fail(std::uint64_t total, std::uint64_t commit) {
    std::vector<std::uint64_t> out;
    if (every_statement()) {
        for (std::uint64_t n = 1; n <= total; ++n)
            out.push_back(n);
        return out;
    }
    // A few before the commit (the traced count may run ahead of the
    // seam's), every one of the first twenty after it, then about sixteen a
    // doubling, and the last.
    const std::uint64_t from = commit > 8 ? commit - 7 : 1;
    for (std::uint64_t n = from; n <= total; n += 1 + (n - from < 20 ? 0 : (n - from) / 16))
        out.push_back(n);
    if (out.empty() || out.back() != total) out.push_back(total);
    return out;
}

class AfterCommit : public testing::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        save_.emplace(
            OpenSave{"test", test::league_season_save(kSeed, test::small_rules(), "preseason")});
    }

    Result<json::Value> run(OpenSave& save, std::string_view name, const json::Value& args) {
        const Command* command = table_.find(name);
        EXPECT_NE(command, nullptr) << name;
        if (!command) return std::unexpected(Error::message("no such command"));
        auto task = command->decode(args);
        if (!task) return std::unexpected(Error::message(task.error()));
        Reach reach{session_, &save};
        return (*task)(reach);
    }

    // Runs a command on the year's save, to move it on.
    json::Value must(std::string_view name, std::string_view args = "{}") {
        auto r = run(*save_, name, args_of(args));
        EXPECT_TRUE(r) << name << " " << args << ": " << (r ? "" : r.error().text());
        return r ? std::move(*r) : json::Value(nullptr);
    }

    std::int64_t number(std::string_view sql) {
        auto n = save_->conn.one<std::int64_t>(sql);
        EXPECT_TRUE(n) << sql;
        return n ? *n : 0;
    }

    void exec(std::string_view sql) {
        auto r = save_->conn.exec(sql);
        ASSERT_TRUE(r) << sql << ": " << r.error().text();
    }

    // The command on copies of the save, failing at each statement of the
    // sweep; then, when `keep`, run for real on the year's save.
    void sweep(std::string_view name, std::string args_text = "{}", bool keep = false) {
        const json::Value args = args_of(args_text);
        OpenSave clean = copy_of(*save_);
        std::uint64_t total = 0, commit = 0;
        {
            test::StatementTrace trace(clean.conn);
            auto ok = run(clean, name, args);
            ASSERT_TRUE(ok) << name << " fails without a fault: " << ok.error().text();
            total = trace.count();
            commit = trace.first_commit_at();
        }

        // The table that tells a stored change: the game row when it moved,
        // else the smallest table the command changed.
        OpenSave untouched = copy_of(*save_);
        auto before_all = test::dump_tables(untouched.conn);
        auto after_all = test::dump_tables(clean.conn);
        std::string probe;
        for (const auto& [table, rows] : after_all) {
            if (rows == before_all[table]) continue;
            if (probe.empty() || table == "game" ||
                (probe != "game" && rows.size() < after_all[probe].size()))
                probe = table;
        }
        ASSERT_FALSE(probe.empty()) << name << " changed nothing";
        const std::vector<std::string> before = rows_of(untouched.conn, probe);

        std::size_t runs = 0;
        for (const std::uint64_t nth : statements_to_fail(total, commit)) {
            OpenSave copy = copy_of(*save_);
            copy.conn.fail_statement(nth);
            auto r = run(copy, name, args);
            copy.conn.fail_statement(0);
            ++runs;
            EXPECT_FALSE(copy.conn.in_transaction()) << name << ", statement " << nth;
            const bool stored = rows_of(copy.conn, probe) != before;
            // A new year that could not be set up is no season to play: the
            // move stands and its answer says so.
            const bool unmade =
                !r && r.error().text().starts_with("the new season could not be set up: ");
            if (!r && !unmade) {
                EXPECT_FALSE(stored)
                    << name << ": statement " << nth << " of " << total << " (the commit at "
                    << commit
                    << ") failed after the commit and the answer is an error: " << r.error().text();
            } else {
                EXPECT_TRUE(stored)
                    << name << ": statement " << nth << " failed, the answer is "
                    << (r ? "a success" : r.error().text()) << ", and the change is not stored";
            }
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(runs, 0u) << name;
        // The long form by hand says how far each sweep went.
        if (std::getenv("TP_FAULT_SWEEP"))
            std::printf("%s: %zu faults of %llu statements, the commit at %llu\n",
                        std::string(name).c_str(), runs, static_cast<unsigned long long>(total),
                        static_cast<unsigned long long>(commit));
        if (keep) must(name, args_text);
    }

    // A played season, its champion crowned: the offseason is next.
    void into_the_offseason() {
        must("choose_program",
             R"({"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,)"
             R"("development":33})");
        must("advance");
        must("sim", R"({"scope":"phase"})");
        // The conference won and a strong name behind a coach of three
        // seasons, so that the close keeps him.
        const std::int64_t year = number("SELECT year FROM game");
        exec(fmt::format(
            "UPDATE games SET home_runs = MAX(home_runs, away_runs) + 1 WHERE year = {0} AND "
            "stage = 'regular' AND conference AND home_id = 1; UPDATE games SET away_runs = "
            "MAX(home_runs, away_runs) + 1 WHERE year = {0} AND stage = 'regular' AND conference "
            "AND away_id = 1; UPDATE programs SET prestige = 95 WHERE id = 1; UPDATE coaches SET "
            "hired_year = {1} WHERE program_id = 1 AND role = 'head'",
            year, year - 3));
        must("advance");
        must("sim", R"({"scope":"phase"})");
    }

    CommandTable table_ = game_commands();
    Session session_;
    std::optional<OpenSave> save_;
};

TEST_F(AfterCommit, the_preseason_and_the_regular_season) {
    sweep("choose_program",
          R"({"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,)"
          R"("development":33})",
          true);
    exec("UPDATE coaches SET points = 6 WHERE program_id = 1 AND role = 'head'");
    sweep("spend_coach_points", R"({"recruiting":2,"scouting":1,"development":3})");
    const std::int64_t player = number(
        "SELECT MIN(id) FROM players WHERE program_id = 1 AND status = 'rostered' AND position "
        "NOT IN ('SP', 'RP', '1B')");
    sweep("train", fmt::format(R"({{"playerId":{},"rating":0}})", player));
    sweep("relist_player", fmt::format(R"({{"playerId":{},"position":"1B"}})", player));

    // The staff's card handed back with its rotation turned, and then the
    // staff's card again.
    const json::Value lineup = must("lineup");
    const json::Value& staff = *lineup.find("auto");
    json::Array order;
    for (const json::Value& slot : staff.find("order")->as_array())
        order.push_back(json::Array{*slot.find("player_id"), *slot.find("position")});
    json::Array rotation = staff.find("rotation")->as_array();
    std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
    json::Value card = json::Object{};
    card.add("card", json::Array{order, rotation, *staff.find("setup"), *staff.find("closer"),
                                 json::Array{}});
    sweep("save_lineup", json::write(card), true);
    sweep("reset_lineup");

    // A non-conference series swapped for another program's.
    const json::Value slate = must("swap_slate");
    ASSERT_FALSE(slate.as_array().empty());
    const std::int64_t series = slate.as_array().front().find("game_id")->as_int();
    const json::Value options = must("swap_options", fmt::format(R"({{"gameId":{}}})", series));
    ASSERT_FALSE(options.find("options")->as_array().empty());
    const std::int64_t other =
        options.find("options")->as_array().front().find("program_id")->as_int();
    sweep("swap_opponent", fmt::format(R"({{"gameId":{},"programId":{}}})", series, other));

    sweep("advance", "{}", true);
    sweep("sim", R"({"scope":"day"})", true);
    sweep("play_next_game", "{}", true);
    const std::int64_t game = number(
        "SELECT MAX(id) FROM games WHERE home_runs IS NULL AND (home_id = 1 OR away_id = 1)");
    sweep("set_managed", fmt::format(R"({{"gameId":{},"on":true}})", game));
}

TEST_F(AfterCommit, game_day) {
    must("choose_program",
         R"({"programId":1,"firstName":"Ann","lastName":"Lee","recruiting":34,"scouting":33,)"
         R"("development":33})");
    must("advance");
    must("play_next_game");
    sweep("start_game", R"({"pick":{"starter":null,"order":null}})", true);
    sweep("game_action", R"({"action":{"kind":"call","call":"normal"}})", true);
    sweep("game_sim", R"({"until":"end"})");
}

TEST_F(AfterCommit, the_season_close_and_season_review) {
    into_the_offseason();
    sweep("advance", "{}", true);  // the season close

    // Season Review: an offer and an invite, made by hand when the carousel
    // and the conferences brought none.
    const std::int64_t year = number("SELECT year FROM game");
    if (number(fmt::format("SELECT COUNT(*) FROM job_offers WHERE year = {} AND status = 'open'",
                           year)) == 0)
        exec(
            fmt::format("UPDATE coaches SET program_id = NULL WHERE role = 'head' AND "
                        "program_id = 2; INSERT INTO job_offers (year, program_id) VALUES ({}, 2)",
                        year));
    const std::int64_t offer = number(fmt::format(
        "SELECT MIN(program_id) FROM job_offers WHERE year = {} AND status = 'open'", year));
    sweep("accept_offer", fmt::format(R"({{"programId":{}}})", offer));
    if (number(fmt::format(
            "SELECT COUNT(*) FROM conference_invites WHERE year = {} AND status = 'open'", year)) ==
        0)
        exec(fmt::format(
            "INSERT INTO conference_invites (year, program_id, conference_id, "
            "from_conference_id, swap_id, exit_fee) SELECT {0}, 1, c.id, p.conference_id, "
            "(SELECT MIN(id) FROM programs WHERE conference_id = c.id), 0 FROM programs p, "
            "conferences c WHERE p.id = 1 AND c.id = (SELECT MIN(id) FROM conferences WHERE id "
            "<> p.conference_id)",
            year));
    const std::int64_t invite = number(fmt::format(
        "SELECT MIN(conference_id) FROM conference_invites WHERE year = {} AND status = 'open'",
        year));
    sweep("accept_invite", fmt::format(R"({{"conferenceId":{}}})", invite));
    const json::Value faces = must("rushmore_candidates");
    const std::string listed = json::write(faces);
    const auto at = listed.find("\"player_id\":");
    ASSERT_NE(at, std::string::npos) << listed.substr(0, 300);
    const std::int64_t face = std::stoll(listed.substr(at + 12));
    sweep("rushmore_pick", fmt::format(R"({{"playerId":{},"replaceId":null}})", face), true);
    sweep("rushmore_unpick", fmt::format(R"({{"playerId":{}}})", face));
}

TEST_F(AfterCommit, the_budget_and_the_roster_turnover) {
    into_the_offseason();
    must("advance");
    sweep("advance", "{}", true);
    exec(
        "UPDATE programs SET reserves = 50000000 WHERE id = 1; UPDATE facilities SET level = 1 "
        "WHERE program_id = 1; DELETE FROM projects WHERE program_id = 1 AND done = 0");
    sweep("set_allocation", R"({"development":100000,"recruiting":200000})");
    sweep("start_project", R"({"facility":"field"})");
    sweep("renovate", R"({"facility":"stadium"})");
    const std::int64_t assistant =
        number("SELECT MIN(id) FROM coaches WHERE program_id = 1 AND role = 'assistant'");
    sweep("fire_coach", fmt::format(R"({{"coachId":{}}})", assistant), true);
    const json::Value market = must("coach_market");
    ASSERT_FALSE(market.as_array().empty());
    sweep("hire_coach",
          fmt::format(R"({{"coachId":{}}})", market.as_array().front().find("id")->as_int()));

    // The first conference renamed, every conference keeping its members.
    const json::Value league = must("league");
    json::Array edits;
    for (const json::Value& c : league.find("conferences")->as_array()) {
        json::Array members;
        for (const json::Value& m : c.find("members")->as_array())
            members.push_back(*m.find("program_id"));
        json::Value edit = json::Object{};
        edit.add("id", *c.find("id"));
        edit.add("abbrev", *c.find("abbrev"));
        edit.add("name", edits.empty() ? json::Value("Renamed League") : *c.find("name"));
        edit.add("members", std::move(members));
        edits.push_back(std::move(edit));
    }
    json::Value realigned = json::Object{};
    realigned.add("conferences", std::move(edits));
    sweep("realign", json::write(realigned));

    // Roster turnover.
    sweep("advance", "{}", true);
    sweep("release_player",
          fmt::format(R"({{"playerId":{}}})",
                      number("SELECT MIN(id) FROM players WHERE program_id = 1 AND status = "
                             "'rostered'")));
}

TEST_F(AfterCommit, recruiting_signing_day_and_the_new_year) {
    into_the_offseason();
    for (int move = 0; move < 3; ++move)
        must("advance");
    const std::int64_t year = number("SELECT year FROM game");
    sweep("advance", "{}", true);
    const std::int64_t recruit = number(
        fmt::format("SELECT id FROM players WHERE hs_class = {} AND stars IS NOT NULL ORDER BY "
                    "national_rank, id LIMIT 1",
                    year));
    const std::int64_t coach =
        number("SELECT id FROM coaches WHERE program_id = 1 AND role = 'head'");
    sweep("scout", fmt::format(R"({{"recruitId":{}}})", recruit));
    sweep("favorite_recruit", fmt::format(R"({{"recruitId":{},"on":true}})", recruit));
    sweep("pitch_auto", fmt::format(R"({{"recruitId":{},"coachId":{}}})", recruit, coach));
    must("pitch_start", fmt::format(R"({{"recruitId":{},"coachId":{}}})", recruit, coach));
    sweep("pitch_play", "{}");
    must("pitch_play");
    sweep("auto_recruit_week", "{}", true);
    sweep("end_recruiting_week", "{}", true);
    while (number("SELECT recruiting_week FROM game") < 5) {
        must("auto_recruit_week");
        must("end_recruiting_week");
    }
    const json::Value state = must("recruiting_state");
    const json::Value* picks = state.find("recommended_signings");
    if (picks && !picks->as_array().empty())
        sweep("sign_recruits",
              fmt::format(R"({{"recruitIds":[{}]}})", picks->as_array().front().as_int()));
    sweep("finish_signing", "{}", true);
    sweep("advance", "{}", true);  // the class rankings
    sweep("advance", "{}", true);  // development
    sweep("advance");              // the new year, its schedule made after the move
}

// The two commands that open a connection of their own, swept with the
// seam over every connection opened from the command on: a creation that
// fails leaves no save and the name free; an opening that fails leaves the
// file as it was, and one whose failure came after a stored repair opens the
// save whole. CI sweeps the statements of opening, the last ones of creating
// and a thinning of the rest.
class OwnConnection : public testing::DataFolderTest {
  protected:
    using Tables = std::map<std::string, std::vector<std::string>>;

    fs::path saves() const { return root_ / "saves"; }

    Result<json::Value> run(std::string_view name, const json::Value& args) {
        const Command* command = table_.find(name);
        EXPECT_NE(command, nullptr) << name;
        if (!command) return std::unexpected(Error::message("no such command"));
        auto task = command->decode(args);
        if (!task) return std::unexpected(Error::message(task.error()));
        Reach reach{session_, nullptr};
        return (*task)(reach);
    }

    // The statements of the command's own connections in a clean run.
    std::uint64_t statements_of(std::string_view name, const json::Value& args) {
        constexpr std::uint64_t kUnreached = std::uint64_t{1} << 40;
        fail_opened_statement(kUnreached);
        const auto ok = run(name, args);
        const std::uint64_t total = kUnreached - fail_opened_statement(0);
        EXPECT_TRUE(ok) << name << " fails without a fault: " << ok.error().text();
        return total;
    }

    // Runs the command failing at each of `points`, after `reset`, and hands
    // each answer to `judge`.
    template <class Reset, class Judge>
    void sweep(std::string_view name, const json::Value& args,
               const std::vector<std::uint64_t>& points, Reset reset, Judge judge) {
        for (const std::uint64_t nth : points) {
            reset();
            fail_opened_statement(nth);
            auto r = run(name, args);
            fail_opened_statement(0);
            judge(r, nth);
            if (::testing::Test::HasFailure()) return;
        }
    }

    static Tables tables_of(const fs::path& file) {
        auto db = open_save_read_only(file);
        EXPECT_TRUE(db) << file << ": " << db.error().text();
        return db ? test::dump_tables(*db) : Tables{};
    }

    CommandTable table_ = game_commands();
    Session session_;
};

TEST_F(OwnConnection, a_failed_creation_leaves_no_save_and_a_stored_one_is_answered) {
    json::Value args = json::Object{};
    args.add("name", json::Value("Ladder"));
    args.add("universe", serialize_universe(test::twelve_universe()));
    args.add("rules", rules_value(test::small_rules()));
    const std::uint64_t total = statements_of("create_save", args);
    ASSERT_GT(total, 100u);
    // Every one of the last forty (writing the log back, placing the save,
    // opening it), about sixteen a doubling before them.
    std::vector<std::uint64_t> points;
    const std::uint64_t tail = total - 40;
    for (std::uint64_t n = 1; n <= total;
         n = every_statement() || n >= tail ? n + 1 : std::min(tail, n + 1 + n / 16))
        points.push_back(n);
    std::size_t failed = 0;
    const auto reset = [&] {
        session_.hold().drop();
        std::filesystem::remove_all(saves());
    };
    sweep("create_save", args, points, reset, [&](const Result<json::Value>& r, std::uint64_t nth) {
        const std::vector<SaveFile> files = *save_files(saves());
        if (!r) {
            ++failed;
            EXPECT_TRUE(files.empty()) << "statement " << nth << " of " << total
                                       << " failed, the answer is an error: " << r.error().text()
                                       << ", and the save is in place";
            EXPECT_TRUE(!std::filesystem::exists(saves()) || std::filesystem::is_empty(saves()))
                << "statement " << nth;
            EXPECT_EQ(session_.hold().save(), nullptr) << "statement " << nth;
            return;
        }
        ASSERT_EQ(files.size(), 1u) << "statement " << nth << ": a success without a save";
        EXPECT_EQ(session_.hold().save()->save_id, "ladder");
    });
    // The count moves a little with the seed the clock gives each creation,
    // so the last points may fall past a run's end; the rest all failed.
    EXPECT_GE(failed + 16, points.size());
    // After the last failure the name is free.
    reset();
    EXPECT_TRUE(run("create_save", args));
    if (std::getenv("TP_FAULT_SWEEP"))
        std::printf("create_save: %zu faults of %llu statements\n", points.size(),
                    static_cast<unsigned long long>(total));
}

TEST_F(OwnConnection, an_opening_fails_on_the_save_as_it_was_or_opens_it_repaired) {
    // A save from before colours, tenures, its schedule and its rankings:
    // each repair stores its own work before the next one runs.
    {
        PreparedSave made =
            *prepare_new_save(saves(), "Worn", test::twelve_universe(), test::small_rules(), kSeed);
        ASSERT_TRUE(made.save.conn.exec(
            "UPDATE programs SET primary_color = NULL, secondary_color = NULL; UPDATE coaches SET "
            "hired_year = NULL WHERE role = 'head'; DELETE FROM games; DELETE FROM "
            "preseason_rankings"));
    }
    const fs::path file = saves() / "worn.sqlite";
    const fs::path worn = root_ / "worn.sqlite";
    std::filesystem::copy_file(file, worn);
    const Tables before = tables_of(worn);
    const json::Value args = args_of(R"({"id":"worn"})");
    const auto reset = [&] {
        session_.hold().drop();
        for (std::string_view suffix : {"-wal", "-shm"})
            std::filesystem::remove(file.string() + std::string(suffix));
        std::filesystem::copy_file(worn, file, std::filesystem::copy_options::overwrite_existing);
    };
    reset();
    const std::uint64_t total = statements_of("open_save", args);
    const Tables after = tables_of(file);
    ASSERT_NE(after, before);

    std::vector<std::uint64_t> points;
    for (std::uint64_t n = 1; n <= total; ++n)
        points.push_back(n);
    std::size_t failed = 0, reopened = 0;
    sweep("open_save", args, points, reset, [&](const Result<json::Value>& r, std::uint64_t nth) {
        if (!r) {
            ++failed;
            EXPECT_TRUE(tables_of(file) == before)
                << "statement " << nth << " of " << total
                << " failed, the answer is an error: " << r.error().text()
                << ", and the save has changed";
            EXPECT_EQ(session_.hold().save(), nullptr) << "statement " << nth;
            return;
        }
        ++reopened;
        EXPECT_TRUE(tables_of(file) == after)
            << "statement " << nth << ": opened unlike a clean open";
        EXPECT_EQ(session_.hold().save()->save_id, "worn");
    });
    // Some failures came before anything was stored, some after a repair.
    EXPECT_GT(failed, 0u);
    EXPECT_GT(reopened, 0u);
    EXPECT_NE(read(logs() / "app.log").find("open_save worn: database error"), std::string::npos);
    if (std::getenv("TP_FAULT_SWEEP"))
        std::printf("open_save: %zu faults of %llu statements, %zu opened after a stored repair\n",
                    points.size(), static_cast<unsigned long long>(total), reopened);
}

// A full disk during the season close, the move with the most writes of the
// year: SQLite's own page limit fills the save for real at each page the
// close adds. Each failure is answered in words with the save as it was
// before the move. (tools/tests/full_disk.sh fills a save file's disk.)
class FullDisk : public AfterCommit {
  protected:
    using Tables = std::map<std::string, std::vector<std::string>>;

    // The points to probe of `total`: every one by hand, else every one of the
    // first sixty and then about sixteen a doubling.
    static std::vector<std::uint64_t> points(std::uint64_t total) {
        std::vector<std::uint64_t> out;
        for (std::uint64_t n = 1; n <= total;
             n = every_statement() ? n + 1 : (n < 60 ? n + 1 : n + 1 + n / 16))
            out.push_back(n);
        if (out.empty() || out.back() != total) out.push_back(total);
        return out;
    }

    // Checks one probe's answer against the save it left.
    void judge(OpenSave& copy, const Result<json::Value>& r, const std::string& where,
               const Tables& before, const Tables& after, std::string_view full) {
        EXPECT_FALSE(copy.conn.in_transaction()) << where;
        if (r) {
            ++succeeded_;
            EXPECT_EQ(test::dump_tables(copy.conn), after)
                << where << ": a close unlike a clean one";
            return;
        }
        ++failed_;
        EXPECT_EQ(r.error().text(), full) << where;
        EXPECT_EQ(test::dump_tables(copy.conn), before) << where << ": failed and changed the save";
        EXPECT_EQ(*copy.conn.one<std::string>("PRAGMA integrity_check"), "ok") << where;
    }

    std::size_t failed_ = 0, succeeded_ = 0;
};

TEST_F(FullDisk, at_any_page_the_season_close_adds_leaves_the_save_as_before) {
    into_the_offseason();
    const json::Value none = args_of("{}");
    const auto pages = [](Sql& db) {
        auto n = db.one<std::int64_t>("PRAGMA page_count");
        EXPECT_TRUE(n);
        return n ? *n : 0;
    };
    OpenSave clean = copy_of(*save_);
    const std::int64_t start = pages(clean.conn);
    ASSERT_TRUE(run(clean, "advance", none));
    const auto grown = static_cast<std::uint64_t>(pages(clean.conn) - start);
    ASSERT_GT(grown, 0u);
    OpenSave untouched = copy_of(*save_);
    const Tables before = test::dump_tables(untouched.conn);
    const Tables after = test::dump_tables(clean.conn);
    // Room for `room` - 1 more pages: the disk is full at the close's
    // `room`th new page, as SQLite itself answers it.
    for (const std::uint64_t room : points(grown)) {
        OpenSave copy = copy_of(*save_);
        ASSERT_TRUE(copy.conn.exec(fmt::format("PRAGMA max_page_count = {}",
                                               start + static_cast<std::int64_t>(room) - 1)));
        const auto r = run(copy, "advance", none);
        ASSERT_TRUE(copy.conn.exec("PRAGMA max_page_count = 4294967294"));
        judge(copy, r, fmt::format("page {} of {}", room, grown), before, after,
              "database error: database or disk is full");
        if (HasFailure()) return;
    }
    EXPECT_EQ(succeeded_, 0u) << "the close fits in fewer pages than it adds";
    std::printf(
        "the season close: full at %zu of the %llu pages it adds, each answered as an "
        "error with the save unchanged\n",
        failed_, static_cast<unsigned long long>(grown));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
