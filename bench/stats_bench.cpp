// Reading a season back: the team stats of one program and the box score of
// one game, on a save of the built-in universe whose whole regular season
// has been played. The season is played once, each game by the engine
// between the two programs' rostered players as the staff would field them
// on a rested day, and its box lines stored as the result storage stores
// them. The label carries a hash of every stored box line, so one run shows
// the speed and whether the season changed. Team stats are timed both as a
// screen reads them again and as the first read after the save changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "lib/json.hpp"
#include "results/box_score.hpp"
#include "saves/saves.hpp"
#include "sim/day_side.hpp"
#include "sim/play_game.hpp"
#include "stats/team_lines.hpp"
#include "stats/team_ranks.hpp"
#include "universes/universe_json.hpp"

namespace {

using namespace tp;

constexpr std::uint64_t kSeed = 0x5eed2027;

std::int64_t thousandths(double v) {
    return std::llround(v * 1000.0);
}

Hand hand_of(const std::string& text) {
    return text == "L" ? Hand::L : text == "S" ? Hand::S : Hand::R;
}

// Every program's rostered players as the engine takes them.
std::map<std::int64_t, TeamRoster> load_rosters(Db& db) {
    using Row = std::tuple<
        std::int64_t, std::int64_t, std::string, std::string, std::string,
        std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>,
        std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>,
        std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>,
        std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>,
        std::optional<std::int64_t>>;
    std::map<std::int64_t, TeamRoster> out;
    const std::vector<Row> rows = *db.all<Row>(
        "SELECT id, program_id, position, bats, throws, contact, power, eye, speed, "
        "c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq "
        "FROM players WHERE status = 'rostered' ORDER BY id");
    for (const Row& row : rows) {
        const auto& [id, program, position, bats, throws, contact, power, eye, speed, c_glove,
                     if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq] = row;
        const Position listed = *parse_position(position);
        if (is_pitcher(listed)) {
            Pitcher p;
            p.id = id;
            p.listed = listed;
            p.throws = hand_of(throws);
            p.ratings = {*stamina / 10.0, *fastball / 10.0, *offspeed / 10.0, *control / 10.0,
                         *iq / 10.0};
            out[program].pitchers.push_back(p);
        } else {
            Hitter h;
            h.id = id;
            h.listed = listed;
            h.bats = hand_of(bats);
            h.ratings = {*contact / 10.0, *power / 10.0,    *eye / 10.0,      *speed / 10.0,
                         *c_glove / 10.0, *if_glove / 10.0, *of_glove / 10.0, *arm / 10.0};
            out[program].hitters.push_back(h);
        }
    }
    return out;
}

void store_game(Db& db, std::int64_t id, const GameResult& g, std::int64_t away,
                std::int64_t home) {
    const std::int64_t programs[2] = {away, home};
    (void)db.execute(
        "UPDATE games SET away_runs = ?2, home_runs = ?3, away_hits = ?4, home_hits = ?5, "
        "away_errors = ?6, home_errors = ?7, linescore = ?8 WHERE id = ?1",
        id, g.runs[0], g.runs[1], g.hits[0], g.hits[1], g.errors[0], g.errors[1],
        linescore_text(g));
    for (int s = 0; s < 2; ++s) {
        for (std::size_t i = 0; i < g.batting[s].size(); ++i) {
            const BattingLine& l = g.batting[s][i];
            const std::string_view entered = entered_text(l.entered);
            (void)db.execute(
                "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, "
                "ab, r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered, fo, po, "
                "a, e, oaa, fld, rng, arm, frm) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, "
                "?27, ?28, ?29)",
                id, l.id, programs[s], static_cast<std::int64_t>(i), position_text(l.position),
                l.pa, l.ab, l.r, l.h, l.doubles, l.triples, l.hr, l.rbi, l.bb, l.so, l.hbp, l.sb,
                l.cs, l.sf,
                entered.empty() ? std::optional<std::string_view>{}
                                : std::optional<std::string_view>(entered),
                l.fo, l.po, l.a, l.e, thousandths(l.oaa), thousandths(l.fld), thousandths(l.rng),
                thousandths(l.arm), thousandths(l.frm));
        }
        for (std::size_t i = 0; i < g.pitching[s].size(); ++i) {
            const PitchingLine& l = g.pitching[s][i];
            const std::string_view decision = decision_text(l.decision);
            (void)db.execute(
                "INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, "
                "pitches, h, r, er, bb, so, hbp, hr, decision, def) VALUES (?1, ?2, ?3, ?4, ?5, "
                "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
                id, l.id, programs[s], static_cast<std::int64_t>(i), l.outs, l.bf, l.pitches, l.h,
                l.r, l.er, l.bb, l.so, l.hbp, l.hr,
                decision.empty() ? std::optional<std::string_view>{}
                                 : std::optional<std::string_view>(decision),
                thousandths(l.def));
        }
    }
}

std::string box_line_signature(Db& db) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text)
            h = (h ^ c) * 0x100000001b3ULL;
    };
    mix(db.one<std::string>("SELECT group_concat(game_id || player_id || pa || h || hr || po || "
                            "fld, ',') FROM (SELECT * FROM batting_lines ORDER BY game_id, "
                            "player_id)")
            .value_or(""));
    mix(db.one<std::string>("SELECT group_concat(game_id || player_id || outs || r || so || "
                            "def, ',') FROM (SELECT * FROM pitching_lines ORDER BY game_id, "
                            "player_id)")
            .value_or(""));
    return fmt::format("box lines {:016x}", h);
}

