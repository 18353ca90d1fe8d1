// The universe folder loader, the library and its commands, on a scratch
// data folder.
#include "universes/universes.hpp"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "engine/universe/universe_files.hpp"
#include "store/universe_json.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

// Two conferences of four make eight programs, the fewest allowed, so dropping a single one makes
// the universe invalid.
const std::string kPrograms =
    "conference,school,nickname,city,state,lat,lon\n"
    "AAA,One,N,C,ST,1,1\nAAA,Two,N,C,ST,1,1\nAAA,Three,N,C,ST,1,1\nAAA,Four,N,C,ST,1,1\n"
    "BBB,Five,N,C,ST,1,1\nBBB,Six,N,C,ST,1,1\nBBB,Seven,N,C,ST,1,1\nBBB,Eight,N,C,ST,1,1\n";

// Gives each test a scratch root and the path of a library inside it. Tests either lay files out
// by hand with write, which can produce broken folders, or go through the library's own functions.
class Library : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / fmt::format("tp-universes-{}", rd());
        fs::create_directories(root_);
        // Only the path is worked out; the folder itself isn't created, and the test of a missing
        // library relies on that.
        library_ = universes_folder(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const fs::path& path, std::string_view text) {
        // Creates the library folder too when it is the first thing written there.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path folder(std::string_view id) { return library_ / std::string(id); }
    // Parsed from text alone, so nothing reaches the disk. A failure is recorded and an empty
    // universe returned, which lets the calling test go on.
    Universe sample(std::string name) {
        auto u = read_universe_files(name, kPrograms, std::nullopt);
        if (!u) {
            ADD_FAILURE() << display_problem(u.error());
            return {};
        }
        return *u;
    }
    // Keeps the order of the listing, so tests can check sorting as well as content.
    std::vector<std::string> listed_names() {
        std::vector<std::string> out;
        const auto entries = scan_library(library_);
        for (const auto& e : *entries)
            out.push_back(e.name);
        return out;
    }
    std::string error_text(const Error& e) { return e.text(); }

    fs::path root_;
    fs::path library_;
};

TEST_F(Library, FolderWithOnlyProgramsIsNamedAfterTheFolder) {
    write(folder("mine") / "programs.csv", kPrograms);
    auto u = read_universe(folder("mine"));
    ASSERT_TRUE(u) << u.error();
    EXPECT_EQ(u->name, "mine");
    EXPECT_EQ(u->naming, default_naming());
    ASSERT_EQ(u->conferences.size(), 2u);
    // Without a conferences.csv the abbreviation serves as the full name too.
    EXPECT_EQ(u->conferences[1], (Conference{"BBB", "BBB"}));
}

// The display name is worked out apart from loading: a folder that fails to load still shows the
// name in its universe.json, and falls back to the folder name if that file is absent or can't be
// parsed. A name that is present but empty is shown as empty.
TEST_F(Library, LoaderFailuresReadAsTheUserSeesThem) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string display;
        std::string error;  // empty: loads
    };
    // One character over the limit of 100.
    const std::string naming101(101, 'x');
    const std::vector<Case> cases = {
        {"no programs", {{"universe.json", R"({"name":"X"})"}}, "X", "no programs.csv"},
        {"programs not UTF-8", {{"programs.csv", kPrograms + "\xFF\n"}}, "f", "no programs.csv"},
        {"conferences not UTF-8 is ignored",
         {{"programs.csv", kPrograms}, {"conferences.csv", "abbrev,name\n\xFF,x\n"}},
         "f",
         ""},
        {"bad conferences row",
         {{"programs.csv", kPrograms}, {"conferences.csv", "abbrev,name\nAAA,A\nBBB,B\n,\n"}},
         "f",
         "conferences.csv, line 4: every conference needs an abbreviation and a name"},
        {"json syntax fault",
         {{"programs.csv", kPrograms}, {"universe.json", "{\"name\": \"X\",\n}"}},
         "f",
         "universe.json: "},
        {"empty name",
         {{"programs.csv", kPrograms}, {"universe.json", R"({"name":""})"}},
         "",
         "the universe needs a name"},
        {"long naming checked after it is applied",
         {{"programs.csv", kPrograms},
          {"universe.json", R"({"name":"X","naming":{"finals":")" + naming101 + "\"}}"}},
         "X",
         "naming.finals needs 1–100 characters without control characters"},
    };
    for (const Case& c : cases) {
        // Starts from an empty folder, or a file from the case before could hide a missing one.
        fs::remove_all(folder("f"));
        fs::create_directories(folder("f"));
        for (const auto& [file, text] : c.files)
            write(folder("f") / file, text);
        EXPECT_EQ(universe_display_name(folder("f")), c.display) << c.name;
        auto u = read_universe(folder("f"));
        if (c.error.empty()) {
            EXPECT_TRUE(u) << c.name << ": " << u.error();
        } else {
            ASSERT_FALSE(u) << c.name;
            // A prefix is enough here, because the syntax fault lists only the file name of its
            // message.
            EXPECT_TRUE(u.error().starts_with(c.error)) << c.name << ": " << u.error();
        }
    }
    // The reader's own position follows the file name.
    write(folder("f") / "universe.json", "{\"name\": \"X\",\n}");
    EXPECT_TRUE(read_universe(folder("f")).error().ends_with(" at line 2 column 1"));
}

