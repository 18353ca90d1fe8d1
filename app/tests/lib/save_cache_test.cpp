#include "lib/save_cache.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "lib/db.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

struct CountSlot {
    using Key = NoKey;
    using Value = std::int64_t;
    static constexpr std::size_t kKeys = 1;
};

Db save_of(int rows) {
    auto db = Db::open_memory();
    EXPECT_TRUE(db) << db.error().text();
    EXPECT_TRUE(db->exec("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
    for (int i = 0; i < rows; ++i)
        EXPECT_TRUE(db->exec("INSERT INTO t DEFAULT VALUES"));
    return std::move(*db);
}

// The rows of `t` through the slot; `reads` counts the reads that ran.
std::int64_t counted(Db& db, int& reads) {
    auto answer = save_cache(db).remembered<CountSlot>(
        db, NoKey{}, [&]() -> Result<std::shared_ptr<const std::int64_t>> {
            ++reads;
            return std::make_shared<const std::int64_t>(
                TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM t")));
        });
    EXPECT_TRUE(answer) << answer.error().text();
    return answer ? **answer : -1;
}

// An answer read once on a save of one row, then read again after
// `between` on the save it returns: kept, or read afresh with the save's
// answer now.
TEST(SaveCache, an_answer_is_kept_until_its_save_changes) {
    struct Case {
        const char* name;
        std::function<Db&(Db& save, Db& other)> between;
        bool fresh;
        std::int64_t answer;
    };
    const Case cases[] = {
        {"nothing between", [](Db& save, Db&) -> Db& { return save; }, false, 1},
        {"a write to the save",
         [](Db& save, Db&) -> Db& {
             EXPECT_TRUE(save.exec("INSERT INTO t DEFAULT VALUES"));
             return save;
         },
         true, 2},
        {"a write and its undoing",
         [](Db& save, Db&) -> Db& {
             EXPECT_TRUE(save.exec("INSERT INTO t DEFAULT VALUES; DELETE FROM t WHERE id > 1"));
             return save;
         },
         true, 1},
        {"another save", [](Db&, Db& other) -> Db& { return other; }, true, 3},
        {"the cache cleared",
         [](Db& save, Db&) -> Db& {
             save_cache(save).clear();
             return save;
         },
         true, 1},
    };
    for (const Case& c : cases) {
        Db save = save_of(1);
        Db other = save_of(3);
        int reads = 0;
        EXPECT_EQ(counted(save, reads), 1) << c.name;
        Db& again = c.between(save, other);
        int reads_again = 0;
        EXPECT_EQ(counted(again, reads_again), c.answer) << c.name;
        EXPECT_EQ(reads_again, c.fresh ? 1 : 0) << c.name;
    }
}

// Inside a transaction a read may stand on changes not yet committed: it
// is read afresh and kept for no one.
TEST(SaveCache, a_read_inside_a_transaction_is_never_kept) {
    Db save = save_of(1);
    int reads = 0;
    {
        auto tx = Transaction::begin(save);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(tx->writes().exec("INSERT INTO t DEFAULT VALUES"));
        auto answer = save_cache(save).remembered<CountSlot>(
            tx->writes(), NoKey{}, [&]() -> Result<std::shared_ptr<const std::int64_t>> {
                ++reads;
                return std::make_shared<const std::int64_t>(
                    TP_TRY(tx->writes().one<std::int64_t>("SELECT COUNT(*) FROM t")));
            });
        ASSERT_TRUE(answer);
        EXPECT_EQ(**answer, 2);
    }
    EXPECT_EQ(counted(save, reads), 1);
    EXPECT_EQ(reads, 2);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
