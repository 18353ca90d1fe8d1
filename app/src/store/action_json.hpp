// The user's decisions in a managed game as JSON: one action as the screen
// sends it and the staff's advice shows it, the stored list of every action
// so far, and how far the game may run on its own ("pause", "half", "end").
// Whether an action is allowed at the moment is the engine's to say.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sim/action.hpp"
#include "engine/sim/live_actions.hpp"
#include "engine/words.hpp"
#include "lib/json.hpp"

namespace tp {

// {"kind":"pinch_run","base":1,"id":412}: the kind first, then its fields.
json::Value action_to_json(const Action& action);

// The compact array stored with a live game; "[]" for none.
std::string actions_json(std::span<const Action> actions);

// One action given as an object with a "kind" key, or as an array of the kind
// and then the fields in order. Unknown keys are ignored.
json::Decoded<Action> read_action(const json::Value& v, json::Source source);

// The stored list. A refusal carries its place in the text.
json::Decoded<std::vector<Action>> read_actions(std::string_view text);

inline constexpr std::array<std::string_view, 3> kRunModeTexts = {"pause", "half", "end"};
static_assert(words_fit<RunMode>(kRunModeTexts));

}  // namespace tp

namespace tp::json {

// The argument of the command that takes one action.
template <>
struct Decode<Action> {
    static Decoded<Action> read(const Value& v) { return read_action(v, Source::Value); }
};

// How far to play: a name, or an object whose only key is the name.
template <>
struct Decode<RunMode> {
    static Decoded<RunMode> read(const Value& v);
};

}  // namespace tp::json
