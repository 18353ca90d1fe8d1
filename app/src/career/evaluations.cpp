// Grading every head coach once a season. The inputs every coach shares are
// read once into maps keyed by program; per coach only his previous grades
// at the program and its recent titles are read, by statements prepared
// before the first coach.
#include "career/evaluations.hpp"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "career/vacancies.hpp"
#include "conferences/invites.hpp"
#include "engine/career/curves.hpp"
#include "engine/career/evaluation.hpp"
#include "engine/career/season_score.hpp"
#include "engine/postseason/finish.hpp"
#include "engine/world/generation.hpp"
#include "recruiting/signing/class_ranks.hpp"
#include "store/rules.hpp"

namespace tp {
namespace {

struct EvaluatedSeason {
    std::int64_t prestige_before = 0;
    std::optional<std::int64_t> rpi_rank;
    Finish finish = Finish::None;
};

struct HeadCoach {
    std::int64_t id = 0;
    std::int64_t program = 0;
    std::int64_t hired_year = 0;
    std::int64_t hire_prestige = 0;
};

// What every coach of the run is graded against.
struct SharedInputs {
    Rules rules;
    std::uint64_t programs = 0;
    std::unordered_map<std::int64_t, EvaluatedSeason> seasons;
    std::unordered_map<std::int64_t, std::int64_t> preseason;
    // Empty when nobody signed a ranked recruit in the class that counts.
    std::optional<std::unordered_map<std::int64_t, std::int64_t>> class_ranks;
    std::unordered_map<std::int64_t, std::int64_t> expected_class_ranks;
};

std::uint64_t as_rank(std::int64_t rank) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(rank, 0));
}

Result<SharedInputs> read_shared_inputs(Sql& db, std::int64_t year) {
    SharedInputs in;
    in.rules = TP_TRY(load_rules(db));
    in.programs = as_rank(TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM programs")));

    using SeasonTuple = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>,
                                   std::optional<std::string>>;
    for (const auto& [program, before, rpi, finish] : TP_TRY(db.all<SeasonTuple>(
             "SELECT program_id, prestige_before, rpi_rank, finish FROM seasons WHERE year = ?1",
             year))) {
        const Finish f = finish ? parse_finish(*finish).value_or(Finish::None) : Finish::None;
        in.seasons.emplace(program, EvaluatedSeason{before, rpi, f});
    }

    for (const auto& [program, rank] : TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
             "SELECT program_id, rank FROM preseason_rankings WHERE year = ?1", year))))
        in.preseason.emplace(program, rank);

    // The class signed in the offseason before the season graded.
    in.class_ranks = TP_TRY(rank_recruiting_classes(db, year - 1));

    // What prestige promised: the programs of the season by their starting
    // prestige, best first, ties to the lower id.
    std::vector<std::pair<std::int64_t, std::int64_t>> by_prestige;
    by_prestige.reserve(in.seasons.size());
    for (const auto& [program, row] : in.seasons)
        by_prestige.emplace_back(program, row.prestige_before);
    std::ranges::sort(by_prestige, [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (std::size_t i = 0; i < by_prestige.size(); ++i)
        in.expected_class_ranks.emplace(by_prestige[i].first, static_cast<std::int64_t>(i + 1));
    return in;
}

std::int64_t rank_or_last(const std::unordered_map<std::int64_t, std::int64_t>& ranks,
                          std::int64_t program, std::uint64_t programs) {
    const auto it = ranks.find(program);
    return it != ranks.end() ? it->second : static_cast<std::int64_t>(programs);
}

}  // namespace

