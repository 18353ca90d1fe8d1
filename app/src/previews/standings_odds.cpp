/*
 * Answers a request for the standings odds from stored lines where it can and from season
 * projections where it can't. In the regular season it looks up the opening and the current line,
 * projects whichever is missing, stores the result and pairs the two by program for the JSON
 * reply. A stored line is found by its year and its count of played games, so a new result makes
 * the old current line miss without any explicit expiry.
 */
#include "previews/standings_odds.hpp"

#include "engine/stage.hpp"
#include "lib/worker_pool.hpp"

namespace tp {

namespace {

constexpr std::string_view kLoad =
    "SELECT program_id, conf_title, field, cws FROM standings_odds WHERE year = ?1 AND played = ?2";
// The test on played spares this year's opening line, stored under -1, while current lines of any
// count go, so old counts don't pile up.
constexpr std::string_view kClear =
    "DELETE FROM standings_odds WHERE year < ?1 OR (year = ?1 AND played >= 0)";
constexpr std::string_view kStore =
    "INSERT OR REPLACE INTO standings_odds (year, played, program_id, conf_title, field, cws)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// A game counts as played once home_runs is set; scheduled games hold NULL there.
constexpr std::string_view kPlayed =
    "SELECT COUNT(*) FROM games WHERE year = ?1 AND stage = ?2 AND home_runs IS NOT NULL";

OddsMap odds_of(const ProjectionMap& projection) {
    OddsMap out;
    for (const auto& [id, p] : projection)
        out.emplace(id, StandingsOdds{p.conf_title, p.field, p.cws});
    return out;
}

}  // namespace

// A line that was never stored comes back as an empty map, not as an error, and standings_odds
// takes empty to mean missing.
Result<OddsMap> load_cached_odds(Sql& db, std::int64_t year, std::int64_t played) {
    Stmt s = TP_TRY(db.prepare(kLoad));
    TP_TRY(s.bind(year, played));
    OddsMap out;
    while (TP_TRY(s.step()))
        out.insert_or_assign(TP_TRY(s.get<std::int64_t>(0)),
                             StandingsOdds{TP_TRY(s.get<double>(1)), TP_TRY(s.get<double>(2)),
                                           TP_TRY(s.get<double>(3))});
    return out;
}

Result<void> store_cached_odds(Db& db, std::int64_t year, std::int64_t played,
                               const OddsMap& odds) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    TP_TRY(w.execute(kClear, year));
    Stmt insert = TP_TRY(w.prepare(kStore));
    for (const auto& [id, o] : odds) {
        // A statement that has run must be reset before it accepts new values, so this comes
        // before the bind on each pass.
        insert.reset();
        TP_TRY(insert.bind(year, played, id, o.conf_title, o.field, o.cws));
        TP_TRY(insert.run());
    }
    return tx.commit();
}

