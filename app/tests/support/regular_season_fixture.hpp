// The built-in league after a whole regular season, played day by day with
// the postseason fixture's stand-in for the day simulation (scores only, no
// box lines). Built once per test run and shared: tests only read it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "lib/db.hpp"
#include "season/schedule_store.hpp"
#include "support/postseason_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

inline constexpr std::uint64_t kRegularSeasonSeed = 0x5ea50027ULL;

inline Db played_builtin_season() {
    Db db = world_save(kRegularSeasonSeed);
    EXPECT_TRUE(db.execute("UPDATE game SET phase = 'regular_season'"));
    auto r = ensure_schedule(db);
    EXPECT_TRUE(r) << r.error().text();
    while (play_next_day(db)) {
    }
    return db;
}

// Read only: a test that wrote to it would change the others' fixture.
inline Db& builtin_regular_season() {
    static Db db = played_builtin_season();
    return db;
}

}  // namespace tp::test
