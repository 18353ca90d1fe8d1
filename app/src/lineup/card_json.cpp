/*
 * Turns parsed JSON into positions, slots, depth entries and cards, and writes slots, charts and
 * cards back as objects. The Decode readers at the end each list a record's keys with the member
 * each one fills, and read_record walks that list. Positions take a path of their own through
 * position_into, because they may come as a text or as a map with one key.
 */
#include "lineup/card_json.hpp"

#include <utility>

namespace tp {

using json::Field;
using json::into;
using json::Presence;

namespace {

// Callers pass as `at` the end of the string or key the text was taken from.
json::Decoded<Position> position_named(const std::string& text, json::Position at) {
    return json::variant_named<Position>(text, kPositionTexts, at);
}

// A card comes from the interface, never from a file, but a key written twice
// is still refused: which of the two the player meant is anybody's guess.
constexpr json::Source kCardSource = json::Source::Text;

// The returned function keeps a reference to `target`, so it must run while the record being
// filled is alive. On a bad position the target stays as it was.
std::function<std::optional<json::Error>(const json::Value&)> position_into(Position& target) {
    return [&target](const json::Value& v) -> std::optional<json::Error> {
        auto p = deserialize_field_position(v);
        if (!p) return std::move(p.error());
        target = *p;
        return std::nullopt;
    };
}

}  // namespace

json::Decoded<Position> deserialize_field_position(const json::Value& v) {
    if (v.kind() == json::Kind::String) return position_named(v.as_string(), v.end);
    if (v.kind() != json::Kind::Object)
        return std::unexpected(json::invalid_type(v, "string or map"));
    const json::Object& members = v.as_object();
    // An empty object and one with two positions are both refused here, which also makes front()
    // below valid.
    if (members.size() != 1)
        return std::unexpected(json::invalid_value(v, "map with a single key"));
    const json::Member& only = members.front();
    auto position = position_named(only.key, only.key_end);
    // The key is judged before its value, so an unknown position is reported even when the value
    // is wrong too.
    if (!position) return position;
    if (!only.value.is_null())
        return std::unexpected(json::invalid_type(only.value, "unit variant"));
    return position;
}

json::Decoded<std::vector<Slot>> slots_from_json(const json::Value& v) {
    return json::decode<std::vector<Slot>>(v);
}

json::Value slot_json(const Slot& slot) {
    json::Value o = json::Object{};
    o.add("player_id", slot.player_id);
    o.add("position", position_text(slot.position));
    return o;
}

json::Value depth_chart_json(std::span<const Depth> depth) {
    json::Array out;
    out.reserve(depth.size());
    for (const Depth& d : depth) {
        json::Value o = json::Object{};
        o.add("position", position_text(d.position));
        o.add("backup", d.backup);
        // The rest line is widened from its small integer type, so that it is written as a plain
        // number.
        o.add("rest_below", static_cast<unsigned>(d.rest_below));
        out.push_back(std::move(o));
    }
    return out;
}

json::Value card_json(const Card& card) {
    json::Array order;
    order.reserve(card.order.size());
    for (const Slot& s : card.order)
        order.push_back(slot_json(s));
    json::Array rotation(card.rotation.begin(), card.rotation.end());
    json::Value o = json::Object{};
    o.add("order", std::move(order));
    o.add("rotation", std::move(rotation));
    o.add("closer", card.closer);
    o.add("setup", card.setup);
    o.add("depth", depth_chart_json(card.depth));
    return o;
}

}  // namespace tp

namespace tp::json {

Decoded<Slot> Decode<Slot>::read(const Value& v) {
    Slot s;
    // The fields point into the local record, which is handed back only when read_record reports
    // no error, so a half-filled one never gets out.
    const Field fields[] = {
        {"player_id", Presence::Required, into(s.player_id)},
        {"position", Presence::Required, position_into(s.position)},
    };
    if (auto e = read_record(v, kCardSource, "struct Slot", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return s;
}

Decoded<Depth> Decode<Depth>::read(const Value& v) {
    Depth d;
    const Field fields[] = {
        {"position", Presence::Required, position_into(d.position)},
        {"backup", Presence::Optional, into(d.backup)},
        {"rest_below", Presence::Required, into(d.rest_below)},
    };
    if (auto e = read_record(v, kCardSource, "struct Depth", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return d;
}

Decoded<Card> Decode<Card>::read(const Value& v) {
    Card c;
    // A card whose depth list ends up empty is still complete: check_card then builds the chart
    // itself.
    const Field fields[] = {
        {"order", Presence::Required, into(c.order)},
        {"rotation", Presence::Required, into(c.rotation)},
        {"closer", Presence::Optional, into(c.closer)},
        {"setup", Presence::Defaulted, into(c.setup)},
        {"depth", Presence::Defaulted, into(c.depth)},
    };
    if (auto e = read_record(v, kCardSource, "struct Card", fields, UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return c;
}

}  // namespace tp::json
