// A program's last ten and streak, kept as it goes.
#include "season/form.hpp"

#include <algorithm>
#include <bit>

namespace tp {
namespace {

constexpr std::uint32_t kLastTenGames = 10;

}  // namespace

void Form::add(bool won) {
    ++played;
    recent = ((recent << 1) | (won ? 1u : 0u)) & ((1u << kLastTenGames) - 1);
    if (won)
        streak = streak > 0 ? streak + 1 : 1;
    else
        streak = streak < 0 ? streak - 1 : -1;
}

WinLoss Form::last_ten() const {
    const std::uint32_t games = std::min(played, kLastTenGames);
    const auto wins = static_cast<std::uint32_t>(std::popcount(recent));
    return {wins, games - wins};
}

}  // namespace tp
