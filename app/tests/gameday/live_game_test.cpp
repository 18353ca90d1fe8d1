// The managed game in the save: the pregame pick, opening and starting the
// game, moving it on, finishing it in one transaction, the managed mark, and
// a damaged live row, on the twelve-program league.
#include "gameday/live_game.hpp"

#include <gtest/gtest.h>

#include <string>

#include "store/action_json.hpp"
#include "support/fault_sweep.hpp"
#include "support/season_fixture.hpp"
#include "year/sim.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The whole suite works on one league built from this seed, so the waiting game, the staffs and
// the orders are the same from run to run.
constexpr std::uint64_t kSeed = 0x6a3e51c7ULL;
// The program the user takes in the fixture. The managed-mark test also uses this id to find a
// game that neither of its sides belongs to, so the two uses must agree.
constexpr std::int64_t kUser = 7;

using test::count_of;

// Gives the refusal text, or a fixed text when the call succeeded, so comparing it with an
// expected refusal fails readably instead of reading an error that isn't there. It also serves as
// the message on failed assertions.
template <class T>
std::string failure(const Result<T>& r) {
    return r ? std::string("(no error)") : r.error().text();
}

// ---- The pick argument -----------------------------------------------------

TEST(PregameArgument, reads_both_keys_or_neither_and_refuses_a_repeat) {
    // `order` is the number of slots expected, with 0 for no order at all, and `refusal` is read
    // just for the rows where `ok` is false.
    const struct {
        const char* text;
        bool ok;
        std::optional<std::int64_t> starter;
        std::size_t order;
        const char* refusal;
    } rows[] = {
        {R"({"starter":null,"order":null})", true, std::nullopt, 0, ""},
        {R"({})", true, std::nullopt, 0, ""},
        {R"({"starter":7})", true, 7, 0, ""},
        {R"({"order":[{"player_id":3,"position":"SS"}],"extra":1})", true, std::nullopt, 1, ""},
        {R"([12, null])", true, 12, 0, ""},
        {R"({"starter":1,"starter":2})", false, std::nullopt, 0, "duplicate field `starter`"},
        {R"({"order":[{"player_id":3,"position":"QB"}]})", false, std::nullopt, 0,
         "unknown position: QB"},
    };
    for (const auto& row : rows) {
        // Parsing must succeed even for the rows that end in a refusal. The repeated `starter`
        // therefore has to survive the parser and be caught by the decoder, which is the step
        // under test.
        auto value = json::parse(row.text);
        ASSERT_TRUE(value) << row.text;
        auto pick = json::decode<Pregame>(*value);
        if (row.ok) {
            ASSERT_TRUE(pick) << row.text << ": " << pick.error().message;
            EXPECT_EQ(pick->starter, row.starter) << row.text;
            // A missing order counts as 0, so this check doesn't tell a missing order from an
            // empty list.
            EXPECT_EQ(pick->order ? pick->order->size() : 0, row.order) << row.text;
        } else {
            ASSERT_FALSE(pick) << row.text;
            EXPECT_EQ(pick.error().message, row.refusal) << row.text;
        }
    }
    // An empty object is a valid pick with nothing chosen, but a bare null is not a pick. The test
    // asks just that the message names the expected struct, not for its full wording.
    auto null = json::parse("null");
    auto refused = json::decode<Pregame>(*null);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("struct Pregame"), std::string::npos);
}

// ---- The league with the user's next game waiting ----------------------------

class LiveGameTest : public ::testing::Test {
  protected:
    // Builds the league once and plays it up to the user's game, since each test can then start
    // from a copy. The result holds an optional id, so both layers are checked before `**next`
    // unwraps them; if the call succeeds but finds no game, the message reads "(no error)".
    static void SetUpTestSuite() {
        waiting_ = new Db(test::league_season_save(kSeed));
        test::set_user_program(*waiting_, kUser);
        auto next = play_to_next_game(*waiting_);
        ASSERT_TRUE(next && *next) << failure(next);
        game_id_ = **next;
    }
    static void TearDownTestSuite() {
        delete waiting_;
        waiting_ = nullptr;
    }

