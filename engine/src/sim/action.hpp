// The user's queued decisions in a game he manages live. This file only holds
// the record: checking and applying the actions is the live game's work. The
// variant's index is the action's number and names its "kind" text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/sim/substitutions.hpp"
#include "engine/words.hpp"

namespace tp::act {

struct Pitcher {  // bring in this bullpen pitcher
    std::int64_t id = 0;
    friend bool operator==(const Pitcher&, const Pitcher&) = default;
};
struct PinchHit {  // this bench hitter bats for the hitter due up
    std::int64_t id = 0;
    friend bool operator==(const PinchHit&, const PinchHit&) = default;
};
struct PinchRun {           // this bench hitter runs for the runner on a base
    std::uint8_t base = 0;  // 0 first, 1 second, 2 third
    std::int64_t id = 0;
    friend bool operator==(const PinchRun&, const PinchRun&) = default;
};
struct Defense {  // a bench hitter takes a fielder's place and position
    std::int64_t id = 0;
    std::int64_t out = 0;
    friend bool operator==(const Defense&, const Defense&) = default;
};
struct Switch {  // two fielders swap positions
    std::int64_t a = 0;
    std::int64_t b = 0;
    friend bool operator==(const Switch&, const Switch&) = default;
};
struct Call {  // the call for the coming plate appearance
    PlateCall call = PlateCall::Normal;
    friend bool operator==(const Call&, const Call&) = default;
};
struct Staff {  // the staff decides the coming plate appearance
    friend bool operator==(const Staff&, const Staff&) = default;
};

}  // namespace tp::act

namespace tp {

using Action = std::variant<act::Pitcher, act::PinchHit, act::PinchRun, act::Defense, act::Switch,
                            act::Call, act::Staff>;

inline constexpr std::array<std::string_view, 7> kActionKindTexts = {
    "pitcher", "pinch_hit", "pinch_run", "defense", "switch", "call", "staff"};
static_assert(std::variant_size_v<Action> == kActionKindTexts.size() &&
              words_given(kActionKindTexts));

inline std::string_view action_kind_text(const Action& a) {
    return kActionKindTexts[a.index()];
}

}  // namespace tp
