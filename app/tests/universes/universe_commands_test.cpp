// The universe-library commands as the interface calls them.
#include <gtest/gtest.h>

#include "commands.hpp"
#include "lib/invoke.hpp"
#include "runner.hpp"
#include "support/temp_folder.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// The doubled backslashes leave \n as two characters, since this text is pasted into a JSON string
// and becomes real line ends only when the command is parsed. Eight programs are the fewest a
// universe may have.
const std::string kPrograms =
    "conference,school,nickname,city,state,lat,lon\\n"
    "AAA,One,N,C,ST,1,1\\nAAA,Two,N,C,ST,1,1\\nAAA,Three,N,C,ST,1,1\\nAAA,Four,N,C,ST,1,1\\n"
    "BBB,Five,N,C,ST,1,1\\nBBB,Six,N,C,ST,1,1\\nBBB,Seven,N,C,ST,1,1\\nBBB,Eight,N,C,ST,1,1\\n";

// Within namespace tp, testing means tp::testing, the home of the scratch-folder fixture.
class UniverseCommands : public testing::DataFolderTest {
  protected:
    std::string run(std::string_view line) { return run_script_line(line, invoker_); }

    // Declared before invoker_, whose initializer takes it; members are built in declaration
    // order.
    Session session_;
    Invoker invoker_{game_commands(), session_, 2};
};

TEST_F(UniverseCommands, ImportAnswersTheEntryOrTheProblem) {
    // A file may be given as an object or as a name and text pair, and both forms are mixed here.
    // The name argument is trimmed and wins over the "X" in universe.json.
    EXPECT_EQ(run(R"({"cmd":"import_universe","args":{"name":" Mine ","files":[)"
                  R"({"name":"programs.csv","text":")" +
                  kPrograms + R"("},["universe.json","{\"name\":\"X\"}"]]}})"),
              R"({"ok":{"id":"mine","name":"Mine","builtin":false,"programs":8,"conferences":2,)"
              R"("error":null}})");
    // The message speaks of programs.csv although the file was sent as p.csv: the name follows the
    // role the header gave it.
    EXPECT_EQ(run(R"({"cmd":"import_universe","args":{"name":"Bad","files":[)"
                  R"({"name":"p.csv","text":"conference,school\nAAA,One\n"}]}})"),
              R"({"err":"programs.csv, line 1: no \"nickname\" column"})");
    // The refused import has left no entry behind.
    EXPECT_EQ(run(R"({"cmd":"list_universes"})"),
              R"({"ok":[{"id":"builtin","name":"Fictional D1","builtin":true,"programs":310,)"
              R"("conferences":31,"error":null},{"id":"mine","name":"Mine","builtin":false,)"
              R"("programs":8,"conferences":2,"error":null}]})");
    EXPECT_TRUE(
        run(R"({"cmd":"universe_detail","args":{"id":"mine"}})")
            .starts_with(R"({"ok":{"name":"Mine","naming":{"playoff":"National Tournament")"));
    // Refusals and faults of these commands are never logged.
    EXPECT_FALSE(std::filesystem::exists(logs() / "app.log"));
}

TEST_F(UniverseCommands, SaveDetailAndDeleteRoundTrip) {
    const std::string detail = run(R"({"cmd":"universe_detail","args":{"id":"builtin"}})");
    ASSERT_TRUE(detail.starts_with(R"({"ok":{"name":"Fictional D1")"));
    // The built-in universe under a new name saves and reads back.
    std::string universe = detail.substr(6, detail.size() - 7);
    // The first match is the universe's own name, which the assertion above places at the start;
    // 12 is its length.
    universe.replace(universe.find("Fictional D1"), 12, "Copy League");
    EXPECT_EQ(run(R"({"cmd":"save_universe","args":{"universe":)" + universe + "}}"),
              R"({"ok":{"id":"copy-league","name":"Copy League","builtin":false,"programs":310,)"
              R"("conferences":31,"error":null}})");
    const std::string copy = run(R"({"cmd":"universe_detail","args":{"id":"copy-league"}})");
    // Compared from the naming key on, since the names before it differ on purpose.
    EXPECT_EQ(copy.substr(copy.find("\"naming\"")), detail.substr(detail.find("\"naming\"")));
    EXPECT_EQ(run(R"({"cmd":"delete_universe","args":{"id":"copy-league"}})"), R"({"ok":null})");
    EXPECT_EQ(run(R"({"cmd":"delete_universe","args":{"id":"builtin"}})"),
              R"({"err":"that universe isn't in the library"})");
}

TEST_F(UniverseCommands, ArgumentsAndAMissingDataFolder) {
    EXPECT_EQ(run(R"({"cmd":"save_universe","args":{}})"),
              R"({"err":"command save_universe missing required key universe"})");
    // A null naming is a type error, while the next call leaves the key out and gets as far as the
    // program count.
    EXPECT_EQ(run(R"({"cmd":"save_universe","args":{"universe":{"name":"X","naming":null,)"
                  R"("conferences":[],"programs":[]}}})"),
              R"({"err":"invalid args `universe` for command `save_universe`: invalid type: )"
              R"(null, expected struct Naming"})");
    EXPECT_EQ(run(R"({"cmd":"save_universe","args":{"universe":{"name":"X",)"
                  R"("conferences":[],"programs":[]}}})"),
              R"({"err":"0 programs; a universe needs 8 to 512"})");
    // With no data folder the library has no path, so even the built-in universe isn't listed.
    // TearDown clears the setting again, which does no harm.
    set_data_dir(std::nullopt);
    EXPECT_EQ(run(R"({"cmd":"list_universes"})"), R"({"err":"file error: unknown path"})");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
