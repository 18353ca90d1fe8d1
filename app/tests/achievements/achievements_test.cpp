// Achievements: the file and its damage, writing it whole or not at all,
// each milestone's condition on a small save, unlocking once and in list
// order, the pending list of the open save, and unlocks shared by saves.
#include "achievements/achievements.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>

#include "recruiting/signing/class_ranks.hpp"
#include "support/league_fixture.hpp"
#include "support/temp_folder.hpp"
#include "support/world_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

namespace fs = std::filesystem;

// Ids in the league of twelve, whose programs the class ranking tests number 1 to 12. The helpers
// below default to kUser, so a row for another program has to name it.
constexpr std::int64_t kUser = 2;
constexpr std::int64_t kRival = 5;
// A fixed time handed to evaluate_achievements, so stored times and file texts can be compared
// exactly. Later evaluations add 60 or 100 to it, which shows whether an unlock kept its first
// time.
constexpr std::uint64_t kNow = 1'900'000'000;

// Keeps the queue's order, so comparing the result with a vector checks the order of the unlocks
// as well as which ones they are.
std::vector<std::string> ids(const std::vector<PendingUnlock>& list) {
    std::vector<std::string> out;
    for (const auto& u : list)
        out.push_back(u.id);
    return out;
}

// Turns the flags of met_achievements into ids, flag i standing for kAchievements[i]. A failed
// call is recorded as a test failure and answers an empty set, so the error is never read as a
// value. Callers compare whole sets, so a milestone met by surprise fails a test just as a missing
// one does.
std::set<std::string> met_ids(Db& db, ClosedClassRanks* closed = nullptr) {
    auto met = met_achievements(db, closed);
    EXPECT_TRUE(met) << met.error().text();
    std::set<std::string> out;
    if (!met) return out;
    for (std::size_t i = 0; i < kAchievements.size(); ++i)
        if ((*met)[i]) out.emplace(kAchievements[i].id);
    return out;
}

// A save of the twelve-program league in 2030 coached by the user at
// program 2, with the head coach's id at hand.
struct CareerSave {
    // The open year is 2030: the tests treat rows dated earlier as seasons that are over and rows
    // of 2030 as the season in progress.
    Db db = test::world_save(11, test::twelve_universe(), 2030);
    std::int64_t coach = 0;

    // With `chosen` false the save has no user program and `coach` stays 0, so such a case should
    // use only helpers that don't need the coach, as game and bracket.
    explicit CareerSave(bool chosen = true) {
        if (!chosen) return;
        test::exec_ok(db, fmt::format("UPDATE game SET user_program_id = {}", kUser));
        // Dereferenced unchecked: the fixture has to give program 2 a head coach. The id then
        // fills {me} in every later statement.
        coach = *db.one<std::int64_t>(
            "SELECT id FROM coaches WHERE program_id = ?1 AND role = 'head'", kUser);
        // Hired at a program of standing, unless a case says otherwise.
        run("UPDATE coaches SET hire_prestige = 80 WHERE id = {me}");
    }
    // Fills {me}, {user} and {rival} in the statement. The text is a format string known only at
    // run time, hence fmt::runtime, and any other brace in it would have to be doubled.
    void run(std::string_view sql) {
        test::exec_ok(db, fmt::format(fmt::runtime(sql), fmt::arg("me", coach),
                                      fmt::arg("user", kUser), fmt::arg("rival", kRival)));
    }
    // An evaluated season of the user's coach at a program.
    void evaluation(std::int64_t year, std::int64_t program, double grade = 0, int security = 50,
                    std::string_view outcome = "kept") {
        // Formatted twice: the doubled braces come out of this pass as {me}, which run then
        // replaces. For evaluation(2029, kUser, 15) the values read ({me}, 2029, 2, 0, 0, 15, 50,
        // 1, 'kept') before the coach's id goes in. The cases add such a row for a past year at a
        // program; the open year gets by without one.
        run(
            fmt::format("INSERT INTO evaluations (coach_id, year, program_id, expectation, score, "
                        "grade, security, seasons, outcome) VALUES ({{me}}, {}, {}, 0, 0, {}, {}, "
                        "1, '{}')",
                        year, program, grade, security, outcome));
    }
    void game(std::int64_t year, std::int64_t home, std::int64_t away, int home_runs, int away_runs,
              bool managed = false, std::string_view stage = "regular") {
        // Each game is put on day 1, even when a case adds fifty between the same two teams, so
        // the scores, the stage and the managed mark are what tells rows apart.
        run(
            fmt::format("INSERT INTO games (year, day, stage, home_id, away_id, home_runs, "
                        "away_runs, managed) VALUES ({}, 1, '{}', {}, {}, {}, {}, {})",
                        year, stage, home, away, home_runs, away_runs, managed ? 1 : 0));
    }
    // `team` is the one entrant stored and `champion` the winner, and they may differ:
    // bracket(2030, "regional", kRival) puts program 2 in a regional that program 5 won. No
    // champion is stored as NULL, a bracket not yet decided.
    void bracket(std::int64_t year, std::string_view stage, std::optional<std::int64_t> champion,
                 std::int64_t team = kUser) {
        run(
            fmt::format("INSERT INTO brackets (year, stage, number, format, first_day, "
                        "champion_id) VALUES ({}, '{}', 1, 'single', 100, {})",
                        year, stage, champion ? std::to_string(*champion) : "NULL"));
        // The bracket's id is read while this statement's text is built, before its own insert
        // changes the last row id. No other insert may come between the two.
        run(
            fmt::format("INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES ({}, 1, "
                        "{})",
                        db.last_insert_rowid(), team));
    }
    // The record is fixed at 30-20 and gives no win milestones: the case that is first in its
    // conference expects conference_title alone. Wins are counted from game rows. A conf_rank
    // other than 1 keeps conference_title out of cases about prestige.
    void season(std::int64_t year, int conf_rank, int before, int after,
                std::int64_t program = kUser) {
        run(
            fmt::format("INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, "
                        "finish, prestige_before, prestige_after) VALUES ({}, {}, 30, 20, 15, 10, "
                        "{}, 'none', {}, {})",
                        program, year, conf_rank, before, after));
    }
    // Stores a recruit and then the commitment that points at him, so the player has to go in
    // first. The year serves as both his high school class and the signing class; a lower
    // `national_rank` is a better recruit.
    void commitment(std::int64_t program, std::int64_t year, int national_rank, int stars = 3) {
        run(
            fmt::format("INSERT INTO players (program_id, status, first_name, last_name, position, "
                        "bats, throws, hs_class, hometown, home_state, home_lat, home_lon, stars, "
                        "national_rank) VALUES ({}, 'recruit', 'A', 'B', 'SS', 'R', 'R', {}, 'T', "
                        "'ST', 0, 0, {}, {})",
                        program, year, stars, national_rank));
        // The recruit's id is the row just inserted, read before this insert replaces it.
        run(
            fmt::format("INSERT INTO commitments (recruit_id, program_id, year, wave) VALUES ({}, "
                        "{}, {}, 1)",
                        db.last_insert_rowid(), program, year));
    }
};

