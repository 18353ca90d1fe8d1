// The moves of the season and their steps, in the order they run. A step
// whose area has not arrived yet keeps its place in the order and does
// nothing until that area fills it in.
#include "season/advance.hpp"

#include <array>

#include "achievements/achievements.hpp"
#include "saves/game_state.hpp"
#include "preview/rankings.hpp"
#include "season/postseason.hpp"
#include "season/schedule_store.hpp"
#include "training/training.hpp"

namespace tp {

namespace {

// A place kept for a step of an area still to come.
Result<void> not_yet(Db&, MoveContext&) {
    return {};
}

Result<void> spend_computer_training_picks(Db& db, MoveContext& c) {
    return ai_training_picks(db, c.entering);
}

Result<void> start_postseason(Db& db, MoveContext& c) {
    return create_postseason(db, c.year());
}

Result<void> close_recruiting(Db& db, MoveContext&) {
    return db.execute("UPDATE game SET recruiting_week = 0, signing_wave = 0 WHERE id = 1");
}

// ---- The steps of each move ---------------------------------------------------

constexpr MoveStep kIntoRegularSeason[] = {
    {"ai_training_picks", spend_computer_training_picks},
};

constexpr MoveStep kIntoPostseason[] = {
    {"create_postseason", start_postseason},
};

// The season close.
constexpr MoveStep kIntoPostseasonWrap[] = {
    {"close_season_records", not_yet}, {"record_promotions", not_yet},
    {"close_season_totals", not_yet},  {"close_awards", not_yet},
    {"close_rushmore", not_yet},       {"close_rivalries", not_yet},
    {"update_boosters", not_yet},      {"evaluate_coaches", not_yet},
    {"close_coach_awards", not_yet},
};

constexpr MoveStep kOutOfPostseasonWrap[] = {
    {"fill_head_vacancies", not_yet},
    {"apply_promotions", not_yet},
};

constexpr MoveStep kIntoProgramInvestment[] = {
    {"compute_budgets", not_yet},
};

constexpr MoveStep kOutOfProgramInvestment[] = {
    {"ai_assistant_market", not_yet},
};

constexpr MoveStep kIntoRecruiting[] = {
    {"depart_graduates", not_yet},
    {"open_recruiting_class", not_yet},
};

constexpr MoveStep kIntoDevelopment[] = {
    {"run_development", not_yet},
    {"close_recruiting", close_recruiting},
};

// The new year: finished facility projects, then the box lines of last
// season's games that the user's program did not play are pruned.
constexpr MoveStep kIntoPreseason[] = {
    {"complete_projects", not_yet},
    {"prune_box_lines", not_yet},
};

constexpr std::array<PhaseMove, kPhaseCount> kMoves = {{
    {Phase::Preseason, {}, kIntoRegularSeason},
    {Phase::RegularSeason, {}, kIntoPostseason},
    {Phase::Postseason, {}, kIntoPostseasonWrap},
    {Phase::PostseasonWrap, kOutOfPostseasonWrap, kIntoProgramInvestment},
    {Phase::ProgramInvestment, kOutOfProgramInvestment, {}},
    {Phase::RosterAttrition, {}, kIntoRecruiting},
    {Phase::Recruiting, {}, {}},
    {Phase::ClassRankings, {}, kIntoDevelopment},
    {Phase::Development, {}, kIntoPreseason},
}};

const PhaseMove* move_from(std::span<const PhaseMove> moves, Phase phase) {
    for (const PhaseMove& m : moves)
        if (m.from == phase) return &m;
    return nullptr;
}

Result<void> run_steps(Db& db, std::span<const MoveStep> steps, MoveContext& context) {
    for (const MoveStep& step : steps)
        TP_TRY(step.run(db, context));
    return {};
}

}  // namespace

std::span<const PhaseMove> phase_moves() {
    return kMoves;
}

std::optional<std::string_view> advance_refusal(Phase phase) {
    switch (phase) {
        case Phase::Preseason:
            return "choose a program first";
        case Phase::RegularSeason:
            return "finish the regular season first";
        case Phase::Postseason:
            return "the postseason isn't over";
        case Phase::PostseasonWrap:
            return "take a job first";
        case Phase::Recruiting:
            return "finish signing first";
        case Phase::ProgramInvestment:
        case Phase::RosterAttrition:
        case Phase::ClassRankings:
        case Phase::Development:
            return std::nullopt;
    }
    return std::nullopt;
}

Result<void> advance_phase(Db& db) {
    return advance_phase(db, phase_moves());
}

Result<void> advance_phase(Db& db, std::span<const PhaseMove> moves) {
    // 1. The phase being left, and whether it may be left.
    const GameRow row = TP_TRY(load_game_row(db));
    if (!TP_TRY(phase_can_advance(db, row))) {
        const auto refusal = advance_refusal(row.phase);
        return std::unexpected(Error::fixed(refusal ? *refusal : "this phase isn't over"));
    }
    const SeasonStep next = next_phase(row.phase);

    // 2. The game row, then the steps of the phase left and of the phase
    // entered, all in one transaction.
    {
        Transaction tx = TP_TRY(Transaction::begin(db));
        TP_TRY(db.execute("UPDATE game SET phase = ?1, year = year + ?2 WHERE id = 1",
                          phase_text(next.phase), std::int64_t{next.new_year ? 1 : 0}));
        MoveContext context{row, row, {}};
        context.entering.phase = next.phase;
        if (const PhaseMove* move = move_from(moves, row.phase)) {
            TP_TRY(run_steps(db, move->leaving, context));
            TP_TRY(run_steps(db, move->entering, context));
        }
        TP_TRY(tx.commit());
    }

    // 3. A new year gets its schedule, then its preseason rankings.
    if (next.new_year) {
        TP_TRY(ensure_schedule(db));
        TP_TRY(ensure_preseason_rankings(db));
    }
    return {};
}

Result<json::Value> advance_command(OpenSave& save) {
    TP_TRY(advance_phase(save.conn));
    evaluate_achievements(save);
    return game_state_json(TP_TRY(load_game_state(save.save_id, save.conn)));
}

}  // namespace tp
