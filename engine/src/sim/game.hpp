// The one record of a game in play, GameSim, shared by everything that plays,
// manages or shows a game, with the runners on base and the last go-ahead run.
// This file sets a game up and offers the few lookups every step needs; the
// steps themselves (half innings, moves, plays, the result) live elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/action.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/plays.hpp"
#include "engine/sim/side.hpp"
#include "engine/sim/substitutions.hpp"
#include "engine/stage.hpp"

namespace tp {

// 0 the away side (bats in the top half), 1 the home side.
inline constexpr std::uint8_t kAway = 0;
inline constexpr std::uint8_t kHome = 1;

// The last run that put a side ahead from a tie, with the pitchers of record.
struct LeadChange {
    std::uint8_t side = 0;
    std::size_t winner = 0;  // that side's stint pitching then
    std::size_t loser = 0;   // the other side's stint charged with the go-ahead runner

    friend bool operator==(const LeadChange&, const LeadChange&) = default;
};

struct Runner {
    std::size_t line = 0;     // his line in the batting side's lines
    std::size_t pitcher = 0;  // the fielding side's stint charged with him
    double speed = 0.0;
    bool earned = true;

    friend bool operator==(const Runner&, const Runner&) = default;
};

// Where a run to the end of a half inning began.
struct RunMark {
    std::uint8_t inning = 0;
    std::uint8_t half = 0;

    friend bool operator==(const RunMark&, const RunMark&) = default;
};

using Bases = std::array<std::optional<Runner>, 3>;  // first, second, third

// Runners who scored on one play: the bases and the batter at most.
using ScoredLines = FixedList<std::size_t, 4>;

enum class MercyRule : std::uint8_t { Off, On };

// The ten-run rule ends regular-season games only; a postseason game is
// always played out.
constexpr MercyRule mercy_rule(Stage stage) {
    switch (stage) {
        case Stage::Regular:
            return MercyRule::On;
        case Stage::Conference:
        case Stage::Regional:
        case Stage::Super:
        case Stage::Cws:
        case Stage::Final:
            break;
    }
    return MercyRule::Off;
}

// The last matchup at a batting spot with its outcome rates: a hitter facing
// the same pitcher, equally tired, again gets them without working them out.
struct MatchupMemo {
    const Hitter* batter = nullptr;
    const Pitcher* pitcher = nullptr;
    double shift = 0.0;
    OutcomeRates rates{};
};

// The fielding side's last wild-pitch chances: the same pitcher, equally
// tired, with the same catcher, has the same chances.
struct WildPitchMemo {
    const Pitcher* pitcher = nullptr;
    double shift = 0.0;
    double frame = 0.0;
    double base = 0.0;    // against a catcher rated 50
    double chance = 0.0;  // against this catcher
};

struct GameSim {
    std::optional<LeadChange> lead_change{};
    std::optional<std::uint8_t> user_side{};
    std::optional<RunMark> run_mark{};
    std::vector<Action> actions{};
    std::size_t next_action = 0;
    std::uint8_t run_mode = 0;  // 0 pause, 1 to the end of the half inning, 2 to the end
    // Set when the game stops for the user; holds a message when an action was refused.
    std::optional<std::optional<std::string>> stop{};
    std::array<FieldedTeam, 2> sides{};
    std::vector<PlayEvent> plays{};
    std::vector<SubEvent> subs{};
    ScoredLines scored{};
    Bases bases{};
    Bases bases_before{};
    Rng& rng;
    std::uint8_t half = 0;
    std::uint32_t play_pitches = 0;
    bool mercy = false;
    bool over = false;
    bool all_score = false;
    bool first_pa = false;
    std::optional<Position> play_zone{};
    std::uint8_t inning = 1;
    std::uint8_t outs = 0;
    std::array<std::array<MatchupMemo, kSpots>, 2> matchups{};  // by side and spot
    std::array<WildPitchMemo, 2> wild_pitches{};                // by fielding side
};

// A game at its first pitch, between teams built from the away and the home side.
GameSim start_game(FieldedTeam away, FieldedTeam home, Rng& rng, MercyRule mercy);

inline FieldedTeam& batting_team(GameSim& g) {
    return g.sides[g.half];
}
inline const FieldedTeam& batting_team(const GameSim& g) {
    return g.sides[g.half];
}
inline FieldedTeam& fielding_team(GameSim& g) {
    return g.sides[1 - g.half];
}
inline const FieldedTeam& fielding_team(const GameSim& g) {
    return g.sides[1 - g.half];
}

// Occupied bases as bits: 1 first, 2 second, 4 third.
std::uint8_t bases_mask(const Bases& bases);
int runners_on(const Bases& bases);

}  // namespace tp