// ---- The file ----------------------------------------------------------------

TEST(AchievementsFile, reads_only_objects_of_whole_non_negative_times) {
    // No `expected` means the whole text is refused, not just the bad member.
    struct Row {
        std::string_view text;
        std::optional<UnlockTimes> expected;
    };
    // An id the game doesn't know, zz_later, is kept. The largest time is 2^64 - 1, so times must
    // be read as unsigned 64-bit numbers; a signed or floating-point reading would lose it. Text
    // after the closing brace and a missing brace both refuse the file.
    const std::vector<Row> rows = {
        {"{}", UnlockTimes{}},
        {" {\"first_win\": 7, \"zz_later\": 9}\n", UnlockTimes{{"first_win", 7}, {"zz_later", 9}}},
        {"{\"first_win\": 18446744073709551615}",
         UnlockTimes{{"first_win", 18446744073709551615u}}},
        {"{\"first_win\": -5}", std::nullopt},
        {"{\"first_win\": 1.5}", std::nullopt},
        {"{\"first_win\": \"7\"}", std::nullopt},
        {"{\"first_win\": null}", std::nullopt},
        {"{\"first_win\": 7} x", std::nullopt},
        {"{\"first_win\": 7", std::nullopt},
        {"[7]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parse_achievements(row.text), row.expected) << row.text;
}

TEST(AchievementsFile, writes_one_member_a_line_in_byte_order_without_a_final_line_feed) {
    EXPECT_EQ(achievements_text({}), "{}");
    // "Zeta" comes first although it was given second: an upper-case Z is byte 90 and a lower-case
    // c is byte 99.
    EXPECT_EQ(achievements_text({{"first_win", 7}, {"Zeta", 1}, {"champion", 9}}),
              "{\n  \"Zeta\": 1,\n  \"champion\": 9,\n  \"first_win\": 7\n}");
    // A quote inside an id is escaped, so the text stays valid JSON whatever the id holds.
    EXPECT_EQ(achievements_text({{"odd \"id\"", 3}}), "{\n  \"odd \\\"id\\\"\": 3\n}");
}

class AchievementsFolder : public testing::DataFolderTest {
  protected:
    fs::path file() const { return root_ / "achievements.json"; }
    // Looks for .tmp files directly in the data folder, where a write that didn't clean up after
    // itself would leave one beside the achievements file.
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(root_))
            if (e.path().extension() == ".tmp") out.push_back(e.path());
        return out;
    }
};

