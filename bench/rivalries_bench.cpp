// Rivalries on the built-in league (310 programs) with ten closed seasons
// written straight into the save: each year the first season's schedule
// with made-up scores and line scores, conference tournaments, regionals
// and the season rows. Timed: the season-close step, the open-time rebuild
// from an empty table, and the two views for a program of the hottest
// pair. Labels hash the rows and answers, so one run shows the speed and
// whether the heat changed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/rng.hpp"
#include "legacy/rival_views.hpp"
#include "legacy/rivalries.hpp"
#include "lib/json.hpp"
#include "store/universe_json.hpp"
#include "year/saves.hpp"

namespace TP_TEST_SCOPE {

// Feeds both the new save and every made-up result, so the whole history comes out the same in
// each run.
constexpr std::uint64_t kSeed = 0x5eed2027;
constexpr std::int64_t kFirstYear = 2027;
constexpr std::int64_t kSeasons = 10;
// The last year is included: 2027 + 10 - 1 = 2036.
constexpr std::int64_t kLastYear = kFirstYear + kSeasons - 1;

// Draws a number from the seed and two keys without any generator state, so a result depends only
// on its keys and not on how many draws came before it.
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    return tp::seed_hash({kSeed, a, b});
}

struct Played {
    std::int64_t home = 0, away = 0;
    bool home_won = false;
};

// Takes the score from different parts of the key. The loser has 0 to 5 runs and the margin is 1
// to 5, so no game is tied. For key 0x090305 the loser gets 5, the margin is 0x0903 % 5 + 1 = 3,
// and 9 % 9 = 0 makes it ten innings: a home win reads 8 to 5.
tp::Result<void> insert_game(tp::Sql& db, std::int64_t year, std::int64_t day, std::int64_t slot,
                             std::string_view stage, bool conference, const Played& g,
                             std::uint64_t key) {
    const std::int64_t loser_runs = static_cast<std::int64_t>(key % 6);
    const std::int64_t margin = 1 + static_cast<std::int64_t>((key >> 8) % 5);
    const std::int64_t innings = (key >> 16) % 9 == 0 ? 10 : 9;
    // Only the number of innings counts here: one zero for each, the same for both sides, parted
    // by a bar. The runs are stored in their own columns.
    std::string away_line = "0";
    for (std::int64_t i = 1; i < innings; ++i)
        away_line += ",0";
    const std::int64_t home_runs = g.home_won ? loser_runs + margin : loser_runs;
    const std::int64_t away_runs = g.home_won ? loser_runs : loser_runs + margin;
    return db.execute(
        "INSERT INTO games (year, day, slot, stage, conference, home_id, away_id, home_runs, "
        "away_runs, linescore) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        year, day, slot, stage, conference, g.home, g.away, home_runs, away_runs,
        away_line + "|" + away_line);
}

// A program's strength, drifting a little from year to year.
double strength(std::int64_t program, std::int64_t year) {
    // A fixed part of 0 to 999 and a yearly part of 0 to 299. Key 0 stands for the fixed part and
    // cannot meet a season, as the years start at 2027.
    return static_cast<double>(mix(program, 0) % 1000) +
           static_cast<double>(mix(program, year) % 300);
}

// The home side gets 60 points and the key adds luck from -300 to 299. Between equal programs the
// home side wins when key % 600 is above 240, which is 359 cases of 600. A lead of more than 300
// after the home points cannot be lost.
bool home_wins(std::int64_t home, std::int64_t away, std::int64_t year, std::uint64_t key) {
    const double edge = strength(home, year) - strength(away, year) + 60.0;
    return edge + static_cast<double>(key % 600) - 300.0 > 0.0;
}