TEST_F(Library, FilesThatAreNoRegularFilesAreTheirUniversesProblemNotAHang) {
    struct Case {
        std::string id;
        std::string error;
    };
    // A pipe nobody writes to, a device that never ends, and a file larger
    // than any import.
    fs::create_directories(folder("pipe"));
    // Opening a pipe for reading blocks until somebody opens it for writing, so the loader has to
    // look at the file type before it opens the file.
    ASSERT_EQ(::mkfifo((folder("pipe") / "programs.csv").c_str(), 0600), 0);
    fs::create_directories(folder("zero"));
    // Reached through a link, so the check must judge the target rather than the link.
    fs::create_symlink("/dev/zero", folder("zero") / "programs.csv");
    write(folder("json-pipe") / "programs.csv", kPrograms);
    ASSERT_EQ(::mkfifo((folder("json-pipe") / "universe.json").c_str(), 0600), 0);
    write(folder("huge") / "programs.csv", kPrograms);
    // Growing the file pads it with zero bytes to one byte over the limit.
    fs::resize_file(folder("huge") / "programs.csv", kImportFileLimit + 1);
    write(folder("fine") / "programs.csv", kPrograms);
    const Case cases[] = {
        {"fine", ""},
        {"huge", "no programs.csv"},
        {"json-pipe", "universe.json is not a regular file"},
        {"pipe", "no programs.csv"},
        {"zero", "no programs.csv"},
    };

    // Listed on a thread of its own, so a hang fails the test instead of
    // stopping it.
    auto listed = std::make_shared<std::promise<Result<std::vector<UniverseEntry>>>>();
    auto answer = listed->get_future();
    std::thread([listed, library = library_] {
        listed->set_value(scan_library(library));
    }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "listing the library hangs";
        // Ends the process at once, without destructors or TearDown, as the stuck thread can't be
        // joined and might still be using the files.
        std::_Exit(1);
    }
    auto entries = answer.get();
    ASSERT_TRUE(entries) << error_text(entries.error());
    // The extra entry is the built-in universe.
    ASSERT_EQ(entries->size(), std::size(cases) + 1);
    for (const Case& c : cases) {
        auto e = std::find_if(entries->begin(), entries->end(),
                              [&](const UniverseEntry& e) { return e.id == c.id; });
        ASSERT_NE(e, entries->end()) << c.id;
        // None of these folders yields a name from a universe.json, so each is listed under its
        // folder name.
        EXPECT_EQ(e->name, c.id);
        EXPECT_EQ(e->error.value_or(""), c.error) << c.id;
    }
}

// The file sets only series_short, yet both award names are filled in while playoff keeps its
// default. The second half shows that this works field by field: a gold_glove of its own stays,
// and silver_slugger is still supplied.
TEST_F(Library, RealWorldLeagueGetsItsAwardNamesUnlessItSetsItsOwn) {
    write(folder("f") / "programs.csv", kPrograms);
    write(folder("f") / "universe.json",
          R"({"name":"Dire Divar 2027","naming":{"series_short":"CWS"}})");
    auto u = read_universe(folder("f"));
    ASSERT_TRUE(u) << u.error();
    EXPECT_EQ(u->naming.gold_glove, "Gold Glove");
    EXPECT_EQ(u->naming.silver_slugger, "Silver Slugger");
    EXPECT_EQ(u->naming.playoff, "National Tournament");
    write(folder("f") / "universe.json",
          R"({"name":"Dire Divar 2027","naming":{"gold_glove":"Leather"}})");
    u = read_universe(folder("f"));
    EXPECT_EQ(u->naming.gold_glove, "Leather");
    EXPECT_EQ(u->naming.silver_slugger, "Silver Slugger");
}