TEST_F(AchievementsFolder, a_write_that_fails_half_way_leaves_the_old_file_whole) {
    write(file(), "{\n  \"first_win\": 7\n}");
    // The disk fills after half the text.
    const NewFileWriter half = [](const fs::path& path, std::string_view text) {
        // The stream is a temporary, closed at the end of this statement, so the half text is on
        // disk before the failure is returned. It goes to whatever path the writer was handed; as
        // the old file must stay whole, that can't be the achievements file itself.
        std::ofstream(path, std::ios::binary) << text.substr(0, text.size() / 2);
        return std::expected<void, int>(std::unexpected(ENOSPC));
    };
    auto written = write_achievements_file(file(), {{"first_win", 7}, {"champion", 8}}, half);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, ErrorKind::File);
    EXPECT_EQ(read(file()), "{\n  \"first_win\": 7\n}");
    EXPECT_TRUE(leftovers().empty());

    // The same times through the default writer: the failure before doesn't stand in the way of a
    // later write, and the new text replaces the old one entirely.
    ASSERT_TRUE(write_achievements_file(file(), {{"first_win", 7}, {"champion", 8}}));
    EXPECT_EQ(read(file()), "{\n  \"champion\": 8,\n  \"first_win\": 7\n}");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AchievementsFolder, a_torn_file_reads_as_none_unlocked_and_is_replaced_at_the_next_unlock) {
    // The text stops inside the number and has no closing brace, so even the part that looks
    // readable must not count.
    write(file(), "{\n  \"first_win\": 17");
    // A copy, since the command's answer is a temporary that is gone after this statement.
    auto list = achievements_command().as_array();
    ASSERT_EQ(list.size(), 25u);
    for (const auto& a : list)
        EXPECT_TRUE(a.find("unlocked")->is_null());

    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    std::vector<PendingUnlock> pending;
    // With nothing readable in the file, first_win counts as new. It gets kNow rather than
    // anything saved from the torn 17, and the file is written anew as a whole.
    evaluate_achievements(save.db, pending, file(), kNow);
    EXPECT_EQ(ids(pending), std::vector<std::string>{"first_win"});
    EXPECT_EQ(read(file()), fmt::format("{{\n  \"first_win\": {}\n}}", kNow));
}

TEST_F(AchievementsFolder, the_command_answers_all_twenty_five_in_order_with_their_times) {
    write(file(), "{\"champion\": 12, \"from_a_newer_game\": 3}");
    const auto list = achievements_command();
    // The stored id from_a_newer_game adds no entry: the answer is built from the known list, and
    // the file only supplies times.
    ASSERT_EQ(list.as_array().size(), kAchievements.size());
    EXPECT_EQ(json::write(list.as_array()[0]),
              "{\"id\":\"first_win\",\"name\":\"Opening Day\",\"description\":\"Win a "
              "game\",\"unlocked\":null}");
    EXPECT_EQ(json::write(list.as_array()[8]),
              "{\"id\":\"champion\",\"name\":\"National Champions\",\"description\":\"Win the "
              "national title\",\"unlocked\":12}");
    EXPECT_EQ(list.as_array()[24].find("id")->as_string(), "lifer");
}

// ---- The conditions ------------------------------------------------------------

TEST(AchievementConditions, nothing_is_met_before_a_program_is_chosen) {
    // The rows below would bring a win and a title to program 2, but with no user program chosen
    // they belong to nobody.
    CareerSave save(false);
    save.game(2030, kUser, kRival, 5, 2);
    save.bracket(2030, "final", kUser);
    EXPECT_TRUE(met_ids(save.db).empty());
}