tp::Result<void> write_history(tp::Db& db) {
    using Fixture = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool>;
    // The schedule must be read before the games are deleted below; each of the ten years is then
    // built from this list.
    const auto schedule = TP_TRY(db.all<Fixture>(
        "SELECT day, slot, home_id, away_id, conference FROM games WHERE year = ?1 ORDER BY id",
        kFirstYear));
    using Member = std::tuple<std::int64_t, std::int64_t>;
    const auto members =
        TP_TRY(db.all<Member>("SELECT id, conference_id FROM programs ORDER BY id"));

    // All ten years go into one transaction. An error returns before the commit, so a half-written
    // history is not kept.
    auto tx = TP_TRY(tp::Transaction::begin(db));
    tp::Tx& w = tx.writes();
    TP_TRY(w.execute("DELETE FROM games"));
    for (std::int64_t year = kFirstYear; year <= kLastYear; ++year) {
        // 1. The regular season.
        std::map<std::int64_t, std::int64_t> wins, conf_wins;
        std::int64_t last_day = 0;
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            const auto& [day, slot, home, away, conference] = schedule[i];
            // The game's place in the schedule is its key. The later stages add 100000, 200000 and
            // 300000 to theirs, which keeps their draws apart from those of the regular season.
            const std::uint64_t key = mix(static_cast<std::uint64_t>(year), i);
            const Played g{home, away, home_wins(home, away, year, key)};
            TP_TRY(insert_game(w, year, day, slot, "regular", conference, g, key));
            const std::int64_t winner = g.home_won ? home : away;
            ++wins[winner];
            if (conference) ++conf_wins[winner];
            last_day = std::max(last_day, day);
        }

        // 2. Conference places by conference wins, then wins, then id.
        std::map<std::int64_t, std::vector<std::int64_t>> conferences;
        for (const auto& [id, conference] : members)
            conferences[conference].push_back(id);
        std::map<std::int64_t, std::int64_t> conf_rank;
        std::map<std::int64_t, std::string> finish;
        // Leaves one day free after the last regular game. The semifinals are on this day, the
        // finals on the next, and the regionals start four days after it.
        std::int64_t day = last_day + 2;
        std::int64_t slot = 0;
        for (auto& [conference, ids] : conferences) {
            // The ids arrive in ascending order and the sort is stable, so a full tie goes to the
            // lower id. A program without a win is missing from the map and reads as 0.
            std::stable_sort(ids.begin(), ids.end(), [&](std::int64_t a, std::int64_t b) {
                return std::tuple(conf_wins[a], wins[a]) > std::tuple(conf_wins[b], wins[b]);
            });
            for (std::size_t i = 0; i < ids.size(); ++i)
                conf_rank[ids[i]] = static_cast<std::int64_t>(i) + 1;
            // The ranks are already set above, so a conference of fewer than four still has its
            // places but plays no tournament.
            if (ids.size() < 4) continue;
            // The top four: two semifinals and a final.
            const std::int64_t semis[2][2] = {{ids[0], ids[3]}, {ids[1], ids[2]}};
            std::int64_t finalists[2] = {0, 0};
            for (int s = 0; s < 2; ++s) {
                // Four keys are set aside for each conference and s is 0 or 1, so no two
                // semifinals of a year share a draw.
                const std::uint64_t key =
                    mix(static_cast<std::uint64_t>(year), 100000 + conference * 4 + s);
                const Played g{semis[s][0], semis[s][1],
                               home_wins(semis[s][0], semis[s][1], year, key)};
                // The stage is conference but the conference flag is false, and wins are not
                // counted up, so the season rows and the regional field rest on the regular season
                // alone.
                TP_TRY(insert_game(w, year, day, slot++, "conference", false, g, key));
                finalists[s] = g.home_won ? g.home : g.away;
                // All four entrants get the same finish, finalists included. The regionals below
                // may overwrite it.
                finish[semis[s][0]] = finish[semis[s][1]] = "conference";
            }
            const std::uint64_t key = mix(static_cast<std::uint64_t>(year), 200000 + conference);
            const Played g{finalists[0], finalists[1],
                           home_wins(finalists[0], finalists[1], year, key)};
            TP_TRY(insert_game(w, year, day + 1, slot++, "conference", false, g, key));
        }

        // 3. Regionals: the 64 with the most wins in sixteen groups of four,
        // each a round robin.
        std::vector<std::int64_t> field;
        for (const auto& [id, conference] : members)
            field.push_back(id);
        // Ties in wins again go to the lower id, since the members were read in id order.
        std::stable_sort(field.begin(), field.end(),
                         [&](std::int64_t a, std::int64_t b) { return wins[a] > wins[b]; });
        // Taking the smaller size matters: resizing a shorter list to 64 would fill it with
        // programs of id 0.
        field.resize(std::min<std::size_t>(field.size(), 64));
        slot = 0;
        // Only full groups play. A field of 62 would give fifteen groups and leave the last two
        // programs out.
        for (std::size_t r = 0; r + 3 < field.size(); r += 4) {
            std::int64_t game = 0;
            for (std::size_t a = r; a < r + 4; ++a)
                for (std::size_t b = a + 1; b < r + 4; ++b) {
                    // The keys cannot meet between groups: the first group uses 300001 to 300011
                    // and the second starts at 300085.
                    const std::uint64_t key =
                        mix(static_cast<std::uint64_t>(year), 300000 + r * 16 + a * 4 + b);
                    const Played g{field[a], field[b], home_wins(field[a], field[b], year, key)};
                    // The six games of a group fall on six days in a row, the same days for every
                    // group, while the slot runs on across the groups.
                    TP_TRY(
                        insert_game(w, year, day + 4 + game++, slot++, "regional", false, g, key));
                }
            // The finish follows the order by wins, not the round robin just written: the first of
            // each group gets super and the other three regional.
            finish[field[r]] = "super";
            for (std::size_t a = r + 1; a < r + 4; ++a)
                finish[field[a]] = "regional";
        }
        // Must come after the loop, which has marked this program super.
        finish[field[0]] = "champion";

        // 4. The season rows.
        for (const auto& [id, conference] : members) {
            // Looked up with find so that a program in neither tournament gets none instead of an
            // empty finish.
            const auto f = finish.find(id);
            TP_TRY(w.execute(
                "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
                "prestige_before, prestige_after, conference_id) "
                "VALUES (?1, ?2, ?3, 0, ?4, 0, ?5, ?6, 50, 50, ?7)",
                id, year, wins[id], conf_wins[id], conf_rank[id],
                f == finish.end() ? std::string("none") : f->second, conference));
        }
    }
    // Leaves the save in its last year at the end of the postseason, the state from which that
    // season is closed.
    TP_TRY(
        w.execute("UPDATE game SET year = ?1, phase = 'postseason_wrap' WHERE id = 1", kLastYear));
    return tx.commit();
}

