// The position board and relisting: what the board shows, how a move and a
// move back leave `position_changes`, and every refusal in its order, each
// leaving the save exactly as it was.
#include "roster/positions.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ratings.hpp"
#include "support/fault_sweep.hpp"
#include "support/player_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::kUserProgram;

// The user's program rebuilt by hand: a catcher, a shortstop, a starter, a
// reliever and this year's signee.
struct Board {
    // The members are set up before the constructor body runs, so the ids stay zero until it adds
    // the players. A test builds its own Board, and its writes reach no other test.
    OpenSave save = test::user_save();
    std::int64_t catcher = 0;
    std::int64_t shortstop = 0;
    std::int64_t starter = 0;
    std::int64_t reliever = 0;
    std::int64_t signee = 0;

    // Emptying the user's program first makes the board exactly these five players, which the
    // tests count and index. Fields left out of an add_player call take the fixture's defaults.
    Board() {
        Db& db = save.conn;
        test::empty_roster(db, kUserProgram);
        // Ratings are stored in tenths of a point: the 610 here is the 61 that the board test
        // below passes to overall_rating.
        catcher =
            add_player(db, {.position = "C", .hitting = {610, 520, 480, 400, 700, 450, 300, 640}});
        shortstop =
            add_player(db, {.position = "SS", .hitting = {550, 500, 500, 650, 250, 620, 500, 600}});
        starter = add_player(db, {.position = "SP", .pitching = {700, 600, 550, 500, 450}});
        reliever = add_player(db, {.position = "RP"});
        // His class year equals the open year 2027, which makes him a signee: the board shows him,
        // but relisting him is refused until next season.
        signee = add_player(db, {.position = "2B", .hs_class = 2027});
    }

    Db& db() { return save.conn; }
    std::vector<BoardRow> board() {
        // The helpers here name 2027 themselves, while relist_player takes no year. The save's
        // open year must therefore stay 2027, or opening() and train() would miss the rows the
        // code works with.
        auto b = build_position_board(db(), kUserProgram, 2027);
        // An ASSERT needs a function returning void, so a failure is recorded here and an empty
        // board handed back.
        EXPECT_TRUE(b) << b.error().text();
        return b ? *b : std::vector<BoardRow>{};
    }
    // The answer refers into the caller's rows, so that vector must outlive it. An id that isn't
    // found fails the test and falls back to the first row, so rows must not be empty.
    const BoardRow& row(const std::vector<BoardRow>& rows, std::int64_t id) {
        for (const BoardRow& r : rows)
            if (r.id == id) return r;
        ADD_FAILURE() << "no row " << id;
        return rows.front();
    }
    // The position he opened this year at, or nullopt when position_changes has no row for him
    // this year. A query error also gives nullopt, but records a failure first.
    std::optional<std::string> opening(std::int64_t id) {
        auto r = db().maybe<std::string>(
            "SELECT from_position FROM position_changes WHERE player_id = ?1 AND year = 2027", id);
        EXPECT_TRUE(r) << r.error().text();
        return r ? *r : std::nullopt;
    }
    // Reads the stored text and not the board, so a test can check what was written apart from
    // what was answered.
    std::string listed(std::int64_t id) {
        return *db().one<std::string>("SELECT position FROM players WHERE id = ?1", id);
    }
    void train(std::int64_t id, std::int64_t year = 2027) {
        ASSERT_TRUE(db().execute(
            "INSERT INTO training (player_id, year, rating, gain) VALUES (?1, ?2, 'contact', 2)",
            id, year));
    }
};