// Every row runs on a fresh save and states the complete set it expects, so the cases also fix
// what must not be met.
TEST(AchievementConditions, each_milestone_on_the_rows_that_reach_it) {
    struct Row {
        std::string_view name;
        std::function<void(CareerSave&)> setup;
        std::set<std::string> met;
    };
    // The two tie cases fix how a winner is told: the home team needs more runs, and anything else
    // counts for the visitors. So 7-7 is no win for program 2 at home but is one away. The bracket
    // cases show that a later stage brings the earlier ones along: being in the cws gives field,
    // super and omaha.
    const std::vector<Row> rows = {
        {"a win that the staff played",
         [](CareerSave& s) { s.game(2030, kRival, kUser, 1, 4); },
         {"first_win"}},
        {"a managed win",
         [](CareerSave& s) { s.game(2030, kUser, kRival, 3, 2, true); },
         {"first_win", "game_day_win"}},
        {"a managed loss counts for nothing",
         [](CareerSave& s) { s.game(2030, kUser, kRival, 2, 3, true); },
         {}},
        {"a stored tie at home is no win",
         [](CareerSave& s) { s.game(2030, kUser, kRival, 7, 7); },
         {}},
        {"a stored tie away is a win",
         [](CareerSave& s) { s.game(2030, kRival, kUser, 7, 7); },
         {"first_win"}},
        {"a win of another program counts for nothing",
         [](CareerSave& s) { s.game(2030, kRival, 7, 9, 0); },
         {}},
        {"fifty wins with the postseason's",
         [](CareerSave& s) {
             // 48 regular season wins, one regional and one super make exactly 50. Postseason
             // games without a bracket row don't give field or super, which come from bracket
             // entries.
             for (int i = 0; i < 48; ++i)
                 s.game(2030, kUser, kRival, 2, 1);
             s.game(2030, kUser, kRival, 2, 1, false, "regional");
             s.game(2030, kUser, kRival, 2, 1, false, "super");
         },
         {"first_win", "fifty_wins"}},
        {"forty-nine wins",
         [](CareerSave& s) {
             // One short of fifty, the other side of the limit.
             for (int i = 0; i < 49; ++i)
                 s.game(2030, kUser, kRival, 2, 1);
         },
         {"first_win"}},
        {"first in the conference",
         [](CareerSave& s) { s.season(2030, 1, 40, 41); },
         {"conference_title"}},
        {"a conference tournament",
         [](CareerSave& s) { s.bracket(2030, "conference", kUser); },
         {"tournament_title"}},
        {"a regional lost", [](CareerSave& s) { s.bracket(2030, "regional", kRival); }, {"field"}},
        {"a super regional",
         [](CareerSave& s) { s.bracket(2030, "super", std::nullopt); },
         {"field", "super"}},
        {"the series without the final",
         [](CareerSave& s) { s.bracket(2030, "cws", kRival); },
         {"field", "super", "omaha"}},
        {"a title, first at a program he took over at 49",
         [](CareerSave& s) {
             // Replaces the 80 set by the constructor. With no earlier evaluation, 2030 is his
             // first season here, and 49 is just low enough for cinderella.
             s.run("UPDATE coaches SET hire_prestige = 49 WHERE id = {me}");
             s.bracket(2030, "final", kUser);
         },
         {"field", "super", "omaha", "champion", "cinderella"}},
        {"a title at a program he took over at 50",
         [](CareerSave& s) {
             // The prestige at hire is 70 and the one before his 2028 season is 50, so neither is
             // below 50 and the title brings no cinderella. The growth from 50 to 55 is also too
             // small for builder.
             s.run("UPDATE coaches SET hire_prestige = 70 WHERE id = {me}");
             s.evaluation(2028, kUser);
             s.season(2028, 3, 50, 55);
             s.bracket(2030, "final", kUser);
         },
         {"field", "super", "omaha", "champion"}},
        {"titles in consecutive years",
         [](CareerSave& s) {
             // The evaluation places him at program 2 in 2029, so that year's title is his. The
             // title of 2030 falls in the open year and needs no such row.
             s.evaluation(2029, kUser);
             s.bracket(2029, "final", kUser);
             s.bracket(2030, "final", kUser);
         },
         {"field", "super", "omaha", "champion", "repeat"}},
        {"three titles two years apart",
         [](CareerSave& s) {
             // Three titles from 2026 to 2030 make a dynasty, while the gap of two years between
             // them keeps repeat out of the set.
             for (int y : {2026, 2028, 2030}) {
                 if (y != 2030) s.evaluation(y, kUser);
                 s.bracket(y, "final", kUser);
             }
         },
         {"field", "super", "omaha", "champion", "dynasty"}},
        {"twenty prestige on his watch",
         [](CareerSave& s) {
             // Prestige goes from 40 to 48 and then to 60. Neither season's gain of 8 or 12 is
             // enough, but the 20 over both is; the next case stops at 19.
             s.evaluation(2028, kUser);
             s.evaluation(2029, kUser);
             s.season(2028, 2, 40, 48);
             s.season(2029, 2, 48, 60);
         },
         {"builder"}},
        {"nineteen", [](CareerSave& s) { s.season(2030, 2, 40, 59); }, {}},
        {"a five-star signing",
         [](CareerSave& s) { s.commitment(kUser, 2030, 40, 5); },
         {"five_star", "top_class", "top10_class"}},
        {"a level-5 facility built",
         [](CareerSave& s) {
             // The project is marked done even though its ready_year is 2031. The next case
             // differs only in that mark, so the mark decides.
             s.run(
                 "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                 "ready_year, done) VALUES ({user}, 'stadium', 5, 1, 2030, 2031, 1)");
         },
         {"facility_max"}},
        {"a level-5 facility still building",
         [](CareerSave& s) {
             s.run(
                 "INSERT INTO projects (program_id, kind, to_level, cost, started_year, "
                 "ready_year, done) VALUES ({user}, 'stadium', 5, 1, 2030, 2031, 0)");
         },
         {}},
        {"the national player of the year and a first-team selection",
         [](CareerSave& s) {
             // The award needs a player to point at. His signing is dated 2020, a year without an
             // evaluation, so it adds no class milestone to the set.
             s.commitment(kUser, 2020, 900);
             const auto player = s.db.last_insert_rowid();
             // {0} is the player's id, used in both award rows; {{user}} survives this pass as
             // {user} for run to fill. The missing conference makes the first award a national
             // one.
             s.run(
                 fmt::format("INSERT INTO awards (year, kind, conference_id, team, player_id, "
                             "program_id) VALUES (2030, 'player_of_year', NULL, 1, {0}, "
                             "{{user}}), (2030, 'all_american', NULL, 1, {0}, {{user}})",
                             player));
         },
         {"poy", "all_american"}},
        {"a conference player of the year and a second team",
         [](CareerSave& s) {
             s.commitment(kUser, 2020, 900);
             const auto player = s.db.last_insert_rowid();
             // Each award misses by one column: the player of the year has conference 1 instead of
             // none, and the selection is to team 2 instead of 1.
             s.run(
                 fmt::format("INSERT INTO awards (year, kind, conference_id, team, player_id, "
                             "program_id) VALUES (2030, 'player_of_year', 1, 1, {0}, "
                             "{{user}}), (2030, 'all_american', NULL, 2, {0}, {{user}})",
                             player));
         },
         {}},
        {"beating expectations by 15",
         [](CareerSave& s) { s.evaluation(2029, kUser, 15); },
         {"exceeded"}},
        {"off the hot seat at one program",
         [](CareerSave& s) {
             // Security 34 and then 60 at the same program makes a survivor. The next case stores
             // the same two values in the opposite order and gets nothing, so the low year has to
             // come first.
             s.evaluation(2028, kUser, 0, 34);
             s.evaluation(2029, kUser, 0, 60);
         },
         {"survivor"}},
        {"secure first, hot seat later",
         [](CareerSave& s) {
             s.evaluation(2028, kUser, 0, 60);
             s.evaluation(2029, kUser, 0, 34);
         },
         {}},
        {"an accepted offer",
         [](CareerSave& s) {
             // The offer comes from another program than the one he coaches; here the status
             // 'accepted' is enough, without an evaluation there.
             s.run(
                 "INSERT INTO job_offers (year, program_id, status) VALUES (2030, {rival}, "
                 "'accepted')");
         },
         {"new_job"}},
        {"fired", [](CareerSave& s) { s.evaluation(2029, kUser, -20, 5, "fired"); }, {"fired"}},
        {"ten seasons at two programs",
         [](CareerSave& s) {
             // 2020 to 2024 at program 5 and 2025 to 2029 at program 2: ten seasons count together
             // for decade, whatever the program.
             for (int y = 2020; y < 2030; ++y)
                 s.evaluation(y, y < 2025 ? kRival : kUser);
         },
         {"decade"}},
        {"twenty seasons at one program",
         [](CareerSave& s) {
             // 2010 to 2029 makes twenty seasons at program 2, so lifer is met and decade with it.
             for (int y = 2010; y < 2030; ++y)
                 s.evaluation(y, kUser);
         },
         {"decade", "lifer"}},
    };
    for (const auto& row : rows) {
        // Built anew for each row, as rows left by one case would meet milestones in the next.
        CareerSave save;
        row.setup(save);
        EXPECT_EQ(met_ids(save.db), row.met) << row.name;
    }
}

