// Boosters through a season.
#include "engine/finance/booster_season.hpp"

#include "engine/rounding.hpp"

namespace tp {
namespace {

constexpr double kReactionScale = 30.0;
constexpr std::int32_t kUnhappy = 15;
constexpr double kUnhappyLeave = 0.25;
constexpr double kLeave = 0.06;
constexpr double kTournamentJoin = 0.7;
constexpr double kJoin = 0.4;
constexpr std::uint32_t kAlumniSeasons = 2;
constexpr double kAlumniWar = 3.0;
constexpr double kAlumniScore = 0.45;
constexpr std::int64_t kAlumniYearsGone = 5;

// Compares the enumerators' numeric values, so this holds only while Finish lists its stages from
// earliest to latest.
bool reached(Finish finish, Finish stage) {
    return static_cast<int>(finish) >= static_cast<int>(stage);
}

}  // namespace

std::int32_t season_reaction(std::int32_t wins, std::int32_t losses) {
    // Widened before adding so that two large 32-bit counts can't overflow.
    const std::int64_t games = std::int64_t{wins} + losses;
    // With no games the divisor becomes 1 and the share 0, which gives -15. A 40-20 record has a
    // share of 0.667 and gives +5.
    const double share = static_cast<double>(wins) / static_cast<double>(games == 0 ? 1 : games);
    return round_saturating_i32((share - 0.5) * kReactionScale);
}

std::int32_t enthusiasm_finish_bonus(Finish finish) {
    switch (finish) {
        case Finish::None:
        case Finish::Conference:
            return 0;
        case Finish::Regional:
            return 4;
        case Finish::Super:
            return 7;
        case Finish::Cws:
            return 12;
        case Finish::Finals:
            return 15;
        case Finish::Champion:
            return 20;
    }
    return 0;
}

bool wish_met(const Wish& wish, std::int32_t conf_rank, Finish finish, std::int32_t wins) {
    if (std::holds_alternative<WishConferenceTitle>(wish)) return conf_rank == 1;
    if (std::holds_alternative<WishPostseason>(wish)) return reached(finish, Finish::Regional);
    if (std::holds_alternative<WishCws>(wish)) return reached(finish, Finish::Cws);
    // The sign is tested before the cast, because -1 as an unsigned number would pass for a huge
    // win total and meet the wish.
    if (const auto* w = std::get_if<WishWins>(&wish))
        return wins >= 0 && static_cast<std::uint32_t>(wins) >= w->wins;
    // A build wish ends here whatever the season brought.
    return false;
}

double leave_chance(std::int32_t raw_enthusiasm) {
    // The limit itself is not unhappy: 14 leaves at 0.25, 15 at 0.06.
    return raw_enthusiasm < kUnhappy ? kUnhappyLeave : kLeave;
}

double join_chance(Finish finish) {
    // A regional is enough for the better chance; a conference finish is not.
    return reached(finish, Finish::Regional) ? kTournamentJoin : kJoin;
}

bool alumni_standout(const AlumniStanding& s) {
    return s.seasons >= kAlumniSeasons && s.war >= kAlumniWar && s.score >= kAlumniScore;
}

std::vector<AlumniCandidate> alumni_candidates(std::span<const AlumniStanding> standings,
                                               std::int64_t closing_year,
                                               const std::unordered_set<std::int64_t>& boosters) {
    std::vector<AlumniCandidate> out;
    // Being gone five years counts from the closing year: when 2030 closes, a last season of 2025
    // qualifies and 2026 does not. The output keeps the order of the standings, with no ranking by
    // score.
    for (const AlumniStanding& s : standings)
        if (alumni_standout(s) && s.last <= closing_year - kAlumniYearsGone &&
            !boosters.contains(s.player_id))
            out.push_back({s.player_id, s.score});
    return out;
}

}  // namespace tp
