// The year's player awards chosen from its player-seasons: who qualifies and
// how he ranks by value, the player, pitcher and freshman of the year with
// their finalists, the All-American and All-Conference teams, and the gold
// gloves and silver sluggers by position. Pure: loading the candidates out of
// a save and storing the awards belong to the season close in the back end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/stats/award_kind.hpp"
#include "engine/stats/war.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

// Where on a team or a position award a player is named; None for the
// single awards.
enum class AwardSlot : std::uint8_t {
    C,
    First,
    Second,
    Short,
    Third,
    Left,
    Center,
    Right,
    OF,
    DH,
    SP,
    RP,
    None,
};

inline constexpr std::array<std::string_view, 12> kAwardSlotTexts = {
    "C", "1B", "2B", "SS", "3B", "LF", "CF", "RF", "OF", "DH", "SP", "RP"};
static_assert(has_members<AwardSlot, kAwardSlotTexts.size() + 1>() && words_given(kAwardSlotTexts));

// The stored text of a slot; None has none (stored as NULL).
constexpr std::optional<std::string_view> award_slot_text(AwardSlot slot) {
    if (slot == AwardSlot::None) return std::nullopt;
    return kAwardSlotTexts[static_cast<std::size_t>(slot)];
}

// One player-season of the year at one program.
struct AwardCandidate {
    std::vector<FieldingInput> fielding;  // his lines at this program, one per position
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    std::int64_t conference_id = 0;
    WarBatting batting;
    WarPitching pitching;  // g, gs, outs, r, er and def; the rest stay 0
    bool freshman = false;
    Position position = Position::DH;  // his award position
};

struct Award {
    std::optional<std::int64_t> conference_id;  // none: national
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    AwardKind kind = AwardKind::PlayerOfYear;
    AwardSlot slot = AwardSlot::None;
    std::uint8_t team = 1;

    friend bool operator==(const Award&, const Award&) = default;
};

struct Finalist {
    std::optional<std::int64_t> conference_id;
    std::int64_t player_id = 0;
    std::int64_t program_id = 0;
    AwardKind kind = AwardKind::PlayerOfYear;  // one of the three single awards
    std::uint8_t rank = 1;                     // 1: the winner

    friend bool operator==(const Finalist&, const Finalist&) = default;
};

// A candidate with the value he is ranked by.
struct RankedEntry {
    const AwardCandidate* candidate = nullptr;
    double value = 0.0;
};
using RankedList = std::vector<RankedEntry>;

// Every ranked list's order: value high first in the total order of doubles
// (-0.0 below +0.0), then the lower player id; stable for the rest.
void rank_entries(RankedList& list);

// Games a player played at one position.
struct PositionGames {
    Position position = Position::DH;
    std::uint32_t g = 0;
};

// The position a player is judged at. A listed pitcher is a reliever when
// fewer than half his games (at least one) were starts, else a starter; a
// hitter plays where he played most (ties to the earlier position), or his
// listed position when he has no line.
Position award_position(Position listed, std::uint32_t pitching_games, std::uint32_t starts,
                        std::span<const PositionGames> played);

// The qualified candidates with their WAR, best first. Qualified: a reliever
// with 45 outs, a starter with 120, a hitter with 100 plate appearances.
RankedList rank_by_war(std::span<const AwardCandidate> candidates);

// The entries of one conference, in the list's order.
RankedList conference_entries(const RankedList& ranked, std::int64_t conference_id);

// Appends the scope's player, pitcher and freshman of the year; an award
// nobody fits is left out.
void single_awards(const RankedList& ranked, std::optional<std::int64_t> conference,
                   std::vector<Award>& awards);

// Appends one team of 14 slots. `used` holds the players already named and
// is shared by the caller between teams that exclude each other.
void pick_team(const RankedList& ranked, AwardKind kind, std::optional<std::int64_t> conference,
               std::uint8_t team, std::vector<std::int64_t>& used, std::vector<Award>& awards);

// The conferences of the entries, ascending, each once.
std::vector<std::int64_t> distinct_conferences(const RankedList& ranked);

// Appends up to n finalists of each single award, ranked 1 to n.
void pick_finalists(const RankedList& ranked, std::optional<std::int64_t> conference, std::size_t n,
                    std::vector<Finalist>& finalists);

// Every gold glove and silver slugger of the year, national then by conference.
std::vector<Award> select_awards(std::span<const AwardCandidate> candidates);

// The whole year in stored order: national single awards, the three
// All-American teams, each conference's single awards and team, then the
// gold gloves and silver sluggers.
std::vector<Award> season_awards(std::span<const AwardCandidate> candidates);

// The finalists of the year: five nationally, three in each conference.
std::vector<Finalist> season_finalists(std::span<const AwardCandidate> candidates);

}  // namespace tp
