// A program's closed season as the season review and the history views show
// it: the record, conference place, RPI rank, finish and prestige the season
// close stored, with the runs scored and allowed over the year's played games
// and the head coach graded there that year. Reads only; which rows are
// wanted is one of two fixed choices, never text from a caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/finish.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct SeasonRow {
    std::int64_t program_id = 0;
    std::string school;
    std::string conference;  // the abbreviation of the conference it played in that year
    std::int64_t year = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::uint32_t conf_rank = 0;
    std::optional<std::uint32_t> rpi_rank;
    std::optional<std::uint64_t> class_rank;  // filled only by the program history
    Finish finish = Finish::None;
    std::int64_t prestige_before = 0;
    std::int64_t prestige_after = 0;
    std::int64_t runs_for = 0;  // every played game of the year, postseason included
    std::int64_t runs_against = 0;
    std::optional<std::int64_t> coach_id;
    std::optional<std::string> coach;

    friend bool operator==(const SeasonRow&, const SeasonRow&) = default;
};

// Which seasons to read: every season of one program, or every program's
// season of one year.
enum class SeasonRowsOf : std::uint8_t { Program, Year };

// In no particular order. A stored finish that is no finish reads as none.
Result<std::vector<SeasonRow>> load_season_rows(Sql& db, SeasonRowsOf of, std::int64_t id);

// One program's season of one year, if it was closed.
Result<std::optional<SeasonRow>> load_program_season_row(Sql& db, std::int64_t program_id,
                                                         std::int64_t year);

json::Value season_row_json(const SeasonRow& row);
json::Value season_rows_json(const std::vector<SeasonRow>& rows);

}  // namespace tp
