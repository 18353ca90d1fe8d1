// The user's automatic recruiting week.
#include "recruiting/week/auto_week.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/recruiting/class_ranks.hpp"
#include "engine/recruiting/interest.hpp"
#include "engine/recruiting/pitch.hpp"
#include "engine/recruiting/pitch_state.hpp"
#include "engine/world/generation.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/week/scouting.hpp"
#include "recruiting/week/week.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/needs.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

std::string recruit_full_name(const ClassRecruit& r) {
    return r.first_name + " " + r.last_name;
}

json::Value recruit_head(const ClassRecruit& r) {
    json::Value out = json::Object{};
    out.add("recruit_id", r.id);
    out.add("name", recruit_full_name(r));
    out.add("position", position_text(r.position));
    out.add("stars", std::int64_t{r.stars});
    return out;
}

struct StaffCoach {
    std::string name;
    std::int64_t recruiting = 0;
};

// The recruits to scout, best first: targets, then the worth of winning
// him, then the better national rank.
std::vector<std::size_t> scouting_order(const RecruitingWorld& world,
                                        const std::vector<AiCandidate>& prospects,
                                        const std::set<std::int64_t>& targets,
                                        const std::set<std::int64_t>& scouted,
                                        const std::vector<std::int64_t>& national,
                                        std::uint32_t weeks_left, double typical) {
    const AiWeights weights;
    struct Candidate {
        std::size_t index;
        bool target;
        double score;
        std::int64_t rank;
    };
    std::vector<Candidate> candidates;
    for (std::size_t r = 0; r < world.recruits.size(); ++r) {
        const AiCandidate& c = prospects[r];
        if (scouted.contains(c.id)) continue;
        const double chance = win_chance(c.own, c.rival, weeks_left, typical);
        candidates.push_back({r, targets.contains(c.id),
                              star_value(weights, c.stars) * c.value * chance, national[r]});
    }
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        if (a.target != b.target) return a.target;
        if (a.score != b.score) return a.score > b.score;
        return a.rank < b.rank;
    });
    std::vector<std::size_t> order;
    order.reserve(candidates.size());
    for (const Candidate& c : candidates)
        order.push_back(c.index);
    return order;
}

// The scouting the staff has left this week, on the most promising recruits
// not yet seen; the heads of the recruits scouted.
Result<json::Array> scout_the_rest(Tx& w, const GameRow& game, std::uint32_t week,
                                   const RecruitingWorld& world,
                                   const std::vector<AiCandidate>& prospects,
                                   const std::set<std::int64_t>& targets, std::uint32_t weeks_left,
                                   double typical) {
    const std::int64_t user = *game.user_program_id;
    json::Array scouted_out;
    const auto slots = TP_TRY(staff_scouting(w, user, game.year, week));
    std::uint64_t left = 0;
    for (const ScoutSlot& slot : slots)
        left += slot.max > slot.used ? slot.max - slot.used : 0;
    if (left > 0) {
        const auto national = rank_recruits(game.seed, world.recruits).national;
        const auto scouted = TP_TRY(load_scouted_ids(w, user));
        const auto order =
            scouting_order(world, prospects, targets, scouted, national, weeks_left, typical);
        for (std::size_t i = 0; i < order.size() && i < left; ++i) {
            const ClassRecruit& r = world.recruits[order[i]];
            TP_TRY(scout_recruit(w, r.id));
            scouted_out.push_back(recruit_head(r));
        }
    }
    return scouted_out;
}

// The user's staff as the plan reads it, each coach with the pitches he has
// left this week, and each coach's name and recruiting by id.
struct PlanStaff {
    std::vector<CoachSlot> slots;
    std::unordered_map<std::int64_t, StaffCoach> coaches;
};

Result<PlanStaff> staff_pitches_left(Tx& w, std::int64_t user, std::int64_t year,
                                     std::uint32_t week) {
    using CoachRow = std::tuple<std::int64_t, std::string, std::int64_t, CoachRole>;
    const auto coach_rows = TP_TRY(
        w.all<CoachRow>("SELECT id, first_name || ' ' || last_name, recruiting, role FROM coaches "
                        "WHERE program_id = ?1",
                        user));
    PlanStaff staff;
    for (const auto& [id, name, recruiting, role] : coach_rows) {
        const std::uint32_t allowance = TP_TRY(weekly_pitch_allowance(w, user, recruiting, role));
        const std::uint32_t used = TP_TRY(coach_pitches_used(w, year, week, id));
        staff.slots.push_back(
            {id, static_cast<std::uint8_t>(std::clamp<std::int64_t>(recruiting, 0, 100)),
             allowance > used ? allowance - used : 0});
        staff.coaches.emplace(id, StaffCoach{name, recruiting});
    }
    return staff;
}

