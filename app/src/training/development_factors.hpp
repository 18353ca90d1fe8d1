// How much a program's players grow from what the program puts behind them:
// its development money, its staff's development rating and the state of the
// indoor practice facility (hitters) and the player development center
// (pitchers). Preseason training and the offseason development both scale
// their gains by these two factors.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

struct DevelopmentFactors {
    double hitters = 1.0;
    double pitchers = 1.0;

    friend bool operator==(const DevelopmentFactors&, const DevelopmentFactors&) = default;
};

// The money rating 20..80 of a development amount (below 1 counts as none).
std::int32_t development_money_rating(std::int64_t money);

// A facility's factor 0.84..1.24 from its level and age in years.
double facility_factor(std::int64_t level, std::int64_t age);

// The program's factors for the save's current year, each about 0.67..1.49.
// `staff_rating` is the staff's development rating.
Result<DevelopmentFactors> development_factors(Sql& db, std::int64_t program_id,
                                               std::int32_t staff_rating);

}  // namespace tp
