// How boosters take a season: the reaction to the record, the finish bonus,
// which wishes the season met, who walks away, how many boosters a program
// keeps, how likely newcomers are, and which former players may join. The
// back end's boosters step applies them to the save.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/finance/booster_traits.hpp"
#include "engine/postseason/finish.hpp"

namespace tp {

// round((win share - 0.5) x 30): -15 to +15; no games reads as no wins.
std::int32_t season_reaction(std::int32_t wins, std::int32_t losses);

std::int32_t enthusiasm_finish_bonus(Finish finish);

// What the season met. A build wish is met only when its project starts.
bool wish_met(const Wish& wish, std::int32_t conf_rank, Finish finish, std::int32_t wins);

inline constexpr std::int32_t kWishMetEnthusiasm = 15;
inline constexpr std::int32_t kWishMissedEnthusiasm = -4;

// A booster whose enthusiasm would fall below 15 is four times as likely to go.
double leave_chance(std::int32_t raw_enthusiasm);

// The chance that one attempt adds a booster: better after a tournament year.
double join_chance(Finish finish);

// How a former player stands at his program, as its Mount Rushmore ranks him.
struct AlumniStanding {
    std::int64_t player_id = 0;
    double war = 0.0;
    std::int64_t last = 0;  // his last season there
    double score = 0.0;     // 0..1
    std::uint32_t seasons = 0;
};

struct AlumniCandidate {
    std::int64_t player_id = 0;
    double score = 0.0;
    bool operator==(const AlumniCandidate&) const = default;
};

// A standout: at least two seasons and 3.0 WAR, scoring 0.45 or more. What
// the years and the boosters can't change, so a former player who isn't one
// need not be handed on at all.
bool alumni_standout(const AlumniStanding& s);

// Standouts gone five years or more and never a booster anywhere; in the
// given order.
std::vector<AlumniCandidate> alumni_candidates(std::span<const AlumniStanding> standings,
                                               std::int64_t closing_year,
                                               const std::unordered_set<std::int64_t>& boosters);

}  // namespace tp
