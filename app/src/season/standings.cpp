// Building the standings. Everything is read first (records and the RPI over
// every finished game, runs and form in the order the games were played,
// conference games left, team totals from the box lines), then each
// conference's rows are ordered and its zones and tournament race decided.
#include "season/standings.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/postseason/rpi.hpp"
#include "engine/schedule/calendar.hpp"
#include "engine/stage.hpp"
#include "season/conference_order.hpp"
#include "season/form.hpp"
#include "season/season_games.hpp"
#include "store/game_row.hpp"
#include "store/rules.hpp"
#include "universes/tier_ladder.hpp"

namespace tp {
namespace {

using RowId = std::int64_t;

// Builds every conference's table from the stored games in two stages. First the whole year is
// read into one set of per-program figures keyed by program id: records, runs, form, remaining
// games, box totals and ranks. Then rows are made by looking each program up in those figures,
// grouped by conference, sorted, and given zones and tournament statuses. A program missing from a
// figure keeps the row's default, so one that has not played still gets a line. The JSON functions
// at the end only lay out the finished table.
constexpr std::int32_t kTopRanks = 50;  // "vs top 50"

// Runs and the run of results, fed one game at a time in the order played.
struct RunsAndForm {
    std::uint32_t runs_for = 0;
    std::uint32_t runs_against = 0;
    Form form;

    void add(std::uint32_t scored, std::uint32_t allowed, bool won) {
        runs_for += scored;
        runs_against += allowed;
        form.add(won);
    }
};

// Keeps the day beside the game, because prior_ranks has to cut the list by week.
struct DatedGame {
    std::int32_t day = 0;
    TeamGame game;
};

struct BoxTotals {
    std::uint32_t hits = 0;
    std::uint32_t home_runs = 0;
    std::uint32_t stolen_bases = 0;
};

// What the year's games give every program, before the table is laid out.
struct YearFigures {
    SeasonGames season;
    std::unordered_map<RowId, RunsAndForm> form;
    std::unordered_map<RowId, std::uint32_t> conf_rem;
    std::unordered_map<RowId, BoxTotals> box;
    std::unordered_map<RowId, RpiComponents> rpi;
    RankMap rank;
    RankMap prior;
    RankMap sos_rank;
    std::unordered_map<RowId, WinLoss> vs_top50;
};

// An id without a rank gives none and not 0, so an unranked program cannot be taken for one ranked
// above first.
std::optional<std::uint32_t> rank_in_table(const RankMap& ranks, RowId id) {
    const auto it = ranks.find(id);
    if (it == ranks.end()) return std::nullopt;
    return static_cast<std::uint32_t>(it->second);
}

// Runs and form of every finished game in the order played, and the
// regular season's games with their days for last week's ranks.
Result<std::vector<DatedGame>> read_played_games(Sql& db, std::int64_t year, YearFigures& f) {
    // The order by day and id is needed twice: Form takes results in the order played, and
    // prior_ranks reads the latest day from the last element. Postseason games feed runs and form
    // too, but stay out of the returned list.
    Stmt s =
        TP_TRY(db.prepare("SELECT home_id, away_id, home_runs, away_runs, day, stage = ?2 "
                          "FROM games WHERE year = ?1 AND home_runs IS NOT NULL ORDER BY day, id"));
    TP_TRY(s.bind(year, Stage::Regular));
    using Row = std::tuple<RowId, RowId, std::uint32_t, std::uint32_t, std::int32_t, bool>;
    std::vector<DatedGame> regular;
    while (TP_TRY(s.step())) {
        const auto [home, away, home_runs, away_runs, day, is_regular] = TP_TRY(s.row<Row>());
        const bool home_side_won = home_won(home_runs, away_runs);
        // Each side gets the score from its own point of view: a 5-3 home win adds 5 scored and 3
        // allowed to the home program, 3 and 5 to the visitor.
        f.form[home].add(home_runs, away_runs, home_side_won);
        f.form[away].add(away_runs, home_runs, !home_side_won);
        if (is_regular) {
            regular.push_back({day, {home, away, home_side_won, true}});
            regular.push_back({day, {away, home, !home_side_won, false}});
        }
    }
    return regular;
}

// Last week's ranks: over the regular-season games before the week of the
// latest one played. Not in the first week, when there is no earlier week,
// and not once the regular season is complete, when the ranks stop moving.
RankMap prior_ranks(const std::vector<DatedGame>& regular, bool regular_games_left) {
    if (regular.empty() || !regular_games_left) return {};
    // Integer division rounds the latest day down to the start of its week. With seven-day weeks,
    // day 17 gives 17 / 7 = 2 and a cutoff of 14, so days 0 to 13 count.
    const std::int32_t cutoff = (regular.back().day / kDaysPerWeek) * kDaysPerWeek;
    // A cutoff of 0 means the latest game is in the first week.
    if (cutoff <= 0) return {};
    std::vector<TeamGame> before;
    for (const DatedGame& g : regular)
        if (g.day < cutoff) before.push_back(g.game);
    return rpi_ranks(before);
}

Result<YearFigures> year_figures(Sql& db, std::int64_t year) {
    YearFigures f;
    f.season = TP_TRY(load_season_games(db, year));
    // This call also fills f.form, besides returning the dated games for prior_ranks.
    const std::vector<DatedGame> regular = TP_TRY(read_played_games(db, year, f));

    {
        // Each unplayed conference game counts once for both programs. Programs with none left get
        // no entry, which standings_row reads as 0.
        Stmt s =
            TP_TRY(db.prepare("SELECT home_id, away_id FROM games WHERE year = ?1 AND stage = ?2 "
                              "AND conference AND home_runs IS NULL"));
        TP_TRY(s.bind(year, Stage::Regular));
        while (TP_TRY(s.step())) {
            const auto [home, away] = TP_TRY((s.row<std::tuple<RowId, RowId>>()));
            ++f.conf_rem[home];
            ++f.conf_rem[away];
        }
    }
    // Asked league-wide and for all regular-season games, not just conference ones: a single
    // unplayed game anywhere keeps last week's ranks in the table.
    const bool regular_games_left =
        TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM games WHERE year = ?1 AND stage = ?2 "
                            "AND home_runs IS NULL)",
                            year, Stage::Regular));
    f.prior = prior_ranks(regular, regular_games_left);