    // Each test gets its own copy, so a game started or a row damaged in one test can't reach the
    // next.
    void SetUp() override { db_ = test::copy_of(*waiting_); }

    // Reads the stored action list as raw text. There is no game id in the query because the tests
    // keep at most one live row.
    std::string stored_actions() {
        auto a = db_.one<std::string>("SELECT actions FROM live_games");
        EXPECT_TRUE(a) << failure(a);
        return a ? *a : "";
    }

    // Starts the game with no pick, leaving its live row in `db_`. It uses EXPECT because gtest's
    // fatal assertions can't be used in a function that returns a value; after a failure the test
    // goes on with an empty view.
    GameDayView start() {
        auto view = start_game(db_, Pregame{});
        EXPECT_TRUE(view) << failure(view);
        return view ? *view : GameDayView{};
    }

    static inline Db* waiting_ = nullptr;
    static inline std::int64_t game_id_ = 0;
    // The initialiser dereferences `waiting_`, so the suite setup must have run before a fixture
    // object is made, which is the order gtest keeps.
    Db db_ = test::copy_of(*waiting_);
};

TEST_F(LiveGameTest, game_day_shows_the_first_decision_and_writes_nothing) {
    // The full dump is compared again at the end, so a write to a dumped table would show even if
    // the view itself looked right.
    const auto before = test::dump_tables(db_);
    auto view = game_day(db_, Pregame{});
    ASSERT_TRUE(view) << failure(view);
    EXPECT_FALSE(view->started);
    EXPECT_EQ(view->game_id, game_id_);
    EXPECT_EQ(view->state.inning, 1);
    EXPECT_TRUE(view->state.top);
    EXPECT_EQ(view->state.outs, 0);
    EXPECT_TRUE(view->state.plays.empty());
    EXPECT_EQ(view->card.size(), 9u);
    EXPECT_FALSE(view->starters.empty());
    EXPECT_EQ(view->start_odds.size(), view->starters.size());
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(LiveGameTest, a_pick_shapes_only_the_users_side_and_bad_picks_are_refused) {
    auto plain = game_day(db_, Pregame{});
    ASSERT_TRUE(plain) << failure(plain);
    // `at` throws if the staff lists fewer than two starters, so a too-small league stops the test
    // here rather than reading past the end.
    const std::int64_t second = plain->starters.at(1);
    const std::int64_t a_hitter = plain->card.at(0).player_id;

    auto picked = game_day(db_, Pregame{second, std::nullopt});
    ASSERT_TRUE(picked) << failure(picked);
    EXPECT_EQ(picked->state.teams[picked->user_side].pitcher.id, second);
    // `1 - user_side` is the other team: side 0 gives 1 and side 1 gives 0. The opponent's whole
    // state must match the view without a pick, so choosing a starter can't disturb the other
    // side.
    EXPECT_EQ(picked->state.teams[1 - picked->user_side], plain->state.teams[1 - plain->user_side]);

    std::vector<Slot> twice;
    for (const CardSlot& s : plain->card)
        twice.push_back(Slot{s.player_id, s.position});
    // Slot 1 now repeats the hitter from slot 0, while the order keeps its length and positions,
    // so the repeat is the fault to be found.
    twice[1].player_id = a_hitter;
    std::vector<Slot> with_pitcher = twice;
    // Overwriting the same slot with a pitcher's id removes the repeat, which leaves the pitcher
    // as the reason for refusal.
    with_pitcher[1].player_id = second;

    const struct {
        const char* name;
        Pregame pick;
        const char* refusal;
    } rows[] = {
        {"a starter off the staff", Pregame{-5, std::nullopt}, "he isn't on your staff"},
        {"an empty order", Pregame{std::nullopt, std::vector<Slot>{}},
         "a lineup needs nine hitters"},
        {"a hitter twice", Pregame{std::nullopt, twice}, "a player can only bat once"},
        {"a pitcher in the order", Pregame{std::nullopt, with_pitcher}, "he isn't on your roster"},
    };
    // Both calls must refuse a pick with the same words. The rows share one save, so a live row
    // left by a refused start would be seen by the count.
    for (const auto& row : rows) {
        auto view = game_day(db_, row.pick);
        EXPECT_EQ(failure(view), row.refusal) << row.name;
        auto started = start_game(db_, row.pick);
        EXPECT_EQ(failure(started), row.refusal) << row.name;
        EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM live_games"), 0) << row.name;
    }
}

TEST_F(LiveGameTest, start_game_stores_both_sides_and_no_actions_once) {
    const GameDayView view = start();
    EXPECT_TRUE(view.started);
    // Once the game is started there is nothing left to pick, so the view carries neither starters
    // nor a card.
    EXPECT_TRUE(view.starters.empty());
    EXPECT_TRUE(view.card.empty());
    EXPECT_EQ(stored_actions(), "[]");
    EXPECT_EQ(
        count_of(db_, fmt::format("SELECT user_side FROM live_games WHERE game_id = {}", game_id_)),
        view.user_side);
    // Nothing else of the day is left to play.
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE home_runs IS NULL AND "
                                        "day <= (SELECT day FROM games WHERE id = {})",
                                        game_id_)),
              1);

    // The dump is taken after the first start, so it shows that both the refused second start and
    // the later view leave the running game as it was.
    const auto before = test::dump_tables(db_);
    EXPECT_EQ(failure(start_game(db_, Pregame{})), "the game is under way");
    // Once under way the pick means nothing, even one off the staff.
    auto shown = game_day(db_, Pregame{-5, std::nullopt});
    ASSERT_TRUE(shown) << failure(shown);
    EXPECT_EQ(shown->state, view.state);
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(LiveGameTest, actions_play_on_and_a_refused_one_is_not_kept) {
    const GameDayView first = start();
    // With no action and `Pause`, the stored game is replayed and shown without moving on, so the
    // state matches the one from the start and the list stays empty.
    auto paused = advance_live_game(db_, std::nullopt, RunMode::Pause);
    ASSERT_TRUE(paused) << failure(paused);
    EXPECT_EQ(paused->state, first.state);
    EXPECT_EQ(stored_actions(), "[]");

    const Action normal = act::Call{PlateCall::Normal};
    ASSERT_TRUE(advance_live_game(db_, normal, RunMode::Pause));
    auto two = advance_live_game(db_, normal, RunMode::Pause);
    ASSERT_TRUE(two) << failure(two);
    const std::string kept = stored_actions();
    // The exact text is checked because this is what a save holds. Renaming a key or a kind would
    // leave earlier live rows unreadable.
    EXPECT_EQ(kept, R"([{"kind":"call","call":"normal"},{"kind":"call","call":"normal"}])");

    // The refusal depends on which half the user is in; either way nothing is kept.
    const bool batting = two->state.top == (two->user_side == 0);
    // Side 0 bats in the top half. For user side 1 in the bottom, `top` is false and `user_side ==
    // 0` is false, so they are equal and the user is batting. The action is then chosen to belong
    // to the opposite role: a pitching change while batting, a pinch hitter while in the field.
    const Action wrong = batting ? Action{act::Pitcher{-1}} : Action{act::PinchHit{-1}};
    auto refused = advance_live_game(db_, wrong, RunMode::Pause);
    ASSERT_FALSE(refused);
    if (batting) {
        EXPECT_EQ(refused.error().text(), "your team is batting");
    }
    EXPECT_EQ(stored_actions(), kept);
}

