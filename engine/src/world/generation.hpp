// Making the game's people: one new player of a position around a talent,
// players to fill a program's roster needs, the players of a ready-made
// roster for a new world, and a program's coaching staff. Every draw comes
// from the generator the caller passes, in a fixed order, so a seed always
// yields the same people. Storing them is the caller's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/rng.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"
#include "engine/world/world_data.hpp"

namespace tp {

// A generated player before it is stored; the field names are the columns'.
struct NewPlayer {
    std::string first_name;
    std::string last_name;
    Position position = Position::C;
    std::string_view bats;      // "L", "R" or "S"
    std::string_view throws;    // "L" or "R"
    std::int32_t hs_class = 0;  // year he left high school; year - 1 makes a freshman
    std::string hometown;
    std::string home_state;
    double home_lat = 0.0;
    double home_lon = 0.0;
    Grade potential = Grade::C;
    std::vector<std::int32_t> ratings;  // tenths, 200..800, 8 or 5 in set order
};

enum class CoachRole : std::uint8_t { Head, Assistant };

inline constexpr std::array<std::string_view, 2> kCoachRoleTexts = {"head", "assistant"};
static_assert(words_fit<CoachRole>(kCoachRoleTexts));

constexpr std::string_view coach_role_text(CoachRole r) {
    return kCoachRoleTexts[static_cast<std::size_t>(r)];
}

// A stored role; any other text is no value.
constexpr std::optional<CoachRole> parse_coach_role(std::string_view text) {
    return member_of<CoachRole>(kCoachRoleTexts, text);
}

// The hooks the save's column reader and binder find a role's word by.
constexpr std::optional<CoachRole> from_stored_text(std::type_identity<CoachRole>,
                                                    std::string_view text) {
    return parse_coach_role(text);
}
constexpr std::string_view to_stored_text(CoachRole r) {
    return coach_role_text(r);
}

struct NewCoach {
    std::string first_name;
    std::string last_name;
    std::uint8_t recruiting = 0;  // 1..99 each
    std::uint8_t scouting = 0;
    std::uint8_t development = 0;
    CoachRole role = CoachRole::Assistant;
};

// The shape of a roster: the players a program aims for at each position
// (34 in all). A new class draws its positions by these weights and signing
// day counts its needs against them.
inline constexpr std::array<int, kPositionCount> kRosterTargets = {3, 2, 2, 2, 2, 2, 2, 2, 1, 7, 9};

// Chance that a player of the position throws left.
inline constexpr std::array<double, kPositionCount> kLeftShare = {0.0,  0.25, 0.0,  0.0, 0.0, 0.25,
                                                                  0.25, 0.25, 0.25, 0.3, 0.3};

using PositionCounts = std::array<int, kPositionCount>;

// The rating set of a new player around `talent` (points), in tenths. Draws
// the glove bonus from a look-ahead generator, then one normal per rating.
std::vector<std::int32_t> draw_ratings(Position position, double talent, Rng& rng);

// The potential grade from one uniform draw.
Grade draw_potential(Rng& rng);

NewPlayer generate_player(const WorldData& world, Position position, double talent,
                          std::int32_t hs_class, const HometownWeights& local, Rng& rng);

// n players for the positions of greatest need; `counts` is raised by one
// for every player made.
std::vector<NewPlayer> generate_players(const WorldData& world, PositionCounts& counts,
                                        std::size_t n, int prestige, double lat, double lon,
                                        std::int32_t hs_class, Rng& rng);

// The 34 players of the key-ordered initial roster at `index`, with drawn
// names, hands and hometowns; `year` is the world's first season.
std::vector<NewPlayer> initial_roster_players(const WorldData& world, std::size_t index, double lat,
                                              double lon, std::int32_t year, Rng& rng);

// The head coach, then three assistants.
std::vector<NewCoach> generate_staff(const WorldData& world, int prestige, Rng& rng);

}  // namespace tp
