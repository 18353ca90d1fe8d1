// The user's postseason run read from hand-made brackets: every way a run
// stands, who beat him, and when Play Next Game has a game to stop at.
#include "results/postseason_run.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::int64_t kMe = 7;
// Each id listed for a bracket's teams must be here, because build looks the school up with at(),
// which throws on a missing key.
const std::map<std::int64_t, std::string> kSchools = {
    {7, "Ridgeway"}, {8, "Harbor State"}, {9, "Lakeside"}, {10, "Pine Bluff"}};

// Home comes first in both pairs: {7, 8, 1, 4} is 7 at home losing 1 to 4 against 8. Without runs
// the game is set but not played.
struct G {
    G(std::int64_t home, std::int64_t away, std::optional<std::uint32_t> home_runs = std::nullopt,
      std::optional<std::uint32_t> away_runs = std::nullopt)
        : home(home), away(away), home_runs(home_runs), away_runs(away_runs) {}
    std::int64_t home, away;
    // Give both or neither. build tests only home_runs before it reads the two of them.
    std::optional<std::uint32_t> home_runs, away_runs;
};

// Short form of a bracket that build expands. The order of `ids` gives the seeds, and the defaults
// describe a conference tournament, so conference() fills only the first three members.
struct B {
    std::vector<std::int64_t> ids;
    std::vector<G> games;
    std::optional<std::int64_t> champion;
    Stage stage = Stage::Conference;
    std::string name = "NCC Tournament";
    // Must be a text that from_stored_text knows, since build dereferences the parsed format
    // without checking it.
    std::string format = "double_elim";
};

B conference(std::vector<std::int64_t> ids, std::vector<G> games = {},
             std::optional<std::int64_t> champion = std::nullopt) {
    return B{std::move(ids), std::move(games), champion};
}

B national(Stage stage, std::string name, std::string format, std::vector<std::int64_t> ids,
           std::vector<G> games = {}, std::optional<std::int64_t> champion = std::nullopt) {
    // Values go in by position, so this has to follow the order in which the members of B are
    // declared.
    return B{std::move(ids), std::move(games), champion, stage, std::move(name), std::move(format)};
}

// Ids count up across the brackets of a case; records come from the games.
std::vector<BracketView> build(const std::vector<B>& list) {
    // One counter serves brackets and games alike: a bracket takes its id first, then its games
    // take theirs. In a case with one bracket the bracket is 1 and its first game 2, which is
    // where "game_id":2 in the expected text comes from.
    std::int64_t next_id = 1;
    std::vector<BracketView> out;
    for (const B& b : list) {
        BracketView v;
        v.id = next_id++;
        v.stage = b.stage;
        v.number = 11;
        v.name = b.name;
        v.format = *from_stored_text(std::type_identity<BracketFormat>{}, b.format);
        v.champion_id = b.champion;
        for (const G& g : b.games) {
            BracketGameView game;
            game.id = next_id++;
            // Taken before the push, so slots run from 1.
            game.slot = static_cast<std::uint32_t>(v.games.size() + 1);
            game.home_id = g.home;
            game.away_id = g.away;
            game.home_runs = g.home_runs;
            game.away_runs = g.away_runs;
            v.games.push_back(game);
        }
        for (std::size_t i = 0; i < b.ids.size(); ++i) {
            BracketTeamView t;
            t.seed = static_cast<std::uint32_t>(i + 1);
            t.program_id = b.ids[i];
            t.school = kSchools.at(b.ids[i]);
            for (const G& g : b.games) {
                // Only played games that this team took part in count toward its record.
                if (!g.home_runs || (g.home != t.program_id && g.away != t.program_id)) continue;
                // True for the home side when home scored more, and for the away side when it
                // didn't. In {7, 8, 1, 4}, team 8 gives false == false, a win. A tie would go to
                // the away side, so the cases use none.
                const bool won = (g.home == t.program_id) == (*g.home_runs > *g.away_runs);
                ++(won ? t.w : t.l);
            }
            v.teams.push_back(std::move(t));
        }
        out.push_back(std::move(v));
    }
    return out;
}

struct Case {
    const char* what;
    std::vector<B> brackets;
    std::string json;  // the run as answered, "null" for none
    // Expected answer of has_game_to_play; true here for the "next" and "alive" runs only.
    bool has_game;
};

