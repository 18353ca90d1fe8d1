// Signing day's report: each press of the signing button answers with what
// its waves did for the user's program (signed, lost, moved up), the best
// signings around the nation and the class standing before and after.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lib/before_commit.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct ClassStanding {
    std::uint64_t rank = 0;  // 0: no program, or one the league does not have
    std::int32_t points = 0;

    friend bool operator==(const ClassStanding&, const ClassStanding&) = default;
};

// The program's class as of `wave`: its commitments of `year` up to that
// wave, ranked against every program; equal points by school in byte order.
Result<ClassStanding> class_place(Sql& db, std::int64_t year, std::optional<std::int64_t> program,
                                  std::int64_t wave);

json::Value class_standing_json(const ClassStanding& standing);

// The user's picks signed, the waves run on until his next turn or the
// close, and the report of it, all in one transaction: a failure anywhere,
// the report's reads included, keeps nothing.
Result<json::Value> sign_recruits(Db& db, std::vector<std::int64_t> picks,
                                  const BeforeCommit& last = {});

}  // namespace tp
