// The programs directory: every program of the save with the facts that many
// views show (school, nickname, conference, home, prestige, colours and the
// team rating), and the one shared JSON form of a program's two colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"

namespace tp {

struct Colors {
    std::string primary;  // "#rrggbb" as stored
    std::string secondary;
};

struct DirectoryProgram {
    std::int64_t id = 0;
    std::string school;
    std::string nickname;
    std::string conference;  // the current conference's abbreviation
    std::string city;
    std::string state;
    std::int64_t prestige = 0;
    Colors colors;
    std::int32_t team_ovr = 0;  // 0 without rostered players
};

// Every program by school name, byte by byte. Read-only: two queries for the
// whole league, one over the rostered players and one over the programs.
Result<std::vector<DirectoryProgram>> program_directory(Sql& db);

// One program's entry, read over its own players only; none for an unknown id.
Result<std::optional<DirectoryProgram>> directory_entry(Sql& db, std::int64_t program_id);

// The mean of the players' overalls, halves away from zero; 0 for no players.
std::int32_t team_ovr(std::int64_t overall_sum, std::int64_t players);

// Adds the member "colors": {"primary", "secondary"} to a JSON object.
void colors_json(json::Value& object, const Colors& colors);

}  // namespace tp
