/*
 * Plays live games with play_live, wraps the resulting state in a GameDayView, writes that as JSON
 * and parses the text back to compare it with what went in. Game supplies the input: its step
 * brings a game to a chosen point, and its view turns the returned state into a pregame or a
 * started screen. The text then goes through written, which checks its opening bytes, and on to
 * KeyCheck, which walks the parsed value against kKeys. Key order counts, so adding, dropping or
 * moving a key in the writer needs the same change in kKeys.
 */
#include "gameday/view_json.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/side_json.hpp"
#include "support/live_sides.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using Keys = std::vector<std::string>;

// The keys of every object of the view, in the order the screen reads them.
const std::map<std::string, Keys> kKeys = {
    {"view",
     {"game_id", "started", "stage", "week", "weekday", "user_side", "teams", "players", "state",
      "starters", "card", "start_odds", "bat_odds"}},
    {"team sheet", {"program_id", "school", "nickname", "colors", "w", "l"}},
    {"colors", {"primary", "secondary"}},
    {"player sheet",
     {"name", "last", "face_key", "class", "listed", "hand", "ratings", "ovr", "condition",
      "readiness", "limit", "batting", "pitching"}},
    {"readiness",
     {"percent", "pitches_7_days", "consecutive_days", "pitched_today", "start_available",
      "relief_available", "start_ready_in", "relief_ready_in"}},
    {"card slot", {"player_id", "position"}},
    {"odds entry", {"id", "odds"}},
    {"odds", {"reach", "k", "hr"}},
    {"state",
     {"inning", "top", "outs", "over", "bases", "teams", "plays", "subs", "calls", "advice", "odds",
      "bench_odds", "pen_odds"}},
    {"team state",
     {"lineup", "up", "pitcher", "bench", "bullpen", "runs", "hits", "errors", "innings", "batting",
      "pitching"}},
    {"lineup spot", {"id", "position"}},
    {"pitcher now", {"id", "pitches", "limit", "fatigue"}},
    {"batting line",
     {"player_id", "position", "entered", "pa", "ab",  "r",   "h",   "doubles", "triples",
      "hr",        "rbi",      "bb",      "so", "hbp", "sb",  "cs",  "sf",      "sh",
      "fo",        "po",       "a",       "e",  "oaa", "rng", "arm", "frm",     "fld"}},
    {"pitching line",
     {"player_id", "started", "outs", "bf", "pitches", "h", "r", "er", "bb", "so", "hbp", "hr",
      "def", "decision"}},
    {"play",
     {"inning", "top", "batter", "pitcher", "event", "outs", "runs", "bases", "pitches", "zone",
      "moves"}},
    {"move", {"player", "from", "to"}},
    {"substitution",
     {"at", "inning", "top", "team", "kind", "player_in", "player_out", "position"}},
};

// Walks the written view and checks every object's keys against the list
// for its place, counting what it met so a test can see nothing was skipped.
struct KeyCheck {
    // Counts add up over repeated walks with one KeyCheck. Asking for a kind that was not met
    // inserts a zero, so the tests' greater-than-zero checks fail on it instead of throwing.
    std::map<std::string, int> seen;

    // Compares the keys as an ordered list, so the right keys in the wrong order fail too. The
    // ASSERT leaves just this function, and the caller's walk goes on. A name that is not in kKeys
    // makes at() throw.
    void object(const json::Value& v, const std::string& what) {
        ASSERT_EQ(v.kind(), json::Kind::Object) << what;
        Keys keys;
        for (const json::Member& m : v.as_object())
            keys.push_back(m.key);
        EXPECT_EQ(keys, kKeys.at(what)) << what;
        ++seen[what];
    }
    // An empty array passes and adds nothing to seen, which is why the tests also look at the
    // counts after the walk.
    void each(const json::Value& v, const std::string& what) {
        ASSERT_EQ(v.kind(), json::Kind::Array) << what;
        for (const json::Value& item : v.as_array())
            object(item, what);
    }
    // An entry holds an id and a nested odds object, so the list is gone over twice: once for the
    // entries' own keys, once for the objects inside them.
    void odds_entries(const json::Value& v) {
        each(v, "odds entry");
        for (const json::Value& e : v.as_array())
            object(*e.find("odds"), "odds");
    }

