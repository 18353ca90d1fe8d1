// The small readers of the season's games and brackets that several areas
// share: the first open day, the user's game of the day, brackets and their
// teams, the final's champion and how the user's program stands in the
// postseason. Only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/postseason/bracket.hpp"
#include "engine/stage.hpp"
#include "engine/universe/universe.hpp"
#include "lib/db.hpp"
#include "store/game_row.hpp"

namespace tp {

struct GameDaySlot {
    std::int64_t game_id = 0;
    bool started = false;  // in progress, or the user's next game not yet begun

    bool operator==(const GameDaySlot&) const = default;
};

enum class Standing : std::uint8_t { Alive, Out, Champion };
std::string_view standing_text(Standing standing);

struct Bracket {
    std::int64_t id = 0;
    Stage stage = Stage::Conference;
    std::int64_t number = 0;
    BracketFormat format = BracketFormat::Single;
    std::int32_t first_day = 0;
    std::optional<std::int64_t> champion_id;
};

struct ScheduledGame {
    std::int64_t id = 0;
    Stage stage = Stage::Regular;
    std::int64_t home_id = 0;
    std::int64_t away_id = 0;
    std::int32_t day = 0;
    bool managed = false;
};

// The first day of the year with an unplayed game.
Result<std::optional<std::int32_t>> next_open_day(Sql& db, std::int64_t year);
Result<std::optional<GameDaySlot>> load_game_day(Sql& db, const GameRow& row);
Result<std::optional<Standing>> postseason_standing(Sql& db, const GameRow& row);
Result<std::optional<std::int64_t>> live_game_id(Sql& db);
// The first game matching the clause, which binds exactly ?1 and ?2.
Result<std::optional<ScheduledGame>> find_game(Sql& db, std::string_view clause, std::int64_t first,
                                               std::int64_t second);
Result<std::vector<Bracket>> load_brackets(Sql& db, std::int64_t year);
Result<std::vector<std::int64_t>> bracket_team_ids(Sql& db, std::int64_t bracket_id);
Result<std::optional<std::int64_t>> final_champion(Sql& db, std::int64_t year);

}  // namespace tp
