// Reading a program's books, oldest year first. Writing them is the budget
// step's, the allocation's and the projects'.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/finance/books.hpp"
#include "lib/db.hpp"

namespace tp {

Result<std::vector<Books>> load_books(Sql& db, std::int64_t program_id);
// One year's row of them, if the program has one.
Result<std::optional<Books>> load_books_of_year(Sql& db, std::int64_t program_id,
                                                std::int64_t year);

}  // namespace tp
