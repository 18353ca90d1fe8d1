/*
 * Builds whole worlds from a seed and a universe, then checks them with SQL counts, with dumps
 * compared table by table and with a rank correlation of prestige against team strength. Most
 * tests take a finished save from world_save and only read it. The last one calls create_world
 * itself on copies of a save that holds just a game row, failing one statement at a time. It
 * relies on the world and its finances being two transactions, so that a world without finances
 * can be completed afterwards by seed_program_finances.
 */
#include "world/world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "store/game_row.hpp"
#include "support/fault_sweep.hpp"
#include "support/world_fixture.hpp"
#include "world/directory.hpp"
#include "world/program_finances.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::builtin;
using test::dump_tables;
using test::error_text;
using test::world_save;

// A query that fails is recorded and answered with -1, which no COUNT(*) can return, so the
// caller's comparison fails as well.
std::int64_t count(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text() << "\n" << sql;
    return n ? *n : -1;
}

// Ranks from 1 with ties sharing their mean rank.
std::vector<double> ranks(const std::vector<double>& v) {
    // Indexes are sorted in place of the values, so that each rank can be written back to its
    // value's original position. For {5, 3, 5} the order is 1, 0, 2.
    std::vector<std::size_t> order(v.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    // The loop has no step of its own because i jumps past a whole run of equal values at the end
    // of each round.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]])
            ++j;
        // Places i to j count from 0, so their mean needs 1 added. In {5, 3, 5} the two fives hold
        // places 1 and 2 and both get 1.5 + 1 = 2.5, while the three gets 1.
        for (std::size_t k = i; k <= j; ++k)
            r[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    return r;
}

// This is the ordinary correlation taken over ranks. Both lists must have the same length and
// neither may be all ties: the divisor would then be 0 and the result not a number, which fails a
// greater-than expectation.
double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    const auto rx = ranks(x), ry = ranks(y);
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

TEST(World, builtin_universe_gives_the_whole_league) {
    Db db = world_save(20270001);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM conferences"), 31);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM programs"), 310);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM programs WHERE roster_limit = 34"), 310);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM coaches WHERE program_id IS NOT NULL"), 1240);
    // 10540 is 310 programs times 34 players. The next count being equal means that a new world
    // holds no player of another status.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players"), 10540);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players WHERE status = 'rostered'"), 10540);
    // Every program: 34 players, one head coach and three assistants.
    EXPECT_EQ(count(db, R"sql(
        SELECT COUNT(*) FROM programs p
        WHERE (SELECT COUNT(*) FROM players WHERE program_id = p.id) = 34
          AND (SELECT COUNT(*) FROM coaches WHERE program_id = p.id AND role = 'head') = 1
          AND (SELECT COUNT(*) FROM coaches WHERE program_id = p.id AND role = 'assistant') = 3)sql"),
              310);
    // The market: 150 assistants without a program.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM coaches WHERE program_id IS NULL"), 150);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM coaches WHERE program_id IS NULL AND role = 'head'"),
              0);
    // Ratings stay on the scale whatever the normal draws.
    EXPECT_EQ(count(db, R"sql(
        SELECT COUNT(*) FROM coaches
        WHERE recruiting NOT BETWEEN 1 AND 99 OR scouting NOT BETWEEN 1 AND 99
           OR development NOT BETWEEN 1 AND 99)sql"),
              0);
    // Players are between freshman and senior in the first season.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players WHERE 2027 - hs_class NOT BETWEEN 1 AND 4"),
              0);

    // Programs and conferences come in universe order with their colours.
    const Universe& u = builtin();
    const Program& first = u.programs.front();
    using Row = std::tuple<std::string, std::string, std::string, std::string, std::int64_t>;
    auto row = db.one<Row>(
        "SELECT p.school, c.abbrev, p.primary_color, p.secondary_color, p.prestige "
        "FROM programs p JOIN conferences c ON c.id = p.conference_id ORDER BY p.id LIMIT 1");
    ASSERT_TRUE(row) << row.error().text();
    EXPECT_EQ(*row, (Row{first.school, first.conference, first.primary, first.secondary,
                         first.prestige}));
    EXPECT_EQ(*db.one<std::string>("SELECT abbrev FROM conferences ORDER BY id LIMIT 1"),
              u.conferences.front().abbrev);

    // The game row names the universe and holds its naming as compact JSON.
    EXPECT_EQ(*db.one<std::string>("SELECT universe FROM game"), "Fictional D1");
    // The expected text comes from the same serializer and writer, so this pins the stored form,
    // while load_naming below proves that it reads back to an equal value.
    EXPECT_EQ(*db.one<std::string>("SELECT naming FROM game"),
              json::write(serialize_naming(u.naming)));
    auto naming = load_naming(db);
    ASSERT_TRUE(naming) << naming.error().text();
    EXPECT_EQ(*naming, u.naming);
}

TEST(World, stronger_rosters_go_to_more_prestigious_programs) {
    Db db = world_save(99);
    auto programs = program_directory(db);
    ASSERT_TRUE(programs) << programs.error().text();
    std::vector<double> prestige, strength;
    for (const DirectoryProgram& p : *programs) {
        prestige.push_back(static_cast<double>(p.prestige));
        strength.push_back(p.team_ovr);
    }
    // Prestige and overall are on different scales, so only their order is compared. The bound of
    // 0.8 leaves room for the draws to put some neighbouring programs out of order.
    const double rho = spearman(prestige, strength);
    EXPECT_GT(rho, 0.8) << rho;
}

