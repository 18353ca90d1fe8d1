// A list with a fixed capacity held inline: the per-play lists (a play's
// runner moves, the runners who scored on it, the calls on offer) never hold
// more than a handful of entries, and a game plays hundreds of plays, so they
// live in place instead of on the heap. Going past the capacity is a bug.
#pragma once

#include <array>
#include <cstddef>

#include "engine/check.hpp"

namespace tp {

template <class T, std::size_t N>
struct FixedList {
    std::array<T, N> items{};
    std::size_t count = 0;

    void push_back(const T& value) {
        TP_CHECK(count < N, "fixed list full at {}", N);
        items[count++] = value;
    }
    void clear() { count = 0; }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    static constexpr std::size_t capacity() { return N; }

    T& operator[](std::size_t i) { return items[i]; }
    const T& operator[](std::size_t i) const { return items[i]; }
    T* begin() { return items.data(); }
    T* end() { return items.data() + count; }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }

    friend bool operator==(const FixedList& a, const FixedList& b) {
        if (a.count != b.count) return false;
        for (std::size_t i = 0; i < a.count; ++i)
            if (!(a.items[i] == b.items[i])) return false;
        return true;
    }
};

}  // namespace tp