    void view(const json::Value& v) {
        object(v, "view");
        for (const json::Value& t : v.find("teams")->as_array()) {
            object(t, "team sheet");
            object(*t.find("colors"), "colors");
        }
        // Players are an object keyed by id, not an array, so the walk takes the member values and
        // leaves the ids unchecked.
        for (const json::Member& m : v.find("players")->as_object()) {
            object(m.value, "player sheet");
            // Readiness is null for a player it does not apply to, such as hitter 201, and there
            // are then no keys to check.
            if (!m.value.find("readiness")->is_null())
                object(*m.value.find("readiness"), "readiness");
        }
        state(*v.find("state"));
        each(*v.find("card"), "card slot");
        odds_entries(*v.find("start_odds"));
        odds_entries(*v.find("bat_odds"));
    }

    void state(const json::Value& s) {
        object(s, "state");
        for (const json::Value& t : s.find("teams")->as_array()) {
            object(t, "team state");
            each(*t.find("lineup"), "lineup spot");
            object(*t.find("pitcher"), "pitcher now");
            each(*t.find("batting"), "batting line");
            each(*t.find("pitching"), "pitching line");
        }
        each(*s.find("plays"), "play");
        for (const json::Value& p : s.find("plays")->as_array())
            each(*p.find("moves"), "move");
        each(*s.find("subs"), "substitution");
        // The odds are null once the game is over, so both forms are accepted here; the tests that
        // need one form check it themselves.
        if (!s.find("odds")->is_null()) object(*s.find("odds"), "odds");
        odds_entries(*s.find("bench_odds"));
        odds_entries(*s.find("pen_odds"));
    }
};

struct Game {
    std::array<Side, 2> sides = gameday_test::varied_sides();

    // Calls play_live the given number of times, handing it the actions that the call before
    // returned; the first call gets an empty list. With Half and 9, the ninth call therefore
    // carries what the eighth gave back. An error is recorded as a test failure, and the step from
    // the last good call is returned, or an empty one if the first call failed.
    LiveStep step(RunMode mode, int times = 1) const {
        std::vector<Action> actions;
        LiveStep out;
        for (int i = 0; i < times; ++i) {
            auto s = play_live(31, 17, Stage::Regular, sides, kHome, actions, mode);
            if (!s) {
                ADD_FAILURE() << s.error();
                return out;
            }
            // The step is moved into out first and the actions are then copied from there, so the
            // returned step keeps its own list.
            out = std::move(*s);
            actions = out.actions;
        }
        return out;
    }

    GameDayView view(const LiveState& state, bool started) const {
        GameDayView v;
        v.game_id = 17;
        v.started = started;
        v.stage = Stage::Regular;
        // game_week(11) gives 2, the week that the expected opening text in written names.
        v.week = game_week(11);
        v.weekday = "Fri";
        v.user_side = kHome;
        v.teams[0] = TeamSheet{3, "Aldenmoor", "Owls", {"#112233", "#ffffff"}, 10, 4};
        // The quotes in the school's name make the writer escape them; the tests look for the
        // escaped form in the text and the plain form after parsing.
        v.teams[1] = TeamSheet{8, "Tarrow \"Bay\"", "Gulls", {"#0a0b0c", "#d0e0f0"}, 0, 0};
        // The sheets must exist before the next steps: at(201) below throws if side_sheets made no
        // entry for that player.
        v.players = side_sheets(sides);
        add_names(v.players, PlayerNames{201, "Lou", "Brandt", "Selby", "OR", 2029}, 2030);
        // A ready-made JSON value stands as the batting line, and the sheet must carry it through
        // unchanged as {"player_id":201,"war":0.7}.
        json::Value line = json::Object{};
        line.add("player_id", 201);
        line.add("war", 0.7);
        v.players.at(201).batting = line;
        v.state = state;
        // The starters, card and batting odds are filled in before the start alone. A started view
        // leaves these lists empty, and they must still be written, as [].
        if (!started) {
            // Side 1 is the user's, as the expected "user_side":1 shows. Its starter goes first in
            // the staff, followed by the bullpen in its own order.
            std::vector<Pitcher> staff = {sides[1].starter};
            staff.insert(staff.end(), sides[1].bullpen.begin(), sides[1].bullpen.end());
            add_starters(v, sides, staff);
            for (const LineupEntry& e : sides[1].lineup)
                v.card.push_back(CardSlot{e.hitter.id, e.position});
            add_bat_odds(v, sides);
        }
        return v;
    }
};