TEST(AchievementConditions, classes_rank_against_the_nation_in_their_year) {
    CareerSave save;
    // 2029: ten programs sign better classes than the user's. 2030: the best.
    for (std::int64_t p = 3; p <= 12; ++p)
        save.commitment(p, 2029, static_cast<int>(p));
    // Programs 3 to 12 hold recruits ranked 3 to 12, so a single recruit ranked 500 leaves program
    // 2 in 11th place, just outside the top ten.
    save.commitment(kUser, 2029, 500);
    // Makes 2029 one of the coach's years; without it the empty set below would say nothing about
    // the rank.
    save.evaluation(2029, kUser);
    EXPECT_EQ(met_ids(save.db), std::set<std::string>{});
    // Two recruits ranked 40 and 41 together outweigh the rival's single recruit ranked 1, so the
    // class is first in the nation and meets both class milestones.
    save.commitment(kUser, 2030, 40);
    save.commitment(kUser, 2030, 41);
    save.commitment(kRival, 2030, 1);
    EXPECT_EQ(met_ids(save.db), (std::set<std::string>{"top10_class", "top_class"}));
}

// Ranks kept for signings that are over answer as a fresh ranking does; the
// current year's class, still signing, is ranked anew on every call.
TEST(AchievementConditions, kept_ranks_of_closed_classes_answer_as_fresh_ones) {
    CareerSave save;
    for (std::int64_t p = 3; p <= 12; ++p)
        save.commitment(p, 2029, static_cast<int>(p));
    save.commitment(kUser, 2029, 500);
    save.evaluation(2029, kUser);
    ClosedClassRanks kept;
    // The first call ranks 2029 and keeps the place, 11. Nothing is kept for 2030, where signing
    // goes on. The call after it has to answer the same from the kept place.
    EXPECT_EQ(met_ids(save.db, &kept), std::set<std::string>{});
    EXPECT_EQ(kept, (ClosedClassRanks{{{kUser, 2029}, 11}}));
    EXPECT_EQ(met_ids(save.db, &kept), std::set<std::string>{});
    // A recruit signed between two calls shows at once, as the open year isn't answered from the
    // kept ranks.
    save.commitment(kUser, 2030, 40);
    EXPECT_EQ(met_ids(save.db, &kept), (std::set<std::string>{"top10_class", "top_class"}));
    // One recruit ranked 1 beats one ranked 40, so the user's class falls to second and top_class
    // is no longer met. The answer tells what holds now, not what once held.
    save.commitment(kRival, 2030, 1);
    EXPECT_EQ(met_ids(save.db, &kept), met_ids(save.db));
    EXPECT_EQ(met_ids(save.db, &kept), std::set<std::string>{"top10_class"});
    EXPECT_EQ(kept.size(), 1u);
}