TEST(PositionBoard, shows_each_player_at_every_position_of_his_group) {
    Board b;
    const auto rows = b.board();
    ASSERT_EQ(rows.size(), 5u);
    // Roster order: hitters C to DH, then SP and RP.
    EXPECT_EQ(rows[0].id, b.catcher);
    // The signee was added last yet comes before the shortstop: 2B precedes SS in position order,
    // so the order can't come from the ids.
    EXPECT_EQ(rows[1].id, b.signee);
    EXPECT_EQ(rows[2].id, b.shortstop);
    EXPECT_EQ(rows[3].id, b.starter);
    EXPECT_EQ(rows[4].id, b.reliever);

    const BoardRow& c = rows[0];
    const std::vector<std::int32_t> catcher_points = {61, 52, 48, 40, 70, 45, 30, 64};
    // Checked before the loop so that no index runs past the end. The loop casts 0 to 8 straight
    // to Position, which relies on the hitter positions being numbered first, C to DH.
    ASSERT_EQ(c.ovr_at.size(), 9u);
    for (int p = 0; p < kHitterPositionCount; ++p)
        EXPECT_EQ(c.ovr_at[static_cast<std::size_t>(p)],
                  overall_rating(static_cast<Position>(p), catcher_points))
            << p;
    EXPECT_EQ(c.listed, Position::C);
    EXPECT_EQ(c.original, Position::C);
    EXPECT_FALSE(c.trained);

    const BoardRow& sp = rows[3];
    // A pitcher has five ratings and two positions to be rated at, SP first and then RP.
    const std::vector<std::int32_t> starter_points = {70, 60, 55, 50, 45};
    EXPECT_EQ(sp.ovr_at, (std::vector<std::int32_t>{overall_rating(Position::SP, starter_points),
                                                    overall_rating(Position::RP, starter_points)}));
}

TEST(PositionBoard, marks_this_years_training_only) {
    Board b;
    b.train(b.shortstop);
    // Last year's training. It has to leave the starter unmarked on the 2027 board.
    b.train(b.starter, 2026);
    const auto rows = b.board();
    EXPECT_TRUE(b.row(rows, b.shortstop).trained);
    EXPECT_FALSE(b.row(rows, b.starter).trained);
}

TEST(PositionBoard, answers_rows_in_the_interfaces_key_order) {
    Board b;
    auto v = position_board_command(b.save);
    ASSERT_TRUE(v) << v.error().text();
    // This refers into v, so it must not be read once v is assigned again below.
    const auto& rows = v->as_array();
    ASSERT_EQ(rows.size(), 5u);
    // The reliever keeps the fixture's default ratings, hence 50 at both mound positions.
    // Comparing the whole text checks the order of the keys and that there are no others.
    EXPECT_EQ(json::write(rows[4]),
              "{\"id\":" + std::to_string(b.reliever) +
                  R"(,"name":"Sam Lane","class":"SO","potential":"B","listed":"RP",)"
                  R"("original":"RP","ovr_at":[50,50],"trained":false})");

    test::empty_roster(b.db(), kUserProgram);
    v = position_board_command(b.save);
    ASSERT_TRUE(v) << v.error().text();
    EXPECT_EQ(json::write(*v), "[]");
}

TEST(PositionBoard, needs_a_chosen_program_but_no_phase) {
    Board b;
    ASSERT_TRUE(b.db().execute("UPDATE game SET phase = 'recruiting'"));
    EXPECT_TRUE(position_board_command(b.save));
    ASSERT_TRUE(b.db().execute("UPDATE game SET user_program_id = NULL"));
    const auto v = position_board_command(b.save);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().text(), "choose a program first");
}

TEST(PositionBoard, an_opening_position_that_is_no_position_is_a_damaged_save) {
    Board b;
    // The shortstop's listed position stays valid, so the error can come only from the stored
    // opening position. A lower-case c is not read as C.
    ASSERT_TRUE(b.db().execute(
        "INSERT INTO position_changes (player_id, year, from_position) VALUES (?1, 2027, 'c')",
        b.shortstop));
    const auto v = position_board_command(b.save);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().text(), "save file is damaged: unknown position: c");
}

