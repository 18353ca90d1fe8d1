// The brackets view: display names of every stage, records within a
// bracket, and a finished postseason read back whole.
#include "results/bracket_view.hpp"

#include <gtest/gtest.h>

#include <map>

#include "season/postseason.hpp"
#include "store/universe_json.hpp"
#include "support/box_lines_fixture.hpp"
#include "support/postseason_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::exec_ok;
using test::kStatsYear;

// Programs 1 to 8; conferences 1 "EA" and 2 "WE".
struct Postseason {
    // Tests build their own Postseason, so the rows one of them inserts are not seen by the
    // others.
    Db db = test::stats_save(8, "postseason");

    // Inserts one brackets row and one bracket_teams row for each program listed, and returns the
    // new bracket's id for game(). Seeds follow the order of the list, so {3, 1, 2, 4} makes
    // program 3 the first seed. Without a champion the column stays null.
    std::int64_t bracket(std::string_view stage, std::int64_t number, std::string_view format,
                         const std::vector<std::int64_t>& teams,
                         std::optional<std::int64_t> champion = std::nullopt,
                         std::int64_t year = kStatsYear) {
        test::run_ok(db.execute("INSERT INTO brackets (year, stage, number, format, first_day, "
                                "champion_id) VALUES (?1, ?2, ?3, ?4, 99, ?5)",
                                year, stage, number, format, champion),
                     "bracket");
        // Taken before the team rows go in, because each insert can move the connection's last row
        // id.
        const std::int64_t id = db.last_insert_rowid();
        // An empty list adds no rows, which leaves a bracket whose teams are not known yet.
        for (std::size_t i = 0; i < teams.size(); ++i)
            test::run_ok(db.execute("INSERT INTO bracket_teams (bracket_id, seed, program_id) "
                                    "VALUES (?1, ?2, ?3)",
                                    id, static_cast<std::int64_t>(i + 1), teams[i]),
                         "bracket team");
        return id;
    }

    // A bracket game; runs none while unplayed.
    void game(std::int64_t bracket, std::int64_t slot, std::int64_t home, std::int64_t away,
              std::optional<std::uint32_t> home_runs, std::optional<std::uint32_t> away_runs,
              std::string_view stage) {
        // The day is 100 plus the slot, so later slots fall on later days: slot 1 is day 101 and
        // slot 2 day 102, as the command's JSON shows below.
        const std::int64_t id = test::add_game(db, home, away, home_runs, away_runs,
                                               100 + static_cast<int>(slot), kStatsYear, stage);
        // The insert above is not given the bracket or the slot, so a second statement ties the
        // game to its bracket.
        exec_ok(db, fmt::format("UPDATE games SET bracket_id = {}, slot = {} WHERE id = {}",
                                bracket, slot, id));
    }

    // A failed read is recorded as a test failure but still returns, with an empty list. A test
    // that indexes the result must therefore assert its size first.
    std::vector<BracketView> views(const Naming& naming = default_naming()) {
        auto v = bracket_views(db, kStatsYear, naming);
        EXPECT_TRUE(v) << test::error_text(v);
        return v ? *v : std::vector<BracketView>{};
    }
};

// Keeps the order of the views, so comparing the names checks the order of the brackets too.
std::vector<std::string> names_of(const std::vector<BracketView>& views) {
    std::vector<std::string> out;
    for (const BracketView& v : views)
        out.push_back(v.name);
    return out;
}

TEST(Brackets, none_before_the_postseason) {
    Postseason p;
    // The only bracket in the save belongs to the year before, so an empty answer shows that the
    // year is filtered on.
    p.bracket("conference", 11, "double_elim", {1, 2, 3, 4}, 1, kStatsYear - 1);
    EXPECT_TRUE(p.views().empty());
}

TEST(Brackets, display_names_of_every_stage) {
    Postseason p;
    Naming naming = default_naming();
    // Both names differ from the defaults, so the expected text can only come from the naming
    // passed in.
    naming.series_short = "Big Show";
    naming.finals = "Last Dance";
    // A conference bracket's number is ten times the conference id plus a last digit: 0 for the
    // championship, 1 and 2 for the pods. With 11 but no 12 there is a single tournament, so the
    // name has no pod number.
    p.bracket("conference", 11, "double_elim", {1, 2, 3, 4});  // EA: one tournament
    p.bracket("conference", 21, "double_elim", {5, 6});        // WE: two pods ...
    p.bracket("conference", 22, "double_elim", {7, 8});
    p.bracket("conference", 20, "single", {5, 7});  // ... and a championship
    // Without a conference row there is no abbreviation, and the names start with the bare space,
    // as in " Pod 1".
    p.bracket("conference", 31, "single", {1, 2});  // no conference 3
    p.bracket("conference", 32, "single", {3, 4});
    p.bracket("conference", 30, "single", {1, 3});
    // Number 41 has no 42 beside it, so it is a tournament, again of a conference the save lacks.
    p.bracket("conference", 41, "single", {5, 6});
    // Program 3 comes first here although its id is not the lowest, which shows that the first
    // seed names the regional.
    p.bracket("regional", 1, "double_elim", {3, 1, 2, 4});
    // No first seed to take a school from, so the name is just " Regional".
    p.bracket("regional", 2, "double_elim", {});
    p.bracket("super", 1, "series", {5, 3});
    p.bracket("cws", 1, "double_elim", {1, 2, 3, 4});
    p.bracket("cws", 2, "double_elim", {5, 6, 7, 8});
    p.bracket("final", 1, "series", {1, 5});
    EXPECT_EQ(
        names_of(p.views(naming)),
        (std::vector<std::string>{"EA Tournament", "WE Pod 1", "WE Pod 2", "WE Championship",
                                  " Pod 1", " Pod 2", " Championship", " Tournament",
                                  "School 03 Regional", " Regional", "School 05 Super Regional",
                                  "Big Show Bracket 1", "Big Show Bracket 2", "Last Dance"}));
}

