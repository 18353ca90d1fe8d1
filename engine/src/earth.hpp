// The earth's size and the degree in radians, for the great-circle distances
// between places (hometowns, campuses, road trips).
#pragma once

namespace tp {

inline constexpr double kEarthDiameterMiles = 7917.6;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace tp
