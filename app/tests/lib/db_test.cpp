/*
 * Checks the SQLite wrapper: typed reads and binds, the statement cache, transactions with nested
 * savepoints, and copies of a whole database. The in-memory tests start from memory_db, which
 * gives them a fresh players table of two rows, and error_of turns results into text so that
 * success and failure compare alike. Failures come in two kinds, damage in the stored data and
 * database errors, and the expected texts pin down which is which. fail_statement makes a chosen
 * statement fail, to show that nothing half-done stays behind. The tests that need real files use
 * a temporary folder.
 */
#include "lib/db.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "engine/postseason/finish.hpp"
#include "engine/stage.hpp"
#include "engine/stats/scope.hpp"
#include "engine/world/generation.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Row 2 holds the awkward values: an ovr of 3000000000, past the range of a 32-bit int, and an avg
// written as the integer 1. Row 1 has the NULL note. A failed open throws because gtest's fatal
// assertions need a function that returns void.
Db memory_db() {
    auto db = Db::open_memory();
    if (!db) throw std::runtime_error(db.error().text());
    EXPECT_TRUE(
        db->exec("CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT, "
                 "ovr INTEGER, avg REAL, note TEXT);"
                 "INSERT INTO players VALUES (1, 'Abel', 55, 0.3, NULL);"
                 "INSERT INTO players VALUES (2, 'Bram', 3000000000, 1, 'x');"));
    return std::move(*db);
}

// Takes a Result of whatever value type and answers "ok" for success, so one comparison of texts
// covers both outcomes.
std::string error_of(const auto& r) {
    return r ? std::string("ok") : r.error().text();
}

