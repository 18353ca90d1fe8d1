// The reach of a ranking: the whole nation, one conference or one program.
// The record book's leaders and the Mount Rushmore mountains are both cut
// this way, and the save's `scope` columns hold its word. What a scope
// selects is up to the view that uses it; reading one from a command
// argument belongs to the back end.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/words.hpp"

namespace tp {

enum class ScopeKind : std::uint8_t { National, Conference, Program };
inline constexpr int kScopeKindCount = 3;

inline constexpr std::array<std::string_view, kScopeKindCount> kScopeWords = {
    "national", "conference", "program"};
static_assert(words_fit<ScopeKind>(kScopeWords));

constexpr std::string_view scope_kind_text(ScopeKind kind) {
    return kScopeWords[static_cast<std::size_t>(kind)];
}

// A stored scope word; any other text is no value.
constexpr std::optional<ScopeKind> parse_scope_kind(std::string_view text) {
    return member_of<ScopeKind>(kScopeWords, text);
}

// The hooks the save's column reader and binder find a scope's word by.
constexpr std::optional<ScopeKind> from_stored_text(std::type_identity<ScopeKind>,
                                                    std::string_view text) {
    return parse_scope_kind(text);
}
constexpr std::string_view to_stored_text(ScopeKind kind) {
    return scope_kind_text(kind);
}

// Sorted, the nation comes first, then conferences and programs by id.
struct Scope {
    ScopeKind kind = ScopeKind::National;
    std::int64_t id = 0;  // the conference or program; always 0 for the nation

    static constexpr Scope national() { return {ScopeKind::National, 0}; }
    static constexpr Scope conference(std::int64_t conference_id) {
        return {ScopeKind::Conference, conference_id};
    }
    static constexpr Scope program(std::int64_t program_id) {
        return {ScopeKind::Program, program_id};
    }

    friend constexpr bool operator==(const Scope&, const Scope&) = default;
    friend constexpr auto operator<=>(const Scope&, const Scope&) = default;
};

constexpr std::string_view scope_word(const Scope& scope) {
    return scope_kind_text(scope.kind);
}

// The scope a saved row's kind and `scope_id` name: the nation's id is 0.
constexpr Scope stored_scope(ScopeKind kind, std::int64_t id) {
    return {kind, kind == ScopeKind::National ? 0 : id};
}

// The `scope_id` a saved row carries: 0 for the nation.
constexpr std::int64_t scope_id(const Scope& scope) {
    return scope.kind == ScopeKind::National ? 0 : scope.id;
}

}  // namespace tp
