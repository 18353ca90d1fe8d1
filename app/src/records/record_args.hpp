// The arguments that say which lines a ranking reads: the span (one season,
// every single season, whole careers) and the scope (the nation, a
// conference, a program). Both arrive as adjacently tagged objects, the
// variant under "kind" and its content under "year" or "id", or as a
// two-element array of the same; anything else is refused with the JSON
// reader's text before a command touches the save.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/stats/scope.hpp"
#include "engine/types.hpp"
#include "engine/words.hpp"
#include "lib/json.hpp"

namespace tp {

enum class SpanKind : std::uint8_t { Season, BestSeasons, Career };

struct Span {
    SpanKind kind = SpanKind::Season;
    std::int64_t year = 0;  // the season's; 0 for the other kinds

    static constexpr Span season(std::int64_t y) { return {SpanKind::Season, y}; }
    static constexpr Span best_seasons() { return {SpanKind::BestSeasons, 0}; }
    static constexpr Span career() { return {SpanKind::Career, 0}; }

    friend constexpr bool operator==(const Span&, const Span&) = default;
};

// One page of a full ranking: `limit` lines from the `offset`-th (0 is the
// first); a limit of at least one line.
struct RankingPage {
    std::uint64_t offset = 0;
    std::uint64_t limit = 0;

    friend constexpr bool operator==(const RankingPage&, const RankingPage&) = default;
};

// What a full ranking shows of its lines, and in what order: the lines
// whose player's name, school or years hold the search text (case
// ignored), of one listed position, of one program; by rank, or by the
// player's name or the school A to Z with the rank after. A line keeps its
// rank in the whole list.
enum class RankingSort : std::uint8_t { Rank, Player, School };
inline constexpr std::array<std::string_view, 3> kRankingSortWords = {"rank", "player", "school"};
static_assert(words_fit<RankingSort>(kRankingSortWords));

struct RankingFilter {
    std::string search;
    std::optional<Position> position;
    std::optional<std::int64_t> program_id;
    RankingSort sort = RankingSort::Rank;

    friend bool operator==(const RankingFilter&, const RankingFilter&) = default;
};

json::Decoded<Span> deserialize_span(const json::Value& v);
json::Decoded<Scope> deserialize_scope(const json::Value& v);
json::Decoded<RankingPage> deserialize_ranking_page(const json::Value& v);
json::Decoded<RankingFilter> deserialize_ranking_filter(const json::Value& v);

}  // namespace tp

namespace tp::json {

template <>
struct Decode<Span> {
    static Decoded<Span> read(const Value& v) { return deserialize_span(v); }
};

template <>
struct Decode<Scope> {
    static Decoded<Scope> read(const Value& v) { return deserialize_scope(v); }
};

template <>
struct Decode<RankingPage> {
    static Decoded<RankingPage> read(const Value& v) { return deserialize_ranking_page(v); }
};

template <>
struct Decode<RankingFilter> {
    static Decoded<RankingFilter> read(const Value& v) { return deserialize_ranking_filter(v); }
};

}  // namespace tp::json
