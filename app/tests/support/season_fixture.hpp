// A twelve-program league save in memory with the year's schedule stored,
// ready to be played, and small helpers to set the season up by SQL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "lib/db.hpp"
#include "season/schedule_store.hpp"
#include "store/rules.hpp"
#include "support/in_transaction.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

// A season save is built in steps on one connection: the world, then the rules in a transaction of
// their own, then the schedule, and the phase last; the other helpers clone, adjust or query such
// a save.
inline Db league_season_save(std::uint64_t seed, const Rules& rules = small_rules(),
                             std::string_view phase = "regular_season") {
    Db db = world_save(seed, twelve_universe());
    EXPECT_TRUE(test::in_transaction(db, store_rules, rules));
    auto scheduled = ensure_schedule(db);
    EXPECT_TRUE(scheduled) << scheduled.error().text();
    EXPECT_TRUE(db.execute("UPDATE game SET phase = ?1 WHERE id = 1", phase));
    return db;
}

inline Db copy_of(const Db& db) {
    auto copy = db.backup_to_memory();
    if (!copy) throw std::runtime_error(copy.error().text());
    // SQLite keeps foreign key enforcement per connection, not in the database, so the copy must
    // turn it on itself.
    EXPECT_TRUE(copy->exec("PRAGMA foreign_keys = 1"));
    return std::move(*copy);
}

// An empty `program` clears the user's program. A failed assertion leaves only this helper; the
// calling test runs on.
inline void set_user_program(Db& db, std::optional<std::int64_t> program) {
    auto r = db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", program);
    ASSERT_TRUE(r) << r.error().text();
}

inline std::int64_t count_of(Db& db, std::string_view sql) {
    auto n = db.one<std::int64_t>(sql);
    EXPECT_TRUE(n) << n.error().text();
    // -1 cannot be mistaken for a real row count.
    return n ? *n : -1;
}

}  // namespace tp::test
