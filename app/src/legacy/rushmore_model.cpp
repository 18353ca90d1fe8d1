// The Rushmore model.
#include "legacy/rushmore_model.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "lib/row_insert.hpp"
#include "lib/save_cache.hpp"
#include "stats/season_lines.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"

namespace tp {

namespace {

// ?1 the rostered status, ?2 the departed.
constexpr std::string_view kRushmorePlayers =
    "SELECT id, position, status, hs_class FROM players WHERE status IN (?1, ?2)";

constexpr std::string_view kAwards =
    "SELECT player_id, year, program_id, kind, conference_id IS NULL, team FROM awards";

// The frozen lines of players who can count: departed, or rostered with
// their class four years past by the open year (?1 is that class; no as-of
// year is later, so a younger player's lines never count). The open year's lines are
// never frozen before its season rows exist; a line without a season row
// is left out by the finish lookup. The table is read straight through in
// key order, and the players who count are picked out once: looking a
// player's wide row up for every line costs ten times the lines themselves.
// ?2 is the departed status, ?3 the rostered.
const std::string kLines = fmt::format(
    "SELECT s.player_id, s.program_id, s.year, {} "
    "FROM player_seasons s NOT INDEXED WHERE s.player_id IN (SELECT id FROM players WHERE "
    "status = ?2 OR (status = ?3 AND hs_class <= ?1))",
    season_count_columns("s"));

// The same reads for a list of players (?2 of the lines, ?1 of the rest;
// the statuses follow): each player's lines by his key.
constexpr std::string_view kListed = "SELECT value FROM json_each(?1) ORDER BY value";

constexpr std::string_view kListedPlayers =
    "SELECT id, position, status, hs_class FROM players WHERE status IN (?2, ?3) "
    "AND id IN (SELECT value FROM json_each(?1))";

constexpr std::string_view kListedAwards =
    "SELECT player_id, year, program_id, kind, conference_id IS NULL, team FROM awards "
    "WHERE player_id IN (SELECT value FROM json_each(?1))";

const std::string kListedLines = fmt::format(
    "SELECT s.player_id, s.program_id, s.year, {} "
    "FROM json_each(?2) j JOIN players p ON p.id = j.value JOIN player_seasons s ON "
    "s.player_id = p.id WHERE p.status = ?3 OR (p.status = ?4 AND p.hs_class <= ?1)",
    season_count_columns("s"));

// The players whose sums are not kept: departed players not settled yet and
// rostered players whose class is done by the as-of year (?1 is that class;
// ?2 the departed status, ?3 the rostered).
constexpr std::string_view kUnsettled =
    "SELECT id FROM players WHERE (status = ?2 AND id NOT IN (SELECT player_id FROM "
    "rushmore_settled)) OR (status = ?3 AND hs_class <= ?1) ORDER BY id";

constexpr std::string_view kKeptSums =
    "SELECT scope, scope_id, player_id, program_id, conference_id, seasons, first, last, "
    "last_program_id, war_bits, honors_bits, team_bits FROM rushmore_career_sums";

// One scope's kept sums: its own rows and the one-program or one-conference
// careers' national rows.
constexpr std::string_view kKeptScopeSums =
    "SELECT scope, scope_id, player_id, NULL, NULL, seasons, first, last, last_program_id, "
    "war_bits, honors_bits, team_bits FROM rushmore_career_sums WHERE scope = ?1 AND scope_id = ?2 "
    "UNION ALL SELECT ?1, ?2, player_id, NULL, NULL, seasons, first, last, last_program_id, "
    "war_bits, honors_bits, team_bits FROM rushmore_career_sums WHERE ?1 = ?3 AND "
    "program_id = ?2 "
    "UNION ALL SELECT ?1, ?2, player_id, NULL, NULL, seasons, first, last, last_program_id, "
    "war_bits, honors_bits, team_bits FROM rushmore_career_sums WHERE ?1 = ?4 AND "
    "conference_id = ?2";

constexpr std::string_view kSettle =
    "INSERT INTO rushmore_settled (player_id) SELECT value FROM json_each(?1)";

constexpr std::string_view kInsertSums =
    "INSERT INTO rushmore_career_sums (scope, scope_id, player_id, program_id, conference_id, "
    "seasons, first, last, last_program_id, war_bits, honors_bits, team_bits) VALUES ";

// A line of the season being closed reopens a career settled before it.
constexpr std::string_view kReopenSums =
    "DELETE FROM rushmore_career_sums WHERE player_id IN (SELECT player_id FROM player_seasons "
    "WHERE year = ?1)";
constexpr std::string_view kReopenSettled =
    "DELETE FROM rushmore_settled WHERE player_id IN (SELECT player_id FROM player_seasons WHERE "
    "year = ?1)";

// Half a season's plate appearances or fifteen innings share the team's success.
constexpr std::uint32_t kQualifyingPa = 100;
constexpr std::uint32_t kQualifyingOuts = 45;

struct RushmoreLineKey {
    std::int64_t player_id, year, program_id;
    friend bool operator==(const RushmoreLineKey&, const RushmoreLineKey&) = default;
};
struct LineKeyHash {
    std::size_t operator()(const RushmoreLineKey& k) const {
        std::size_t h = std::hash<std::int64_t>{}(k.player_id);
        h = h * 1000003 ^ std::hash<std::int64_t>{}(k.year);
        return h * 1000003 ^ std::hash<std::int64_t>{}(k.program_id);
    }
};

bool season_in_scope(const RushmoreSeason& s, const Scope& scope) {
    switch (scope.kind) {
        case ScopeKind::National:
            return true;
        case ScopeKind::Conference:
            return s.conference_id == scope.id;
        case ScopeKind::Program:
            return s.program_id == scope.id;
    }
    return false;
}

// The model of every player who can count, or of only `players` (a JSON
// list of ids) among them.
Result<RushmoreModel> read_model(Sql& db, const std::optional<std::string>& players) {
    // 1. The open year, whose box lines are summed live.
    const std::int64_t year = TP_TRY(load_game_row(db)).year;

    // 2. The value context of every year, and the fielding of everyone who
    // can count.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, year));
    FieldingByPlayer fielding;
    if (players) {
        const auto ids = TP_TRY(db.all<std::int64_t>(kListed, *players));
        fielding = TP_TRY(players_stored_fielding(db, ids, contexts));
    } else {
        fielding = TP_TRY(finished_career_fielding(db, year - kCareerYears, contexts));
    }

    // 3. The players who can count, with their careers.
    RushmoreModel model;
    std::unordered_map<std::int64_t, Position> positions;
    {
        Stmt s = TP_TRY(db.prepare(players ? kListedPlayers : kRushmorePlayers));
        if (players)
            TP_TRY(s.bind(*players, PlayerStatus::Rostered, PlayerStatus::Departed));
        else
            TP_TRY(s.bind(PlayerStatus::Rostered, PlayerStatus::Departed));
        while (TP_TRY(s.step())) {
            const auto id = TP_TRY(s.get<std::int64_t>(0));
            const auto position = TP_TRY(s.get<std::string>(1));
            const auto status = TP_TRY(s.get<PlayerStatus>(2));
            positions[id] = TP_TRY(stored_position(position));
            RushmoreCareer& career = model.careers[id];
            career.departed = status == PlayerStatus::Departed;
            career.hs_class = TP_TRY(s.get<std::int64_t>(3));
        }
    }

    // 4. How each closed season ended.
    const SeasonFinishes finishes = players ? TP_TRY(load_listed_season_finishes(db, *players))
                                            : TP_TRY(load_season_finishes(db));

    // 5. The awards of each line; kinds that are no player award count nothing.
    std::unordered_map<RushmoreLineKey, std::vector<HonorMark>, LineKeyHash> honors;
    {
        Stmt s = TP_TRY(db.prepare(players ? kListedAwards : kAwards));
        if (players) TP_TRY(s.bind(*players));
        while (TP_TRY(s.step())) {
            const auto kind = parse_award_kind(TP_TRY(s.get<std::string>(3)));
            if (!kind) continue;
            const RushmoreLineKey key{TP_TRY(s.get<std::int64_t>(0)),
                                      TP_TRY(s.get<std::int64_t>(1)),
                                      TP_TRY(s.get<std::int64_t>(2))};
            honors[key].push_back({TP_TRY(s.get<bool>(4)), *kind, TP_TRY(s.get<std::uint8_t>(5))});
        }
    }

    // 6. Each line's own fielding, in the player's order: a long career's
    // list is not walked again for every one of its lines.
    std::unordered_map<RushmoreLineKey, std::vector<FieldingLine>, LineKeyHash> fielding_of;
    for (const auto& [player, list] : fielding)
        for (const FieldingLine& f : list)
            fielding_of[{player, f.year, f.program_id}].push_back(f);

    // 7. Every line of a closed season of a player who can count.
    static const std::vector<FieldingLine> kNoFielding;
    Stmt lines = TP_TRY(db.prepare(players ? kListedLines : kLines));
    if (players)
        TP_TRY(lines.bind(year - kCareerYears, *players, PlayerStatus::Departed,
                          PlayerStatus::Rostered));
    else
        TP_TRY(lines.bind(year - kCareerYears, PlayerStatus::Departed, PlayerStatus::Rostered));
    while (TP_TRY(lines.step())) {
        const SeasonLine line{
            TP_TRY(lines.get<std::int64_t>(0)), TP_TRY(lines.get<std::int64_t>(1)),
            TP_TRY(lines.get<std::int64_t>(2)), TP_TRY(read_batting_totals(lines, 3)),
            TP_TRY(read_pitching_totals(lines, 18))};
        const auto finish = finishes.find({line.program_id, line.year});
        if (finish == finishes.end()) continue;
        const auto position = positions.find(line.player_id);
        if (position == positions.end()) continue;

        const auto context = contexts.find(line.year);
        const auto own = fielding_of.find({line.player_id, line.year, line.program_id});
        RushmoreSeason s;
        s.war = war_inputs(context == contexts.end() ? nullptr : &context->second, line.year,
                           line.program_id, position->second, line.batting, line.pitching,
                           own == fielding_of.end() ? kNoFielding : own->second)
                    .war;
        RushmoreCareer& career = model.careers[line.player_id];
        career.last_year = std::max(career.last_year, line.year);
        s.qualifying = line.batting.pa >= kQualifyingPa || line.pitching.outs >= kQualifyingOuts;
        if (auto node = honors.extract({line.player_id, line.year, line.program_id}); !node.empty())
            s.honors = std::move(node.mapped());
        s.player_id = line.player_id;
        s.year = line.year;
        s.program_id = line.program_id;
        s.conference_id = finish->second.conference_id;
        s.conf_title = finish->second.conf_title;
        s.finish = finish->second.finish;
        model.lines_of[s.player_id].push_back(model.seasons.size());
        model.seasons.push_back(std::move(s));
    }
    return model;
}

}  // namespace

Result<RushmoreModel> rushmore_model(Sql& db) {
    return read_model(db, std::nullopt);
}

Result<RushmoreModel> rushmore_model_of(Sql& db, std::span<const std::int64_t> players) {
    if (players.empty()) return RushmoreModel{};
    return read_model(db, fmt::format("[{}]", fmt::join(players, ",")));
}

namespace {

struct KeptSums {
    Scope scope;
    RushmoreScore sums;
    std::optional<std::int64_t> program_id, conference_id;  // a national row's only ones
};

// A kept career's sums from columns 2 and 5 to 11 of the row `s` stands on;
// the doubles are kept as their bits.
Result<void> read_kept_score(const Stmt& s, RushmoreScore& e) {
    sqlite3_stmt* row = s.handle();
    const auto whole = [&](int column) { return sqlite3_column_int64(row, column); };
    e.player_id = whole(2);
    e.seasons = TP_TRY(s.get<std::uint32_t>(5));
    e.first = whole(6);
    e.last = whole(7);
    e.last_program_id = whole(8);
    e.war = std::bit_cast<double>(whole(9));
    e.honors = std::bit_cast<double>(whole(10));
    e.team = std::bit_cast<double>(whole(11));
    return {};
}

// The kept sums of every settled career, added to `sums` with room for the
// careers of `joining` as well. The table is strict, so its whole numbers are
// read as they lie. Every close reads every settled career, and the lists
// are long: each is given its room once, as a list grown row by row spent
// more in copies and fresh pages than in the reading.
Result<void> add_kept_sums(Sql& db, RushmoreRanking& sums, const RushmoreTotals& joining) {
    const auto room = [&](const Scope& scope) {
        const auto it = joining.find(scope);
        return it == joining.end() ? std::size_t{0} : it->second.size();
    };
    const auto rows = static_cast<std::size_t>(
        TP_TRY(db.one<std::int64_t>("SELECT COUNT(*) FROM rushmore_career_sums")));

    // 1. Each row onto its own scope's list; a one-program or one-conference
    // career's national row also counts there, copied once the lists' sizes
    // are known.
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
    struct Shared {
        std::size_t at;  // in the nation's list
        std::int64_t program, conference;
    };
    std::vector<Shared> shared;
    std::vector<RushmoreScore>* national = nullptr;
    Stmt s = TP_TRY(db.prepare(kKeptSums));
    sqlite3_stmt* row = s.handle();
    const auto whole = [&](int column) { return sqlite3_column_int64(row, column); };
    const auto maybe = [&](int column) {
        return sqlite3_column_type(row, column) == SQLITE_NULL ? kNone : whole(column);
    };
    Scope last_scope;
    std::vector<RushmoreScore>* last = nullptr;
    while (TP_TRY(s.step())) {
        const Scope scope = stored_scope(TP_TRY(s.get<ScopeKind>(0)), whole(1));
        // The rows come a scope at a time.
        if (!last || scope != last_scope) {
            last_scope = scope;
            last = &sums[scope];
            if (scope.kind == ScopeKind::National) {
                national = last;
                national->reserve(national->size() + rows + room(scope));
                shared.reserve(rows);
            }
        }
        TP_TRY(read_kept_score(s, last->emplace_back()));
        // Only a national row names a program or conference of its own.
        if (last != national) continue;
        const std::int64_t program = maybe(3);
        const std::int64_t conference = maybe(4);
        if (program != kNone || conference != kNone)
            shared.push_back({national->size() - 1, program, conference});
    }
    if (!national) return {};

    // 2. The shared rows, each list sized first.
    std::unordered_map<std::int64_t, std::size_t> programs, conferences;
    for (const Shared& r : shared) {
        if (r.program != kNone) ++programs[r.program];
        if (r.conference != kNone) ++conferences[r.conference];
    }
    std::unordered_map<std::int64_t, std::vector<RushmoreScore>*> program_lists, conference_lists;
    for (const auto& [id, n] : programs) {
        std::vector<RushmoreScore>& list = sums[Scope::program(id)];
        list.reserve(list.size() + n + room(Scope::program(id)));
        program_lists.emplace(id, &list);
    }
    for (const auto& [id, n] : conferences) {
        std::vector<RushmoreScore>& list = sums[Scope::conference(id)];
        list.reserve(list.size() + n + room(Scope::conference(id)));
        conference_lists.emplace(id, &list);
    }
    for (const Shared& r : shared) {
        const RushmoreScore& e = (*national)[r.at];
        if (r.program != kNone) program_lists.at(r.program)->push_back(e);
        if (r.conference != kNone) conference_lists.at(r.conference)->push_back(e);
    }
    return {};
}

// The kept sums of one scope's settled careers, added to `sums`. Every row
// is of the scope asked for, so a row reads only its sums: the nation's
// list holds every settled career of the league.
Result<void> add_kept_scope_sums(Sql& db, const Scope& scope, RushmoreRanking& sums) {
    Stmt s = TP_TRY(db.prepare(kKeptScopeSums));
    TP_TRY(s.bind(scope.kind, scope_id(scope), ScopeKind::Program, ScopeKind::Conference));
    std::vector<RushmoreScore>* list = nullptr;
    while (TP_TRY(s.step())) {
        if (list == nullptr) list = &sums[scope];
        TP_TRY(read_kept_score(s, list->emplace_back()));
    }
    return {};
}

// The unsettled careers' totals joined with the kept sums, ranked.
RushmoreRanking rank_with_kept(RushmoreTotals unsettled, RushmoreRanking kept) {
    for (auto& [scope, entries] : unsettled) {
        std::vector<RushmoreScore>& list = kept[scope];
        for (auto& [id, e] : entries)
            list.push_back(e);
    }
    return rank_rushmore_sums(std::move(kept));
}

// The totals of the careers not settled, as of `as_of`, and which of them
// have ended for good.
struct Unsettled {
    RushmoreTotals totals;
    std::vector<std::int64_t> departed;
};

Result<Unsettled> unsettled_totals(Sql& db, std::int64_t as_of) {
    const auto ids = TP_TRY(db.all<std::int64_t>(kUnsettled, as_of - kCareerYears,
                                                 PlayerStatus::Departed, PlayerStatus::Rostered));
    const RushmoreModel model = TP_TRY(rushmore_model_of(db, ids));
    Unsettled out;
    out.totals = rushmore_totals(model.seasons, as_of, model.careers);
    // A career with a line after the as-of year is not summed whole yet.
    for (const std::int64_t id : ids)
        if (const auto c = model.careers.find(id);
            c != model.careers.end() && c->second.departed && c->second.last_year <= as_of)
            out.departed.push_back(id);
    return out;
}

// Keeps the sums of the departed players among `unsettled`: one national
// row for a career at one program in one conference, else a row a scope.
Result<void> settle(Tx& db, const Unsettled& unsettled) {
    if (unsettled.departed.empty()) return {};
    const std::unordered_set<std::int64_t> departed(unsettled.departed.begin(),
                                                    unsettled.departed.end());
    struct Career {
        const RushmoreScore* national = nullptr;
        std::vector<std::pair<Scope, const RushmoreScore*>> parts;
    };
    std::map<std::int64_t, Career> careers;
    for (const auto& [scope, entries] : unsettled.totals)
        for (const auto& [id, e] : entries) {
            if (!departed.contains(id)) continue;
            if (scope.kind == ScopeKind::National)
                careers[id].national = &e;
            else
                careers[id].parts.emplace_back(scope, &e);
        }
    std::vector<KeptSums> rows;
    for (auto& [id, c] : careers) {
        if (!c.national) continue;
        KeptSums national{Scope::national(), *c.national, std::nullopt, std::nullopt};
        // A scope holding every season of the career sums exactly as the nation does.
        const auto whole = [&](ScopeKind kind) {
            std::vector<std::pair<Scope, const RushmoreScore*>> of_kind;
            for (const auto& part : c.parts)
                if (part.first.kind == kind) of_kind.push_back(part);
            return of_kind.size() == 1 && of_kind[0].second->seasons == c.national->seasons
                       ? std::optional(of_kind[0].first.id)
                       : std::nullopt;
        };
        national.program_id = whole(ScopeKind::Program);
        national.conference_id = whole(ScopeKind::Conference);
        rows.push_back(national);
        for (const auto& [scope, e] : c.parts) {
            const bool covered = scope.kind == ScopeKind::Program
                                     ? national.program_id.has_value()
                                     : national.conference_id.has_value();
            if (!covered) rows.push_back({scope, *e, std::nullopt, std::nullopt});
        }
    }
    TP_TRY(db.execute(kSettle, fmt::format("[{}]", fmt::join(unsettled.departed, ","))));
    return insert_in_chunks(db, kInsertSums, 12, std::span<const KeptSums>(rows),
                            [](Stmt& s, int first, const KeptSums& r) {
                                return s.bind_from(first, scope_word(r.scope), scope_id(r.scope),
                                                   r.sums.player_id, r.program_id, r.conference_id,
                                                   std::int64_t{r.sums.seasons}, r.sums.first,
                                                   r.sums.last, r.sums.last_program_id,
                                                   std::bit_cast<std::int64_t>(r.sums.war),
                                                   std::bit_cast<std::int64_t>(r.sums.honors),
                                                   std::bit_cast<std::int64_t>(r.sums.team));
                            });
}

// The bests of a list as the ranking takes them: from 0, each the largest.
struct Bests {
    double war = 0.0, honors = 0.0, team = 0.0;
    void add(const RushmoreScore& e) {
        war = std::max(war, e.war);
        honors = std::max(honors, e.honors);
        team = std::max(team, e.team);
    }
    bool operator==(const Bests&) const = default;
};

// The nation's head among the kept careers: the first of the ranking that are
// kept (not `open`), in its order, with the bests it was made under.
Result<void> keep_nation_head(Tx& db, std::int64_t as_of, const RushmoreRanking& ranking,
                              const std::unordered_set<std::int64_t>& open) {
    TP_TRY(db.execute("DELETE FROM rushmore_nation_head"));
    TP_TRY(db.execute("DELETE FROM rushmore_nation_best"));
    const auto it = ranking.find(Scope::national());
    const std::vector<RushmoreScore> none;
    const std::vector<RushmoreScore>& list = it == ranking.end() ? none : it->second;
    Bests all, kept;
    std::vector<RushmoreScore> head;
    std::size_t kept_rows = 0;
    for (const RushmoreScore& e : list) {
        all.add(e);
        if (open.contains(e.player_id)) continue;
        kept.add(e);
        ++kept_rows;
        if (head.size() < kRushmoreNationHead) head.push_back(e);
    }
    std::vector<std::pair<std::int64_t, const RushmoreScore*>> rows;
    for (std::size_t i = 0; i < head.size(); ++i)
        rows.emplace_back(static_cast<std::int64_t>(i), &head[i]);
    auto bits = [](double v) { return std::bit_cast<std::int64_t>(v); };
    TP_TRY(insert_in_chunks(
        db,
        "INSERT INTO rushmore_nation_head (place, player_id, seasons, first, last, "
        "last_program_id, war_bits, honors_bits, team_bits) VALUES ",
        9, std::span<const std::pair<std::int64_t, const RushmoreScore*>>(rows),
        [&](Stmt& s, int first, const std::pair<std::int64_t, const RushmoreScore*>& r) {
            const RushmoreScore& e = *r.second;
            return s.bind_from(first, r.first, e.player_id, std::int64_t{e.seasons}, e.first,
                               e.last, e.last_program_id, bits(e.war), bits(e.honors),
                               bits(e.team));
        }));
    return db.execute(
        "INSERT INTO rushmore_nation_best (id, as_of, whole, war_bits, honors_bits, team_bits, "
        "kept_war_bits, kept_honors_bits, kept_team_bits) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8)",
        as_of, head.size() == kept_rows, bits(all.war), bits(all.honors), bits(all.team),
        bits(kept.war), bits(kept.honors), bits(kept.team));
}

}  // namespace

Result<RushmoreRanking> rushmore_ranking(Sql& db, std::int64_t as_of) {
    Unsettled unsettled = TP_TRY(unsettled_totals(db, as_of));
    RushmoreRanking kept;
    TP_TRY(add_kept_sums(db, kept, unsettled.totals));
    return rank_with_kept(std::move(unsettled.totals), std::move(kept));
}

Result<std::vector<RushmoreScore>> rushmore_scope_ranking(Sql& db, std::int64_t as_of,
                                                          const Scope& scope) {
    Unsettled unsettled = TP_TRY(unsettled_totals(db, as_of));
    RushmoreTotals own;
    if (auto node = unsettled.totals.extract(scope); !node.empty()) own.insert(std::move(node));
    RushmoreRanking kept;
    TP_TRY(add_kept_scope_sums(db, scope, kept));
    RushmoreRanking ranking = rank_with_kept(std::move(own), std::move(kept));
    const auto it = ranking.find(scope);
    return it == ranking.end() ? std::vector<RushmoreScore>{} : std::move(it->second);
}

Result<RushmoreRanking> settle_and_rank(Tx& db, std::int64_t year) {
    TP_TRY(db.execute(kReopenSums, year));
    TP_TRY(db.execute(kReopenSettled, year));
    Unsettled unsettled = TP_TRY(unsettled_totals(db, year));
    RushmoreRanking kept;
    TP_TRY(add_kept_sums(db, kept, unsettled.totals));
    TP_TRY(settle(db, unsettled));
    // Those left unsettled: every national total but the careers just kept.
    std::unordered_set<std::int64_t> open;
    const std::unordered_set<std::int64_t> departed(unsettled.departed.begin(),
                                                    unsettled.departed.end());
    if (const auto it = unsettled.totals.find(Scope::national()); it != unsettled.totals.end())
        for (const auto& [id, e] : it->second)
            if (!departed.contains(id)) open.insert(id);
    RushmoreRanking ranking = rank_with_kept(std::move(unsettled.totals), std::move(kept));
    TP_TRY(keep_nation_head(db, year, ranking, open));
    return ranking;
}

namespace {

// The nation's head made afresh from every kept sum, as of `as_of`: what the
// close of that season keeps.
Result<void> make_nation_head(Tx& db, std::int64_t as_of) {
    Unsettled unsettled = TP_TRY(unsettled_totals(db, as_of));
    std::unordered_set<std::int64_t> open;
    if (const auto it = unsettled.totals.find(Scope::national()); it != unsettled.totals.end())
        for (const auto& [id, e] : it->second)
            open.insert(id);
    RushmoreRanking kept;
    TP_TRY(add_kept_sums(db, kept, unsettled.totals));
    const RushmoreRanking ranking = rank_with_kept(std::move(unsettled.totals), std::move(kept));
    return keep_nation_head(db, as_of, ranking, open);
}

}  // namespace

Result<void> settle_rushmore_sums(Tx& db, std::int64_t as_of) {
    TP_TRY(settle(db, TP_TRY(unsettled_totals(db, as_of))));
    // The kept careers changed under the nation's head.
    return make_nation_head(db, as_of);
}

Result<void> fill_rushmore_nation_head(Db& db) {
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM rushmore_nation_best)"))) return {};
    const auto as_of = TP_TRY(latest_season_year(db));
    if (!as_of) return {};
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(make_nation_head(tx.writes(), *as_of));
    return tx.commit();
}

