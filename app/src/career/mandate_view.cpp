// The mandate recomputes the national order from the year's finished games
// on each call: nothing is cached, so it always agrees with the games stored.
#include "career/mandate_view.hpp"

#include <tuple>

#include "engine/career/curves.hpp"
#include "engine/career/evaluation.hpp"
#include "engine/career/mandate.hpp"
#include "season/season_games.hpp"
#include "store/game_row.hpp"
#include "store/rules.hpp"
#include "world/staff.hpp"

namespace tp {
namespace {

constexpr std::int32_t kMandateUngradedSecurity = 50;

bool season_running(Phase phase) {
    return phase == Phase::Preseason || phase == Phase::RegularSeason || phase == Phase::Postseason;
}

}  // namespace

std::optional<std::uint64_t> national_rpi_rank(const std::vector<TeamGame>& games,
                                               std::int64_t program_id) {
    const RankMap ranks = rpi_ranks(games);
    const auto it = ranks.find(program_id);
    if (it == ranks.end()) return std::nullopt;
    return static_cast<std::uint64_t>(it->second);
}

Result<json::Value> mandate(Sql& db) {
    // 1. Only while a season runs, for a program with a head coach.
    const GameRow game = TP_TRY(load_game_row(db));
    if (!season_running(game.phase) || !game.user_program_id) return json::Value();
    const std::int64_t program = *game.user_program_id;
    const auto coach = TP_TRY(head_coach_id(db, program));
    if (!coach) return json::Value();

    // 2. The league and the coach's standing at this program.
    const Rules rules = TP_TRY(load_rules(db));
    const auto programs = static_cast<std::uint64_t>(
        std::max<std::int64_t>(TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM programs")), 0));
    const auto [prestige, hired_year, hire_prestige] = TP_TRY(
        (db.one<std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>>>(
            "SELECT p.prestige, c.hired_year, c.hire_prestige FROM programs p JOIN coaches c ON "
            "c.id = ?2 WHERE p.id = ?1",
            program, *coach)));

    // 3. The expectation: his standing, blended with the preseason poll when there is one.
    const double base = evaluation_base(prestige, hire_prestige.value_or(prestige));
    const auto poll = TP_TRY(db.maybe<std::int64_t>(
        "SELECT rank FROM preseason_rankings WHERE year = ?1 AND program_id = ?2", game.year,
        program));
    const double expectation =
        poll ? blend_expectation(base, static_cast<std::uint64_t>(std::max<std::int64_t>(*poll, 0)),
                                 programs, rules.field)
             : base;

    // 4. Where the program stands now, from every finished game of the year.
    const SeasonGames season = TP_TRY(load_season_games(db, game.year));
    std::optional<std::uint64_t> rank;
    if (season.records.contains(program)) rank = national_rpi_rank(season.games, program);

    // 5. Security from his latest grade here; a coach new to the program starts at 50.
    const std::int32_t security = static_cast<std::int32_t>(
        TP_TRY(db.maybe<std::int64_t>("SELECT security FROM evaluations WHERE coach_id = ?1 AND "
                                      "program_id = ?2 ORDER BY year DESC LIMIT 1",
                                      *coach, program))
            .value_or(kMandateUngradedSecurity));

    const Goal goal = season_goal(expectation, programs, rules.field);
    std::optional<std::string_view> pace;
    if (rank) pace = pace_text(season_pace(*rank, programs, rules.field, expectation));
    const Tenure tenure = coach_tenure(game.year, hired_year);

    json::Value goal_json = json::Object{};
    goal_json.add("kind", goal_kind_text(goal.kind));
    goal_json.add("rpi", goal.rpi);
    json::Value v = json::Object{};
    v.add("goal", std::move(goal_json));
    v.add("expectation", expectation);
    v.add("rpi", rank);
    v.add("pace", pace);
    v.add("security", security);
    v.add("status", security_band_text(security_band(security)));
    v.add("seasons", tenure.seasons);
    v.add("grace", tenure.grace);
    v.add("firing", rules.coach_firing);
    return v;
}

Result<json::Value> mandate_command(OpenSave& save) {
    return mandate(save.conn);
}

}  // namespace tp
