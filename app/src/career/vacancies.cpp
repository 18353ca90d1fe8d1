// Offers and vacancies. The name tables are only loaded when some program
// actually needs a coach.
#include "career/vacancies.hpp"

#include <tuple>

#include "engine/world/generation.hpp"
#include "engine/world/world_data.hpp"
#include "store/offer_status.hpp"
#include "world/staff.hpp"

namespace tp {

Result<double> coach_reputation(Sql& db, std::int64_t coach_id) {
    const auto scores = TP_TRY(db.all<double>(
        "SELECT score FROM evaluations WHERE coach_id = ?1 ORDER BY year DESC LIMIT 5", coach_id));
    // This calls the engine's overload, chosen because the argument is a list of scores, so it is
    // not recursion. A coach without evaluation rows hands it an empty list.
    return coach_reputation(scores);
}

Result<std::vector<OpenJob>> open_head_jobs(Sql& db) {
    // Only the Head role counts, so a program staffed by assistants alone is still open.
    // evaluate_coaches opens a job by setting the coach's program_id to NULL, after which this
    // query finds no head coach there.
    const auto rows = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT p.id, p.prestige FROM programs p\n"
        "WHERE NOT EXISTS (SELECT 1 FROM coaches c WHERE c.program_id = p.id AND c.role = ?1)\n"
        "ORDER BY p.id",
        CoachRole::Head)));
    std::vector<OpenJob> jobs;
    jobs.reserve(rows.size());
    for (const auto& [program, prestige] : rows)
        jobs.push_back(OpenJob{program, prestige});
    return jobs;
}

Result<void> job_offers_for_user(Tx& db, const GameRow& game, std::int64_t user_program,
                                 OfferPass pass) {
    const auto coach = TP_TRY(head_coach_id(db, user_program));
    if (!coach) return {};
    const double reputation = TP_TRY(coach_reputation(db, *coach));
    // A fired user's own program is not among these: evaluate_coaches leaves his coach row in
    // place, so the query still finds a head coach there.
    const auto jobs = TP_TRY(open_head_jobs(db));
    for (const std::int64_t program : choose_offers(jobs, reputation, pass))
        TP_TRY(db.execute("INSERT INTO job_offers (year, program_id) VALUES (?1, ?2)", game.year,
                          program));
    return {};
}

Result<void> fill_head_vacancies(Tx& db, const GameRow& game) {
    const std::int64_t year = game.year;
    // 1. What the user did not take lapses. The year's answers are read
    // first: a word outside the set would neither lapse nor count as taken.
    TP_TRY(db.all<OfferStatus>("SELECT status FROM job_offers WHERE year = ?1", year));
    TP_TRY(db.all<OfferStatus>("SELECT status FROM conference_invites WHERE year = ?1", year));
    TP_TRY(db.execute("UPDATE job_offers SET status = ?2 WHERE year = ?1 AND status = ?3", year,
                      OfferStatus::Declined, OfferStatus::Open));
    TP_TRY(db.execute("UPDATE conference_invites SET status = ?2 WHERE year = ?1 AND status = ?3",
                      year, OfferStatus::Declined, OfferStatus::Open));

    // 2. Every program without a head coach hires a new one, generated.
    const auto jobs = TP_TRY(open_head_jobs(db));
    // The lapses above must stay ahead of this return, or a year without a vacancy would leave its
    // unanswered offers and invites open.
    if (jobs.empty()) return {};
    const WorldData world = load_world_data();
    Stmt insert = TP_TRY(db.prepare(
        "INSERT INTO coaches (program_id, first_name, last_name, role, recruiting, scouting, "
        "development, salary,\nhired_year, hire_prestige)\n"
        "VALUES (?1, ?2, ?3, ?10, ?4, ?5, ?6, ?7, ?8, ?9)"));
    for (const OpenJob& job : jobs) {
        const NewHeadCoach c =
            generate_head_coach(world, game.seed, year, job.program_id, job.prestige);
        // The values follow the parameter numbers, not the column order: role is the fourth column
        // but reads ?10, so CoachRole::Head is bound last.
        TP_TRY(insert.bind(job.program_id, c.first_name, c.last_name, c.recruiting, c.scouting,
                           c.development, c.salary, c.hired_year, c.hire_prestige,
                           CoachRole::Head));
        TP_TRY(insert.run());
        // One prepared statement serves every job, so it has to be reset after its run before the
        // next pass binds new values to it.
        insert.reset();
    }
    return {};
}

}  // namespace tp
