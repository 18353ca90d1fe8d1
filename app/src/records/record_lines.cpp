// The lines a span gives the record book: every season line of its years
// valued once (of every program, or of the programs a scope keeps), each
// program's finished games for the rates, and a scope's careers summed from
// its seasons; the valued lines and careers are remembered while nothing
// in the save changes.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "records/record_book.hpp"
#include "records/record_book_detail.hpp"

namespace tp {

namespace {

bool in_scope(const Scope& scope, std::int64_t program_id,
              const std::map<std::int64_t, std::int64_t>& conference_of) {
    switch (scope.kind) {
        case ScopeKind::National:
            return true;
        case ScopeKind::Program:
            return program_id == scope.id;
        case ScopeKind::Conference: {
            // The program's conference now, whichever it played in that season.
            const auto it = conference_of.find(program_id);
            return it != conference_of.end() && it->second == scope.id;
        }
    }
    return false;
}

}  // namespace

// Every listed position of the players, or of every player.
Result<std::map<std::int64_t, std::string>> record_book_detail::listed_positions(
    Sql& db, std::optional<std::span<const std::int64_t>> players) {
    std::map<std::int64_t, std::string> listed;
    using Row = std::tuple<std::int64_t, std::string>;
    std::vector<Row> rows;
    if (!players) {
        rows = TP_TRY(db.all<Row>("SELECT id, position FROM players"));
    } else if (!players->empty()) {
        std::vector<std::int64_t> wanted(players->begin(), players->end());
        std::ranges::sort(wanted);
        // Players of a few years lie close together: their stretch of the
        // register is stepped through, where a list searched each of them.
        if (static_cast<std::uint64_t>(wanted.back() - wanted.front()) / 4 < wanted.size()) {
            // In id order: only the positions of the players asked are taken.
            Stmt stretch = TP_TRY(db.prepare(
                "SELECT id, position FROM players WHERE id BETWEEN ?1 AND ?2 ORDER BY id"));
            TP_TRY(stretch.bind(wanted.front(), wanted.back()));
            auto next = wanted.begin();
            while (TP_TRY(stretch.step())) {
                const std::int64_t id = TP_TRY(stretch.get<std::int64_t>(0));
                next = std::lower_bound(next, wanted.end(), id);
                if (next == wanted.end() || *next != id) continue;
                listed.emplace_hint(listed.end(), id, TP_TRY(stretch.get<std::string>(1)));
            }
            return listed;
        }
        rows = TP_TRY(db.all<Row>(
            "SELECT id, position FROM players WHERE id IN (SELECT value FROM json_each(?1))",
            fmt::format("[{}]", fmt::join(wanted, ","))));
    }
    for (auto& [id, position] : rows)
        listed.emplace(id, std::move(position));
    return listed;
}

namespace {

// The programs a program or conference scope keeps, by their present
// conference; none for the nation, which keeps them all.
std::optional<std::vector<std::int64_t>> scope_programs(
    const Scope& scope, const std::map<std::int64_t, std::int64_t>& conference_of) {
    if (scope.kind == ScopeKind::National) return std::nullopt;
    std::vector<std::int64_t> programs;
    if (scope.kind == ScopeKind::Program) {
        programs.push_back(scope.id);
        return programs;
    }
    for (const auto& [program, conference] : conference_of)
        if (in_scope(scope, program, conference_of)) programs.push_back(program);
    return programs;
}

// record_team_games of a list of programs only, through the home and away
// indexes: the same counts for each of them.
Result<TeamGames> programs_team_games(Sql& db, std::optional<std::int64_t> year,
                                      std::span<const std::int64_t> programs) {
    TeamGames out;
    if (programs.empty()) return out;
    const std::string_view sql =
        "SELECT t, year, COUNT(*) FROM ("
        "SELECT home_id AS t, year FROM games WHERE home_id IN (SELECT value FROM json_each(?1)) "
        "AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL "
        "UNION ALL SELECT away_id, year FROM games WHERE away_id IN (SELECT value FROM "
        "json_each(?1)) AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL) "
        "GROUP BY t, year";
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    for (const auto& [program, y, games] :
         TP_TRY(db.all<Row>(sql, fmt::format("[{}]", fmt::join(programs, ",")), year)))
        out.emplace(std::pair(program, y), games);
    return out;
}

// programs_team_games from what the season close keeps: each closed year's
// counts as kept, and only the years after them counted from the games.
// The kept counts are used only while they reach the last closed year.
Result<TeamGames> scope_team_games(Sql& db, std::optional<std::int64_t> year,
                                   std::span<const std::int64_t> programs) {
    const auto through =
        TP_TRY(db.maybe<std::int64_t>("SELECT through_year FROM record_tops_state WHERE id = 1"));
    const std::int64_t latest =
        TP_TRY(db.one<std::int64_t>("SELECT COALESCE(MAX(year), 0) FROM player_seasons"));
    if (!through || *through != latest) return programs_team_games(db, year, programs);
    TeamGames out;
    if (programs.empty()) return out;
    const std::string ids = fmt::format("[{}]", fmt::join(programs, ","));
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    for (const auto& [program, y, games] :
         TP_TRY(db.all<Row>("SELECT program_id, year, games FROM record_team_games "
                            "WHERE program_id IN (SELECT value FROM json_each(?1)) "
                            "AND (?2 IS NULL OR year = ?2) AND year <= ?3",
                            ids, year, *through)))
        out.emplace(std::pair(program, y), games);
    if (year && *year <= *through) return out;
    for (const auto& [program, y, games] : TP_TRY(db.all<Row>(
             "SELECT t, year, COUNT(*) FROM ("
             "SELECT home_id AS t, year FROM games WHERE home_id IN (SELECT value FROM "
             "json_each(?1)) AND year > ?3 AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT NULL "
             "UNION ALL SELECT away_id, year FROM games WHERE away_id IN (SELECT value FROM "
             "json_each(?1)) AND year > ?3 AND (?2 IS NULL OR year = ?2) AND home_runs IS NOT "
             "NULL) GROUP BY t, year",
             ids, year, *through)))
        out.emplace(std::pair(program, y), games);
    return out;
}

// The season lines of a span valued, of every program or only of those a
// scope keeps: a scope reads and values its own programs' lines alone, the
// whole read's lines of those programs, in its order.
Result<record_book_detail::ValuedLines> read_valued_lines(Sql& db, std::optional<std::int64_t> year,
                                                          std::int64_t current_year,
                                                          const Scope& scope) {
    record_book_detail::ValuedLines out;

    // 1. Every program's present conference.
    for (const auto& [id, conference] : TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(
             "SELECT id, conference_id FROM programs"))))
        out.conference_of.emplace(id, conference);
    const auto programs = scope_programs(scope, out.conference_of);
    if (programs) {
        const std::vector<SeasonLine> lines =
            TP_TRY(programs_season_lines(db, year, current_year, *programs));
        std::vector<std::int64_t> players;
        for (const SeasonLine& line : lines)
            players.push_back(line.player_id);
        std::ranges::sort(players);
        players.erase(std::ranges::unique(players).begin(), players.end());
        const TeamGames team_games = TP_TRY(scope_team_games(db, year, *programs));
        const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
        const FieldingByPlayer fielding =
            TP_TRY(programs_fielding_lines(db, players, *programs, current_year, contexts));
        const auto listed = TP_TRY(record_book_detail::listed_positions(db, players));
        out.seasons = TP_TRY(value_record_lines(lines, contexts, fielding, listed, team_games));
        return out;
    }

