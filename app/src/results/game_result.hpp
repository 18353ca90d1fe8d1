// Writing one finished game into the save: the score, hits, errors and
// linescore into its games row, the play-by-play when it is kept, and one
// box line per player who appeared. From then on the game counts as played.
// Both the day simulator and a managed game that ends store through here;
// the caller owns the transaction that makes the writes one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/sim/result.hpp"
#include "lib/db.hpp"
#include "season/season_state.hpp"
#include "stats/open_year_sums.hpp"

namespace tp {

enum class KeepPlays : std::uint8_t { No, Yes };

// Fielding runs and runs saved are kept as whole thousandths: rounded half
// away from zero, NaN as 0, anything beyond the 64-bit range as its limit.
std::int64_t thousandths(double runs);

// Box lines and the year's totals of them in team_box_totals and
// position_box_totals, gathered from games as they are stored and added to
// the save by `write`. Whoever stores games with one writes it before the
// transaction ends, and before anything in it reads those lines or totals.
// The lines go in many rows a statement, so a caller storing many games
// writes them with `write_lines` every so often (a day's games, say) to
// keep what is held small.
class PendingBoxes {
  public:
    // A game's lines, both sides, kept in the order of the lines' key.
    void add_lines(std::int64_t game_id, std::int64_t away_id, std::int64_t home_id,
                   const GameResult& result);
    // One side's lines of a game of `year` added to the totals.
    void add_side(std::int64_t year, std::int64_t program_id, const GameResult& result,
                  std::uint8_t side);
    // Writes the lines kept so far, in the order they were added.
    Result<void> write_lines(Sql& db);
    // Writes the lines and adds everything gathered to the stored totals,
    // then starts afresh.
    Result<void> write(Sql& db);
    // Sums the lines added from now on for the open year's sums, which cost
    // a sim its time only while a read has sums to add them to.
    void sum_played() { played_.emplace(); }
    // What was summed since sum_played, taken out; none without it.
    std::optional<PlayedSums> take_played() { return std::exchange(played_, std::nullopt); }

  private:
    struct BattingRow {
        // game player program slot, pa ab r h doubles triples hr rbi bb so hbp sb cs sf,
        // fo po a e, oaa fld rng arm frm in thousandths
        std::int64_t values[27] = {};
        Position position = Position::C;
        Entered entered = Entered::Started;
    };
    struct PitchingRow {
        // game player program seq outs bf pitches h r er bb so hbp hr, def in thousandths
        std::int64_t values[15] = {};
        Decision decision = Decision::None;
    };
    struct Team {
        std::int64_t games = 0;
        std::int64_t batting[15] = {};   // pa ab r h doubles triples hr bb hbp sb cs sf po a e
        std::int64_t pitching[11] = {};  // lines starts outs h r er bb so hr hbp def
    };
    struct Fielding {
        bool seen = false;
        std::int64_t sums[7] = {};  // pa fo oaa fld rng arm frm
    };
    using PlayerYear = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // player year program
    // Mixed in unsigned arithmetic, which wraps: any id a save can hold,
    // past two thousand million too, hashes without overflow.
    struct PlayerYearHash {
        std::size_t operator()(const PlayerYear& p) const noexcept {
            const auto [player, year, program] = p;
            const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
            return std::hash<std::uint64_t>{}((u(player) * 1000003u + u(program)) * 4099u +
                                              u(year));
        }
    };
    std::vector<BattingRow> batting_;
    std::vector<PitchingRow> pitching_;
    std::map<std::pair<std::int64_t, std::int64_t>, Team> teams_;
    std::map<std::int64_t, std::array<Fielding, kPositionCount>> positions_;  // by year
    std::unordered_set<PlayerYear, PlayerYearHash> players_;
    std::optional<PlayedSums> played_;
};

// Writes `result` as the game's result. Uses the game's id, home_id and
// away_id; begins and commits nothing. The box lines and totals are written
// at once.
Result<void> store_game_result(Sql& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep);

// The same, with the box lines and totals left in `pending` for the caller
// to write.
Result<void> store_game_result(Sql& db, const ScheduledGame& game, const GameResult& result,
                               KeepPlays keep, PendingBoxes& pending);

}  // namespace tp
