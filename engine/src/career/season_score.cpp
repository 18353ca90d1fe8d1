// A champion from the top of the RPI reaches the cap; an unranked program
// with no postseason scores the floor of 15.
#include "career/season_score.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tp {
namespace {

constexpr double kScoreFloor = 15.0;
constexpr double kScoreSpan = 75.0;
constexpr double kScoreCurve = 1.8;
constexpr double kScoreCap = 99.0;

// none, conference, regional, super, cws, finals, champion
constexpr std::array<double, 7> kFinishBonus = {0, 0, 4, 8, 14, 18, 24};

}  // namespace

double season_score(double percentile, Finish finish) {
    const double q = percentile > 0.0 ? std::min(percentile, 1.0) : 0.0;
    const double bonus = kFinishBonus[static_cast<int>(finish)];
    return std::min(kScoreCap, kScoreSpan * std::pow(q, kScoreCurve) + kScoreFloor + bonus);
}

}  // namespace tp
