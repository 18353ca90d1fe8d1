// Save files: the id rule, creating (checks, tiers, the stale log), opening
// (the repairs and keeping the open save on failure), listing and deleting.
#include "year/saves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "store/game_row.hpp"
#include "store/rules.hpp"
#include "support/league_fixture.hpp"
#include "support/temp_folder.hpp"
#include "support/world_fixture.hpp"
#include "universes/tier_ladder.hpp"
#include "year/repairs.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::ScratchDir;
using test::small_rules;
using test::twelve_universe;

constexpr std::uint64_t kSeed = 0x5a7e5eed;

// A failure is thrown, since ASSERT cannot be used in a function that returns a value, and
// GoogleTest reports the exception as a failed test. The result owns the open connection: a test
// that keeps it holds the save open, and one that ignores it closes the save at the end of the
// statement.
PreparedSave create_ok(const fs::path& folder, std::string_view name,
                       const Rules& rules = small_rules()) {
    auto r = prepare_new_save(folder, name, twelve_universe(), rules, kSeed);
    if (!r) throw std::runtime_error(r.error().text());
    return std::move(*r);
}

// An existing file is emptied first. The folder must already exist, as a failure to open is not
// reported.
void touch(const fs::path& p, std::string_view text = "") {
    std::ofstream(p, std::ios::binary) << text;
}

// Letters become lower case, each run of other characters becomes one hyphen, and hyphens at the
// ends are dropped: "  --Ab__c--" gives "ab-c". Letters outside ASCII count as separators, so
// "café" loses its last letter and "Über Liga" starts at "ber". When nothing is left there is no
// id.
TEST(SaveId, follows_the_folder_name_rule) {
    struct Case {
        std::string_view name;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"Spring 2027", "spring-2027"}, {"  --Ab__c--", "ab-c"}, {"café", "caf"},
        {"****", std::nullopt},         {"", std::nullopt},      {"Über Liga", "ber-liga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(save_id_of(c.name), c.id) << c.name;
}

TEST(SaveSeed, zero_elapsed_time_gives_the_fixed_seed) {
    // Worked out by hand from the SplitMix64 chain over (0, 0).
    EXPECT_EQ(save_seed_from_clock(0, 0), 0x46b73e79f0c37c00ULL);
    EXPECT_EQ(save_seed_from_clock(1797045245000000000ULL, 0), 0xf1b84b23ac13ad88ULL);
}

// The largest 64-bit value is accepted, and one more gives no seed rather than wrapping round to
// 0. Signs, spaces and hexadecimal are refused as a whole, not read up to the first odd character.
// A null pointer stands for a setting that is not there.
TEST(SaveSeed, a_fixed_seed_is_whole_decimal_digits_or_none) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> seed;
    };
    const Case cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"117", 117},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"12 ", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed_save_seed(c.text), c.seed) << (c.text ? c.text : "(unset)");
}

TEST(CreateSave, trims_the_name_and_starts_in_the_preseason_of_2027) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    PreparedSave s = create_ok(folder, " \t Spring 2027  ");
    EXPECT_TRUE(fs::is_regular_file(folder / "spring-2027.sqlite"));
    EXPECT_EQ(s.save.save_id, "spring-2027");
    EXPECT_EQ(s.state.name, "Spring 2027");
    EXPECT_EQ(s.state.year, 2027);
    EXPECT_EQ(s.state.phase, Phase::Preseason);
    EXPECT_FALSE(s.state.user_program_id);
    // No program has been chosen yet, and the preseason cannot be left without one.
    EXPECT_FALSE(s.state.can_advance);
    EXPECT_EQ(s.state.naming.series, "Big Show");
    Db& db = s.save.conn;
    EXPECT_EQ(*db.one<std::string>("SELECT name FROM game"), "Spring 2027");
    // SQLite integers are signed, so the seed is stored by its bit pattern. A seed with the top
    // bit set would read back as a negative number and must be converted the same way.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT seed FROM game"), std::bit_cast<std::int64_t>(kSeed));
    EXPECT_EQ(*db.one<std::string>("SELECT rules FROM game"), rules_json(small_rules()));
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM programs"), 12);
    // No promotion: no conference is on a ladder.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM conferences WHERE tier IS NOT NULL"), 0);
    EXPECT_TRUE(tier_ladder(db)->empty());
    // Every employed head coach has a hire year after the repairs.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM coaches WHERE role = 'head' AND "
                                    "program_id IS NOT NULL AND hired_year IS NULL"),
              0);
}

