// The budget view: the one read model of a program's money and assets (its
// reserves and grant, its books year by year with the reserves each left,
// what this year's allocation buys, its five facilities, its boosters and
// those who left at the last season close, and its staff). The budget
// screen draws it alone; the commands that change money answer with it.
// It only reads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/finance/books.hpp"
#include "engine/finance/facility_rows.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "store/game_row.hpp"
#include "world/staff.hpp"

namespace tp {

struct BoosterView {
    std::int64_t id = 0;
    std::string name;
    std::string background;
    std::int64_t capacity = 0;
    std::int32_t enthusiasm = 0;
    std::string wish;  // as the player reads it; "" for a wish that does not parse
    std::int64_t last_gift = 0;
    std::optional<std::int64_t> prior_gift;
    std::optional<std::int32_t> enthusiasm_change;
    std::optional<std::string> met;  // the wish met at the latest season close
    bool is_new = false;
    std::optional<std::int64_t> player_id;
};

struct BudgetView {
    std::int64_t reserves = 0;
    std::optional<Books> current;
    std::optional<Books> previous;
    std::vector<BooksEntry> history;
    std::optional<std::int64_t> grant;
    AllocationEffects effects;
    std::vector<FacilityRow> facilities;
    std::vector<BoosterView> boosters;
    std::vector<BoosterView> departed;
    std::vector<StaffRow> staff;
    std::int32_t staff_development = 0;
};

// The program's coaches, head coach first; each assistant's dev_change is
// what the staff's development rating would move by without him.
Result<std::vector<StaffRow>> load_staff(Sql& db, std::int64_t program_id);

// For the user's program: "choose a program first" without one.
Result<BudgetView> budget_view(Sql& db, const GameRow& game);

json::Value budget_view_json(const BudgetView& view);
json::Value books_json(const Books& books);

Result<json::Value> budget_command(OpenSave& save);

// One decision of the user in the budget phase: refused outside it or
// without a program; `decide` writes in one transaction for the user's
// program and the game year, and the answer is the view read before the
// commit, so a failure anywhere changes nothing.
using BudgetDecision = std::function<Result<void>(Tx&, std::int64_t program, std::int64_t year)>;
Result<json::Value> budget_decision(OpenSave& save, const BudgetDecision& decide);

}  // namespace tp
