// Team ranks.
#include "stats/team_ranks.hpp"

#include <map>
#include <optional>
#include <tuple>

#include "lib/id_values.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// From the totals kept with the box lines; `games` counts the games with
// batting lines, `p_lines` the pitching lines.
constexpr std::string_view kBattingSums =
    "SELECT program_id, games, ab, h, doubles, triples, hr, bb, hbp, sf, sb, r, po, a, e "
    "FROM team_box_totals WHERE year = ?1 AND games > 0 ORDER BY program_id";

// Kept apart from the batting query because its condition differs: a program may pass one test and
// not the other, and it then gets only that half of its totals.
constexpr std::string_view kPitchingSums =
    "SELECT program_id, p_outs, p_h, p_r, p_er, p_bb, p_so, p_hr "
    "FROM team_box_totals WHERE year = ?1 AND p_lines > 0 ORDER BY program_id";

// A program's conference of the year: the one its closed season recorded,
// else its current one.
constexpr std::string_view kYearConferences =
    "SELECT p.id, COALESCE(s.conference_id, p.conference_id) FROM programs p "
    "LEFT JOIN seasons s ON s.program_id = p.id AND s.year = ?1";

double ratio(double n, double d) {
    return d > 0 ? n / d : 0.0;
}

// Innings are outs throughout: 27 outs are nine innings.
constexpr double kNineInningOuts = 27.0;

}  // namespace

// The flag before each function is lower_is_better. Hits already include extra-base hits, so
// slugging adds only the bases beyond the first: 10 hits with 2 doubles, 1 triple and 1 homer in
// 30 at bats give 10 + 2 + 2 + 3 = 17, or .567. Rates per inning multiply by 3 or 27 because the
// divisor is outs: 4 earned runs in 36 outs are 4 * 27 / 36 = 3.00, and 12 walks and hits in 36
// outs are a WHIP of 1.00.
const std::array<RankMetric, kRankMetricCount> kRankMetrics = {{
    {"rpg", "R/G", "Runs per game", "batting", "per", false,
     [](const TeamTotals& t) { return ratio(t.r, t.games); }},
    {"avg", "AVG", "Batting average", "batting", "rate", false,
     [](const TeamTotals& t) { return ratio(t.h, t.ab); }},
    {"obp", "OBP", "On-base pct", "batting", "rate", false,
     [](const TeamTotals& t) { return ratio(t.h + t.bb + t.hbp, t.ab + t.bb + t.hbp + t.sf); }},
    {"slg", "SLG", "Slugging pct", "batting", "rate", false,
     [](const TeamTotals& t) { return ratio(t.h + t.doubles + 2 * t.triples + 3 * t.hr, t.ab); }},
    {"hr", "HR", "Home runs", "batting", "count", false, [](const TeamTotals& t) { return t.hr; }},
    {"sb", "SB", "Stolen bases", "batting", "count", false,
     [](const TeamTotals& t) { return t.sb; }},
    {"era", "ERA", "Earned run average", "pitching", "per", true,
     [](const TeamTotals& t) { return ratio(t.allowed.er * kNineInningOuts, t.allowed.outs); }},
    {"ra", "RA/G", "Runs allowed per game", "pitching", "per", true,
     [](const TeamTotals& t) { return ratio(t.allowed.r, t.games); }},
    {"whip", "WHIP", "Walks plus hits per inning", "pitching", "per", true,
     [](const TeamTotals& t) { return ratio((t.allowed.bb + t.allowed.h) * 3, t.allowed.outs); }},
    {"k9", "K/9", "Strikeouts per nine", "pitching", "per", false,
     [](const TeamTotals& t) { return ratio(t.allowed.so * kNineInningOuts, t.allowed.outs); }},
    {"bb9", "BB/9", "Walks per nine", "pitching", "per", true,
     [](const TeamTotals& t) { return ratio(t.allowed.bb * kNineInningOuts, t.allowed.outs); }},
    {"hr9", "HR/9", "Home runs allowed per nine", "pitching", "per", true,
     [](const TeamTotals& t) { return ratio(t.allowed.hr * kNineInningOuts, t.allowed.outs); }},
    {"fpct", "FPct", "Fielding pct", "fielding", "rate", false,
     [](const TeamTotals& t) { return ratio(t.po + t.a, t.po + t.a + t.e); }},
    {"e", "E", "Errors", "fielding", "count", true, [](const TeamTotals& t) { return t.e; }},
}};