TEST(CreateSave, promotion_builds_the_world_from_the_tiers) {
    ScratchDir dir;
    PreparedSave s = create_ok(dir.file("saves"), "Ladder", small_rules(1));
    Db& db = s.save.conn;
    using Row = std::tuple<std::string, std::string, std::optional<std::int64_t>>;
    EXPECT_EQ(*db.all<Row>("SELECT abbrev, name, tier FROM conferences ORDER BY id"),
              (std::vector<Row>{{"T1", "Tier 1", 1}, {"T2", "Tier 2", 2}}));
    // The six most prestigious programs (prestige 30 to 55) make the top tier.
    EXPECT_EQ(*db.one<std::int64_t>("SELECT MIN(p.prestige) FROM programs p JOIN conferences c "
                                    "ON c.id = p.conference_id WHERE c.tier = 1"),
              30);
    // The ladder lists conference ids from the top tier down, and the positions count from 0, so
    // the second tier is at position 1.
    const auto ladder = *tier_ladder(db);
    ASSERT_EQ(ladder.size(), 2u);
    EXPECT_EQ(tier_positions(db)->at(ladder[1]), 1u);
    EXPECT_EQ(s.state.promotion, 1);
}

// The first two cases also carry a name without letters, so their error texts show that the name
// is checked last.
TEST(CreateSave, checks_the_universe_then_the_rules_then_the_name_before_writing) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    Universe few = twelve_universe();
    few.programs.resize(5);
    Rules wide = small_rules();
    // The world has twelve programs, so a field of 16 cannot be filled.
    wide.field = 16;
    struct Case {
        Universe universe;
        Rules rules;
        std::string name;
        std::string error;
    };
    const Case cases[] = {
        {few, small_rules(), "***", "5 programs; a universe needs 8 to 512"},
        {twelve_universe(), wide, "***", "a field of 16 needs at least 16 programs"},
        {twelve_universe(), small_rules(), " *** ",
         "save name needs at least one letter or number"},
    };
    for (const Case& c : cases) {
        auto r = prepare_new_save(folder, c.name, c.universe, c.rules, kSeed);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().text(), c.error);
    }
    // Not even the folder is created while the checks fail.
    EXPECT_FALSE(fs::exists(folder));
}

TEST(CreateSave, an_entry_at_the_save_path_blocks_the_name) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    // A directory, not a file, takes the path: whatever sits there blocks the name.
    fs::create_directories(folder / "spring-2027.sqlite");
    auto r = prepare_new_save(folder, " Spring 2027 ", twelve_universe(), small_rules(), kSeed);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "a save named \"Spring 2027\" already exists");

    create_ok(folder, "Autumn");
    // "AUTUMN!" and "Autumn" share the id "autumn", so they would share a file. The message quotes
    // the name as typed, without the outer spaces, and not the id.
    r = prepare_new_save(folder, "AUTUMN!", twelve_universe(), small_rules(), kSeed);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "a save named \"AUTUMN!\" already exists");
}

// SQLite looks for a log beside a database by file name, so a leftover "-wal" file could be taken
// for the new save's own. The integrity check shows that none of it got in.
TEST(CreateSave, removes_a_stale_log_before_making_the_file) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    fs::create_directories(folder);
    touch(folder / "fresh.sqlite-wal", "left over from a deleted save");
    touch(folder / "fresh.sqlite-shm", "left over");
    PreparedSave s = create_ok(folder, "Fresh");
    EXPECT_EQ(*s.save.conn.one<std::string>("SELECT name FROM game"), "Fresh");
    EXPECT_EQ(*s.save.conn.one<std::string>("PRAGMA integrity_check"), "ok");
}

// Every name in the folder.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

// An open connection in write-ahead mode keeps the log and its index beside the database. Finding
// exactly these three names means that the save is open and no temporary file is left.
const std::set<std::string> kLadderFiles = {"ladder.sqlite", "ladder.sqlite-wal",
                                            "ladder.sqlite-shm"};

