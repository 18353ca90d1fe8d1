/*
 * Turns the two teams of a game into JSON text and reads that text back into the same records.
 * Writing builds the value from the inside out: readiness into pitcher, players into a side, two
 * sides into one array. Reading goes the other way, with a table of fields for each record and an
 * error at a lower level handed up through every caller. The writers and readers share no list of
 * keys, so they have to be changed together: a required key that the writer leaves out makes the
 * text unreadable, while an extra written key is ignored.
 */
#include "store/side_json.hpp"

#include <utility>

#include "store/json_fields.hpp"

namespace tp {

using gameday_json::read_into;
using json::Field;
using json::into;
using json::Presence;

// ---- Writing ----------------------------------------------------------------

namespace {

// The length comes from the record's own array type, so what is written follows the record, while
// the readers ask for fixed counts of 8 and 5.
template <std::size_t N>
json::Value numbers(const std::array<double, N>& values) {
    json::Array out;
    out.reserve(N);
    for (double d : values)
        out.emplace_back(d);
    return out;
}

}  // namespace

// The casts to unsigned settle which kind of number goes out, whatever narrow type the record
// keeps the field in.
json::Value readiness_to_json(const Readiness& r) {
    json::Value o = json::Object{};
    o.add("percent", static_cast<unsigned>(r.percent));
    o.add("pitches_7_days", r.pitches_7_days);
    o.add("consecutive_days", static_cast<unsigned>(r.consecutive_days));
    o.add("pitched_today", r.pitched_today);
    o.add("start_available", r.start_available);
    o.add("relief_available", r.relief_available);
    o.add("start_ready_in", static_cast<unsigned>(r.start_ready_in));
    o.add("relief_ready_in", static_cast<unsigned>(r.relief_ready_in));
    return o;
}

// `listed` is the hitter's own position; the one he plays in this game is kept beside him in the
// lineup pair, not in this object.
json::Value hitter_to_json(const Hitter& h) {
    json::Value o = json::Object{};
    o.add("id", h.id);
    o.add("listed", position_text(h.listed));
    o.add("bats", hand_text(h.bats));
    o.add("ratings", numbers(h.ratings));
    o.add("condition", static_cast<unsigned>(h.condition));
    return o;
}

// Readiness stays a nested object under its own key, which is how read_pitcher hands it on whole
// to read_readiness.
json::Value pitcher_to_json(const Pitcher& p) {
    json::Value o = json::Object{};
    o.add("id", p.id);
    o.add("listed", position_text(p.listed));
    o.add("throws", hand_text(p.throws));
    o.add("ratings", numbers(p.ratings));
    o.add("readiness", readiness_to_json(p.readiness));
    return o;
}

json::Value side_to_json(const Side& side) {
    json::Array lineup;
    // Each lineup entry becomes a two-element array, hitter first and position second, with no
    // keys; read_lineup_pair relies on that order.
    for (const LineupEntry& e : side.lineup)
        lineup.emplace_back(json::Array{hitter_to_json(e.hitter), position_text(e.position)});
    json::Array bullpen;
    for (const Pitcher& p : side.bullpen)
        bullpen.push_back(pitcher_to_json(p));
    json::Array bench;
    for (const Hitter& h : side.bench)
        bench.push_back(hitter_to_json(h));

    json::Value o = json::Object{};
    // The three lists are moved into the object, so the locals must not be used after this.
    o.add("lineup", std::move(lineup));
    o.add("starter", pitcher_to_json(side.starter));
    o.add("bullpen", std::move(bullpen));
    o.add("bench", std::move(bench));
    return o;
}

// No key names the teams. Their place in the array is all that tells them apart, so changing the
// order here would swap the teams of games already stored.
std::string sides_json(const std::array<Side, 2>& sides) {
    return json::write(json::Array{side_to_json(sides[0]), side_to_json(sides[1])});
}

// ---- Reading ----------------------------------------------------------------

json::Decoded<Position> read_position(const json::Value& v) {
    auto text = json::decode<std::string>(v);
    if (!text) return std::unexpected(std::move(text.error()));
    auto p = parse_position(*text);
    // The parser sees only the string and knows nothing of where it stood, so the place kept with
    // the value is added to its message here.
    if (!p) return std::unexpected(json::Error{std::move(p.error()), v.end});
    return *p;
}

// Fails in two ways, like read_position: a value that is not a string gives the decoder's error,
// an unknown word gives the parser's.
json::Decoded<Hand> read_hand(const json::Value& v) {
    auto text = json::decode<std::string>(v);
    if (!text) return std::unexpected(std::move(text.error()));
    auto h = parse_hand(*text);
    if (!h) return std::unexpected(json::Error{std::move(h.error()), v.end});
    return *h;
}

json::Decoded<Readiness> read_readiness(const json::Value& v, json::Source source) {
    Readiness r;
    // Each entry ties a key to a member of the local record, which read_record fills in through
    // the table; the record therefore has to be declared before the table.
    const Field fields[] = {
        {"percent", Presence::Required, into(r.percent)},
        {"pitches_7_days", Presence::Required, into(r.pitches_7_days)},
        {"consecutive_days", Presence::Required, into(r.consecutive_days)},
        {"pitched_today", Presence::Required, into(r.pitched_today)},
        {"start_available", Presence::Required, into(r.start_available)},
        {"relief_available", Presence::Required, into(r.relief_available)},
        {"start_ready_in", Presence::Required, into(r.start_ready_in)},
        {"relief_ready_in", Presence::Required, into(r.relief_ready_in)},
    };
    // read_record answers with an error or nothing, so a set result means failure, the reverse of
    // the Decoded results elsewhere. Returning here keeps a half-filled record from getting out.
    if (auto e =
            json::read_record(v, source, "struct Readiness", fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return r;
}

json::Decoded<Hitter> read_hitter(const json::Value& v, json::Source source) {
    Hitter h;
    const Field fields[] = {
        {"id", Presence::Required, into(h.id)},
        {"listed", Presence::Required, read_into(h.listed, read_position)},
        {"bats", Presence::Required, read_into(h.bats, read_hand)},
        {"ratings", Presence::Required,
         read_into(h.ratings,
                   [](const json::Value& x) {
                       // The count and the wording of the error are separate arguments and must be
                       // changed together, along with the ratings array of the record.
                       return gameday_json::read_numbers<8>(x, "an array of length 8");
                   })},
        {"condition", Presence::Required, into(h.condition)},
    };
    if (auto e = json::read_record(v, source, "struct Hitter", fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return h;
}

json::Decoded<Pitcher> read_pitcher(const json::Value& v, json::Source source) {
    Pitcher p;
    const Field fields[] = {
        {"id", Presence::Required, into(p.id)},
        {"listed", Presence::Required, read_into(p.listed, read_position)},
        {"throws", Presence::Required, read_into(p.throws, read_hand)},
        {"ratings", Presence::Required,
         read_into(p.ratings,
                   [](const json::Value& x) {
                       // A pitcher has five ratings where a hitter has eight, so the two records
                       // cannot be read in place of each other.
                       return gameday_json::read_numbers<5>(x, "an array of length 5");
                   })},
        {"readiness", Presence::Required,
         read_into(p.readiness,
                   [source](const json::Value& x) { return read_readiness(x, source); })},
    };
    if (auto e = json::read_record(v, source, "struct Pitcher", fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return p;
}

namespace {

// Shared by the wrong-kind and the wrong-length error, so both describe the same expected shape.
constexpr std::string_view kPairShape = "a tuple of size 2";

json::Decoded<LineupEntry> read_lineup_pair(const json::Value& v, json::Source source) {
    if (v.kind() != json::Kind::Array) return std::unexpected(json::invalid_type(v, kPairShape));
    const json::Array& items = v.as_array();
    // Has to come before items[0] and items[1] are touched: an array holding only a hitter is
    // refused with length 1 instead of being read past its end.
    if (items.size() != 2)
        return std::unexpected(json::invalid_length(items.size(), kPairShape, v.end));
    auto hitter = read_hitter(items[0], source);
    if (!hitter) return std::unexpected(std::move(hitter.error()));
    auto position = read_position(items[1]);
    if (!position) return std::unexpected(std::move(position.error()));
    return LineupEntry{std::move(*hitter), *position};
}

// A JSON array of records, each read by `read`.
template <class T, class Read>
json::Decoded<std::vector<T>> read_list(const json::Value& v, Read read) {
    // Any length is accepted, and an empty array gives an empty vector.
    if (v.kind() != json::Kind::Array) return std::unexpected(json::invalid_type(v, "a sequence"));
    std::vector<T> out;
    out.reserve(v.as_array().size());
    for (const json::Value& item : v.as_array()) {
        auto r = read(item);
        // The first bad item ends the reading, and the items read before it are dropped with the
        // vector.
        if (!r) return std::unexpected(std::move(r.error()));
        out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace

json::Decoded<Side> read_side(const json::Value& v, json::Source source) {
    Side side;
    const Field fields[] = {
        {"lineup", Presence::Required,
         read_into(side.lineup,
                   [source](const json::Value& x) {
                       // The outer lambda receives the whole array and the inner one each pair in
                       // it; both carry `source` down to the hitter's record.
                       return read_list<LineupEntry>(x, [source](const json::Value& y) {
                           return read_lineup_pair(y, source);
                       });
                   })},
        {"starter", Presence::Required,
         read_into(side.starter,
                   [source](const json::Value& x) { return read_pitcher(x, source); })},
        {"bullpen", Presence::Required,
         read_into(side.bullpen,
                   [source](const json::Value& x) {
                       return read_list<Pitcher>(
                           x, [source](const json::Value& y) { return read_pitcher(y, source); });
                   })},
        {"bench", Presence::Required,
         read_into(side.bench,
                   [source](const json::Value& x) {
                       return read_list<Hitter>(
                           x, [source](const json::Value& y) { return read_hitter(y, source); });
                   })},
    };
    if (auto e = json::read_record(v, source, "struct Side", fields, json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*e));
    return side;
}

// The outermost value is an array, not a record, so its kind and length are checked by hand before
// the field tables take over.
json::Decoded<std::array<Side, 2>> read_sides(std::string_view text) {
    constexpr std::string_view kShape = "an array of length 2";
    auto value = json::parse(text);
    if (!value) return std::unexpected(std::move(value.error()));
    if (value->kind() != json::Kind::Array)
        return std::unexpected(json::invalid_type(*value, kShape));
    // Refers into `value`, which has to stay alive until both sides are read.
    const json::Array& items = value->as_array();
    if (items.size() != 2)
        return std::unexpected(json::invalid_length(items.size(), kShape, value->end));
    std::array<Side, 2> sides;
    for (std::size_t i = 0; i < 2; ++i) {
        // Source::Text is passed down to each nested record, so a repeated key is refused at any
        // depth, not just in the side itself.
        auto side = read_side(items[i], json::Source::Text);
        if (!side) return std::unexpected(std::move(side.error()));
        sides[i] = std::move(*side);
    }
    return sides;
}

}  // namespace tp
