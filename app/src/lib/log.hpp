// The game's log, `logs/app.log` in the data folder: faults of commands,
// problems of the shell and the interface's own errors, one stamped line
// each. Past a million bytes it moves to `app.old.log` first. Logging never
// fails its caller: every problem silently drops the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/json.hpp"

namespace tp {

inline constexpr std::uintmax_t kLogRotateBytes = 1'000'000;

// Whole seconds since 1970 by the system clock; a clock set earlier reads 0.
std::uint64_t unix_now();

// "2027-03-01 09:05:00 UTC"
std::string time_stamp(std::uint64_t unix_seconds);

// Appends "[<time stamp>] <message>" and a line feed to the log.
void app_log(std::string_view message);

// The `log_error` command: the interface's error, logged as "ui: " + message.
json::Value log_error(const std::string& message);

}  // namespace tp