// Trying every statement in turn would repeat the creation many times, so the test doubles the
// number until a creation gets through, then halves the gap to find the very last statement that
// can fail.
TEST(CreateSave, a_creation_that_fails_at_any_statement_leaves_nothing_and_the_name_free) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    // Fails the nth statement: leaves no file at all, and says so.
    auto fails_cleanly = [&](std::uint64_t nth) {
        // The last argument makes that statement fail. When the creation has fewer statements it
        // succeeds, and its file stays behind although the connection closes on return, so the
        // caller has to clear the folder.
        auto r = prepare_new_save(folder, "Ladder", twelve_universe(), small_rules(1), kSeed, nth);
        if (r) return false;
        EXPECT_TRUE(names_in(folder).empty()) << "statement " << nth;
        EXPECT_TRUE(list_saves(folder)->empty()) << "statement " << nth;
        return true;
    };
    // Every step is reached: the game row, the rules, the world, the tiers,
    // the repairs and writing the log back, which is the very last.
    std::uint64_t nth = 1;
    // Tries statements 1, 2, 4, 8 and so on. The first number beyond the end of the creation lets
    // it succeed and ends the loop.
    while (fails_cleanly(nth)) {
        ASSERT_TRUE(fs::exists(folder));
        nth *= 2;
    }
    // The number is a power of two, so it is at least 128 here, and statement 64 is known to have
    // failed cleanly.
    ASSERT_GT(nth, 64u);
    // From here on a failure at statement "failing" is known to stop the creation, and "done" is
    // known to be past its end. Both stay true in every round below.
    std::uint64_t failing = nth / 2, done = nth;
    fs::remove_all(folder);
    while (done - failing > 1) {
        // With 128 and 256, for example, the next try is 192. The loop ends when the two are
        // neighbours, and "failing" is then the last statement of all.
        const std::uint64_t mid = failing + (done - failing) / 2;
        if (fails_cleanly(mid)) {
            failing = mid;
        } else {
            done = mid;
            // The successful try left a save called "Ladder". Kept, it would make the next try
            // fail for a taken name instead of at the chosen statement.
            fs::remove_all(folder);
        }
    }
    // The last round may have been a success, so the final statement is tried once more on its
    // own.
    EXPECT_TRUE(fails_cleanly(failing));
    // The name was free all along.
    PreparedSave s = create_ok(folder, "Ladder", small_rules(1));
    EXPECT_EQ(names_in(folder), kLadderFiles);
}

TEST(CreateSave, the_named_file_alone_holds_the_whole_new_save) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    PreparedSave s = create_ok(folder, "Ladder", small_rules(1));
    EXPECT_EQ(names_in(folder), kLadderFiles);
    // What the rename moved, without the log the open connection keeps.
    fs::copy_file(folder / "ladder.sqlite", dir.file("copy.sqlite"));
    auto copy = open_save_read_only(dir.file("copy.sqlite"));
    ASSERT_TRUE(copy) << copy.error().text();
    EXPECT_EQ(*copy->one<std::string>("SELECT universe FROM game"), "Twelve");
    EXPECT_EQ(*copy->one<std::int64_t>("SELECT COUNT(*) FROM programs"), 12);
    EXPECT_EQ(*copy->one<std::int64_t>("SELECT COUNT(*) FROM conferences WHERE tier IS NOT NULL"),
              2);
    EXPECT_EQ(*copy->one<std::string>("PRAGMA integrity_check"), "ok");
}

