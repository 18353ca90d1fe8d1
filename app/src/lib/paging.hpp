// One page of a list the back end answers in pages: where it starts and where
// it ends. Owns only the arithmetic; what a page holds is its list's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tp {

struct PageBounds {
    std::size_t first = 0;
    std::size_t end = 0;  // one past the last line
};

// A page asked past the end is the last one. The limit (at least 1) may be
// near 2^64, so the end is taken from what is left, never added to `first`.
inline PageBounds page_bounds(std::uint64_t offset, std::uint64_t limit, std::size_t total) {
    std::size_t first = 0;
    if (offset < total)
        first = static_cast<std::size_t>(offset);
    else if (total > 0)
        first = static_cast<std::size_t>((total - 1) / limit * limit);
    return {first, first + static_cast<std::size_t>(std::min<std::uint64_t>(total - first, limit))};
}

}  // namespace tp
