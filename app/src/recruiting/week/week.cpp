// The computer programs' recruiting week.
#include "recruiting/week/week.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/rng.hpp"
#include "lib/row_insert.hpp"
#include "recruiting/signing/signing.hpp"
#include "recruiting/views/board.hpp"
#include "recruiting/week/pitches.hpp"
#include "recruiting/world/calendar.hpp"
#include "store/books_in_force.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// Tables kept at once; a process rarely sees more than a few saves.
constexpr std::size_t kKeptGainTables = 16;

using ProgramRecruits = std::map<std::int64_t, std::vector<std::int64_t>>;

// The recruits each program pitched in a week, ascending.
Result<ProgramRecruits> pitched_in_week(Sql& db, std::int64_t year, std::int32_t week) {
    ProgramRecruits out;
    Stmt s =
        TP_TRY(db.prepare("SELECT program_id, recruit_id FROM recruit_pitches WHERE year = ?1 AND "
                          "week = ?2 ORDER BY program_id, recruit_id"));
    TP_TRY(s.bind(year, week));
    while (TP_TRY(s.step()))
        out[TP_TRY(s.get<std::int64_t>(0))].push_back(TP_TRY(s.get<std::int64_t>(1)));
    return out;
}

}  // namespace

ExpectedGainTable gain_table_for_seed(std::uint64_t seed) {
    static std::mutex guard;
    static std::map<std::uint64_t, ExpectedGainTable> tables;
    const std::lock_guard lock(guard);
    if (const auto it = tables.find(seed); it != tables.end()) return it->second;
    if (tables.size() >= kKeptGainTables) tables.clear();
    return tables.emplace(seed, expected_gain_table(seed)).first->second;
}

InterestTops interest_tops(const RecruitingWorld& world) {
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    InterestTops tops;
    const std::size_t n = world.recruits.size();
    tops.best.assign(n, kNone);
    tops.second.assign(n, kNone);
    tops.best_program.assign(n, 0);
    for (std::size_t r = 0; r < n; ++r) {
        const auto& row = world.interest[r];
        for (std::size_t p = 0; p < row.size(); ++p) {
            if (row[p] > tops.best[r]) {
                tops.second[r] = tops.best[r];
                tops.best[r] = row[p];
                tops.best_program[r] = p;
            } else if (row[p] > tops.second[r]) {
                tops.second[r] = row[p];
            }
        }
    }
    return tops;
}

namespace {

// A program's need at each position before anybody of the class signs.
std::array<double, kPositionCount> needs_before_signing(const RecruitingProgram& p) {
    std::array<double, kPositionCount> need{};
    for (int at = 0; at < kPositionCount; ++at)
        need[static_cast<std::size_t>(at)] =
            position_need(p, static_cast<Position>(at), SignedCounts{});
    return need;
}

// The interest of the program's strongest rival for recruit r: the best of
// the others, none without any.
std::int32_t rival_interest(const InterestTops& tops, bool rivals, std::size_t r,
                            std::size_t program) {
    if (!rivals) return 0;
    return tops.best_program[r] == program ? tops.second[r] : tops.best[r];
}

}  // namespace

std::vector<AiCandidate> recruit_prospects(const RecruitingWorld& world, const InterestTops& tops,
                                           std::size_t program) {
    const RecruitingProgram& p = world.programs[program];
    const std::array<double, kPositionCount> need = needs_before_signing(p);
    const bool rivals = world.programs.size() > 1;

    std::vector<AiCandidate> prospects;
    prospects.reserve(world.recruits.size());
    for (std::size_t r = 0; r < world.recruits.size(); ++r) {
        const ClassRecruit& recruit = world.recruits[r];
        const std::int32_t other = rival_interest(tops, rivals, r, program);
        prospects.push_back({recruit.id, need[static_cast<std::size_t>(index_of(recruit.position))],
                             world.interest[r][program], other, recruit.stars});
    }
    return prospects;
}

namespace {

struct PitchRow {
    std::int64_t recruit_id;
    std::int64_t program_id;
    std::int64_t coach_id;
    std::int32_t gain;
    std::size_t recruit_at;  // places in the world
    std::size_t program_at;
};

// A race's chance depends on its lead alone and most leads repeat, so each
// is worked out once a week.
class LeadChances {
  public:
    LeadChances(std::uint32_t weeks_left, double typical_gain)
        : weeks_left_(weeks_left), typical_gain_(typical_gain), kept_(2 * kKept, -1.0) {}

