// The tier ladder of a promotion-and-relegation league: how a universe's
// programs are cut into tiers of about ten by prestige, and the tiered
// universe whose conferences are those tiers ("T1" / "Tier 1" at the top).
// Pure: the save's stored ladder and its readers live in the back end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/universe/universe.hpp"

namespace tp {

// The seed chain fed with the name's bytes, one byte an input.
std::uint64_t school_hash(std::string_view name);

// Program indexes by prestige (higher first), then school_hash (smaller
// first), then the school's bytes; a stable order, so full ties keep their
// universe order.
std::vector<std::size_t> tier_order(const std::vector<Program>& programs);

// Tier sizes, top first: one tier below 12 programs, else ceil(n / 10) tiers
// of 10 with the shortfall spread over the last few, each of 6 to 10.
std::vector<std::size_t> tier_sizes(std::size_t programs);

// The universe with its conferences replaced by the tiers and every program
// moved into its tier; programs keep their order and every other field.
Universe tier_programs(const Universe& universe);

}  // namespace tp
