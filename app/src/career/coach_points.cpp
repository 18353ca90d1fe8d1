// The refusals a player can act on are worded here, in the order he meets
// them: no program, not enough points, then a rating past 99.
#include "career/coach_points.hpp"

#include <tuple>

#include "engine/career/curves.hpp"
#include "store/game_row.hpp"
#include "world/staff.hpp"

namespace tp {

// Places a head coach's unspent points into his three ratings and turns ratings and their effects
// into JSON. A placement goes from the game row to the user's program, to its head coach and to
// his stored ratings; spend_points_check then accepts or refuses the request, and a single UPDATE
// writes what it accepted. The spending command runs on the open save's connection, while the
// effects command takes bare ratings and reads no save.
Result<CoachRatings> load_coach_ratings(Sql& db, std::int64_t coach_id) {
    const auto [r, s, d, p] =
        TP_TRY((db.one<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>>(
            "SELECT recruiting, scouting, development, points FROM coaches WHERE id = ?1",
            coach_id)));
    return CoachRatings{r, s, d, p};
}

json::Value coach_ratings_json(const CoachRatings& r) {
    json::Value v = json::Object{};
    v.add("recruiting", r.recruiting);
    v.add("scouting", r.scouting);
    v.add("development", r.development);
    v.add("points", r.points);
    return v;
}

Result<CoachRatings> spend_coach_points(Sql& db, std::int32_t recruiting, std::int32_t scouting,
                                        std::int32_t development) {
    const GameRow game = TP_TRY(load_game_row(db));
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    // A program without a head coach gets the same refusal as having no program, since there is
    // nobody to hold the points.
    const auto coach = TP_TRY(head_coach_id(db, *game.user_program_id));
    if (!coach) return std::unexpected(Error::fixed("choose a program first"));
    const CoachRatings now = TP_TRY(load_coach_ratings(db, *coach));

    const RatingTriple added{recruiting, scouting, development};
    const auto placed =
        spend_points_check({now.recruiting, now.scouting, now.development}, now.points, added);
    if (!placed) {
        // Every refusal other than PastTopRating is reported as a lack of points, so a new
        // PointsRefusal value needs its own branch here.
        if (placed.error() == PointsRefusal::PastTopRating)
            return std::unexpected(Error::fixed("ratings top out at 99"));
        return std::unexpected(Error::fixed("not that many points"));
    }
    // Within the points held, so the sum fits.
    const std::int64_t spent = std::int64_t{recruiting} + scouting + development;
    // The ratings are set outright from the check's answer, but points is lowered from its stored
    // value. With 5 points held and 1, 2 and 0 placed, spent is 3 and 2 remain, both in the row
    // and in the answer below.
    TP_TRY(db.execute(
        "UPDATE coaches SET recruiting = ?1, scouting = ?2, development = ?3, points = points - "
        "?4 WHERE id = ?5",
        placed->recruiting, placed->scouting, placed->development, spent, *coach));
    // Answered from what was written: nothing read after the write can fail it.
    return CoachRatings{placed->recruiting, placed->scouting, placed->development,
                        static_cast<std::int32_t>(now.points - spent)};
}

json::Value coach_effects_json(const CoachEffects& e) {
    json::Value v = json::Object{};
    v.add("pitches", e.pitches);
    v.add("budget", e.budget);
    v.add("scouts", e.scouts);
    v.add("picks", e.picks);
    json::Array next;
    for (const auto& step : e.next)
        next.emplace_back(step);
    v.add("next", std::move(next));
    return v;
}

Result<json::Value> spend_coach_points_command(OpenSave& save, std::int32_t recruiting,
                                               std::int32_t scouting, std::int32_t development) {
    return coach_ratings_json(
        TP_TRY(spend_coach_points(save.conn, recruiting, scouting, development)));
}

Result<json::Value> coach_effects_command(std::int32_t recruiting, std::int32_t scouting,
                                          std::int32_t development) {
    // Works on the ratings passed in, so a placement can be previewed before it is made.
    return coach_effects_json(coach_effects(recruiting, scouting, development));
}

}  // namespace tp
