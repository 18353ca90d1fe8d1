// The JSON reader, writer and decoding rules. nlohmann's SAX parser does the
// tokenizing; an iterator that remembers how far it was read gives every value
// the place in the text where it ends.
#include "lib/json.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/check.hpp"
#include "engine/json_text.hpp"
#include "lib/quoted.hpp"

namespace tp::json {

// ---- Value ----------------------------------------------------------------

void Value::set_unsigned(std::uint64_t u) {
    // Anything that fits a signed 64-bit integer is stored as one, so Kind::Uint holds just the
    // values above 9223372036854775807 when set here. A 5 set as unsigned is read back with
    // as_int, and as_uint would fail its check on it.
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        data_ = static_cast<std::int64_t>(u);
    else
        data_ = u;
}

bool Value::as_bool() const {
    TP_CHECK(kind() == Kind::Bool, "json value is not a boolean");
    return std::get<bool>(data_);
}

std::int64_t Value::as_int() const {
    TP_CHECK(kind() == Kind::Int, "json value is not a signed integer");
    return std::get<std::int64_t>(data_);
}

std::uint64_t Value::as_uint() const {
    TP_CHECK(kind() == Kind::Uint, "json value is not a large integer");
    return std::get<std::uint64_t>(data_);
}

// Takes all three numeric kinds, unlike the integer accessors, which demand their exact kind.
// Integers beyond 2^53 can lose their last digits: 9007199254740993 comes back as
// 9007199254740992.
double Value::as_double() const {
    switch (kind()) {
        case Kind::Int:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Kind::Uint:
            return static_cast<double>(std::get<std::uint64_t>(data_));
        case Kind::Double:
            return std::get<double>(data_);
        default:
            break;
    }
    TP_CHECK(false, "json value is not a number");
    return 0;
}

const std::string& Value::as_string() const {
    TP_CHECK(kind() == Kind::String, "json value is not a string");
    return std::get<std::string>(data_);
}

const Array& Value::as_array() const {
    TP_CHECK(kind() == Kind::Array, "json value is not an array");
    return std::get<Array>(data_);
}

Array& Value::as_array() {
    TP_CHECK(kind() == Kind::Array, "json value is not an array");
    return std::get<Array>(data_);
}

const Object& Value::as_object() const {
    TP_CHECK(kind() == Kind::Object, "json value is not an object");
    return std::get<Object>(data_);
}

Object& Value::as_object() {
    TP_CHECK(kind() == Kind::Object, "json value is not an object");
    return std::get<Object>(data_);
}

const std::string& Value::as_written() const {
    TP_CHECK(kind() == Kind::Written, "json value is not a written text");
    return std::get<Written>(data_).text;
}

// Searches from the back, so of repeated keys the last written wins: in {"a":1,"a":2} the key a
// finds 2. A value that is not an object answers nullptr just like an absent key, while a key
// whose value is null answers a pointer to that null.
const Value* Value::find(std::string_view key) const {
    if (kind() != Kind::Object) return nullptr;
    const Object& o = std::get<Object>(data_);
    for (auto it = o.rbegin(); it != o.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

// A null value turns into an object on its first add; another kind that is not an object fails the
// check in as_object. The key is appended without a search, so adding it twice stores both members
// and find then answers the newer one.
Value& Value::add(std::string key, Value value) {
    if (is_null()) data_ = Object{};
    Object& o = as_object();
    o.push_back(Member{std::move(key), std::move(value), {}});
    return o.back().value;
}

std::string Error::text() const {
    if (at.line == 0) return message;
    return fmt::format("{} at line {} column {}", message, at.line, at.column);
}

// ---- Reader ---------------------------------------------------------------

namespace {

// How many containers may be open at once. It also bounds how deep write_value recurses on a value
// that came from the parser.
constexpr std::size_t kMaxDepth = 128;

// A byte iterator that records the furthest byte handed to the tokenizer, so
// the builder knows how much of the text each event has consumed.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* p, const char** furthest) : p_(p), furthest_(furthest) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        ++p_;
        // Copies share the one furthest pointer, and it only moves forward, so an older copy
        // stepping again cannot take the count back. The end iterator carries a null pointer and
        // records nothing.
        if (furthest_ && p_ > *furthest_) *furthest_ = p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        // Only the place counts, so the end iterator matches although it has no furthest pointer.
        return a.p_ == b.p_;
    }

  private:
    const char* p_ = nullptr;
    const char** furthest_ = nullptr;
};

// The line and column of the byte before `consumed` (the last byte read).
Position position_at(std::string_view text, std::size_t consumed) {
    std::size_t last = consumed == 0 ? 0 : consumed - 1;
    if (last >= text.size()) last = text.empty() ? 0 : text.size() - 1;
    std::uint32_t line = 1;
    std::size_t line_start = 0;
    // The loop stops before the last byte, so a newline that was itself read last still belongs to
    // the line it ends.
    for (std::size_t i = 0; i < last; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // Nothing read yet is column 0, a place before the first byte.
    if (consumed == 0) return {1, 0};
    return {line, static_cast<std::uint32_t>(last - line_start + 1)};
}

// position_at for a parse: the reader asks about places in text order, so
// it counts lines on from its last answer and the text is read once, not once
// per value.
class Positions {
  public:
    explicit Positions(std::string_view text) : text_(text) {}

    Position at(std::size_t consumed) {
        if (consumed == 0) return {1, 0};
        std::size_t last = consumed - 1;
        if (last >= text_.size()) last = text_.empty() ? 0 : text_.size() - 1;
        // A place before the last answer restarts the count from the top. The answer stays right
        // whatever the order of calls; going backward only costs reading the text again.
        if (last < counted_) {
            counted_ = 0;
            line_ = 1;
            line_start_ = 0;
        }
        for (; counted_ < last; ++counted_) {
            if (text_[counted_] == '\n') {
                ++line_;
                line_start_ = counted_ + 1;
            }
        }
        return {line_, static_cast<std::uint32_t>(last - line_start_ + 1)};
    }

  private:
    std::string_view text_;
    std::size_t counted_ = 0;  // bytes before this one have been counted
    std::uint32_t line_ = 1;
    std::size_t line_start_ = 0;
};

bool is_number_byte(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// The tokenizer's message quotes the token it read last ("…; last read:
// '<token>'", maybe followed by "; expected …") or the number it could not
// hold ("number overflow parsing '<token>'"): quoted like any other sent
// text, since a string left open runs to the end of the line, megabytes of it.
std::string with_token_cut(std::string message) {
    // At most one token is cut: the first lead that yields a closing quote ends the loop.
    for (const std::string_view lead :
         {std::string_view("last read: '"), std::string_view("parsing '")}) {
        const std::size_t at = message.find(lead);
        if (at == std::string::npos) continue;
        const std::size_t from = at + lead.size();
        // Searching from the back keeps a token that contains quotes whole. Without an "expected"
        // part the last quote in the message closes the token.
        std::size_t end = message.rfind("'; expected ");
        if (end == std::string::npos || end < from) end = message.rfind('\'');
        if (end == std::string::npos || end < from) continue;
        const std::string token = quoted_name(std::string_view(message).substr(from, end - from));
        message.replace(from, end - from, token);
        break;
    }
    return message;
}

// Builds the value tree from the tokenizer's events. A scalar goes straight into the container on
// top of stack_; a container waits on stack_ until its end event and is then moved into its
// parent, or into root_ when nothing is left open. An event that returns false stops the parse,
// and the first error recorded is the one kept.
class Builder : public nlohmann::json_sax<nlohmann::json> {
  public:
    Builder(std::string_view text, const char** furthest)
        : text_(text), furthest_(furthest), positions_(text) {}

    bool null() override { return put(Value(), consumed()); }
    bool boolean(bool b) override { return put(Value(b), consumed()); }
    bool number_integer(number_integer_t i) override { return put(Value(i), number_end()); }
    // The tokenizer reports integers without a minus sign here and those with one through
    // number_integer.
    bool number_unsigned(number_unsigned_t u) override {
        return put(Value(static_cast<std::uint64_t>(u)), number_end());
    }
    // The literal's own spelling is dropped and only the double is kept, so 1e2 is written back as
    // 100.0.
    bool number_float(number_float_t d, const string_t&) override {
        return put(Value(d), number_end());
    }
    bool string(string_t& s) override { return put(Value(std::move(s)), consumed()); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(Value(Object{})); }
    bool key(string_t& k) override {
        // The key waits here for the next value event: a scalar takes it in attach, a container
        // takes it along in open.
        pending_key_ = std::move(k);
        pending_key_end_ = positions_.at(consumed());
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Array{})); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        if (!error_) {
            // Keep the tokenizer's description without its own prefix and place:
            // "[json.exception.parse_error.101] parse error at line 1, column 4: "
            // or, for a number too large, "[json.exception.out_of_range.406] ".
            std::string message = ex.what();
            // The tag has to go first, because the next test looks for "parse error" at the very
            // start of the message.
            if (auto tag = message.find("] "); message.starts_with('[') && tag != std::string::npos)
                message.erase(0, tag + 2);
            // Only a message that starts with "parse error" loses its text up to the first colon,
            // so "number overflow parsing '1e999'" keeps its wording.
            if (auto colon = message.find(": ");
                message.starts_with("parse error") && colon != std::string::npos)
                message.erase(0, colon + 2);
            message = with_token_cut(std::move(message));
            error_ = Error{std::move(message), positions_.at(position)};
        }
        return false;
    }

    std::optional<Error> error_;
    std::optional<Value> root_;

  private:
    // Both pointers must lie in the same text, so the iterators have to walk the very buffer this
    // builder was given.
    std::size_t consumed() const { return static_cast<std::size_t>(*furthest_ - text_.data()); }

    // After a number the tokenizer has read one byte past it, unless the
    // number ran to the end of the text.
    std::size_t number_end() const {
        std::size_t n = consumed();
        // In "[12,3]" the 12 is reported after 4 bytes, so its end is 3. In "12]" all 3 bytes are
        // read, but the last is no number byte, so the end is 2. A lone "12" ends at 2 as it
        // stands.
        if (n < text_.size() || (n > 0 && !is_number_byte(text_[n - 1]))) return n - 1;
        return n;
    }

    bool fail(std::string message) {
        if (!error_) error_ = Error{std::move(message), positions_.at(consumed())};
        return false;
    }

    bool put(Value v, std::size_t end) {
        // The end is taken before attaching, as the value is moved into its parent and out of
        // reach afterwards.
        v.end = positions_.at(end);
        return attach(std::move(v));
    }

    bool attach(Value v) { return attach(std::move(v), std::move(pending_key_), pending_key_end_); }

    bool attach(Value v, std::string key, Position key_end) {
        // With no container open this is the top-level value, which has no key.
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Value& parent = stack_.back().value;
        // An array drops the key it is handed; only object members keep theirs and the place where
        // it ended.
        if (parent.kind() == Kind::Array)
            parent.as_array().push_back(std::move(v));
        else
            parent.as_object().push_back(Member{std::move(key), std::move(v), key_end});
        return true;
    }

    // An open container remembers the key it will be stored under, since
    // its own members' keys arrive before it is closed.
    bool open(Value container) {
        // The test runs before the push, so 128 nested containers are accepted and the 129th is
        // refused.
        if (stack_.size() >= kMaxDepth) return fail("recursion limit exceeded");
        stack_.push_back(Member{std::move(pending_key_), std::move(container), pending_key_end_});
        return true;
    }

    bool close() {
        // The container must leave the stack before attach runs, since attach takes the top of the
        // stack as the parent. Its own key comes back from the stack entry, because pending_key_
        // has meanwhile served its members.
        Member m = std::move(stack_.back());
        stack_.pop_back();
        m.value.end = positions_.at(consumed());
        return attach(std::move(m.value), std::move(m.key), m.key_end);
    }

    std::string_view text_;
    const char** furthest_;
    Positions positions_;
    std::vector<Member> stack_;
    std::string pending_key_;
    Position pending_key_end_;
};

}  // namespace

Decoded<Value> parse(std::string_view text) {
    // The tokenizer would skip a byte-order mark; our files never carry one.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::unexpected(Error{"expected value", Position{1, 1}});
    // Starts at the text's first byte, so nothing counts as consumed before the first read. The
    // builder and the iterator both hold its address, so it has to outlive them.
    const char* furthest = text.data();
    Builder builder(text, &furthest);
    CountingIterator first(text.data(), &furthest);
    CountingIterator last(text.data() + text.size(), nullptr);
    // sax_parse also demands that the text ends after the value, so "1 2" is an error and not a 1.
    bool ok = nlohmann::json::sax_parse(first, last, &builder);
    // A recorded error gives the precise message and place; without one the refusal points at the
    // end of the text.
    if (!ok || builder.error_ || !builder.root_) {
        if (builder.error_) return std::unexpected(std::move(*builder.error_));
        return std::unexpected(Error{"expected value", position_at(text, text.size())});
    }
    return std::move(*builder.root_);
}

// ---- Writer ---------------------------------------------------------------

namespace {

// format_double's text appended without a string of its own: a long answer
// writes a value on every row.
void append_double(std::string& out, double d) {
    // JSON has no spelling for NaN or the infinities. They become null, so they do not read back
    // as numbers.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[64];
    const std::string_view s(buffer, fmt::format_to(buffer, "{}", d));
    out += s;
    // Keeps a whole double recognizable as floating point: 5 is written 5.0, while 2.5 and 1e+20
    // already show it and stay. Without the suffix it would read back as an integer.
    if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

std::string format_double(double d) {
    std::string s;
    append_double(s, d);
    return s;
}

namespace {

void write_string(std::string& out, std::string_view s) {
    append_json_quoted(out, s);
}

// Writes one value and recurses into its children. A negative indent means compact output;
// otherwise each nesting level adds that many spaces, so at indent 2 a member at level 1 is
// preceded by a newline and 2 spaces.
void write_value(std::string& out, const Value& v, int indent, int level) {
    auto newline = [&](int lvl) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * lvl), ' ');
    };
    switch (v.kind()) {
        case Kind::Null:
            out += "null";
            break;
        case Kind::Bool:
            out += v.as_bool() ? "true" : "false";
            break;
        case Kind::Int:
            out += fmt::format("{}", v.as_int());
            break;
        case Kind::Uint:
            out += fmt::format("{}", v.as_uint());
            break;
        case Kind::Double:
            append_double(out, v.as_double());
            break;
        case Kind::String:
            write_string(out, v.as_string());
            break;
        case Kind::Array: {
            const Array& a = v.as_array();
            out += '[';
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                write_value(out, a[i], indent, level + 1);
            }
            // The closing bracket gets its own line only when something was written, so an empty
            // array stays [] in pretty output too.
            if (!a.empty()) newline(level);
            out += ']';
            break;
        }
        case Kind::Object: {
            const Object& o = v.as_object();
            out += '{';
            // Members go out in stored order, repeated keys included; nothing is sorted or merged.
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                write_string(out, o[i].key);
                out += indent < 0 ? ":" : ": ";
                write_value(out, o[i].value, indent, level + 1);
            }
            if (!o.empty()) newline(level);
            out += '}';
            break;
        }
        case Kind::Written:
            // Copied without quoting or checking, so the text must already be valid JSON on its
            // own. Pretty output does not re-indent it.
            out += v.as_written();
            break;
    }
}

}  // namespace