    double of(std::int32_t own, std::int32_t rival) {
        const std::int64_t lead = std::int64_t{own} - std::int64_t{rival};
        if (lead < -kKept || lead >= kKept)
            return win_chance(own, rival, weeks_left_, typical_gain_);
        double& chance = kept_[static_cast<std::size_t>(lead + kKept)];
        if (chance < 0.0) chance = win_chance(own, rival, weeks_left_, typical_gain_);
        return chance;
    }

  private:
    static constexpr std::int64_t kKept = 512;
    std::uint32_t weeks_left_;
    double typical_gain_;
    std::vector<double> kept_;  // -1: not yet worked out
};

// What the computer's choice reads of each recruit, side by side, for the
// walk of the class each program makes.
struct ClassView {
    std::vector<std::int64_t> id;
    std::vector<std::uint8_t> position;  // index_of
    std::vector<std::uint8_t> stars;
};

ClassView class_view(const RecruitingWorld& world) {
    ClassView view;
    const std::size_t n = world.recruits.size();
    view.id.reserve(n);
    view.position.reserve(n);
    view.stars.reserve(n);
    for (const ClassRecruit& r : world.recruits) {
        view.id.push_back(r.id);
        view.position.push_back(static_cast<std::uint8_t>(index_of(r.position)));
        view.stars.push_back(r.stars);
    }
    return view;
}

// recruit_prospects less the races the program is unlikely to win, built
// without the rest: most of the class is ruled out here.
std::vector<AiCandidate> likely_prospects(const RecruitingWorld& world, const ClassView& view,
                                          const InterestTops& tops, std::size_t program,
                                          LeadChances& chances, double min_chance) {
    const RecruitingProgram& p = world.programs[program];
    const std::array<double, kPositionCount> need = needs_before_signing(p);
    const bool rivals = world.programs.size() > 1;

    std::vector<AiCandidate> prospects;
    for (std::size_t r = 0; r < view.id.size(); ++r) {
        const std::int32_t own = world.interest[r][program];
        const std::int32_t other = rival_interest(tops, rivals, r, program);
        if (chances.of(own, other) < min_chance) continue;
        prospects.push_back({view.id[r], need[view.position[r]], own, other, view.stars[r]});
    }
    return prospects;
}

// The world as reload_pitch_gains would leave it once the week's pitches are
// stored, worked out in place: a cell off the limits of its column is its
// baseline plus its gains, so it takes the new gain by itself. Near a limit,
// or with a sum past the gains' column, the world is read again.
Result<void> take_in_pitches(Sql& db, RecruitingWorld& world, std::span<const PitchRow> pitches) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    for (const PitchRow& row : pitches) {
        std::int32_t& total = world.gains[{row.recruit_id, row.program_id}];
        std::int32_t& cell = world.interest[row.recruit_at][row.program_at];
        const std::int64_t sum = std::int64_t{total} + row.gain;
        if (sum < kLow || sum > kHigh || cell == kLow || cell == kHigh)
            return reload_pitch_gains(db, world);
        total = static_cast<std::int32_t>(sum);
        cell = static_cast<std::int32_t>(std::clamp(std::int64_t{cell} + row.gain, kLow, kHigh));
    }
    return {};
}

