// Reading a program's books, oldest year first. Writing them is the budget
// step's, the allocation's and the projects'.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/finance/books.hpp"
#include "lib/db.hpp"

namespace tp {

// Every line of the books, money, gate and price alike, is a count that
// is never below 0; a thousand trillion is past any the game makes and keeps
// the sums of a long career's books far from overflowing.
inline constexpr std::int64_t kMostOnBooks = 1'000'000'000'000'000;

// A conference invite's exit fee (a year's conference payout, some two
// million at most) read against the bound of the books its installments go
// on: out of it, the save is damaged.
Result<std::int64_t> stored_exit_fee(std::int64_t fee);

Result<std::vector<Books>> load_books(Sql& db, std::int64_t program_id);
// One year's row of them, if the program has one.
Result<std::optional<Books>> load_books_of_year(Sql& db, std::int64_t program_id,
                                                std::int64_t year);

}  // namespace tp
