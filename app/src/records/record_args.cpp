// Span and scope arguments read from their JSON.
#include "records/record_args.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "base/error.hpp"
#include "engine/words.hpp"

namespace tp {
namespace {

// The order must be that of SpanKind, since the index of the matched word is cast straight to the
// kind: "career" is found at 2, which is SpanKind::Career.
constexpr std::array<std::string_view, 3> kSpanKinds = {"season", "best_seasons", "career"};
static_assert(words_fit<SpanKind>(kSpanKinds));

// The tag and the content of an adjacently tagged value, each found at most
// once; the content is absent when its key is.
struct Tagged {
    // An index into the names handed to read_tagged.
    std::size_t variant = 0;
    // Points into the value being read, which must outlive this. A key that holds null still gives
    // a pointer here; only a missing key leaves nullptr.
    const json::Value* content = nullptr;
};

json::Decoded<std::size_t> read_variant(const json::Value& v,
                                        std::span<const std::string_view> names) {
    if (v.kind() != json::Kind::String)
        return std::unexpected(json::invalid_type(v, "variant identifier"));
    return json::variant_named<std::size_t>(v.as_string(), names, v.end);
}

// Both forms end in the same pair: {"kind": "season", "year": 2024} and ["season", 2024] each give
// variant 0 and a pointer to the 2024. Whether the content suits the variant is left to the
// caller.
json::Decoded<Tagged> read_tagged(const json::Value& v, std::string_view content_key,
                                  std::span<const std::string_view> names,
                                  std::string_view expected) {
    if (v.kind() == json::Kind::Array) {
        const json::Array& items = v.as_array();
        // Two elements are needed even for a variant without content: ["career", null] passes this
        // check, ["career"] is refused for its length of 1.
        if (items.size() != 2)
            return std::unexpected(json::invalid_length(items.size(), expected, v.end));
        const std::size_t variant = TP_TRY(read_variant(items[0], names));
        return Tagged{variant, &items[1]};
    }
    if (v.kind() != json::Kind::Object) return std::unexpected(json::invalid_type(v, expected));

    // Keys are read as written; a repeat is refused rather than silently
    // letting one of two answers win.
    const json::Value* tag = nullptr;
    const json::Value* content = nullptr;
    // Keys may come in either order, so the tag is only looked up in the names after the loop.
    // Other keys are passed over: a span with "kind" and a stray "id" reads as if the "id" were
    // not there.
    for (const json::Member& m : v.as_object()) {
        if (m.key == "kind") {
            if (tag) return std::unexpected(json::duplicate_field("kind", m.key_end));
            tag = &m.value;
        } else if (m.key == content_key) {
            if (content) return std::unexpected(json::duplicate_field(content_key, m.key_end));
            content = &m.value;
        }
    }
    if (!tag) return std::unexpected(json::missing_field("kind", v.end));
    const std::size_t variant = TP_TRY(read_variant(*tag, names));
    return Tagged{variant, content};
}

// A variant without content takes a missing key or null, nothing else.
std::optional<json::Error> no_content(const json::Value* content) {
    if (content && !content->is_null()) return json::invalid_type(*content, "unit variant");
    return std::nullopt;
}

// A missing key is reported by its name at the end of the whole value, while content of the wrong
// type gets the decoder's own error. The array form always has content, so only objects can fail
// the first check.
json::Decoded<std::int64_t> integer_content(const json::Value& whole, const json::Value* content,
                                            std::string_view key) {
    if (!content) return std::unexpected(json::missing_field(key, whole.end));
    return json::decode<std::int64_t>(*content);
}

}  // namespace

// Only a season carries a year. The other kinds refuse one and hold 0, so two career spans compare
// equal however they were sent.
json::Decoded<Span> deserialize_span(const json::Value& v) {
    const Tagged t = TP_TRY(read_tagged(v, "year", kSpanKinds, "adjacently tagged enum Span"));
    const auto kind = static_cast<SpanKind>(t.variant);
    if (kind == SpanKind::Season)
        return Span::season(TP_TRY(integer_content(v, t.content, "year")));
    if (auto refused = no_content(t.content)) return std::unexpected(std::move(*refused));
    return Span{kind, 0};
}

json::Decoded<Scope> deserialize_scope(const json::Value& v) {
    const Tagged t = TP_TRY(read_tagged(v, "id", kScopeWords, "adjacently tagged enum Scope"));
    const auto kind = static_cast<ScopeKind>(t.variant);
    if (kind == ScopeKind::National) {
        if (auto refused = no_content(t.content)) return std::unexpected(std::move(*refused));
        return Scope::national();
    }
    // Every kind but the nation needs an id. Whether a conference or program with that id exists
    // is not checked here.
    return Scope{kind, TP_TRY(integer_content(v, t.content, "id"))};
}

json::Decoded<RankingPage> deserialize_ranking_page(const json::Value& v) {
    RankingPage page;
    // The order counts as well as the names: the limit is looked up as element 1 of the array form
    // below.
    const json::Field fields[] = {
        {"offset", json::Presence::Defaulted, json::into(page.offset)},
        {"limit", json::Presence::Required, json::into(page.limit)},
    };
    if (auto err = json::read_record(v, json::Source::Value, "struct RankingPage", fields,
                                     json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    // A limit that was sent as 0 passes the reader, so it is refused here, with the error placed
    // on the limit itself where it can be found.
    if (page.limit == 0) {
        const json::Value* limit =
            v.kind() == json::Kind::Array ? &v.as_array()[1] : v.find("limit");
        return std::unexpected(json::invalid_value(limit ? *limit : v, "a limit of at least 1"));
    }
    return page;
}

// Every field may be left out: an empty object gives an empty search, no position, no program and
// the order by rank. Sort and position are read as plain text first and matched to their words
// afterwards.
json::Decoded<RankingFilter> deserialize_ranking_filter(const json::Value& v) {
    RankingFilter filter;
    std::optional<std::string> position;
    std::string sort = "rank";
    const json::Field fields[] = {
        {"search", json::Presence::Defaulted, json::into(filter.search)},
        {"position", json::Presence::Defaulted, json::into(position)},
        {"programId", json::Presence::Defaulted, json::into(filter.program_id)},
        {"sort", json::Presence::Defaulted, json::into(sort)},
    };
    if (auto err = json::read_record(v, json::Source::Value, "struct RankingFilter", fields,
                                     json::UnknownKeys::Ignore))
        return std::unexpected(std::move(*err));
    // The sort is matched from a copy of its text, so its place is looked up again for the error;
    // without a "sort" key the end of the whole value stands in.
    const json::Value* at = v.kind() == json::Kind::Object ? v.find("sort") : nullptr;
    filter.sort =
        TP_TRY(json::variant_named<RankingSort>(sort, kRankingSortWords, at ? at->end : v.end));
    // An absent position leaves the filter's unset, while a word that is no position is an error
    // rather than a filter that is dropped.
    if (position) {
        auto parsed = parse_position(*position);
        if (!parsed) {
            const json::Value* p = v.kind() == json::Kind::Object ? v.find("position") : nullptr;
            return std::unexpected(json::invalid_value(p ? *p : v, "a listed position"));
        }
        filter.position = *parsed;
    }
    return filter;
}

}  // namespace tp
