/*
 * Turns a Side into the state a game is played on, and derives pitch limits and catcher values
 * from ratings. build_side fills the lineup first, then the starter with his limit, and refreshes
 * the catcher values last because they are read from the fielders. The team keeps pointers into
 * the Side, so the Side's lists must not be resized or moved during the game.
 */
#include "engine/sim/side.hpp"

#include <fmt/core.h>

#include <cmath>

#include "engine/check.hpp"

namespace tp {

std::expected<Hand, std::string> parse_hand(std::string_view text) {
    if (const auto found = member_of<Hand>(kHandTexts, text)) return *found;
    return std::unexpected(fmt::format("unknown hand: {}", text));
}

std::uint32_t round_to_u32(double value) {
    const double r = std::round(value);  // halves away from zero
    if (!(r > 0.0)) return 0;            // also catches NaN
    // Both bounds are tested before the cast, since converting an out-of-range double to an
    // integer is undefined.
    if (r >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(r);
}

namespace {

// 0.4 of the full limit when spent, the full limit when fully rested.
double readiness_factor(const Pitcher& pitcher) {
    const double q = pitcher.readiness.percent;
    return q * 0.6 / 100.0 + 0.4;
}

}  // namespace

std::uint32_t starter_limit(const Pitcher& pitcher) {
    const double s = rating(pitcher, PitcherRating::Stamina);
    return round_to_u32(readiness_factor(pitcher) * (s + 45.0));
}

std::uint32_t relief_limit(const Pitcher& pitcher) {
    const double s = rating(pitcher, PitcherRating::Stamina);
    return round_to_u32(readiness_factor(pitcher) * (s * 0.6 + 10.0));
}

void refresh_catcher_values(FieldedTeam& team) {
    team.position_spot.fill(static_cast<std::uint8_t>(kSpots));
    // Runs backwards so that the lowest spot is written last and wins a shared position. The
    // catcher search below runs forwards, so there the highest spot wins.
    for (std::size_t spot = kSpots; spot-- > 0;)
        team.position_spot[static_cast<std::size_t>(index_of(team.fielders[spot].position))] =
            static_cast<std::uint8_t>(spot);
    const Hitter* catcher = nullptr;
    for (const Fielder& f : team.fielders)
        if (f.position == Position::C) catcher = f.hitter;
    if (catcher == nullptr) {
        team.catcher_arm = 0.0;
        team.catcher_frame = 0.0;
        return;
    }
    // Lowers framing only, not the arm: a glove of 50 out of place frames at -0.8.
    const double penalty = catcher->listed == Position::C ? 0.0 : kOutOfPlaceCatcherPenalty;
    team.catcher_arm = (rating(*catcher, HitterRating::Arm) - 50.0) / 10.0;
    team.catcher_frame = (rating(*catcher, HitterRating::CGlove) - penalty - 50.0) / 10.0;
}

FieldedTeam build_side(const Side& side) {
    TP_CHECK(side.lineup.size() == kSpots, "lineup needs nine");
    FieldedTeam team;
    team.side = &side;
    // Room for every bench player to enter once without reallocating the lines.
    team.lines.reserve(kSpots + side.bench.size());
    team.line_spot.reserve(kSpots + side.bench.size());
    for (std::size_t i = 0; i < kSpots; ++i) {
        const LineupEntry& entry = side.lineup[i];
        BattingLine line;
        line.id = entry.hitter.id;
        line.position = entry.position;
        line.entered = Entered::Started;
        team.lines.push_back(line);
        team.line_spot.push_back(i);
        team.spot_line[i] = i;
        team.fielders[i] = Fielder{&entry.hitter, entry.position};
    }
    team.bench_used.assign(side.bench.size(), false);
    team.bullpen_used.assign(side.bullpen.size(), false);

    PitcherStint starter;
    starter.source = StintSource{StintRole::Starter, 0};
    starter.line.id = side.starter.id;
    starter.line.started = true;
    starter.pitcher = &side.starter;
    starter.limit = starter_limit(side.starter);
    team.pitchers.reserve(1 + side.bullpen.size());
    team.pitchers.push_back(starter);

    team.innings.reserve(12);
    refresh_catcher_values(team);
    return team;
}

}  // namespace tp