// A creation works in a hidden file whose name holds the id, "creating" and two numbers, and takes
// the real name only at the end. Such a file must therefore never pass for a save.
TEST(CreateSave, what_an_interrupted_creation_left_is_never_listed_opened_or_in_the_way) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    fs::create_directories(folder);
    // A creation cut short after its game row, before its world.
    const fs::path left = folder / ".spring-2027.creating-4242-0";
    {
        // The inner block closes this database before the folder is listed.
        Db half = test::save_at_version(left, 39);
        test::insert_game_row(half, kSeed, 2027);
    }
    touch(folder / ".spring-2027.creating-4242-0-wal", "torn");
    touch(folder / ".spring-2027.creating-4242-1-journal", "torn");
    // It also starts with a dot but does not follow the pattern, so the clean-up has to leave it
    // alone.
    touch(folder / ".notes", "not ours");
    auto listed = list_saves(folder);
    ASSERT_TRUE(listed) << listed.error().text();
    EXPECT_TRUE(listed->empty());
    // The file exists and is a database, yet its name is not a valid save id, so opening refuses
    // it.
    EXPECT_FALSE(prepare_open_save(folder, ".spring-2027.creating-4242-0"));
    // The leftovers carry the same id but must not block the name. The result is not kept, so the
    // save is closed and its log is gone by the time the folder is listed.
    create_ok(folder, "Spring 2027");

    remove_creation_leftovers(folder);
    EXPECT_EQ(names_in(folder), (std::set<std::string>{".notes", "spring-2027.sqlite"}));
    EXPECT_EQ(list_saves(folder)->size(), 1u);
}

TEST(CreateSave, two_creations_of_one_name_at_once_give_one_save) {
    ScratchDir dir;
    const fs::path folder = dir.file("saves");
    // The optional lets each slot start empty until its thread fills it.
    std::array<std::optional<Result<PreparedSave>>, 2> made;
    std::vector<std::thread> creators;
    for (auto& slot : made)
        creators.emplace_back([&] {
            slot = prepare_new_save(folder, "Ladder", twelve_universe(), small_rules(), kSeed);
        });
    for (std::thread& t : creators)
        t.join();
    const int saved = static_cast<int>(
        std::count_if(made.begin(), made.end(), [](const auto& r) { return r->has_value(); }));
    EXPECT_EQ(saved, 1);
    for (const auto& r : made) {
        // The loser must see the same message as for any taken name, not a file or database error,
        // at whatever moment the other creation got ahead.
        if (!*r) {
            EXPECT_EQ(r->error().text(), "a save named \"Ladder\" already exists");
        }
    }
    // The winner's connection is still open inside the array, which is why the log files are
    // expected too.
    EXPECT_EQ(names_in(folder), kLadderFiles);
}

// Only the game row exists, so the repair has to supply the whole world. The hire years follow the
// stored year: the latest one is 2029.
TEST(Repairs, a_save_without_programs_gets_the_builtin_world) {
    Db db = test::memory_save();
    test::insert_game_row(db, kSeed, 2029);
    ASSERT_TRUE(repair_save(db));
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM programs"), 310);
    EXPECT_EQ(*db.one<std::string>("SELECT universe FROM game"), "Fictional D1");
    EXPECT_EQ(*db.one<std::int64_t>("SELECT MAX(hired_year) FROM coaches"), 2029);
}

TEST(Repairs, programs_without_colours_get_the_neutral_pair) {
    Db db = test::world_save(kSeed, twelve_universe());
    // Programs 1 to 3 lose both colours, while program 4 gets one of its own that the repair must
    // not overwrite.
    ASSERT_TRUE(
        db.exec("UPDATE programs SET primary_color = NULL, secondary_color = NULL "
                "WHERE id <= 3; UPDATE programs SET primary_color = '#112233' WHERE id = 4"));
    ASSERT_TRUE(repair_save(db));
    using Row = std::tuple<std::string, std::string>;
    EXPECT_EQ(*db.one<Row>("SELECT primary_color, secondary_color FROM programs WHERE id = 2"),
              (Row{"#3A3F44", "#F2EFE6"}));
    EXPECT_EQ(*db.one<std::string>("SELECT primary_color FROM programs WHERE id = 4"), "#112233");
    EXPECT_EQ(*db.one<std::int64_t>("SELECT COUNT(*) FROM programs WHERE primary_color IS NULL"),
              0);
}