Result<void> evaluate_coaches(Tx& db, const GameRow& game) {
    const std::int64_t year = game.year;

    // 1. The inputs every coach shares, and the coaches, all read before any grade.
    const SharedInputs in = TP_TRY(read_shared_inputs(db, year));
    const auto coaches =
        TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
            "SELECT c.id, c.program_id, COALESCE(c.hired_year, ?1), "
            "COALESCE(c.hire_prestige, p.prestige)\n"
            "FROM coaches c JOIN programs p ON p.id = c.program_id\n"
            "WHERE c.role = ?2 ORDER BY c.id",
            year, CoachRole::Head)));
    const FiringRule firing = in.rules.coach_firing ? FiringRule::On : FiringRule::Off;

    // 2. The per-coach statements, prepared once.
    Stmt previous = TP_TRY(db.prepare(
        "SELECT grade FROM evaluations WHERE coach_id = ?1 AND program_id = ?2 AND year < ?3 "
        "ORDER BY year DESC LIMIT 3"));
    Stmt titles = TP_TRY(db.prepare(
        "SELECT COUNT(*) FROM seasons WHERE program_id = ?1 AND finish = ?4 AND year > ?2 "
        "AND year >= ?3"));
    Stmt insert = TP_TRY(db.prepare(
        "INSERT INTO evaluations (coach_id, year, program_id, expectation, score, recruiting, "
        "class_rank, expected_class_rank, grade, security, seasons, outcome, points) VALUES (?1, "
        "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));

    bool user_fired = false;
    for (const auto& [coach, program, hired, hire_prestige] : coaches) {
        // 3. A program without a season this year has nothing to grade.
        const auto season = in.seasons.find(program);
        if (season == in.seasons.end()) continue;
        const EvaluatedSeason& s = season->second;
        const CoachSide side =
            game.user_program_id == program ? CoachSide::User : CoachSide::Computer;

        // 4. Expected against what happened.
        const double base = evaluation_base(s.prestige_before, hire_prestige);
        const auto preseason = in.preseason.find(program);
        const double expectation =
            preseason == in.preseason.end()
                ? base
                : blend_expectation(base, as_rank(preseason->second), in.programs, in.rules.field);
        const std::optional<std::uint64_t> rpi =
            s.rpi_rank ? std::optional(as_rank(*s.rpi_rank)) : std::nullopt;
        const double score = season_score(season_percentile(rpi, in.programs), s.finish);

        // 5. The class he signed, from his second season on.
        std::optional<double> part;
        std::optional<std::int64_t> class_rank;
        std::optional<std::int64_t> expected_rank;
        if (in.class_ranks && hired < year) {
            class_rank = rank_or_last(*in.class_ranks, program, in.programs);
            expected_rank = rank_or_last(in.expected_class_ranks, program, in.programs);
            part = recruiting_part(*class_rank, *expected_rank);
        }
        const double grade = score - expectation + part.value_or(0.0);

        // 6. Security from his grades at this program and its recent titles.
        std::vector<double> grades = {grade};
        TP_TRY(previous.bind(coach, program, year));
        while (TP_TRY(previous.step()))
            grades.push_back(TP_TRY(previous.get<double>(0)));
        previous.reset();
        TP_TRY(titles.bind(program, year - 5, hired, Finish::Champion));
        TP_TRY(titles.step());
        const std::int64_t title_count = TP_TRY(titles.get<std::int64_t>(0));
        titles.reset();
        const std::int32_t security = job_security(grades, title_count);

        // 7. Tenure, points and the outcome.
        const std::int64_t seasons = year - hired + 1;
        const std::int32_t points = side == CoachSide::User ? grade_points(grade) : 0;
        const EvaluationOutcome outcome =
            evaluation_outcome(seasons, security, side, firing, game.seed, year, coach);

        // 8. The row, then what it does to the coach.
        TP_TRY(insert.bind(coach, year, program, expectation, score, part, class_rank,
                           expected_rank, grade, security, seasons, outcome, points));
        TP_TRY(insert.run());
        insert.reset();
        if (points > 0)
            TP_TRY(
                db.execute("UPDATE coaches SET points = points + ?1 WHERE id = ?2", points, coach));
        if (side == CoachSide::User) {
            user_fired = outcome == EvaluationOutcome::Fired;
        } else if (outcome == EvaluationOutcome::Retired) {
            TP_TRY(db.execute("UPDATE coaches SET program_id = NULL, retired = 1 WHERE id = ?1",
                              coach));
        } else if (outcome == EvaluationOutcome::Fired) {
            // Into the pool of unemployed coaches that programs hire assistants from.
            TP_TRY(
                db.execute("UPDATE coaches SET program_id = NULL, role = ?2, hired_year = NULL, "
                           "hire_prestige = NULL\nWHERE id = ?1",
                           coach, CoachRole::Assistant));
        }
    }

    // 9. The user's offers. A fired coach with somewhere to go is offered
    // jobs and nothing else; with nowhere to go he keeps his job.
    if (!game.user_program_id) return {};
    const std::int64_t user = *game.user_program_id;
    if (user_fired) {
        if (!TP_TRY(open_head_jobs(db)).empty())
            return job_offers_for_user(db, game, user, OfferPass::Fired);
        TP_TRY(db.execute("UPDATE evaluations SET outcome = ?3 WHERE year = ?1 AND program_id = ?2",
                          year, user, EvaluationOutcome::Kept));
    }
    TP_TRY(job_offers_for_user(db, game, user, OfferPass::Ordinary));
    return make_conference_invites(db, game, user);
}

}  // namespace tp