    // 2. Each program's finished games of each year, the postseason's too.
    const TeamGames team_games = TP_TRY(record_team_games(db, year));

    // 3-4. The baselines and every fielding line of the span.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, current_year));
    const FieldingByPlayer fielding = TP_TRY(fielding_lines(
        db, year ? FieldingFilter::of_year(*year) : FieldingFilter::all(), current_year, contexts));

    // 5-7. Each line valued once for every statistic, with the listed
    // positions of a season's players or of everyone.
    const std::vector<SeasonLine> lines = TP_TRY(season_lines(db, year, current_year));
    std::optional<std::vector<std::int64_t>> players;
    if (year) {
        players.emplace();
        for (const SeasonLine& line : lines)
            players->push_back(line.player_id);
        std::ranges::sort(*players);
        players->erase(std::ranges::unique(*players).begin(), players->end());
    }
    const auto listed = TP_TRY(record_book_detail::listed_positions(db, players));
    out.seasons = TP_TRY(value_record_lines(lines, contexts, fielding, listed, team_games));
    return out;
}

}  // namespace

Result<TeamGames> record_team_games(Sql& db, std::optional<std::int64_t> year) {
    TeamGames out;
    // A year's own games through its index, each read once and counted
    // here for both sides.
    if (year) {
        using Sides = std::tuple<std::int64_t, std::int64_t>;
        for (const auto& [home, away] : TP_TRY(db.all<Sides>(
                 "SELECT home_id, away_id FROM games WHERE year = ?1 AND home_runs IS NOT NULL",
                 *year))) {
            ++out[std::pair(home, *year)];
            ++out[std::pair(away, *year)];
        }
        return out;
    }
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const std::vector<Row> rows =
        TP_TRY(db.all<Row>("SELECT t, year, COUNT(*) FROM ("
                           "SELECT home_id AS t, year FROM games WHERE home_runs IS NOT NULL "
                           "UNION ALL SELECT away_id, year FROM games WHERE home_runs IS NOT NULL) "
                           "GROUP BY t, year"));
    for (const auto& [program, y, games] : rows)
        out.emplace(std::pair(program, y), games);
    return out;
}

