// The universe's files as text: the CSV dialect, reading programs.csv and
// conferences.csv into a checked Universe with the line of every problem, and
// writing the texts of programs.csv, conferences.csv and universe.json back.
// Callers hand in and take away texts; opening files is the back end's job,
// and so is reading universe.json, which needs the JSON reader.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_text.hpp"
#include "engine/universe/universe.hpp"

namespace tp {

struct CsvRow {
    std::uint64_t line = 1;          // where the row starts, from 1
    std::vector<std::string> cells;  // exactly as read, untrimmed

    bool operator==(const CsvRow&) const = default;
};

// Never fails: blank lines are dropped, an open quote runs to the end.
std::vector<CsvRow> parse_csv(std::string_view text);

// The first header cell equal to `name` with only A to Z folded; untrimmed.
std::optional<std::size_t> find_column(const std::vector<std::string>& header,
                                       std::string_view name);

// A decimal number as a whole (sign, digits, point, exponent), or inf,
// infinity and nan in any case. Nothing else, not even inner blanks.
std::optional<double> parse_number_cell(std::string_view trimmed);

// Reads both CSV texts and checks the result. The universe gets `name` as
// given and the default naming.
std::expected<Universe, Problem> read_universe_files(
    std::string_view name, std::string_view programs_text,
    std::optional<std::string_view> conferences_text);

// One CSV record ending in a line feed; cells with a comma, quotation mark or
// line feed are quoted.
std::string csv_line(const std::vector<std::string>& cells);
std::string write_conferences_csv(const std::vector<Conference>& conferences);
std::string write_programs_csv(const std::vector<Program>& programs);
// Three decimals from the exact value, ties to even, the sign of -0 kept.
std::string three_decimals(double value);

// universe.json as the library writes it: name and naming, pretty-printed
// with two blanks per level, ending in one line feed.
std::string write_universe_json(const Universe& universe);

}  // namespace tp
