/*
 * Assembles the season preview for the user's program and writes it as JSON. season_preview works
 * out the unit strengths and one power number per program, then passes those maps to helpers that
 * fill a single SeasonPreview in place. The helpers also read from it, so order matters: year,
 * conference and power are set before the polls, tables and series that use them, and the outlook
 * comes last because it draws on the ranks, roster and series. An error in a helper ends the whole
 * preview, so no half-filled one is returned.
 */
#include "previews/season_preview.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <limits>
#include <map>
#include <ranges>
#include <string_view>

#include "engine/stage.hpp"
#include "previews/poll.hpp"
#include "previews/preview_outlook.hpp"
#include "previews/projection_runner.hpp"
#include "previews/team_strength.hpp"
#include "season/form.hpp"
#include "season/schedule_views.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// Ratings this close count as equal.
constexpr double kTie = 0.000000001;

// No condition on the score, so games still to be played count toward schedule strength as much as
// finished ones.
constexpr std::string_view kRegularGames =
    "SELECT home_id, away_id FROM games WHERE year = ?1 AND stage = ?2";

// The program's home games and its away games apart, each along its own
// index, instead of every game of the year.
constexpr std::string_view kLastRegular =
    "SELECT COALESCE(SUM(won), 0), COALESCE(SUM(1 - won), 0) FROM ("
    "SELECT " TP_HOME_WON("") " AS won FROM games "
    "WHERE home_id = ?1 AND year = ?2 AND stage = ?3 "
    "AND home_runs IS NOT NULL AND away_runs IS NOT NULL "
    "UNION ALL "
    "SELECT NOT " TP_HOME_WON("") " FROM games "
    "WHERE away_id = ?1 AND home_id <> ?1 AND year = ?2 AND stage = ?3 "
    "AND home_runs IS NOT NULL AND away_runs IS NOT NULL)";

// The inner join drops a program whose conference row is absent; entry() then reports that program
// as having no directory entry.
constexpr std::string_view kListings =
    "SELECT p.id, p.school, c.abbrev FROM programs p JOIN conferences c ON c.id = p.conference_id";

struct Listing {
    std::string school;
    std::string conference;  // the current conference's abbreviation
};

// These labels, the cases of unit_of, the poll row's units and the outlook's national ranks are
// all matched by index, so a change of order has to be made in each.
constexpr std::array<std::string_view, 4> kUnitLabels = {"Lineup", "Defense", "Rotation",
                                                         "Bullpen"};

// Lets the ranking code loop over the units by number. Indexes from 3 up fall through to the
// bullpen; callers here stay within 0 to 3.
double unit_of(const TeamUnits& u, std::size_t k) {
    switch (k) {
        case 0:
            return u.lineup;
        case 1:
            return u.defense;
        case 2:
            return u.rotation;
        default:
            return u.bullpen;
    }
}

// 1 + how many values beat `mine` by more than a hair.
std::uint32_t rank_above(double mine, auto&& values) {
    // The list may include `mine` itself, since a difference of zero does not count. Against 75,
    // 70, 70 and 64, a value of 70 ranks 2nd, shared with its equal, and 64 ranks 4th. An empty
    // list gives 1.
    std::uint32_t rank = 1;
    for (double v : values)
        if (v - mine > kTie) ++rank;
    return rank;
}

// Used where one table names a program that another lacks, which is reported as damage to the
// save.
Error missing(std::string_view what, std::int64_t program_id) {
    return Error::damaged(fmt::format("program {} has no {}", program_id, what));
}

// Only the top 25 count as ranked: 25th keeps its number, while 26th is treated like a program not
// in the poll at all. The user's own poll_rank is not cut this way.
std::optional<std::uint32_t> ranked(const std::map<std::int64_t, std::uint32_t>& poll,
                                    std::int64_t program_id) {
    const auto r = poll.find(program_id);
    if (r == poll.end() || r->second > 25) return std::nullopt;
    return r->second;
}

// A record becomes a two-element array, wins first, such as [38, 18]; an absent one becomes null,
// which keeps it distinct from [0, 0].
json::Value pair_json(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& p) {
    if (!p) return nullptr;
    return json::Array{p->first, p->second};
}

json::Value projection_json(const TeamProjection& t) {
    json::Value v = json::Object{};
    v.add("wins", t.wins);
    v.add("losses", t.losses);
    v.add("conf_wins", t.conf_wins);
    v.add("conf_losses", t.conf_losses);
    v.add("conf_place", t.conf_place);
    json::Array counts;
    for (double c : t.win_counts)
        counts.push_back(c);
    v.add("win_counts", std::move(counts));
    v.add("conf_title", t.conf_title);
    v.add("conf_tournament", t.conf_tournament);
    v.add("field", t.field);
    v.add("national_seed", t.national_seed);
    v.add("super_regional", t.super_regional);
    v.add("cws", t.cws);
    v.add("champion", t.champion);
    return v;
}

