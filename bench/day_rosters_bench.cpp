// Fielding the whole league for a day, as the season simulation does before
// every day it plays: the rosters of all 310 built-in programs, their stored
// cards, and the last week's pitching and batting lines turned into
// readiness and condition. The save is a file of the built-in world after a
// heavy week (every program played every day, a third of them with a stored
// card). The label hashes every loaded
// condition, readiness and card, so it shows whether the loading changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/staff.hpp"
#include "lineup/day_rosters.hpp"
#include "store/save_db.hpp"
#include "store/universe_json.hpp"
#include "world/world.hpp"

namespace TP_TEST_SCOPE {

// The benchmarks time load_day_rosters() for all programs and load_day_roster() for one, both
// reading a single save file that league() builds on first use. build() creates the world and then
// plays days 0 to 6 in order: it loads the day's rosters, takes lineups from them and writes
// made-up box lines, which the following day's load can then draw on. Staff cards are stored on
// day 0 only. Neither benchmark writes to the file, so they can share it, and signature() hashes
// the last load for the label.
constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kYear = 2027;
constexpr std::int32_t kPlayedDays = 7;  // days 0..6; the load is for day 7

// Setup has no benchmark state to report to, so a failed step throws with the error's text instead
// of leaving a partly filled league to be measured.
template <class T>
T need(tp::Result<T> r) {
    if (!r) throw std::runtime_error(r.error().text());
    return std::move(*r);
}
void need(tp::Result<void> r) {
    if (!r) throw std::runtime_error(r.error().text());
}

// The day's lineup the team fields, tired starters rested.
tp::Lineup day_order(const tp::DayRosters& day, const tp::DayTeam& team) {
    // The pairs returned hold an index into team.roster.hitters and a position, so they mean
    // something only beside the same loaded team.
    return tp::staff_card(team.roster.hitters, team.card, day.context.recent_batting,
                          day.context.day)
        .lineup;
}

// Stores what the automatic choices give for this team: batting order, rotation, closer, setup man
// and depth chart. Indexes become player ids before they are written, because an index holds only
// for this loaded roster. The INSERTs name no columns, so their values must follow the tables'
// column order.
void store_staff_card(tp::Db& db, std::int64_t program, const tp::DayTeam& team,
                      const tp::Lineup& order) {
    const auto& hitters = team.roster.hitters;
    const auto& pitchers = team.roster.pitchers;
    for (std::size_t i = 0; i < order.size(); ++i)
        need(db.execute("INSERT INTO lineup_cards VALUES (?1, 'order', ?2, ?3, ?4)", program,
                        static_cast<std::int64_t>(i), hitters[order[i].first].id,
                        tp::position_text(order[i].second)));
    const auto rotation = tp::rotation_order(pitchers);
    for (std::size_t i = 0; i < rotation.size(); ++i)
        need(db.execute("INSERT INTO lineup_cards VALUES (?1, 'rotation', ?2, ?3, NULL)", program,
                        static_cast<std::int64_t>(i), pitchers[rotation[i]].id));
    // The first two of the bullpen order become closer and setup man; at() throws if the staff is
    // too short to supply them.
    const auto bullpen = tp::bullpen_order(pitchers, rotation);
    need(db.execute("INSERT INTO lineup_cards VALUES (?1, 'closer', 0, ?2, NULL)", program,
                    pitchers[bullpen.at(0)].id));
    need(db.execute("INSERT INTO lineup_cards VALUES (?1, 'setup', 0, ?2, NULL)", program,
                    pitchers[bullpen.at(1)].id));
    // A spot without a backup is still written, with NULL for the player.
    for (const tp::DepthSpot& d : tp::auto_depth_chart(hitters, order))
        need(db.execute("INSERT INTO depth_charts VALUES (?1, ?2, ?3, ?4)", program,
                        tp::position_text(d.position),
                        d.backup ? std::optional(hitters[*d.backup].id) : std::nullopt,
                        std::int64_t{d.rest_below}));
}

// One side's box lines of a made-up game: the day's lineup, a pinch hitter
// off the bench, a starter and two relievers taking turns by day.
void store_lines(tp::Db& db, std::int64_t game, std::int64_t program, const tp::DayRosters& today,
                 const tp::DayTeam& team) {
    const std::int32_t day = today.context.day;
    const auto& hitters = team.roster.hitters;
    const tp::Lineup order = day_order(today, team);
    std::vector<bool> playing(hitters.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& [h, at] = order[i];
        playing[h] = true;
        need(db.execute(
            "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, ab, "
            "r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf) "
            "VALUES (?1, ?2, ?3, ?4, ?5, 4, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0)",
            game, hitters[h].id, program, static_cast<std::int64_t>(i), tp::position_text(at)));
    }
    // Only the first hitter outside the lineup gets a line, which gives each game one substitute
    // entry beside the full-game lines. If every hitter is in the lineup, none is written.
    for (std::size_t h = 0; h < hitters.size(); ++h)
        if (!playing[h]) {
            need(db.execute(
                "INSERT INTO batting_lines (game_id, player_id, program_id, slot, position, pa, "
                "ab, r, h, doubles, triples, hr, rbi, bb, so, hbp, sb, cs, sf, entered) "
                "VALUES (?1, ?2, ?3, 9, 'DH', 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "
                "'pinch_hitter')",
                game, hitters[h].id, program));
            break;
        }
    const auto& pitchers = team.roster.pitchers;
    const std::size_t n = pitchers.size();
    const std::int64_t pitches[] = {95, 25, 18};
    // The window of three moves on by three pitchers a day and wraps: with 14 pitchers, day 2 uses
    // 6, 7 and 8, and day 5 uses 1, 2 and 3. The `seq < n` test keeps a short staff from using one
    // pitcher twice in a game and avoids a remainder by zero on an empty one. Nine outs each make
    // up nine innings.
    for (std::size_t seq = 0; seq < 3 && seq < n; ++seq)
        need(db.execute(
            "INSERT INTO pitching_lines (game_id, player_id, program_id, seq, outs, bf, pitches, "
            "h, r, er, bb, so, hbp, hr) VALUES (?1, ?2, ?3, ?4, 9, 12, ?5, 3, 1, 1, 1, 2, 0, 0)",
            game, pitchers[(static_cast<std::size_t>(day) * 3 + seq) % n].id, program,
            static_cast<std::int64_t>(seq), pitches[seq]));
}

// The save file goes when the process ends, after its connection has closed.
struct League {
    std::filesystem::path path;
    std::unique_ptr<tp::Db> db;
    std::vector<std::int64_t> programs;

