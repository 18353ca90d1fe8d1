#include "lib/row_insert.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

struct Row {
    std::int64_t value;
    std::string note;
};

Db numbers_db() {
    auto db = Db::open_memory();
    if (!db) throw std::runtime_error(db.error().text());
    EXPECT_TRUE(
        db->exec("CREATE TABLE numbers (id INTEGER PRIMARY KEY, value INTEGER NOT NULL "
                 "CHECK (value >= 0), note TEXT NOT NULL)"));
    return std::move(*db);
}

Result<void> insert_numbers(Db& db, const std::vector<Row>& rows) {
    return insert_in_chunks(
        db, "INSERT INTO numbers (value, note) VALUES ", 2, std::span<const Row>(rows),
        [](Stmt& s, int first, const Row& row) { return s.bind_from(first, row.value, row.note); });
}

// Counts around each statement size: every row lands once, in order, with
// the ids one insert each would give it.
TEST(InsertInChunks, writes_every_row_in_order) {
    for (std::size_t n : {0, 1, 3, 4, 5, 15, 16, 17, 20, 21, 35, 37}) {
        Db db = numbers_db();
        std::vector<Row> rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back({static_cast<std::int64_t>(i * 7), "row " + std::to_string(i)});
        ASSERT_TRUE(insert_numbers(db, rows)) << n;
        using Stored = std::tuple<std::int64_t, std::int64_t, std::string>;
        const auto stored = *db.all<Stored>("SELECT id, value, note FROM numbers ORDER BY id");
        ASSERT_EQ(stored.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(stored[i],
                      Stored(static_cast<std::int64_t>(i) + 1, rows[i].value, rows[i].note))
                << n << " rows, row " << i;
    }
}

// A row the table refuses fails the insert with the database's error.
TEST(InsertInChunks, a_refused_row_is_an_error) {
    Db db = numbers_db();
    std::vector<Row> rows(18, Row{1, "ok"});
    rows[17].value = -1;  // in the single-row tail after a chunk of sixteen
    const auto r = insert_numbers(db, rows);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