Result<std::optional<std::vector<OddsRow>>> standings_odds(Db& db, const ParallelFor& parallel_for,
                                                           const ProjectionSeam& projected) {
    const GameRow game = TP_TRY(load_game_row(db));

    OddsMap now;
    // Stays unset in the preseason, which leaves the opening of each row empty.
    std::optional<OddsMap> opening;
    switch (game.phase) {
        case Phase::Preseason: {
            // Projected afresh, and left for the preview of the same save.
            const UnitsMap units = TP_TRY(team_strengths(db, game.user_program_id));
            if (projected) projected();
            const ProjectionMap projection = TP_TRY(run_projection(db, game, units, Line::Current));
            TP_TRY(remember_projection(db, Line::Current, game.user_program_id, projection));
            now = odds_of(projection);
            break;
        }
        case Phase::RegularSeason: {
            const std::int64_t played =
                TP_TRY(db.one<std::int64_t>(kPlayed, game.year, Stage::Regular));
            opening = TP_TRY(load_cached_odds(db, game.year, kOpeningLine));
            // With 120 results in, the line is looked up under 120; after the next result the key
            // is 121, nothing matches and the line is projected again. A change that leaves the
            // count alone keeps the stored line.
            now = TP_TRY(load_cached_odds(db, game.year, played));
            if (opening->empty() || now.empty()) {
                const UnitsMap units = TP_TRY(team_strengths(db, game.user_program_id));
                // Both lines missing: they share nothing but their inputs, so
                // they are projected side by side; the save is read and
                // written on this thread only.
                std::vector<ProjectionInputs> inputs;
                // lines, inputs and results run in parallel: index i means the same line in all
                // three.
                std::vector<Line> lines;
                if (opening->empty()) lines.push_back(Line::Opening);
                if (now.empty()) lines.push_back(Line::Current);
                // The save is read once: the opening line is the current
                // line's games with every one drawn.
                ProjectionInputs current =
                    TP_TRY(load_projection_inputs(db, game, units, Line::Current));
                for (Line line : lines) {
                    if (projected) projected();
                    inputs.push_back(line == Line::Opening ? opening_inputs(current) : current);
                }
                // Before the first result the two lines read the same games:
                // one projection answers both.
                std::vector<ProjectionMap> results(inputs.size());
                // The size test must come first, since inputs[1] exists only when both lines are
                // missing.
                if (inputs.size() == 2 && same_projection(inputs[0], inputs[1])) {
                    results[0] = project_season(std::move(inputs[0]));
                    results[1] = results[0];
                } else {
                    // A projection's seasons are too short to share out
                    // between threads; whole lines are not.
                    parallel_for(inputs.size(), [&](std::size_t i) {
                        // Each call touches only its own slot of inputs and results, and results
                        // already has its full size, so the threads need no lock.
                        results[i] = project_season(std::move(inputs[i]));
                    });
                }
                // The opening line was pushed first and must be stored first: each store runs
                // kClear, which would delete a current line written just before it.
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i] == Line::Opening) {
                        opening = odds_of(results[i]);
                        TP_TRY(store_cached_odds(db, game.year, kOpeningLine, *opening));
                    } else {
                        now = odds_of(results[i]);
                        TP_TRY(store_cached_odds(db, game.year, played, now));
                    }
                }
            }
            break;
        }
        default:
            return std::optional<std::vector<OddsRow>>{};
    }

    std::vector<OddsRow> rows;
    rows.reserve(now.size());
    // The current line decides which programs get a row: one found only in the opening line is
    // left out, and one missing from it gets no opening. The map's order sorts the rows by id.
    for (const auto& [id, odds] : now) {
        OddsRow r{id, odds, std::nullopt};
        if (opening)
            if (const auto o = opening->find(id); o != opening->end()) r.opening = o->second;
        rows.push_back(r);
    }
    return std::optional(std::move(rows));
}

namespace {

json::Value line_json(const StandingsOdds& o) {
    json::Value v = json::Object{};
    v.add("conf_title", o.conf_title);
    v.add("field", o.field);
    v.add("cws", o.cws);
    return v;
}

}  // namespace

// No odds for the phase gives null, while a phase with odds but no programs gives an empty array.
json::Value odds_json(const std::optional<std::vector<OddsRow>>& rows) {
    if (!rows) return nullptr;
    json::Array out;
    out.reserve(rows->size());
    for (const OddsRow& r : *rows) {
        json::Value v = json::Object{};
        v.add("program_id", r.program_id);
        v.add("now", line_json(r.now));
        v.add("opening", r.opening ? line_json(*r.opening) : json::Value(nullptr));
        out.push_back(std::move(v));
    }
    return out;
}

Result<json::Value> standings_odds_command(OpenSave& save) {
    // Shares whole lines out over the process's worker pool; callers that pass nothing get
    // serial_for instead.
    const ParallelFor cores = [](std::size_t n, const std::function<void(std::size_t)>& body) {
        WorkerPool::shared().run(n, body);
    };
    return odds_json(TP_TRY(standings_odds(save.conn, cores)));
}

}  // namespace tp
