// Coach awards.
#include "records/coaches_of_year.hpp"

#include <string_view>
#include <vector>

#include "engine/records/coach_awards.hpp"

namespace tp {

namespace {

// The conference is the one the program is in now: at the close, the one it
// played the season in.
constexpr std::string_view kCoachCandidates =
    "SELECT e.coach_id, e.program_id, p.conference_id, e.score - e.expectation, e.score "
    "FROM evaluations e JOIN seasons s ON s.program_id = e.program_id AND s.year = e.year "
    "JOIN programs p ON p.id = e.program_id "
    "WHERE e.year = ?1 AND s.w + s.l > 0";

constexpr std::string_view kInsertCoachOfYear =
    "INSERT INTO coach_awards (year, conference_id, rank, coach_id, program_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5)";

}  // namespace

Result<void> close_coach_awards(Tx& db, std::int64_t year) {
    // 1. Candidates, before anything is deleted.
    std::vector<CoachCandidate> candidates;
    Stmt s = TP_TRY(db.prepare(kCoachCandidates));
    TP_TRY(s.bind(year));
    while (TP_TRY(s.step()))
        candidates.push_back({TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                              TP_TRY(s.get<std::int64_t>(2)), TP_TRY(s.get<double>(3)),
                              TP_TRY(s.get<double>(4))});

    // 2. The year's places replaced.
    TP_TRY(db.execute("DELETE FROM coach_awards WHERE year = ?1", year));
    Stmt insert = TP_TRY(db.prepare(kInsertCoachOfYear));
    for (const CoachAward& a : coach_awards(candidates)) {
        TP_TRY(insert.bind(year, a.conference_id, a.rank, a.coach_id, a.program_id));
        TP_TRY(insert.run());
        insert.reset();
    }
    return {};
}

}  // namespace tp
