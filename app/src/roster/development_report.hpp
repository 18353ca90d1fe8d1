// What the offseason development did, as two views of the `development`
// rows: one player's overall season by season, and a program's players who
// developed this year with their gain against what their potential promises
// and their ratings before and after. Both only read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/types.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct HistoryPoint {
    std::int64_t year = 0;
    std::int32_t ovr = 0;
};

struct RatingChange {
    std::string name;
    std::int32_t before = 0;
    std::int32_t after = 0;
};

struct DevelopmentReportRow {
    std::int64_t player_id = 0;
    std::string name;  // "First Last"
    Position position = Position::DH;
    std::string class_label;
    std::string potential;  // as stored
    std::int32_t ovr_before = 0;
    std::int32_t ovr_after = 0;
    double expected = 0.0;  // the average gain his potential promises
    std::vector<RatingChange> ratings;
};

// A development row's ratings record: rating name to whole points. A record
// that holds no whole rating set reads as none.
using RatingMap = std::map<std::string, std::int32_t, std::less<>>;
std::optional<RatingMap> rating_map_of_record(std::span<const std::uint8_t> record);

// The average overall gain of a potential grade; 0 for a text that is no grade.
double expected_gain(std::string_view potential);

// One development row of a query selecting (player or year, before, after).
// At the end, or on a failed step or column, none; a failure is left in
// `error` for the caller to check after its loop.
std::optional<std::tuple<std::int64_t, std::int32_t, std::int32_t>> next_development_row(
    Stmt& rows, std::optional<Error>& error);

// His overall in the season of his first development, then after each one
// against the season that follows it; empty when he never developed.
Result<std::vector<HistoryPoint>> player_history(Sql& db, std::int64_t player_id);

// The program's rostered players developed after season `year`, largest
// gain first.
Result<std::vector<DevelopmentReportRow>> development_report(Sql& db, std::int64_t program_id,
                                                             std::int64_t year);

json::Value history_point_json(const HistoryPoint& point);
json::Value development_report_row_json(const DevelopmentReportRow& row);

// ---- Commands ----------------------------------------------------------------

Result<json::Value> player_history_command(OpenSave& save, std::int64_t player_id);
// The rows of the save's current year.
Result<json::Value> development_report_command(OpenSave& save, std::int64_t program_id);

}  // namespace tp