TEST_F(Library, MissingOrEmptyLibraryListsTheBuiltinOnlyAndIsNotCreated) {
    auto entries = scan_library(library_);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    // The fields are id, name, built-in flag, programs, conferences and error, in that order.
    EXPECT_EQ((*entries)[0],
              (UniverseEntry{"builtin", "Fictional D1", true, 310, 31, std::nullopt}));
    EXPECT_FALSE(fs::exists(library_));
    EXPECT_EQ(json::write(universe_entry_json((*entries)[0])),
              R"({"id":"builtin","name":"Fictional D1","builtin":true,"programs":310,)"
              R"("conferences":31,"error":null})");
}

TEST_F(Library, ListingSkipsWhatIsNoUniverseAndSortsByName) {
    ASSERT_TRUE(write_universe(library_, sample("beta")));
    ASSERT_TRUE(write_universe(library_, sample("Alpha")));
    // Same name in another case: refused by the write, so place it by hand.
    write(folder("alpha-x") / "programs.csv", kPrograms);
    write(folder("alpha-x") / "universe.json", R"({"name":"alpha"})");
    // Capitals and a space can't occur in a folder name the library makes, so this folder is
    // passed over, as are the one that isn't UTF-8 and the loose file.
    write(folder("My League") / "programs.csv", kPrograms);
    write(library_ / std::string("bad\xFFname") / "programs.csv", kPrograms);
    write(library_ / "loose-file", "x");
    write(folder("aaa") / "universe.json", R"({"name":"Zed"})");  // broken: no programs
    const auto entries = *scan_library(library_);
    // The built-in universe, alpha, alpha-x, beta and the broken aaa, which is listed with its
    // error rather than dropped.
    ASSERT_EQ(entries.size(), 5u);
    // Alpha and alpha sort equal and keep the order the folder was listed in.
    auto names = listed_names();
    // Sorting just those two by bytes puts "Alpha" first, so the comparison doesn't depend on the
    // order the disk returned them in.
    std::sort(names.begin() + 1, names.begin() + 3);
    EXPECT_EQ(names, (std::vector<std::string>{"Fictional D1", "Alpha", "alpha", "beta", "Zed"}));
    // Its folder name would sort first; it comes last because the listing goes by the name "Zed".
    EXPECT_EQ(entries[4], (UniverseEntry{"aaa", "Zed", false, 0, 0, "no programs.csv"}));
    const auto& alpha = entries[1].id == "alpha" ? entries[1] : entries[2];
    EXPECT_EQ(alpha, (UniverseEntry{"alpha", "Alpha", false, 8, 2, std::nullopt}));
}

TEST_F(Library, BuiltinStaysFirstWhateverTheNames) {
    // This name sorts ahead of "Fictional D1", so plain sorting would put it first.
    ASSERT_TRUE(write_universe(library_, sample("Aardvark League")));
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Fictional D1", "Aardvark League"}));
}

TEST_F(Library, FolderNamesFollowTheRule) {
    // ASCII letters are lowered and each run of other characters becomes one hyphen, with none
    // left at either end. É isn't ASCII and counts as such a run, so "Élan 2" gives lan-2. With no
    // letter or digit left there is no name.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"  Big  East!  ", "big-east"}, {"Élan 2", "lan-2"},    {"!!! ---", std::nullopt},
        {"Big_12", "big-12"},           {"ABC-def", "abc-def"}, {"a..b/c", "a-b-c"}};
    for (const auto& [text, name] : cases)
        EXPECT_EQ(folder_name(text), name) << text;
}