// Each call builds a new world from the same seed and repairs it, so two equal results mean that
// the draw depends only on what is stored in the save.
TEST(Repairs, head_coach_tenures_are_drawn_the_same_on_every_run) {
    const auto tenures = [](std::int64_t user_program) {
        Db db = test::world_save(kSeed, twelve_universe());
        EXPECT_TRUE(db.exec("UPDATE game SET year = 2031"));
        EXPECT_TRUE(db.execute("UPDATE game SET user_program_id = ?1", user_program));
        EXPECT_TRUE(db.execute(
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
            "prestige_before, prestige_after) VALUES (1, 2027, 30, 20, 15, 10, 2, 'none', 40, "
            "41)"));
        // A head coach without a program keeps his empty hire year.
        EXPECT_TRUE(
            db.exec("UPDATE coaches SET program_id = NULL WHERE role = 'head' AND "
                    "program_id = 12"));
        EXPECT_TRUE(repair_save(db));
        using Row = std::tuple<std::int64_t, std::optional<std::int64_t>,
                               std::optional<std::int64_t>, std::optional<std::int64_t>>;
        // The LEFT JOIN keeps the coach without a program in the list, with an empty prestige, and
        // the loop below recognises him by that.
        return *db.all<Row>(
            "SELECT c.id, c.hired_year, c.hire_prestige, p.prestige FROM coaches c "
            "LEFT JOIN programs p ON p.id = c.program_id WHERE c.role = 'head' ORDER BY c.id");
    };
    const auto first = tenures(5);
    EXPECT_EQ(first, tenures(5));
    std::set<std::int64_t> years;
    for (const auto& [coach, hired, hire_prestige, prestige] : first) {
        if (!prestige) {
            EXPECT_FALSE(hired);
            continue;
        }
        ASSERT_TRUE(hired);
        EXPECT_GE(*hired, 2019);
        EXPECT_LE(*hired, 2031);
        // The prestige at the time of hiring is not known, so the program's present prestige is
        // stored.
        EXPECT_EQ(hire_prestige, prestige);
        years.insert(*hired);
    }
    EXPECT_GT(years.size(), 2u);  // drawn, not one value for all
    // The user's coach came with the first season.
    Db db = test::world_save(kSeed, twelve_universe());
    ASSERT_TRUE(db.exec("UPDATE game SET year = 2031, user_program_id = 5"));
    ASSERT_TRUE(db.exec(
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, finish, "
        "prestige_before, prestige_after) VALUES (1, 2027, 30, 20, 15, 10, 2, 'none', 40, 41)"));
    ASSERT_TRUE(repair_save(db));
    // The only season row is from 2027 and the game is in 2031, so the year comes from the first
    // season played, not from the current one.
    EXPECT_EQ(*db.one<std::int64_t>(
                  "SELECT hired_year FROM coaches WHERE program_id = 5 AND role = 'head'"),
              2027);
}

// The first repair fills the gaps, and the second must then leave every table as it was. This
// matters because the repairs run again whenever a save is opened.
TEST(Repairs, a_complete_save_is_only_read) {
    Db db = test::world_save(kSeed, twelve_universe());
    ASSERT_TRUE(repair_save(db));
    const auto before = test::dump_tables(db);
    ASSERT_TRUE(repair_save(db));
    EXPECT_EQ(test::dump_tables(db), before);
}

class SaveCommands : public testing::DataFolderTest {
  protected:
    // The folder the save commands work in, below the data folder that the base class sets up.
    fs::path saves() const { return root_ / "saves"; }
};

TEST_F(SaveCommands, a_failed_open_or_create_keeps_the_open_save) {
    Session session;
    {
        PreparedSave s = create_ok(saves(), "Kept");
        // The connection moves into the session, which keeps the save open after the block ends.
        session.hold().install(std::move(s.save));
    }
    EXPECT_EQ(
        open_save_command(session, "missing").error().text(),
        fmt::format("save file is damaged: {} not found", (saves() / "missing.sqlite").string()));
    EXPECT_FALSE(open_save_command(session, "../saves/kept"));
    // This name is taken by the open save itself, and the next one has no letter or number.
    // Neither may cost the session its save.
    EXPECT_FALSE(create_save_command(session, "Kept", std::nullopt, std::nullopt));
    EXPECT_FALSE(create_save_command(session, "?", std::nullopt, std::nullopt));
    EXPECT_EQ(session.hold().save()->save_id, "kept");

    // Opening the open save again replaces it with a new connection to the same file.
    const auto state = open_save_command(session, "kept");
    ASSERT_TRUE(state) << state.error().text();
    EXPECT_EQ(session.hold().save()->save_id, "kept");
    // Closing has to come first, since deleting the open save is refused.
    ASSERT_TRUE(close_save_command(session));
    EXPECT_EQ(session.hold().save(), nullptr);
    ASSERT_TRUE(delete_save_command(session, "kept"));
    EXPECT_FALSE(fs::exists(saves() / "kept.sqlite"));
}

