/*
 * Writes recorded plays as JSON in two shapes and reads one of them back. play_to_json builds an
 * object with named keys and plays_to_json gathers those objects, while plays_json writes the
 * compact text where a field is known by its place alone. read_plays takes only that compact text:
 * it hands each item to read_play, which runs one small reader per field and stops at the first
 * error. The functions share no state, but the field order in plays_json and in read_play is one
 * format and has to change in both together.
 */
#include "results/plays_json.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "store/json_fields.hpp"
#include "store/side_json.hpp"
#include "world/roster.hpp"

namespace tp {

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
    json::Array out;
    out.reserve(plays.size());
    for (const PlayEvent& p : plays) {
        json::Array moves;
        // Moves lie flat, three numbers each, so a runner 57 going from first to third adds 57, 1,
        // 3. read_moves cuts the list back into threes.
        moves.reserve(p.moves.size() * 3);
        for (const RunnerMove& m : p.moves) {
            moves.push_back(m.player);
            moves.push_back(static_cast<unsigned>(m.from));
            moves.push_back(static_cast<unsigned>(m.to));
        }
        // The order here is the format itself, since read_play takes each value by index. A field
        // moved or added makes texts already kept in a save unreadable or, where two neighbours
        // have the same type, silently swapped. The half is written as 1 or 0 because read_half
        // takes numbers, and a play without a zone still writes null so that the moves stay in the
        // last place.
        out.push_back(json::Array{
            static_cast<unsigned>(p.inning), p.top ? 1 : 0, p.batter, p.pitcher,
            play_kind_text(p.event), static_cast<unsigned>(p.outs), static_cast<unsigned>(p.runs),
            static_cast<unsigned>(p.bases), static_cast<unsigned>(p.pitches),
            p.zone ? json::Value(position_text(*p.zone)) : json::Value(), std::move(moves)});
    }
    return json::write(json::Value(std::move(out)));
}

