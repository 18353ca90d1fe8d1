// The league's tables for one year: every conference with its programs in
// standing order, their records, runs and team totals, form, RPI with its
// national rank, last week's rank and schedule-strength rank, and the race
// for the conference tournament; with each conference's tournament places
// and, in a tiered league, its promotion and relegation zones. Built afresh
// from the stored games on every call; nothing is written or kept. Moving
// programs between tiers and drawing the brackets belong elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/postseason/berths.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/form.hpp"

namespace tp {

struct StandingsRow {
    std::int64_t program_id = 0;
    std::string school;
    std::uint32_t conf_w = 0;
    std::uint32_t conf_l = 0;
    std::uint32_t w = 0;
    std::uint32_t l = 0;
    // None until the program has played.
    std::optional<std::uint32_t> rpi_rank;
    // The rank at the start of this week; none in the first week and once
    // the regular season is complete.
    std::optional<std::uint32_t> rpi_prior;
    std::optional<double> rpi;
    std::optional<std::uint32_t> sos_rank;  // 1 is the hardest schedule
    WinLoss vs_top50;                       // against programs ranked 1 to 50 now
    std::uint32_t runs_for = 0;
    std::uint32_t runs_against = 0;
    std::uint32_t hits = 0;
    std::uint32_t home_runs = 0;
    std::uint32_t stolen_bases = 0;
    std::uint32_t conf_rem = 0;  // unplayed regular-season conference games
    WinLoss last10;
    std::int32_t streak = 0;  // +n: won the last n; -n: lost the last n
    // None where the race is not run: no tournament, or every program is in.
    std::optional<Berth> berth;
};

struct ConferenceStandings {
    std::int64_t conference_id = 0;
    std::string name;
    std::string abbrev;
    std::uint32_t berths = 0;           // 0, 4 or 8 tournament places
    std::optional<std::uint32_t> tier;  // 1 the top; none outside the tier ladder
    std::uint32_t up = 0;               // promotion zone at the top of the table
    std::uint32_t down = 0;             // relegation zone at the bottom
    std::vector<StandingsRow> rows;
};

// Tiered conferences by tier, then the rest by name; conferences without
// programs are left out. A program sits where its closed season put it, else
// in its current conference. Every finished game of the year counts, the
// postseason's included; only the conference flag makes a conference game.
Result<std::vector<ConferenceStandings>> build_standings(Sql& db, std::int64_t year);

json::Value standings_json(const std::vector<ConferenceStandings>& table);

// ---- Commands ----------------------------------------------------------------

// The current year's table.
Result<json::Value> standings_command(OpenSave& save);

}  // namespace tp
