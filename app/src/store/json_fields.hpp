// Small pieces the Game Day readers share on top of the JSON library: a record
// field read by one of our own readers, and a number array of fixed length.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "lib/json.hpp"

namespace tp::gameday_json {

// A field reader that decodes with `read(value)` into `target`.
template <class T, class Read>
std::function<std::optional<json::Error>(const json::Value&)> read_into(T& target, Read read) {
    return [&target, read](const json::Value& v) -> std::optional<json::Error> {
        auto r = read(v);
        if (!r) return std::move(r.error());
        target = std::move(*r);
        return std::nullopt;
    };
}

// Exactly N numbers; `shape` names it in messages ("an array of length 8").
template <std::size_t N>
json::Decoded<std::array<double, N>> read_numbers(const json::Value& v, std::string_view shape) {
    if (v.kind() != json::Kind::Array) return std::unexpected(json::invalid_type(v, shape));
    const json::Array& items = v.as_array();
    // Elements are checked in order before the count, as a reader of the
    // text would meet them.
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N && i < items.size(); ++i) {
        auto r = json::decode<double>(items[i]);
        if (!r) return std::unexpected(std::move(r.error()));
        out[i] = *r;
    }
    if (items.size() != N) return std::unexpected(json::invalid_length(items.size(), shape, v.end));
    return out;
}

}  // namespace tp::gameday_json
