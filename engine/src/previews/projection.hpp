// The rest of a season played a thousand times: the regular season's open
// games drawn with the one-game chance, the conference standings and
// tournaments, the selection of the national field and the national rounds,
// through the same bracket rules as the real postseason. Counts what
// happened to every team and averages it. Pure and free of threads: a caller
// that wants several cores hands in its own parallel-for, and the answer is
// the same bit for bit whichever it hands in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/postseason/bracket.hpp"
#include "engine/rng.hpp"
#include "engine/universe/rules.hpp"

namespace tp {

inline constexpr std::uint32_t kProjectedSeasons = 1000;

// Teams are referred to by their index in the team list; the list is in
// program id order.
struct ProjectedTeam {
    std::int64_t program_id = 0;
    std::int64_t conference_id = 0;
    double power = 0.0;
};

enum : std::uint8_t { kAwayWon = 0, kHomeWon = 1, kToDraw = 2 };

struct ProjectedGame {
    std::uint32_t home = 0;
    std::uint32_t away = 0;
    std::uint8_t result = kToDraw;
    bool conference = false;
};

struct TeamProjection {
    std::vector<double> win_counts;  // share of seasons with exactly n wins
    double wins = 0.0;
    double losses = 0.0;
    double conf_wins = 0.0;
    double conf_losses = 0.0;
    double conf_place = 0.0;
    double conf_title = 0.0;
    double conf_tournament = 0.0;
    double field = 0.0;
    double national_seed = 0.0;
    double super_regional = 0.0;
    double cws = 0.0;
    double champion = 0.0;

    friend bool operator==(const TeamProjection&, const TeamProjection&) = default;
};

// Runs body(0) .. body(count - 1), in any order and on any threads, and
// returns when all are done.
using ParallelFor =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& body)>;

void serial_for(std::size_t count, const std::function<void(std::size_t)>& body);

// Every index of a game must lie within `teams`.
std::vector<TeamProjection> season_projection(std::span<const ProjectedTeam> teams,
                                              std::span<const ProjectedGame> games,
                                              const Rules& rules, Rng& rng,
                                              const ParallelFor& parallel_for = serial_for);

// Plays one bracket to its champion, one draw per game in the order the
// bracket lists them.
std::uint32_t play_bracket(BracketFormat format, const std::vector<std::uint32_t>& seeds,
                           std::span<const double> powers, Rng& rng);

}  // namespace tp
