// Every season's prestige is read once into a map, so a career of any length
// costs two reads plus, at most, the current program's row.
#include "career/coach_stops.hpp"

#include <algorithm>
#include <tuple>

#include "career/evaluations.hpp"
#include "engine/career/evaluation.hpp"

namespace tp {
namespace {

// Builds a coach's career from stored rows: one query joins his evaluations to their season
// records, another reads the prestige of every season, and a walk without database access folds
// the seasons into stops. The season list runs newest first, and coach_stops relies on that when
// it takes the front entry as the latest. The walk goes through the list backwards, keeps running
// totals on the last stop and reverses the stops at the end.
bool reached_tournament(Finish f) {
    return f >= Finish::Regional;
}
// Like the test above, this compares enumerator order, so Finish must stay sorted from the
// earliest exit to the deepest run; a value inserted out of order would be miscounted.
bool reached_omaha(Finish f) {
    return f >= Finish::Cws;
}

// Each count is tested on its own, so one deep season can raise several of them at once.
void add_season(CoachStop& stop, const CareerSeason& s) {
    stop.w += s.w;
    stop.l += s.l;
    stop.titles += s.finish == Finish::Champion ? 1 : 0;
    stop.omaha += reached_omaha(s.finish) ? 1 : 0;
    stop.tournaments += reached_tournament(s.finish) ? 1 : 0;
}

}  // namespace

Result<std::vector<CareerSeason>> career_seasons(Sql& db, std::int64_t coach_id) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::int32_t, std::int32_t,
                           std::string, std::optional<std::int64_t>, double, double, double,
                           std::int32_t, EvaluationOutcome>;
    // Columns are matched by position: a column added here must take the same place in Row and in
    // the loop's binding.
    const auto rows = TP_TRY(db.all<Row>(
        "SELECT e.year, e.program_id, p.school, s.w, s.l, s.finish, s.rpi_rank, e.expectation, "
        "e.score, e.grade, e.security, e.outcome\n"
        "FROM evaluations e JOIN programs p ON p.id = e.program_id\n"
        "JOIN seasons s ON s.program_id = e.program_id AND s.year = e.year\n"
        "WHERE e.coach_id = ?1 ORDER BY e.year DESC",
        coach_id));
    std::vector<CareerSeason> seasons;
    seasons.reserve(rows.size());
    for (const auto& [year, program, school, w, l, finish, rpi, expectation, score, grade, security,
                      outcome] : rows) {
        // A finish text that does not parse becomes Finish::None instead of failing the whole
        // list. The verdict is worked out from the grade, and any outcome other than Fired or
        // Retired leaves both flags false.
        seasons.push_back(CareerSeason{
            .year = year,
            .program_id = program,
            .school = school,
            .w = w,
            .l = l,
            .finish = parse_finish(finish).value_or(Finish::None),
            .rpi = rpi,
            .expectation = expectation,
            .score = score,
            .grade = grade,
            .verdict = grade_verdict(grade),
            .security = security,
            .fired = outcome == EvaluationOutcome::Fired,
            .retired = outcome == EvaluationOutcome::Retired,
        });
    }
    return seasons;
}

// Reads the seasons of all programs, not one coach's, so the walk can look up any stop by program
// and year without another query.
Result<SeasonPrestige> load_season_prestige(Sql& db) {
    const auto rows =
        TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
            "SELECT program_id, year, prestige_before, prestige_after FROM seasons")));
    SeasonPrestige map;
    for (const auto& [program, year, before, after] : rows)
        map.emplace(std::pair{program, year}, std::pair{before, after});
    return map;
}

