/*
 * Checks load_naming, which combines the JSON text in `game.naming` with a fallback chosen by
 * `game.universe`. Keys missing from the stored text come from the real-world names for one exact
 * universe and from default_naming() for other values or none. Text that does not parse as a
 * naming makes the load fail as a damaged save.
 */
#include <gtest/gtest.h>

#include "store/game_row.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::error_text;

// An empty optional is stored as NULL. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a
// function that returns a value.
Db save_with(std::optional<std::string> naming, std::optional<std::string> universe) {
    Db db = test::memory_save();
    test::insert_game_row(db, 1);
    auto r = db.execute("UPDATE game SET naming = ?1, universe = ?2", naming, universe);
    EXPECT_TRUE(r) << r.error().text();
    return db;
}

TEST(Naming, stored_naming_merges_with_the_real_world_only_for_its_universe) {
    // Only `series` is stored, so `gold_glove` shows which fallback was used.
    const std::string partial = R"({"series":"Big Show"})";
    struct Case {
        const char* name;
        std::optional<std::string> naming;
        std::optional<std::string> universe;
        std::string series;
        std::string gold_glove;
    };
    const std::string fielding = default_naming().gold_glove;
    // The universe must match as a whole: "Dire Divar 2028" differs in one digit and gets the
    // defaults.
    const Case cases[] = {
        {"real world, key missing", partial, "Dire Divar 2027", "Big Show", "Gold Glove"},
        {"other universe, key missing", partial, "Fictional D1", "Big Show", fielding},
        {"no universe", partial, std::nullopt, "Big Show", fielding},
        {"real world, nothing stored", std::nullopt, "Dire Divar 2027", "College World Series",
         "Gold Glove"},
        {"nothing at all", std::nullopt, std::nullopt, default_naming().series, fielding},
        {"other universe, nothing stored", std::nullopt, "Dire Divar 2028", default_naming().series,
         fielding},
    };
    for (const Case& c : cases) {
        Db db = save_with(c.naming, c.universe);
        auto naming = load_naming(db);
        ASSERT_TRUE(naming) << c.name << ": " << naming.error().text();
        EXPECT_EQ(naming->series, c.series) << c.name;
        EXPECT_EQ(naming->gold_glove, c.gold_glove) << c.name;
    }
}

TEST(Naming, stored_text_that_is_no_naming_is_a_damaged_save) {
    struct Case {
        const char* stored;
        const char* error;
    };
    // Columns count from 1 and name the last character read: the cut-off text is 10 characters
    // long, the key `trophy` closes at 22, and the 5 stands at 11.
    for (const Case& c : {
             Case{"{\"series\":",
                  "save file is damaged: syntax error while parsing value - unexpected end of "
                  "input; expected '[', '{', or a literal at line 1 column 10"},
             Case{R"({"series":"A","trophy":"B"})",
                  "save file is damaged: unknown field `trophy`, expected one of `playoff`, "
                  "`series`, `series_short`, `series_trip`, `finals`, `player_of_year`, "
                  "`pitcher_of_year`, `freshman_of_year`, `coach_of_year`, `all_american`, "
                  "`all_conference`, `gold_glove`, `silver_slugger` at line 1 column 22"},
             Case{R"({"series":5})",
                  "save file is damaged: invalid type: integer `5`, expected a string at line 1 "
                  "column 11"},
         }) {
        // Even in the universe that has real-world names to fall back on, bad text is an error and
        // is not replaced by them.
        Db db = save_with(std::string(c.stored), "Dire Divar 2027");
        auto naming = load_naming(db);
        EXPECT_EQ(error_text(naming), c.error) << c.stored;
        if (!naming) {
            EXPECT_EQ(naming.error().kind, ErrorKind::Damaged);
        }
    }
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