TEST(World, same_seed_same_rows_and_another_seed_another_world) {
    Db a = world_save(1234);
    Db b = world_save(1234);
    Db c = world_save(1235);
    const auto dump_a = dump_tables(a);
    EXPECT_EQ(dump_a, dump_tables(b));
    const auto dump_c = dump_tables(c);
    for (const char* table : {"coaches", "players", "facilities"})
        EXPECT_NE(dump_a.at(table), dump_c.at(table)) << table;
    // Conferences and programs come from the universe alone.
    EXPECT_EQ(dump_a.at("programs").size(), dump_c.at("programs").size());
    EXPECT_EQ(dump_a.at("conferences"), dump_c.at("conferences"));
}

TEST(World, the_year_sets_the_classes) {
    Db a = world_save(7, builtin(), 2027);
    Db b = world_save(7, builtin(), 2031);
    // With one seed the draws are the same, so each player's class moves by the 4 years between
    // 2027 and 2031. The sums therefore differ by 4 * 10540 = 42160.
    EXPECT_EQ(count(a, "SELECT SUM(hs_class) FROM players") + 4 * 10540,
              count(b, "SELECT SUM(hs_class) FROM players"));
}

// A small universe: one conference with programs and one without.
Universe small_universe() {
    Universe u;
    u.name = "Small";
    u.naming = default_naming();
    // The series gets a name of its own so that a test can tell that the universe's naming was
    // saved.
    u.naming.series = "Big Show";
    u.conferences = {{"AAA", "Alpha"}, {"BBB", "Beta"}};
    for (int i = 0; i < 8; ++i) {
        Program p;
        p.conference = "AAA";
        p.school = fmt::format("School {}", i);
        p.nickname = "Owls";
        p.city = "Town";
        p.state = "ST";
        p.lat = 35.0 + i;
        p.lon = -90.0;
        // Prestige runs from 0 to 70 in steps of 10, so the narrowing cast loses nothing. More
        // programs would have to stay within 255.
        p.prestige = static_cast<std::uint8_t>(10 * i);
        u.programs.push_back(p);
    }
    return u;
}

TEST(World, conference_without_programs_still_gets_its_row) {
    Db db = world_save(5, small_universe());
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM conferences"), 2);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM conferences WHERE abbrev = 'BBB' AND name = 'Beta'"),
              1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM players"), 8 * 34);
    // The market stays at 150 coaches even with 8 programs, so its size doesn't follow the
    // league's: 32 + 150 = 182.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM coaches"), 8 * 4 + 150);
    auto naming = load_naming(db);
    ASSERT_TRUE(naming);
    EXPECT_EQ(naming->series, "Big Show");
}

TEST(World, a_failed_creation_writes_nothing) {
    // Statements: the conferences, the game row, then per program its row,
    // 4 coaches and its 34 players (16 + 16 + 1 + 1 a statement), then the
    // market and the commit; the finances follow in their own transaction.
    const std::uint64_t per_program = 1 + 4 + 4;
    // With 8 programs of 9 statements each this comes to 1 + 2 + 1 + 72 + 150 = 226.
    const std::uint64_t last_market = 1 + 2 + 1 + 8 * per_program + 150;
    Db base = test::memory_save();
    // Each attempt below starts from a fresh copy of this save, so one failure leaves no trace in
    // the next.
    test::insert_game_row(base, 77);
    Db whole = test::copy_of(base);
    ASSERT_TRUE(create_world(whole, 77, 2027, small_universe()));
    const auto complete = test::dump_tables(whole);
    // Every statement until a creation goes through. A failure inside the
    // world's transaction writes nothing; one in the finances after its
    // commit leaves the whole world, which the next open completes. Past the
    // first hundred the sweep thins: the rows are alike from there on.
    std::uint64_t nth = 1;
    std::uint64_t after_commit = 0;
    // The loop has no end condition: it stops at the first nth beyond the creation's last
    // statement, where nothing is left to fail and create_world succeeds.
    for (;; nth = test::next_fault_statement(nth)) {
        ASSERT_LT(nth, 5000u) << "the creation never went through";
        Db db = test::copy_of(base);
        db.fail_statement(nth);
        auto r = create_world(db, 77, 2027, small_universe());
        // The fault is switched off before the checks, which run statements of their own on the
        // same connection.
        db.fail_statement(0);
        if (r) break;
        EXPECT_EQ(r.error().kind, ErrorKind::Database) << nth;
        EXPECT_FALSE(db.in_transaction()) << nth;
        EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
        // This holds on both sides of the world's commit, because the finances are also written
        // whole or not at all.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM facilities"), 0) << nth;
        if (count(db, "SELECT COUNT(*) FROM programs") == 0) {
            for (const char* table : {"conferences", "coaches", "players"})
                EXPECT_EQ(count(db, fmt::format("SELECT COUNT(*) FROM {}", table)), 0)
                    << table << " after a failure at statement " << nth;
            // The game row was there before the creation, so it must survive, but with its
            // universe and naming still unset.
            EXPECT_EQ(
                count(db, "SELECT COUNT(*) FROM game WHERE universe IS NULL AND naming IS NULL"),
                1);
            continue;
        }
        ++after_commit;
        // Completing the world later must give the same rows as a creation that was never
        // interrupted, finances included.
        ASSERT_TRUE(seed_program_finances(db)) << nth;
        EXPECT_EQ(test::dump_tables(db), complete) << "statement " << nth;
    }
    // Here nth is the first statement number that no longer hit anything, so this shows that the
    // sweep ran past the world's last insert.
    EXPECT_GT(nth, last_market);
    // Without this the test could pass with no failure ever landing between the two transactions.
    EXPECT_GT(after_commit, 0u);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