// A missing row or a value the reader cannot take is the save's damage,
// named by table and column (a computed value by its column's name); a bad
// query stays a database error.
TEST(Db, typed_reads_name_a_bad_stored_value_as_damage) {
    Db db = memory_db();
    EXPECT_EQ(*db.one<std::string>("SELECT name FROM players WHERE id = ?", 1), "Abel");
    EXPECT_EQ(*db.one<double>("SELECT avg FROM players WHERE id = ?", 2), 1.0);  // integer as real
    EXPECT_EQ(*db.one<std::optional<std::string>>("SELECT note FROM players WHERE id = 1"),
              std::nullopt);
    // The tuple takes the columns by position, and its 64-bit third element accepts the ovr that
    // the int reads below refuse.
    auto row = db.one<std::tuple<std::int64_t, std::string, std::int64_t>>(
        "SELECT id, name, ovr FROM players WHERE id = ?", std::int64_t{2});
    ASSERT_TRUE(row);
    EXPECT_EQ(*row,
              std::make_tuple(std::int64_t{2}, std::string("Bram"), std::int64_t{3000000000}));

    struct Case {
        Result<int> result;
        const char* text;
    };
    // The queries run while this array is built, so each case holds a finished result. The message
    // names a plain column by table and column, an aliased expression by its alias, and an
    // expression without one as "a computed column". Doubling row 2's ovr gives 6000000000, which
    // an int can't hold.
    const Case cases[] = {
        {db.one<int>("SELECT ovr FROM players WHERE id = 9"),
         "save file is damaged: missing a row of players"},
        {db.one<int>("SELECT name FROM players WHERE id = 1"),
         "save file is damaged: players.name holds a text value"},
        {db.one<int>("SELECT note FROM players WHERE id = 1"),
         "save file is damaged: players.note holds a null value"},
        {db.one<int>("SELECT ovr FROM players WHERE id = 2"),
         "save file is damaged: players.ovr holds 3000000000, out of range"},
        {db.one<int>("SELECT nope FROM players"), "database error: no such column: nope"},
        {db.one<int>("SELECT ovr * 2 FROM players WHERE id = 2"),
         "save file is damaged: a computed column holds 6000000000, out of range"},
        {db.one<int>("SELECT ovr * 2 AS doubled FROM players WHERE id = 2"),
         "save file is damaged: doubled holds 6000000000, out of range"},
        {db.one<int>("SELECT upper(name) FROM players WHERE id = 1"),
         "save file is damaged: a computed column holds a text value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_of(c.result), c.text);
    EXPECT_EQ(error_of(db.one<std::string>("SELECT avg FROM players WHERE id = 1")),
              "save file is damaged: players.avg holds a real value");
    // Where one() calls a missing row damage, maybe() succeeds with an empty optional.
    EXPECT_EQ(*db.maybe<int>("SELECT ovr FROM players WHERE id = 9"), std::nullopt);
    EXPECT_EQ(*db.all<std::int64_t>("SELECT id FROM players ORDER BY id"),
              (std::vector<std::int64_t>{1, 2}));
}

// A stored word reads into its enum; a word outside the set is damage.
TEST(Db, a_stored_word_reads_into_its_enum) {
    Db db = memory_db();
    EXPECT_EQ(*db.one<Stage>("SELECT 'cws'"), Stage::Cws);
    EXPECT_EQ(*db.one<std::optional<Stage>>("SELECT note FROM players WHERE id = 1"), std::nullopt);
    EXPECT_EQ(error_of(db.one<Stage>("SELECT name FROM players WHERE id = 1")),
              "save file is damaged: players.name holds an unknown text \"Abel\"");
    // An enum is read from text alone: an integer is refused for its type and not taken as an
    // enumerator's value.
    EXPECT_EQ(error_of(db.one<Stage>("SELECT ovr FROM players WHERE id = 1")),
              "save file is damaged: players.ovr holds an integer value");
}

// Each of an enum's words binds from its value and reads back into it; a
// near word is damage.
template <class E>
void expect_words_round_trip(Db& db, std::span<const std::string_view> words,
                             std::string_view near) {
    // The index is cast to the enum, so the words must stand in the order of the enumerators,
    // numbered from 0 without gaps. For i = 2, the enumerator of value 2 must bind as words[2] and
    // read back as itself.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto e = static_cast<E>(i);
        EXPECT_EQ(*db.one<std::string>("SELECT ?1", e), words[i]);
        EXPECT_EQ(*db.one<E>("SELECT ?1 AS word", words[i]), e) << words[i];
    }
    // The alias gives the computed column the name that the message uses. The near word must not
    // be one of the words in the table, or the read would succeed.
    EXPECT_EQ(error_of(db.one<E>("SELECT ?1 AS word", near)),
              fmt::format("save file is damaged: word holds an unknown text \"{}\"", near));
}

TEST(Db, every_stored_enum_binds_its_word_and_reads_it_back) {
    Db db = memory_db();
    expect_words_round_trip<Stage>(db, kStageTexts, "finals");
    expect_words_round_trip<Finish>(db, kFinishTexts, "final");
    expect_words_round_trip<CoachRole>(db, kCoachRoleTexts, "Head");
    expect_words_round_trip<ScopeKind>(db, kScopeWords, "nation");
}

TEST(Db, empty_texts_and_blobs_are_stored_empty_not_null) {
    // An empty view or vector may carry no pointer at all; it is still a value.
    Db db = memory_db();
    // SQLite binds a null text pointer as NULL, and a default string_view has such a pointer, so
    // the binding has to treat it apart. A NULL would show here as an error text, because a plain
    // string can't take one.
    EXPECT_EQ(error_of(db.one<std::string>("SELECT ?", std::string_view{})), "ok");
    EXPECT_EQ(*db.one<std::string>("SELECT ?", std::string_view{}), "");
    EXPECT_EQ(error_of(db.one<std::vector<std::uint8_t>>("SELECT ?", std::vector<std::uint8_t>{})),
              "ok");
}

// Whole rows copied value by value keep each value's storage class; a row
// that doesn't fit the statement and text that isn't UTF-8 are refused.
TEST(Db, stored_values_copy_a_row_with_its_storage_classes) {
    Db db = memory_db();
    // The columns have no declared type, so SQLite applies no conversion and keeps each value in
    // the storage class it arrives with.
    ASSERT_TRUE(db.exec("CREATE TABLE copied (a, b, c, d, e)"));
    ASSERT_TRUE(db.execute("INSERT INTO copied VALUES (NULL, 7, 0.1, 'Zoë', ?1)",
                           std::vector<std::uint8_t>{1, 2}));
    auto read = db.prepare("SELECT * FROM copied");
    ASSERT_TRUE(read);
    ASSERT_TRUE(*read->step());
    std::vector<StoredValue> row;
    for (int c = 0; c < read->column_count(); ++c)
        row.push_back(*read->stored(c));
    EXPECT_EQ(read->column_name(3), "d");

    auto insert = db.prepare("INSERT INTO copied VALUES (?,?,?,?,?)");
    ASSERT_TRUE(insert);
    ASSERT_TRUE(insert->bind_stored(row));
    ASSERT_TRUE(insert->run());
    // DISTINCT leaves one line when the copy equals its source. The typeof columns are needed
    // because SQLite treats 7 and 7.0 as equal, so the values alone wouldn't show a changed
    // storage class.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM (SELECT DISTINCT typeof(a), typeof(b), "
                                    "typeof(c), typeof(d), a IS b, b, c, d, e FROM copied)"),
              1);
    // SQLite refuses new bindings on a statement that has run until it is reset, so without this
    // the next error would be a different one from the parameter count under test.
    insert->reset();
    EXPECT_EQ(error_of(insert->bind_stored(std::span(row).first(4))),
              "database error: Invalid parameter count: 4 values for 5 parameters");

    // The byte ff can't occur in UTF-8, yet the cast stores it as text. The query below skips the
    // two good rows. Stepping to the bad one succeeds, and it is reading the value with stored()
    // that fails.
    ASSERT_TRUE(db.exec("INSERT INTO copied (d) VALUES (CAST(x'ff' AS TEXT))"));
    auto bad = db.prepare("SELECT d FROM copied WHERE d <> 'Zoë'");
    ASSERT_TRUE(bad);
    ASSERT_TRUE(*bad->step());
    EXPECT_FALSE(bad->stored(0));
}

