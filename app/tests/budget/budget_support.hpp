// A twelve-program world in the budget phase with the user at program 4,
// and books written by hand so every amount is known.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

inline constexpr std::int64_t kBudgetUser = 4;
inline constexpr std::int64_t kBudgetYear = 2027;

inline Db budget_phase_save(std::uint64_t seed = 0xb0d6e7) {
    Db db = world_save(seed, twelve_universe());
    exec_ok(db, "UPDATE game SET phase = 'program_investment', user_program_id = 4 WHERE id = 1");
    return db;
}

// Opens the year's books of a program with its allocation.
inline void open_books(Db& db, std::int64_t program, std::int64_t development = 0,
                       std::int64_t recruiting = 0, std::int64_t year = kBudgetYear) {
    auto r = db.execute(
        "INSERT INTO budgets (program_id, year, conference, tickets, postseason, boosters, "
        "donors, camps, university, salaries, scholarships, upkeep, travel, development, "
        "recruiting) VALUES (?1, ?2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?3, ?4)",
        program, year, development, recruiting);
    ASSERT_TRUE(r) << r.error().text();
}

inline void set_reserves(Db& db, std::int64_t program, std::int64_t reserves) {
    auto r = db.execute("UPDATE programs SET reserves = ?1 WHERE id = ?2", reserves, program);
    ASSERT_TRUE(r) << r.error().text();
}

inline std::int64_t reserves_of(Db& db, std::int64_t program) {
    auto r = db.one<std::int64_t>("SELECT reserves FROM programs WHERE id = ?1", program);
    EXPECT_TRUE(r) << r.error().text();
    return r ? *r : 0;
}

}  // namespace tp::test
