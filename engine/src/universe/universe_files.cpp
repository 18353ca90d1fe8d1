// Reading and writing universe CSV files. The reader stops at the first
// problem and names the file and the line where the bad row starts, counting
// blank lines and line feeds inside quotes, so the user can find it in an
// editor.
#include "engine/universe/universe_files.hpp"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/unicode.hpp"
#include "engine/universe/universe_check.hpp"

namespace tp {

// ---------------------------------------------------------------------------
// CSV dialect

namespace {

// Turns CSV text into a checked universe and a universe back into text. Reading goes through
// parse_csv, which fills this state and yields rows with their starting lines; the programs and
// conferences readers then find columns by header name, convert cells and check each row.
// read_universe_files joins both results and runs the checks over the whole league last. The
// writers produce the same column names the readers look for.
struct CsvState {
    std::vector<CsvRow> rows;
    std::vector<std::string> cells;
    std::string field;
    std::uint64_t line = 1;
    std::uint64_t row_line = 1;

    // Closes the last cell and then the row. A row is blank when its only cell is white space; a
    // line holding just "," has two cells and is kept. Both buffers are cleared after the moves,
    // since a moved-from string or vector has no promised content.
    void end_row() {
        cells.push_back(std::move(field));
        field.clear();
        const bool blank = cells.size() == 1 && is_only_white_space(cells[0]);
        if (!blank) rows.push_back(CsvRow{row_line, std::move(cells)});
        cells.clear();
    }
};

}  // namespace

// Walks the bytes once with a single flag for being inside quotes. This is fine for UTF-8, where
// the bytes of a multi-byte character never equal a comma, quote or line feed.
std::vector<CsvRow> parse_csv(std::string_view text) {
    // A byte order mark left in place would become part of the first header cell, and that column
    // would not be found.
    if (text.size() > 2 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    CsvState s;
    bool quoted = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted field stand for one, so "a ""b""" reads as a "b".
                if (pos + 1 < text.size() && text[pos + 1] == '"') {
                    s.field += '"';
                    pos += 2;
                } else {
                    quoted = false;  // the next character is read outside quotes
                    ++pos;
                }
                continue;
            }
            if (c == '\n') ++s.line;
            s.field += c;
            ++pos;
            continue;
        }
        switch (c) {
            case '\n':
                // end_row must run before the counters change, because it stores row_line for the
                // row just finished.
                s.end_row();
                ++s.line;
                s.row_line = s.line;
                break;
            // Dropped outside quotes, so CRLF files read like LF files. Inside quotes it is kept
            // as text.
            case '\r':
                break;
            case ',':
                s.cells.push_back(std::move(s.field));
                s.field.clear();
                break;
            case '"':
                // A quote opens a quoted field only when nothing but white space precedes it, and
                // that space is discarded. Later in a field it is an ordinary character, so 5"x
                // stays 5"x.
                if (is_only_white_space(s.field)) {
                    s.field.clear();
                    quoted = true;
                } else {
                    s.field += c;
                }
                break;
            default:
                s.field += c;
        }
        ++pos;
    }
    // Picks up a last row that has no line feed. After a closing line feed both buffers are empty
    // and no extra row appears.
    if (!s.field.empty() || !s.cells.empty()) s.end_row();
    return std::move(s.rows);
}

// Letter case is ignored for ASCII, and the leftmost match wins when a header repeats a name.
std::optional<std::size_t> find_column(const std::vector<std::string>& header,
                                       std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (ascii_iequal(header[i], name)) return i;
    return std::nullopt;
}