Result<std::vector<RecordLine>> value_record_lines(
    std::span<const SeasonLine> lines, const LeagueContexts& contexts,
    const FieldingByPlayer& fielding, const std::map<std::int64_t, std::string>& listed,
    const TeamGames& team_games) {
    const std::vector<FieldingLine> no_fielding;
    std::vector<RecordLine> out;
    out.reserve(lines.size());
    for (const SeasonLine& line : lines) {
        const auto listed_it = listed.find(line.player_id);
        const Position position =
            listed_it == listed.end()
                ? Position::DH
                : TP_TRY(record_book_detail::parsed_position(listed_it->second));
        const auto context_it = contexts.find(line.year);
        const LeagueContext* context = context_it == contexts.end() ? nullptr : &context_it->second;
        const auto fielding_it = fielding.find(line.player_id);

        RecordLine r;
        r.war =
            war_inputs(context, line.year, line.program_id, position, line.batting, line.pitching,
                       fielding_it == fielding.end() ? no_fielding : fielding_it->second);
        r.player_id = line.player_id;
        r.program_id = line.program_id;
        r.first_year = r.last_year = line.year;
        r.batting = line.batting;
        r.pitching = line.pitching;
        r.pitching.fip_base =
            context ? record_book_detail::d(line.pitching.outs) * context->fip_constant / 3.0 : 0.0;
        set_rates_needs(r, team_games);
        r.listed = position;
        out.push_back(r);
    }
    return out;
}

Result<std::vector<SeasonLine>> closed_season_lines(Sql& db,
                                                    std::span<const std::int64_t> players) {
    std::vector<SeasonLine> lines;
    if (players.empty()) return lines;
    Stmt s = TP_TRY(db.prepare(
        "SELECT s.player_id, s.program_id, s.year, s.g, s.pa, s.ab, s.r, s.h, s.doubles, "
        "s.triples, s.hr, s.rbi, s.bb, s.so, s.hbp, s.sb, s.cs, s.sf, s.p_g, s.p_gs, s.p_w, "
        "s.p_l, s.p_sv, s.p_outs, s.p_h, s.p_r, s.p_er, s.p_bb, s.p_so, s.p_hr, s.p_hbp, "
        "s.p_def FROM player_seasons s WHERE s.player_id IN (SELECT value FROM json_each(?1)) "
        "ORDER BY s.player_id, s.year, s.program_id"));
    TP_TRY(s.bind(fmt::format("[{}]", fmt::join(players, ","))));
    while (TP_TRY(s.step()))
        lines.push_back(SeasonLine{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                                   TP_TRY(s.get<std::int64_t>(2)),
                                   TP_TRY(read_batting_totals(s, 3)),
                                   TP_TRY(read_pitching_totals(s, 18))});
    return lines;
}

Result<std::vector<RecordLine>> closed_record_lines(Sql& db, std::span<const std::int64_t> players,
                                                    std::int64_t open_year,
                                                    const TeamGames& team_games) {
    const std::vector<SeasonLine> lines = TP_TRY(closed_season_lines(db, players));
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, open_year));
    const FieldingByPlayer fielding = TP_TRY(players_stored_fielding(db, players, contexts));
    const auto listed = TP_TRY(record_book_detail::listed_positions(db, players));
    return value_record_lines(lines, contexts, fielding, listed, team_games);
}

