// The user's place in a recruit's race during a pitch, by the race key.
#include "recruiting/week/pitch_standing.hpp"

#include <algorithm>

#include "engine/recruiting/pitch.hpp"
#include "recruiting/signing/signing.hpp"

namespace tp {
namespace {

// Works out where a program stands in a recruit's race before and after a pitch, whom it has
// passed and who is next on either side, and writes that as JSON. pitch_standing takes the world
// by value because it overwrites one interest cell to get both race keys; the caller's world stays
// as it was. A missing standing or rival becomes null in the JSON.
json::Value rival_json(const std::optional<PitchRival>& rival) {
    if (!rival) return json::Value(nullptr);
    json::Value v = json::Object{};
    v.add("program_id", rival->program_id);
    v.add("school", rival->school);
    v.add("interest", rival->interest);
    v.add("rank", rival->rank);
    return v;
}

}  // namespace

std::optional<PitchStanding> pitch_standing(RecruitingWorld world, const PitchState& pitch,
                                            std::int64_t program, bool counted) {
    const auto found =
        std::ranges::lower_bound(world.recruits, pitch.recruit_id, {}, &ClassRecruit::id);
    const auto u = program_index(world, program);
    if (found == world.recruits.end() || found->id != pitch.recruit_id || !u) return std::nullopt;
    const auto r = static_cast<std::size_t>(found - world.recruits.begin());

    // 1. The program's interest before the pitch and with its gain: a busted
    // pitch gains nothing, an open one what is at stake.
    std::int32_t& cell = world.interest[r][*u];
    const bool open = pitch.pitch.status == PitchStatus::Open;
    const std::int32_t gain = open ? pitch.pitch.gained : pitch_result(pitch.pitch);
    // counted says that the cell already holds the pitch's result. With a cell of 120 and a
    // finished pitch worth 15, before is 105 and after 120 if counted, else 120 and 135.
    const std::int32_t before = counted ? cell - pitch_result(pitch.pitch) : cell;
    const std::int32_t after = before + gain;

    // race_key works from the world it is given, so the cell must hold the matching figure before
    // each of the two calls.
    cell = before;
    const std::int64_t start_key = race_key(world, r, *u);
    cell = after;
    const std::int64_t own = race_key(world, r, *u);

    // 2. The others by race key, best first; a place counts only the keys
    // strictly above, as the board's does.
    struct Keyed {
        std::int64_t key;
        std::size_t p;
    };
    std::vector<Keyed> others;
    others.reserve(world.programs.size());
    for (std::size_t p = 0; p < world.programs.size(); ++p)
        if (p != *u) others.push_back({race_key(world, r, p), p});
    std::ranges::stable_sort(others, [&](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key > b.key;
        return world.programs[a.p].id < world.programs[b.p].id;
    });
    const auto count_above = [&](std::int64_t key) {
        return static_cast<std::size_t>(
            std::ranges::count_if(others, [&](const Keyed& k) { return k.key > key; }));
    };
    // As others is sorted best first, this count is also the index of the first program not above
    // the user's. With others at 90, 80, 70 and 60, a start key of 65 and an own key of 80, ahead
    // is 1, the rank 2 and the start rank 4.
    const std::size_t ahead = count_above(own);
    PitchStanding s;
    s.start_rank = 1 + count_above(start_key);
    s.rank = 1 + ahead;
    s.interest = after;
    const auto rival = [&](std::size_t i) {
        const RecruitingProgram& prog = world.programs[others[i].p];
        return PitchRival{prog.id, prog.school, world.interest[r][others[i].p], 0};
    };
    if (ahead > 0) {
        s.above = rival(ahead - 1);
        s.above->rank = s.rank - 1;
        // The gap is in interest, not in race key, and the 1 asks for strictly more: 47 against 50
        // needs 4.
        s.to_pass = s.above->interest - after + 1;
    }
    if (ahead < others.size()) {
        s.below = rival(ahead);
        s.below->rank = s.rank + 1;
    }
    // These are the programs above the start key but no longer above the own key. In the example
    // above, 80 and 70 were passed and now rank 3 and 4, and 60 ends the loop. Without a rise in
    // the key nobody qualifies.
    for (std::size_t i = ahead; i < others.size() && others[i].key > start_key; ++i) {
        PitchRival passed = rival(i);
        passed.rank = s.rank + 1 + (i - ahead);
        s.passed.push_back(std::move(passed));
    }
    return s;
}

json::Value pitch_standing_json(const std::optional<PitchStanding>& standing) {
    if (!standing) return json::Value(nullptr);
    json::Value v = json::Object{};
    v.add("start_rank", standing->start_rank);
    v.add("rank", standing->rank);
    v.add("interest", standing->interest);
    v.add("above", rival_json(standing->above));
    v.add("below", rival_json(standing->below));
    json::Array passed;
    for (const PitchRival& p : standing->passed)
        passed.push_back(rival_json(p));
    v.add("passed", std::move(passed));
    v.add("to_pass", standing->to_pass);
    return v;
}

}  // namespace tp