TEST(Brackets, records_count_only_the_brackets_played_games) {
    Postseason p;
    // Double elimination after games 1 and 2; game 3 not played yet.
    const std::int64_t de = p.bracket("regional", 1, "double_elim", {1, 2, 3, 4});
    p.game(de, 1, 1, 4, 7, 2, "regional");
    p.game(de, 2, 2, 3, 1, 5, "regional");
    // Null runs on both sides: the game must be listed but add nothing to either record.
    p.game(de, 3, 1, 3, std::nullopt, std::nullopt, "regional");
    // A series won 2 games to 1 by the away side of its last game.
    const std::int64_t series = p.bracket("super", 1, "series", {1, 3}, 3);
    p.game(series, 1, 1, 3, 4, 2, "super");
    p.game(series, 2, 1, 3, 0, 6, "super");
    // Program 3 is at home this time and wins 9-8, so a record has to follow the program and not
    // the side it played on.
    p.game(series, 3, 3, 1, 9, 8, "super");

    const std::vector<BracketView> views = p.views();
    ASSERT_EQ(views.size(), 2u);
    const BracketView& regional = views[0];
    EXPECT_EQ(regional.champion_id, std::nullopt);
    std::vector<std::tuple<std::uint32_t, std::int64_t, std::uint32_t, std::uint32_t>> teams;
    for (const BracketTeamView& t : regional.teams)
        teams.emplace_back(t.seed, t.program_id, t.w, t.l);
    // Each row is seed, program, wins, losses. Program 1 beat 4 by 7-2 and program 3 won 5-1 at
    // program 2; the open game between 1 and 3 leaves both at 1-0.
    EXPECT_EQ(teams, (decltype(teams){{1, 1, 1, 0}, {2, 2, 0, 1}, {3, 3, 1, 0}, {4, 4, 0, 1}}));
    ASSERT_EQ(regional.games.size(), 3u);
    EXPECT_EQ(regional.games[2].slot, 3u);
    EXPECT_EQ(regional.games[2].home_runs, std::nullopt);
    EXPECT_EQ(regional.games[2].away_runs, std::nullopt);
    EXPECT_EQ(std::tuple(regional.games[0].home_id, regional.games[0].away_id,
                         *regional.games[0].home_runs, *regional.games[0].away_runs),
              std::tuple(1, 4, 7u, 2u));

    const BracketView& super = views[1];
    EXPECT_EQ(super.champion_id, 3);
    // Program 1 won the first game 4-2, then lost 0-6 and 8-9.
    EXPECT_EQ(std::tuple(super.teams[0].w, super.teams[0].l), std::tuple(1u, 2u));
    EXPECT_EQ(std::tuple(super.teams[1].w, super.teams[1].l), std::tuple(2u, 1u));
}

