#include "engine/sim/game.hpp"

#include <utility>

namespace tp {

namespace {
// Room for a long game's plays without growing mid-game.
constexpr std::size_t kPlaysReserved = 128;
}  // namespace

GameSim start_game(FieldedTeam away, FieldedTeam home, Rng& rng, MercyRule mercy) {
    GameSim game{
        .sides = {std::move(away), std::move(home)},
        .rng = rng,
        .mercy = mercy == MercyRule::On,
    };
    game.plays.reserve(kPlaysReserved);
    return game;
}

std::uint8_t bases_mask(const Bases& bases) {
    std::uint8_t mask = 0;
    // Without a branch: which bases are taken changes from play to play.
    for (std::size_t b = 0; b < bases.size(); ++b)
        mask |= static_cast<std::uint8_t>((bases[b].has_value() ? 1u : 0u) << b);
    return mask;
}

int runners_on(const Bases& bases) {
    int n = 0;
    for (const auto& r : bases)
        n += r ? 1 : 0;
    return n;
}

}  // namespace tp
