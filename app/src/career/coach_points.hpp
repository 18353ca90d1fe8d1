// The user's head coach places the coach points his grades earned into his
// recruiting, scouting and development, and may ask first what a set of
// ratings would give the program. A placement is one statement that commits
// on its own; nothing takes points back out of a rating.
#pragma once

#include <cstdint>

#include "base/error.hpp"
#include "engine/career/coach_effects.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct CoachRatings {
    std::int32_t recruiting = 0;
    std::int32_t scouting = 0;
    std::int32_t development = 0;
    std::int32_t points = 0;

    friend bool operator==(const CoachRatings&, const CoachRatings&) = default;
};

Result<CoachRatings> load_coach_ratings(Sql& db, std::int64_t coach_id);
json::Value coach_ratings_json(const CoachRatings& r);

// Answers his ratings as they stand after the placement.
Result<CoachRatings> spend_coach_points(Sql& db, std::int32_t recruiting, std::int32_t scouting,
                                        std::int32_t development);

json::Value coach_effects_json(const CoachEffects& e);

Result<json::Value> spend_coach_points_command(OpenSave& save, std::int32_t recruiting,
                                               std::int32_t scouting, std::int32_t development);
Result<json::Value> coach_effects_command(std::int32_t recruiting, std::int32_t scouting,
                                          std::int32_t development);

}  // namespace tp
