// The recruiting state panel, read afresh on each call.
#include "recruiting/views/state.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "engine/recruiting/commitments.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/week/scouting.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/world.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// Gathers the panel's figures for the user's program and turns them into JSON. recruiting_state
// needs a chosen program, then reads the week, which gives the stage, and the stage decides what
// else is read: scouting slots while pitching, signing advice while signing, the class standing
// while signing or done. Parts that are not read keep their zero or empty defaults. A failed read
// fails the whole panel. Counts pass through clamp_u32 on their way into unsigned fields, so -2
// becomes 0 and does not wrap to a huge number.
std::uint32_t clamp_u32(std::int64_t v) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The staff's signings for the program in the wave now open, and how many
// recruits nobody has signed yet.
Result<std::pair<std::vector<std::int64_t>, std::uint32_t>> signing_advice(Sql& db,
                                                                           std::int64_t program) {
    // This loads the whole world and rebuilds the commitments, so recruiting_state calls it in the
    // Signing stage alone.
    const RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    const CommitmentState state =
        TP_TRY(rebuild_commitment_state(world, db, std::nullopt, std::nullopt)).state;
    // Maps each recruit's id to his index in world.recruits, so that plan_signings can get from an
    // id to the recruit. The tally beside it counts the program's own signings by position.
    std::map<std::int64_t, std::size_t> class_index;
    PositionTally signed_by_position{};
    for (std::size_t i = 0; i < world.recruits.size(); ++i) {
        const ClassRecruit& r = world.recruits[i];
        class_index.emplace(r.id, i);
        if (r.signed_with == program) ++signed_by_position[index_of(r.position)];
    }
    // The leads are looked up by program id. A program that leads for nobody gets no picks, but
    // the count of unsigned recruits is still returned.
    const auto leads = wave_leads(state);
    const auto led = leads.find(program);
    std::vector<std::int64_t> picks;
    if (led != leads.end())
        picks = plan_signings(world, class_index, program, led->second, signed_by_position,
                              open_spots(state, program), state.wave);
    return std::pair{std::move(picks), clamp_u32(static_cast<std::int64_t>(state.recruits.size()))};
}

}  // namespace

Result<RecruitingState> recruiting_state(Sql& db) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kChooseProgram));
    const std::int64_t program = *game.user_program_id;
    const std::int64_t year = game.year;

    RecruitingState out;
    // The inner parentheses keep the comma between the tuple's types from splitting the macro's
    // argument. The week must be read before the coaches, whose used pitches are counted for it,
    // and before the stage.
    std::tie(out.week, out.wave) = TP_TRY((db.one<std::tuple<std::int32_t, std::int32_t>>(
        "SELECT recruiting_week, signing_wave FROM game WHERE id = 1")));

    // A coach's figures that cannot be read fail the panel: a database fault
    // must not show as "no pitches left".
    for (const auto& [id, name, role, rating] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::string, CoachRole, std::int64_t>>(
             "SELECT id, first_name || ' ' || last_name, role, recruiting FROM coaches WHERE "
             "program_id = ?1\n             ORDER BY role = ?2, id",
             program, CoachRole::Assistant)))) {
        // The rating is clamped before it is narrowed to eight bits: 300 becomes 100, where a bare
        // cast would give 44. The allowance below is worked out from the clamped rating.
        StateCoach c{id, name, role,
                     static_cast<std::uint8_t>(std::clamp<std::int64_t>(rating, 0, 100))};
        c.used = TP_TRY(coach_pitches_used(db, year, out.week, id));
        c.max = TP_TRY(weekly_pitch_allowance(db, program, c.recruiting, role));
        // The query's order is kept. Its test for the assistant role is 0 for other roles and 1
        // for assistants, so the assistants come last, and ids decide within each group.
        out.coaches.push_back(std::move(c));
    }

    const RecruitingStage stage = recruiting_stage(out.week);
    if (stage == RecruitingStage::Pitching)
        for (const ScoutSlot& slot : TP_TRY(staff_scouting(db, program, year, out.week))) {
            out.scouts_used += slot.used;
            out.scouts_max += slot.max;
        }

    // The open slots count players by status: a damaged word is no slot.
    TP_TRY(check_player_statuses(db, program));
    // Both counts take rostered players only. Those from an earlier high school class are
    // returning; those of this year's class count as signed only if they have stars.
    const auto [returning, signed_now] = TP_TRY((db.one<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT COUNT(*) FILTER (WHERE hs_class < ?2), COUNT(*) FILTER (WHERE hs_class = ?2 AND "
        "stars IS NOT NULL)\n         FROM players WHERE program_id = ?1 AND status = ?3",
        program, year, PlayerStatus::Rostered)));
    out.signed_ = clamp_u32(signed_now);
    const auto roster_limit =
        TP_TRY(db.one<std::int64_t>("SELECT roster_limit FROM programs WHERE id = ?1", program));

    if (stage == RecruitingStage::Signing)
        std::tie(out.recommended_signings, out.on_board) = TP_TRY(signing_advice(db, program));
    // The standing outlasts the signing: once the stage is Done it is still read, while the
    // recommended signings and the on_board count are not.
    if (stage == RecruitingStage::Signing || stage == RecruitingStage::Done)
        out.standing =
            TP_TRY(class_place(db, year, program, std::numeric_limits<std::int64_t>::max()));

    // The total is capped while still unsigned. Cast first, a value beyond the signed 64-bit range
    // would turn negative and be clamped to 0 instead of the maximum.
    out.coverage = clamp_u32(static_cast<std::int64_t>(std::min<std::uint64_t>(
        TP_TRY(program_scouting_total(db, program)), std::numeric_limits<std::uint32_t>::max())));
    // With a limit of 35, 28 returning and 4 signed, 3 slots are open. With 30 returning and 8
    // signed the result is -3, which shows as 0.
    out.open_slots = clamp_u32(roster_limit - returning - signed_now);
    return out;
}

json::Value recruiting_state_json(const RecruitingState& s) {
    json::Array coaches;
    for (const StateCoach& c : s.coaches) {
        json::Value v = json::Object{};
        v.add("coach_id", c.coach_id);
        v.add("name", c.name);
        v.add("role", coach_role_text(c.role));
        v.add("recruiting", std::int64_t{c.recruiting});
        v.add("used", std::int64_t{c.used});
        v.add("max", std::int64_t{c.max});
        coaches.push_back(std::move(v));
    }
    json::Array recommended;
    for (std::int64_t id : s.recommended_signings)
        recommended.push_back(id);
    json::Value v = json::Object{};
    v.add("week", std::int64_t{s.week});
    v.add("wave", std::int64_t{s.wave});
    v.add("coaches", std::move(coaches));
    v.add("scouts_used", std::int64_t{s.scouts_used});
    v.add("scouts_max", std::int64_t{s.scouts_max});
    v.add("coverage", std::int64_t{s.coverage});
    v.add("open_slots", std::int64_t{s.open_slots});
    v.add("recommended_signings", std::move(recommended));
    v.add("signed", std::int64_t{s.signed_});
    v.add("on_board", std::int64_t{s.on_board});
    class_field_json(v, s.standing);
    return v;
}

Result<json::Value> recruiting_state_command(OpenSave& save) {
    return recruiting_state_json(TP_TRY(recruiting_state(save.conn)));
}

}  // namespace tp
