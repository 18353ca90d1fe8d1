// Names by id: a repeated id keeps the later text; a row that cannot be
// read fails the whole call.
#include "lib/id_names.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

TEST(IdNames, a_repeated_id_keeps_the_later_text) {
    Db db = *Db::open_memory();
    ASSERT_TRUE(
        db.exec("CREATE TABLE t (seq INTEGER, id INTEGER, name TEXT);"
                "INSERT INTO t VALUES (1, 5, 'old'), (2, 3, 'three'), (3, 5, 'new')"));
    auto names = collect_id_names(db, "SELECT id, name FROM t ORDER BY seq");
    ASSERT_TRUE(names) << names.error().text();
    EXPECT_EQ(*names, (IdNames{{5, "new"}, {3, "three"}}));

    auto none = collect_id_names(db, "SELECT id, name FROM t WHERE id < 0");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    ASSERT_TRUE(db.exec("INSERT INTO t VALUES (4, 9, NULL)"));
    auto broken = collect_id_names(db, "SELECT id, name FROM t ORDER BY seq");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, ErrorKind::Damaged);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