// Checks the start of the text byte for byte before parsing, since parsing would hide differences
// in spacing or escaping. It returns a value, so it uses EXPECT and not ASSERT; text that does not
// parse is reported and comes back as a default Value.
json::Value written(const GameDayView& view) {
    const std::string text = game_day_view_json(view);
    EXPECT_TRUE(text.starts_with(
        R"({"game_id":17,"started":)" + std::string(view.started ? "true" : "false") +
        R"(,"stage":"regular","week":2,"weekday":"Fri","user_side":1,"teams":[{"program_id":3,)"
        R"("school":"Aldenmoor","nickname":"Owls","colors":{"primary":"#112233",)"
        R"("secondary":"#ffffff"},"w":10,"l":4},{"program_id":8,"school":"Tarrow \"Bay\"",)"))
        << text.substr(0, 300);
    auto v = json::parse(text);
    EXPECT_TRUE(v) << v.error().text();
    return v ? *v : json::Value();
}

// The state comes from a single Pause step in which nothing has been played, so plays, moves and
// substitutions are left out of the kinds that must be met.
TEST(GameDayViewJson, a_pregame_view_has_every_key_in_its_place) {
    const Game game;
    const LiveStep first = game.step(RunMode::Pause);
    const json::Value v = written(game.view(first.state, false));

    KeyCheck check;
    check.view(v);
    for (const char* what :
         {"view", "team sheet", "player sheet", "readiness", "card slot", "odds entry", "odds",
          "state", "team state", "lineup spot", "pitcher now", "batting line", "pitching line"})
        EXPECT_GT(check.seen[what], 0) << what;

    EXPECT_EQ(json::write(*v.find("teams")->as_array()[1].find("colors")),
              R"({"primary":"#0a0b0c","secondary":"#d0e0f0"})");
    EXPECT_EQ(v.find("teams")->as_array()[1].find("school")->as_string(), "Tarrow \"Bay\"");
    const json::Value& state = *v.find("state");
    // Empty bases are written as three nulls, so a base keeps its index whether or not a runner is
    // on it.
    EXPECT_EQ(json::write(*state.find("bases")), "[null,null,null]");
    EXPECT_EQ(json::write(*state.find("plays")), "[]");
    EXPECT_EQ(json::write(*state.find("calls")), R"(["normal","walk"])");
    EXPECT_EQ(v.find("week")->as_int(), 2);
}

TEST(GameDayViewJson, player_sheets_are_keyed_by_id_with_nulls_where_they_do_not_apply) {
    const Game game;
    const json::Value v = written(game.view(game.step(RunMode::Pause).state, false));
    const json::Value& players = *v.find("players");

    // Player 201 is a hitter: condition has a number, while readiness, limit and pitching are
    // null. The expected text is parsed and written again so that both sides come from the same
    // writer, and member order still counts.
    const json::Value& named = *players.find("201");
    EXPECT_EQ(json::write(named),
              json::write(*json::parse(
                  R"({"name":"Lou Brandt","last":"Brandt","face_key":"201|Lou Brandt|Selby, OR",)"
                  R"("class":"FR","listed":"C","hand":"R","ratings":[47,60,42,55,38,51,64,46],)"
                  R"("ovr":[48,51,50,50,50,52,53,52,51],"condition":92,"readiness":null,)"
                  R"("limit":null,"batting":{"player_id":201,"war":0.7},"pitching":null})")))
        << json::write(named);

    // A reliever is the reverse: no condition, but a readiness object and a whole-number limit.
    // Batting is null because a line was given to 201 alone.
    const json::Value& reliever = *players.find("230");
    EXPECT_TRUE(reliever.find("condition")->is_null());
    EXPECT_EQ(reliever.find("readiness")->kind(), json::Kind::Object);
    EXPECT_TRUE(reliever.find("limit")->is_integer());
    EXPECT_TRUE(reliever.find("batting")->is_null());
}

TEST(GameDayViewJson, a_game_under_way_and_a_finished_game_have_every_key_in_its_place) {
    const Game game;
    // One KeyCheck serves both views, so a kind that turns up in just one of them, such as a
    // substitution, still counts as met.
    KeyCheck check;
    // Nine Half steps must leave the game unfinished with plays on record; the two ASSERTs stop
    // the test if a change in the game engine breaks that.
    const LiveStep middle = game.step(RunMode::Half, 9);
    ASSERT_FALSE(middle.state.over);
    ASSERT_FALSE(middle.state.plays.empty());
    const json::Value during = written(game.view(middle.state, true));
    check.view(during);

    const LiveStep last = game.step(RunMode::End);
    ASSERT_TRUE(last.state.over);
    const json::Value after = written(game.view(last.state, true));
    check.view(after);
    for (const char* what : {"play", "move", "substitution", "pitching line", "batting line"})
        EXPECT_GT(check.seen[what], 0) << what;

    for (const json::Value* v : {&during, &after})
        for (const char* empty : {"starters", "card", "start_odds", "bat_odds"})
            EXPECT_EQ(json::write(*v->find(empty)), "[]") << empty;

    // A pitching change has no position; a finished game offers nothing more.
    bool pitching_change = false;
    for (const json::Value& sub : after.find("state")->find("subs")->as_array())
        if (sub.find("kind")->as_string() == "pitcher") {
            pitching_change = true;
            EXPECT_TRUE(sub.find("position")->is_null());
        }
    // Without this flag the loop would pass on a game that had no pitching change at all.
    EXPECT_TRUE(pitching_change);
    const json::Value& over = *after.find("state");
    // What is no longer on offer takes two forms: the list of calls is empty, while advice and
    // odds are null.
    EXPECT_EQ(json::write(*over.find("calls")), "[]");
    EXPECT_TRUE(over.find("advice")->is_null());
    EXPECT_TRUE(over.find("odds")->is_null());
}

// EXPECT_EQ on doubles allows no tolerance, so the writer must print enough digits for the parser
// to arrive at the identical value. Rounding for display would fail here.
TEST(GameDayViewJson, numbers_read_back_as_the_same_doubles) {
    const Game game;
    const LiveStep middle = game.step(RunMode::Half, 9);
    const json::Value v = written(game.view(middle.state, true));
    const json::Value& state = *v.find("state");

    ASSERT_TRUE(middle.state.odds);
    const json::Value& odds = *state.find("odds");
    EXPECT_EQ(odds.find("reach")->as_double(), middle.state.odds->reach);
    EXPECT_EQ(odds.find("k")->as_double(), middle.state.odds->k);
    EXPECT_EQ(odds.find("hr")->as_double(), middle.state.odds->hr);
    for (std::size_t t = 0; t < 2; ++t) {
        const json::Value& team = state.find("teams")->as_array()[t];
        EXPECT_EQ(team.find("pitcher")->find("fatigue")->as_double(),
                  middle.state.teams[t].pitcher.fatigue);
        const auto& lines = team.find("batting")->as_array();
        // The sizes must agree before the loop, which uses one index for both the written lines
        // and the state's.
        ASSERT_EQ(lines.size(), middle.state.teams[t].batting.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find("fld")->as_double(), middle.state.teams[t].batting[i].fld);
    }
}

// A default LiveState is enough, as just the advice member is read. An action is written as its
// kind plus its own payload: an id for a pitcher, a word for a call.
TEST(GameDayViewJson, the_staffs_advice_is_written_as_an_action) {
    LiveState state;
    state.advice = act::Pitcher{412};
    EXPECT_EQ(json::write(*live_state_to_json(state).find("advice")),
              R"({"kind":"pitcher","id":412})");
    state.advice = act::Call{PlateCall::Bunt};
    EXPECT_EQ(json::write(*live_state_to_json(state).find("advice")),
              R"({"kind":"call","call":"bunt"})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
