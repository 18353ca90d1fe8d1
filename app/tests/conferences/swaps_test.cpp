// Swapping a non-conference opponent: the slate in series, the series a game
// stands for and its refusals, the programs it could be traded for, and the
// trade itself with what it changes and what it must leave alone.
#include "conferences/swaps.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "season/schedule_store.hpp"
#include "support/league_fixture.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kSeed = 0x5a9b5ULL;
constexpr std::int64_t kUser = 1;
// Week 2 (index 1): Monday is day 7.
constexpr std::int32_t kMon = 7, kTue = 8, kWed = 9, kThu = 10, kFri = 11, kSat = 12, kSun = 13;

void ok(Db& db, std::string_view sql) {
    auto r = db.exec(sql);
    ASSERT_TRUE(r) << r.error().text() << "\n" << sql;
}

// Twelve programs (1-6 in EA, 7-12 in WE) a degree of latitude apart, the
// user at program 1, no games.
Db empty_league(std::string_view phase = "preseason") {
    Db db = test::world_save(kSeed, test::twelve_universe());
    ok(db, "DELETE FROM games");
    ok(db, "UPDATE game SET user_program_id = 1");
    auto r = db.execute("UPDATE game SET phase = ?1", phase);
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

struct G {
    std::int64_t id;
    std::int32_t day;
    std::int64_t home;
    std::int64_t away;
    bool conference = false;
    bool played = false;
    std::string_view stage = "regular";
    std::int64_t year = 2027;
};

void add(Db& db, const std::vector<G>& games) {
    for (const G& g : games) {
        auto r = db.execute(
            "INSERT INTO games (id, year, day, stage, conference, home_id, away_id, home_runs, "
            "away_runs) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            g.id, g.year, g.day, g.stage, g.conference, g.home, g.away,
            g.played ? std::optional<std::int64_t>(5) : std::nullopt,
            g.played ? std::optional<std::int64_t>(3) : std::nullopt);
        ASSERT_TRUE(r) << r.error().text();
    }
}

// A weekend of three games between two programs, ids from `first`.
std::vector<G> weekend(std::int64_t first, std::int64_t home, std::int64_t away,
                       bool conference = false) {
    return {{first, kFri, home, away, conference},
            {first + 1, kSat, home, away, conference},
            {first + 2, kSun, home, away, conference}};
}

using Pairing = std::tuple<std::int64_t, std::int32_t, std::int64_t, std::int64_t>;
std::vector<Pairing> pairings(Db& db) {
    auto rows = db.all<Pairing>("SELECT id, day, home_id, away_id FROM games ORDER BY id");
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<Pairing>{};
}

std::string refusal(const Result<std::vector<SlateSeries>>& r) {
    return r ? std::string("swapped") : r.error().text();
}

GameRow game_row(Db& db) {
    auto g = load_game_row(db);
    EXPECT_TRUE(g) << g.error().text();
    return g ? *g : GameRow{};
}

TEST(SwapSlate, groups_the_users_regular_season_into_series) {
    Db db = empty_league();
    auto none = swap_slate_series(db, game_row(db));
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(json::write(slate_json(*none)), "[]");

    std::vector<G> games = {
        {1, kTue, kUser, 2},                   // midweek vs 2
        {2, kFri, 2, kUser},                   // Friday at 2
        {3, kSat, kUser, 2},                   //   home for Saturday: one series
        {4, kSun, kUser, 3},                   // Sunday vs 3: a series of its own
        {5, kTue + 7, kUser, 4, false, true},  // played, still listed
        {6, kFri + 7, kUser, 5, true},         // conference, still listed
        {7, kSat + 7, kUser, 5, true},
        {8, 120, kUser, 6, false, false, "regional"},         // the postseason is not the slate
        {9, kTue, 8, 9},                                      // not the user's
        {10, kTue, kUser, 7, false, false, "regular", 2026},  // another year
    };
    add(db, games);
    ok(db, "INSERT INTO preseason_rankings VALUES (2027, 2, 7, 543, 0, 0, 0, 0)");
    auto slate = swap_slate_series(db, game_row(db));
    ASSERT_TRUE(slate) << slate.error().text();
    struct Want {
        std::int64_t game_id;
        std::int32_t week;
        bool midweek, home, conference;
        std::int32_t games;
        std::int64_t opponent;
    };
    const std::vector<Want> want = {{1, 2, true, true, false, 1, 2},
                                    {2, 2, false, false, false, 2, 2},
                                    {4, 2, false, true, false, 1, 3},
                                    {5, 3, true, true, false, 1, 4},
                                    {6, 3, false, true, true, 2, 5}};
    ASSERT_EQ(slate->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const SlateSeries& s = (*slate)[i];
        EXPECT_EQ(std::tuple(s.game_id, s.week, s.midweek, s.home, s.conference, s.games,
                             s.opponent.program_id),
                  std::tuple(want[i].game_id, want[i].week, want[i].midweek, want[i].home,
                             want[i].conference, want[i].games, want[i].opponent))
            << "series " << i;
    }
    // Keys in order; a ranked opponent's power in points, an unranked one's null.
    const std::string text = json::write(slate_json(*slate));
    EXPECT_EQ(text.substr(0, text.find("},") + 2),
              fmt::format(
                  "[{{\"game_id\":1,\"week\":2,\"midweek\":true,\"home\":true,\"conference\":false,"
                  "\"games\":1,\"opponent\":{{\"program_id\":2,\"school\":\"School 01\","
                  "\"conference\":\"EA\",\"rank\":7,\"power\":54.3,\"miles\":{}}}}},",
                  json::format_double((*slate)[0].opponent.miles)));
    EXPECT_GT((*slate)[0].opponent.miles, 60.0);
    EXPECT_EQ((*slate)[2].opponent.rank, std::nullopt);
    EXPECT_EQ((*slate)[2].opponent.power, std::nullopt);

    // A program whose conference is gone has no card: the answer fails
    // instead of showing a blank opponent.
    ok(db, "PRAGMA foreign_keys = OFF");
    ok(db, "UPDATE programs SET conference_id = 99 WHERE id = 3");
    auto damaged = swap_slate_series(db, game_row(db));
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().text(), "save file is damaged: program 3 has no conference");

    ok(db, "UPDATE game SET user_program_id = NULL");
    auto refused = swap_slate_series(db, game_row(db));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "choose a program first");
}