// The built-in save with its ten seasons, made once; each run gets a copy.
const tp::Db& ten_seasons() {
    // A failure here prints its error and aborts, as there is no benchmark state to report it to.
    static const tp::Db db = [] {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("tp-rivalries-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto save = tp::prepare_new_save(folder, "Rivalry Bench", tp::default_universe(),
                                         tp::Rules{}, kSeed);
        if (!save) {
            fmt::print(stderr, "{}\n", save.error().text());
            std::abort();
        }
        tp::Db copy = std::move(*save->save.conn.backup_to_memory());
        // Swapping in an empty memory database closes the connection to the file, so the folder
        // can be removed on the next line.
        save->save.conn = std::move(*tp::Db::open_memory());
        std::filesystem::remove_all(folder);
        if (auto r = write_history(copy); !r) {
            fmt::print(stderr, "{}\n", r.error().text());
            std::abort();
        }
        return copy;
    }();
    return db;
}

// The rebuild and the closes write to the database, so they work on copies and the shared history
// keeps its rivalries as they were.
tp::Db copy_of_history() {
    return std::move(*ten_seasons().backup_to_memory());
}

// Hashes every pair with its since and heat, in the order of the pairs, because the hash depends
// on order. On an empty table group_concat gives NULL, hence the optional.
std::string rows_label(tp::Db& db) {
    auto text = db.one<std::optional<std::string>>(
        "SELECT group_concat(program_a || '-' || program_b || ':' || since || ':' || heat, ';') "
        "FROM (SELECT * FROM rivalries ORDER BY program_a, program_b)");
    std::uint64_t h = tp::seed_hash({});
    // A failed query and an empty table both hash a question mark. Reading the bytes as unsigned
    // keeps those above 127 from turning negative.
    for (unsigned char c : text&&* text ? **text : std::string("?"))
        h = tp::seed_hash_step(h, c);
    auto n = db.one<std::int64_t>("SELECT COUNT(*) FROM rivalries");
    return fmt::format("{} pairs {:016x}", n ? *n : -1, h);
}