TEST_F(LiveGameTest, sim_to_the_end_stores_the_result_and_drops_the_live_row_at_once) {
    start();
    // Playing out a half from the first pitch must stop short of the end, so the finish below
    // starts from a game partly played and stored.
    auto half = advance_live_game(db_, std::nullopt, RunMode::Half);
    ASSERT_TRUE(half) << failure(half);
    EXPECT_FALSE(half->state.over);

    auto end = advance_live_game(db_, std::nullopt, RunMode::End);
    ASSERT_TRUE(end) << failure(end);
    EXPECT_TRUE(end->state.over);
    EXPECT_TRUE(end->state.calls.empty());
    EXPECT_FALSE(end->state.advice);
    EXPECT_EQ(count_of(db_, "SELECT COUNT(*) FROM live_games"), 0);
    // The result goes to the same game row and the managed mark stays on, so a finished managed
    // game can still be told from a simulated one.
    EXPECT_EQ(count_of(db_, fmt::format("SELECT COUNT(*) FROM games WHERE id = {} AND managed = 1 "
                                        "AND home_runs IS NOT NULL AND plays IS NOT NULL",
                                        game_id_)),
              1);
    EXPECT_GT(count_of(db_, fmt::format("SELECT COUNT(*) FROM batting_lines WHERE game_id = {}",
                                        game_id_)),
              0);
    // The final's sheets carry the season so far, this game included.
    for (const LiveTeam& team : end->state.teams) {
        // The leadoff hitter must have batted and the first pitcher must have appeared, so both
        // totals are at least 1. They are lower bounds because earlier games count too.
        const json::Value* pa = end->players.at(team.lineup[0].id).batting.find("pa");
        ASSERT_TRUE(pa && pa->is_integer());
        EXPECT_GE(pa->as_int(), 1);
        const json::Value* g = end->players.at(team.pitching.front().id).pitching.find("g");
        ASSERT_TRUE(g && g->is_integer());
        EXPECT_GE(g->as_int(), 1);
    }

    // Either refusal is accepted, since both show that the finished game can't be moved on again.
    const std::string after = failure(advance_live_game(db_, std::nullopt, RunMode::End));
    EXPECT_TRUE(after == "no game today" || after == "the game hasn't started") << after;
}