using Directory = std::map<std::int64_t, Listing>;
using Poll = std::map<std::int64_t, std::uint32_t>;

// Each program's school and conference, without the roster ratings the full
// directory reads.
Result<Directory> load_directory(Sql& db) {
    Directory directory;
    // Rows are bound by plain reference so their strings can be moved into the directory instead
    // of copied.
    for (auto& [id, school, conference] :
         TP_TRY((db.all<std::tuple<std::int64_t, std::string, std::string>>(kListings))))
        directory.emplace(id, Listing{std::move(school), std::move(conference)});
    return directory;
}

// The pointer refers into the directory itself, so it must not outlive that map.
Result<const Listing*> entry(const Directory& directory, std::int64_t id) {
    const auto d = directory.find(id);
    if (d == directory.end()) return std::unexpected(missing("directory entry", id));
    return &d->second;
}

// This year's poll, with the user's places in it; last year's row of the
// user, for the units' change.
Result<std::optional<PollRow>> read_polls(Sql& db, std::int64_t user, Poll& poll,
                                          SeasonPreview& out) {
    // Needs out.year and out.conference to be set already.
    const std::vector<PollRow> rows = TP_TRY(load_poll(db, out.year));
    for (const PollRow& r : rows)
        poll[r.program_id] = r.rank;
    if (const auto r = poll.find(user); r != poll.end()) out.poll_rank = r->second;
    // A user missing from the poll is given the largest possible rank, so each polled program of
    // the conference counts as ahead. For a user ranked 18th with conference rivals at 4, 11 and
    // 30, two are counted ahead.
    const std::uint32_t my_rank = out.poll_rank.value_or(std::numeric_limits<std::uint32_t>::max());
    for (const PollRow& r : rows)
        if (r.conference == out.conference && r.rank < my_rank) ++out.conf_poll_rank;
    std::optional<PollRow> last_poll;
    // A missing poll or user row for last year is not an error; the result is then empty and the
    // preview shows no earlier rank or unit values.
    for (const PollRow& r : TP_TRY(load_poll(db, out.year - 1)))
        if (r.program_id == user) last_poll = r;
    if (last_poll) out.last_poll_rank = last_poll->rank;
    return last_poll;
}

// The user's units, ranked nationally and within the conference.
Result<void> rank_units(const UnitsMap& strengths, const TeamUnits& mine,
                        const Directory& directory, const std::optional<PollRow>& last_poll,
                        SeasonPreview& out) {
    // One flag per program in the map's order, worked out once instead of once for each of the
    // four units.
    std::vector<bool> same_conference;
    for (const auto& [id, u] : strengths)
        same_conference.push_back(TP_TRY(entry(directory, id))->conference == out.conference);
    for (std::size_t k = 0; k < 4; ++k) {
        PreviewUnit& unit = out.units[k];
        unit.label = std::string(kUnitLabels[k]);
        unit.value = unit_of(mine, k);
        std::vector<double> all;
        std::vector<double> conf;
        std::size_t i = 0;
        for (const auto& [id, u] : strengths) {
            all.push_back(unit_of(u, k));
            // The index must advance for each program, including those of other conferences, or
            // the flags would slip out of step with the map.
            if (same_conference[i++]) conf.push_back(unit_of(u, k));
        }
        unit.national = rank_above(unit.value, all);
        unit.conference = rank_above(unit.value, conf);
        // Without a poll row for last year the earlier value is left as it was, so no change is
        // claimed.
        if (last_poll) unit.last = last_poll->units[k];
    }
    return {};
}

