// The moves of the season and their steps, in the order they run. Every
// step of a move runs inside the move's one transaction, so a failed step
// leaves the phase, the year and every earlier step's rows as they were.
#include "year/advance.hpp"

#include <fmt/format.h>

#include <array>

#include "budget/assistant_market.hpp"
#include "budget/boosters_step.hpp"
#include "budget/budget_step.hpp"
#include "budget/projects.hpp"
#include "career/evaluations.hpp"
#include "career/vacancies.hpp"
#include "legacy/mountains.hpp"
#include "legacy/rivalries.hpp"
#include "lib/log.hpp"
#include "offseason/box_prune.hpp"
#include "offseason/player_development.hpp"
#include "offseason/season_records.hpp"
#include "offseason/season_totals.hpp"
#include "promotion/promotions.hpp"
#include "records/coaches_of_year.hpp"
#include "records/record_tops.hpp"
#include "records/season_awards.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "recruiting/signing/report.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/week/week.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/class_opening.hpp"
#include "season/postseason.hpp"
#include "season/schedule_store.hpp"
#include "store/save_db.hpp"
#include "training/training.hpp"
#include "year/answer_state.hpp"
#include "year/game_state.hpp"
#include "year/repairs.hpp"

namespace tp {

namespace {

Result<void> spend_computer_training_picks(Tx& tx, const Move& move) {
    return ai_training_picks(tx, move.entering);
}

Result<void> start_postseason(Tx& tx, const Move& move) {
    return create_postseason(tx, move.year());
}

Result<RushmoreChanges> carve_mountains(Tx& tx, const Move& move) {
    return close_rushmore(tx, move.year());
}

// Each program's former players as its own mountain ranks them: only its
// standouts, since a grown save's lists hold every former player the league
// ever had and copying them all cost more than the boosters' own work.
Result<void> boosters_react(Tx& tx, const Move& move, const RushmoreChanges& ranking) {
    AlumniStandings alumni;
    for (const auto& [scope, list] : ranking) {
        if (scope.kind != ScopeKind::Program) continue;
        std::vector<AlumniStanding>& own = alumni[scope.id];
        for (const RushmoreScore& s : list)
            if (const AlumniStanding a{s.player_id, s.war, s.last, s.score, s.seasons};
                alumni_standout(a))
                own.push_back(a);
    }
    return update_boosters(tx, move.leaving.seed, move.year(), alumni);
}

Result<void> keep_record_leaders(Tx& tx, const Move& move) {
    return close_record_tops(tx, move.year());
}

Result<void> open_the_books(Tx& tx, const Move& move) {
    return compute_budgets(tx, move.entering);
}

// The move's rows keep the year as read: the preseason entered is the next one.
Result<void> finish_due_projects(Tx& tx, const Move& move) {
    return complete_projects(tx, move.year() + 1);
}

Result<void> grade_head_coaches(Tx& tx, const Move& move) {
    return evaluate_coaches(tx, move.entering);
}

Result<void> computer_staffs_hire_and_release(Tx& tx, const Move& move) {
    return ai_assistant_market(tx, move.leaving);
}

Result<void> hire_head_coaches(Tx& tx, const Move& move) {
    return fill_head_vacancies(tx, move.leaving);
}

Result<void> open_class(Tx& tx, const Move& move) {
    return open_recruiting_class(tx, move.entering.seed, move.year());
}

Result<void> records_of_the_season(Tx& tx, const Move& move) {
    return close_season_records(tx, move.year());
}

Result<void> tiers_decided(Tx& tx, const Move& move) {
    return record_promotions(tx, move.year());
}

Result<void> tiers_changed(Tx& tx, const Move& move) {
    return apply_promotions(tx, move.year());
}

Result<void> totals_of_the_season(Tx& tx, const Move& move) {
    return close_season_totals(tx, move.year());
}

Result<void> awards_of_the_season(Tx& tx, const Move& move) {
    return close_awards(tx, move.year());
}

Result<void> find_rivalries(Tx& tx, const Move& move) {
    return close_rivalries(tx, move.year());
}

Result<void> coaches_of_the_year(Tx& tx, const Move& move) {
    return close_coach_awards(tx, move.year());
}

Result<void> seniors_depart(Tx& tx, const Move& move) {
    return depart_graduates(tx, move.year());
}

Result<void> returning_players_develop(Tx& tx, const Move& move) {
    return run_development(tx, move.entering);
}

// The year just closed is the one before the new one.
Result<void> prune_closed_years_lines(Tx& tx, const Move& move) {
    const auto program = TP_TRY(user_season_program(tx, move.leaving.user_program_id, move.year()));
    return prune_box_lines(tx, move.year(), program);
}

// The new year's picks and class are still to come: everything up to the
// year just closed goes.
Result<void> prune_closed_pitches(Tx& tx, const Move& move) {
    return prune_closed_class_pitches(tx, move.year() + 1);
}

Result<void> prune_closed_training(Tx& tx, const Move& move) {
    return prune_past_training(tx, move.year() + 1);
}

// Most of what the pruning freed is a season's box lines: the file shrinks
// by them rather than keeping the room for the next season's.
Result<void> shrink_save(Tx& tx, const Move&) {
    return release_free_pages(tx);
}

Result<void> close_recruiting(Tx& tx, const Move&) {
    return clear_recruiting_calendar(tx);
}

// The class has signed its last recruit: its ranks are kept for good.
Result<void> keep_the_class_ranks(Tx& tx, const Move& move) {
    return keep_class_ranks(tx, move.year());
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
    {"close_season_records", records_of_the_season},
    {"record_promotions", tiers_decided},
    {"close_season_totals", totals_of_the_season},
    {"close_awards", awards_of_the_season},
    {"close_rushmore", nullptr, carve_mountains},
    {"close_rivalries", find_rivalries},
    {"update_boosters", nullptr, nullptr, boosters_react},
    {"evaluate_coaches", grade_head_coaches},
    {"close_coach_awards", coaches_of_the_year},
    {"close_record_leaders", keep_record_leaders},
};

constexpr MoveStep kOutOfPostseasonWrap[] = {
    {"fill_head_vacancies", hire_head_coaches},
    {"apply_promotions", tiers_changed},
};

constexpr MoveStep kIntoProgramInvestment[] = {
    {"compute_budgets", open_the_books},
};

constexpr MoveStep kOutOfProgramInvestment[] = {
    {"ai_assistant_market", computer_staffs_hire_and_release},
};

constexpr MoveStep kIntoRecruiting[] = {
    {"depart_graduates", seniors_depart},
    {"open_recruiting_class", open_class},
};

constexpr MoveStep kIntoDevelopment[] = {
    {"run_development", returning_players_develop},
    {"close_recruiting", close_recruiting},
    {"keep_class_ranks", keep_the_class_ranks},
};

// The new year: finished facility projects, then the box lines of last
// season's games that the user's program did not play are pruned, and the
// closed class's pitches and last preseason's training picks go; the file
// then gives back the room they took.
constexpr MoveStep kIntoPreseason[] = {
    {"complete_projects", finish_due_projects},
    {"prune_box_lines", prune_closed_years_lines},
    {"prune_recruit_pitches", prune_closed_pitches},
    {"prune_training", prune_closed_training},
    {"release_free_pages", shrink_save},
};

constexpr std::array<PhaseMove, kPhaseCount> kPhaseMoves = {{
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

// Runs the steps in order; Mount Rushmore's changes go from the step that
// hands them to the step that takes them, and nowhere else.
Result<void> run_steps(Tx& tx, std::span<const MoveStep> steps, const Move& move,
                       RushmoreChanges& rushmore) {
    for (const MoveStep& step : steps) {
        if (step.run) TP_TRY(step.run(tx, move));
        if (step.hands_rushmore) rushmore = TP_TRY(step.hands_rushmore(tx, move));
        if (step.takes_rushmore) TP_TRY(step.takes_rushmore(tx, move, rushmore));
    }
    return {};
}

}  // namespace

std::span<const PhaseMove> phase_moves() {
    return kPhaseMoves;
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

namespace {

constexpr std::string_view kHasRegularGames =
    "SELECT EXISTS (SELECT 1 FROM games WHERE year = ?1 AND stage = 'regular')";

// A season is neither started nor closed without its games: a year that
// lacks them gets them here, as opening the save would make them, and the
// move is refused when they cannot be made.
Result<void> season_has_its_games(Db& db, const GameRow& row) {
    if (auto made = ensure_schedule(db); !made) {
        if (made.error().is_fault()) app_log(made.error().text());
        return std::unexpected(Error::message(
            fmt::format("the {} season has no schedule, and it could not be made: {}", row.year,
                        made.error().text())));
    }
    if (!TP_TRY(db.one<bool>(kHasRegularGames, row.year)))
        return std::unexpected(
            Error::message(fmt::format("the {} season has no games to play", row.year)));
    return {};
}

// A move that went through; `year_unmade` holds why when the new year it
// began still lacks its schedule or rankings.
struct MoveMade {
    std::optional<Error> year_unmade;
};

// What every command answers while the new year cannot be made.
Error unmade_year(const Error& why) {
    return Error::message(fmt::format("the new season could not be set up: {}", why.text()));
}

// The move; `then`, when given, runs inside its transaction after every step.
Result<MoveMade> move_on(Db& db, std::span<const PhaseMove> moves, const BeforeCommit& then) {
    // 1. The phase being left, and whether it may be left.
    const GameRow row = TP_TRY(load_game_row(db));
    if (row.phase == Phase::Preseason || row.phase == Phase::RegularSeason)
        TP_TRY(season_has_its_games(db, row));
    if (!TP_TRY(phase_can_advance(db, row))) {
        const auto refusal = advance_refusal(row.phase);
        return std::unexpected(Error::fixed(refusal ? *refusal : "this phase isn't over"));
    }
    const SeasonStep next = next_phase(row.phase);

    // 2. The game row, then the steps of the phase left and of the phase
    // entered, all in one transaction.
    {
        Transaction tx = TP_TRY(Transaction::begin(db));
        Tx& w = tx.writes();
        TP_TRY(w.execute("UPDATE game SET phase = ?1, year = year + ?2 WHERE id = 1",
                         phase_text(next.phase), std::int64_t{next.new_year ? 1 : 0}));
        Move m{row, row};
        m.entering.phase = next.phase;
        if (const PhaseMove* move = move_from(moves, row.phase)) {
            RushmoreChanges rushmore;
            TP_TRY(run_steps(w, move->leaving, m, rushmore));
            TP_TRY(run_steps(w, move->entering, m, rushmore));
        }
        if (then) TP_TRY(then(w));
        TP_TRY(tx.commit());
    }

    // 3. A new year gets its schedule, then its preseason rankings. The move
    // has committed: a failure here is logged, and the session's next
    // command (or the next open) makes what is missing before anything else.
    MoveMade made;
    if (next.new_year) {
        if (auto year = ensure_year_made(db); !year) {
            app_log(fmt::format("the new year's schedule waits for the next command: {}",
                                year.error().text()));
            made.year_unmade = year.error();
        }
    }
    return made;
}

// Set on the open save when its new year still lacks what the move makes
// after its commit.
struct UnmadeYearSlot {
    using Value = bool;
};

}  // namespace

Result<void> advance_phase(Db& db) {
    return advance_phase(db, phase_moves());
}

Result<void> advance_phase(Db& db, std::span<const PhaseMove> moves) {
    TP_TRY(move_on(db, moves, {}));
    return {};
}

Result<void> make_unmade_year(OpenSave& save) {
    bool& unmade = save.held.get<UnmadeYearSlot>();
    if (!unmade) return {};
    if (auto made = ensure_year_made(save.conn); !made) {
        if (made.error().is_fault()) app_log(made.error().text());
        return std::unexpected(unmade_year(made.error()));
    }
    unmade = false;
    return {};
}

Result<json::Value> advance_command(OpenSave& save) {
    json::Value state;
    const Phase from = TP_TRY(load_game_row(save.conn)).phase;
    const MoveMade made =
        TP_TRY(move_on(save.conn, phase_moves(), read_game_state_into(save, state)));
    // The move has committed, but a year that could not be set up is no
    // season to play: the answer says so, as the next command would.
    if (made.year_unmade) {
        save.held.get<UnmadeYearSlot>() = true;
        return std::unexpected(unmade_year(*made.year_unmade));
    }
    // The new year's schedule came after the commit; the state shows it when
    // it can be read.
    if (next_phase(from).new_year) {
        if (auto fresh = load_game_state(save.save_id, save.conn))
            state = game_state_json(*fresh);
        else
            app_log(fmt::format("advance: {}", fresh.error().text()));
    }
    return state;
}

Result<json::Value> finish_signing_command(OpenSave& save) {
    json::Value state;
    TP_TRY(finish_signing(save.conn, read_game_state_into(save, state)));
    return state;
}

Result<json::Value> end_recruiting_week_command(OpenSave& save) {
    // An open pitch is finished first; an ended one is let go whatever follows.
    std::optional<PitchState>& kept = user_pitch(save);
    if (kept && kept->pitch.status == PitchStatus::Open)
        return std::unexpected(Error::fixed(kFinishPitch));
    kept.reset();
    json::Value state;
    TP_TRY(end_recruiting_week(save.conn, read_game_state_into(save, state)));
    return state;
}

Result<json::Value> sign_recruits_command(OpenSave& save, std::vector<std::int64_t> recruit_ids) {
    json::Value state;
    json::Value report =
        TP_TRY(sign_recruits(save.conn, std::move(recruit_ids), read_game_state_into(save, state)));
    json::Value out = json::Object{};
    out.add("game", std::move(state));
    out.add("report", std::move(report));
    return out;
}

}  // namespace tp
