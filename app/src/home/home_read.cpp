// The Home page's one read: the home week and every member the page draws,
// each answered by its own area's command function so the JSON stays the
// one that command answers; the record tile's figures are worked out here.
#include "home/home_read.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "career/mandate_view.hpp"
#include "records/leaders_commands.hpp"
#include "results/box_score.hpp"
#include "results/postseason_run.hpp"
#include "roster/roster_views.hpp"
#include "season/form.hpp"
#include "season/rpi_moves.hpp"
#include "season/standings.hpp"
#include "season/week_notes.hpp"
#include "stats/team_ranks.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// A bar never shrinks below this, so a one-run game still shows.
constexpr double kLeastBar = 8;

bool played(const ScheduleRow& r) {
    return r.runs_for && r.runs_against;
}

std::int64_t margin(const ScheduleRow& r) {
    return static_cast<std::int64_t>(*r.runs_for) - static_cast<std::int64_t>(*r.runs_against);
}

// A member whose failure costs the page only that member: the mandate tile
// and the league's notes drop out quietly.
json::Value or_quiet(Result<json::Value> r, json::Value fallback) {
    return r ? std::move(*r) : std::move(fallback);
}

// Any other member's failure leaves it empty and puts its text on the page's
// list of errors, so the page still draws the rest.
json::Value or_noted(Result<json::Value> r, json::Value fallback, json::Array& errors) {
    if (r) return std::move(*r);
    errors.push_back(r.error().text());
    return fallback;
}

}  // namespace

RecordFigures record_figures(std::span<const ScheduleRow> schedule) {
    RecordFigures out;
    std::int64_t largest = 0;
    for (const ScheduleRow& r : schedule)
        if (played(r)) largest = std::max(largest, std::abs(margin(r)));
    for (const ScheduleRow& r : schedule) {
        if (!played(r)) continue;
        const std::int64_t m = margin(r);
        const double share =
            largest == 0 ? 0
                         : static_cast<double>(std::abs(m)) / static_cast<double>(largest) * 100;
        out.bars.push_back(
            {side_won(r.home, *r.runs_for, *r.runs_against), std::max(kLeastBar, share)});
        out.run_differential += m;
    }
    return out;
}

json::Value record_figures_json(const RecordFigures& figures) {
    json::Array bars;
    for (const RecordBar& b : figures.bars) {
        json::Value v = json::Object{};
        v.add("win", b.win);
        v.add("height", b.height);
        bars.push_back(std::move(v));
    }
    json::Value v = json::Object{};
    v.add("bars", std::move(bars));
    v.add("run_differential", figures.run_differential);
    return v;
}

std::optional<std::int64_t> series_opponent(std::span<const HomeGame> games) {
    std::map<std::int64_t, std::size_t> counts;
    for (const HomeGame& g : games)
        ++counts[g.opponent_id];
    std::optional<std::int64_t> main;
    std::size_t best = 0;
    for (const HomeGame& g : games) {
        const std::size_t n = counts[g.opponent_id];
        if (n >= best) {
            best = n;
            main = g.opponent_id;
        }
    }
    return main;
}

Result<json::Value> home_week_command(OpenSave& save, std::int64_t program_id,
                                      std::optional<std::int32_t> week) {
    // The schedule and the standings are the page itself: without either it
    // has nothing to draw, so their failure fails the read.
    const GameRow game = TP_TRY(load_game_row(save.conn));
    const std::vector<ScheduleRow> schedule =
        TP_TRY(program_schedule_rows(save.conn, program_id, game.year));
    json::Value standings = TP_TRY(standings_command(save));

    // Every other member, in the order the page draws it.
    json::Array errors;
    json::Value postseason = game.phase == Phase::Postseason
                                 ? or_noted(postseason_run_command(save), nullptr, errors)
                                 : json::Value();
    auto home = home_week(save.conn, program_id);
    if (!home) errors.push_back(home.error().text());
    const HomeWeek week_ahead = home ? std::move(*home) : HomeWeek{};
    json::Value out = home_week_json(week_ahead);

    // 1. The week and the record tile, from the program's own games.
    const std::optional<std::int64_t> opponent = series_opponent(week_ahead.games);
    out.add("series_opponent", opponent);
    json::Value ranks;
    if (opponent) {
        auto ours = team_ranks_command(save, program_id);
        auto theirs = ours ? team_ranks_command(save, *opponent) : std::move(ours);
        if (theirs) {
            ranks = json::Object{};
            ranks.add("ours", std::move(*ours));
            ranks.add("theirs", std::move(*theirs));
        } else {
            errors.push_back(theirs.error().text());
        }
    }
    out.add("record", record_figures_json(record_figures(schedule)));
    json::Array rows;
    for (const ScheduleRow& r : schedule)
        rows.push_back(schedule_row_json(r));
    out.add("schedule", std::move(rows));

    // 2. The league around it.
    out.add("standings", std::move(standings));
    out.add("rpi_moves",
            week ? or_noted(rpi_moves_command(save, *week), json::Array{}, errors) : json::Array{});
    out.add("week_notes",
            week ? or_quiet(week_notes_command(save, *week), json::Array{}) : json::Array{});

    // 3. The program's tiles and panels.
    out.add("mandate", or_quiet(mandate_command(save), nullptr));
    out.add("leaders",
            or_noted(leaders_command(save, Span::season(game.year), Scope::program(program_id)),
                     nullptr, errors));
    out.add("postseason_run", std::move(postseason));
    out.add("roster", or_noted(roster_command(save, program_id), nullptr, errors));
    const auto last = std::find_if(schedule.rbegin(), schedule.rend(), played);
    out.add("last_box", last == schedule.rend()
                            ? json::Value()
                            : or_noted(box_score_command(save, last->game_id), nullptr, errors));
    out.add("ranks", std::move(ranks));
    out.add("errors", std::move(errors));
    return out;
}

}  // namespace tp