TEST_F(Library, WritesRefuseTakenNamesAndFindFreeFolders) {
    struct Case {
        std::string name;
        std::string expected;  // the folder, or the refusal
    };
    // Takes both the folder big-12 and the name Other, although it has no programs and can't load.
    write(folder("big-12") / "universe.json", R"({"name":"Other"})");
    ASSERT_TRUE(write_universe(library_, sample("Taken")));
    // The order matters, since each accepted case stays in the library: "Big 12" takes big-12-2
    // and so "Big-12" gets big-12-3. "Builtin" moves to builtin-2 because the plain id belongs to
    // the built-in universe.
    const std::vector<Case> cases = {
        {"Fictional D1", "a universe named \"Fictional D1\" already exists"},
        {"FICTIONAL d1", "a universe named \"FICTIONAL d1\" already exists"},
        {"taken", "a universe named \"taken\" already exists"},
        {"OTHER", "a universe named \"OTHER\" already exists"},  // broken folders count
        {"Big 12", "big-12-2"},
        {"Big-12", "big-12-3"},
        {"Builtin", "builtin-2"},
        {"Élan", "lan"},
        {"éLAN", "lan-2"},  // differs beyond ASCII only: not the same name
        {"!!!", "the universe name needs a letter or number"},
    };
    for (const Case& c : cases) {
        auto entry = write_universe(library_, sample(c.name));
        EXPECT_EQ(entry ? entry->id : error_text(entry.error()), c.expected) << c.name;
    }
    // Written folders hold the three files and read back equal.
    auto back = read_universe(folder("big-12-2"));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, sample("Big 12"));
    // Validation comes before the name rules.
    Universe bad = sample("!!!");
    // Now the universe breaks two rules, too few programs and a name without letters, and the
    // count must be the one reported.
    bad.programs.pop_back();
    EXPECT_EQ(error_text(write_universe(library_, bad).error()),
              "7 programs; a universe needs 8 to 512");
}

TEST_F(Library, WritesOfOneNameAtOnceGiveOneUniverse) {
    constexpr int kWriters = 8;
    // Filled with an error none of the checks below accept, so a writer that never ran can't pass
    // as a refusal.
    std::vector<Result<UniverseEntry>> written(kWriters, std::unexpected(Error::fixed("not run")));
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            // Each thread writes only its own slot and the vector never grows, so no lock is
            // needed around it.
            written[static_cast<std::size_t>(i)] = save_universe(library_, sample("Same Name"));
        });
    for (std::thread& t : writers)
        t.join();
    int saved = 0;
    for (const auto& w : written) {
        if (w) {
            ++saved;
            EXPECT_EQ(w->id, "same-name");
        } else {
            EXPECT_EQ(error_text(w.error()), "a universe named \"Same Name\" already exists");
        }
    }
    EXPECT_EQ(saved, 1);
    // The iterator also returns hidden entries, so a temporary folder left by a losing writer
    // would be counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(library_), fs::directory_iterator()), 1);
}

TEST_F(Library, StartUpRemovesTheHiddenFoldersOfInterruptedWrites) {
    ASSERT_TRUE(write_universe(library_, sample("Kept")));
    // The names that go are a dot, a name, .tmp- or .del-, then two numbers. ".kept.tmp-notes" has
    // no numbers and stays, and ".tmp-1-2" stays as a plain file.
    write(library_ / ".kept.tmp-4242-0" / "universe.json", "{}");
    write(library_ / ".old.del-4242-3" / "programs.csv", kPrograms);
    // Not of our making: left alone.
    write(library_ / ".notes" / "todo.txt", "x");
    write(library_ / ".kept.tmp-notes" / "todo.txt", "x");
    write(library_ / ".tmp-1-2", "a file, not a folder");
    remove_library_leftovers(library_);
    // A set, because a directory is listed in no fixed order.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(library_))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".kept.tmp-notes", ".notes", ".tmp-1-2", "kept"}));
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Fictional D1", "Kept"}));
}

TEST_F(Library, FailedWriteLeavesNoFolderBehind) {
    Universe big = sample("Big");
    // 408 programs stay within the 512 allowed, so validation passes, while their rows need well
    // over the 4096 bytes permitted below.
    for (int i = 0; i < 400; ++i) {
        big.programs.push_back(big.programs[0]);
        big.programs.back().school = fmt::format("School number {}", i);
    }
    ASSERT_TRUE(scan_library(library_));
    // The check for an empty library further down needs the folder to exist.
    fs::create_directories(library_);
    // A file-size limit makes programs.csv, the last and largest file, fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, as a process may raise that again up to the hard one.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    auto entry = write_universe(library_, big);
    // Restored before any assertion, since a failing ASSERT returns from the test and would leave
    // later writes limited.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_FALSE(entry);
    EXPECT_TRUE(error_text(entry.error()).starts_with("file error: "));
    EXPECT_TRUE(fs::is_empty(library_));
    // The same universe goes in once the limit is lifted, so the failed attempt left neither its
    // name nor its folder taken.
    ASSERT_TRUE(write_universe(library_, big));
    EXPECT_EQ(std::distance(fs::directory_iterator(library_), fs::directory_iterator()), 1);
}

