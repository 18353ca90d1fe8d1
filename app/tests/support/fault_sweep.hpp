// The store's fault seam swept over a whole command: the nth statement it
// runs fails, reads included, for every n until the command succeeds. Each
// failure must leave the save exactly as it was; the success must leave it
// exactly as an uninterrupted run does. Never an error with a changed save.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "lib/db.hpp"
#include "support/season_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp::test {

// The statement to fail after `n` in a sweep over a long move: every one of
// the first hundred, then ever sparser (about sixteen a doubling), so a move
// of many thousand statements is swept in seconds.
inline std::uint64_t next_fault_statement(std::uint64_t n) {
    return n < 100 ? n + 1 : n + 1 + n / 16;
}

// How a sweep walks and what more it checks of each failure.
struct FaultSweep {
    // The statement to fail after `n`: every one, unless a long move is
    // thinned (`next_fault_statement`, or a fixed stride).
    std::function<std::uint64_t(std::uint64_t)> next = [](std::uint64_t n) { return n + 1; };
    // A test's own checks of a failed run: the copy it left, its error and
    // the statement that failed. The copy is the test's to use up.
    std::function<void(Db&, const Error&, std::uint64_t)> failed = nullptr;
};

// `run(Db&)` answers a Result; `db` is never written. Answers the number of
// the statement whose failure the command first survived, so a test can
// check the sweep reached far.
template <class Run>
std::uint64_t sweep_faults(const Db& db, Run run, const std::string& name,
                           const FaultSweep& how = {}) {
    Db clean = copy_of(db);
    const auto ok = run(clean);
    EXPECT_TRUE(ok) << name << " fails without a fault";
    if (!ok) return 0;
    const auto after = dump_tables(clean);
    Db untouched = copy_of(db);
    const auto before = dump_tables(untouched);

    for (std::uint64_t nth = 1; nth < 100000; nth = how.next(nth)) {
        Db copy = copy_of(db);
        copy.fail_statement(nth);
        const auto r = run(copy);
        copy.fail_statement(0);
        EXPECT_FALSE(copy.in_transaction()) << name << ", statement " << nth;
        if (r) {
            EXPECT_EQ(dump_tables(copy), after) << name << ": a success unlike a clean run";
            return nth;
        }
        EXPECT_EQ(dump_tables(copy), before)
            << name << ": statement " << nth << " failed and changed the save";
        EXPECT_EQ(*copy.one<std::string>("PRAGMA integrity_check"), "ok");
        if (how.failed) how.failed(copy, r.error(), nth);
        if (::testing::Test::HasFailure()) return nth;
    }
    ADD_FAILURE() << name << " never succeeded";
    return 0;
}

}  // namespace tp::test
