// Writing new people into a save: one generated player row and one coach row,
// each through the connection's statement cache, for world creation, the
// recruiting class and the refilled coach market alike. The caller owns the
// transaction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/words.hpp"
#include "engine/world/generation.hpp"
#include "lib/db.hpp"

namespace tp {

enum class PlayerStatus : std::uint8_t { Recruit, Rostered, Departed, Unsigned };

inline constexpr std::array<std::string_view, 4> kPlayerStatusTexts = {"recruit", "rostered",
                                                                       "departed", "unsigned"};
static_assert(words_fit<PlayerStatus>(kPlayerStatusTexts));

constexpr std::string_view player_status_text(PlayerStatus s) {
    return kPlayerStatusTexts[static_cast<int>(s)];
}
constexpr std::string_view to_stored_text(PlayerStatus s) {
    return player_status_text(s);
}

// A stored status; any other text is no value (and, read from a column, a
// damaged save).
constexpr std::optional<PlayerStatus> from_stored_text(std::type_identity<PlayerStatus>,
                                                       std::string_view text) {
    return member_of<PlayerStatus>(kPlayerStatusTexts, text);
}

// Every player of the program (without one, of the league) holds a status
// of the set. A list picks its players by status, so a player whose word is
// damaged would be left out of it without a word: it answers the damage.
Result<void> check_player_statuses(Sql& db, std::optional<std::int64_t> program_id);

// The player's rating set goes into the hitting or the pitching columns by
// his position; the other set stays NULL. Answers the new row's id.
Result<std::int64_t> insert_generated_player(Sql& db, std::optional<std::int64_t> program_id,
                                             PlayerStatus status, const NewPlayer& player);

// The players in order, several rows a statement: their ids and rows are
// what one insert_generated_player each would write. `stars`, when not
// empty, holds each player's stars; otherwise that column stays NULL.
Result<void> insert_generated_players(Sql& db, std::optional<std::int64_t> program_id,
                                      PlayerStatus status, std::span<const NewPlayer> players,
                                      std::span<const std::uint8_t> stars = {});

// Salary, hire and career columns keep their defaults until a hire.
Result<void> insert_coach(Sql& db, std::optional<std::int64_t> program_id, const NewCoach& coach);

}  // namespace tp