// Whether the field is set shows in the brackets themselves. While only conference brackets exist,
// a program that is out or never entered is "waiting_field"; once a regional is there without it,
// the same program is "missed_field".
TEST(PostseasonRun, every_standing_of_the_users_program) {
    // "by" names the winner of the loss that put him out, not of an earlier one: he loses to 8 by
    // 1 to 4, then to 9 by 2 to 6, and Lakeside is given. It is null when he played in no
    // tournament. "alive" carries his record because no game of his own is set yet.
    const Case cases[] = {
        {"no brackets yet", {}, "null", false},
        {"not in a conference tournament, field not picked",
         {conference({8, 9}, {{8, 9}})},
         R"({"kind":"waiting_field","bracket":null,"by":null})",
         false},
        {"out of its tournament before the field",
         {conference({7, 8, 9}, {{7, 8, 1, 4}, {9, 7, 6, 2}})},
         R"({"kind":"waiting_field","bracket":"NCC Tournament","by":"Lakeside"})",
         false},
        {"a game set in its bracket",
         {conference({7, 8}, {{8, 7}})},
         R"({"kind":"next","bracket":"NCC Tournament","opponent":"Harbor State","home":false,"game_id":2})",
         true},
        {"alive but waiting on the bracket's other games",
         {conference({7, 8, 9}, {{7, 8, 5, 1}, {9, 10}})},
         R"({"kind":"alive","bracket":"NCC Tournament","w":1,"l":0})",
         true},
        {"won its tournament, the field not placed yet",
         {conference({7, 8}, {{7, 8, 3, 2}}, 7)},
         R"({"kind":"advanced","bracket":"NCC Tournament"})",
         false},
        {"out of the field",
         {conference({8, 9}, {}, 8),
          national(Stage::Regional, "Lakeside Regional", "double_elim", {9, 10})},
         R"({"kind":"missed_field","bracket":null,"by":null})",
         false},
        {"out of its tournament once the field is set",
         {conference({7, 8}, {{7, 8, 0, 3}, {8, 7, 2, 1}}),
          national(Stage::Regional, "Lakeside Regional", "double_elim", {9, 10})},
         R"({"kind":"missed_field","bracket":"NCC Tournament","by":"Harbor State"})",
         false},
        {"a single game lost in the regionals",
         {conference({7, 8}, {}, 7),
          national(Stage::Regional, "Pine Bluff Regional", "single", {10, 7}, {{10, 7, 2, 1}})},
         R"({"kind":"eliminated","bracket":"Pine Bluff Regional","by":"Pine Bluff"})",
         false},
        {"one loss in a double elimination is not out",
         {national(Stage::Regional, "Ridgeway Regional", "double_elim", {7, 8, 9},
                   {{7, 8, 1, 2}, {9, 10}})},
         R"({"kind":"alive","bracket":"Ridgeway Regional","w":0,"l":1})",
         true},
        {"champion of the finals",
         {national(Stage::Final, "National Finals", "series", {7, 8}, {}, 7)},
         R"({"kind":"champion","bracket":"National Finals"})",
         false},
    };
    for (const Case& c : cases) {
        const std::vector<BracketView> brackets = build(c.brackets);
        const auto run = postseason_run(brackets, kMe);
        EXPECT_EQ(json::write(postseason_run_json(run)), c.json) << c.what;
        // An "alive" run counts as having a game even though his next opponent isn't known.
        EXPECT_EQ(has_game_to_play(run), c.has_game) << c.what;
    }
}

// The same 1 to 2 loss puts him out of a single game but not out of a series, where the second
// loss does it.
TEST(PostseasonRun, out_of_a_bracket_by_its_format_or_its_champion) {
    const auto brackets = build({
        national(Stage::Regional, "A", "single", {7, 8}, {{7, 8, 1, 2}}),
        national(Stage::Super, "B", "series", {7, 8}, {{7, 8, 1, 2}}),
        national(Stage::Super, "C", "series", {7, 8}, {{7, 8, 1, 2}, {8, 7, 4, 3}}),
        conference({7, 8}, {}, 8),
    });
    EXPECT_TRUE(out_of_bracket(brackets[0], kMe));
    EXPECT_FALSE(out_of_bracket(brackets[1], kMe));
    EXPECT_TRUE(out_of_bracket(brackets[2], kMe));
    // This bracket has no games at all; another team being champion is enough to put him out.
    EXPECT_TRUE(out_of_bracket(brackets[3], kMe));
    // Seen from the champion's side, the same finished bracket isn't one he is out of.
    EXPECT_FALSE(out_of_bracket(brackets[3], 8));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