// Wins kept for seasons over answer as fresh counts do; the current
// season's are counted anew on every call and never kept.
TEST(AchievementConditions, kept_wins_of_seasons_over_answer_as_fresh_ones) {
    CareerSave save;
    // Passes the kept wins alone, with no kept ranks and no unlocked list; a null pointer gives
    // the fresh count to compare with. The loop tests `met` too, so a failed call answers an empty
    // set.
    const auto met_with = [&](ClosedSeasonWins* kept) {
        auto met = met_achievements(save.db, nullptr, nullptr, kept);
        EXPECT_TRUE(met) << met.error().text();
        std::set<std::string> out;
        for (std::size_t i = 0; met && i < kAchievements.size(); ++i)
            if ((*met)[i]) out.emplace(kAchievements[i].id);
        return out;
    };
    save.evaluation(2029, kUser);
    for (int i = 0; i < 29; ++i)
        save.game(2029, kUser, kRival, 2, 1);
    // The thirtieth win of 2029, away and managed, so the kept entry must read 30 wins with 1
    // managed.
    save.game(2029, kRival, kUser, 1, 2, true);
    ClosedSeasonWins kept;
    EXPECT_EQ(met_with(&kept), (std::set<std::string>{"first_win", "game_day_win"}));
    EXPECT_EQ(kept, (ClosedSeasonWins{{{kUser, 2029}, SeasonWins{30, 1}}}));
    // With 30 wins in 2029 and 49 in 2030 the career stands at 79, yet fifty_wins isn't met: the
    // fifty must come within one season.
    for (int i = 0; i < 49; ++i)
        save.game(2030, kUser, kRival, 2, 1);
    EXPECT_EQ(met_with(&kept), met_with(nullptr));
    EXPECT_FALSE(met_with(&kept).contains("fifty_wins"));
    // The fiftieth win of 2030. It is seen only if the open season is counted again after the
    // calls before it.
    save.game(2030, kRival, kUser, 0, 1);
    EXPECT_EQ(met_with(&kept), met_with(nullptr));
    EXPECT_TRUE(met_with(&kept).contains("fifty_wins"));
    EXPECT_EQ(kept.size(), 1u);
}

// Milestones unlocked already are not looked for again: the class ranks,
// the costly part, are left alone once both class milestones are had, and
// the rest still answer as without the list.
TEST(AchievementConditions, unlocked_milestones_are_not_looked_for) {
    CareerSave save;
    for (std::int64_t p = 3; p <= 12; ++p)
        save.commitment(p, 2029, static_cast<int>(p));
    // The best class of 2029, so both class milestones hold. The grade of 20 below is past the 15
    // that exceeded asks for, which gives the cases a milestone that has nothing to do with
    // classes.
    save.commitment(kUser, 2029, 1);
    save.evaluation(2029, kUser, 20);
    // Hands over both the kept ranks and the unlocked times; whether `kept` is filled afterwards
    // shows if a class was ranked.
    const auto met_with = [&](const UnlockTimes& unlocked, ClosedClassRanks& kept) {
        auto met = met_achievements(save.db, &kept, &unlocked);
        EXPECT_TRUE(met) << met.error().text();
        std::set<std::string> out;
        for (std::size_t i = 0; met && i < kAchievements.size(); ++i)
            if ((*met)[i]) out.emplace(kAchievements[i].id);
        return out;
    };
    const std::set<std::string> all = met_ids(save.db);
    // Makes sure there is something to leave out: if these weren't met in the first place, the
    // cases would pass without testing anything.
    ASSERT_TRUE(all.contains("top_class") && all.contains("exceeded"));
    struct Case {
        const char* name;
        UnlockTimes unlocked;
        // The entries expected in the kept ranks: 1 for the closed year 2029 when a class
        // milestone is still open, 0 when neither is. The open year 2030 is never kept.
        std::size_t ranked;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing unlocked", {}, 1},
             {"one class milestone", {{"top10_class", kNow}}, 1},
             {"both class milestones", {{"top10_class", kNow}, {"top_class", kNow}}, 0},
             {"another milestone", {{"exceeded", kNow}}, 1},
         }) {
        // Empty for each case, or the rank kept by an earlier case would hide that this one ranked
        // nothing.
        ClosedClassRanks kept;
        std::set<std::string> want;
        // What is expected is the full answer less the milestones unlocked already.
        for (const auto& id : all)
            if (!c.unlocked.contains(id)) want.insert(id);
        EXPECT_EQ(met_with(c.unlocked, kept), want) << c.name;
        EXPECT_EQ(kept.size(), c.ranked) << c.name;
    }
}

