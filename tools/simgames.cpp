// Plays many games between staff-built sides and prints the league's rates,
// to check the simulation's balance and speed from the command line:
//   simgames --games N --seed S
// The last line is one JSON object. Sides come from the initial rosters when
// the program carries a usable one, else from squads of average players.
#include <fmt/core.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/day_side.hpp"
#include "engine/sim/play_game.hpp"
#include "engine/sim/roster.hpp"
#include "engine/sim/side.hpp"
#include "engine/types.hpp"
#include "engine/world/initial_rosters.hpp"
#include "sample_teams.hpp"

namespace {

using namespace tp;

// Every rating is set to 50.0, on the scale sample_team reaches by dividing the table's values by
// ten, so a stored 500 matches it. The hands follow sample_team's rule too: ids 3, 6, 9 and 12 bat
// left.
Hitter average_hitter(std::int64_t id, Position listed) {
    Hitter h;
    h.id = id;
    h.listed = listed;
    h.bats = id % 3 == 0 ? Hand::L : Hand::R;
    h.ratings.fill(50.0);
    return h;
}

Pitcher average_pitcher(std::int64_t id, Position listed) {
    Pitcher p;
    p.id = id;
    p.listed = listed;
    p.throws = id % 4 == 0 ? Hand::L : Hand::R;
    p.ratings.fill(50.0);
    return p;
}

using Squad = TeamRoster;

// Ids run on from base + 1 without a gap: with base 0 the hitters get 1 to 13, the SPs 14 to 18
// and the RPs 19 to 26. The order matters because the id decides the hand.
Squad average_squad(std::int64_t base) {
    // The first nine entries fill eight fielding positions and the DH once each; the last four are
    // second players at C, Short, Center and First.
    static constexpr Position kPositions[] = {
        Position::C,     Position::First,  Position::Second, Position::Short, Position::Third,
        Position::Left,  Position::Center, Position::Right,  Position::DH,    Position::C,
        Position::Short, Position::Center, Position::First};
    Squad squad;
    std::int64_t id = base;
    for (Position p : kPositions)
        squad.hitters.push_back(average_hitter(++id, p));
    for (int i = 0; i < 5; ++i)
        squad.pitchers.push_back(average_pitcher(++id, Position::SP));
    for (int i = 0; i < 8; ++i)
        squad.pitchers.push_back(average_pitcher(++id, Position::RP));
    return squad;
}

// The id counter runs across all the rosters, including those left out, so no two players of
// different squads share an id.
std::vector<Squad> load_squads() {
    std::vector<Squad> squads;
    std::int64_t id = 0;
    for (const InitialRoster& roster : initial_rosters()) {
        Squad squad = sample_team(roster, id);
        if (squad.hitters.size() >= kSpots && !squad.pitchers.empty())
            squads.push_back(std::move(squad));
    }
    // A table without a usable roster falls back to average players.
    if (squads.empty()) {
        // Two squads, since a game pairs different ones; the bases 0 and 1000 keep their 26 ids
        // each apart.
        squads.push_back(average_squad(0));
        squads.push_back(average_squad(1000));
    }
    return squads;
}

// Succeeds only when the number reaches the end of the text, so "12x" and "" fail. The copy
// supplies the terminating null that strtoull needs and a string_view doesn't promise. Except for
// empty text, out is overwritten even on failure.
bool parse_u64(std::string_view text, std::uint64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string copy(text);
    out = std::strtoull(copy.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// Sums over both sides of every game, except extra, which counts games.
struct Totals {
    std::uint64_t pa = 0, so = 0, bb = 0, hr = 0, runs = 0, extra = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t games = 1000;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::uint64_t* target = arg == "--games" ? &games : arg == "--seed" ? &seed : nullptr;
        // The bounds test must come before parse_u64 reads argv[i + 1]. A repeated option keeps
        // its last value.
        if (target == nullptr || i + 1 >= argc || !parse_u64(argv[i + 1], *target)) {
            std::fprintf(stderr, "usage: simgames --games N --seed S\n");
            return 2;
        }
        ++i;
    }

    const std::vector<Squad> squads = load_squads();
    Totals totals;
    std::chrono::steady_clock::duration playing{};
    // Both generators are derived from the seed and g alone, so game g doesn't depend on the games
    // before it: raising --games only adds games after the same earlier ones.
    for (std::uint64_t g = 0; g < games; ++g) {
        // Pairings and rotation turns walk through the squads from the seed.
        Rng pick = rng_from_key(seed_hash({seed, g}));
        const auto n = static_cast<std::uint32_t>(squads.size());
        const std::uint32_t a = rng_range(pick, 0, n - 1);
        std::uint32_t b = rng_range(pick, 0, n - 2);
        // Skips over a so that a squad doesn't meet itself: with a = 3, a draw of 2 stays 2 and a
        // draw of 3 becomes 4.
        if (b >= a) ++b;
        // Fully rested sides on a day that walks through the rotation.
        DayContext day;
        day.day = static_cast<std::int32_t>(g % 7);
        const Side away = build_day_side(squads[a], std::nullopt, day, std::nullopt, std::nullopt);
        const Side home = build_day_side(squads[b], std::nullopt, day, std::nullopt, std::nullopt);

        Rng rng = game_rng(seed, static_cast<std::int64_t>(g));
        const auto start = std::chrono::steady_clock::now();
        const GameResult result = play_game(away, home, Stage::Regular, rng);
        playing += std::chrono::steady_clock::now() - start;
        for (int s = 0; s < 2; ++s) {
            totals.runs += result.runs[s];
            for (const BattingLine& line : result.batting[s]) {
                totals.pa += line.pa;
                totals.so += line.so;
                totals.bb += line.bb;
                totals.hr += line.hr;
            }
        }
        if (result.innings[0].size() > 9) ++totals.extra;
    }
    // Only the games themselves are timed, not building the sides.
    const double seconds = std::chrono::duration<double>(playing).count();

    // A divisor of 1 stands in for zero, so --games 0 prints zeros rather than NaN, which isn't
    // valid JSON.
    const double pa = totals.pa == 0 ? 1.0 : static_cast<double>(totals.pa);
    const double n = games == 0 ? 1.0 : static_cast<double>(games);
    // Runs are divided by 2n because the total covers both sides: 9,000 runs in 1,000 games print
    // as 4.500. Plate appearances are divided by n, so that figure is for both sides together.
    fmt::print(
        "{{\"games\": {}, \"k_rate\": {:.4f}, \"bb_rate\": {:.4f}, \"hr_rate\": {:.4f}, "
        "\"runs_per_team_game\": {:.3f}, \"pa_per_game\": {:.2f}, \"extra_inning_share\": {:.4f}, "
        "\"games_per_second\": {:.0f}}}\n",
        games, static_cast<double>(totals.so) / pa, static_cast<double>(totals.bb) / pa,
        static_cast<double>(totals.hr) / pa, static_cast<double>(totals.runs) / (2.0 * n),
        static_cast<double>(totals.pa) / n, static_cast<double>(totals.extra) / n,
        seconds > 0.0 ? n / seconds : 0.0);
    return 0;
}
