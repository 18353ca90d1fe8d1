#include "results/plays_json.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "store/json_fields.hpp"
#include "store/side_json.hpp"
#include "world/roster.hpp"

namespace tp {

using gameday_json::read_into;
using json::Field;
using json::into;
using json::Presence;

json::Value play_to_json(const PlayEvent& play) {
    json::Array moves;
    for (const RunnerMove& m : play.moves) {
        json::Value move = json::Object{};
        move.add("player", m.player);
        move.add("from", static_cast<unsigned>(m.from));
        move.add("to", static_cast<unsigned>(m.to));
        moves.push_back(std::move(move));
    }
    json::Value o = json::Object{};
    o.add("inning", static_cast<unsigned>(play.inning));
    o.add("top", play.top);
    o.add("batter", play.batter);
    o.add("pitcher", play.pitcher);
    o.add("event", play_kind_text(play.event));
    o.add("outs", static_cast<unsigned>(play.outs));
    o.add("runs", static_cast<unsigned>(play.runs));
    o.add("bases", static_cast<unsigned>(play.bases));
    o.add("pitches", static_cast<unsigned>(play.pitches));
    position_field_json(o, "zone", play.zone);
    o.add("moves", std::move(moves));
    return o;
}

json::Value plays_to_json(std::span<const PlayEvent> plays) {
    json::Array out;
    out.reserve(plays.size());
    for (const PlayEvent& p : plays)
        out.push_back(play_to_json(p));
    return out;
}

std::string plays_json(std::span<const PlayEvent> plays) {
    return json::write(plays_to_json(plays));
}

namespace {

json::Decoded<PlayKind> read_event(const json::Value& v) {
    auto name = json::decode<std::string>(v);
    if (!name) return std::unexpected(std::move(name.error()));
    return json::variant_named<PlayKind>(*name, kPlayKindTexts, v.end);
}

// A small number with a meaning past its width (a base, a bases mask), so
// that nobody downstream indexes past the diamond with a damaged text.
auto up_to(std::uint8_t most, std::string_view expected) {
    return [most, expected](const json::Value& v) -> json::Decoded<std::uint8_t> {
        auto n = json::decode<std::uint8_t>(v);
        if (!n) return n;
        if (*n > most) return std::unexpected(json::invalid_value(v, expected));
        return n;
    };
}

json::Decoded<std::optional<Position>> read_zone(const json::Value& v) {
    if (v.is_null()) return std::optional<Position>{};
    auto p = read_position(v);
    if (!p) return std::unexpected(std::move(p.error()));
    return std::optional<Position>(*p);
}

json::Decoded<RunnerMove> read_move(const json::Value& v) {
    RunnerMove m;
    const Field fields[] = {
        {"player", Presence::Required, into(m.player)},
        {"from", Presence::Required, read_into(m.from, up_to(3, "a base from 0 to 3"))},
        {"to", Presence::Required, read_into(m.to, up_to(4, "a base from 0 to 4"))},
    };
    if (auto e = json::read_record(v, json::Source::Text, "struct Move", fields,
                                   json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return m;
}

json::Decoded<RunnerMoves> read_moves(const json::Value& v) {
    if (v.kind() != json::Kind::Array) return std::unexpected(json::invalid_type(v, "a sequence"));
    const json::Array& items = v.as_array();
    if (items.size() > RunnerMoves::capacity())
        return std::unexpected(json::invalid_length(items.size(), "at most 4 moves", v.end));
    RunnerMoves moves;
    for (const json::Value& item : items) {
        auto m = read_move(item);
        if (!m) return std::unexpected(std::move(m.error()));
        moves.push_back(*m);
    }
    return moves;
}

json::Decoded<PlayEvent> read_play(const json::Value& v) {
    PlayEvent p;
    const Field fields[] = {
        {"inning", Presence::Required, into(p.inning)},
        {"top", Presence::Required, into(p.top)},
        {"batter", Presence::Required, into(p.batter)},
        {"pitcher", Presence::Required, into(p.pitcher)},
        {"event", Presence::Required, read_into(p.event, read_event)},
        {"outs", Presence::Required, into(p.outs)},
        {"runs", Presence::Required, into(p.runs)},
        {"bases", Presence::Required, read_into(p.bases, up_to(7, "a bases mask from 0 to 7"))},
        {"pitches", Presence::Required, into(p.pitches)},
        {"zone", Presence::Required, read_into(p.zone, read_zone)},
        {"moves", Presence::Required, read_into(p.moves, read_moves)},
    };
    if (auto e = json::read_record(v, json::Source::Text, "struct PlayEvent", fields,
                                   json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return p;
}

}  // namespace

json::Decoded<std::vector<PlayEvent>> read_plays(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return std::unexpected(std::move(value.error()));
    if (value->kind() != json::Kind::Array)
        return std::unexpected(json::invalid_type(*value, "a sequence"));
    std::vector<PlayEvent> out;
    out.reserve(value->as_array().size());
    for (const json::Value& item : value->as_array()) {
        auto p = read_play(item);
        if (!p) return std::unexpected(std::move(p.error()));
        out.push_back(*p);
    }
    return out;
}

}  // namespace tp
