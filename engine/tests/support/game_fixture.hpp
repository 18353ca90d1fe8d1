// Hand-built games for the game-record tests: two sides with known ids, built
// and started as a real game would be, plus small helpers to put a game into a
// situation (the side at bat, the score, runners on base) directly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/rng.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/side.hpp"

namespace tp::testing {

// Away ids: hitters 101..109 in batting order, starter 120, bullpen 130+k,
// bench 140+j. Home ids: the same plus 100.
inline constexpr std::array<Position, 9> kLineupPositions = {
    Position::C,    Position::First,  Position::Second, Position::Short, Position::Third,
    Position::Left, Position::Center, Position::Right,  Position::DH};

inline Hitter make_hitter(std::int64_t id, Position listed) {
    Hitter h;
    h.id = id;
    h.listed = listed;
    h.ratings.fill(50.0);
    return h;
}

inline Pitcher make_pitcher(std::int64_t id, Position listed, double stamina,
                            std::uint8_t percent) {
    Pitcher p;
    p.id = id;
    p.listed = listed;
    p.ratings.fill(50.0);
    p.ratings[0] = stamina;
    p.readiness.percent = percent;
    return p;
}

inline Side make_side(std::int64_t base, std::size_t bullpen = 3, std::size_t bench = 3) {
    Side side;
    for (std::size_t i = 0; i < 9; ++i) {
        Hitter h = make_hitter(base + 1 + static_cast<std::int64_t>(i), kLineupPositions[i]);
        side.lineup.push_back(LineupEntry{h, kLineupPositions[i]});
    }
    // The starting catcher: arm 60, glove 70.
    side.lineup[0].hitter.ratings[static_cast<std::size_t>(HitterRating::Arm)] = 60.0;
    side.lineup[0].hitter.ratings[static_cast<std::size_t>(HitterRating::CGlove)] = 70.0;
    side.starter = make_pitcher(base + 20, Position::SP, 50.0, 100);
    for (std::size_t k = 0; k < bullpen; ++k)
        side.bullpen.push_back(
            make_pitcher(base + 30 + static_cast<std::int64_t>(k), Position::RP, 50.0, 100));
    for (std::size_t j = 0; j < bench; ++j)
        side.bench.push_back(make_hitter(base + 40 + static_cast<std::int64_t>(j), Position::Left));
    return side;
}

// Two sides and the game between them. Not movable: the game points into the sides.
struct TestGame {
    Side away = make_side(100);
    Side home = make_side(200);
    Rng rng = rng_from_key(7);
    GameSim game;

    TestGame() : game(start_game(build_side(away), build_side(home), rng, MercyRule::On)) {}
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // The start of a half inning with the score as given.
    void at_bat(std::uint8_t half, std::uint8_t inning, std::uint32_t away_runs,
                std::uint32_t home_runs) {
        game.half = half;
        game.inning = inning;
        game.outs = 0;
        game.bases = {};
        game.bases_before = {};
        game.scored.clear();
        game.sides[kAway].runs = away_runs;
        game.sides[kHome].runs = home_runs;
        game.sides[half].innings.push_back(0);
    }

    // A runner of the batting side on base b (0 first), charged to the current pitcher.
    Runner put(std::size_t base, std::size_t line, bool earned = true) {
        const Runner r{line, fielding_team(game).pitchers.size() - 1, 50.0, earned};
        game.bases[base] = r;
        return r;
    }

    // The bases as they stand become the start of the play.
    void begin_play() {
        game.bases_before = game.bases;
        game.scored.clear();
    }
};

}  // namespace tp::testing
