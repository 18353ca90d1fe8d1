// A year's finished games as season records and the RPI, the rating that
// orders every program nationally: its venue-weighted winning share, its
// opponents' share and their opponents' share. Pure; reading the games out of
// a save is the back end's.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tp {

// One program's record over a year's finished games.
struct SeasonRecord {
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t conf_wins = 0;
    std::int32_t conf_losses = 0;

    bool operator==(const SeasonRecord&) const = default;
};

// One program's view of one finished game.
struct TeamGame {
    std::int64_t team = 0;
    std::int64_t opponent = 0;
    bool won = false;
    bool home = false;

    bool operator==(const TeamGame&) const = default;
};

// A year's finished games: records only for programs that played, and two
// entries a game, the home side's first.
struct SeasonGames {
    std::unordered_map<std::int64_t, SeasonRecord> records;
    std::vector<TeamGame> games;
};

struct RpiComponents {
    double rpi = 0.0;
    double owp = 0.0;   // opponents' winning share
    double oowp = 0.0;  // opponents' opponents' winning share
};

using RpiMap = std::unordered_map<std::int64_t, double>;
using RankMap = std::unordered_map<std::int64_t, std::int32_t>;

// A road win and a home loss say more about a team than a home win or a road
// loss.
inline constexpr double kRpiEasyWeight = 0.6;
inline constexpr double kRpiHardWeight = 1.4;

// The list must hold both sides of every game, so every opponent is also a
// team of the list. One entry for every program that occurs as a team.
std::unordered_map<std::int64_t, RpiComponents> rpi_components(const std::vector<TeamGame>& games);
RpiMap compute_rpi(const std::vector<TeamGame>& games);
// Ranks from 1 by RPI, highest first; equal RPI ranks the smaller id first.
RankMap rpi_ranks(const std::vector<TeamGame>& games);
// The same national order over any score (an RPI map, schedule strengths):
// highest first in the total order of doubles, equal scores by the smaller id.
RankMap rank_by_score(const std::unordered_map<std::int64_t, double>& scores);

// What the standings sort a schedule's strength by.
constexpr double schedule_strength(const RpiComponents& c) {
    return (2.0 * c.owp + c.oowp) / 3.0;
}

}  // namespace tp
