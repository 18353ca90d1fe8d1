// Trading the opponent of a non-conference series before the season: the
// user's regular season as series with a card of each opponent, the
// programs a series could be traded for, and the trade itself, which swaps
// two programs' places in their games of the series' days and nothing else.
// The grouping of games into series is the engine's; this file reads the
// games and writes the trade. The schedule itself is the season's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"

namespace tp {

// A program as the swap screens show it.
struct OpponentCard {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;            // its conference's abbreviation
    std::optional<std::int64_t> rank;  // preseason rank of the year, if ranked
    std::optional<double> power;       // preseason power in points, with the rank
    double miles = 0.0;                // from the user's campus
};

using OpponentCards = std::unordered_map<std::int64_t, OpponentCard>;

// Every program's card for `year`, distances from the user's program.
Result<OpponentCards> load_opponent_cards(Sql& db, std::int64_t year, std::int64_t user_program_id);

// The card of a program a game names; a miss means the save is damaged.
Result<const OpponentCard*> find_card(const OpponentCards& cards, std::int64_t program_id);

struct SlateSeries {
    std::int64_t game_id = 0;  // the series' first game
    std::int32_t week = 0;
    bool midweek = false;
    bool home = false;
    bool conference = false;
    std::int32_t games = 0;
    OpponentCard opponent;
};

// The user's regular season of the current year as series; "choose a
// program first" without a program.
Result<std::vector<SlateSeries>> swap_slate_series(Sql& db, const GameRow& game);

// The series a swap is about.
struct SwapTarget {
    std::int64_t user_program_id = 0;
    std::vector<std::int32_t> days;  // a Tuesday, or Friday to Sunday
    std::int64_t opponent_id = 0;
    bool home = false;  // the user is home in the chosen game
};

// The series of one of the user's unplayed non-conference games of the
// preseason's year, or the refusal that says why not.
Result<SwapTarget> swap_target(Sql& db, const GameRow& game, std::int64_t game_id);

// The one opponent `program_id` meets in non-conference games not yet
// played on every one of `days`; none otherwise.
Result<std::optional<std::int64_t>> series_opponent(Sql& db, std::int64_t year,
                                                    const std::vector<std::int32_t>& days,
                                                    std::int64_t program_id);

struct SwapOption {
    OpponentCard card;
    std::int64_t opponent_id = 0;
    std::string opponent;  // the school the candidate plays in that series
};

struct SwapOptions {
    std::int32_t week = 0;
    bool midweek = false;
    bool home = false;
    OpponentCard current;
    std::vector<SwapOption> options;  // nearest first
};

Result<SwapOptions> swap_options(Sql& db, std::int64_t game_id);

// Trades the series' opponent for `program_id` in one transaction and
// answers the new slate.
Result<std::vector<SlateSeries>> swap_opponent(Db& db, std::int64_t game_id,
                                               std::int64_t program_id);

json::Value opponent_card_json(const OpponentCard& card);
json::Value slate_json(const std::vector<SlateSeries>& slate);
json::Value swap_options_json(const SwapOptions& options);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> swap_slate_command(OpenSave& save);
Result<json::Value> swap_options_command(OpenSave& save, std::int64_t game_id);
Result<json::Value> swap_opponent_command(OpenSave& save, std::int64_t game_id,
                                          std::int64_t program_id);

}  // namespace tp
