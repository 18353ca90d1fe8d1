// The staff's lineup card before a game: how good a hitter is at each
// hitting position, the price of playing out of position, which nine play
// where and in what order they bat, the check of a handed-in batting order,
// and the depth chart that sits tired starters for fresher backups. Pure
// functions of the hitters given; the pitching staff and the day's side live
// in their own files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp {

// One batting spot of a lineup card: an index into the team's hitters and
// where he fields.
using LineupPair = std::pair<std::size_t, Position>;
using Lineup = std::vector<LineupPair>;

// The order in which the staff fills positions and the checks examine them.
inline constexpr std::array<Position, kHitterPositionCount> kFillOrder = {
    Position::C,     Position::Short, Position::Center, Position::Second, Position::Third,
    Position::Right, Position::Left,  Position::First,  Position::DH};

// Rating points lost per glove point for fielding `played` when listed at
// `listed`. `played` must be a hitting position.
double position_penalty(Position listed, Position played);

// How good the hitter is at a hitting position, in unrounded rating points.
double position_rating(const Hitter& hitter, Position position);

// The value the staff maximizes when it fills a position: the rating plus a
// small edge at his own listed position.
double lineup_fit(const Hitter& hitter, Position position);

// What the staff ranks the batting order by, and the on-base-and-speed score
// that picks the leadoff man.
double hitting_value(const Hitter& hitter);
double leadoff_score(const Hitter& hitter);

// The staff's lineup: nine pairs in batting order. Needs nine hitters.
Lineup auto_lineup(std::span<const Hitter> hitters);

// Nothing when the lineup is complete (nine different hitters, every hitting
// position once), otherwise the first rule it breaks as a message.
std::expected<void, std::string> validate_lineup(std::span<const LineupPair> lineup);

// One position's entry of a depth chart: who comes in when the starter's
// condition falls below the rest line.
struct DepthSpot {
    std::optional<std::size_t> backup;  // index into the hitters; none = the starter always plays
    Position position = Position::C;
    std::uint8_t rest_below = 60;

    friend bool operator==(const DepthSpot&, const DepthSpot&) = default;
};

// Rest line of a spot without a backup (or without a starter at it).
inline constexpr std::uint8_t kDefaultRestLine = 60;

// The staff's chart for a lineup: nine spots in fill order, backups from the
// bench only.
std::vector<DepthSpot> auto_depth_chart(std::span<const Hitter> hitters,
                                        std::span<const LineupPair> lineup);

// The day's lineup: the same spots and positions, with tired starters replaced
// by fresher backups who have not come in elsewhere. Reads `condition`.
Lineup apply_depth_chart(std::span<const Hitter> hitters, std::span<const LineupPair> lineup,
                         std::span<const DepthSpot> depth);

}  // namespace tp
