// Reading a program's books, oldest year first. Writing them is the budget
// step's, the allocation's and the projects'.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/finance/books.hpp"
#include "lib/db.hpp"

namespace tp {

Result<std::vector<Books>> load_books(Sql& db, std::int64_t program_id);

}  // namespace tp
