// Checks of stored values against the range their column's rules give, past
// what the value's type alone holds: a value outside it is damage to the
// save, named by its table and column as the store names any value it
// cannot read.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/error.hpp"

namespace tp {

// The first season of every save: no stored season year lies before it.
inline constexpr std::int32_t kFirstSeason = 2027;

// `column` is "table.column"; the value must lie within lo..hi.
template <class T>
Result<T> stored_within(std::string_view column, std::int64_t value, T lo, T hi) {
    if (!std::in_range<T>(value) || static_cast<T>(value) < lo || static_cast<T>(value) > hi)
        return std::unexpected(
            Error::damaged(fmt::format("{} holds {}, out of range", column, value)));
    return static_cast<T>(value);
}

// A stored id that names no row of what it refers to ("program", "player").
inline Error stored_orphan(std::string_view column, std::int64_t value, std::string_view what) {
    return Error::damaged(fmt::format("{} holds {}, no such {}", column, value, what));
}

}  // namespace tp
