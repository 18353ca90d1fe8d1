// The career view starts a newly added current stop in the coach's hired year
// (the user just took a job for next season); the history view starts it in
// the game year, since an assistant's hired year may be long out of date.
#include "career/career_views.hpp"

#include <optional>
#include <string>
#include <tuple>

#include "career/coach_points.hpp"
#include "career/coach_stops.hpp"
#include "career/vacancies.hpp"
#include "store/game_row.hpp"
#include "store/offer_status.hpp"
#include "store/rules.hpp"
#include "world/staff.hpp"

namespace tp {
namespace {

constexpr std::string_view kNoProgramForCareer = "choose a program first";
constexpr std::string_view kNoCoach = "no such coach";

Result<std::string> coach_name(Sql& db, std::int64_t coach_id) {
    return db.one<std::string>("SELECT first_name || ' ' || last_name FROM coaches WHERE id = ?1",
                               coach_id);
}

// The coach's own page shows each season's grading; another coach's history
// only the record, so its rows stop short of the grades.
enum class SeasonDetail { Graded, Record };

json::Value career_seasons_json(const std::vector<CareerSeason>& seasons, SeasonDetail detail) {
    json::Array out;
    out.reserve(seasons.size());
    for (const CareerSeason& s : seasons) {
        json::Value v = json::Object{};
        v.add("year", s.year);
        v.add("program_id", s.program_id);
        v.add("school", s.school);
        v.add("w", s.w);
        v.add("l", s.l);
        v.add("finish", finish_text(s.finish));
        v.add("rpi", s.rpi);
        if (detail == SeasonDetail::Graded) {
            v.add("expectation", s.expectation);
            v.add("score", s.score);
            v.add("grade", s.grade);
            v.add("verdict", verdict_text(s.verdict));
            v.add("security", s.security);
        }
        v.add("fired", s.fired);
        out.push_back(std::move(v));
    }
    return out;
}

// Offers are only ever made to the user: every declined one is his, newest
// year first, the most prestigious program first within a year. Every offer
// is read, so one whose status is no word of its set is damage rather than
// an offer silently left out.
Result<json::Value> turned_down_json(Sql& db) {
    const auto rows = TP_TRY(
        (db.all<std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t, OfferStatus>>(
            "SELECT o.year, o.program_id, p.school, p.prestige, o.status FROM job_offers o JOIN "
            "programs p ON p.id = o.program_id\n"
            "ORDER BY o.year DESC, p.prestige DESC, o.program_id")));
    json::Array out;
    for (const auto& [year, program, school, prestige, status] : rows) {
        if (status != OfferStatus::Declined) continue;
        json::Value v = json::Object{};
        v.add("year", year);
        v.add("program_id", program);
        v.add("school", school);
        v.add("prestige", prestige);
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

// Rank 1 only; within a year the national award comes first.
Result<json::Value> honors_json(Sql& db, std::int64_t coach_id) {
    const auto rows = TP_TRY(
        (db.all<std::tuple<std::int64_t, std::int64_t, std::string, std::optional<std::string>>>(
            "SELECT a.year, a.program_id, p.school, c.abbrev FROM coach_awards a\n"
            "JOIN programs p ON p.id = a.program_id\n"
            "LEFT JOIN conferences c ON c.id = a.conference_id\n"
            "WHERE a.coach_id = ?1 AND a.rank = 1\n"
            "ORDER BY a.year DESC, a.conference_id IS NOT NULL, a.conference_id",
            coach_id)));
    json::Array out;
    out.reserve(rows.size());
    for (const auto& [year, program, school, conference] : rows) {
        json::Value v = json::Object{};
        v.add("year", year);
        v.add("program_id", program);
        v.add("school", school);
        v.add("conference", conference);
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

}  // namespace

Result<json::Value> coaching_career(Sql& db) {
    // 1. The user's program and its head coach.
    const GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramForCareer));
    const std::int64_t program = *game.user_program_id;
    const auto coach = TP_TRY(head_coach_id(db, program));
    if (!coach) return std::unexpected(Error::fixed(kNoProgramForCareer));

    // 2. His seasons and stops, the current one counted from his hire.
    const std::string name = TP_TRY(coach_name(db, *coach));
    const auto seasons = TP_TRY(career_seasons(db, *coach));
    const auto stops =
        TP_TRY(coach_stops(db, *coach, seasons, game.year, program, FirstYear::HireYear));

    // 3. What the league sees of him and what he may still place.
    json::Value turned_down = TP_TRY(turned_down_json(db));
    const double reputation = TP_TRY(coach_reputation(db, *coach));
    const Rules rules = TP_TRY(load_rules(db));
    const CoachRatings ratings = TP_TRY(load_coach_ratings(db, *coach));

    json::Value v = json::Object{};
    v.add("name", name);
    v.add("seasons", career_seasons_json(seasons, SeasonDetail::Graded));
    v.add("stops", coach_stops_json(stops));
    v.add("turned_down", std::move(turned_down));
    v.add("reputation", reputation);
    v.add("firing", rules.coach_firing);
    v.add("coach", coach_ratings_json(ratings));
    // His name on the page opens his profile, which asks by id.
    v.add("coach_id", *coach);
    return v;
}

Result<json::Value> coach_history(Sql& db, std::int64_t coach_id) {
    // 1. The coach, whoever and wherever he is.
    const GameRow game = TP_TRY(load_game_row(db));
    const auto found = TP_TRY((db.maybe<std::tuple<std::string, std::optional<std::int64_t>, bool>>(
        "SELECT first_name || ' ' || last_name, program_id, retired FROM coaches WHERE id = ?1",
        coach_id)));
    if (!found) return std::unexpected(Error::fixed(kNoCoach));
    const auto& [name, program, retired] = *found;

    // 2. Seasons and stops, a current stop counted from this year.
    const auto seasons = TP_TRY(career_seasons(db, coach_id));
    const auto stops =
        TP_TRY(coach_stops(db, coach_id, seasons, game.year, program, FirstYear::GameYear));
    std::optional<std::string> school;
    if (program)
        school = TP_TRY(db.one<std::string>("SELECT school FROM programs WHERE id = ?1", *program));
    json::Value honors = TP_TRY(honors_json(db, coach_id));
    bool yours = false;
    if (game.user_program_id) yours = TP_TRY(head_coach_id(db, *game.user_program_id)) == coach_id;

    json::Value v = json::Object{};
    v.add("name", name);
    v.add("yours", yours);
    v.add("retired", retired);
    v.add("program_id", program);
    v.add("school", school);
    v.add("seasons", career_seasons_json(seasons, SeasonDetail::Record));
    v.add("stops", coach_stops_json(stops));
    v.add("honors", std::move(honors));
    return v;
}

Result<json::Value> coaching_career_command(OpenSave& save) {
    return coaching_career(save.conn);
}

Result<json::Value> coach_history_command(OpenSave& save, std::int64_t coach_id) {
    return coach_history(save.conn, coach_id);
}

}  // namespace tp