std::string write(const Value& v) {
    std::string out;
    write_value(out, v, -1, 0);
    return out;
}

// Indents by two spaces and ends with a newline, which the compact form leaves out.
std::string write_pretty(const Value& v) {
    std::string out;
    write_value(out, v, 2, 0);
    out += '\n';
    return out;
}

// ---- Writer -----------------------------------------------------------------

namespace {

template <class I>
void append_integer(std::string& out, I i) {
    // The longest 64-bit integer takes 20 characters, sign included, so to_chars cannot run out of
    // room and ec needs no test.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, i);
    out.append(buffer, end);
}

}  // namespace

Writer& Writer::key(std::string_view key) {
    separate();
    write_string(out_, key);
    out_ += ':';
    // The member's value calls separate() as well and has to follow the colon directly, so the key
    // must not count as a finished value.
    after_value_ = false;
    return *this;
}

Writer& Writer::value(std::int64_t i) {
    separate();
    append_integer(out_, i);
    return done();
}

Writer& Writer::value(std::uint64_t u) {
    separate();
    append_integer(out_, u);
    return done();
}

Writer& Writer::value(double d) {
    separate();
    // A double that is not finite comes out as null here too, so the output stays valid JSON.
    append_double(out_, d);
    return done();
}

Writer& Writer::value(std::string_view s) {
    separate();
    write_string(out_, s);
    return done();
}