namespace {

// The event is kept as its word, so a kept text doesn't depend on the numeric values of PlayKind,
// but it does depend on the words in kPlayKindTexts staying as they are.
json::Decoded<PlayKind> read_event(const json::Value& v) {
    auto name = json::decode<std::string>(v);
    if (!name) return std::unexpected(std::move(name.error()));
    return json::variant_named<PlayKind>(*name, kPlayKindTexts, v.end);
}

// A small number with a meaning past its width (a base, a bases mask), so
// that nobody downstream indexes past the diamond with a damaged text.
auto up_to(std::uint8_t most, std::string_view expected) {
    // The limit is inclusive: up_to(3, ...) takes 3 and refuses 4. The returned reader holds only
    // a view of the expected text, so that text must outlive it; the callers here pass string
    // literals.
    return [most, expected](const json::Value& v) -> json::Decoded<std::uint8_t> {
        auto n = json::decode<std::uint8_t>(v);
        if (!n) return n;
        if (*n > most) return std::unexpected(json::invalid_value(v, expected));
        return n;
    };
}

// Two layers of absence: an outer error means the value could not be read, an inner empty optional
// means the play has no zone, which is valid.
json::Decoded<std::optional<Position>> read_zone(const json::Value& v) {
    if (v.is_null()) return std::optional<Position>{};
    auto p = read_position(v);
    if (!p) return std::unexpected(std::move(p.error()));
    return std::optional<Position>(*p);
}

// The moves as one flat list, three numbers a move.
json::Decoded<RunnerMoves> read_moves(const json::Value& v) {
    if (v.kind() != json::Kind::Array) return std::unexpected(json::invalid_type(v, "a sequence"));
    const json::Array& items = v.as_array();
    // This has to come before the loop, which reads items[i + 1] and items[i + 2] without a check
    // of its own. Six items are two moves, seven are an error.
    if (items.size() % 3 != 0)
        return std::unexpected(json::invalid_length(items.size(), "three numbers a move", v.end));
    // Checked before anything is stored, because RunnerMoves has a fixed capacity. With the four
    // moves the message names, 12 items pass and 15 are refused as 5 moves.
    if (items.size() > 3 * RunnerMoves::capacity())
        return std::unexpected(json::invalid_length(items.size() / 3, "at most 4 moves", v.end));
    RunnerMoves moves;
    for (std::size_t i = 0; i < items.size(); i += 3) {
        RunnerMove m;
        auto player = json::decode<std::int64_t>(items[i]);
        if (!player) return std::unexpected(std::move(player.error()));
        // The start of a move stops at 3 while its end goes to 4, since scoring can end a move but
        // not begin one.
        auto from = up_to(3, "a base from 0 to 3")(items[i + 1]);
        if (!from) return std::unexpected(std::move(from.error()));
        auto to = up_to(4, "a base from 0 to 4")(items[i + 2]);
        if (!to) return std::unexpected(std::move(to.error()));
        moves.push_back({*player, *from, *to});
    }
    return moves;
}

// A value read into its place of the play, or the first error.
template <class T, class Read>
bool read_at(const json::Value& v, T& into_place, Read read, std::optional<json::Error>& error) {
    auto r = read(v);
    // On failure the target keeps the value it had, the error is handed out through the parameter,
    // and the false result ends the && chain in read_play.
    if (!r) {
        error = std::move(r.error());
        return false;
    }
    into_place = std::move(*r);
    return true;
}

// Wraps the decode template in a callable object, so that read_at can take it in the same way as
// the readers made by up_to.
template <class T>
auto plain() {
    return [](const json::Value& v) { return json::decode<T>(v); };
}

json::Decoded<bool> read_half(const json::Value& v) {
    auto n = up_to(1, "1 for the top of an inning or 0")(v);
    if (!n) return std::unexpected(std::move(n.error()));
    return *n == 1;
}

// Must equal the number of values plays_json writes for a play. The size is compared with it
// before any f[i] is touched, and the two error texts in read_play repeat the number by hand.
constexpr std::size_t kPlayFields = 11;

json::Decoded<PlayEvent> read_play(const json::Value& v) {
    if (v.kind() != json::Kind::Array)
        return std::unexpected(json::invalid_type(v, "a play of 11 fields"));
    const json::Array& f = v.as_array();
    if (f.size() != kPlayFields)
        return std::unexpected(json::invalid_length(f.size(), "a play of 11 fields", v.end));
    PlayEvent p;
    std::optional<json::Error> error;
    // && runs from left to right and stops at the first false, so the error reported is that of
    // the earliest bad field and no later reader can overwrite it.
    const bool read = read_at(f[0], p.inning, plain<std::uint8_t>(), error) &&
                      read_at(f[1], p.top, read_half, error) &&
                      read_at(f[2], p.batter, plain<std::int64_t>(), error) &&
                      read_at(f[3], p.pitcher, plain<std::int64_t>(), error) &&
                      read_at(f[4], p.event, read_event, error) &&
                      read_at(f[5], p.outs, plain<std::uint8_t>(), error) &&
                      read_at(f[6], p.runs, plain<std::uint8_t>(), error) &&
                      read_at(f[7], p.bases, up_to(7, "a bases mask from 0 to 7"), error) &&
                      read_at(f[8], p.pitches, plain<std::uint8_t>(), error) &&
                      read_at(f[9], p.zone, read_zone, error) &&
                      read_at(f[10], p.moves, read_moves, error);
    // The error is set whenever the chain is false, because read_at fills it before it returns
    // false.
    if (!read) return std::unexpected(std::move(*error));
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
        // One bad play rejects the whole text; the plays read so far are dropped, so a caller
        // never gets a shortened list as if it were complete.
        if (!p) return std::unexpected(std::move(p.error()));
        out.push_back(*p);
    }
    return out;
}

}  // namespace tp