// Starting, playing on and finishing write and answer in one transaction: a
// fault at any statement, the view's reads included, changes nothing.
TEST_F(LiveGameTest, a_fault_at_any_statement_of_game_day_is_all_or_nothing) {
    const auto starting = [](Db& db) { return start_game(db, Pregame{}); };
    // The lower bound guards against a sweep that passes because it reached hardly any statements.
    EXPECT_GT(test::sweep_faults(db_, starting, "start_game"), 20u);

    // A second start is refused while a game is live, so this start succeeds only if the sweep
    // left no live row behind.
    start();
    const auto to_the_end = [](Db& db) {
        return advance_live_game(db, std::nullopt, RunMode::End);
    };
    EXPECT_GT(test::sweep_faults(db_, to_the_end, "game_sim to the end"), 20u);
}

TEST_F(LiveGameTest, a_refused_pick_plays_none_of_the_day) {
    // Starting also settles the other games of the day, so a bad pick must be refused without
    // leaving any of their results behind. The dump would show them.
    const auto before = test::dump_tables(db_);
    auto started = start_game(db_, Pregame{-5, std::nullopt});
    EXPECT_EQ(failure(started), "he isn't on your staff");
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(LiveGameTest, a_failed_finish_leaves_the_game_live) {
    start();
    // The trigger makes the result write fail after the game has been played out. It is added
    // after `start()` so that it can't interfere with results stored while starting.
    ASSERT_TRUE(
        db_.exec("CREATE TRIGGER no_results BEFORE UPDATE OF home_runs ON games "
                 "BEGIN SELECT RAISE(ABORT, 'full disk'); END"));
    const auto before = test::dump_tables(db_);
    auto end = advance_live_game(db_, std::nullopt, RunMode::End);
    ASSERT_FALSE(end);
    EXPECT_NE(end.error().text().find("full disk"), std::string::npos) << end.error().text();
    // Equal dumps mean that the live row, its actions and the unplayed game row all survive, so
    // the user can try the finish again.
    EXPECT_EQ(test::dump_tables(db_), before);
}

TEST_F(LiveGameTest, an_unreadable_live_row_is_a_damaged_save_not_a_stop) {
    start();
    // The first two rows are broken JSON and fail when read. The third is well formed, so its
    // damage shows up when the action is replayed.
    const struct {
        const char* name;
        const char* sql;
    } rows[] = {
        {"torn actions", "UPDATE live_games SET actions = '[{\"kind\":'"},
        {"torn sides", "UPDATE live_games SET sides = '[1'"},
        {"an action the game never came to",
         "UPDATE live_games SET actions = '[{\"kind\":\"pitcher\",\"id\":-1}]'"},
    };
    for (const auto& row : rows) {
        // Each row damages a new copy of the started game, so the faults don't add up.
        Db db = test::copy_of(db_);
        ASSERT_TRUE(db.exec(row.sql)) << row.name;
        for (const RunMode until : {RunMode::Pause, RunMode::End}) {
            const std::string text = failure(advance_live_game(db, std::nullopt, until));
            // `rfind` with position 0 looks for the prefix at the very start of the text, so a
            // message that has it further in doesn't pass.
            EXPECT_EQ(text.rfind("save file is damaged: ", 0), 0u) << row.name << ": " << text;
        }
        EXPECT_EQ(failure(game_day(db, Pregame{})).rfind("save file is damaged: ", 0), 0u)
            << row.name;
    }
}

TEST_F(LiveGameTest, nothing_to_move_on_without_a_started_game) {
    EXPECT_EQ(failure(advance_live_game(db_, std::nullopt, RunMode::Pause)),
              "the game hasn't started");
    const auto row = load_game_row(db_);
    ASSERT_TRUE(row);
    // Taking the mark off turns the waiting game into an ordinary one. The refusal changes from
    // "the game hasn't started" to "no game today", and viewing or starting it is refused as well.
    ASSERT_TRUE(set_game_managed(db_, *row, game_id_, false));
    EXPECT_EQ(failure(advance_live_game(db_, std::nullopt, RunMode::Pause)), "no game today");
    EXPECT_EQ(failure(game_day(db_, Pregame{})), "no game today");
    EXPECT_EQ(failure(start_game(db_, Pregame{})), "no game today");
}

TEST_F(LiveGameTest, the_managed_mark_refusals) {
    const auto loaded = load_game_row(db_);
    ASSERT_TRUE(loaded);
    const GameRow row = *loaded;
    // Finds an unplayed game with the user on neither side, so ownership is the reason for its
    // refusal and not a stored result.
    auto theirs = db_.one<std::int64_t>(fmt::format(
        "SELECT id FROM games WHERE home_runs IS NULL AND home_id <> {0} AND away_id <> {0} "
        "LIMIT 1",
        kUser));
    ASSERT_TRUE(theirs);
    auto played = db_.one<std::int64_t>("SELECT id FROM games WHERE home_runs IS NOT NULL LIMIT 1");
    ASSERT_TRUE(played);
    GameRow no_program = row;
    // The program is cleared in this copy of the row alone; the save still has one. The check
    // therefore depends on the row passed in.
    no_program.user_program_id.reset();

    // The first row uses the user's own waiting game, so the missing program is what gets refused.
    // An id that matches no game gets the same answer as a game already played.
    const struct {
        const char* name;
        const GameRow* row;
        std::int64_t game;
        bool on;
        const char* refusal;
    } rows[] = {
        {"no program", &no_program, game_id_, true, "choose a program first"},
        {"a made-up id", &row, -1, true, "that game has been played"},
        {"a played game", &row, *played, false, "that game has been played"},
        {"another program's game", &row, *theirs, true, "that isn't your game"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(failure(set_game_managed(db_, *r.row, r.game, r.on)), r.refusal) << r.name;

    start();
    // A live game can't lose its mark, as its live row would then belong to an unmanaged game.
    // Setting the mark again changes nothing and is accepted.
    EXPECT_EQ(failure(set_game_managed(db_, row, game_id_, false)), "the game is under way");
    EXPECT_TRUE(set_game_managed(db_, row, game_id_, true));
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
