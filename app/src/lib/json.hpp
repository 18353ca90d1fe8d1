// JSON for the back end: the value type that command arguments, answers and
// our JSON files pass through, the reader that turns text into values (with
// the line and column where each value ends), the typed decoding that gives
// the player the same refusal texts everywhere, and the writer (compact for
// answers, pretty for files). The tokenizer underneath is nlohmann's; the
// messages and the decoding rules are ours. It knows nothing of game records:
// each area decodes its own types with the helpers here.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tp::json {

// Where a value read from text ends (its last byte), 1-based. Line 0 means
// the value was built in code.
struct Position {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

class Value;
struct Member;

// A text already in the compact form, copied as it is into an answer: a long
// list is written row by row instead of being held as values first.
struct Written {
    std::string text;
    friend bool operator==(const Written&, const Written&) = default;
};
using Array = std::vector<Value>;
using Object = std::vector<Member>;

enum class Kind : std::uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object, Written };

// A JSON value. Integers written without fraction or exponent stay integers
// (Int for the signed 64-bit range, Uint above it), so 1 and 1.0 differ.
// Objects keep their members in order, repeats included when read from text.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(std::int64_t{i}) {}
    Value(unsigned i) : data_(std::int64_t{i}) {}
    Value(long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) { set_unsigned(i); }
    Value(unsigned long long i) { set_unsigned(i); }
    Value(double d) : data_(d) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}
    Value(Written w) : data_(std::move(w)) {}
    template <class T>
    Value(const std::optional<T>& o) {
        if (o) *this = Value(*o);
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_integer() const { return kind() == Kind::Int || kind() == Kind::Uint; }
    bool is_number() const { return is_integer() || kind() == Kind::Double; }

    // Accessors; each requires the matching kind.
    bool as_bool() const;
    std::int64_t as_int() const;
    std::uint64_t as_uint() const;
    double as_double() const;  // any number
    const std::string& as_string() const;
    const Array& as_array() const;
    Array& as_array();
    const Object& as_object() const;
    Object& as_object();
    const std::string& as_written() const;

    // The last member with this key (a repeated key keeps its last value),
    // or null when this is not an object or has no such member.
    const Value* find(std::string_view key) const;
    // Appends a member to an object (a null value becomes an empty object).
    Value& add(std::string key, Value value);

    Position end;  // set by the reader

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

  private:
    void set_unsigned(std::uint64_t u);
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array,
                 Object, Written>
        data_;
};

struct Member {
    std::string key;
    Value value;
    Position key_end;  // the key's closing quote, when read from text

    friend bool operator==(const Member& a, const Member& b) {
        return a.key == b.key && a.value == b.value;
    }
};

// A refusal of the reader or of a decoder. `message` alone is what command
// arguments show; `text()` adds " at line {} column {}" when the fault has a
// place in a text.
struct Error {
    std::string message;
    Position at;

    std::string text() const;
};

template <class T>
using Decoded = std::expected<T, Error>;

// Reads one JSON value; only white space may surround it. Nesting deeper
// than 128 levels is refused rather than risking the stack.
Decoded<Value> parse(std::string_view text);

// Compact form for answers: no blanks, keys in their order.
std::string write(const Value& v);
// The form of our files: two blanks a level, ": " after keys, a final line feed.
std::string write_pretty(const Value& v);
// Shortest text that reads back as the same double; integral values get ".0".
std::string format_double(double d);

// Writes the compact form straight into a text, as `write` would write the
// same values: the caller opens and closes arrays and objects and names each
// member's key before its value; commas go where they belong.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    Writer& begin_array() { return open('['); }
    Writer& end_array() { return close(']'); }
    Writer& begin_object() { return open('{'); }
    Writer& end_object() { return close('}'); }
    Writer& key(std::string_view key);

    Writer& value(std::int64_t i);
    Writer& value(std::uint64_t u);
    Writer& value(std::int32_t i) { return value(std::int64_t{i}); }
    Writer& value(std::uint32_t u) { return value(std::uint64_t{u}); }
    Writer& value(double d);
    Writer& value(std::string_view s);
    Writer& value(const char* s) { return value(std::string_view(s)); }
    Writer& value(const std::string& s) { return value(std::string_view(s)); }
    Writer& value(bool b);
    Writer& null();
    // A value already written, as `write` gives it.
    Writer& written(std::string_view text);

    // key(k).value(v) in one.
    template <class T>
    Writer& member(std::string_view k, const T& v) {
        return key(k).value(v);
    }

  private:
    void separate() {
        if (after_value_) out_ += ',';
    }
    Writer& open(char c) {
        separate();
        out_ += c;
        after_value_ = false;
        return *this;
    }
    Writer& close(char c) {
        out_ += c;
        after_value_ = true;
        return *this;
    }
    Writer& done() {
        after_value_ = true;
        return *this;
    }

    std::string& out_;
    bool after_value_ = false;
};