Writer& Writer::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return done();
}

Writer& Writer::null() {
    separate();
    out_ += "null";
    return done();
}

Writer& Writer::written(std::string_view text) {
    separate();
    // The caller vouches for the text: it is inserted as it is, as one complete value.
    out_ += text;
    return done();
}

// ---- Refusal texts ----------------------------------------------------------

namespace {

// A refusal quotes a sent text only so far: an argument of megabytes must not
// come back whole in the answer and the log.
constexpr std::size_t kQuotedBytes = 64;

std::string_view clipped(std::string_view text, bool& cut) {
    // Exactly 64 bytes still pass whole; from 65 on the text is cut and the caller is told through
    // cut, so that it can add the ellipsis.
    cut = text.size() > kQuotedBytes;
    if (!cut) return text;
    // text[end] is the first byte dropped. If a three-byte character fills bytes 62 to 64, the
    // loop steps back from 64 over 63 to its lead byte at 62, and 62 bytes are kept.
    std::size_t end = kQuotedBytes;
    // Never split a character: back off its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string quoted_name(std::string_view name) {
    bool cut = false;
    const std::string_view kept = clipped(name, cut);
    return cut ? fmt::format("{}…", kept) : std::string(kept);
}

// Names a found value for a refusal. Containers are named by kind alone and strings are clipped,
// so the answer stays short however large the value is.
std::string describe(const Value& v) {
    switch (v.kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return fmt::format("boolean `{}`", v.as_bool());
        case Kind::Int:
            return fmt::format("integer `{}`", v.as_int());
        case Kind::Uint:
            return fmt::format("integer `{}`", v.as_uint());
        case Kind::Double:
            // Going through format_double shows a whole double as `5.0`, which tells it apart from
            // the integer 5.
            return fmt::format("floating point `{}`", format_double(v.as_double()));
        case Kind::String: {
            bool cut = false;
            // Clipping comes before quoting, so an escape sequence is never cut in half; the
            // escapes may make the quoted text longer than the limit.
            std::string kept(clipped(v.as_string(), cut));
            if (cut) kept += "…";
            std::string quoted;
            write_string(quoted, kept);
            return "string " + quoted;
        }
        case Kind::Array:
            return "sequence";
        case Kind::Object:
            return "map";
        case Kind::Written:
            return "value";
    }
    return "value";
}

// Two names read "`a` or `b`", three or more read "one of `a`, `b`, `c`".
std::string one_of(std::span<const std::string_view> names) {
    if (names.empty()) return "nothing";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

Error invalid_type(const Value& found, std::string_view expected) {
    // The place is where the found value ends, not where it starts.
    return {fmt::format("invalid type: {}, expected {}", describe(found), expected), found.end};
}

// For a value of the right kind but out of range: 300 for a u8 is an invalid value, while the
// string "300" is an invalid type.
Error invalid_value(const Value& found, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", describe(found), expected), found.end};
}

Error invalid_length(std::size_t length, std::string_view expected, Position at) {
    return {fmt::format("invalid length {}, expected {}", length, expected), at};
}

Error missing_field(std::string_view field, Position at) {
    return {fmt::format("missing field `{}`", field), at};
}

Error duplicate_field(std::string_view field, Position at) {
    return {fmt::format("duplicate field `{}`", field), at};
}

Error unknown_field(std::string_view field, std::span<const std::string_view> expected,
                    Position at) {
    if (expected.empty())
        return {fmt::format("unknown field `{}`, there are no fields", quoted_name(field)), at};
    // The sent name is clipped, the expected names are listed in full.
    return {fmt::format("unknown field `{}`, expected {}", quoted_name(field), one_of(expected)),
            at};
}

Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected,
                      Position at) {
    if (expected.empty())
        return {fmt::format("unknown variant `{}`, there are no variants", quoted_name(variant)),
                at};
    return {
        fmt::format("unknown variant `{}`, expected {}", quoted_name(variant), one_of(expected)),
        at};
}

// ---- Typed decoding ---------------------------------------------------------

namespace {

// Integers of a range: only integer literals; a fraction or exponent is a
// type error even when the value is whole.
template <class T>
Decoded<T> read_integer(const Value& v, std::string_view expected) {
    if (v.kind() == Kind::Int) {
        std::int64_t i = v.as_int();
        // Each branch compares within one signedness, so no negative number slips through by
        // conversion. For a u8, 255 passes while 256 and -1 are invalid values.
        if constexpr (std::is_signed_v<T>) {
            if (i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max())
                return static_cast<T>(i);
        } else {
            if (i >= 0 && static_cast<std::uint64_t>(i) <= std::numeric_limits<T>::max())
                return static_cast<T>(i);
        }
        return std::unexpected(invalid_value(v, expected));
    }
    // as_uint values lie above the signed 64-bit range, so of the integer types decoded here only
    // the 64-bit unsigned one can hold them.
    if (v.kind() == Kind::Uint) {
        if constexpr (std::is_same_v<T, std::uint64_t>) return v.as_uint();
        return std::unexpected(invalid_value(v, expected));
    }
    // A literal such as 2.0 arrives as Kind::Double and ends here, as a type error.
    return std::unexpected(invalid_type(v, expected));
}

}  // namespace

Decoded<bool> Decode<bool>::read(const Value& v) {
    if (v.kind() != Kind::Bool) return std::unexpected(invalid_type(v, "a boolean"));
    return v.as_bool();
}

Decoded<std::int64_t> Decode<std::int64_t>::read(const Value& v) {
    return read_integer<std::int64_t>(v, "i64");
}
Decoded<std::int32_t> Decode<std::int32_t>::read(const Value& v) {
    return read_integer<std::int32_t>(v, "i32");
}
Decoded<std::uint64_t> Decode<std::uint64_t>::read(const Value& v) {
    return read_integer<std::uint64_t>(v, "u64");
}
Decoded<std::uint32_t> Decode<std::uint32_t>::read(const Value& v) {
    return read_integer<std::uint32_t>(v, "u32");
}
Decoded<std::uint8_t> Decode<std::uint8_t>::read(const Value& v) {
    return read_integer<std::uint8_t>(v, "u8");
}

Decoded<double> Decode<double>::read(const Value& v) {
    if (!v.is_number()) return std::unexpected(invalid_type(v, "f64"));
    // Integer literals are welcome for a double: 3 decodes as 3.0.
    return v.as_double();
}

Decoded<std::string> Decode<std::string>::read(const Value& v) {
    if (v.kind() != Kind::String) return std::unexpected(invalid_type(v, "a string"));
    return v.as_string();
}

// Reads a record from an array by position or from an object by key, and answers nullopt on
// success. The first error ends the reading, by which time earlier fields may already have been
// read.
std::optional<Error> read_record(const Value& v, Source source, std::string_view record,
                                 std::span<const Field> fields, UnknownKeys unknown) {
    if (v.kind() == Kind::Array) {
        const Array& items = v.as_array();
        std::string expected = fmt::format("{} with {} elements", record, fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= items.size()) {
                // With three fields of which only the last is Defaulted, two items are enough; one
                // item fails with "invalid length 1".
                if (fields[i].presence == Presence::Defaulted) continue;
                return invalid_length(i, expected, v.end);
            }
            if (auto e = fields[i].read(items[i])) return e;
        }
        // Surplus items are refused whatever the setting for unknown keys, but only after the
        // fields were read, so a bad item is reported before the length.
        if (items.size() > fields.size())
            return invalid_length(items.size(), "fewer elements in array", v.end);
        return std::nullopt;
    }
    if (v.kind() != Kind::Object) return invalid_type(v, record);