TEST_F(SaveCommands, deleting_refuses_the_open_save_and_odd_ids) {
    Session session;
    // The result is not kept, so this save is closed and can be deleted further down while "My
    // Save" is open.
    create_ok(saves(), "Other");
    {
        PreparedSave s = create_ok(saves(), "My Save");
        session.hold().install(std::move(s.save));
    }
    EXPECT_EQ(delete_save_command(session, "my-save").error().text(),
              "close this save before deleting it");
    // Deleting takes the exact id and does not tidy up what it is given: "My Save" would lead to
    // "my-save" but is refused, as are paths and the empty text.
    for (const char* id : {"My Save", "../x", "my-save/", ""})
        EXPECT_EQ(delete_save_command(session, id).error().text(),
                  "save name needs at least one letter or number")
            << id;
    EXPECT_EQ(delete_save_command(session, "nowhere").error().kind, ErrorKind::File);
    // A directory with a save's name gives the same kind of error as a missing file, and it stays
    // where it is.
    fs::create_directories(saves() / "folder.sqlite");
    EXPECT_EQ(delete_save_command(session, "folder").error().kind, ErrorKind::File);
    EXPECT_TRUE(fs::exists(saves() / "folder.sqlite"));
    EXPECT_TRUE(fs::exists(saves() / "my-save.sqlite"));
    // A closed save goes with its companions while another save is open.
    touch(saves() / "other.sqlite-wal");
    touch(saves() / "other.sqlite-shm");
    ASSERT_TRUE(delete_save_command(session, "other"));
    for (const char* f : {"other.sqlite", "other.sqlite-wal", "other.sqlite-shm"})
        EXPECT_FALSE(fs::exists(saves() / f)) << f;
}

TEST_F(SaveCommands, listing_keeps_only_sqlite_files_and_reads_older_files) {
    EXPECT_TRUE(list_saves(saves())->empty());  // no folder yet
    create_ok(saves(), "b");
    // None of these is a save: the ending must be ".sqlite" in lower case with a name before it.
    // They are empty files, so taking one for a save would make the whole list fail.
    for (const char* f : {"b.sqlite-wal", "b.sqlite-shm", "notes.txt", "C.SQLITE", ".sqlite"})
        touch(saves() / f);
    auto listed = list_saves(saves());
    ASSERT_TRUE(listed) << listed.error().text();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].id, "b");
    EXPECT_EQ((*listed)[0].universe, "Twelve");
    EXPECT_FALSE((*listed)[0].school);

    // A file written before the universe column lists with none.
    {
        // The block closes the older file before its time is set and the folder is read again.
        Db old = test::save_at_version(saves() / "old.sqlite", 23);
        test::insert_game_row(old, 1, 2028, "recruiting");
    }
    // Both files are written almost at the same moment, so an explicit hour between them makes the
    // order certain.
    fs::last_write_time(saves() / "old.sqlite",
                        fs::last_write_time(saves() / "b.sqlite") + std::chrono::hours(1));
    listed = list_saves(saves());
    ASSERT_TRUE(listed) << listed.error().text();
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].id, "old");  // written later, listed first
    EXPECT_EQ((*listed)[0].phase, Phase::Recruiting);
    EXPECT_FALSE((*listed)[0].universe);
}

// The list reports the first save it cannot read instead of skipping it, unlike career_pennants,
// which leaves a damaged file out.
TEST_F(SaveCommands, one_unreadable_save_fails_the_list) {
    fs::create_directories(saves());
    { Db empty = test::save_at_version(saves() / "empty.sqlite", 39); }
    EXPECT_EQ(list_saves(saves()).error().text(), "save file is damaged: missing a row of game");
    // Without this the next call could still report the empty save instead of the odd one.
    fs::remove(saves() / "empty.sqlite");
    {
        Db odd = test::save_at_version(saves() / "odd.sqlite", 39);
        // Stored phases are matched exactly, so the capital letter alone makes this one unknown.
        test::insert_game_row(odd, 1, 2027, "Preseason");
    }
    EXPECT_EQ(list_saves(saves()).error().text(),
              "save file is damaged: unknown phase 'Preseason'");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