// For example, seasons at program 7 in 2026 and 2027 and at program 9 in 2029, with 9 as the
// current program, give two stops: 9 from 2029 with no last year, then 7 from 2026 to 2027, ended
// as left.
std::vector<CoachStop> walk_coach_stops(const std::vector<CareerSeason>& seasons,
                                        const SeasonPrestige& prestige,
                                        const std::optional<CurrentProgram>& current) {
    std::vector<CoachStop> stops;  // oldest first while walking

    // 1. Oldest season first: a season a year after the last one at the same
    // program carries the run on, anything else opens a new stop.
    for (auto it = seasons.rbegin(); it != seasons.rend(); ++it) {
        const CareerSeason& s = *it;
        // A season without a prestige entry still counts toward the record; its prestige reads 0
        // before and after.
        const auto found = prestige.find({s.program_id, s.year});
        const auto [before, after] =
            found == prestige.end() ? std::pair<std::int64_t, std::int64_t>{0, 0} : found->second;
        // A missing year breaks the run, so 2027 and 2029 at one program make two stops. A firing
        // or retirement breaks it too, even when the next season follows at the same program.
        const bool carries_on = !stops.empty() && stops.back().program_id == s.program_id &&
                                stops.back().last && *stops.back().last == s.year - 1 &&
                                !stops.back().ended;
        if (carries_on) {
            // Only the end moves; prestige_start keeps the value from before the run's first
            // season.
            stops.back().last = s.year;
            stops.back().prestige_end = after;
        } else {
            stops.push_back(CoachStop{.program_id = s.program_id,
                                      .school = s.school,
                                      .first = s.year,
                                      .last = s.year,
                                      .prestige_start = before,
                                      .prestige_end = after});
        }
        add_season(stops.back(), s);
        if (s.fired)
            stops.back().ended = Departure::Fired;
        else if (s.retired)
            stops.back().ended = Departure::Retired;
    }

    // 2. The job he holds now stays open; every other unfinished stop he left.
    const bool newest_is_current =
        current && !stops.empty() && stops.back().program_id == current->program_id;
    if (newest_is_current) {
        stops.back().last.reset();
        stops.back().ended.reset();
    }
    // The open stop is skipped. Without a current program, or with one that differs from the
    // newest stop's, the newest stop is marked as left too unless its ending is already recorded.
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (newest_is_current && i + 1 == stops.size()) break;
        if (!stops[i].ended) stops[i].ended = Departure::Left;
    }
    // A job with no graded season yet gets its own stop with an empty record and the same prestige
    // at both ends. Leaving last and ended unset marks it as ongoing.
    if (current && !newest_is_current) {
        stops.push_back(CoachStop{.program_id = current->program_id,
                                  .school = current->school,
                                  .first = current->first,
                                  .prestige_start = current->prestige,
                                  .prestige_end = current->prestige});
    }

    std::ranges::reverse(stops);
    return stops;
}

Result<std::vector<CoachStop>> coach_stops(Sql& db, std::int64_t coach_id,
                                           const std::vector<CareerSeason>& seasons,
                                           std::int64_t game_year,
                                           std::optional<std::int64_t> current_program,
                                           FirstYear rule) {
    const SeasonPrestige prestige = TP_TRY(load_season_prestige(db));
    std::optional<CurrentProgram> current;
    if (current_program) {
        // The id alone is enough when the latest season was at this program, because the walk then
        // reuses that stop and reads no other field. The test below must therefore agree with
        // newest_is_current in the walk.
        current = CurrentProgram{.program_id = *current_program};
        // Only a stop that has to be added needs the program's row.
        if (seasons.empty() || seasons.front().program_id != *current_program) {
            const auto [school, now] = TP_TRY((db.one<std::tuple<std::string, std::int64_t>>(
                "SELECT school, prestige FROM programs WHERE id = ?1", *current_program)));
            current->school = school;
            current->prestige = now;
            // A coach without a stored hire year starts in the game year.
            current->first = rule == FirstYear::HireYear
                                 ? TP_TRY(db.one<std::int64_t>(
                                       "SELECT COALESCE(hired_year, ?2) FROM coaches WHERE id = ?1",
                                       coach_id, game_year))
                                 : game_year;
        }
    }
    return walk_coach_stops(seasons, prestige, current);
}

json::Value coach_stops_json(const std::vector<CoachStop>& stops) {
    json::Array out;
    out.reserve(stops.size());
    for (const CoachStop& s : stops) {
        json::Value v = json::Object{};
        v.add("program_id", s.program_id);
        v.add("school", s.school);
        v.add("first", s.first);
        v.add("last", s.last);
        v.add("w", s.w);
        v.add("l", s.l);
        v.add("titles", s.titles);
        v.add("omaha", s.omaha);
        v.add("tournaments", s.tournaments);
        v.add("prestige_start", s.prestige_start);
        v.add("prestige_end", s.prestige_end);
        std::optional<std::string_view> ended;
        if (s.ended) ended = departure_text(*s.ended);
        v.add("ended", ended);
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace tp
