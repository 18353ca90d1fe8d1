// The score a finished season earns, on the scale that runs from 15 (the
// nation's last program, no postseason) to 99 (the best season there is).
// It moves a program's prestige at the close and is what a head coach's
// season is judged by. Working out the percentile from the stored RPI place
// belongs to the caller.
#pragma once

#include "engine/postseason/finish.hpp"

namespace tp {

// The bonus a postseason run adds to the score.
constexpr double finish_bonus(Finish finish) {
    switch (finish) {
        case Finish::None:
        case Finish::Conference:
            return 0.0;
        case Finish::Regional:
            return 4.0;
        case Finish::Super:
            return 8.0;
        case Finish::Cws:
            return 14.0;
        case Finish::Finals:
            return 18.0;
        case Finish::Champion:
            return 24.0;
    }
    return 0.0;
}

// `percentile` is the national RPI percentile, 1 the best program; values
// outside 0..1 (or not a number) count as the nearest end. The cap of 99 is
// applied once, after the bonus.
double season_score(double percentile, Finish finish);

}  // namespace tp
