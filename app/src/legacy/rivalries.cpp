// Rivalry inputs, storage, the close and the rebuild.
#include "legacy/rivalries.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/postseason/finish.hpp"

namespace tp {

namespace {

constexpr std::string_view kFinishes = "SELECT program_id, year, finish FROM seasons";

constexpr std::string_view kPlayedGames =
    "SELECT year, stage, home_id, away_id, home_runs, away_runs, linescore FROM games\n"
    "WHERE home_runs IS NOT NULL ORDER BY year, day, slot, id";

constexpr std::string_view kTopTwoRanks =
    "SELECT s.year, COALESCE(s.conference_id, p.conference_id), s.conf_rank, s.program_id\n"
    "FROM seasons s JOIN programs p ON p.id = s.program_id WHERE s.conf_rank <= 2";

constexpr std::string_view kStoredPairs = "SELECT program_a, program_b FROM rivalries";

constexpr std::string_view kDeletePair =
    "DELETE FROM rivalries WHERE program_a = ?1 AND program_b = ?2";

constexpr std::string_view kUpsertPair =
    "INSERT INTO rivalries (program_a, program_b, since, heat) VALUES (?1, ?2, ?3, ?4)\n"
    "ON CONFLICT (program_a, program_b) DO UPDATE SET heat = excluded.heat";

using ProgramYear = std::pair<std::int64_t, std::int64_t>;

struct ProgramYearHash {
    std::size_t operator()(const ProgramYear& k) const {
        return std::hash<std::int64_t>{}(k.first * 1000003 ^ k.second);
    }
};
template <class V>
using ProgramYearMap = std::unordered_map<ProgramYear, V, ProgramYearHash>;

// The away side's innings in "0,1,0|2,0"; a game without a line score
// went nine.
std::uint32_t innings_of(const std::optional<std::string>& linescore) {
    if (!linescore) return 9;
    const std::string_view away = std::string_view(*linescore).substr(0, linescore->find('|'));
    std::uint32_t n = 1;
    for (const char c : away)
        if (c == ',') ++n;
    return n;
}

bool reached_the_field(const ProgramYearMap<Finish>& finishes, std::int64_t program,
                       std::int64_t year) {
    const auto f = finishes.find({program, year});
    return f != finishes.end() && f->second >= Finish::Regional;
}

}  // namespace

Result<RivalryInputs> load_rivalry_inputs(Sql& db) {
    RivalryInputs out;

    // 1. How far every closed season went; an unknown word went nowhere.
    ProgramYearMap<Finish> finishes;
    {
        Stmt s = TP_TRY(db.prepare(kFinishes));
        while (TP_TRY(s.step())) {
            const auto program = TP_TRY(s.get<std::int64_t>(0));
            const auto year = TP_TRY(s.get<std::int64_t>(1));
            const auto finish = parse_finish(TP_TRY(s.get<std::string>(2)));
            finishes[{program, year}] = finish.value_or(Finish::None);
        }
    }

    // 2. Every played game in playing order, and each program's last game
    // of each year.
    ProgramYearMap<std::size_t> last_game;
    {
        Stmt s = TP_TRY(db.prepare(kPlayedGames));
        while (TP_TRY(s.step())) {
            RivalryGame g;
            g.year = TP_TRY(s.get<std::int64_t>(0));
            g.stage = stage_finish(TP_TRY(s.get<std::string>(1)));
            g.home_id = TP_TRY(s.get<std::int64_t>(2));
            g.away_id = TP_TRY(s.get<std::int64_t>(3));
            g.home_runs = TP_TRY(s.get<std::uint32_t>(4));
            g.away_runs = TP_TRY(s.get<std::uint32_t>(5));
            g.innings = innings_of(TP_TRY(s.get<std::optional<std::string>>(6)));
            const std::size_t position = out.games.size();
            last_game[{g.home_id, g.year}] = position;
            last_game[{g.away_id, g.year}] = position;
            g.in_field = reached_the_field(finishes, g.home_id, g.year) &&
                         reached_the_field(finishes, g.away_id, g.year);
            out.games.push_back(g);
        }
    }

    // 3. A postseason loss ended the loser's season when that season is
    // closed and he never played again that year.
    for (std::size_t i = 0; i < out.games.size(); ++i) {
        RivalryGame& g = out.games[i];
        const std::int64_t loser = g.home_runs > g.away_runs ? g.away_id : g.home_id;
        g.elimination = g.stage != Finish::None && finishes.contains({loser, g.year}) &&
                        last_game.at({loser, g.year}) == i;
    }

    // 4. First and second of each conference season. A season without a
    // conference of its own counts under the program's present one; two
    // programs ranked first make no pair, of several seconds the lowest id
    // is taken.
    std::map<ProgramYear, std::vector<std::pair<std::int64_t, std::int64_t>>> groups;
    {
        Stmt s = TP_TRY(db.prepare(kTopTwoRanks));
        while (TP_TRY(s.step())) {
            const auto year = TP_TRY(s.get<std::int64_t>(0));
            const auto conference = TP_TRY(s.get<std::int64_t>(1));
            const auto rank = TP_TRY(s.get<std::int64_t>(2));
            const auto program = TP_TRY(s.get<std::int64_t>(3));
            groups[{year, conference}].emplace_back(rank, program);
        }
    }
    for (auto& [key, members] : groups) {
        if (members.size() < 2) continue;
        std::sort(members.begin(), members.end());
        if (members[0].first == 1 && members[1].first == 2)
            out.top_two.push_back({key.first, members[0].second, members[1].second});
    }
    return out;
}

Result<void> store_rivalries(Tx& db, std::int64_t year, std::span<const RivalryPair> chosen) {
    // 1. Pairs no longer chosen lose their row; one that returns later
    // starts again from that year.
    std::set<ProgramYear> keep;
    for (const RivalryPair& p : chosen)
        keep.insert({p.program_a, p.program_b});
    const auto stored = TP_TRY((db.all<std::tuple<std::int64_t, std::int64_t>>(kStoredPairs)));
    {
        Stmt drop = TP_TRY(db.prepare(kDeletePair));
        for (const auto& [a, b] : stored) {
            if (keep.contains({a, b})) continue;
            drop.reset();
            TP_TRY(drop.bind(a, b));
            TP_TRY(drop.run());
        }
    }

    // 2. The chosen pairs, keeping the year each became a rivalry.
    Stmt upsert = TP_TRY(db.prepare(kUpsertPair));
    for (const RivalryPair& p : chosen) {
        upsert.reset();
        TP_TRY(upsert.bind(p.program_a, p.program_b, year, p.heat));
        TP_TRY(upsert.run());
    }
    return {};
}

Result<void> close_rivalries(Tx& db, std::int64_t year) {
    const RivalryInputs inputs = TP_TRY(load_rivalry_inputs(db));
    const auto pairs = update_rivalries(inputs.games, inputs.top_two, year);
    return store_rivalries(db, year, choose_rivalries(pairs));
}

Result<void> backfill_rivalries(Db& db) {
    if (TP_TRY(db.one<bool>("SELECT EXISTS (SELECT 1 FROM rivalries)"))) return {};
    const auto years = TP_TRY(db.all<std::int64_t>("SELECT DISTINCT year FROM seasons ORDER BY year"));
    if (years.size() < 2) return {};

    // Each pass sees only the games and seasons up to its year, so the
    // table ends as the closes would have left it, the years it began
    // included.
    Transaction tx = TP_TRY(Transaction::begin(db));
    const RivalryInputs inputs = TP_TRY(load_rivalry_inputs(tx.writes()));
    for (const std::int64_t year : years) {
        const auto pairs = update_rivalries(inputs.games, inputs.top_two, year);
        TP_TRY(store_rivalries(tx.writes(), year, choose_rivalries(pairs)));
    }
    return tx.commit();
}

}  // namespace tp
