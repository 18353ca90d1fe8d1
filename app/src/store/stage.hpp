// A game's or bracket's stored stage, read into the enum: a text outside
// the set is a damaged save, never a stage that matches nothing.
#pragma once

#include <fmt/format.h>

#include <string_view>

#include "base/error.hpp"
#include "engine/stage.hpp"

namespace tp {

inline Result<Stage> read_stage(std::string_view text) {
    if (const auto s = parse_stage(text)) return *s;
    return std::unexpected(Error::damaged(fmt::format("unknown stage \"{}\"", text)));
}

}  // namespace tp