    const Object& members = v.as_object();
    std::vector<std::string_view> names;
    for (const Field& f : fields)
        names.push_back(f.name);
    auto field_of = [&](std::string_view key) {
        // An unknown key yields fields.size(), one past the last valid index; callers test for
        // that before indexing.
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), key) - names.begin());
    };
    std::vector<bool> seen(fields.size(), false);

    if (source == Source::Text) {
        // Text is judged in the order it was written, so the earliest fault wins. In {"a":1,"a":2}
        // the second a is refused at its own place, after the first was read.
        for (const Member& m : members) {
            const std::size_t f = field_of(m.key);
            if (f == fields.size()) {
                if (unknown == UnknownKeys::Refuse) return unknown_field(m.key, names, m.key_end);
                continue;
            }
            if (seen[f]) return duplicate_field(m.key, m.key_end);
            seen[f] = true;
            if (auto e = fields[f].read(m.value)) return e;
        }
    } else {
        // A value holds each key once (the last written) and visits keys in
        // byte order. Only the record's own keys and the first unknown key
        // in that order can matter, so one pass over the members finds them:
        // an argument with very many keys costs no sort and no comparison
        // of every key with every other.
        std::vector<const Member*> last(fields.size(), nullptr);
        // Holds the smallest unknown key in byte order. The comparison below lets an equal key
        // replace it, so of repeated unknown keys the last one gives the place.
        const Member* first_unknown = nullptr;
        for (const Member& m : members) {
            const std::size_t f = field_of(m.key);
            if (f < fields.size())
                last[f] = &m;
            else if (!first_unknown || m.key <= first_unknown->key)
                first_unknown = &m;
        }
        std::vector<std::size_t> present;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (last[f]) present.push_back(f);
        // Fields are read in byte order of their names and not in table order, so which of several
        // faults is reported does not depend on how the record lists its fields.
        std::sort(present.begin(), present.end(),
                  [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        if (unknown == UnknownKeys::Ignore) first_unknown = nullptr;
        for (std::size_t f : present) {
            // An unknown key is refused before any field that sorts after it is read: with fields
            // a and c and an unknown b, a is read, b is refused and c is not reached.
            if (first_unknown && first_unknown->key < names[f])
                return unknown_field(first_unknown->key, names, first_unknown->key_end);
            seen[f] = true;
            if (auto e = fields[f].read(last[f]->value)) return e;
        }
        // Reached when the unknown key sorts after every field that is present, or when none is
        // present.
        if (first_unknown) return unknown_field(first_unknown->key, names, first_unknown->key_end);
    }
    // Missing fields are looked for last, so a fault in a key that is there is reported first.
    // Among several missing ones the first in table order is named, at the end of the object.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (!seen[f] && fields[f].presence == Presence::Required)
            return missing_field(fields[f].name, v.end);
    }
    return std::nullopt;
}

}  // namespace tp::json
