// The reach of a ranking: the whole nation, one conference or one program.
// The record book's leaders and the Mount Rushmore mountains are both cut
// this way, and the save's `scope` columns hold its word. What a scope
// selects is up to the view that uses it; reading one from a command
// argument belongs to the back end.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

namespace tp {

enum class ScopeKind : std::uint8_t { National, Conference, Program };
inline constexpr int kScopeKindCount = 3;

inline constexpr std::array<std::string_view, kScopeKindCount> kScopeWords = {
    "national", "conference", "program"};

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
    return kScopeWords[static_cast<std::size_t>(scope.kind)];
}

// The `scope_id` a saved row carries: 0 for the nation.
constexpr std::int64_t scope_id(const Scope& scope) {
    return scope.kind == ScopeKind::National ? 0 : scope.id;
}

}  // namespace tp