// Checks the grammar by hand before converting, so the whole cell must be a number: "12abc", "1e"
// and "." give nothing, while "5." and ".5" pass. The words inf, infinity and nan are accepted in
// either case and left to the callers' range checks to refuse.
std::optional<double> parse_number_cell(std::string_view t) {
    std::string_view body = t;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        // from_chars takes no leading plus, so the sign is removed here and applied at the end. A
        // second sign, as in "+-5", then fails for lack of digits.
        body.remove_prefix(1);
    }
    const std::string lower = ascii_lower(body);
    if (lower == "inf" || lower == "infinity") {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
    // Digits, an optional point and fraction, an optional exponent.
    std::size_t i = 0;
    // Counts digits on both sides of the point together, so either side may be empty but not both.
    std::size_t digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    bool negative_exponent = false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            negative_exponent = body[i++] == '-';
        std::size_t exp_digits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), value);
    // With an exponent, the sign tells the two cases apart: "1e-400" becomes 0 and "1e400" becomes
    // infinity, which the range checks can then report as a number out of range instead of a
    // malformed one.
    if (r.ec == std::errc::result_out_of_range) {
        value = negative_exponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Positions of the known columns in the header. An empty optional means the header lacks that
// column, which read_programs allows only for prestige, primary and secondary.
struct Columns {
    std::optional<std::size_t> conference, school, nickname, city, state, lat, lon, prestige,
        primary, secondary;
};

// A missing column, a row too short to reach it and a blank cell all give an empty view. The view
// points into the row and must not outlive it.
std::string_view cell(const CsvRow& row, std::optional<std::size_t> column) {
    if (!column || *column >= row.cells.size()) return {};
    return trim_white_space(row.cells[*column]);
}

bool has_cell(const CsvRow& row, std::optional<std::size_t> column) {
    return column && *column < row.cells.size();
}

// No column, a short row and a blank cell all mean the default prestige; text that is present must
// be a number.
std::expected<std::uint8_t, std::string> read_prestige(const CsvRow& row,
                                                       std::optional<std::size_t> column) {
    if (!has_cell(row, column)) return kDefaultPrestige;
    const std::string_view text = cell(row, column);
    if (text.empty()) return kDefaultPrestige;
    const auto value = parse_number_cell(text);
    if (!value) return std::unexpected(fmt::format("prestige \"{}\" isn't a number", text));
    // Rounded first, so 99.4 is a fine 99 and 99.5 is out of range.
    const double rounded = std::round(*value);
    // The range test also stops NaN and infinity, so the cast to eight bits below gets a whole
    // number from 0 to 99.
    if (std::isnan(rounded) || rounded < 0 || rounded > kMaxPrestige)
        return std::unexpected(std::string("prestige runs 0–99"));
    return static_cast<std::uint8_t>(rounded);
}

std::expected<double, std::string> read_coordinate(const CsvRow& row,
                                                   std::optional<std::size_t> column,
                                                   std::string_view what) {
    // There is no default: an absent cell reads as empty text, fails to parse and is reported as
    // not a number.
    const std::string_view text = cell(row, column);
    if (auto v = parse_number_cell(text)) return *v;
    return std::unexpected(fmt::format("{} \"{}\" isn't a number", what, text));
}

std::expected<std::string, std::string> read_color(const CsvRow& row,
                                                   std::optional<std::size_t> column,
                                                   std::string_view fallback) {
    const std::string_view text = cell(row, column);
    if (text.empty()) return std::string(fallback);
    std::string color;
    // The "#" is optional in the file. "3a3f44" gains one here and leaves as "#3A3F44", so colors
    // read from a file are stored in one form.
    if (!text.starts_with('#')) color.push_back('#');
    color.append(text);
    if (!is_color(color)) return std::unexpected(fmt::format("{} isn't a #rrggbb color", color));
    for (char& c : color)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return color;
}

// Expects the first non-blank row to be the header and turns each later row into a program,
// stopping at the first fault.
std::expected<std::vector<Program>, Problem> read_programs(std::string_view text) {
    const std::vector<CsvRow> rows = parse_csv(text);
    if (rows.empty()) return std::unexpected(file_problem(kProgramsFile, "the file is empty"));
    const auto& header = rows[0].cells;
    Columns col;
    const std::pair<std::optional<std::size_t>*, std::string_view> required[] = {
        {&col.conference, "conference"},
        {&col.school, "school"},
        {&col.nickname, "nickname"},
        {&col.city, "city"},
        {&col.state, "state"},
        {&col.lat, "lat"},
        {&col.lon, "lon"}};
    // Each entry pairs a slot in col with its header name, so the loop fills all seven and reports
    // the first one missing in list order.
    for (const auto& [slot, name] : required) {
        *slot = find_column(header, name);
        if (!*slot)
            return std::unexpected(
                line_problem(kProgramsFile, 1, fmt::format("no \"{}\" column", name)));
    }
    col.prestige = find_column(header, "prestige");
    col.primary = find_column(header, "primary");
    col.secondary = find_column(header, "secondary");

    std::vector<Program> programs;
    // The subtraction can't wrap, since an empty list has already returned.
    programs.reserve(rows.size() - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        auto problem = [&](std::string message) {
            return std::unexpected(line_problem(kProgramsFile, row.line, std::move(message)));
        };
        Program p;
        // The order of these steps decides which fault is reported: a row with both a bad prestige
        // and no school is reported for its prestige, because check_program runs last.
        auto prestige = read_prestige(row, col.prestige);
        if (!prestige) return problem(prestige.error());
        p.prestige = *prestige;
        // These assignments copy the views into the program's own strings, which must outlast
        // rows.
        p.conference = cell(row, col.conference);
        p.school = cell(row, col.school);
        p.nickname = cell(row, col.nickname);
        p.city = cell(row, col.city);
        p.state = cell(row, col.state);
        auto lat = read_coordinate(row, col.lat, "latitude");
        if (!lat) return problem(lat.error());
        auto lon = read_coordinate(row, col.lon, "longitude");
        if (!lon) return problem(lon.error());
        p.lat = *lat;
        p.lon = *lon;
        auto primary = read_color(row, col.primary, kDefaultPrimary);
        if (!primary) return problem(primary.error());
        auto secondary = read_color(row, col.secondary, kDefaultSecondary);
        if (!secondary) return problem(secondary.error());
        p.primary = std::move(*primary);
        p.secondary = std::move(*secondary);
        // check_program doesn't look at the conference, so a blank one is caught here while the
        // line is still known.
        if (p.conference.empty()) return problem("missing conference");
        // The problem from check_program has no file or line, so only its message is kept and
        // wrapped again with this row's position.
        if (auto ok = check_program(p); !ok) return problem(std::move(ok.error().message));
        programs.push_back(std::move(p));
    }
    return programs;
}

std::expected<std::vector<Conference>, Problem> read_conferences(std::string_view text) {
    const std::vector<CsvRow> rows = parse_csv(text);
    if (rows.empty()) return std::unexpected(file_problem(kConferencesFile, "the file is empty"));
    std::optional<std::size_t> abbrev, name;
    for (auto [slot, key] : {std::pair{&abbrev, "abbrev"}, std::pair{&name, "name"}}) {
        *slot = find_column(rows[0].cells, key);
        if (!*slot)
            return std::unexpected(
                line_problem(kConferencesFile, 1, fmt::format("no \"{}\" column", key)));
    }
    std::vector<Conference> conferences;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // A row without a name cell gets an empty name, which check_conference then refuses.
        Conference c{std::string(cell(rows[r], abbrev)), std::string(cell(rows[r], name))};
        if (auto ok = check_conference(c); !ok)
            return std::unexpected(
                line_problem(kConferencesFile, rows[r].line, std::move(ok.error().message)));
        conferences.push_back(std::move(c));
    }
    return conferences;
}

}  // namespace

