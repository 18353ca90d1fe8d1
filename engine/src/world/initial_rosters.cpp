// Reading the packed rosters block. Every fault is a broken build, so the
// shipped table stops the program with the reader's message; the reader
// itself answers messages so that its checks can be exercised on small blocks.
#include "engine/world/initial_rosters.hpp"

#include <algorithm>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "engine/world/embedded_tables.hpp"

namespace tp {
namespace {

// Unpacks the block of ready-made rosters into a list sorted by key. After a header that is
// skipped unread, each roster is a key byte followed by a fixed number of players, whose length
// depends on their position. One Reader carries the place in the block through all the calls, and
// the first fault ends the read with a message. The shipped table is loaded once, on first use,
// and shared from then on.
constexpr std::size_t kHeaderSize = 8;

// Every read goes through u8, so its bounds check covers a short block, even one that ends inside
// the header.
struct Reader {
    std::span<const std::uint8_t> block;
    std::size_t pos = kHeaderSize;

    std::expected<std::uint8_t, std::string> u8() {
        if (pos >= block.size())
            return std::unexpected(
                fmt::format("index out of range: byte {} of a {}-byte block", pos, block.size()));
        return block[pos++];
    }
    std::expected<std::uint16_t, std::string> u16() {
        auto lo = u8();
        if (!lo) return std::unexpected(lo.error());
        auto hi = u8();
        if (!hi) return std::unexpected(hi.error());
        // Low byte first: bytes 44 and 1 give 44 + 256 = 300, a rating of 30.0.
        return static_cast<std::uint16_t>(*lo | (*hi << 8));
    }
};

// Reads three single bytes and then two bytes per rating. The block stores no rating count; it
// follows from the position, so a wrong position would throw off everything after it.
std::expected<InitialPlayer, std::string> read_player(Reader& in) {
    auto years = in.u8();
    if (!years) return std::unexpected(years.error());
    auto position = in.u8();
    if (!position) return std::unexpected(position.error());
    auto potential = in.u8();
    if (!potential) return std::unexpected(potential.error());
    // Must come before the casts and before rating_set_length, which relies on a real position.
    if (*position >= kPositionCount)
        return std::unexpected(fmt::format("index out of range: position {}", *position));
    if (*potential >= kGradeCount)
        return std::unexpected(fmt::format("index out of range: potential {}", *potential));

    InitialPlayer player;
    player.position = static_cast<Position>(*position);
    player.potential = static_cast<Grade>(*potential);
    const int n = rating_set_length(player.position);
    player.ratings.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto rating = in.u16();
        if (!rating) return std::unexpected(rating.error());
        if (*rating < kRatingMinTenths || *rating > kRatingMaxTenths)
            return std::unexpected(std::string("initial rating bounds"));
        player.ratings.push_back(*rating);
    }
    // Tested only after the ratings, so a bad rating is reported first when both are wrong.
    if (*years >= 4) return std::unexpected(std::string("assertion failed: years < 4"));
    player.years = *years;
    return player;
}

}  // namespace

std::expected<std::vector<InitialRoster>, std::string> load_initial_rosters(
    std::span<const std::uint8_t> block, std::size_t roster_count) {
    Reader in{block};
    std::vector<InitialRoster> rosters;
    rosters.reserve(roster_count);
    for (std::size_t r = 0; r < roster_count; ++r) {
        InitialRoster roster;
        auto key = in.u8();
        if (!key) return std::unexpected(key.error());
        roster.key = *key;
        roster.players.reserve(kInitialRosterSize);
        for (std::size_t p = 0; p < kInitialRosterSize; ++p) {
            auto player = read_player(in);
            if (!player) return std::unexpected(player.error());
            roster.players.push_back(std::move(*player));
        }
        rosters.push_back(std::move(roster));
    }
    // Left-over bytes are a fault too: they mean that the roster count or the layout does not
    // match the block.
    if (in.pos != block.size())
        return std::unexpected(
            fmt::format("initial roster length: read {} of {} bytes", in.pos, block.size()));
    // Reached only with a roster count of 0 and a block that is just the header.
    if (rosters.empty())
        return std::unexpected(std::string("assertion failed: !rosters.is_empty()"));
    // Equal keys keep their table order: world creation deals by position in this list.
    std::stable_sort(rosters.begin(), rosters.end(),
                     [](const InitialRoster& a, const InitialRoster& b) { return a.key < b.key; });
    return rosters;
}

// The reference stays valid until the program ends its static objects, so callers need no copy.
const std::vector<InitialRoster>& initial_rosters() {
    // A function-local static: C++ guarantees one initialisation while other
    // threads wait, which is the once-per-process read the table needs.
    static const std::vector<InitialRoster> rosters = [] {
        auto loaded = load_initial_rosters(embedded_initial_rosters());
        TP_CHECK(loaded.has_value(), "{}", loaded.error());
        // Moved out because loaded is a local wrapper; returning *loaded directly would copy every
        // roster.
        return std::move(*loaded);
    }();
    return rosters;
}

}  // namespace tp
