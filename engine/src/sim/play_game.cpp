/*
 * Alternates play_half_inning and game_continues on one shared record until a flag or an end rule
 * stops the loop, after which play_game closes the record with finish_game.
 */
#include "engine/sim/play_game.hpp"

#include <cstdlib>
#include <utility>

#include "engine/sim/half_inning.hpp"

namespace tp {

namespace {

constexpr std::uint8_t kRegulationInnings = 9;
constexpr std::uint8_t kMercyInning = 7;
constexpr std::int64_t kMercyMargin = 10;

}  // namespace

bool game_continues(GameSim& game) {
    // Signed, so that home - away can go negative instead of wrapping.
    const auto away = static_cast<std::int64_t>(game.sides[kAway].runs);
    const auto home = static_cast<std::int64_t>(game.sides[kHome].runs);
    const std::uint8_t n = game.inning;
    const bool mercy = game.mercy && n >= kMercyInning;
    if (game.half == kAway) {
        // The home side need not bat when it already leads.
        if (n >= kRegulationInnings && home > away) return false;
        // Only a home lead counts here, since a trailing home side still gets its half.
        if (mercy && home - away >= kMercyMargin) return false;
        game.half = kHome;
        return true;
    }
    if (n >= kRegulationInnings && home != away) return false;
    if (mercy && std::abs(home - away) >= kMercyMargin) return false;
    game.half = kAway;
    game.inning = static_cast<std::uint8_t>(n + 1);
    return true;
}

void play_to_end(GameSim& game) {
    for (;;) {
        play_half_inning(game);
        // Must come before game_continues, which would move half and inning past the point where a
        // stopped game resumes.
        if (game.over || game.stop) return;
        if (!game_continues(game)) return;
    }
}

GameResult play_game(const Side& away, const Side& home, Stage stage, Rng& rng) {
    GameSim game = start_game(build_side(away), build_side(home), rng, mercy_rule(stage));
    play_to_end(game);
    return finish_game(std::move(game));
}

}  // namespace tp