TEST(ClassRanks, every_program_ranked_by_points_ties_to_the_lower_id) {
    CareerSave save;
    save.commitment(9, 2030, 1);
    save.commitment(4, 2030, 2);
    // Two good recruits put program 4 ahead of programs 3 and 9, which have one each of national
    // rank 1 and tie.
    save.commitment(4, 2030, 3);
    save.commitment(3, 2030, 1);  // as good as program 9's
    save.commitment(8, 2029, 1);  // another year
    const auto ranks = rank_recruiting_classes(save.db, 2030);
    ASSERT_TRUE(ranks) << ranks.error().text();
    ASSERT_TRUE(*ranks);
    // The first dereference takes the value out of the result, the second out of the optional;
    // both were asserted above.
    const auto& rank = **ranks;
    EXPECT_EQ(rank.size(), 12u);
    EXPECT_EQ(rank.at(4), 1);
    EXPECT_EQ(rank.at(3), 2);
    EXPECT_EQ(rank.at(9), 3);
    EXPECT_EQ(rank.at(1), 4);  // no commitments: by id
    // After 4, 3 and 9 come the programs without a class in 2030: 1, 2, 5, 6, 7 and then 8, which
    // makes it ninth. Its commitment of 2029 doesn't lift it.
    EXPECT_EQ(rank.at(8), 9);
}

TEST(ClassRanks, none_without_a_ranked_commitment_and_one_ranks_everybody) {
    CareerSave save;
    // No ranked commitment is a success that holds no ranking, not an error, so the two checks
    // below are separate.
    const auto empty = rank_recruiting_classes(save.db, 2030);
    ASSERT_TRUE(empty) << empty.error().text();
    EXPECT_FALSE(*empty);

    // One commitment is enough to rank the whole league: program 7 leads, and the others follow by
    // id, so 1 is second and 12 last.
    save.commitment(7, 2030, 250);
    const auto one = rank_recruiting_classes(save.db, 2030);
    ASSERT_TRUE(one) << one.error().text();
    ASSERT_TRUE(*one);
    EXPECT_EQ((*one)->size(), 12u);
    EXPECT_EQ((*one)->at(7), 1);
    EXPECT_EQ((*one)->at(1), 2);
    EXPECT_EQ((*one)->at(12), 12);
}

// ---- Evaluating ----------------------------------------------------------------

TEST_F(AchievementsFolder, three_unlocks_of_one_action_queue_in_list_order_with_one_time_and_once) {
    CareerSave save;
    // The rows go in with the win last, yet first_win is expected first, so the queue's order
    // can't come from the order of the rows.
    save.season(2030, 1, 40, 41);
    save.bracket(2030, "conference", kUser);
    save.game(2030, kUser, kRival, 5, 2);
    std::vector<PendingUnlock> pending;
    evaluate_achievements(save.db, pending, file(), kNow);
    EXPECT_EQ(ids(pending),
              (std::vector<std::string>{"first_win", "conference_title", "tournament_title"}));
    for (const auto& u : pending)
        EXPECT_EQ(u.at, kNow);

    // Found again, but unlocked already: nothing new.
    evaluate_achievements(save.db, pending, file(), kNow + 60);
    // The second call ran 60 seconds later. The queue still holds three entries, and the file
    // still holds kNow for each.
    EXPECT_EQ(pending.size(), 3u);
    EXPECT_EQ(
        *parse_achievements(read(file())),
        (UnlockTimes{{"conference_title", kNow}, {"first_win", kNow}, {"tournament_title", kNow}}));
}