TEST_F(Library, IdsOutsideFolderNameFormNeverReachTheDisk) {
    ASSERT_TRUE(write_universe(library_, sample("Safe")));
    write(root_ / "outside" / "programs.csv", kPrograms);
    // Some of these would step out of the library, and others differ from the form folder_name
    // produces. "Safe" is refused although the folder safe exists: ids aren't lowered to find a
    // match.
    const std::vector<std::string> ids = {"builtin", "Safe",   "../outside", "..",  "a/b",
                                          "safe/..", "big 12", "",           "x\\y"};
    // Reports success, so an error can only come from the check of the id.
    auto opener = [](const fs::path&) -> Result<void> { return {}; };
    for (const std::string& id : ids) {
        EXPECT_EQ(error_text(delete_universe(library_, id).error()),
                  "that universe isn't in the library")
            << id;
        // The built-in universe can't be deleted, but its details and its files may be asked for.
        if (id != "builtin") {
            EXPECT_EQ(error_text(universe_detail(library_, id).error()),
                      "that universe isn't in the library")
                << id;
            EXPECT_EQ(error_text(show_universe_files(library_, id, opener).error()),
                      "that universe isn't in the library")
                << id;
        }
    }
    EXPECT_TRUE(fs::exists(root_ / "outside" / "programs.csv"));
    EXPECT_TRUE(fs::exists(folder("safe")));
}

TEST_F(Library, DeleteRemovesOnlyPlainUniverseFolders) {
    ASSERT_TRUE(write_universe(library_, sample("Keep")));
    write(folder("keep") / "programs.csv~", "backup");
    EXPECT_EQ(error_text(delete_universe(library_, "keep").error()),
              "that folder holds other files; remove it by hand");
    // The three files of a universe plus the backup: the refusal comes before anything is removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder("keep")), fs::directory_iterator()), 4);
    fs::remove(folder("keep") / "programs.csv~");
    // An empty subfolder blocks the deletion just as a stray file does, even with a name that
    // starts like a known one.
    fs::create_directories(folder("keep") / "conferences.csv.d");
    EXPECT_FALSE(delete_universe(library_, "keep"));
    fs::remove(folder("keep") / "conferences.csv.d");
    EXPECT_TRUE(delete_universe(library_, "keep"));
    EXPECT_FALSE(fs::exists(folder("keep")));
    // A partial folder goes too; a missing one is a file error.
    write(folder("part") / "universe.json", "{}");
    EXPECT_TRUE(delete_universe(library_, "part"));
    // The id has a valid form, so the disk is consulted and the answer differs from that for a
    // malformed id.
    EXPECT_TRUE(error_text(delete_universe(library_, "gone").error()).starts_with("file error: "));
}

TEST_F(Library, ShowOpensTheLibraryForTheBuiltinAndCreatesIt) {
    std::vector<fs::path> shown;
    // Records the path instead of opening a window, so the test can see what would have been
    // shown.
    auto opener = [&](const fs::path& p) -> Result<void> {
        shown.push_back(p);
        return {};
    };
    ASSERT_TRUE(show_universe_files(library_, "builtin", opener));
    // The built-in universe has no folder of its own, so the library is shown, and it has to exist
    // for that.
    EXPECT_TRUE(fs::is_directory(library_));
    ASSERT_TRUE(write_universe(library_, sample("Shown")));
    ASSERT_TRUE(show_universe_files(library_, "shown", opener));
    EXPECT_EQ(shown, (std::vector<fs::path>{library_, folder("shown")}));
    EXPECT_EQ(error_text(show_universe_files(library_, "missing", opener).error()),
              "that universe isn't in the library");
    // A failure of the opener is passed on to the caller unchanged.
    auto failing = [](const fs::path&) -> Result<void> {
        return std::unexpected(Error::file("no opener"));
    };
    EXPECT_EQ(error_text(show_universe_files(library_, "builtin", failing).error()),
              "file error: no opener");
}