    {
        // The totals kept with the box lines: a few hundred rows, not a season of lines.
        Stmt s =
            TP_TRY(db.prepare("SELECT program_id, h, hr, sb FROM team_box_totals "
                              "WHERE year = ?1 AND games > 0"));
        TP_TRY(s.bind(year));
        using Row = std::tuple<RowId, std::uint32_t, std::uint32_t, std::uint32_t>;
        while (TP_TRY(s.step())) {
            const auto [id, hits, home_runs, stolen_bases] = TP_TRY(s.row<Row>());
            // Adding and not assigning means that several rows for one program would sum up.
            BoxTotals& t = f.box[id];
            t.hits += hits;
            t.home_runs += home_runs;
            t.stolen_bases += stolen_bases;
        }
    }

    f.rpi = rpi_components(f.season.games);
    std::unordered_map<RowId, double> rpi;
    std::unordered_map<RowId, double> strength;
    // rank_by_score takes one score per id, so the components are split into two maps, one for the
    // RPI and one for schedule strength.
    for (const auto& [id, c] : f.rpi) {
        rpi.emplace(id, c.rpi);
        strength.emplace(id, schedule_strength(c));
    }
    f.rank = rank_by_score(rpi);
    f.sos_rank = rank_by_score(strength);

    // Only the opponent's rank counts, not the program's own.
    for (const TeamGame& g : f.season.games) {
        const auto opponent = f.rank.find(g.opponent);
        if (opponent == f.rank.end() || opponent->second > kTopRanks) continue;
        WinLoss& r = f.vs_top50[g.team];
        ++(g.won ? r.wins : r.losses);
    }
    return f;
}