TEST_F(AchievementsFolder, unlocks_are_the_players_and_hold_in_every_save) {
    CareerSave first;
    first.game(2030, kUser, kRival, 5, 2);
    std::vector<PendingUnlock> pending;
    evaluate_achievements(first.db, pending, file(), kNow);
    ASSERT_EQ(ids(pending), std::vector<std::string>{"first_win"});

    // A second save with its own pending list but the same file. Its win is met again but is
    // already in the file, so only the tournament title is queued.
    CareerSave second;
    second.game(2030, kUser, kRival, 5, 2);
    second.bracket(2030, "conference", kUser);
    std::vector<PendingUnlock> other;
    evaluate_achievements(second.db, other, file(), kNow + 100);
    EXPECT_EQ(ids(other), std::vector<std::string>{"tournament_title"});
    const auto list = achievements_command().as_array();
    // The first win keeps the time from the first save. Times are unsigned in the code but read
    // from JSON as signed, hence the casts.
    EXPECT_EQ(list[0].find("unlocked")->as_int(), static_cast<std::int64_t>(kNow));
    EXPECT_EQ(list[4].find("unlocked")->as_int(), static_cast<std::int64_t>(kNow + 100));
}

TEST_F(AchievementsFolder, a_failing_query_writes_nothing_queues_nothing_and_is_logged) {
    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    // The win would be met, but one condition can no longer be queried. The whole evaluation is
    // then given up rather than unlocking the part that could be read.
    test::exec_ok(save.db, "DROP TABLE job_offers");
    std::vector<PendingUnlock> pending;
    evaluate_achievements(save.db, pending, file(), kNow);
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_NE(
        read(logs() / "app.log").find("achievements: database error: no such table: job_offers"),
        std::string::npos);
}

TEST_F(AchievementsFolder, a_file_that_cant_be_written_still_queues_for_this_session) {
    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    // Fails without creating anything, so the unlock exists in the pending list and nowhere on
    // disk.
    const NewFileWriter refuse = [](const fs::path&, std::string_view) {
        return std::expected<void, int>(std::unexpected(EACCES));
    };
    std::vector<PendingUnlock> pending;
    evaluate_achievements(save.db, pending, file(), kNow, refuse);
    EXPECT_EQ(ids(pending), std::vector<std::string>{"first_win"});
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(AchievementsFolder, only_the_twenty_five_known_ids_count_toward_having_them_all) {
    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    // The 24 known ids besides first_win and one unknown id make 25 entries, as many as the known
    // list has. Comparing the two sizes alone would wrongly stop the evaluation here.
    UnlockTimes all_but_first;
    for (const auto& a : kAchievements)
        if (a.id != "first_win") all_but_first.emplace(a.id, 1);
    all_but_first.emplace("from_a_newer_game", 1);
    ASSERT_EQ(all_but_first.size(), 25u);
    ASSERT_TRUE(write_achievements_file(file(), all_but_first));
    std::vector<PendingUnlock> pending;
    evaluate_achievements(save.db, pending, file(), kNow);
    EXPECT_EQ(ids(pending), std::vector<std::string>{"first_win"});
    // The unknown id survives the rewrite, so an unlock this game doesn't know is not lost from
    // the file.
    EXPECT_EQ(parse_achievements(read(file()))->count("from_a_newer_game"), 1u);

    // With every one of them there, the save isn't even read.
    test::exec_ok(save.db, "DROP TABLE games");
    pending.clear();
    evaluate_achievements(save.db, pending, file(), kNow);
    EXPECT_TRUE(pending.empty());
    // A query on the dropped table would have been logged, as the case with the missing job_offers
    // table shows, so no log means no query was tried.
    EXPECT_FALSE(fs::exists(logs() / "app.log"));
}

TEST(AchievementsEvaluation, does_nothing_before_the_data_folder_is_known) {
    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    std::vector<PendingUnlock> pending;
    // Without a path not even the pending list is filled, unlike a file that is known but can't be
    // written.
    evaluate_achievements(save.db, pending, std::nullopt, kNow);
    EXPECT_TRUE(pending.empty());
}

TEST_F(AchievementsFolder, take_unlocks_empties_the_open_saves_list_and_answers_empty_without_one) {
    Session session;
    // With no save open the answer is an empty list, not an error.
    EXPECT_EQ(json::write(take_unlocks_command(session)), "[]");

    CareerSave save;
    save.game(2030, kUser, kRival, 5, 2);
    save.bracket(2030, "final", kUser);
    // The database moves into the session, so the rows have to be stored before this, and `save`
    // can't be used for queries afterwards.
    session.hold().install(OpenSave{"career", std::move(save.db)});
    {
        // The hold ends with this block, before take_unlocks_command is given the session.
        // Dereferencing the save relies on the install above.
        auto hold = session.hold();
        evaluate_achievements(*hold.save());
    }
    const auto taken = take_unlocks_command(session).as_array();
    std::vector<std::string> names;
    for (const auto& a : taken)
        names.push_back(a.find("name")->as_string());
    // The final alone brings the four postseason milestones, and the win adds Opening Day. The
    // prestige of 80 at hire keeps cinderella out.
    EXPECT_EQ(names, (std::vector<std::string>{"Opening Day", "Selection Monday", "Super",
                                               "Championship Bound", "National Champions"}));
    // The first call emptied the list, so an unlock is handed out once.
    EXPECT_EQ(json::write(take_unlocks_command(session)), "[]");
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