// The user's strength of schedule ranked against every program's, over
// every regular-season game of the year.
Result<std::uint32_t> schedule_strength_rank(Sql& db, std::int64_t year, std::int64_t user,
                                             const UnitsMap& strengths,
                                             const std::map<std::int64_t, double>& power) {
    // Holds, for each program, the summed power of its opponents and the number of games. A new
    // entry starts at zero for both.
    std::map<std::int64_t, std::pair<double, std::uint32_t>> faced;
    Stmt s = TP_TRY(db.prepare(kRegularGames));
    TP_TRY(s.bind(year, Stage::Regular));
    while (TP_TRY(s.step())) {
        const auto home = TP_TRY(s.get<std::int64_t>(0));
        const auto away = TP_TRY(s.get<std::int64_t>(1));
        const auto ph = power.find(home);
        const auto pa = power.find(away);
        if (ph == power.end()) return std::unexpected(missing("power", home));
        if (pa == power.end()) return std::unexpected(missing("power", away));
        // Each game credits both sides with the other's power, so opponents weigh by games played:
        // three games against 80 and one against 60 average 300 / 4, or 75.
        faced[home].first += pa->second;
        ++faced[home].second;
        faced[away].first += ph->second;
        ++faced[away].second;
    }
    // A program with no regular-season games gets a strength of 0 and not an error.
    auto sos = [&](std::int64_t id) {
        const auto f = faced.find(id);
        if (f == faced.end()) return 0.0;
        return f->second.first / static_cast<double>(std::max(f->second.second, 1u));
    };
    std::vector<double> all_sos;
    for (const auto& [id, u] : strengths)
        all_sos.push_back(sos(id));
    // Rank 1 is the hardest schedule. The user's own value is in the list and does not count
    // against itself.
    return rank_above(sos(user), all_sos);
}

// Like entry(), this points into the map it was given, so the projections must stay alive while
// the result is used.
Result<const TeamProjection*> projection_of(const ProjectionMap& projections, std::int64_t id) {
    const auto p = projections.find(id);
    if (p == projections.end()) return std::unexpected(missing("projection", id));
    return &p->second;
}

// The conference's projected table, best share of conference wins first.
Result<void> project_conference(const UnitsMap& strengths, const Directory& directory,
                                const Poll& poll, const std::map<std::int64_t, double>& power,
                                const ProjectionMap& projections, SeasonPreview& out) {
    for (const auto& [id, u] : strengths) {
        const Listing* d = TP_TRY(entry(directory, id));
        if (d->conference != out.conference) continue;
        // The projection is copied into the row. power.at finds its key because the power map is
        // built from these same strengths.
        out.conference_table.push_back({id, d->school, ranked(poll, id), power.at(id),
                                        *TP_TRY(projection_of(projections, id))});
    }
    auto share = [](const TeamProjection& p) {
        // The floor of 1 avoids dividing by zero for a program without conference games. Ranking
        // by share lets 15-9, at 0.625, finish ahead of 18-12, at 0.6.
        return p.conf_wins / std::max(p.conf_wins + p.conf_losses, 1.0);
    };
    // Equal shares go to the higher power. If that ties as well, the stable sort keeps the
    // programs in id order, as they were added.
    std::ranges::stable_sort(out.conference_table, [&](const auto& a, const auto& b) {
        const double sa = share(a.projection);
        const double sb = share(b.projection);
        if (sa != sb) return std::strong_order(sa, sb) > 0;
        return std::strong_order(a.power, b.power) > 0;
    });
    return {};
}

// The user's regular season in series: one per run of games against one
// opponent in one week at one park, with its chances and its record so far.
Result<void> schedule_series(Sql& db, std::int64_t user, const Directory& directory,
                             const Poll& poll, const std::map<std::int64_t, double>& power,
                             SeasonPreview& out) {
    for (const ScheduleRow& g : TP_TRY(program_schedule_rows(db, user, out.year))) {
        if (g.stage != Stage::Regular) continue;
        // Looked up before the counters change, because the opponent's power is needed both for a
        // new series and for the chance of this game.
        const auto opp = power.find(g.opponent_id);
        if (opp == power.end()) return std::unexpected(missing("power", g.opponent_id));
        if (g.home)
            ++out.home_games;
        else
            ++out.away_games;
        // Compares only with the latest series, so games of one series must arrive next to each
        // other. Three home games in a week form one entry, and a fourth that week at the
        // opponent's park starts another.
        if (out.schedule.empty() || out.schedule.back().week != g.week ||
            out.schedule.back().opponent_id != g.opponent_id ||
            out.schedule.back().home != g.home) {
            ScheduleSeries s;
            s.week = g.week;
            s.opponent_id = g.opponent_id;
            s.opponent = TP_TRY(entry(directory, g.opponent_id))->school;
            s.home = g.home;
            s.conference = g.conference;
            s.poll_rank = ranked(poll, g.opponent_id);
            s.power = opp->second;
            out.schedule.push_back(std::move(s));
        }
        // Taken after the possible push_back, which can move the vector's elements and leave an
        // earlier reference dangling.
        ScheduleSeries& s = out.schedule.back();
        // home_win_chance takes the home side's power first. On the road the user's chance is
        // therefore what remains of the opponent's home chance: 0.55 for the host leaves 0.45.
        const double chance = g.home ? home_win_chance(out.power, opp->second)
                                     : 1.0 - home_win_chance(opp->second, out.power);
        s.days.push_back(g.weekday);
        s.expected_wins += chance;
        // The sum divided by the games so far, refreshed with each game. Three games at 0.6 give
        // 1.8 expected wins and a win_prob of 0.6.
        s.win_prob = s.expected_wins / static_cast<double>(s.days.size());
        // The record is created by the first game with both scores, so a series not yet begun has
        // none instead of 0-0.
        if (g.runs_for && g.runs_against) {
            if (!s.record) s.record.emplace(0u, 0u);
            if (side_won(g.home, *g.runs_for, *g.runs_against))
                ++s.record->first;
            else
                ++s.record->second;
        }
    }
    // Counts series and not opponents, so a ranked team met at home and away adds two.
    for (const ScheduleSeries& s : out.schedule)
        if (s.poll_rank) ++out.ranked_series;
    return {};
}