TEST(Db, statements_are_cached_by_sql_and_can_be_nested) {
    Db db = memory_db();
    const char* sql = "SELECT id FROM players ORDER BY id";
    // Kept past the scope below to compare by pointer: once the statements in it are dropped,
    // preparing the same SQL must hand out this handle again.
    sqlite3_stmt* first = nullptr;
    {
        auto s = db.prepare(sql);
        ASSERT_TRUE(s);
        first = s->handle();
        ASSERT_TRUE(*s->step());
        // The same SQL while the first is still stepping gets its own statement.
        auto inner = db.prepare(sql);
        ASSERT_TRUE(inner);
        EXPECT_NE(inner->handle(), first);
        // A third use of the same SQL while the other two are held. The outer statement must keep
        // its place through it, so its next step gives id 2 and doesn't start over at 1.
        EXPECT_EQ(*db.one<std::int64_t>(sql), 1);
        ASSERT_TRUE(*s->step());
        EXPECT_EQ(*s->get<std::int64_t>(0), 2);
    }
    auto again = db.prepare(sql);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->handle(), first);
}

TEST(Db, a_reset_statement_runs_again_and_counts_again_against_an_injected_failure) {
    Db db = memory_db();
    auto s = db.prepare("INSERT INTO players (id, name) VALUES (?1, ?2)");
    ASSERT_TRUE(s);
    // Counting starts here, after the prepare, and each run counts although the statement is the
    // same: ids 10 and 11 go in and 12 is the third. The failure doesn't last, so the count query
    // afterwards works.
    db.fail_statement(3);
    for (std::int64_t id : {10, 11, 12}) {
        s->reset();
        ASSERT_TRUE(s->bind(id, "Cole"));
        auto r = s->run();
        EXPECT_EQ(r.has_value(), id != 12) << id << ": " << error_of(r);
    }
    EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players WHERE name = 'Cole'"), 2);
}

TEST(Db, transactions_roll_back_unless_committed) {
    Db db = memory_db();
    {
        // Leaving the scope without a commit rolls the delete back. Statements sent through db
        // itself take part too, since SQLite ties a transaction to its connection.
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(db.execute("DELETE FROM players WHERE id = ?", 1));
        EXPECT_TRUE(db.in_transaction());
    }
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players"), 2);
    {
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(db.execute("DELETE FROM players WHERE id = ?", 1));
        ASSERT_TRUE(tx->commit());
    }
    EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players"), 1);
    EXPECT_EQ(error_of(db.exec("INSERT INTO nowhere VALUES (1)")),
              "database error: no such table: nowhere");
}

// Only the owner of a connection begins a transaction: a writer handed the
// open transaction's statements cannot begin or commit one of its own.
static_assert(!std::is_convertible_v<Tx&, Db&>);
static_assert(!std::is_convertible_v<Sql&, Db&>);
// Naming begin inside decltype works while it is a single function; an overload would make this
// line fail to compile.
static_assert(!std::is_invocable_v<decltype(&Transaction::begin), Tx&>);
// A writer gets the Tx by reference and can't keep a copy of its own.
static_assert(!std::is_copy_constructible_v<Tx>);

