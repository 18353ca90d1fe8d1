// How much a program needs a position, and the recruit id sets.
#include "recruiting/world/needs.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world/generation.hpp"

namespace tp {

namespace {

// Catchers; the infield; the outfield with the designated hitter; pitchers.
constexpr std::array<int, kPositionCount> kNeedGroup = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
// Indexed by the group numbers in kNeedGroup, so the two tables must change together.
constexpr std::array<std::int64_t, 4> kNeedGroupTarget = {3, 8, 7, 16};

constexpr double kFullGroupFactor = 0.1;
constexpr double kThinGroupFloor = 0.2;
constexpr double kFullPositionFactor = 0.35;

}  // namespace

// Two factors multiplied: how full the position is and how full its group is. With 7 of 8
// infielders and the position itself exactly full, the group gives 3 x 1/8 + 0.2 = 0.575, the
// position 0.35, and the need is about 0.2.
double position_need(const RecruitingProgram& program, Position position,
                     const SignedCounts& signed_counts) {
    // The loaded roster leaves out players of this year's class, so adding the signed recruits
    // here counts nobody twice.
    auto have_at = [&](int p) {
        return static_cast<std::int64_t>(
                   program.roster_overalls[static_cast<std::size_t>(p)].size()) +
               std::int64_t{signed_counts[static_cast<std::size_t>(p)]};
    };
    const int at = index_of(position);
    const std::int64_t open = kRosterTargets[static_cast<std::size_t>(at)] - have_at(at);

    const int group = kNeedGroup[static_cast<std::size_t>(at)];
    const std::int64_t target = kNeedGroupTarget[static_cast<std::size_t>(group)];
    std::int64_t have = 0;
    for (int p = 0; p < kPositionCount; ++p)
        if (kNeedGroup[static_cast<std::size_t>(p)] == group) have += have_at(p);

    const double group_factor =
        have >= target
            ? kFullGroupFactor
            : std::min(3.0 * static_cast<double>(target - have) / static_cast<double>(target) +
                           kThinGroupFloor,
                       1.0);
    // Each player beyond the target multiplies the need by 0.35 again: exactly full gives 0.35,
    // one over gives 0.35 squared, about 0.12.
    const double position_factor =
        open > 0 ? 1.0 : std::pow(kFullPositionFactor, static_cast<double>(1 - open));
    return position_factor * group_factor;
}

// The statement must already have its parameters bound. A failed step or read returns the error
// and drops the ids gathered so far.
Result<std::set<std::int64_t>> collect_id_set(Stmt& rows) {
    std::set<std::int64_t> ids;
    while (TP_TRY(rows.step()))
        ids.insert(TP_TRY(rows.get<std::int64_t>(0)));
    return ids;
}

Result<std::set<std::int64_t>> load_scouted_ids(Sql& db, std::int64_t program_id) {
    Stmt s = TP_TRY(db.prepare("SELECT recruit_id FROM scouting_reports WHERE program_id = ?1"));
    TP_TRY(s.bind(program_id));
    return collect_id_set(s);
}

}  // namespace tp