// The built-in universe's save with its regular season played, made once.
struct PlayedSeason {
    std::filesystem::path folder;
    std::optional<OpenSave> save;
    std::vector<std::int64_t> games;
    std::int64_t program_id = 0;  // the program with the most box lines
    std::string signature;
    std::string error;

    PlayedSeason() {
        folder = std::filesystem::temp_directory_path() /
                 ("tp-stats-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto prepared = prepare_new_save(folder, "Stats Bench", default_universe(), Rules{}, kSeed);
        if (!prepared) {
            error = prepared.error().text();
            return;
        }
        save.emplace(std::move(prepared->save));
        Db& db = save->conn;
        const auto rosters = load_rosters(db);
        using Game = std::tuple<std::int64_t, std::int32_t, std::int64_t, std::int64_t>;
        const auto schedule = *db.all<Game>(
            "SELECT id, day, away_id, home_id FROM games WHERE stage = 'regular' "
            "AND home_runs IS NULL ORDER BY day, id");
        auto tx = Transaction::begin(db);
        for (const auto& [id, day, away, home] : schedule) {
            DayContext context;
            context.day = day;
            const Side away_side =
                build_day_side(rosters.at(away), std::nullopt, context, std::nullopt, std::nullopt);
            const Side home_side =
                build_day_side(rosters.at(home), std::nullopt, context, std::nullopt, std::nullopt);
            Rng rng = game_rng(kSeed, id);
            store_game(db, id, play_game(away_side, home_side, MercyRule::On, rng), away, home);
            games.push_back(id);
        }
        (void)tx->commit();
        program_id = db.one<std::int64_t>(
                           "SELECT program_id FROM batting_lines GROUP BY program_id "
                           "ORDER BY COUNT(*) DESC, program_id LIMIT 1")
                         .value_or(1);
        signature = box_line_signature(db);
    }
    ~PlayedSeason() {
        save.reset();
        std::filesystem::remove_all(folder);
    }
};

PlayedSeason& played_season() {
    static PlayedSeason season;
    return season;
}

void BM_team_stats_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto answer = team_stats_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        bytes = json::write(*answer).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(
        fmt::format("{} games, {}, answer {} bytes", season.games.size(), season.signature, bytes));
}
BENCHMARK(BM_team_stats_after_a_season)->Unit(benchmark::kMillisecond);

// The first read after the save changed (a day played, say): the league's
// baselines are summed again from every box line of the season.
void BM_team_stats_after_a_change(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        (void)season.save->conn.exec("UPDATE game SET name = name");
        state.ResumeTiming();
        auto answer = team_stats_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_team_stats_after_a_change)->Unit(benchmark::kMillisecond);

// The home page reads these for two programs; they sum the season afresh.
void BM_team_ranks_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto answer = team_ranks_command(*season.save, season.program_id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_team_ranks_after_a_season)->Unit(benchmark::kMillisecond);

void BM_box_score_after_a_season(benchmark::State& state) {
    PlayedSeason& season = played_season();
    if (!season.error.empty()) {
        state.SkipWithError(season.error.c_str());
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int64_t id = season.games[next];
        next = (next + 997) % season.games.size();
        auto answer = box_score_command(*season.save, id);
        if (!answer) {
            state.SkipWithError(answer.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(json::write(*answer));
    }
    state.SetLabel(season.signature);
}
BENCHMARK(BM_box_score_after_a_season)->Unit(benchmark::kMillisecond);

}  // namespace
