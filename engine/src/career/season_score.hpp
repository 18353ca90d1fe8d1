// The score a finished season earns on the evaluation scale (15 to 99): its
// national RPI percentile on the rank curve's shape, plus a bonus for how far
// it went in the postseason. Pure arithmetic; the season close and the yearly
// evaluation both grade with it.
#pragma once

#include "postseason/finish.hpp"

namespace tp {

// The percentile is held to 0..1 (not a number reads as 0); the cap of 99
// applies once, after the finish bonus.
double season_score(double percentile, Finish finish);

}  // namespace tp
