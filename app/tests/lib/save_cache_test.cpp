#include "lib/save_cache.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/save_held.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

struct CountSlot {
    using Key = NoKey;
    using Value = std::int64_t;
    static constexpr std::size_t kKeys = 1;
};

// An answer worked out from its key alone.
struct SquareSlot {
    using Key = std::int64_t;
    using Value = std::int64_t;
    static constexpr std::size_t kKeys = 1;
};

// A value one command hands to the next.
struct HandedSlot {
    using Key = NoKey;
    using Value = std::string;
    static constexpr std::size_t kKeys = 1;
};

Db save_of(int rows) {
    auto db = Db::open_memory();
    if (!db) throw std::runtime_error(db.error().text());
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

// The square of `n` through the slot; `computes` counts the work done.
std::int64_t squared(Db& db, std::int64_t n, int& computes) {
    return *save_cache(db).computed<SquareSlot>(n, [&] {
        ++computes;
        return std::make_shared<const std::int64_t>(n * n);
    });
}

SaveStamp stamp_of(Db& db) {
    auto stamp = save_stamp(db);
    EXPECT_TRUE(stamp) << stamp.error().text();
    return stamp.value_or(SaveStamp{});
}

// An answer read once on a save of one row, then read again after
// `between` on the save it returns: kept, or read afresh with the save's
// answer now. A value handed over follows the same rule; an answer
// computed from its key alone outlives the save's writes.
TEST(SaveCache, an_answer_is_kept_until_its_save_changes) {
    struct Case {
        const char* name;
        std::function<Db&(Db& save, Db& other)> between;
        bool fresh;
        std::int64_t answer;
        bool computed_afresh;
    };
    const Case cases[] = {
        {"nothing between", [](Db& save, Db&) -> Db& { return save; }, false, 1, false},
        {"a write to the save",
         [](Db& save, Db&) -> Db& {
             EXPECT_TRUE(save.exec("INSERT INTO t DEFAULT VALUES"));
             return save;
         },
         true, 2, false},
        {"a write and its undoing",
         [](Db& save, Db&) -> Db& {
             EXPECT_TRUE(save.exec("INSERT INTO t DEFAULT VALUES; DELETE FROM t WHERE id > 1"));
             return save;
         },
         true, 1, false},
        {"another save", [](Db&, Db& other) -> Db& { return other; }, true, 3, true},
        {"the cache cleared",
         [](Db& save, Db&) -> Db& {
             save_cache(save).clear();
             return save;
         },
         true, 1, true},
    };
    for (const Case& c : cases) {
        Db save = save_of(1);
        Db other = save_of(3);
        int reads = 0;
        int computes = 0;
        EXPECT_EQ(counted(save, reads), 1) << c.name;
        EXPECT_EQ(squared(save, 7, computes), 49) << c.name;
        save_cache(save).put<HandedSlot>(stamp_of(save), NoKey{}, "handed");
        Db& again = c.between(save, other);
        int reads_again = 0;
        int computes_again = 0;
        EXPECT_EQ(counted(again, reads_again), c.answer) << c.name;
        EXPECT_EQ(reads_again, c.fresh ? 1 : 0) << c.name;
        EXPECT_EQ(squared(again, 7, computes_again), 49) << c.name;
        EXPECT_EQ(computes_again, c.computed_afresh ? 1 : 0) << c.name;
        const auto taken = save_cache(again).take<HandedSlot>(stamp_of(again), NoKey{});
        EXPECT_EQ(taken, c.fresh ? std::nullopt : std::optional<std::string>("handed")) << c.name;
        // Handed over once: nothing is left to take again.
        EXPECT_EQ(save_cache(again).take<HandedSlot>(stamp_of(again), NoKey{}), std::nullopt)
            << c.name;
    }
}

// Once the save has moved on, asking any slot lets go of every answer
// kept at an older stamp, not only that slot's: a long list read once must
// not stay in memory through later writes until it is asked for again.
// Answers that stand on their key alone are kept.
struct ListSlot {
    using Key = NoKey;
    using Value = std::vector<std::int64_t>;
    static constexpr std::size_t kKeys = 1;
};

TEST(SaveCache, a_stale_answer_is_let_go_once_the_save_moves_on) {
    Db save = save_of(1);
    std::weak_ptr<const std::vector<std::int64_t>> list;
    {
        auto answer = save_cache(save).remembered<ListSlot>(save, NoKey{}, [] {
            return Result<std::shared_ptr<const std::vector<std::int64_t>>>(
                std::make_shared<const std::vector<std::int64_t>>(1000, 7));
        });
        ASSERT_TRUE(answer);
        list = *answer;
    }
    int computes = 0;
    EXPECT_EQ(squared(save, 5, computes), 25);
    int reads = 0;
    EXPECT_EQ(counted(save, reads), 1);
    EXPECT_FALSE(list.expired()) << "let go while the save stood still";
    ASSERT_TRUE(save.exec("INSERT INTO t DEFAULT VALUES"));
    EXPECT_EQ(counted(save, reads), 2);
    EXPECT_TRUE(list.expired());
    EXPECT_EQ(squared(save, 5, computes), 25);
    EXPECT_EQ(computes, 1);
}

// A computed answer stands on its key: another key is worked out, and one
// worked out inside a transaction serves outside it.
TEST(SaveCache, a_computed_answer_is_kept_for_its_key_alone) {
    Db save = save_of(1);
    int computes = 0;
    {
        auto tx = Transaction::begin(save);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(tx->writes().exec("INSERT INTO t DEFAULT VALUES"));
        EXPECT_EQ(squared(save, 3, computes), 9);
    }
    EXPECT_EQ(squared(save, 3, computes), 9);
    EXPECT_EQ(computes, 1);
    EXPECT_EQ(squared(save, 4, computes), 16);
    EXPECT_EQ(squared(save, 3, computes), 9);
    EXPECT_EQ(computes, 3);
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

// What a save holds in memory is copied with it, never shared: the copy
// of an open save goes on from the same values without touching these.
TEST(SaveHeld, a_copy_holds_copies_of_every_value) {
    struct NamesSlot {
        using Value = std::vector<std::string>;
    };
    struct CountHeldSlot {
        using Value = std::int64_t;
    };
    SaveHeld held;
    EXPECT_EQ(held.get<CountHeldSlot>(), 0);
    held.get<NamesSlot>().push_back("first");
    held.get<CountHeldSlot>() = 2;
    SaveHeld copy = held;
    copy.get<NamesSlot>().push_back("second");
    copy.get<CountHeldSlot>() = 5;
    EXPECT_EQ(held.get<NamesSlot>(), std::vector<std::string>{"first"});
    EXPECT_EQ(held.get<CountHeldSlot>(), 2);
    EXPECT_EQ(copy.get<NamesSlot>(), (std::vector<std::string>{"first", "second"}));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