std::expected<Universe, Problem> read_universe_files(
    std::string_view name, std::string_view programs_text,
    std::optional<std::string_view> conferences_text) {
    Universe u;
    u.name = name;
    u.naming = default_naming();
    auto programs = read_programs(programs_text);
    if (!programs) return std::unexpected(std::move(programs.error()));
    u.programs = std::move(*programs);
    // Absent and empty differ: no conferences file means deriving them from the programs, while an
    // empty one is reported as a problem.
    if (conferences_text) {
        auto conferences = read_conferences(*conferences_text);
        if (!conferences) return std::unexpected(std::move(conferences.error()));
        u.conferences = std::move(*conferences);
    } else {
        // Without a conferences file every distinct conference value is one,
        // named by its abbreviation, in order of first appearance.
        std::unordered_set<std::string_view> seen;
        for (const Program& p : u.programs)
            if (seen.insert(p.conference).second)
                u.conferences.push_back({p.conference, p.conference});
    }
    // Rules across rows, such as duplicates, counts and membership, can only be tested once both
    // lists are complete. Their problems name no file or line.
    if (auto ok = validate_universe(u); !ok) return std::unexpected(std::move(ok.error()));
    return u;
}

// ---------------------------------------------------------------------------
// Writing

std::string csv_line(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        const std::string& c = cells[i];
        // Cells without a line feed, quote or comma are written as they are. Others are wrapped in
        // quotes with inner quotes doubled, the form parse_csv undoes.
        if (c.find_first_of("\n\",") == std::string::npos) {
            out += c;
            continue;
        }
        out += '"';
        for (char ch : c) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    out += '\n';
    return out;
}

std::string write_conferences_csv(const std::vector<Conference>& conferences) {
    std::string out = "abbrev,name\n";
    for (const Conference& c : conferences)
        out += csv_line({c.abbrev, c.name});
    return out;
}

// Always three places, so 95.5 becomes 95.500. The buffer covers the 309 whole digits of the
// largest double plus sign, point and fraction.
std::string three_decimals(double value) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

// Cells must follow the order of the header line, as the two are tied by position alone.
// Coordinates are rounded: 33.94567 is written as 33.946, so a universe read back may differ
// slightly.
std::string write_programs_csv(const std::vector<Program>& programs) {
    std::string out = "conference,school,nickname,city,state,lat,lon,prestige,primary,secondary\n";
    for (const Program& p : programs)
        out +=
            csv_line({p.conference, p.school, p.nickname, p.city, p.state, three_decimals(p.lat),
                      three_decimals(p.lon), std::to_string(p.prestige), p.primary, p.secondary});
    return out;
}

// Holds the name and naming only; conferences and programs have their own CSV writers. Keys come
// out in kNamingKeys order.
std::string write_universe_json(const Universe& universe) {
    std::string out = "{\n  \"name\": " + json_quote(universe.name) + ",\n  \"naming\": {\n";
    for (std::size_t i = 0; i < kNamingCount; ++i) {
        out += fmt::format("    \"{}\": {}", kNamingKeys[i],
                           json_quote(naming_text(universe.naming, i)));
        // JSON allows no comma after the last member, so index 12 of 13 ends with a bare line
        // feed.
        out += i + 1 < kNamingCount ? ",\n" : "\n";
    }
    out += "  }\n}\n";
    return out;
}

}  // namespace tp