// The week once the world is at hand. With `keep` the world takes in the
// week's pitches and the signing waves run from it; without, they load
// their own. With `opening` the waves leave their opening order there.
Result<void> pitch_week(Tx& db, const GameRow& game, std::int32_t week, RecruitingWorld& world,
                        bool keep, OpeningOrder* opening = nullptr) {
    const ExpectedGainTable table = gain_table_for_seed(game.seed);
    const double typical = table[kReferenceRecruiting];
    const InterestTops tops = interest_tops(world);
    const ProgramRecruits last_week = TP_TRY(pitched_in_week(db, game.year, week - 1));
    const auto budgets = TP_TRY(load_budget_allocations(db));
    const std::uint32_t weeks_left = pitching_weeks_left(week);
    const AiWeights weights;
    LeadChances chances(weeks_left, typical);

    std::unordered_map<std::int64_t, std::size_t> class_index;
    for (std::size_t r = 0; r < world.recruits.size(); ++r)
        class_index.emplace(world.recruits[r].id, r);

    // 8. One key chain for the week; each program continues it with its id.
    const std::uint64_t chain = seed_hash(
        {game.seed, kSaltComputerPitches, key_input(game.year), key_input(std::int64_t{week})});

    const ClassView view = class_view(world);

    // 9. Every computer-run program in turn; the week's pitches are written
    // together once every program has chosen, as nothing here reads them.
    std::vector<PitchRow> pitches;
    for (std::size_t pi = 0; pi < world.programs.size(); ++pi) {
        const RecruitingProgram& program = world.programs[pi];
        if (program.id == game.user_program_id) continue;
        if (program.coaches.empty()) continue;

        // A program chases and pitches only races it can likely win: the
        // rest leave before the choice.
        const auto prospects = likely_prospects(world, view, tops, pi, chances, weights.min_chance);
        const auto pursued_it = last_week.find(program.id);
        const std::span<const std::int64_t> pursued =
            pursued_it == last_week.end() ? std::span<const std::int64_t>{}
                                          : std::span<const std::int64_t>(pursued_it->second);
        const auto targets = choose_targets(pursued, prospects, opening_spots(program), weeks_left,
                                            typical, weights);
        if (targets.empty()) continue;

        const auto budget_it = budgets.find(program.id);
        const std::int64_t budget = budget_it == budgets.end() ? 0 : budget_it->second.recruiting;
        std::vector<CoachSlot> staff;
        std::unordered_map<std::int64_t, std::uint8_t> rating_of;
        for (const RecruitingCoach& coach : program.coaches) {
            staff.push_back({coach.id, coach.recruiting,
                             pitch_allowance(coach.recruiting, coach.head, budget)});
            rating_of.emplace(coach.id, coach.recruiting);
        }
        const auto plan = assign_pitches(targets, prospects, staff, weeks_left, typical, weights);

        Rng rng = rng_from_key(seed_hash_step(chain, key_input(program.id)));
        for (const auto& [recruit_id, coach_id] : plan) {
            const std::size_t at = class_index.at(recruit_id);
            const ClassRecruit& recruit = world.recruits[at];
            const std::int32_t receptiveness = pitch_receptiveness(recruit.stars, program.prestige);
            const std::int32_t gain =
                computer_pitch_gain(receptiveness, table[rating_of.at(coach_id)], rng);
            pitches.push_back({recruit_id, program.id, coach_id, gain, at, pi});
        }
    }
    TP_TRY(insert_in_chunks(
        db,
        "INSERT INTO recruit_pitches (year, week, recruit_id, program_id, coach_id, gain, busted) "
        "VALUES ",
        7, std::span<const PitchRow>(pitches), [&](Stmt& s, int first, const PitchRow& row) {
            return s.bind_from(first, game.year, week, row.recruit_id, row.program_id, row.coach_id,
                               row.gain, 0);
        }));

    if (keep) TP_TRY(take_in_pitches(db, world, pitches));

    // 10-11. The next week; the last pitching week opens signing day.
    TP_TRY(move_to_next_week(db));
    if (recruiting_stage(week + 1) == RecruitingStage::Signing) {
        if (keep && opening) return run_signing_wave(db, world, std::nullopt, false, *opening);
        if (keep) return run_signing_wave(db, world, std::nullopt, false);
        return run_signing_wave(db, std::nullopt, false);
    }
    return {};
}

}  // namespace

Result<void> run_recruiting_week(Tx& db) {
    // 1. Only the pitching weeks end this way.
    const auto [game, week] = TP_TRY(calendar_for(db, RecruitingAct::EndWeek));

    // 2-6. The class as it stands, what a pitch is worth, last week's
    // pursuits and every program's recruiting budget.
    RecruitingWorld world = TP_TRY(load_recruiting_world(db));
    return pitch_week(db, game, week, world, false);
}

Result<void> run_recruiting_week(Tx& db, RecruitingWorld& world) {
    const auto [game, week] = TP_TRY(calendar_for(db, RecruitingAct::EndWeek));
    return pitch_week(db, game, week, world, true);
}

Result<void> end_recruiting_week(Db& db, const BeforeCommit& then) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    const auto [game, week] = TP_TRY(calendar_for(w, RecruitingAct::EndWeek));

    // The world the last week left, when nothing has touched the save since;
    // it takes in this week's pitches and signings for the next command,
    // with the opening order of signing day once the waves have begun.
    RecruitingWorld world = TP_TRY(take_recruiting_world(w));
    OpeningOrder opening;
    TP_TRY(pitch_week(w, game, week, world, true, &opening));
    const RecruitingStage now = recruiting_stage(TP_TRY(load_recruiting_week(w)));
    const bool goes_on = (now == RecruitingStage::Pitching ||
                          (now == RecruitingStage::Signing && TP_TRY(reread_signings(w, world))));
    if (then) TP_TRY(then(w));
    const SaveStamp stamp = TP_TRY(save_stamp(w));
    TP_TRY(tx.commit());
    if (goes_on) keep_recruiting_world(stamp, std::move(world), std::move(opening));
    return {};
}

Result<void> end_recruiting_week(Db& db, RecruitingWorld& world) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(run_recruiting_week(tx.writes(), world));
    return tx.commit();
}

}  // namespace tp
