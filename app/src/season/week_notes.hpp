// The week's news around the league: a new conference leader, and the
// longest winning streaks still alive at the week's end. Told only from the
// regular season's finished games up to the week, so a past week's notes
// never change. Read only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"

namespace tp {

struct WeekNote {
    std::int64_t program_id = 0;
    std::string school;
    std::string label;  // "Conference race" or "Winning streak"
    std::string title;
};

// A program as the notes know it, in the order of its school.
struct NoteProgram {
    std::string school;
    std::int64_t id = 0;
    std::int64_t conference_id = 0;
};

// A program's running record over the games read so far.
struct WeekTally {
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t conf_wins = 0;
    std::int32_t conf_losses = 0;
    std::int32_t streak = 0;  // consecutive wins up to the last game read
    bool won_in_week = false;
};

using WeekTallies = std::unordered_map<std::int64_t, WeekTally>;

// Each conference's leader: best conference share, then overall share, then
// the school that sorts first. Only programs with a conference game lead.
std::unordered_map<std::int64_t, std::int64_t> conference_leaders(
    const std::vector<NoteProgram>& programs, const WeekTallies& tallies);

// Weeks 1 to 14; any other week has no notes.
Result<std::vector<WeekNote>> week_notes(Sql& db, std::int32_t week);
json::Value week_notes_json(const std::vector<WeekNote>& notes);

Result<json::Value> week_notes_command(OpenSave& save, std::int32_t week);

}  // namespace tp