TEST(Db, a_savepoint_undoes_its_part_and_the_transaction_goes_on) {
    Db db = memory_db();
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(tx);
    Tx& w = tx->writes();
    ASSERT_TRUE(w.execute("UPDATE players SET note = 'kept' WHERE id = 1"));
    {
        auto undone = Savepoint::begin(w);
        ASSERT_TRUE(undone);
        ASSERT_TRUE(undone->writes().execute("DELETE FROM players WHERE id = 2"));
        // dropped unreleased: the delete goes
    }
    {
        // Releasing a savepoint hands its changes to the transaction around it. The inner one is
        // dropped, so its 99 for both rows goes and the 60 set before it stays. That 60 is then
        // released into tx and becomes permanent with the commit.
        auto kept = Savepoint::begin(w);
        ASSERT_TRUE(kept);
        ASSERT_TRUE(kept->writes().execute("UPDATE players SET ovr = 60 WHERE id = 1"));
        {
            auto inner = Savepoint::begin(kept->writes());
            ASSERT_TRUE(inner && inner->writes().execute("UPDATE players SET ovr = 99"));
        }
        ASSERT_TRUE(kept->release());
    }
    EXPECT_TRUE(db.in_transaction());
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players"), 2);
    EXPECT_EQ(*db.one<int>("SELECT ovr FROM players WHERE id = 1"), 60);
    EXPECT_EQ(*db.one<std::int64_t>("SELECT ovr FROM players WHERE id = 2"), 3000000000);
    EXPECT_EQ(*db.one<std::string>("SELECT note FROM players WHERE id = 1"), "kept");
}

// A command that writes three rows in one transaction: whichever statement
// fails, nothing of it stays and the file stays sound.
Result<void> transfer(Db& db) {
    // TP_TRY returns early on an error, and the destruction of tx then rolls back whatever has
    // run. A new step placed after this line is covered in the same way, but it raises the number
    // of statements the test below has to go through.
    auto tx = TP_TRY(Transaction::begin(db));
    TP_TRY(db.execute("UPDATE players SET ovr = ovr + 1 WHERE id = ?", 1));
    TP_TRY(db.execute("INSERT INTO players (id, name) VALUES (?, ?)", 3, "Cato"));
    TP_TRY(db.execute("UPDATE players SET note = ? WHERE id = ?", "moved", 2));
    return tx.commit();
}

TEST(Db, a_failure_at_any_statement_leaves_the_save_as_it_was) {
    // nth picks the statement that fails: 1 is the begin, 2 to 4 are the three writes and 5 is the
    // commit. Even after a failed commit the transaction must be closed and player 1's ovr be 55,
    // not 56.
    for (std::uint64_t nth = 1; nth <= 5; ++nth) {
        Db db = memory_db();
        db.fail_statement(nth);
        auto r = transfer(db);
        ASSERT_FALSE(r) << nth;
        EXPECT_EQ(r.error().kind, ErrorKind::Database);
        EXPECT_FALSE(db.in_transaction());
        EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players"), 2) << nth;
        EXPECT_EQ(*db.one<int>("SELECT ovr FROM players WHERE id = 1"), 55) << nth;
        EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
    }
    // The same function succeeds when no failure is injected, so the errors in the loop come from
    // the injection and not from the statements.
    Db db = memory_db();
    ASSERT_TRUE(transfer(db));
    EXPECT_EQ(*db.one<int>("SELECT COUNT(*) FROM players"), 3);
}

class DbFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the folders of this fixture's tests apart. Removing the folder
        // before creating it clears what a run that ended before TearDown may have left.
        dir_ = std::filesystem::temp_directory_path() /
               ("tp_db_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(DbFile, backup_copies_into_memory_and_gives_up_on_a_lock_that_never_ends) {
    auto path = dir_ / "save.sqlite";
    // Opening with ReadWrite creates the file when it is absent, provided its folder exists.
    auto db = Db::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (7);"));
    auto copy = db->backup_to_memory();
    ASSERT_TRUE(copy) << copy.error().text();
    EXPECT_EQ(*copy->one<int>("SELECT x FROM t"), 7);
    // Writes to the copy stay out of the file.
    ASSERT_TRUE(copy->exec("DELETE FROM t"));
    EXPECT_EQ(*db->one<int>("SELECT COUNT(*) FROM t"), 1);

    // A second connection to the same file takes the exclusive lock and holds it to the end of the
    // test. With SQLite's own wait set to 0, the 50 ms given to the backup is the limit that
    // counts, and running out of it must end in an error.
    auto holder = Db::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->exec("BEGIN EXCLUSIVE"));
    sqlite3_busy_timeout(db->handle(), 0);  // the test need not sit out SQLite's own wait
    auto blocked = db->backup_to_memory(std::chrono::milliseconds(50));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().text(), "database error: database is locked");
}

TEST_F(DbFile, opening_reports_sqlite_messages) {
    auto missing = Db::open(dir_ / "none" / "x.sqlite", OpenMode::ReadWrite);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(), "database error: unable to open database file");
    // ReadOnly doesn't create a file, so an absent one is an error even though its folder exists.
    auto ro = Db::open(dir_ / "absent.sqlite", OpenMode::ReadOnly);
    EXPECT_FALSE(ro);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