TEST(RelistPlayer, away_and_back_leaves_no_position_change) {
    Board b;
    struct Step {
        std::string_view to;
        std::optional<std::string> opening;
        Position original;
    };
    // The first move stores C as the opening position, the second keeps C and doesn't replace it
    // with 1B, and the return to C removes the row.
    const Step steps[] = {
        {"1B", "C", Position::C},
        {"2B", "C", Position::C},
        {"C", std::nullopt, Position::C},
    };
    for (const Step& s : steps) {
        auto rows = relist_player(b.db(), b.catcher, s.to);
        ASSERT_TRUE(rows) << s.to << ": " << rows.error().text();
        EXPECT_EQ(b.listed(b.catcher), s.to);
        EXPECT_EQ(b.opening(b.catcher), s.opening) << s.to;
        const BoardRow& c = b.row(*rows, b.catcher);
        EXPECT_EQ(position_text(c.listed), s.to);
        EXPECT_EQ(c.original, s.original);
    }
    // Counts the whole table, so a row left under another player or year would show too.
    EXPECT_EQ(*b.db().one<std::int64_t>("SELECT COUNT(*) FROM position_changes"), 0);
}

TEST(RelistPlayer, moves_within_the_group_and_answers_the_new_board) {
    Board b;
    struct Case {
        // A function and not an id, because the ids are known once a Board has been built.
        std::function<std::int64_t(const Board&)> who;
        std::string_view to;
        std::string_view from;
    };
    const Case cases[] = {
        {[](const Board& x) { return x.shortstop; }, "DH", "SS"},
        {[](const Board& x) { return x.starter; }, "RP", "SP"},
        {[](const Board& x) { return x.reliever; }, "SP", "RP"},
    };
    for (const Case& c : cases) {
        const std::int64_t id = c.who(b);
        auto rows = relist_player(b.db(), id, c.to);
        ASSERT_TRUE(rows) << c.to << ": " << rows.error().text();
        EXPECT_EQ(b.listed(id), c.to);
        EXPECT_EQ(b.opening(id), std::string(c.from));
        EXPECT_EQ(position_text(b.row(*rows, id).original), c.from);
    }
    // The board follows the roster's order after the moves: DH before the pitchers.
    const auto rows = b.board();
    // After the catcher and the signee at 2B, the old shortstop at DH is third, still ahead of
    // both pitchers.
    EXPECT_EQ(rows[2].id, b.shortstop);
    EXPECT_EQ(rows[2].listed, Position::DH);
}

TEST(RelistPlayer, to_his_own_position_writes_nothing) {
    Board b;
    // The dump is compared with one taken after the call, so a position_changes row from SS to SS
    // would be noticed.
    const auto before = test::dump_tables(b.db());
    auto rows = relist_player(b.db(), b.shortstop, "SS");
    ASSERT_TRUE(rows) << rows.error().text();
    EXPECT_EQ(rows->size(), 5u);
    EXPECT_EQ(test::dump_tables(b.db()), before);
}