TEST(Brackets, a_whole_postseason_played_to_its_champion) {
    // Ten conferences of 12 down to 3 programs: two pods, one pod and none;
    // a field of 64 through regionals, supers and the final site.
    Rules rules;
    // Four teams to a regional make 16 regionals of the 64, then 8 supers, two brackets at the
    // final site and one final, the counts checked at the end.
    rules.field = 64;
    Db db = test::season_save({12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, rules);
    {
        // The inner scope ends the transaction before the games are played on the same connection.
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx && create_postseason(tx->writes(), test::kSeasonYear) && tx->commit());
    }
    const auto champion = test::play_to_champion(db);
    ASSERT_TRUE(champion);

    auto views = bracket_views(db, test::kSeasonYear, default_naming());
    ASSERT_TRUE(views) << views.error().text();
    std::map<std::string, int> stages;
    for (const BracketView& b : *views) {
        ++stages[std::string(stage_text(b.stage))];
        SCOPED_TRACE(b.name);
        // These two asserts guard the code below, which dereferences the champion and takes the
        // first team.
        ASSERT_TRUE(b.champion_id);
        ASSERT_FALSE(b.teams.empty());

        // Every played game is one team's win and another's loss.
        std::uint32_t played = 0, wins = 0, losses = 0;
        // The condition adds 1 only when both sides have runs, so a game left unplayed in a
        // decided bracket is not counted.
        for (const BracketGameView& g : b.games)
            played += g.home_runs && g.away_runs;
        // Stays null if the champion is not among the bracket's teams, which the assert after the
        // loop catches before the pointer is used.
        const BracketTeamView* winner = nullptr;
        for (const BracketTeamView& t : b.teams) {
            wins += t.w;
            losses += t.l;
            if (t.program_id == *b.champion_id) winner = &t;
        }
        EXPECT_EQ(wins, played);
        EXPECT_EQ(losses, played);
        ASSERT_NE(winner, nullptr);
        if (b.format == BracketFormat::Series) {
            // A series goes to the first side with two wins, whether in two games or three.
            EXPECT_EQ(winner->w, 2u);
        } else if (b.format == BracketFormat::Single) {
            EXPECT_EQ(std::tuple(winner->w, winner->l), std::tuple(1u, 0u));
        } else {
            // A second loss puts a team out, so the champion can have at most one.
            EXPECT_LE(winner->l, 1u);
        }

        const std::string top = b.teams.front().school;
        if (b.stage == Stage::Conference) {
            const std::string abbrev = fmt::format("C{}", b.number / 10);
            // Indexed by the last digit of the number, which must be 0, 1 or 2. Bracket 20 gives
            // "C2 Championship"; 21 gives "C2 Tournament" unless the loop below finds a 22.
            const char* places[] = {" Championship", " Tournament", " Pod 2"};
            std::string expected = abbrev + places[b.number % 10];
            // A conference that plays two pods calls its first one "Pod 1".
            for (const BracketView& other : *views)
                if (other.stage == Stage::Conference && other.number == b.number + 1 &&
                    b.number % 10 == 1)
                    expected = abbrev + " Pod 1";
            EXPECT_EQ(b.name, expected);
        } else if (b.stage == Stage::Regional) {
            EXPECT_EQ(b.name, top + " Regional");
        } else if (b.stage == Stage::Super) {
            EXPECT_EQ(b.name, top + " Super Regional");
        } else if (b.stage == Stage::Cws) {
            EXPECT_EQ(b.name, fmt::format("Championship Series Bracket {}", b.number));
        } else {
            EXPECT_EQ(b.name, "National Finals");
            // The final's winner has to be the champion that playing the postseason returned.
            EXPECT_EQ(b.champion_id, champion);
        }
    }
    EXPECT_EQ(stages["regional"], 16);
    EXPECT_EQ(stages["super"], 8);
    EXPECT_EQ(stages["cws"], 2);
    EXPECT_EQ(stages["final"], 1);
}

TEST(Brackets, the_command_reads_the_saves_naming_and_year) {
    Postseason p;
    Naming naming = default_naming();
    naming.finals = "The Big One";
    exec_ok(p.db,
            fmt::format("UPDATE game SET naming = '{}'", json::write(serialize_naming(naming))));
    const std::int64_t final = p.bracket("final", 1, "series", {2, 6}, 2);
    p.game(final, 1, 2, 6, 3, 1, "final");
    // Program 2 is the away side here and wins 5-2, which completes its 2-0 record.
    p.game(final, 2, 6, 2, 2, 5, "final");
    // Same stage and number a year earlier: it would appear as a second element if the command did
    // not keep to the save's year.
    p.bracket("final", 1, "series", {1, 5}, 1, kStatsYear - 1);

    // The connection moves into the save, so p.db must not be used from here on.
    OpenSave save{"brackets", std::move(p.db)};
    const json::Value v = *brackets_command(save);
    ASSERT_EQ(v.as_array().size(), 1u);
    // Comparing the written text fixes the order of the keys as well as the values. The game ids
    // are 1 and 2 because these are the first games added to the save.
    EXPECT_EQ(
        json::write(v.as_array()[0]),
        fmt::format(R"({{"id":{},"stage":"final","number":1,"name":"The Big One",)"
                    R"("format":"series","champion_id":2,"teams":[)"
                    R"({{"seed":1,"program_id":2,"school":"School 02","w":2,"l":0,"out":false}},)"
                    R"({{"seed":2,"program_id":6,"school":"School 06","w":0,"l":2,"out":true}}],)"
                    R"("games":[{{"id":{},"slot":1,"day":101,"home_id":2,"away_id":6,)"
                    R"("home_runs":3,"away_runs":1}},{{"id":{},"slot":2,"day":102,)"
                    R"("home_id":6,"away_id":2,"home_runs":2,"away_runs":5}}]}})",
                    final, 1, 2));

    // Naming that does not parse must come back as an error about the save, not as a list with
    // default names.
    exec_ok(save.conn, "UPDATE game SET naming = 'not json'");
    auto r = brackets_command(save);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("save file is damaged: ")) << r.error().text();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