    ~League() {
        // Members are destroyed only after this body has run, so the connection has to be closed
        // by hand before the files are removed.
        db.reset();
        // Besides the main file, SQLite's write-ahead log and shared-memory files may remain.
        // Removing one that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }
};

// Fills the object in place, so the path is already recorded for the destructor when the later
// steps run.
void build(League& out) {
    out.path = std::filesystem::temp_directory_path() /
               fmt::format("tp-day-rosters-bench-{}.sqlite", ::getpid());
    // A file left by an earlier process with the same id would otherwise be opened with its old
    // rows.
    std::filesystem::remove(out.path);
    out.db = std::make_unique<tp::Db>(need(tp::open_save_connection(out.path)));
    tp::Db& db = *out.db;
    need(
        db.execute("INSERT INTO game (id, name, seed, created_at, year, phase) "
                   "VALUES (1, 'Bench', ?1, '2027-01-01 00:00:00', ?2, 'regular_season')",
                   std::bit_cast<std::int64_t>(kSeed), kYear));
    need(tp::create_world(db, kSeed, static_cast<std::int32_t>(kYear), tp::default_universe()));
    out.programs = need(db.all<std::int64_t>("SELECT id FROM programs ORDER BY id"));

    // One transaction spares a commit for each of the many inserts. The daily loads use the same
    // connection, so they see the earlier days' lines before the COMMIT.
    need(db.exec("BEGIN"));
    std::int64_t game = 0;
    for (std::int32_t day = 0; day < kPlayedDays; ++day) {
        const tp::DayRosters today = need(tp::load_day_rosters(db, kYear, day, out.programs));
        // Every third program from index 0 gets a card, 104 of 310. `today` was loaded before
        // this, so the cards first take part in the load for day 1.
        if (day == 0)
            for (std::size_t i = 0; i < out.programs.size(); i += 3) {
                const tp::DayTeam& team = today.teams.at(out.programs[i]);
                store_staff_card(db, out.programs[i], team, day_order(today, team));
            }
        // Neighbours in id order meet, a different pairing each day.
        for (std::size_t i = 0; i + 1 < out.programs.size(); i += 2) {
            // The remainder wraps the pairs round the end of the list: on day 1 with 310 programs,
            // i = 308 gives a = 309 and b = 0. With an even count each program plays exactly once
            // a day.
            const std::size_t a = (i + static_cast<std::size_t>(day)) % out.programs.size();
            const std::size_t b = (a + 1) % out.programs.size();
            const std::int64_t home = out.programs[a];
            const std::int64_t away = out.programs[b];
            need(
                db.execute("INSERT INTO games (id, year, day, stage, home_id, away_id, "
                           "home_runs, away_runs) VALUES (?1, ?2, ?3, 'regular', ?4, ?5, 4, 3)",
                           ++game, kYear, day, home, away));
            store_lines(db, game, home, today, today.teams.at(home));
            store_lines(db, game, away, today, today.teams.at(away));
        }
    }
    need(db.exec("COMMIT"));
}

// `l` is constructed first and then filled by the initializer of `built`, which runs once however
// many benchmarks call this. Its destructor runs at process exit and removes the file.
League& league() {
    static League l;
    static const bool built = (build(l), true);
    (void)built;
    return l;
}

std::string signature(const tp::DayRosters& day) {
    std::uint64_t h = tp::seed_hash({});
    for (const auto& [id, team] : day.teams) {
        h = tp::seed_hash_step(h, static_cast<std::uint64_t>(id));
        for (const tp::Hitter& x : team.roster.hitters)
            h = tp::seed_hash_step(h, x.condition);
        // Both readiness values go into one word: 80 percent and 2 days give 80 * 256 + 2 = 20482.
        // They stay apart as long as start_ready_in is below 256.
        for (const tp::Pitcher& p : team.roster.pitchers)
            h = tp::seed_hash_step(
                h, std::uint64_t{p.readiness.percent} << 8 | p.readiness.start_ready_in);
        // Only whether a card was loaded is hashed, not its contents.
        h = tp::seed_hash_step(h, team.card ? 1 : 0);
    }
    return fmt::format("day {:016x}", h);
}

void BM_load_league_day_rosters(benchmark::State& state) {
    // Fetched before the loop, so building the league is not part of the measured time.
    League& l = league();
    tp::DayRosters day;
    for (auto _ : state) {
        auto r = tp::load_day_rosters(*l.db, kYear, kPlayedDays, l.programs);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        // Kept outside the loop so the label can be made from the last load once timing is over.
        day = std::move(*r);
        benchmark::DoNotOptimize(day);
    }
    state.SetLabel(signature(day));
}
BENCHMARK(BM_load_league_day_rosters)->Unit(benchmark::kMillisecond);

void BM_load_one_program_day_roster(benchmark::State& state) {
    League& l = league();
    tp::DayRosters day;
    for (auto _ : state) {
        // The list is ordered by id, so this is the lowest id, at index 0, and one of the programs
        // with a stored card. The timed load therefore includes reading a card.
        auto r = tp::load_day_roster(*l.db, kYear, kPlayedDays, l.programs.front());
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        day = std::move(*r);
        benchmark::DoNotOptimize(day);
    }
    state.SetLabel(signature(day));
}
BENCHMARK(BM_load_one_program_day_roster)->Unit(benchmark::kMillisecond);

}  // namespace TP_TEST_SCOPE
