// Small readers that nearly every command uses: the core of the save's one
// game row, recruiting progress, the current year, a program's latest budget
// allocation, and a player's rating set from the columns of a query row. They
// hold no state; each runs one query on the connection it is given. The game
// row's rules have a reader of their own elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/types.hpp"
#include "engine/universe/universe.hpp"
#include "lib/db.hpp"

namespace tp {

struct GameRow {
    std::uint64_t seed = 0;  // stored as a signed integer with the same bits
    std::int64_t year = 0;
    Phase phase = Phase::Preseason;
    std::optional<std::int64_t> user_program_id;  // none until a program is chosen
};

Result<GameRow> load_game_row(Sql& db);

// 0 outside recruiting, 1-4 pitching weeks, 5 signing, 6 done.
Result<std::int32_t> load_recruiting_week(Sql& db);

// How many commitment waves have been resolved.
Result<std::int64_t> load_signing_wave(Sql& db);

Result<std::int64_t> current_year(Sql& db);

// A position text read from the save; one that is no position means the
// save is damaged.
Result<Position> stored_position(std::string_view text);

// The save's naming of its events and awards. A save of the real-world
// universe fills the keys its stored naming lacks with the real-world texts;
// any other save, and a key still missing, takes the default text. Stored
// text that is not a naming is a damaged save.
Result<Naming> load_naming(Sql& db);

struct BudgetAllocation {
    std::int64_t development = 0;
    std::int64_t recruiting = 0;
};

// From the program's latest books; a program without books reads zeros.
Result<BudgetAllocation> load_budget_allocation(Sql& db, std::int64_t program_id);

// The player's rating set in whole points from a row whose 13 rating columns,
// contact ... arm then stamina ... iq, start at `first_column`. Pitchers (SP,
// RP) read the five pitching columns, everyone else the eight hitting ones;
// the other set may be NULL.
Result<std::vector<std::int32_t>> read_ratings(const Stmt& row, int first_column,
                                               Position position);

}  // namespace tp
