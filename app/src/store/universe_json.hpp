// The JSON form of universes: decoding a Universe (and its naming, conferences
// and programs) from command arguments and from universe.json, the JSON
// answers of a naming and of a whole universe, and the built-in universe and
// real-world naming, whose metadata are embedded JSON texts. Reading checks
// shape and type only; the universe rules are validate_universe's.
#pragma once

#include <string>
#include <string_view>

#include "engine/universe/universe.hpp"
#include "lib/json.hpp"

namespace tp {

// A naming starts from the default and takes each text given. From a text
// (universe.json) keys are read as written and a repeat is refused.
json::Decoded<Naming> read_naming(const json::Value& v, json::Source source);

// universe.json: the name and the naming.
struct UniverseMeta {
    std::string name;
    Naming naming;
};
// The error's text() carries the line and column of the fault.
json::Decoded<UniverseMeta> read_universe_meta(std::string_view text);

// Compact answers: the 13 keys in order; the universe with its lists.
json::Value serialize_naming(const Naming& naming);
json::Value serialize_universe(const Universe& universe);

// The built-in "Fictional D1", read and checked afresh on each call.
Universe default_universe();
// The naming object of the embedded "Dire Divar 2027" metadata.
json::Value real_world_naming();

inline constexpr std::string_view kRealWorldUniverseName = "Dire Divar 2027";

}  // namespace tp

namespace tp::json {

template <>
struct Decode<Naming> {
    static Decoded<Naming> read(const Value& v) { return read_naming(v, Source::Value); }
};
template <>
struct Decode<Conference> {
    static Decoded<Conference> read(const Value& v);
};
template <>
struct Decode<Program> {
    static Decoded<Program> read(const Value& v);
};
template <>
struct Decode<Universe> {
    static Decoded<Universe> read(const Value& v);
};

}  // namespace tp::json