// What the outlook's sentences read of the preview.
OutlookInputs outlook_inputs(const SeasonPreview& out) {
    OutlookInputs in;
    in.poll_rank = out.poll_rank;
    in.conf_poll_rank = out.conf_poll_rank;
    in.conference = out.conference;
    for (std::size_t k = 0; k < 4; ++k)
        in.national[k] = out.units[k].national;
    in.war_returning = out.roster.war_returning;
    // The front entry is the top one only because departures come sorted by wins above replacement
    // and breakouts by gain. With an empty list the optional stays unset.
    if (!out.roster.departures.empty()) {
        in.top_departure = out.roster.departures.front().name;
        in.top_departure_war = out.roster.departures.front().war.value_or(0.0);
    }
    if (!out.roster.breakouts.empty()) {
        in.top_breakout = out.roster.breakouts.front().name;
        in.breakout_before = out.roster.breakouts.front().before;
        in.breakout_after = out.roster.breakouts.front().after;
    }
    in.ranked_series = out.ranked_series;
    return in;
}

}  // namespace

Result<SeasonPreview> season_preview(Sql& db, const ParallelFor& parallel_for) {
    const GameRow game = TP_TRY(load_game_row(db));
    // Checked before the heavier reads, since the whole preview is written from one program's
    // side.
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    const std::int64_t year = game.year;
    const std::int64_t user = *game.user_program_id;

    // 1. Every program's strength, and the user's school and conference.
    const UnitsMap strengths = TP_TRY(team_strengths(db, user));
    const auto mine = strengths.find(user);
    // Strengths are keyed by program, so a user missing here has no units to rank or project.
    if (mine == strengths.end()) return std::unexpected(Error::fixed("no roster"));
    // Worked out once and shared, so ranks, schedule strength and win chances all rest on the same
    // numbers.
    std::map<std::int64_t, double> power;
    for (const auto& [id, u] : strengths)
        power[id] = team_power(u);
    const Directory directory = TP_TRY(load_directory(db));
    SeasonPreview out;
    // The fields from here to the power are read back by the helpers below and must be set before
    // the first of them runs.
    out.year = year;
    const Listing* me = TP_TRY(entry(directory, user));
    out.school = me->school;
    out.conference = me->conference;
    out.power = power.at(user);

    // 2. The polls, the units and the strength of schedule.
    Poll poll;
    const std::optional<PollRow> last_poll = TP_TRY(read_polls(db, user, poll, out));
    TP_TRY(rank_units(strengths, mine->second, directory, last_poll, out));
    out.sos_rank = TP_TRY(schedule_strength_rank(db, year, user, strengths, power));

    // 3. The season played out from where it stands, and the conference's
    // table from it.
    const ProjectionMap projections =
        TP_TRY(remembered_projection(db, game, strengths, Line::Current, user, parallel_for));
    // Copied out, so the preview does not depend on the projection map after returning.
    out.projection = *TP_TRY(projection_of(projections, user));
    TP_TRY(project_conference(strengths, directory, poll, power, projections, out));

    // 4. The schedule in series, the roster and last season.
    TP_TRY(schedule_series(db, user, directory, poll, power, out));
    out.roster = TP_TRY(preview_roster(db, user, year));
    out.last = TP_TRY(load_program_season_row(db, user, year - 1));
    // The regular-season count is made only when last year has a season row; otherwise
    // last_regular stays empty. With a row but no scored games, the query's COALESCE still gives 0
    // and 0.
    if (out.last) {
        using Counts = std::tuple<std::uint32_t, std::uint32_t>;
        const auto [w, l] = TP_TRY(db.one<Counts>(kLastRegular, user, year - 1, Stage::Regular));
        out.last_regular.emplace(w, l);
    }

    // 5. The power rank and the outlook, read from all of the above.
    out.power_rank = rank_above(out.power, std::views::values(power));
    // outlook_inputs copies from the finished preview, so moving this call up would feed the
    // sentences values not yet filled in.
    out.outlook = season_outlook(outlook_inputs(out));
    return out;
}