TEST(SwapTarget, refusals_in_order_and_the_days_a_game_stands_for) {
    Db db = empty_league();
    add(db, {{1, kTue, kUser, 2},
             {2, kWed, kUser, 3},
             {3, kFri, 2, kUser},
             {4, kSat, kUser, 4, false, true},
             {5, kSun, kUser, 5, true},
             {6, 120, kUser, 6, false, false, "regional"},
             {7, kTue, 8, 9},
             {8, kTue, kUser, 7, false, false, "regular", 2026},
             {9, kThu, kUser, 10}});
    struct Case {
        const char* name;
        std::int64_t game_id;
        std::string refusal;  // empty when the target is found
        std::vector<std::int32_t> days = {};
        std::int64_t opponent = 0;
        bool home = false;
    };
    const Case cases[] = {
        {"a Tuesday stands alone", 1, "", {kTue}, 2, true},
        {"a Wednesday takes its weekend", 2, "", {kFri, kSat, kSun}, 3, true},
        {"a Thursday takes its weekend", 9, "", {kFri, kSat, kSun}, 10, true},
        {"a Friday away", 3, "", {kFri, kSat, kSun}, 2, false},
        {"an unknown id", 99, "that isn't one of your games"},
        {"a played game", 4, "that isn't one of your games"},
        {"a postseason game", 6, "that isn't one of your games"},
        {"a game without the user", 7, "that isn't one of your games"},
        {"a game of another year", 8, "that isn't one of your games"},
        {"a conference game", 5, "conference series can't be swapped"},
    };
    for (const Case& c : cases) {
        auto t = swap_target(db, game_row(db), c.game_id);
        if (!c.refusal.empty()) {
            ASSERT_FALSE(t) << c.name;
            EXPECT_EQ(t.error().text(), c.refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(t) << c.name << ": " << t.error().text();
        EXPECT_EQ(t->days, c.days) << c.name;
        EXPECT_EQ(t->opponent_id, c.opponent) << c.name;
        EXPECT_EQ(t->home, c.home) << c.name;
        EXPECT_EQ(t->user_program_id, kUser) << c.name;
    }

    // Earlier checks win: no program before a bad game, the phase before all.
    ok(db, "UPDATE game SET user_program_id = NULL");
    EXPECT_EQ(swap_target(db, game_row(db), 99).error().text(), "choose a program first");
    ok(db, "UPDATE game SET phase = 'regular_season'");
    EXPECT_EQ(swap_target(db, game_row(db), 99).error().text(),
              "the schedule is set once the season starts");
    // The slate still answers outside the preseason.
    ok(db, "UPDATE game SET user_program_id = 1");
    auto slate = swap_slate_series(db, game_row(db));
    ASSERT_TRUE(slate) << slate.error().text();
    EXPECT_EQ(slate->size(), 6u);
    auto options = swap_options(db, 1);
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error().text(), "the schedule is set once the season starts");
}

std::vector<std::pair<std::int64_t, std::int64_t>> option_ids(const SwapOptions& o) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const SwapOption& option : o.options)
        out.emplace_back(option.card.program_id, option.opponent_id);
    return out;
}