// Uses find throughout because the figures are const and a program may be absent from any of the
// maps. Each missing entry leaves the zeros or empty optionals of a fresh row.
StandingsRow standings_row(const YearFigures& f, RowId id, std::string school) {
    StandingsRow r;
    r.program_id = id;
    r.school = std::move(school);
    if (const auto it = f.season.records.find(id); it != f.season.records.end()) {
        r.conf_w = static_cast<std::uint32_t>(it->second.conf_wins);
        r.conf_l = static_cast<std::uint32_t>(it->second.conf_losses);
        r.w = static_cast<std::uint32_t>(it->second.wins);
        r.l = static_cast<std::uint32_t>(it->second.losses);
    }
    r.rpi_rank = rank_in_table(f.rank, id);
    r.rpi_prior = rank_in_table(f.prior, id);
    if (const auto it = f.rpi.find(id); it != f.rpi.end()) r.rpi = it->second.rpi;
    r.sos_rank = rank_in_table(f.sos_rank, id);
    if (const auto it = f.vs_top50.find(id); it != f.vs_top50.end()) r.vs_top50 = it->second;
    if (const auto it = f.form.find(id); it != f.form.end()) {
        r.runs_for = it->second.runs_for;
        r.runs_against = it->second.runs_against;
        r.last10 = it->second.form.last_ten();
        r.streak = it->second.form.streak;
    }
    if (const auto it = f.box.find(id); it != f.box.end()) {
        r.hits = it->second.hits;
        r.home_runs = it->second.home_runs;
        r.stolen_bases = it->second.stolen_bases;
    }
    if (const auto it = f.conf_rem.find(id); it != f.conf_rem.end()) r.conf_rem = it->second;
    return r;
}

// Hands order_table the values it sorts a row by, so the ordering code need not know StandingsRow.
TablePlace place_of(const StandingsRow& r) {
    return {r.program_id, r.conf_w, r.conf_l, r.w, r.l, r.rpi_rank};
}

// Zones exist only on a ladder of two or more rungs; the top rung has
// nowhere to go up and the bottom nowhere to go down.
void set_zones(ConferenceStandings& c, const std::map<RowId, std::uint32_t>& rungs,
               std::uint8_t promotion) {
    const auto rung = rungs.find(c.conference_id);
    if (rung == rungs.end() || rungs.size() < 2) return;
    // Half the table, rounded down, caps the zone so that the two zones cannot overlap. Nine
    // programs with a promotion of 6 give min(4, 6) = 4, which leaves one program between them.
    const auto k =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(c.rows.size() / 2), promotion);
    // Rungs count from 0 at the top. On a three-rung ladder, rung 0 gets no up zone, rung 1 gets
    // both, and rung 2 gets no down zone since 2 + 1 equals the size.
    c.up = rung->second == 0 ? 0 : k;
    c.down = rung->second + 1 == rungs.size() ? 0 : k;
}

// The race is run only where some programs will miss the tournament.
void set_berths(ConferenceStandings& c, ConferenceTournaments rule) {
    // The number of places is stored even when the race below is skipped, so a conference where
    // everyone qualifies still reports its berths.
    c.berths = conference_berths(rule, c.rows.size());
    if (c.berths == 0 || c.berths >= c.rows.size()) return;
    std::vector<BerthRow> race;
    race.reserve(c.rows.size());
    for (const StandingsRow& r : c.rows)
        race.push_back({r.conf_w, r.conf_l, r.conf_rem});
    const std::vector<Berth> statuses = berth_statuses(race, c.berths);
    // Statuses are matched to rows by index, so the rows must not be reordered between building
    // the race and this loop.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        c.rows[i].berth = statuses[i];
}

// Wins come first, losses second; readers depend on the position.
json::Value win_loss_json(const WinLoss& r) {
    return json::Array{json::Value(r.wins), json::Value(r.losses)};
}

constexpr std::string_view berth_text(Berth b) {
    switch (b) {
        case Berth::Clinched:
            return "clinched";
        case Berth::Alive:
            return "alive";
        case Berth::Out:
            // Out leaves the switch and shares the final return, which also gives the function a
            // value on every path.
            break;
    }
    return "out";
}