Result<std::vector<TeamRank>> team_ranks(Sql& db, std::int64_t program_id, std::int64_t year) {
    // 2-3. Every program's sums of the year.
    std::map<std::int64_t, TeamTotals> totals;
    {
        Stmt s = TP_TRY(db.prepare(kBattingSums));
        TP_TRY(s.bind(year));
        while (TP_TRY(s.step())) {
            // Indexing creates the program's entry on first sight, and the pitching pass below
            // adds to the same one.
            TeamTotals& t = totals[TP_TRY(s.get<std::int64_t>(0))];
            // The pointers follow the column order of kBattingSums after the id. A column added
            // there needs its field at the same place here and a higher loop bound.
            double* fields[] = {&t.games, &t.ab, &t.h,  &t.doubles, &t.triples, &t.hr, &t.bb,
                                &t.hbp,   &t.sf, &t.sb, &t.r,       &t.po,      &t.a,  &t.e};
            for (int i = 0; i < 14; ++i)
                *fields[i] = static_cast<double>(TP_TRY(s.get<std::int64_t>(1 + i)));
        }
    }
    {
        Stmt s = TP_TRY(db.prepare(kPitchingSums));
        TP_TRY(s.bind(year));
        while (TP_TRY(s.step())) {
            // May create an entry for a program that had no batting row. Nothing sets its games
            // count, which is why the later steps test games and not mere presence in the map.
            TeamTotals::Allowed& a = totals[TP_TRY(s.get<std::int64_t>(0))].allowed;
            // Same order as the columns of kPitchingSums after the id, with outs first.
            double* fields[] = {&a.outs, &a.h, &a.r, &a.er, &a.bb, &a.so, &a.hr};
            for (int i = 0; i < 7; ++i)
                *fields[i] = static_cast<double>(TP_TRY(s.get<std::int64_t>(1 + i)));
        }
    }

    // 4. Nothing to rank before the program's first game.
    const auto mine = totals.find(program_id);
    // An empty list is a success, not an error. Past this point the program itself is among the
    // ranked teams, so the league average below never divides by zero.
    if (mine == totals.end() || !(mine->second.games > 0)) return std::vector<TeamRank>{};

    // 5. Conferences of the year.
    Stmt conference_rows = TP_TRY(db.prepare(kYearConferences));
    TP_TRY(conference_rows.bind(year));
    // Gathered into a map once, as the lookup below runs for every ranked team.
    const IdValues conference_of = TP_TRY(collect_id_values(conference_rows));
    auto conference = [&](std::int64_t id) -> std::optional<std::int64_t> {
        const auto it = conference_of.find(id);
        if (it == conference_of.end()) return std::nullopt;
        return it->second;
    };
    // Looked up before the loop, since each team is compared with it to decide whether it is a
    // peer.
    const std::optional<std::int64_t> my_conference = conference(program_id);

    // 6. The ranked teams: every program that has played.
    std::vector<std::pair<const TeamTotals*, bool>> ranked;  // totals, conference peer
    // Holds pointers into `totals`, which stay good because nothing is added to the map from here
    // on. The peer flag is settled once here and reused for all the metrics.
    for (const auto& [id, t] : totals)
        if (t.games > 0) ranked.emplace_back(&t, conference(id) == my_conference);

    // 7. Each metric in table order.
    std::vector<TeamRank> out;
    for (const RankMetric& m : kRankMetrics) {
        const double value = m.measure(mine->second);
        // Both ranks start at 1 and the team counts at 0; the loop then raises a rank for each
        // better team and a count for each team seen. The address of m stays valid after the
        // return because the table has static storage.
        TeamRank rank{&m, value, 0.0, 1, 0, 1, 0};
        double sum = 0.0;
        // The program meets itself here too: it counts towards the teams and the average, but
        // can't be better than itself.
        for (const auto& [t, peer] : ranked) {
            const double v = m.measure(*t);
            sum += v;
            ++rank.teams;
            // Strict comparison makes ties share the better place. With averages of .310, .290,
            // .290 and .270 both .290 teams rank 2nd and the last ranks 4th.
            const bool better = m.lower_is_better ? v < value : v > value;
            if (better) ++rank.national;
            if (peer) {
                ++rank.conference_teams;
                if (better) ++rank.conference;
            }
        }
        // A plain mean of the teams' figures, not the league's pooled rate: 3 for 10 and 20 for
        // 100 average to .250, though together they are 23 for 110, or .209.
        rank.league = sum / rank.teams;
        out.push_back(rank);
    }
    return out;
}

// The descriptive texts are read through the metric pointer, so a rank must point at a live table
// entry when it gets here.
json::Value team_rank_json(const TeamRank& r) {
    json::Value v = json::Object{};
    v.add("key", r.metric->key);
    v.add("label", r.metric->label);
    v.add("title", r.metric->title);
    v.add("group", r.metric->group);
    v.add("kind", r.metric->kind);
    v.add("value", r.value);
    v.add("league", r.league);
    v.add("national", r.national);
    v.add("teams", r.teams);
    v.add("conference", r.conference);
    v.add("conference_teams", r.conference_teams);
    return v;
}

Result<json::Value> team_ranks_command(OpenSave& save, std::int64_t program_id) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    json::Array rows;
    // Rows keep the order of the metric table. Before the program's first game the loop has
    // nothing to add and the answer is an empty array.
    for (const TeamRank& r : TP_TRY(team_ranks(save.conn, program_id, game.year)))
        rows.push_back(team_rank_json(r));
    return json::Value(std::move(rows));
}

}  // namespace tp