// Reads only the preview, so it can run after the database work is done. Optional values that pass
// through pair_json or the check on `last` are written as null.
json::Value season_preview_json(const SeasonPreview& p) {
    json::Value v = json::Object{};
    v.add("year", p.year);
    v.add("school", p.school);
    v.add("conference", p.conference);
    v.add("poll_rank", p.poll_rank);
    v.add("conf_poll_rank", p.conf_poll_rank);
    // The size is the length of the projected table, so it counts the conference's programs that
    // have strengths, the user's included.
    v.add("conf_size", p.conference_table.size());
    v.add("power", p.power);
    v.add("power_rank", p.power_rank);
    json::Array units;
    for (const PreviewUnit& u : p.units) {
        json::Value e = json::Object{};
        e.add("label", u.label);
        e.add("value", u.value);
        e.add("national", u.national);
        e.add("conference", u.conference);
        e.add("last", u.last);
        units.push_back(std::move(e));
    }
    v.add("units", std::move(units));
    v.add("projection", projection_json(p.projection));
    json::Array table;
    // Writes only part of each row's projection; the full set of figures, win_counts among them,
    // goes out for the user's program alone.
    for (const ConferenceProjectionRow& r : p.conference_table) {
        json::Value e = json::Object{};
        e.add("program_id", r.program_id);
        e.add("school", r.school);
        e.add("poll_rank", r.poll_rank);
        e.add("power", r.power);
        e.add("wins", r.projection.wins);
        e.add("losses", r.projection.losses);
        e.add("conf_wins", r.projection.conf_wins);
        e.add("conf_losses", r.projection.conf_losses);
        e.add("conf_title", r.projection.conf_title);
        e.add("field", r.projection.field);
        table.push_back(std::move(e));
    }
    v.add("conference_table", std::move(table));
    v.add("last", p.last ? season_row_json(*p.last) : json::Value(nullptr));
    v.add("last_regular", pair_json(p.last_regular));
    v.add("last_poll_rank", p.last_poll_rank);
    json::Array schedule;
    for (const ScheduleSeries& s : p.schedule) {
        json::Value e = json::Object{};
        e.add("week", s.week);
        // One weekday per game in schedule order, so the length of this array is also the number
        // of games in the series.
        json::Array days;
        for (const std::string& d : s.days)
            days.push_back(d);
        e.add("days", std::move(days));
        e.add("opponent_id", s.opponent_id);
        e.add("opponent", s.opponent);
        e.add("home", s.home);
        e.add("conference", s.conference);
        e.add("poll_rank", s.poll_rank);
        e.add("power", s.power);
        e.add("win_prob", s.win_prob);
        e.add("expected_wins", s.expected_wins);
        e.add("record", pair_json(s.record));
        schedule.push_back(std::move(e));
    }
    v.add("schedule", std::move(schedule));
    v.add("sos_rank", p.sos_rank);
    v.add("home_games", p.home_games);
    v.add("away_games", p.away_games);
    v.add("ranked_series", p.ranked_series);
    v.add("returning", p.roster.returning);
    v.add("newcomers", newcomers_json(p.roster.newcomers));
    json::Array departures;
    for (const PreviewPlayer& d : p.roster.departures)
        departures.push_back(preview_player_json(d));
    v.add("departures", std::move(departures));
    v.add("war_returning", p.roster.war_returning);
    v.add("lineup", preview_slots_json(p.roster.lineup));
    v.add("staff", preview_slots_json(p.roster.staff));
    v.add("breakouts", breakouts_json(p.roster.breakouts));
    json::Array outlook;
    for (const std::string& s : p.outlook)
        outlook.push_back(s);
    v.add("outlook", std::move(outlook));
    return v;
}

// One projection's seasons are too short to share out between threads: the
// hand-offs would cost more than they save.
Result<json::Value> season_preview_command(OpenSave& save) {
    // The preview is complete before any JSON is built, so a failure returns its error and no
    // partial document.
    return season_preview_json(TP_TRY(season_preview(save.conn, serial_for)));
}

}  // namespace tp
