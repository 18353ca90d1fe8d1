// The opening of a year's recruit class: as many recruits as the league has
// open roster spots and a quarter more, each with a position drawn by the
// shape of a roster, stars by his place in a noisy order, and ranks frozen
// at once; then recruiting week 1. Writes inside the caller's transaction.
#pragma once

#include <cstdint>

#include "lib/db.hpp"

namespace tp {

Result<void> open_recruiting_class(Tx& db, std::uint64_t seed, std::int64_t class_year);

// Freezes the national and position ranks of the class of `class_year`.
Result<void> store_recruit_ranks(Tx& db, std::uint64_t seed, std::int64_t class_year);

// Stars by place in the class order (0 first) for a class of n.
std::uint8_t stars_for_place(std::size_t place, std::size_t n);

}  // namespace tp
