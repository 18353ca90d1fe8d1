// The universe records, the default naming and the texts of problems.
#include "engine/universe/universe.hpp"

#include <fmt/core.h>

#include "engine/check.hpp"
#include "engine/unicode.hpp"

namespace tp {

namespace {

// Gives numbered access to the naming texts, fills in the default ones, forms folder names and
// builds and prints problem records. One template serves both the const and the mutable accessor,
// deducing nothing: each caller names its own record and string types. Problems are made at one of
// three levels of detail (message, file, line), and the two printing functions branch on which of
// those parts are present.
template <class N, class S>
S& text_at(N& n, std::size_t index) {
    // Case numbers follow the order of kNamingKeys, so a new or moved key must change here too.
    // For example, naming_index("finals") gives 4, and case 4 is finals. Out of step, a text would
    // be shown or written under another key.
    switch (index) {
        case 0:
            return n.playoff;
        case 1:
            return n.series;
        case 2:
            return n.series_short;
        case 3:
            return n.series_trip;
        case 4:
            return n.finals;
        case 5:
            return n.player_of_year;
        case 6:
            return n.pitcher_of_year;
        case 7:
            return n.freshman_of_year;
        case 8:
            return n.coach_of_year;
        case 9:
            return n.all_american;
        case 10:
            return n.all_conference;
        case 11:
            return n.gold_glove;
        case 12:
            return n.silver_slugger;
    }
    TP_CHECK(false, "naming index {} out of range", index);
    return n.playoff;
}

}  // namespace

std::string& naming_text(Naming& naming, std::size_t index) {
    return text_at<Naming, std::string>(naming, index);
}

const std::string& naming_text(const Naming& naming, std::size_t index) {
    return text_at<const Naming, const std::string>(naming, index);
}

std::optional<std::size_t> naming_index(std::string_view key) {
    for (std::size_t i = 0; i < kNamingCount; ++i)
        if (kNamingKeys[i] == key) return i;
    return std::nullopt;
}

// Sets all thirteen texts, since the members have no defaults of their own and validate_universe
// refuses a blank one.
Naming default_naming() {
    Naming n;
    n.playoff = "National Tournament";
    n.series = "Championship Series";
    n.series_short = "Championship Series";
    n.series_trip = "Championship Series";
    n.finals = "National Finals";
    n.player_of_year = "Player of the Year";
    n.pitcher_of_year = "Pitcher of the Year";
    n.freshman_of_year = "Freshman of the Year";
    n.coach_of_year = "Coach of the Year";
    n.all_american = "All-National";
    n.all_conference = "All-Conference";
    n.gold_glove = "Fielding Award";
    n.silver_slugger = "Hitting Award";
    return n;
}

Problem universe_problem(std::string message) {
    return Problem{std::nullopt, std::nullopt, std::move(message)};
}

Problem file_problem(std::string_view file, std::string message) {
    return Problem{std::string(file), std::nullopt, std::move(message)};
}

Problem line_problem(std::string_view file, std::uint64_t line, std::string message) {
    return Problem{std::string(file), line, std::move(message)};
}

std::optional<std::string> folder_name(std::string_view text) {
    std::string out;
    // There is no step in the loop header: next_scalar moves pos on. Working by scalar rather than
    // by byte makes an accented letter one separator.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            // Only A to Z reach this, so the shift by a fixed distance is exact.
            out += static_cast<char>(c - 'A' + 'a');
        } else if (!out.empty() && out.back() != '-') {
            // A dash is added only after a letter or digit, which drops leading separators and
            // folds runs: "St. John's 2" becomes "st-john-s-2".
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    if (out.empty()) return std::nullopt;
    return out;
}

std::string display_problem(const Problem& problem) {
    if (!problem.file) return problem.message;
    // A line is printed only together with a file; without a file the message stands alone.
    if (problem.line)
        return fmt::format("{}, line {}: {}", *problem.file, *problem.line, problem.message);
    return fmt::format("{}: {}", *problem.file, problem.message);
}

std::string problem_diagnostic(const Problem& problem) {
    const std::string file = problem.file ? fmt::format("Some(\"{}\")", *problem.file) : "None";
    const std::string line = problem.line ? fmt::format("Some({})", *problem.line) : "None";
    return fmt::format("Problem {{ file: {}, line: {}, message: \"{}\" }}", file, line,
                       problem.message);
}

}  // namespace tp
