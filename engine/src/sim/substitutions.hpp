// In-game moves as everybody makes them (the staff, the computer's pinch
// hitter, the user's queued actions): a bench hitter entering a batting-order
// spot, a reliever entering, the substitution log both write, and the calls
// the user may make for the coming plate appearance. Whether a move is allowed
// is the caller's to decide; these only apply it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sim/fixed_list.hpp"
#include "engine/sim/side.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"

namespace tp {

struct GameSim;

enum class SubKind : std::uint8_t { Pitcher, PinchHitter, PinchRunner, Defense, Switch };
inline constexpr int kSubKindCount = 5;
inline constexpr std::array<std::string_view, kSubKindCount> kSubKindTexts = {
    "pitcher", "pinch_hitter", "pinch_runner", "defense", "switch"};
static_assert(words_fit<SubKind>(kSubKindTexts));

constexpr std::string_view sub_kind_text(SubKind k) {
    return kSubKindTexts[static_cast<int>(k)];
}

struct SubEvent {
    std::size_t play = 0;  // plays recorded when the move was made
    std::uint8_t side = 0;
    std::int64_t player_in = 0;
    std::int64_t player_out = 0;
    std::uint8_t inning = 0;
    std::optional<Position> position{};  // none for a pitching change; stored as 11
    SubKind kind = SubKind::Pitcher;
    bool top = false;

    friend bool operator==(const SubEvent&, const SubEvent&) = default;
};

enum class PlateCall : std::uint8_t { Normal, Bunt, Steal, Walk };
inline constexpr int kPlateCallCount = 4;
inline constexpr std::array<std::string_view, kPlateCallCount> kPlateCallTexts = {"normal", "bunt",
                                                                                  "steal", "walk"};
static_assert(words_fit<PlateCall>(kPlateCallTexts));

constexpr std::string_view plate_call_text(PlateCall c) {
    return kPlateCallTexts[static_cast<int>(c)];
}
std::expected<PlateCall, std::string> parse_plate_call(std::string_view text);

using PlateCalls = FixedList<PlateCall, 3>;

// Bench hitter `bench` of the side takes batting-order spot `spot`, fielding at
// `position`. The player leaving is gone for good; his line keeps what it had.
void substitute(GameSim& game, std::uint8_t side, std::size_t spot, std::size_t bench,
                Position position, Entered entered);

// Bullpen pitcher `k` of the side takes over. Runners on base stay charged to
// the pitchers who put them there.
void change_pitcher(GameSim& game, std::uint8_t side, std::size_t k);

// A reliever is in a save situation when he holds a lead and the tying run is
// on base, at bat or on deck.
constexpr bool is_save_situation(std::int32_t lead, int runners_on) {
    return lead > 0 && lead <= runners_on + 2;
}

// The calls the user may make now: empty without a user side; normal, then
// bunt and steal while he bats; normal and walk while he is in the field.
PlateCalls available_calls(const GameSim& game);

}  // namespace tp
