// Two hand-made sides for Game Day tests: players who differ enough that a
// game between them sees steals, pinch hitters and pitching changes, with
// ratings that are not whole points so that their text is tested too.
// Away ids: hitters 101..109 in batting order, starter 120, bullpen 130+k,
// bench 140+j. Home ids: the same plus 100.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sim/side.hpp"
#include "engine/types.hpp"

namespace tp::gameday_test {

inline constexpr std::array<Position, 9> kOrderPositions = {
    Position::C,    Position::First,  Position::Second, Position::Short, Position::Third,
    Position::Left, Position::Center, Position::Right,  Position::DH};

inline double varied_rating(std::int64_t id, std::size_t r) {
    return 35.0 + static_cast<double>((id * 7 + static_cast<std::int64_t>(r) * 13) % 31) +
           0.1 * static_cast<double>((id + static_cast<std::int64_t>(r)) % 10);
}

inline Hitter varied_hitter(std::int64_t id, Position listed) {
    Hitter h;
    h.id = id;
    h.listed = listed;
    for (std::size_t r = 0; r < h.ratings.size(); ++r)
        h.ratings[r] = varied_rating(id, r);
    h.condition = static_cast<std::uint8_t>(80 + id % 21);
    return h;
}

inline Pitcher varied_pitcher(std::int64_t id, Position listed) {
    Pitcher p;
    p.id = id;
    p.listed = listed;
    for (std::size_t r = 0; r < p.ratings.size(); ++r)
        p.ratings[r] = varied_rating(id, r) + 10.0;
    p.readiness.percent = static_cast<std::uint8_t>(70 + (id % 4) * 10);
    p.readiness.pitches_7_days = static_cast<std::uint32_t>(id % 50);
    return p;
}

inline Side varied_side(std::int64_t base, std::size_t bullpen = 5, std::size_t bench = 4) {
    Side side;
    for (std::size_t i = 0; i < 9; ++i) {
        const std::int64_t id = base + 1 + static_cast<std::int64_t>(i);
        side.lineup.push_back(
            LineupEntry{varied_hitter(id, kOrderPositions[i]), kOrderPositions[i]});
    }
    side.lineup[4].hitter.bats = Hand::L;
    side.starter = varied_pitcher(base + 20, Position::SP);
    side.starter.readiness.percent = 100;
    for (std::size_t k = 0; k < bullpen; ++k)
        side.bullpen.push_back(
            varied_pitcher(base + 30 + static_cast<std::int64_t>(k), Position::RP));
    for (std::size_t j = 0; j < bench; ++j)
        side.bench.push_back(
            varied_hitter(base + 40 + static_cast<std::int64_t>(j), Position::Left));
    if (bench > 1) side.bench[1].bats = Hand::S;
    return side;
}

inline std::array<Side, 2> varied_sides() {
    return {varied_side(100), varied_side(200)};
}

}  // namespace tp::gameday_test