Result<void> settle_rushmore_careers(Db& db) {
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM rushmore_settled) OR NOT EXISTS "
                            "(SELECT 1 FROM players WHERE status = ?1)",
                            PlayerStatus::Departed)))
        return {};
    const auto as_of = TP_TRY(latest_season_year(db));
    if (!as_of) return {};
    Transaction tx = TP_TRY(Transaction::begin(db));
    TP_TRY(settle_rushmore_sums(tx.writes(), *as_of));
    return tx.commit();
}

struct RushmoreHistorySlot {
    using Key = NoKey;
    using Value = RushmoreHistory;
    static constexpr std::size_t kKeys = 1;
};

Result<std::shared_ptr<const RushmoreHistory>> rushmore_history(Sql& db) {
    // The same connection with no change of its own and none committed by
    // another one since: the same history.
    return save_cache(db).remembered<RushmoreHistorySlot>(
        db, NoKey{}, [&]() -> Result<std::shared_ptr<const RushmoreHistory>> {
            // Careers are picked by status: a damaged word would drop a
            // player's lines and honours without a word.
            TP_TRY(check_player_statuses(db, std::nullopt));
            return std::make_shared<const RushmoreHistory>(TP_TRY(latest_season_year(db)));
        });
}

Result<std::vector<RushmoreScore>> RushmoreHistory::ranked(Sql& db,
                                                           std::optional<std::int64_t> year,
                                                           const Scope& scope) const {
    if (!year) return std::vector<RushmoreScore>{};
    std::lock_guard lock(mutex_);
    if (year == as_of_) {
        if (const auto it = latest_.find(scope); it != latest_.end()) return *it->second;
        if (!unsettled_) unsettled_ = TP_TRY(unsettled_totals(db, *year)).totals;
        RushmoreTotals own;
        if (const auto it = unsettled_->find(scope); it != unsettled_->end())
            own.emplace(scope, it->second);
        RushmoreRanking kept;
        TP_TRY(add_kept_scope_sums(db, scope, kept));
        RushmoreRanking ranking = rank_with_kept(std::move(own), std::move(kept));
        auto list = std::make_shared<const std::vector<RushmoreScore>>(
            ranking.contains(scope) ? std::move(ranking.at(scope)) : std::vector<RushmoreScore>{});
        latest_.emplace(scope, list);
        return *list;
    }
    auto it = rankings_.find(*year);
    if (it == rankings_.end()) {
        if (!model_) model_ = std::make_shared<const RushmoreModel>(TP_TRY(rushmore_model(db)));
        // A scope's ranking reads only its own lines, so ranking every scope
        // at once gives each the list it would get alone.
        it = rankings_
                 .emplace(*year, std::make_shared<const RushmoreRanking>(
                                     select_rushmore(model_->seasons, *year, model_->careers)))
                 .first;
    }
    const auto list = it->second->find(scope);
    return list == it->second->end() ? std::vector<RushmoreScore>{} : list->second;
}