// The open-time rebuild of all ten years from an empty table.
void BM_rivalries_rebuild(benchmark::State& state) {
    // The rebuild fills the table, so each iteration needs a copy that has not been rebuilt;
    // copying and labelling are done with the clock stopped.
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        tp::Db db = copy_of_history();
        state.ResumeTiming();
        if (auto r = tp::backfill_rivalries(db); !r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        label = rows_label(db);
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rivalries_rebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The history with nine seasons closed, as their closes would leave it.
tp::Db nine_closed() {
    tp::Db db = copy_of_history();
    auto tx = tp::Transaction::begin(db);
    // Loaded once for all nine years; the year passed in the loop tells which season is being
    // closed.
    const auto inputs = tp::load_rivalry_inputs(tx->writes());
    // Stops before 2036, so the tenth season is left for the benchmarks to close.
    for (std::int64_t year = kFirstYear; year < kLastYear; ++year)
        (void)tp::store_rivalries(
            tx->writes(), year,
            tp::choose_rivalries(tp::update_rivalries(inputs->games, inputs->top_two, year)));
    (void)tp::fill_rivalry_years(tx->writes(), kLastYear - 1);
    (void)tx->commit();
    return db;
}

// The season-close step of the tenth season, the nine before it closed.
void BM_rivalries_close(benchmark::State& state) {
    // Made once for all iterations, which works because no transaction below is committed.
    tp::Db db = nine_closed();
    std::string label;
    for (auto _ : state) {
        auto tx = tp::Transaction::begin(db);
        if (auto r = tp::close_rivalries(tx->writes(), kLastYear); !r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        // Read while the transaction is still open. The query runs on the same connection, so it
        // sees the rows that have not been committed.
        label = rows_label(db);
        state.ResumeTiming();
        // Rolled back, so every run closes the same year.
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rivalries_close)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same close from every game of the history, as it was before the
// seasons' shares were kept: the label must equal the one above.
void BM_rivalries_close_from_every_game(benchmark::State& state) {
    tp::Db db = nine_closed();
    std::string label;
    for (auto _ : state) {
        auto tx = tp::Transaction::begin(db);
        // Loading the games is part of what is timed here, along with working out, choosing and
        // storing the pairs.
        const auto inputs = tp::load_rivalry_inputs(tx->writes());
        if (!inputs) {
            state.SkipWithError(inputs.error().text().c_str());
            break;
        }
        const auto pairs = tp::update_rivalries(inputs->games, inputs->top_two, kLastYear);
        if (auto r = tp::store_rivalries(tx->writes(), kLastYear, tp::choose_rivalries(pairs));
            !r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        label = rows_label(db);
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rivalries_close_from_every_game)->Unit(benchmark::kMillisecond)->Iterations(5);

// A program of the hottest pair, after the rebuild.
struct Hottest {
    // Holds the database together with the two ids. The views move the database out and go on
    // using the ids, which are plain numbers.
    tp::Db db;
    std::int64_t program = 0;
    std::int64_t rival = 0;
};

Hottest hottest() {
    Hottest h{copy_of_history()};
    (void)tp::backfill_rivalries(h.db);
    // Equal heat is settled by the lower program_a. The first program of the pair is the one asked
    // about and the second its rival; without a row both ids stay 0.
    auto pair = h.db.one<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT program_a, program_b FROM rivalries ORDER BY heat DESC, program_a LIMIT 1");
    if (pair) std::tie(h.program, h.rival) = *pair;
    return h;
}

// Hashes the answer as written JSON, so a change in any value or in the order of the output gives
// a new label.
std::string answer_label(const tp::json::Value& v) {
    std::uint64_t h = tp::seed_hash({});
    for (unsigned char c : tp::json::write(v))
        h = tp::seed_hash_step(h, c);
    return fmt::format("{:016x}", h);
}

void BM_rivals_view(benchmark::State& state) {
    Hottest h = hottest();
    // The rebuilt database moves into the save before the loop, so neither the copy nor the
    // rebuild is timed.
    tp::OpenSave save{"bench", std::move(h.db)};
    std::string label;
    for (auto _ : state) {
        auto r = tp::rivals_command(save, h.program);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        label = answer_label(*r);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rivals_view)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_rivalry_series_view(benchmark::State& state) {
    Hottest h = hottest();
    tp::OpenSave save{"bench", std::move(h.db)};
    std::string label;
    for (auto _ : state) {
        // Asks for the one series between the two programs of the hottest pair, so it needs both
        // ids where the view above takes one.
        auto r = tp::rivalry_series_command(save, h.program, h.rival);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        label = answer_label(*r);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_rivalry_series_view)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace TP_TEST_SCOPE