// ---- Refusal texts --------------------------------------------------------

// How a found value is described: "integer `5`", "string \"x\"", "null", ...
std::string describe(const Value& v);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`"
std::string one_of(std::span<const std::string_view> names);

Error invalid_type(const Value& found, std::string_view expected);
Error invalid_value(const Value& found, std::string_view expected);
Error invalid_length(std::size_t length, std::string_view expected, Position at);
Error missing_field(std::string_view field, Position at);
Error duplicate_field(std::string_view field, Position at);
Error unknown_field(std::string_view field, std::span<const std::string_view> expected,
                    Position at);
Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected,
                      Position at);

// The enumerator named `name`, its value being the name's index in `texts`;
// an unknown name is refused with the names it could have been.
template <class E>
std::expected<E, Error> variant_named(std::string_view name,
                                      std::span<const std::string_view> texts, Position at) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == name) return static_cast<E>(i);
    return std::unexpected(unknown_variant(name, texts, at));
}

// ---- Typed decoding -------------------------------------------------------

// Decode<T>::read(value) turns a value into T or refuses it. Areas add
// specialisations for their own records.
template <class T>
struct Decode;

template <>
struct Decode<bool> {
    static Decoded<bool> read(const Value& v);
};
template <>
struct Decode<std::int64_t> {
    static Decoded<std::int64_t> read(const Value& v);
};
template <>
struct Decode<std::int32_t> {
    static Decoded<std::int32_t> read(const Value& v);
};
template <>
struct Decode<std::uint64_t> {
    static Decoded<std::uint64_t> read(const Value& v);
};
template <>
struct Decode<std::uint32_t> {
    static Decoded<std::uint32_t> read(const Value& v);
};
template <>
struct Decode<std::uint8_t> {
    static Decoded<std::uint8_t> read(const Value& v);
};
template <>
struct Decode<double> {
    static Decoded<double> read(const Value& v);
};
template <>
struct Decode<std::string> {
    static Decoded<std::string> read(const Value& v);
};
template <>
struct Decode<Value> {
    static Decoded<Value> read(const Value& v) { return v; }
};
template <class T>
struct Decode<std::optional<T>> {
    static Decoded<std::optional<T>> read(const Value& v) {
        if (v.is_null()) return std::optional<T>{};
        auto r = Decode<T>::read(v);
        if (!r) return std::unexpected(std::move(r.error()));
        return std::optional<T>(std::move(*r));
    }
};
template <class T>
struct Decode<std::vector<T>> {
    static Decoded<std::vector<T>> read(const Value& v) {
        if (v.kind() != Kind::Array) return std::unexpected(invalid_type(v, "a sequence"));
        std::vector<T> out;
        out.reserve(v.as_array().size());
        for (const Value& e : v.as_array()) {
            auto r = Decode<T>::read(e);
            if (!r) return std::unexpected(std::move(r.error()));
            out.push_back(std::move(*r));
        }
        return out;
    }
};

template <class T>
Decoded<T> decode(const Value& v) {
    return Decode<T>::read(v);
}

// Where a record's value came from. A value (a command argument) visits its
// keys in ascending byte order and a repeated key keeps its last value; a
// text (one of our files) visits keys as written and refuses a repeat.
enum class Source : std::uint8_t { Value, Text };

// What a record does with keys it does not know.
enum class UnknownKeys : std::uint8_t { Ignore, Refuse };

enum class Presence : std::uint8_t {
    Required,   // missing key or element: refused
    Optional,   // missing key: left as it was; missing array element: refused
    Defaulted,  // missing key or element: left as it was
};

struct Field {
    std::string_view name;
    Presence presence;
    // Reads the field's value into the caller's record.
    std::function<std::optional<Error>(const Value&)> read;
};

// Reads a record given as an object, or as an array holding the fields in
// declaration order. `record` names it in messages ("struct Program").
// Values are read as their keys are visited; missing fields are checked
// afterwards in declaration order.
std::optional<Error> read_record(const Value& v, Source source, std::string_view record,
                                 std::span<const Field> fields, UnknownKeys unknown);

// A field reader that decodes into `target` with Decode<T>.
template <class T>
std::function<std::optional<Error>(const Value&)> into(T& target) {
    return [&target](const Value& v) -> std::optional<Error> {
        auto r = Decode<T>::read(v);
        if (!r) return std::move(r.error());
        target = std::move(*r);
        return std::nullopt;
    };
}

}  // namespace tp::json
