/*
 * Turns a managed game's decisions into JSON and back. Writing visits the action's alternative and
 * puts its kind word before its fields. Reading goes the other way: the kind is found first and
 * turned into an index, and that index picks the field list which fills a local action.
 * read_actions parses a whole stored text and sends each element through read_action, the same
 * reader that takes a single action. No state is kept between calls, and the first error ends a
 * read and is handed to the caller. The run mode, a bare name or a one-key object, has its own
 * reader at the end.
 */
#include "store/action_json.hpp"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "store/json_fields.hpp"

namespace tp {

using json::Field;
using json::into;
using json::Presence;

// ---- Writing ----------------------------------------------------------------

json::Value action_to_json(const Action& action) {
    json::Value o = json::Object{};
    o.add("kind", action_kind_text(action));
    // An alternative without a branch here, such as act::Staff, is written as its kind alone. A
    // new alternative that has fields needs a branch of its own, or they would be dropped without
    // an error.
    std::visit(
        [&o](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::Pitcher> || std::is_same_v<A, act::PinchHit>) {
                o.add("id", a.id);
            } else if constexpr (std::is_same_v<A, act::PinchRun>) {
                // Base goes before id, as in the reader's field list for this kind; keep the two
                // in step.
                o.add("base", static_cast<unsigned>(a.base));
                o.add("id", a.id);
            } else if constexpr (std::is_same_v<A, act::Defense>) {
                o.add("id", a.id);
                o.add("out", a.out);
            } else if constexpr (std::is_same_v<A, act::Switch>) {
                o.add("a", a.a);
                o.add("b", a.b);
            } else if constexpr (std::is_same_v<A, act::Call>) {
                o.add("call", plate_call_text(a.call));
            }
        },
        action);
    return o;
}

std::string actions_json(std::span<const Action> actions) {
    json::Array out;
    out.reserve(actions.size());
    for (const Action& a : actions)
        out.push_back(action_to_json(a));
    return json::write(out);
}

// ---- Reading ----------------------------------------------------------------

namespace {

// action_to_json writes this key as a literal of its own, so a change here has to be made there
// too.
constexpr std::string_view kTag = "kind";

// The call by name, or by its number in the list of calls.
json::Decoded<PlateCall> read_call(const json::Value& v) {
    if (v.kind() == json::Kind::String) {
        return json::variant_named<PlateCall>(v.as_string(), kPlateCallTexts, v.end);
    }
    if (v.is_integer()) {
        // The kind is tested before as_int is called, so an integer held in another kind falls to
        // the error below, as do -1 and kPlateCallCount itself.
        if (v.kind() == json::Kind::Int && v.as_int() >= 0 && v.as_int() < kPlateCallCount)
            return static_cast<PlateCall>(v.as_int());
        return std::unexpected(json::invalid_value(v, "variant index 0 <= i < 4"));
    }
    return std::unexpected(json::invalid_type(v, "variant identifier"));
}

// Any base past third is refused by the game when the action is taken; it is
// held at the top of the byte so that no large number wraps round to a base.
json::Decoded<std::uint8_t> read_base(const json::Value& v) {
    // Decoding at full width comes first: a direct cast would turn 258 into base 2, while here it
    // becomes 255. Bases 1 to 3 pass unchanged.
    auto base = json::decode<std::uint64_t>(v);
    if (!base) return std::unexpected(std::move(base.error()));
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(*base, 255));
}