json::Value row_json(const StandingsRow& r) {
    json::Value v = json::Object{};
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conf_w", r.conf_w);
    v.add("conf_l", r.conf_l);
    v.add("w", r.w);
    v.add("l", r.l);
    v.add("rpi_rank", r.rpi_rank);
    v.add("rpi_prior", r.rpi_prior);
    v.add("rpi", r.rpi);
    v.add("sos_rank", r.sos_rank);
    v.add("vs_top50", win_loss_json(r.vs_top50));
    v.add("runs_for", r.runs_for);
    v.add("runs_against", r.runs_against);
    v.add("hits", r.hits);
    v.add("home_runs", r.home_runs);
    v.add("stolen_bases", r.stolen_bases);
    v.add("conf_rem", r.conf_rem);
    v.add("last10", win_loss_json(r.last10));
    v.add("streak", r.streak);
    // The key is added even where no race is run, with an empty value in place of a status.
    v.add("berth", r.berth ? json::Value(berth_text(*r.berth)) : json::Value());
    return v;
}

json::Value conference_json(const ConferenceStandings& c) {
    json::Value v = json::Object{};
    v.add("conference_id", c.conference_id);
    v.add("name", c.name);
    v.add("abbrev", c.abbrev);
    v.add("berths", c.berths);
    v.add("tier", c.tier);
    v.add("up", c.up);
    v.add("down", c.down);
    json::Array rows;
    rows.reserve(c.rows.size());
    for (const StandingsRow& r : c.rows)
        rows.push_back(row_json(r));
    // Rows keep their table order, and readers need it: up counts from the first row and down from
    // the last.
    v.add("rows", std::move(rows));
    return v;
}

}  // namespace

Result<std::vector<ConferenceStandings>> build_standings(Sql& db, std::int64_t year) {
    const YearFigures figures = TP_TRY(year_figures(db, year));

    using ConferenceRow = std::tuple<RowId, std::string, std::string, std::optional<std::uint32_t>>;
    std::vector<ConferenceStandings> table;
    // Holds indexes and not pointers, because the table may reallocate while conferences are still
    // being added.
    std::unordered_map<RowId, std::size_t> place;  // conference id -> index in the table
    // In SQLite, tier IS NULL is 0 for a tiered conference and 1 for the rest, so tiered ones sort
    // first; nulls would otherwise lead in ascending order.
    for (auto& [id, name, abbrev, tier] :
         TP_TRY(db.all<ConferenceRow>("SELECT id, name, abbrev, tier FROM conferences "
                                      "ORDER BY tier IS NULL, tier, name, id"))) {
        place.emplace(id, table.size());
        ConferenceStandings c;
        c.conference_id = id;
        c.name = std::move(name);
        c.abbrev = std::move(abbrev);
        c.tier = tier;
        table.push_back(std::move(c));
    }

    for (TableMember& m : TP_TRY(table_members(db, year))) {
        const auto it = place.find(m.conference_id);
        // A member whose conference has no row in the conferences table is left out of the
        // standings.
        if (it == place.end()) continue;
        table[it->second].rows.push_back(standings_row(figures, m.program_id, std::move(m.school)));
    }

    const Rules rules = TP_TRY(load_rules(db));
    const std::map<RowId, std::uint32_t> rungs = TP_TRY(tier_positions(db));
    for (ConferenceStandings& c : table) {
        // Sorting comes before the berths, so the race is fed in table order. The promotion rule
        // has a part in the ordering too, not just in the size of the zones.
        order_table(c.rows, overall_share_counts(rules.promotion), place_of);
        set_zones(c, rungs, rules.promotion);
        set_berths(c, rules.conference_tournaments);
    }
    // Done last because place holds indexes into the table, and removing a conference earlier
    // would shift them.
    std::erase_if(table, [](const ConferenceStandings& c) { return c.rows.empty(); });
    return table;
}

json::Value standings_json(const std::vector<ConferenceStandings>& table) {
    json::Array out;
    out.reserve(table.size());
    for (const ConferenceStandings& c : table)
        out.push_back(conference_json(c));
    return out;
}

Result<json::Value> standings_command(OpenSave& save) {
    // The year comes from the save's own game row, so the caller cannot ask for another season
    // here.
    const GameRow game = TP_TRY(load_game_row(save.conn));
    const auto table = TP_TRY(build_standings(save.conn, game.year));
    return standings_json(table);
}

}  // namespace tp