namespace {

// The valued lines, remembered while nothing in the save changes: reading
// and valuing every season of a grown save is the dearest part of the
// record book, and a coach flips between spans, scopes and statistics over
// the same seasons. Inside a transaction they are always read afresh.
struct ValuedLinesSlot {
    // The span's year (none for every year), the scope's kind and id, and
    // the current year.
    using Key = std::tuple<std::optional<std::int64_t>, int, std::int64_t, std::int64_t>;
    using Value = record_book_detail::ValuedLines;
    // A few spans and scopes at most: every year, and the seasons looked at
    // one by one, of the nation and of the programs or conferences asked.
    static constexpr std::size_t kKeys = 8;
};

Result<std::shared_ptr<const record_book_detail::ValuedLines>> valued_lines(
    Sql& db, std::optional<std::int64_t> year, std::int64_t current_year, const Scope& scope) {
    const ValuedLinesSlot::Key key{year, static_cast<int>(scope.kind),
                                   scope.kind == ScopeKind::National ? 0 : scope.id, current_year};
    return save_cache(db).remembered<ValuedLinesSlot>(
        db, key, [&]() -> Result<std::shared_ptr<const record_book_detail::ValuedLines>> {
            return std::make_shared<const record_book_detail::ValuedLines>(
                TP_TRY(read_valued_lines(db, year, current_year, scope)));
        });
}

// 8. A career sums a player's seasons in scope; its program is his latest.
std::vector<RecordLine> career_lines(std::span<const RecordLine> seasons, const Scope& scope,
                                     const std::map<std::int64_t, std::int64_t>& conference_of) {
    std::map<std::int64_t, RecordLine> careers;
    for (const RecordLine& s : seasons) {
        if (!in_scope(scope, s.program_id, conference_of)) continue;
        auto [it, fresh] = careers.try_emplace(s.player_id, s);
        if (fresh) continue;
        RecordLine& c = it->second;
        add_batting_totals(c.batting, s.batting);
        add_pitching_totals(c.pitching, s.pitching);
        c.war.batting += s.war.batting;
        c.war.fielding += s.war.fielding;
        c.war.positional += s.war.positional;
        c.war.pitching += s.war.pitching;
        c.war.replacement += s.war.replacement;
        c.war.war += s.war.war;
        c.war.arm += s.war.arm;
        c.war.framing += s.war.framing;
        c.first_year = std::min(c.first_year, s.first_year);
        if (s.last_year >= c.last_year) {
            c.last_year = s.last_year;
            c.program_id = s.program_id;
        }
    }
    std::vector<RecordLine> out;
    out.reserve(careers.size());
    for (auto& [player, c] : careers) {
        c.pa_needed = kCareerPaNeeded;
        c.outs_needed = kCareerOutsNeeded;
        out.push_back(c);
    }
    return out;
}

}  // namespace

Result<std::vector<RecordLine>> scope_season_lines(Sql& db, std::optional<std::int64_t> year,
                                                   std::int64_t current_year, const Scope& scope) {
    return TP_TRY(read_valued_lines(db, year, current_year, scope)).seasons;
}

std::vector<RecordLine> national_career_lines(std::span<const RecordLine> seasons) {
    return career_lines(seasons, Scope::national(), {});
}

namespace {

// The careers of the last scope asked, remembered while the season lines they
// were summed from are: paging through a career ranking, or flipping between its
// statistics, sums a grown save's careers once.
struct CareersSlot {
    using Key = std::pair<Scope, std::int64_t>;  // the scope and the current year
    using Value = std::vector<RecordLine>;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const std::vector<RecordLine>>> remembered_careers(
    Sql& db, const std::shared_ptr<const record_book_detail::ValuedLines>& valued,
    const Scope& scope, std::int64_t current_year) {
    return save_cache(db).remembered<CareersSlot>(
        db, CareersSlot::Key{scope, current_year},
        [&]() -> Result<std::shared_ptr<const std::vector<RecordLine>>> {
            return std::make_shared<const std::vector<RecordLine>>(
                career_lines(valued->seasons, scope, valued->conference_of));
        });
}

}  // namespace

Result<record_book_detail::SpanLines> record_book_detail::span_lines(Sql& db, const Span& span,
                                                                     const Scope& scope,
                                                                     std::int64_t current_year) {
    record_book_detail::SpanLines out;
    out.valued = TP_TRY(
        valued_lines(db, span.kind == SpanKind::Season ? std::optional(span.year) : std::nullopt,
                     current_year, scope));
    const std::vector<RecordLine>& seasons = out.valued->seasons;
    if (span.kind != SpanKind::Career && scope.kind == ScopeKind::National) {
        out.lines = seasons;
        return out;
    }

    // 7. The scope: the line's program, or its program's conference now.
    auto kept = [&](const RecordLine& s) {
        return in_scope(scope, s.program_id, out.valued->conference_of);
    };
    if (span.kind != SpanKind::Career) {
        for (const RecordLine& s : seasons)
            if (kept(s)) out.own.push_back(s);
        out.lines = out.own;
        return out;
    }

    // Inside a transaction the season lines are the request's own: so are
    // its careers.
    if (db.in_transaction()) {
        out.own = career_lines(out.valued->seasons, scope, out.valued->conference_of);
        out.lines = out.own;
        return out;
    }
    out.careers = TP_TRY(remembered_careers(db, out.valued, scope, current_year));
    out.lines = *out.careers;
    return out;
}

}  // namespace tp