TEST_F(Library, DetailAnswersBuiltinAndLibraryUniverses) {
    auto builtin = universe_detail(library_, "builtin");
    ASSERT_TRUE(builtin);
    EXPECT_EQ(builtin->find("programs")->as_array().size(), 310u);
    // A folder that can't be loaded answers with the loader's message, not as an unknown universe.
    write(folder("broken") / "programs.csv", "conference,school\n");
    EXPECT_EQ(error_text(universe_detail(library_, "broken").error()),
              "programs.csv, line 1: no \"nickname\" column");
}

TEST_F(Library, ImportClassifiesFilesAndAnswersTheFirstProblem) {
    const std::string confs = "abbrev,name\nAAA,First\nBBB,Second\n";
    const std::string meta = R"({"name":"Ignored","naming":{"finals":"The Finals"}})";
    struct Case {
        std::string name;
        std::string universe_name;
        std::vector<ImportFile> files;
        std::string expected;  // the new id, or the refusal
    };
    // The cases share one library and run in order: the last is refused because the one before it
    // created "imported".
    const std::vector<Case> cases = {
        {"blank name", "  \t", {{"programs.csv", kPrograms}}, "name the universe"},
        {"no programs file",
         "X",
         {{"c.csv", confs}},
         "no programs file: it needs school and conference columns"},
        {"unknown header",
         "X",
         {{"universe.json.bak", meta}},
         "universe.json.bak: no header row naming school and conference, or abbrev and name"},
        {"empty file",
         "X",
         {{"empty.csv", ""}},
         "empty.csv: no header row naming school and conference, or abbrev and name"},
        {"two programs files",
         "X",
         {{"a.csv", kPrograms}, {"b.csv", kPrograms}},
         "pick one programs file and at most one conferences file"},
        {"two metas",
         "X",
         {{"universe.json", meta}, {"UNIVERSE.JSON", meta}},
         "pick at most one universe.json"},
        {"bad meta", "X", {{"Universe.Json", "{"}}, "universe.json: "},
        {"bad row",
         "X",
         {{"p.csv", kPrograms + "CCC,Nine,N,C,ST,x,1\n"}},
         "programs.csv, line 10: latitude \"x\" isn't a number"},
        {"unknown conference",
         "X",
         {{"p.csv", kPrograms}, {"c.csv", "abbrev,name\nAAA,A\n"}},
         "Five is in BBB, which isn't a conference"},
        {"all four column names make a programs file",
         "  Mixed  ",
         {{"p.csv", "abbrev,name,school,conference,nickname,city,state,lat,lon\n" +
                        [] {
                            // Eight programs in conference AAA, the fewest a universe may have; x
                            // and y fill the two columns a programs file doesn't use.
                            std::string rows;
                            for (int i = 0; i < 8; ++i)
                                rows += fmt::format("x,y,S{},AAA,N,C,ST,1,1\n", i);
                            return rows;
                        }()}},
         "mixed"},
        {"good",
         " Imported ",
         {{"p.csv", kPrograms}, {"c.csv", confs}, {"universe.json", meta}},
         "imported"},
        {"same name again",
         "imported",
         {{"p.csv", kPrograms}},
         "a universe named \"imported\" already exists"},
    };
    for (const Case& c : cases) {
        auto entry = import_universe(library_, c.universe_name, c.files);
        const std::string got = entry ? entry->id : error_text(entry.error());
        EXPECT_TRUE(got.starts_with(c.expected)) << c.name << ": " << got;
    }
    auto u = read_universe(folder("imported"));
    ASSERT_TRUE(u) << u.error();
    // The name typed for the import replaces "Ignored" from universe.json, while the naming in
    // that file is kept.
    EXPECT_EQ(u->name, "Imported");
    EXPECT_EQ(u->naming.finals, "The Finals");
    EXPECT_EQ(u->conferences[0], (Conference{"AAA", "First"}));
}

TEST_F(Library, ImportTakesFilesUpToFourMebibytes) {
    std::string text = kPrograms;
    // Pads with blank lines to exactly the limit. They are skipped in reading, so the count stays
    // at eight programs.
    text.resize(kImportFileLimit, '\n');
    auto entry = import_universe(library_, "Max", {{"p.csv", text}});
    ASSERT_TRUE(entry) << error_text(entry.error());
    EXPECT_EQ(entry->programs, 8u);
    // One byte more is refused, under the name the file was sent with.
    text.push_back('\n');
    EXPECT_EQ(error_text(import_universe(library_, "Over", {{"p.csv", text}}).error()),
              "p.csv is too large");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
