// The end of a recruiting week: every computer-run program does its week's
// recruiting, choosing whom to chase and which coach pitches whom, and
// records one pitch per recruit; then the calendar moves on, and the end of
// the last pitching week opens signing day. Also what the computer's choice
// reads of the class, which the user's automatic week shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/recruiting/interest.hpp"
#include "engine/recruiting/pitch.hpp"
#include "lib/before_commit.hpp"
#include "lib/db.hpp"
#include "recruiting/world/world.hpp"

namespace tp {

// The recruiting rating of the coach a pitch is judged against.
inline constexpr std::size_t kReferenceRecruiting = 50;

// The expected gains by recruiting rating for a save's seed. They depend on
// the seed alone, so each seed's table is worked out once in a process.
ExpectedGainTable gain_table_for_seed(std::uint64_t seed);

// Each recruit's highest interest and the next below it, over every program.
struct InterestTops {
    std::vector<std::int32_t> best;
    std::vector<std::int32_t> second;
    std::vector<std::size_t> best_program;  // the first program holding the best
};

InterestTops interest_tops(const RecruitingWorld& world);

// The class in class order as one program sees it: its need at each
// recruit's position (its own roster only), his interest in it and his best
// interest elsewhere (0 with no other program).
std::vector<AiCandidate> recruit_prospects(const RecruitingWorld& world, const InterestTops& tops,
                                           std::size_t program);

// The computer programs' week and the move to the next week, inside the
// caller's transaction; after the last pitching week the signing waves run
// until the user must choose. Runs with or without a user program.
Result<void> run_recruiting_week(Tx& db);

// The same as one transaction: a failure anywhere keeps nothing.
Result<void> end_recruiting_week(Db& db, const BeforeCommit& last = {});

// The week from a world loaded at its start, which afterwards holds the
// week's pitches as the save does: a run of weeks loads the class once.
// After a failure the world no longer matches the save.
Result<void> run_recruiting_week(Tx& db, RecruitingWorld& world);
Result<void> end_recruiting_week(Db& db, RecruitingWorld& world);

}  // namespace tp
