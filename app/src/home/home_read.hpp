// The Home page in one read: the home week together with every answer the
// page draws (the program's schedule, the standings, the week's RPI moves and
// notes, the mandate, the team leaders, the postseason run, the roster, the
// last game's box score and both sides' national ranks), each member written
// by its own area exactly as its own command answers it, plus the record
// tile's figures. What each member means stays with its area. Only the
// schedule and the standings fail the read; any other failed member answers
// empty and leaves its text in `errors`, but for the mandate and the league's
// notes, which drop out without one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "home/home_week.hpp"
#include "lib/db.hpp"
#include "lib/json.hpp"
#include "lib/session.hpp"
#include "season/schedule_views.hpp"

namespace tp {

// One bar of the record tile: up for a win, down for a loss, its height in
// per cent of the largest margin.
struct RecordBar {
    bool win = false;
    double height = 0;
};

// The record tile's figures over the played games, in schedule order.
struct RecordFigures {
    std::vector<RecordBar> bars;
    std::int64_t run_differential = 0;
};

RecordFigures record_figures(std::span<const ScheduleRow> schedule);
json::Value record_figures_json(const RecordFigures& figures);

// The opponent of the week's main series: the one met most often, on equal
// counts the one met last in the list; none without games.
std::optional<std::int64_t> series_opponent(std::span<const HomeGame> games);

// `week` is the week the page asks the RPI moves and the league's notes of;
// without it both answer empty.
Result<json::Value> home_week_command(OpenSave& save, std::int64_t program_id,
                                      std::optional<std::int32_t> week);

}  // namespace tp
