// Rivalries as the games made them: the heat between every pair of programs
// that has met, as of a season, and the pairs hot enough to be rivalries.
// Pure: reading the games and seasons and storing the chosen pairs belong to
// the season close in the back end. The same inputs give the same heat bit
// for bit, whatever order the rows came in.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/postseason/finish.hpp"

namespace tp {

// One played game.
struct RivalryGame {
    std::int64_t year = 0;
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::uint32_t home_runs = 0;
    std::uint32_t away_runs = 0;
    std::uint32_t innings = 9;
    Finish stage = Finish::None;  // the finish of playing in the game's stage
    bool elimination = false;     // it ended the loser's season
    bool in_field = false;        // both programs reached the national tournament that season
};

// A conference season in which two programs finished first and second.
struct ConferenceTopTwo {
    std::int64_t year = 0;
    std::int64_t first_id = 0;
    std::int64_t second_id = 0;
};

// A pair of programs, the lower id first, with its heat and its games.
struct RivalryPair {
    std::int64_t program_a = 0;
    std::int64_t program_b = 0;
    double heat = 0.0;
    std::uint32_t games = 0;
    std::uint32_t a_wins = 0;

    friend bool operator==(const RivalryPair&, const RivalryPair&) = default;
};

inline constexpr double kRivalryFade = 0.9;  // a season back counts nine tenths
inline constexpr double kOneRunBonus = 1.0;
inline constexpr double kExtraInningsBonus = 0.5;
inline constexpr std::uint32_t kExtraInnings = 10;
inline constexpr double kTournamentTeamsFactor = 1.5;
inline constexpr double kTopTwoBonus = 3.0;
inline constexpr double kBalanceFloor = 0.25;
inline constexpr double kRivalryMinHeat = 20.0;
inline constexpr std::uint32_t kRivalryMinGames = 6;
inline constexpr std::size_t kRivalsPerProgram = 2;

// Every pair with at least one game up to `as_of`, in ascending
// (program_a, program_b); games and top-two seasons after it are ignored.
std::vector<RivalryPair> update_rivalries(std::span<const RivalryGame> games,
                                          std::span<const ConferenceTopTwo> top_two,
                                          std::int64_t as_of);

// One closed season's share of every pair's heat, kept so that a later
// close need not read that season's games again. Each game is reduced to
// the byte its heat reads (`rivalry_mark`).
struct RivalryYearPair {
    std::int64_t program_a = 0;
    std::int64_t program_b = 0;
    std::uint32_t a_wins = 0;
    std::uint32_t top_two = 0;  // seasons it finished first and second in a conference
    std::uint32_t games = 0;

    friend bool operator==(const RivalryYearPair&, const RivalryYearPair&) = default;
};

struct RivalryYear {
    std::int64_t year = 0;
    std::vector<RivalryYearPair> pairs;  // ascending (program_a, program_b)
    std::vector<std::uint8_t> marks;     // each pair's games in turn, in the order they are summed

    friend bool operator==(const RivalryYear&, const RivalryYear&) = default;
};

// The stage in the low four bits, then one run, extra innings, elimination
// and both in the field.
std::uint8_t rivalry_mark(const RivalryGame& g);

// The share of season `year` alone; games and top-two seasons of other
// years are ignored.
RivalryYear rivalry_year(std::span<const RivalryGame> games,
                         std::span<const ConferenceTopTwo> top_two, std::int64_t year);

// The same pairs and heat, bit for bit, as `update_rivalries` over the games
// and seasons these shares were taken from.
std::vector<RivalryPair> rivalries_from_years(std::span<const RivalryYear> years,
                                              std::int64_t as_of);

// rivalries_from_years taken one share at a time, oldest first, so a caller
// reading many seasons need not hold them all at once. A share after the
// as-of year is ignored.
class RivalryHeat {
  public:
    explicit RivalryHeat(std::int64_t as_of) : as_of_(as_of) {}

    // Shares must come in ascending years.
    void add(const RivalryYear& year);

    // Every pair that has met, as rivalries_from_years gives them.
    std::vector<RivalryPair> finish() &&;

  private:
    struct TopTwo {
        std::int64_t program_a, program_b, year;
        std::uint32_t seasons;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept;
    };
    std::int64_t as_of_;
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::size_t, PairHash> index_;
    std::vector<RivalryPair> totals_;
    std::vector<TopTwo> top_two_;  // added after every game, in the order met
};

// The pairs among the two hottest candidates of either program, each once,
// in ascending (program_a, program_b), copied unchanged.
std::vector<RivalryPair> choose_rivalries(std::span<const RivalryPair> pairs);

}  // namespace tp