TEST(SwapOptions, candidates_of_a_weekend_series) {
    Db db = empty_league();
    std::vector<G> games = weekend(1, kUser, 2);  // the series
    for (const G& g : weekend(10, 6, 4))
        games.push_back(g);  // 6 and 4 meet all weekend
    for (const G& g : weekend(20, 3, 5))
        games.push_back(g);  // 3 and 5 too, but conference on Sunday
    games[8].conference = true;
    games.push_back({30, kFri, 7, 8});  // 7 plays 8, then 9
    games.push_back({31, kSat, 7, 9});
    games.push_back({32, kSun, 7, 9});
    games.push_back({33, kSat, 8, 10});         // 8 has no Sunday
    games.push_back({40, kFri, 11, 12, true});  // conference Friday: never a candidate
    games.push_back({41, kSat, 11, 12});
    games.push_back({42, kSun, 11, 12});
    add(db, games);
    ok(db, "INSERT INTO preseason_rankings VALUES (2027, 6, 3, 612, 0, 0, 0, 0)");

    auto o = swap_options(db, 2);  // the Saturday stands for the weekend
    ASSERT_TRUE(o) << o.error().text();
    EXPECT_EQ(o->week, 2);
    EXPECT_FALSE(o->midweek);
    EXPECT_TRUE(o->home);
    EXPECT_EQ(o->current.program_id, 2);
    // 4 is nearer the user than 6; 5 and 3 have a conference Sunday.
    EXPECT_EQ(option_ids(*o), (std::vector<std::pair<std::int64_t, std::int64_t>>{{4, 6}, {6, 4}}));
    EXPECT_EQ(o->options[0].opponent, "School 05");
    EXPECT_EQ(o->options[1].card.rank, 3);
    EXPECT_EQ(o->options[1].card.power, 61.2);
    EXPECT_EQ(o->options[0].card.rank, std::nullopt);
    const std::string text = json::write(swap_options_json(*o));
    EXPECT_TRUE(text.starts_with(
        "{\"week\":2,\"midweek\":false,\"home\":true,\"current\":{\"program_id\":2,"))
        << text;
    EXPECT_NE(text.find("\"miles\":" + json::format_double(o->options[0].card.miles) +
                        ",\"opponent_id\":6,\"opponent\":\"School 05\"}"),
              std::string::npos)
        << text;
}

TEST(SwapOptions, midweek_candidates_nearest_first_with_ties_in_game_order) {
    Db db = empty_league();
    add(db, {{1, kTue, 2, kUser},
             {5, kTue, 9, 8},
             {6, kTue, 5, 4},
             {7, kTue, 3, 10, true},
             {8, kTue, 11, 12, false, true}});
    // 8 and 9 sit on one spot, as far as 4 is.
    ok(db, "UPDATE programs SET lat = (SELECT lat FROM programs WHERE id = 4) WHERE id IN (8, 9)");
    auto o = swap_options(db, 1);
    ASSERT_TRUE(o) << o.error().text();
    EXPECT_TRUE(o->midweek);
    EXPECT_FALSE(o->home);
    EXPECT_EQ(option_ids(*o),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{9, 8}, {8, 9}, {4, 5}, {5, 4}}));

    // Nothing else open on the day.
    Db lonely = empty_league();
    add(lonely, {{1, kTue, kUser, 2}, {2, kTue, 3, 4, true}});
    auto none = swap_options(lonely, 1);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_TRUE(none->options.empty());
    EXPECT_NE(json::write(swap_options_json(*none)).find("\"options\":[]"), std::string::npos);
}