// Each pitch of the plan played out from the recruit's draws of the week,
// its gain counted into the loaded world for the places before and after.
Result<json::Array> play_plan(Tx& w, const GameRow& game, std::uint32_t week,
                              RecruitingWorld& world, std::size_t ui,
                              const std::vector<std::pair<std::int64_t, std::int64_t>>& plan,
                              const std::unordered_map<std::int64_t, StaffCoach>& coaches) {
    const std::int64_t user = *game.user_program_id;
    const RecruitingProgram& program = world.programs[ui];
    std::unordered_map<std::int64_t, std::size_t> class_index;
    for (std::size_t r = 0; r < world.recruits.size(); ++r)
        class_index.emplace(world.recruits[r].id, r);
    json::Array pitches_out;
    for (const auto& [recruit_id, coach_id] : plan) {
        const std::size_t r = class_index.at(recruit_id);
        const ClassRecruit& recruit = world.recruits[r];
        const StaffCoach& coach = coaches.at(coach_id);
        PitchState pitch =
            start_pitch(game.seed, game.year, week, recruit_id, coach_id, coach.recruiting,
                        pitch_receptiveness(recruit.stars, program.prestige));
        auto_play(pitch.pitch, pitch.generator);
        TP_TRY(record_pitch(w, pitch, user));
        const std::int32_t gain = pitch_result(pitch.pitch);

        const std::uint64_t before = recruit_place(world, r, ui);
        world.interest[r][ui] += gain;
        const std::uint64_t after = recruit_place(world, r, ui);

        json::Value out = recruit_head(recruit);
        out.add("coach", coach.name);
        out.add("gain", gain);
        out.add("before", before);
        out.add("after", after);
        pitches_out.push_back(std::move(out));
    }
    return pitches_out;
}

}  // namespace

std::uint64_t recruit_place(const RecruitingWorld& world, std::size_t recruit,
                            std::size_t program) {
    const std::int64_t own = race_key(world, recruit, program);
    std::uint64_t place = 1;
    for (std::size_t p = 0; p < world.programs.size(); ++p)
        if (p != program && race_key(world, recruit, p) > own) ++place;
    return place;
}

Result<json::Value> auto_recruit_week(Db& db) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();

    // 1. The pitching weeks, for the user's program.
    const auto [game, week] = TP_TRY(calendar_for(w, RecruitingAct::Pitch));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kChooseProgram));
    const std::int64_t user = *game.user_program_id;

    // 2. The class as the computer would read it for the user's program.
    RecruitingWorld world = TP_TRY(take_recruiting_world(w));
    const auto ui = program_index(world, user);
    if (!ui) return std::unexpected(Error::fixed(kChooseProgram));
    const ExpectedGainTable table = gain_table_for_seed(w, game.seed);
    const double typical = table[kReferenceRecruiting];
    const std::uint32_t weeks_left = pitching_weeks_left(week);
    const std::vector<AiCandidate> prospects = recruit_prospects(world, interest_tops(world), *ui);

    // 3. Whom to chase: the races already run this year that can still be
    // won, then the best of the rest for the open spots.
    std::vector<std::int64_t> pitched_this_year;
    for (const ClassRecruit& r : world.recruits)
        if (world.gains.contains({r.id, user})) pitched_this_year.push_back(r.id);
    const AiWeights weights;
    const std::vector<std::int64_t> targets =
        choose_targets(pitched_this_year, prospects, opening_spots(world.programs[*ui]), weeks_left,
                       typical, weights);
    const std::set<std::int64_t> target_set(targets.begin(), targets.end());

    // 4. The scouting left, on the most promising recruits not yet seen.
    json::Array scouted_out =
        TP_TRY(scout_the_rest(w, game, week, world, prospects, target_set, weeks_left, typical));

    // 5. The recruits already pitched this week and the pitches left.
    Stmt this_week = TP_TRY(w.prepare(
        "SELECT recruit_id FROM recruit_pitches WHERE year = ?1 AND week = ?2 AND program_id = "
        "?3"));
    TP_TRY(this_week.bind(game.year, week, user));
    const std::set<std::int64_t> pitched_this_week = TP_TRY(collect_id_set(this_week));
    const PlanStaff staff = TP_TRY(staff_pitches_left(w, user, game.year, week));

    // 6. The plan: the targets not yet pitched this week, to the coaches.
    std::vector<std::int64_t> plan_targets;
    for (std::int64_t id : targets)
        if (!pitched_this_week.contains(id)) plan_targets.push_back(id);
    const auto plan =
        assign_pitches(plan_targets, prospects, staff.slots, weeks_left, typical, weights);

    // 7. Each pitch played out, its gain counted for the places it moved.
    json::Array pitches_out = TP_TRY(play_plan(w, game, week, world, *ui, plan, staff.coaches));

    TP_TRY(tx.commit());
    json::Value answer = json::Object{};
    answer.add("scouted", std::move(scouted_out));
    answer.add("pitches", std::move(pitches_out));
    return answer;
}

Result<json::Value> auto_recruit_week_command(OpenSave& save) {
    // An open pitch is finished first; an ended one is let go whatever follows.
    std::optional<PitchState>& kept = user_pitch(save);
    if (kept && kept->pitch.status == PitchStatus::Open)
        return std::unexpected(Error::fixed(kFinishPitch));
    kept.reset();
    return auto_recruit_week(save.conn);
}

}  // namespace tp
