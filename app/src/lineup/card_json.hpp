// The JSON forms of a lineup card: reading a card, a batting order or a
// fielding position out of a command's arguments (each record as an object
// with its keys or as an array of its values in key order), and writing a card
// and a depth chart into an answer. Which cards are good is the card check's
// business; these readers only refuse what is not a card at all.
#pragma once

#include <span>
#include <vector>

#include "engine/types.hpp"
#include "lib/json.hpp"
#include "lineup/cards.hpp"

namespace tp {

// One of the eleven position texts, or the enumeration form {"CF": null}.
// Every position reads here; which ones a card may use is checked later.
json::Decoded<Position> deserialize_field_position(const json::Value& v);

// A batting order: an array of slots, read first to last; the first bad slot
// ends the read.
json::Decoded<std::vector<Slot>> slots_from_json(const json::Value& v);

json::Value slot_json(const Slot& slot);
// Entries in the order given: position, backup (or null), rest line.
json::Value depth_chart_json(std::span<const Depth> depth);
json::Value card_json(const Card& card);

}  // namespace tp

namespace tp::json {

template <>
struct Decode<Slot> {
    static Decoded<Slot> read(const Value& v);
};
template <>
struct Decode<Depth> {
    static Decoded<Depth> read(const Value& v);
};
template <>
struct Decode<Card> {
    static Decoded<Card> read(const Value& v);
};

}  // namespace tp::json
