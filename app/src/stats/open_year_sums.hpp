// The open year's box lines summed by player and program, whole numbers
// only (the runs in thousandths), so adding a week's sums to them gives the
// bits summing every game at once gives. They are summed a game at a time:
// handed from one read to the next on the connection, with the games a sim
// played added once it commits, and kept in the save as it is closed (or
// the game quits), so a read after a sim or after opening a save
// mid-season sums few games, if any.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/db.hpp"
#include "stats/season_lines.hpp"

namespace tp {

using LineKey = std::pair<std::int64_t, std::int64_t>;  // player, program

// A line's sums in the order of the season counts: the batting counts; the
// pitching counts, then the defence in thousandths; and by position games,
// PA, outs, PO, A, E and the five runs in thousandths.
using BattingSums = std::array<std::int64_t, kBattingCounts>;
using PitchingSums = std::array<std::int64_t, kPitchingCounts + 1>;
using FieldingSums = std::array<std::int64_t, 11>;

struct OpenYearSums {
    std::vector<std::int64_t> games;  // summed, in id order
    std::int64_t lines = 0;           // the box lines of those games, both sides
    std::map<LineKey, BattingSums> batting;
    std::map<LineKey, PitchingSums> pitching;
    using FieldingKey = std::tuple<std::int64_t, std::int64_t, std::string>;
    std::map<FieldingKey, FieldingSums> fielding;

    // What no other connection had committed when the games were read:
    // sums handed on are taken only while that still holds.
    std::int64_t data_version = 0;

    friend bool operator==(const OpenYearSums& a, const OpenYearSums& b) {
        return a.games == b.games && a.lines == b.lines && a.batting == b.batting &&
               a.pitching == b.pitching && a.fielding == b.fielding;
    }
};

// The sums through every game of `open_year` with box lines: those handed
// over or kept in the save (whichever sums more), when every game they
// summed still has lines, with the newer games added. A game's lines are
// written with its result and never change while its year is open; what
// another connection changes all the same retires what was kept of it: its
// commit, the handed sums; an update of a line, the kept ones (the schema's
// triggers); a line added or taken, the kept ones too, once the lines of
// the games they sum are counted again.
Result<OpenYearSums> open_year_sums(Sql& db, std::int64_t open_year);

// Hands the sums to the connection's next read; nothing inside a
// transaction, whose lines may never be committed.
void hand_open_year_sums(Sql& db, std::int64_t open_year, OpenYearSums sums);

// The sums of the box lines a call stores, gathered a line at a time as
// the statements reading the stored lines add them, for the sims' sums.
class PlayedSums {
  public:
    void add_game(std::int64_t game) { games_.push_back(game); }
    // A batting line's counts from PA to SF and, where it has a position (a
    // text that lives as long as the program), its fielding from FO on: FO,
    // PO, A, E and the five runs in thousandths.
    void add_batting(const LineKey& key, std::string_view position,
                     std::span<const std::int64_t, kBattingCounts - 1> counts,
                     std::span<const std::int64_t, 9> fielding);
    // A pitching line's counts in the order of the sums (outs, H, R, ER, BB,
    // SO, HR, HBP) and its defence in thousandths.
    void add_pitching(const LineKey& key, bool starter, std::string_view decision,
                      std::span<const std::int64_t, kPitchingCounts - 5> counts, std::int64_t def);

    // The games summed, in id order.
    std::vector<std::int64_t> games() const;
    // Adds these sums to `sums`, which sum none of these games.
    void add_into(OpenYearSums& sums) const;

  private:
    struct KeyHash {
        std::size_t operator()(const LineKey& k) const noexcept;
    };
    using FieldingKey = std::tuple<std::int64_t, std::int64_t, std::string_view>;
    struct FieldingHash {
        std::size_t operator()(const FieldingKey& k) const noexcept;
    };
    std::vector<std::int64_t> games_;
    std::int64_t lines_ = 0;  // batting and pitching lines, as the kept sums count them
    // Summed by player as they come: a week's lines one by one took some
    // seven megabytes of memory fresh from the system every call, and its
    // page faults cost more than looking each player up.
    std::unordered_map<LineKey, BattingSums, KeyHash> batting_;
    std::unordered_map<LineKey, PitchingSums, KeyHash> pitching_;
    std::unordered_map<FieldingKey, FieldingSums, FieldingHash> fielding_;
};

// Whether the connection holds sums of `year` handed on by a read, which
// what a sim plays now would be added to.
Result<bool> open_year_sums_handed(Sql& db, std::int64_t year);

// Holds what days played inside a transaction summed, for `year`, beside
// what the same transaction played before.
void hold_played_sums(Sql& db, std::int64_t year, PlayedSums played);

// A command that plays days lets go of sums held by a transaction that
// never committed before it begins its own, and once its own has
// committed, adds what it held to the sums handed to the next read
// (nothing that could fail: without them the read sums those games).
void drop_played_sums(Sql& db);
void settle_played_sums(Sql& db);

// Runs `write` in a transaction of its own, whose days' sums reach the next
// read as above.
template <class Write>
std::invoke_result_t<Write&, Tx&> in_playing_transaction(Db& db, Write write) {
    drop_played_sums(db);
    Transaction tx = TP_TRY(Transaction::begin(db));
    auto out = write(tx.writes());
    if (!out) return out;
    TP_TRY(tx.commit());
    settle_played_sums(db);
    return out;
}

// Keeps the sums handed on the connection in the save, as the save is
// closed: none handed, nothing is written; none when another connection
// has committed since they were summed. None once the year's season is
// closed.
Result<void> keep_open_year_sums(Sql& db);

}  // namespace tp