TEST(SwapOpponent, refusals_write_nothing) {
    Db db = empty_league();
    std::vector<G> games = weekend(1, kUser, 2);  // a whole series
    games.push_back({4, kFri + 7, kUser, 3});     // week 3: Friday vs 3,
    games.push_back({5, kSat + 7, kUser, 4});     //   the rest vs 4
    games.push_back({6, kSun + 7, kUser, 4});
    games.push_back({7, kFri + 14, kUser, 5});  // week 4: Sunday is conference
    games.push_back({8, kSat + 14, kUser, 5});
    games.push_back({9, kSun + 14, kUser, 5, true});
    games.push_back({10, kWed + 21, kUser, 6});  // week 5: Wednesday joins the weekend
    for (const G& g : weekend(11, kUser, 6))
        games.push_back({g.id, g.day + 21, g.home, g.away});
    for (const G& g : weekend(20, 7, 8))
        games.push_back(g);  // 7-8 all week 2
    for (const G& g : weekend(30, 9, 10, true))
        games.push_back(g);               // 9-10 conference
    games.push_back({40, kFri, 11, 12});  // 11 switches opponent
    games.push_back({41, kSat, 11, 3});
    games.push_back({42, kSun, 11, 3});
    games.push_back({43, kFri, 4, 5});  // 4 has no Sunday
    games.push_back({44, kSat, 4, 5});
    for (const G& g : weekend(50, 7, 8))
        games.push_back({g.id, g.day + 7, g.home, g.away});
    for (const G& g : weekend(60, 7, 8))
        games.push_back({g.id, g.day + 14, g.home, g.away});
    for (const G& g : weekend(70, 7, 8))
        games.push_back({g.id, g.day + 21, g.home, g.away});
    add(db, games);
    const auto before = test::dump_tables(db);
    struct Case {
        const char* name;
        std::int64_t game_id;
        std::int64_t program_id;
        std::string refusal;
    };
    const Case cases[] = {
        {"the user's own program", 1, kUser, "you already play them"},
        {"the current opponent", 2, 2, "you already play them"},
        {"a weekend split between two opponents (Friday's id)", 4, 7,
         "that series can't be swapped"},
        {"a weekend split between two opponents (Saturday's id)", 5, 7,
         "that series can't be swapped"},
        {"a weekend with a conference day", 7, 7, "that series can't be swapped"},
        {"a series the slate starts on Wednesday", 11, 7, "that series can't be swapped"},
        {"a program with a conference series", 1, 9,
         "they don't have a non-conference game that week"},
        {"a program changing opponents", 1, 11, "they don't have a non-conference game that week"},
        {"a program missing a day", 1, 4, "they don't have a non-conference game that week"},
        {"an id that names no program", 1, 999, "they don't have a non-conference game that week"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(swap_opponent(db, c.game_id, c.program_id)), c.refusal) << c.name;
    EXPECT_EQ(test::dump_tables(db), before);

    // A split series still lists what it could be traded for.
    auto o = swap_options(db, 4);
    ASSERT_TRUE(o) << o.error().text();
    EXPECT_EQ(option_ids(*o), (std::vector<std::pair<std::int64_t, std::int64_t>>{{7, 8}, {8, 7}}));
}

TEST(SwapOpponent, trades_places_on_the_series_days_only_and_back_again) {
    Db db = empty_league();
    std::vector<G> games = weekend(1, kUser, 2);
    games.push_back({4, kTue, 2, kUser});  // the user's Tuesday at 2
    for (const G& g : weekend(10, 7, 8))
        games.push_back(g);                     // 7 at home to 8 all weekend
    games.push_back({14, kTue, 8, 7});          // and 8 hosts 7 on Tuesday
    games.push_back({15, kTue + 7, kUser, 7});  // the user meets 7 next week too
    games.push_back({16, kMon, 2, 7});          // a Monday of 2 and 7 stays
    add(db, games);
    const std::vector<Pairing> original = pairings(db);

    // The Saturday's id swaps the whole weekend: U-2 becomes U-7, 7-8 becomes 2-8.
    auto slate = swap_opponent(db, 2, 7);
    ASSERT_TRUE(slate) << slate.error().text();
    std::vector<Pairing> want = original;
    for (Pairing& p : want) {
        auto& [id, day, home, away] = p;
        if (id >= 1 && id <= 3) away = 7;
        if (id >= 10 && id <= 12) home = 2;
    }
    EXPECT_EQ(pairings(db), want);
    // The series keeps its first game's id with the new opponent.
    ASSERT_FALSE(slate->empty());
    const auto series = std::find_if(slate->begin(), slate->end(),
                                     [](const SlateSeries& s) { return s.game_id == 1; });
    ASSERT_NE(series, slate->end());
    EXPECT_EQ(series->opponent.program_id, 7);
    EXPECT_EQ(series->games, 3);

    // A Tuesday swap touches the two games of that Tuesday.
    auto tuesday = swap_opponent(db, 4, 8);
    ASSERT_TRUE(tuesday) << tuesday.error().text();
    std::get<2>(want[3]) = 8;  // 8 hosts the user
    std::get<2>(want[7]) = 2;  // 2 hosts 7
    EXPECT_EQ(pairings(db), want);

    // Swapping back restores the table exactly.
    ASSERT_TRUE(swap_opponent(db, 4, 2));
    ASSERT_TRUE(swap_opponent(db, 1, 2));
    EXPECT_EQ(pairings(db), original);
}

TEST(SwapOpponent, a_failed_statement_leaves_the_schedule_whole) {
    Db db = empty_league();
    std::vector<G> games = weekend(1, kUser, 2);
    for (const G& g : weekend(10, 7, 8))
        games.push_back(g);
    add(db, games);
    const auto before = test::dump_tables(db);
    ASSERT_TRUE(swap_opponent(db, 1, 7));
    const auto after = test::dump_tables(db);
    ASSERT_TRUE(swap_opponent(db, 1, 2));
    ASSERT_EQ(test::dump_tables(db), before);

    // Fail each statement in turn until one run goes through. Every failure
    // leaves the schedule as it was (the slate answered is read before the
    // commit); never one day of three, and never a stored swap answered as
    // an error.
    bool done = false;
    for (std::uint64_t nth = 1; nth < 80 && !done; ++nth) {
        db.fail_statement(nth);
        auto r = swap_opponent(db, 1, 7);
        db.fail_statement(0);
        done = r.has_value();
        if (!done) {
            EXPECT_EQ(r.error().kind, ErrorKind::Database) << "statement " << nth;
            EXPECT_FALSE(db.in_transaction()) << "statement " << nth;
        }
        const auto now = test::dump_tables(db);
        ASSERT_TRUE(now == before || now == after) << "statement " << nth << " left half a swap";
        if (!done) {
            EXPECT_TRUE(now == before) << "statement " << nth << " failed after the swap";
        }
        if (now == after) {
            ASSERT_TRUE(swap_opponent(db, 1, 2));
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(*db.one<std::string>("PRAGMA integrity_check"), "ok");
}

// On a generated season every option listed for a whole series swaps, and
// swapping back restores the schedule.
TEST(SwapOpponent, every_listed_option_of_a_generated_schedule_swaps_and_back) {
    Db db = test::world_save(kSeed, test::twelve_universe());
    ASSERT_TRUE(ensure_schedule(db));
    ok(db, "UPDATE game SET user_program_id = 1");
    const std::vector<Pairing> original = pairings(db);
    auto slate = swap_slate_series(db, game_row(db));
    ASSERT_TRUE(slate) << slate.error().text();
    int swaps = 0;
    for (const SlateSeries& s : *slate) {
        if (s.conference) continue;
        auto o = swap_options(db, s.game_id);
        ASSERT_TRUE(o) << o.error().text();
        for (const SwapOption& option : o->options) {
            auto r = swap_opponent(db, s.game_id, option.card.program_id);
            ASSERT_TRUE(r) << "series " << s.game_id << " for " << option.card.program_id << ": "
                           << r.error().text();
            ASSERT_TRUE(swap_opponent(db, s.game_id, s.opponent.program_id));
            ASSERT_EQ(pairings(db), original);
            ++swaps;
        }
    }
    EXPECT_GT(swaps, 0);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
