// Mount Rushmore scoring: every finished career totalled in each scope it
// touched (the nation, each conference and each program it played for),
// scored against the scope's best and ranked. Pure: reading the season
// lines and carving the mountains belong to the back end.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "engine/stats/award_kind.hpp"
#include "engine/stats/scope.hpp"

namespace tp {

// One award of a player-season.
struct HonorMark {
    bool national = false;  // false: a conference award
    AwardKind kind = AwardKind::AllConference;
    std::uint8_t team = 1;  // the All-American team, 1 to 3

    friend bool operator==(const HonorMark&, const HonorMark&) = default;
};

// One season of one player at one program.
struct RushmoreSeason {
    std::vector<HonorMark> honors;
    std::int64_t player_id = 0;
    std::int64_t year = 0;
    std::int64_t program_id = 0;
    std::int64_t conference_id = 0;  // the program's conference that year
    double war = 0.0;
    bool qualifying = false;  // played enough to share the team's success
    bool conf_title = false;
    Finish finish = Finish::None;

    friend bool operator==(const RushmoreSeason&, const RushmoreSeason&) = default;
};

struct RushmoreCareer {
    std::int64_t hs_class = 0;
    bool departed = false;
    std::int64_t last_year = std::numeric_limits<std::int64_t>::min();  // none without lines
};

using RushmoreCareers = std::unordered_map<std::int64_t, RushmoreCareer>;

// One player's standing in one scope.
struct RushmoreScore {
    std::int64_t player_id = 0;
    double war = 0.0;
    double honors = 0.0;
    double team = 0.0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t last_program_id = 0;
    double score = 0.0;  // 0 to 1
    std::uint32_t seasons = 0;

    friend bool operator==(const RushmoreScore&, const RushmoreScore&) = default;
};

// Each scope with at least one eligible line, in scope order, its players
// best first.
using RushmoreRanking = std::map<Scope, std::vector<RushmoreScore>>;

inline constexpr double kRushmoreWarWeight = 0.6;
inline constexpr double kRushmoreHonorsWeight = 0.3;
inline constexpr double kRushmoreTeamWeight = 0.1;
inline constexpr std::uint32_t kFaceMinSeasons = 2;
inline constexpr double kFaceMinWar = 3.0;
inline constexpr std::int64_t kCareerYears = 4;  // a class is done four years on

// What one award is worth on a mountain.
double honor_points(const HonorMark& mark);
// A season's share of its team's success; only for lines that played enough.
double team_points(const RushmoreSeason& season);

// A face carved automatically needs two seasons and 3.0 WAR.
bool rushmore_qualified(const RushmoreScore& score);

// Each scope's unscored players: their lines summed year by year.
using RushmoreTotals = std::map<Scope, std::unordered_map<std::int64_t, RushmoreScore>>;

// The totals as of a season: only careers finished by then count (four
// years past the class, or departed), and none with a season after it. A
// finished career's totals no longer change, so they can be kept and joined
// with the totals of other players.
RushmoreTotals rushmore_totals(std::span<const RushmoreSeason> seasons, std::int64_t as_of,
                               const RushmoreCareers& careers);

// Every scope's players scored against the scope's best and ranked.
RushmoreRanking rank_rushmore_totals(RushmoreTotals totals);

// The same for sums listed in any order, each player once a scope: `sums`
// scored and sorted in place.
RushmoreRanking rank_rushmore_sums(RushmoreRanking sums);

// rank_rushmore_totals of rushmore_totals.
RushmoreRanking select_rushmore(std::span<const RushmoreSeason> seasons, std::int64_t as_of,
                                const RushmoreCareers& careers);

}  // namespace tp
