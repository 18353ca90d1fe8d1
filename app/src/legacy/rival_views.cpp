// Rivals and rivalry series.
#include "legacy/rival_views.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "lib/stored_range.hpp"

namespace tp {

namespace {

// A pair is one row with the program in either column, so the CASE picks whichever side is not ?1.
// The loader reads the columns by position: rival, since, heat.
constexpr std::string_view kProgramRivalries =
    "SELECT CASE WHEN program_a = ?1 THEN program_b ELSE program_a END, since, heat FROM "
    "rivalries\n"
    "WHERE program_a = ?1 OR program_b = ?1 ORDER BY heat DESC";

// Every column is turned to the side of ?1: a game that ended home 3, away 5, with ?1 the visitor,
// comes out as home false, runs for 5, runs against 3. A game without home_runs has not been
// played and stays out. The playing order matters, since the last ten, the streak and the last
// meeting are all read from the end of the list.
constexpr std::string_view kRivalMeetings =
    "SELECT id, year, stage, home_id = ?1, CASE WHEN home_id = ?1 THEN away_id ELSE home_id END,\n"
    "CASE WHEN home_id = ?1 THEN home_runs ELSE away_runs END,\n"
    "CASE WHEN home_id = ?1 THEN away_runs ELSE home_runs END\n"
    "FROM games WHERE (home_id = ?1 OR away_id = ?1) AND home_runs IS NOT NULL ORDER BY year, "
    "day, slot, id";

// MAX over an empty table is NULL; COALESCE makes it 0, which rival_summary takes as "no scale"
// and does not divide by.
constexpr std::string_view kMaxHeat = "SELECT COALESCE(MAX(heat), 0) FROM rivalries";

constexpr std::string_view kRivalProgram =
    "SELECT p.school, c.abbrev FROM programs p JOIN conferences c ON c.id = p.conference_id WHERE "
    "p.id = ?1";

// The loser's season ended with the game: it is closed, and he played no
// later game that year.
constexpr std::string_view kEliminated =
    "SELECT EXISTS (SELECT 1 FROM seasons WHERE program_id = ?1 AND year = ?2)\n"
    "AND NOT EXISTS (SELECT 1 FROM games x, games g WHERE g.id = ?3 AND x.year = g.year\n"
    "AND (x.home_id = ?1 OR x.away_id = ?1) AND x.home_runs IS NOT NULL\n"
    "AND (x.day, x.slot, x.id) > (g.day, g.slot, g.id))";

constexpr std::size_t kLastMeetings = 10;

// A game adds at most 13.5 to its pair's heat (a final's points twice, a
// one-run and an extra-inning bonus), a season's meetings and places a
// little over a thousand, and the past seasons fade by 0.9 a year: no pair
// reaches eleven thousand. The bound keeps ample room past that.
constexpr double kMostHeat = 1'000'000.0;

// The finite test has to stand beside the range test: NaN compares false with both bounds and
// would pass them. Both ends are allowed, so 0 and kMostHeat themselves are accepted.
Result<double> stored_heat(double heat) {
    if (!std::isfinite(heat) || heat < 0.0 || heat > kMostHeat)
        return std::unexpected(
            Error::damaged(fmt::format("rivalries.heat holds {}, out of range", heat)));
    return heat;
}

// The conditional yields a reference to one of the two counters, so each call raises exactly one
// of them. Callers pass the program's wins first, then its losses.
void tally_meeting(bool won, std::uint32_t& w, std::uint32_t& l) {
    ++(won ? w : l);
}

// Who won comes last, the back end's word so the page marks a stored tie
// as the head-to-head counts it.
json::Value meeting_fields(const Meeting& m, std::optional<bool> eliminated = std::nullopt) {
    json::Value v = json::Object{};
    v.add("game_id", m.game_id);
    v.add("year", m.year);
    v.add("stage", stage_text(m.stage));
    v.add("home", m.home);
    v.add("runs_for", m.runs_for);
    v.add("runs_against", m.runs_against);
    // The key is written only when the caller knows the answer: postseason entries carry it, also
    // when false, while a rival row's last meeting leaves it out.
    if (eliminated) v.add("eliminated", *eliminated);
    v.add("won", m.won());
    return v;
}

}  // namespace

// Rows keep the query's order, hottest first, which rivals() passes on unchanged. A value out of
// range fails the whole list instead of dropping its row.
Result<std::vector<RivalryLink>> load_program_rivalries(Sql& db, std::int64_t program_id) {
    // A rivalry began at a season close of the save, no later than the
    // current year, and its heat is a finite sum that is never below 0.
    const auto year = TP_TRY(db.one<std::int64_t>("SELECT year FROM game WHERE id = 1"));
    Stmt s = TP_TRY(db.prepare(kProgramRivalries));
    TP_TRY(s.bind(program_id));
    std::vector<RivalryLink> out;
    while (TP_TRY(s.step())) {
        RivalryLink link{TP_TRY(s.get<std::int64_t>(0)),
                         TP_TRY(stored_within("rivalries.since", TP_TRY(s.get<std::int64_t>(1)),
                                              std::int64_t{kFirstSeason}, year)),
                         TP_TRY(stored_heat(TP_TRY(s.get<double>(2))))};
        out.push_back(link);
    }
    return out;
}

// Reads all the program's played games in one pass and keeps those against a wanted opponent,
// instead of running a query for each rival.
Result<std::unordered_map<std::int64_t, std::vector<Meeting>>> load_meetings(
    Sql& db, std::int64_t program_id, std::span<const std::int64_t> opponents) {
    const std::unordered_set<std::int64_t> wanted(opponents.begin(), opponents.end());
    std::unordered_map<std::int64_t, std::vector<Meeting>> out;
    Stmt s = TP_TRY(db.prepare(kRivalMeetings));
    TP_TRY(s.bind(program_id));
    while (TP_TRY(s.step())) {
        const auto opponent = TP_TRY(s.get<std::int64_t>(4));
        // Skipped before the other columns are read, so a game against anyone else costs only the
        // opponent lookup.
        if (!wanted.contains(opponent)) continue;
        Meeting m;
        m.game_id = TP_TRY(s.get<std::int64_t>(0));
        m.year = TP_TRY(s.get<std::int64_t>(1));
        m.stage = TP_TRY(s.get<Stage>(2));
        m.home = TP_TRY(s.get<bool>(3));
        m.runs_for = TP_TRY(s.get<std::uint32_t>(5));
        m.runs_against = TP_TRY(s.get<std::uint32_t>(6));
        // Appending keeps the query's playing order within each opponent. The entry is created by
        // the first game kept, which is why an opponent never met has none.
        out[opponent].push_back(std::move(m));
    }
    return out;
}

Result<double> max_rivalry_heat(Sql& db) {
    // Every row's heat is measured against the hottest, wherever it lies.
    return stored_heat(TP_TRY(db.one<double>(kMaxHeat)));
}

// `meetings` must hold only games against this rival, oldest first. Only the names are read from
// the database here; heat and since pass through, and every count comes from the span.
Result<RivalRow> rival_summary(Sql& db, std::int64_t rival_id, std::int64_t since, double heat,
                               double max_heat, std::span<const Meeting> meetings) {
    RivalRow row;
    row.program_id = rival_id;
    // The extra parentheses keep the comma in the tuple's type from splitting the macro's
    // argument.
    std::tie(row.school, row.conference) =
        TP_TRY((db.one<std::tuple<std::string, std::string>>(kRivalProgram, rival_id)));
    row.since = since;
    row.heat = heat;
    // With heat 40 and a league maximum of 160 the share is 0.25. A maximum of 0 gives 0 instead
    // of a division by zero.
    row.heat_share = max_heat > 0.0 ? heat / max_heat : 0.0;

    for (const Meeting& m : meetings) {
        tally_meeting(m.won(), row.w, row.l);
        // The tallies overlap: a 4-3 postseason win counts in w, post_w and close_w alike.
        if (m.stage != Stage::Regular) tally_meeting(m.won(), row.post_w, row.post_l);
        // The runs are unsigned, so the smaller is taken from the larger; 3 - 5 would wrap to a
        // huge number. A stored tie has margin 0 and is not a close game, though it still counts
        // as won or lost.
        const auto margin =
            std::max(m.runs_for, m.runs_against) - std::min(m.runs_for, m.runs_against);
        if (margin == 1) tally_meeting(m.won(), row.close_w, row.close_l);
    }

    // The latest meetings, walking back from the last.
    const std::size_t n = meetings.size();
    // The smaller of n and ten keeps the index from passing below 0: 12 meetings read indexes 11
    // down to 2, 3 meetings read 2 down to 0.
    for (std::size_t i = 0; i < std::min(n, kLastMeetings); ++i)
        tally_meeting(meetings[n - 1 - i].won(), row.last10_w, row.last10_l);
    // Without a meeting n - 1 would wrap, so the streak stays 0 and `last` stays empty.
    if (n > 0) {
        const bool latest = meetings[n - 1].won();
        std::int64_t run = 0;
        // The first pass compares the last meeting with itself, so the run is at least 1. The
        // bound is tested before the index is formed, which ends the walk when every meeting went
        // the same way. Win, loss, loss gives a run of 2 and a streak of -2.
        while (run < static_cast<std::int64_t>(n) &&
               meetings[n - 1 - static_cast<std::size_t>(run)].won() == latest)
            ++run;
        row.streak = latest ? run : -run;
        row.last = meetings[n - 1];
    }
    return row;
}

// Meetings and the league's top heat are read once for all rivals; only the school and conference
// lookup runs once per rival.
Result<std::vector<RivalRow>> rivals(Sql& db, std::int64_t program_id) {
    const auto links = TP_TRY(load_program_rivalries(db, program_id));
    std::vector<std::int64_t> ids;
    for (const RivalryLink& link : links)
        ids.push_back(link.rival_id);
    const auto meetings = TP_TRY(load_meetings(db, program_id, ids));
    const double max_heat = TP_TRY(max_rivalry_heat(db));

    std::vector<RivalRow> out;
    for (const RivalryLink& link : links) {
        const auto m = meetings.find(link.rival_id);
        // The span only views the vector inside `meetings`, which outlives the loop. A rival never
        // met gets an empty span and still has a row, with zero counts.
        const std::span<const Meeting> games =
            m == meetings.end() ? std::span<const Meeting>{} : std::span<const Meeting>(m->second);
        out.push_back(
            TP_TRY(rival_summary(db, link.rival_id, link.since, link.heat, max_heat, games)));
    }
    return out;
}

Result<std::optional<RivalrySeries>> rivalry_series(Sql& db, std::int64_t program_id,
                                                    std::int64_t rival_id) {
    // 1. Only a rivalry that stands now has a series to show.
    const auto links = TP_TRY(load_program_rivalries(db, program_id));
    const auto link = std::find_if(links.begin(), links.end(),
                                   [&](const RivalryLink& l) { return l.rival_id == rival_id; });
    if (link == links.end()) return std::optional<RivalrySeries>{};

    // 2. Every meeting, in playing order.
    const std::int64_t ids[] = {rival_id};
    auto found = TP_TRY(load_meetings(db, program_id, ids));
    // Indexing adds an empty list when the two never met, so the steps below run over nothing and
    // need no special case.
    const std::vector<Meeting> meetings = std::move(found[rival_id]);

    // 3. Season by season, newest first.
    RivalrySeries out;
    // The map sorts by year whatever the input order, so walking it backwards gives newest first.
    // A year without a meeting has no entry.
    std::map<std::int64_t, SeriesSeason> by_year;
    for (const Meeting& m : meetings) {
        SeriesSeason& s = by_year[m.year];
        s.year = m.year;
        tally_meeting(m.won(), s.w, s.l);
        s.runs_for += m.runs_for;
        s.runs_against += m.runs_against;
    }
    for (auto it = by_year.rbegin(); it != by_year.rend(); ++it)
        out.seasons.push_back(it->second);

    // 4. The postseason meetings, newest first, and whether each ended the
    // loser's season.
    Stmt eliminated = TP_TRY(db.prepare(kEliminated));
    for (auto it = meetings.rbegin(); it != meetings.rend(); ++it) {
        if (it->stage == Stage::Regular) continue;
        // The loser may be either side, and the query asks about his season, not the program's.
        const std::int64_t loser = it->won() ? rival_id : program_id;
        // The one prepared statement serves every game; SQLite refuses new bindings on a statement
        // that has been stepped and not reset.
        eliminated.reset();
        TP_TRY(eliminated.bind(loser, it->year, it->game_id));
        // The query selects a bare expression, so it yields one row whether the answer is true or
        // false; no row at all is an error, not a "no".
        if (!TP_TRY(eliminated.step())) return std::unexpected(eliminated.missing_row_error());
        out.postseason.push_back({*it, TP_TRY(eliminated.get<bool>(0))});
    }

    // 5. The rival's row over the same meetings.
    const double max_heat = TP_TRY(max_rivalry_heat(db));
    // Since the same list feeds both, the seasons' wins and losses add up to the row's w and l.
    out.rival = TP_TRY(rival_summary(db, rival_id, link->since, link->heat, max_heat, meetings));
    return std::optional<RivalrySeries>(std::move(out));
}

json::Value rival_row_json(const RivalRow& r) {
    json::Value v = json::Object{};
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference", r.conference);
    v.add("since", r.since);
    v.add("heat", r.heat);
    v.add("heat_share", r.heat_share);
    v.add("w", r.w);
    v.add("l", r.l);
    v.add("last10_w", r.last10_w);
    v.add("last10_l", r.last10_l);
    v.add("streak", r.streak);
    v.add("post_w", r.post_w);
    v.add("post_l", r.post_l);
    v.add("close_w", r.close_w);
    v.add("close_l", r.close_l);
    // The key is there for a rival never met too, holding null.
    v.add("last", r.last ? meeting_fields(*r.last) : json::Value(nullptr));
    return v;
}

json::Value rivalry_series_json(const RivalrySeries& series) {
    json::Value v = json::Object{};
    v.add("rival", rival_row_json(series.rival));
    json::Array seasons;
    for (const SeriesSeason& s : series.seasons) {
        json::Value e = json::Object{};
        e.add("year", s.year);
        e.add("w", s.w);
        e.add("l", s.l);
        e.add("runs_for", s.runs_for);
        e.add("runs_against", s.runs_against);
        seasons.push_back(std::move(e));
    }
    v.add("seasons", std::move(seasons));
    json::Array postseason;
    for (const PostseasonMeeting& p : series.postseason) {
        // Passing the bool fills the optional, so `eliminated` is written for every postseason
        // game, false included.
        json::Value e = meeting_fields(p.meeting, p.eliminated);
        postseason.push_back(std::move(e));
    }
    v.add("postseason", std::move(postseason));
    return v;
}

// A program without rivals gives an empty array, not null.
Result<json::Value> rivals_command(OpenSave& save, std::int64_t program_id) {
    json::Array rows;
    for (const RivalRow& r : TP_TRY(rivals(save.conn, program_id)))
        rows.push_back(rival_row_json(r));
    return json::Value(std::move(rows));
}

Result<json::Value> rivalry_series_command(OpenSave& save, std::int64_t program_id,
                                           std::int64_t rival_id) {
    const auto series = TP_TRY(rivalry_series(save.conn, program_id, rival_id));
    // Null tells the page that the two are not rivals now; a failed read goes back as an error
    // instead.
    if (!series) return json::Value(nullptr);
    return rivalry_series_json(*series);
}

}  // namespace tp