TEST(RelistPlayer, refusals_come_in_order_and_change_nothing) {
    struct Case {
        std::string_view name;
        std::function<void(Board&)> setup;
        std::function<std::int64_t(const Board&)> who;
        std::string_view to;
        std::string_view expected;
    };
    // The lambda keeps a view and not a copy, so the SQL must outlive the case. The string
    // literals passed below do.
    const auto set = [](std::string_view sql) {
        return [sql](Board& b) { ASSERT_TRUE(b.db().exec(sql)); };
    };
    // An id that is on no roster. The phase and program cases use it to show that those checks
    // come before the player is looked up.
    const auto nobody = [](const Board&) { return std::int64_t{987654}; };
    const auto catcher = [](const Board& b) { return b.catcher; };
    const auto starter = [](const Board& b) { return b.starter; };
    const auto signee = [](const Board& b) { return b.signee; };
    const auto none = [](Board&) {};
    // Several cases break two rules at once to fix which refusal wins. The first has both a bad
    // position text and the wrong phase, and the text is reported; the signee sent to SP hears
    // about his arrival and not about the mound.
    const Case cases[] = {
        {"position texts are exact, before the phase",
         set("UPDATE game SET phase = 'regular_season'"), catcher, "c", "no such position"},
        {"no position at all", none, catcher, "P", "no such position"},
        {"outside the preseason, whoever it is", set("UPDATE game SET phase = 'roster_attrition'"),
         nobody, "C", "positions change in the preseason"},
        {"no program chosen", set("UPDATE game SET user_program_id = NULL"), nobody, "C",
         "choose a program first"},
        {"no such player", none, nobody, "C", "that player isn't on your roster"},
        {"another program's player",
         set("UPDATE players SET program_id = 9 WHERE program_id = 4 AND position = 'C' "
             "AND status = 'rostered'"),
         catcher, "1B", "that player isn't on your roster"},
        {"a departed player",
         set("UPDATE players SET status = 'departed' WHERE program_id = 4 AND position = 'C'"),
         catcher, "1B", "that player isn't on your roster"},
        {"a recruit",
         set("UPDATE players SET status = 'recruit' WHERE program_id = 4 AND position = 'C'"),
         catcher, "1B", "that player isn't on your roster"},
        {"an unsigned player",
         set("UPDATE players SET status = 'unsigned', program_id = NULL WHERE program_id = 4 "
             "AND position = 'C'"),
         catcher, "1B", "that player isn't on your roster"},
        {"this year's signee, even to the mound", none, signee, "SP", "signees arrive next season"},
        {"a stored position that is no position",
         set("UPDATE players SET position = 'X' WHERE program_id = 4 AND position = 'C'"), catcher,
         "1B", "save file is damaged: unknown position: X"},
        {"a pitcher to the field", none, starter, "C", "pitchers move between SP and RP"},
        {"a hitter to the mound", none, catcher, "RP", "hitters can't move to the mound"},
        {"a trained player", [](Board& b) { b.train(b.catcher); }, catcher, "1B",
         "he's already been trained at his position this preseason"},
        {"a trained player to his own position", [](Board& b) { b.train(b.catcher); }, catcher, "C",
         "he's already been trained at his position this preseason"},
    };
    for (const Case& c : cases) {
        Board b;
        c.setup(b);
        // Taken after the setup, so the comparison covers what relist_player did and not what the
        // case changed.
        const auto before = test::dump_tables(b.db());
        auto r = relist_player(b.db(), c.who(b), c.to);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text(), c.expected) << c.name;
        // A refusal must also close any transaction it opened, or the next write on this
        // connection would land inside it.
        EXPECT_FALSE(b.db().in_transaction()) << c.name;
        EXPECT_EQ(test::dump_tables(b.db()), before) << c.name;
    }
}

TEST(RelistPlayer, a_failure_at_any_statement_changes_nothing) {
    Board b;
    // Starting from 1B makes the swept move a move back, which has to remove the opening position
    // as well as change the listing.
    ASSERT_TRUE(relist_player(b.db(), b.catcher, "1B"));
    // Every statement of the second move, the board read back and the
    // commit included, until the move goes through.
    const auto catcher = b.catcher;
    const auto n =
        test::sweep_faults(b.db(), [&](Db& d) { return relist_player(d, catcher, "C"); }, "relist",
                           {.failed = [](Db&, const Error& e, std::uint64_t nth) {
                               EXPECT_TRUE(e.text().starts_with("database error: ")) << nth;
                           }});
    // Guards against a sweep that ends at once and so proves nothing.
    EXPECT_GT(n, 2u);
    // Succeeds whether or not the sweep left him at C, since a move to his own position is
    // accepted and writes nothing.
    ASSERT_TRUE(relist_player(b.db(), b.catcher, "C"));
    EXPECT_EQ(b.listed(b.catcher), "C");
    EXPECT_EQ(b.opening(b.catcher), std::nullopt);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