// The action `made` once `fields` have been read into it from `fields_value`:
// the action's object, or an array of its fields alone.
template <class A>
json::Decoded<Action> read_fields(const A& made, const json::Value& fields_value,
                                  json::Source source, std::string_view record,
                                  std::span<const Field> fields) {
    if (auto e = json::read_record(fields_value, source, record, fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    // The copy is made only after read_record succeeds, because `made` refers to the caller's
    // local, which the field targets have just filled. Taken by value, it would still be the empty
    // action.
    return Action{made};
}

// `kind` is a place in kActionKindTexts, so the case numbers must follow the order of that list.
// Each case builds its field list over a local action, which therefore has to live until
// read_fields has copied it.
json::Decoded<Action> read_action_variant(std::size_t kind, const json::Value& fields_value,
                                          json::Source source) {
    switch (kind) {
        case 0: {
            act::Pitcher a;
            const Field f[] = {{"id", Presence::Required, into(a.id)}};
            return read_fields(a, fields_value, source, "struct variant Action::Pitcher", f);
        }
        case 1: {
            act::PinchHit a;
            const Field f[] = {{"id", Presence::Required, into(a.id)}};
            return read_fields(a, fields_value, source, "struct variant Action::PinchHit", f);
        }
        case 2: {
            act::PinchRun a;
            // The base goes through read_base, since a plain into() would skip the cap at 255.
            const Field f[] = {
                {"base", Presence::Required, gameday_json::read_into(a.base, read_base)},
                {"id", Presence::Required, into(a.id)}};
            return read_fields(a, fields_value, source, "struct variant Action::PinchRun", f);
        }
        case 3: {
            act::Defense a;
            const Field f[] = {{"id", Presence::Required, into(a.id)},
                               {"out", Presence::Required, into(a.out)}};
            return read_fields(a, fields_value, source, "struct variant Action::Defense", f);
        }
        case 4: {
            act::Switch a;
            const Field f[] = {{"a", Presence::Required, into(a.a)},
                               {"b", Presence::Required, into(a.b)}};
            return read_fields(a, fields_value, source, "struct variant Action::Switch", f);
        }
        case 5: {
            act::Call a;
            const Field f[] = {
                {"call", Presence::Required, gameday_json::read_into(a.call, read_call)}};
            return read_fields(a, fields_value, source, "struct variant Action::Call", f);
        }
        default:
            // The staff takes no fields; whatever else was sent is ignored.
            return act::Staff{};
    }
}

// Gives the word's place in kActionKindTexts. Unlike a call, a kind is not accepted as a number.
json::Decoded<std::size_t> read_kind(const json::Value& v) {
    if (v.kind() != json::Kind::String)
        return std::unexpected(json::invalid_type(v, "variant identifier"));
    return json::variant_named<std::size_t>(v.as_string(), kActionKindTexts, v.end);
}

}  // namespace

json::Decoded<Action> read_action(const json::Value& v, json::Source source) {
    if (v.kind() == json::Kind::Array) {
        const json::Array& items = v.as_array();
        if (items.empty()) return std::unexpected(json::missing_field(kTag, v.end));
        auto kind = read_kind(items[0]);
        if (!kind) return std::unexpected(std::move(kind.error()));
        // The kind is cut off so that the fields start at index 0: ["pinch_run", 1, 412] leaves
        // [1, 412], matched to base and id in that order.
        json::Value rest = json::Array(items.begin() + 1, items.end());
        // The new array has no place in the text of its own; it takes the original's so that an
        // error about it still points there.
        rest.end = v.end;
        return read_action_variant(*kind, rest, source);
    }
    if (v.kind() != json::Kind::Object)
        return std::unexpected(json::invalid_type(v, "internally tagged enum Action"));

    // The loop runs through all members instead of stopping at the first match, since a later
    // "kind" either replaces the earlier one or is an error.
    const json::Value* tag = nullptr;
    for (const json::Member& m : v.as_object()) {
        if (m.key != kTag) continue;
        // A value keeps the last of a repeated key; a stored text refuses it.
        if (tag && source == json::Source::Text)
            return std::unexpected(json::duplicate_field(kTag, m.key_end));
        tag = &m.value;
    }
    if (!tag) return std::unexpected(json::missing_field(kTag, v.end));
    auto kind = read_kind(*tag);
    if (!kind) return std::unexpected(std::move(kind.error()));
    // The whole object is passed on with its "kind" still in it, which read_record lets by because
    // unknown keys are ignored.
    return read_action_variant(*kind, v, source);
}

json::Decoded<std::vector<Action>> read_actions(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return std::unexpected(std::move(value.error()));
    if (value->kind() != json::Kind::Array)
        return std::unexpected(json::invalid_type(*value, "a sequence"));
    std::vector<Action> out;
    out.reserve(value->as_array().size());
    for (const json::Value& item : value->as_array()) {
        // One bad element refuses the whole list; no partial list is returned.
        auto a = read_action(item, json::Source::Text);
        if (!a) return std::unexpected(std::move(a.error()));
        out.push_back(*a);
    }
    return out;
}

}  // namespace tp

namespace tp::json {

namespace {

Decoded<RunMode> run_mode_named(const std::string& name, Position at) {
    return variant_named<RunMode>(name, kRunModeTexts, at);
}

}  // namespace

Decoded<RunMode> Decode<RunMode>::read(const Value& v) {
    if (v.kind() == Kind::String) return run_mode_named(v.as_string(), v.end);
    if (v.kind() != Kind::Object) return std::unexpected(invalid_type(v, "string or map"));

    // A repeated key counts once, as it does in any argument.
    const Object& members = v.as_object();
    // A member counts only when no later one has its key: {"half":null,"half":null} gives 1,
    // {"half":null,"end":null} gives 2, and an empty object gives 0.
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < members.size() && !later; ++j)
            later = members[j].key == members[i].key;
        if (!later) ++distinct;
    }
    if (distinct != 1) return std::unexpected(invalid_value(v, "map with a single key"));
    // With exactly one distinct key the object cannot be empty, and its last member holds the
    // value that counts.
    const Member& only = members.back();
    auto mode = run_mode_named(only.key, only.key_end);
    if (!mode) return mode;
    // The name is checked before the value, so an unknown name is the error reported even when its
    // value is wrong too. {"end":null} reads the same as "end".
    if (!only.value.is_null()) return std::unexpected(invalid_type(only.value, "unit variant"));
    return mode;
}

}  // namespace tp::json
