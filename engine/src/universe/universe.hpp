// A universe: the league a new save is built from, with its name, the texts
// that name its events and awards, its conferences and its programs, in the
// order the user gave them. Also the one problem record that reading and
// checking a universe report, and the text a problem becomes for the user.
// Reading, checking and writing universe files live in universe_files and
// universe_check; the JSON form and the library live in the back end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

inline constexpr std::size_t kNamingCount = 13;
inline constexpr std::array<std::string_view, kNamingCount> kNamingKeys = {
    "playoff",        "series",          "series_short",     "series_trip",   "finals",
    "player_of_year", "pitcher_of_year", "freshman_of_year", "coach_of_year", "all_american",
    "all_conference", "gold_glove",      "silver_slugger"};

// The thirteen display texts, in key order.
struct Naming {
    std::string playoff;
    std::string series;
    std::string series_short;
    std::string series_trip;
    std::string finals;
    std::string player_of_year;
    std::string pitcher_of_year;
    std::string freshman_of_year;
    std::string coach_of_year;
    std::string all_american;
    std::string all_conference;
    std::string gold_glove;
    std::string silver_slugger;

    bool operator==(const Naming&) const = default;
};

// The text of key number `index` (in kNamingKeys order).
std::string& naming_text(Naming& naming, std::size_t index);
const std::string& naming_text(const Naming& naming, std::size_t index);
// The index of a key, matched exactly.
std::optional<std::size_t> naming_index(std::string_view key);

Naming default_naming();

struct Conference {
    std::string abbrev;
    std::string name;

    bool operator==(const Conference&) const = default;
};

inline constexpr std::uint8_t kDefaultPrestige = 40;
inline constexpr std::string_view kDefaultPrimary = "#3A3F44";
inline constexpr std::string_view kDefaultSecondary = "#F2EFE6";

struct Program {
    std::string conference;  // the abbrev of its conference, matched exactly
    std::string school;
    std::string nickname;
    std::string city;
    std::string state;
    double lat = 0;
    double lon = 0;
    std::uint8_t prestige = kDefaultPrestige;
    std::string primary{kDefaultPrimary};
    std::string secondary{kDefaultSecondary};

    bool operator==(const Program&) const = default;
};

struct Universe {
    std::string name;
    Naming naming;
    std::vector<Conference> conferences;
    std::vector<Program> programs;

    bool operator==(const Universe&) const = default;
};

inline constexpr std::string_view kProgramsFile = "programs.csv";
inline constexpr std::string_view kConferencesFile = "conferences.csv";
inline constexpr std::string_view kUniverseJsonFile = "universe.json";

// The first thing wrong with a universe. Problems of the files carry the file
// and, where one row is at fault, the line it starts on.
struct Problem {
    std::optional<std::string> file;
    std::optional<std::uint64_t> line;
    std::string message;

    bool operator==(const Problem&) const = default;
};

Problem universe_problem(std::string message);
Problem file_problem(std::string_view file, std::string message);
Problem line_problem(std::string_view file, std::uint64_t line, std::string message);

// The folder-name form of a name: ASCII letters lower-cased, ASCII digits
// kept, every run of anything else one "-", none at either end. Nothing when
// no letter or digit is left. A save's id follows the same rule.
std::optional<std::string> folder_name(std::string_view text);

// What the user reads.
std::string display_problem(const Problem& problem);
// Every field by name; only for a built-in universe that fails its own check.
std::string problem_diagnostic(const Problem& problem);

}  // namespace tp
