// The Rushmore model.
#include "legacy/rushmore_model.hpp"

#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "stats/season_lines.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

constexpr std::string_view kPlayers =
    "SELECT id, position, status, hs_class FROM players WHERE status IN ('rostered', 'departed')";

constexpr std::string_view kAwards =
    "SELECT player_id, year, program_id, kind, conference_id IS NULL, team FROM awards";

// The frozen lines of players who can count: departed, or rostered with
// their class four years past by the open year (?1 is that class; no as-of
// year is later, so a younger player's lines never count). The open year's lines are
// never frozen before its season rows exist; a line without a season row
// is left out by the finish lookup. The table is read straight through in
// key order, and the players who count are picked out once: looking a
// player's wide row up for every line costs ten times the lines themselves.
constexpr std::string_view kLines =
    "SELECT s.player_id, s.program_id, s.year, s.g, s.pa, s.ab, s.r, s.h, s.doubles, s.triples, "
    "s.hr, s.rbi, s.bb, s.so, s.hbp, s.sb, s.cs, s.sf, s.p_g, s.p_gs, s.p_w, s.p_l, s.p_sv, "
    "s.p_outs, s.p_h, s.p_r, s.p_er, s.p_bb, s.p_so, s.p_hr, s.p_hbp, s.p_def "
    "FROM player_seasons s NOT INDEXED WHERE s.player_id IN (SELECT id FROM players WHERE "
    "status = 'departed' OR (status = 'rostered' AND hs_class <= ?1))";

// Half a season's plate appearances or fifteen innings share the team's success.
constexpr std::uint32_t kQualifyingPa = 100;
constexpr std::uint32_t kQualifyingOuts = 45;

struct LineKey {
    std::int64_t player_id, year, program_id;
    friend bool operator==(const LineKey&, const LineKey&) = default;
};
struct LineKeyHash {
    std::size_t operator()(const LineKey& k) const {
        std::size_t h = std::hash<std::int64_t>{}(k.player_id);
        h = h * 1000003 ^ std::hash<std::int64_t>{}(k.year);
        return h * 1000003 ^ std::hash<std::int64_t>{}(k.program_id);
    }
};

bool in_scope(const RushmoreSeason& s, const Scope& scope) {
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

}  // namespace

Result<RushmoreModel> rushmore_model(Sql& db) {
    // 1. The open year, whose box lines are summed live.
    const std::int64_t year = TP_TRY(load_game_row(db)).year;

    // 2. The value context of every year, and the fielding of everyone who
    // can count.
    const LeagueContexts contexts = TP_TRY(recent_league_totals(db, year));
    const FieldingByPlayer fielding =
        TP_TRY(finished_career_fielding(db, year - kCareerYears, contexts));

    // 3. The players who can count, with their careers.
    RushmoreModel model;
    std::unordered_map<std::int64_t, Position> positions;
    {
        Stmt s = TP_TRY(db.prepare(kPlayers));
        while (TP_TRY(s.step())) {
            const auto id = TP_TRY(s.get<std::int64_t>(0));
            const auto position = TP_TRY(s.get<std::string>(1));
            const auto status = TP_TRY(s.get<std::string>(2));
            positions[id] = TP_TRY(stored_position(position));
            RushmoreCareer& career = model.careers[id];
            career.departed = std::string_view(status) == "departed";
            career.hs_class = TP_TRY(s.get<std::int64_t>(3));
        }
    }

    // 4. How each closed season ended.
    const SeasonFinishes finishes = TP_TRY(load_season_finishes(db));

    // 5. The awards of each line; kinds that are no player award count nothing.
    std::unordered_map<LineKey, std::vector<HonorMark>, LineKeyHash> honors;
    {
        Stmt s = TP_TRY(db.prepare(kAwards));
        while (TP_TRY(s.step())) {
            const auto kind = parse_award_kind(TP_TRY(s.get<std::string>(3)));
            if (!kind) continue;
            const LineKey key{TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                              TP_TRY(s.get<std::int64_t>(2))};
            honors[key].push_back(
                {TP_TRY(s.get<bool>(4)), *kind, TP_TRY(s.get<std::uint8_t>(5))});
        }
    }

    // 6. Each line's own fielding, in the player's order: a long career's
    // list is not walked again for every one of its lines.
    std::unordered_map<LineKey, std::vector<FieldingLine>, LineKeyHash> fielding_of;
    for (const auto& [player, list] : fielding)
        for (const FieldingLine& f : list)
            fielding_of[{player, f.year, f.program_id}].push_back(f);

    // 7. Every line of a closed season of a player who can count.
    static const std::vector<FieldingLine> kNoFielding;
    Stmt lines = TP_TRY(db.prepare(kLines));
    TP_TRY(lines.bind(year - kCareerYears));
    while (TP_TRY(lines.step())) {
        const SeasonLine line{TP_TRY(lines.get<std::int64_t>(0)), TP_TRY(lines.get<std::int64_t>(1)),
                              TP_TRY(lines.get<std::int64_t>(2)),
                              TP_TRY(read_batting_totals(lines, 3)),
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

Result<std::shared_ptr<const RushmoreHistory>> rushmore_history(Sql& db) {
    auto read = [&]() -> Result<std::shared_ptr<const RushmoreHistory>> {
        RushmoreModel model = TP_TRY(rushmore_model(db));
        return std::make_shared<const RushmoreHistory>(std::move(model),
                                                       TP_TRY(latest_season_year(db)));
    };
    if (db.in_transaction()) return read();

    // The same connection with no change of its own and none committed by
    // another one since: the same history.
    struct Stamp {
        std::uint64_t connection = 0;
        std::int64_t changes = 0;
        std::int64_t data_version = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::mutex mutex;
    static std::optional<std::pair<Stamp, std::shared_ptr<const RushmoreHistory>>> remembered;

    const Stamp stamp{db.serial(), db.total_changes(),
                      TP_TRY(db.one<std::int64_t>("PRAGMA data_version"))};
    {
        std::lock_guard lock(mutex);
        if (remembered && remembered->first == stamp) return remembered->second;
    }
    std::shared_ptr<const RushmoreHistory> history = TP_TRY(read());
    std::lock_guard lock(mutex);
    remembered.emplace(stamp, history);
    return history;
}

std::vector<RushmoreScore> RushmoreHistory::ranked(std::optional<std::int64_t> year,
                                                   const Scope& scope) const {
    if (!year) return {};
    std::shared_ptr<const RushmoreRanking> ranking;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = rankings_.find(*year); it != rankings_.end()) ranking = it->second;
    }
    if (!ranking) {
        // A scope's ranking reads only its own lines, so ranking every scope
        // at once gives each the list it would get alone.
        ranking = std::make_shared<const RushmoreRanking>(
            select_rushmore(model_.seasons, *year, model_.careers));
        std::lock_guard lock(mutex_);
        rankings_.try_emplace(*year, ranking);
    }
    const auto it = ranking->find(scope);
    return it == ranking->end() ? std::vector<RushmoreScore>{} : it->second;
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
        if (in_scope(s, scope)) lines.push_back(s);
    RushmoreRanking ranking = select_rushmore(lines, *as_of, model.careers);
    const auto it = ranking.find(scope);
    return it == ranking.end() ? std::vector<RushmoreScore>{} : std::move(it->second);
}

}  // namespace tp