Result<std::optional<RushmoreHistory::NationHead>> RushmoreHistory::nation_head(
    Sql& db, std::span<const std::int64_t> faces) const {
    using Out = std::optional<NationHead>;
    if (!as_of_) return Out{};
    using Best = std::tuple<std::int64_t, bool, std::int64_t, std::int64_t, std::int64_t,
                            std::int64_t, std::int64_t, std::int64_t>;
    const auto best = TP_TRY(
        db.maybe<Best>("SELECT as_of, whole, war_bits, honors_bits, team_bits, kept_war_bits, "
                       "kept_honors_bits, kept_team_bits FROM rushmore_nation_best WHERE id = 1"));
    if (!best || std::get<0>(*best) != *as_of_) return Out{};
    auto real = [](std::int64_t b) { return std::bit_cast<double>(b); };
    const Bests made{real(std::get<2>(*best)), real(std::get<3>(*best)), real(std::get<4>(*best))};
    Bests now{real(std::get<5>(*best)), real(std::get<6>(*best)), real(std::get<7>(*best))};

    std::lock_guard lock(mutex_);
    if (!unsettled_) unsettled_ = TP_TRY(unsettled_totals(db, *as_of_)).totals;
    const auto open_it = unsettled_->find(Scope::national());
    const std::unordered_map<std::int64_t, RushmoreScore> no_open;
    const auto& open = open_it == unsettled_->end() ? no_open : open_it->second;
    for (const auto& [id, e] : open)
        now.add(e);
    // Other bests score every kept career afresh: the head's order may not hold.
    if (!(now == made)) return Out{};

    std::vector<RushmoreScore> list;
    std::unordered_set<std::int64_t> listed;
    {
        Stmt s = TP_TRY(db.prepare(
            "SELECT player_id, seasons, first, last, last_program_id, war_bits, honors_bits, "
            "team_bits FROM rushmore_nation_head ORDER BY place"));
        while (TP_TRY(s.step())) {
            RushmoreScore& e = list.emplace_back();
            e.player_id = TP_TRY(s.get<std::int64_t>(0));
            e.seasons = TP_TRY(s.get<std::uint32_t>(1));
            e.first = TP_TRY(s.get<std::int64_t>(2));
            e.last = TP_TRY(s.get<std::int64_t>(3));
            e.last_program_id = TP_TRY(s.get<std::int64_t>(4));
            e.war = real(TP_TRY(s.get<std::int64_t>(5)));
            e.honors = real(TP_TRY(s.get<std::int64_t>(6)));
            e.team = real(TP_TRY(s.get<std::int64_t>(7)));
            listed.insert(e.player_id);
        }
    }
    const std::unordered_set<std::int64_t> head(listed);
    for (const auto& [id, e] : open) {
        // A career both kept and open would count twice.
        if (!listed.insert(id).second) return Out{};
        list.push_back(e);
    }
    // The faces further down, kept or not kept at all.
    for (const std::int64_t id : faces) {
        if (listed.contains(id)) continue;
        const auto row =
            TP_TRY((db.maybe<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                        std::int64_t, std::int64_t, std::int64_t>>(
                "SELECT seasons, first, last, last_program_id, war_bits, honors_bits, team_bits "
                "FROM rushmore_career_sums WHERE scope = ?3 AND scope_id = ?1 AND "
                "player_id = ?2",
                scope_id(Scope::national()), id, ScopeKind::National)));
        if (!row) continue;
        RushmoreScore& e = list.emplace_back();
        e.player_id = id;
        e.seasons = static_cast<std::uint32_t>(std::get<0>(*row));
        e.first = std::get<1>(*row);
        e.last = std::get<2>(*row);
        e.last_program_id = std::get<3>(*row);
        e.war = real(std::get<4>(*row));
        e.honors = real(std::get<5>(*row));
        e.team = real(std::get<6>(*row));
        listed.insert(id);
    }
    // Scored as the whole ranking scores them: one more entry carries its bests.
    constexpr std::int64_t kBests = std::numeric_limits<std::int64_t>::min();
    RushmoreScore& bests = list.emplace_back();
    bests.player_id = kBests;
    bests.war = made.war;
    bests.honors = made.honors;
    bests.team = made.team;
    RushmoreRanking ranked;
    ranked.emplace(Scope::national(), std::move(list));
    ranked = rank_rushmore_sums(std::move(ranked));

    NationHead out;
    out.whole = std::get<1>(*best);
    std::size_t last_head = 0;
    for (RushmoreScore& e : ranked.at(Scope::national())) {
        if (e.player_id == kBests) continue;
        if (head.contains(e.player_id)) last_head = out.list.size() + 1;
        out.list.push_back(e);
    }
    out.exact = out.whole ? out.list.size() : last_head;
    return std::optional(std::move(out));
}

Result<std::optional<std::int64_t>> latest_season_year(Sql& db) {
    return db.one<std::optional<std::int64_t>>("SELECT MAX(year) FROM seasons");
}

std::vector<RushmoreScore> rank_scope_candidates(const RushmoreModel& model,
                                                 std::optional<std::int64_t> as_of,
                                                 const Scope& scope) {
    if (!as_of) return {};
    std::vector<RushmoreSeason> lines;
    for (const RushmoreSeason& s : model.seasons)
        if (season_in_scope(s, scope)) lines.push_back(s);
    RushmoreRanking ranking = select_rushmore(lines, *as_of, model.careers);
    const auto it = ranking.find(scope);
    return it == ranking.end() ? std::vector<RushmoreScore>{} : std::move(it->second);
}

}  // namespace tp
