// The awards views on a save whose awards, season totals and fielding are
// written row by row: the row order and keys, the season texts of hitters,
// pitchers and fielders (missing totals, closers, pitchers without outs, a
// gold glove without lines at its slot, a player moved to the mound), the
// class of an old award, the ceremony's scopes, and damaged rows.
#include "records/awards_query.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/box_lines_fixture.hpp"
#include "support/season_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using test::add_player;
using test::exec_ok;
using test::kStatsYear;

// Builds saves row by row with SQL and checks what the awards views read back from them.
// awarded_year writes players, season totals, fielding and awards through the add_ helpers, and
// ceremony_year starts from that save and adds coaches, seasons, rankings and finalists. The tests
// then call year_awards or load_award_ceremony and compare the answer as short strings or as exact
// JSON text. The expected strings are worked out from the figures in the two builders, so a
// changed row there has to be followed through several tests.
struct Season {
    std::int64_t player = 0;
    std::int64_t program = 0;
    std::int64_t year = kStatsYear;
    // A row that leaves g out counts 40 games, which is where the G=40 of player 60 comes from.
    // Pitchers show p_g instead: player 68 keeps g at 40 and still reads G=0.
    std::uint32_t g = 40, ab = 0, h = 0, doubles = 0, triples = 0, hr = 0, rbi = 0, bb = 0, hbp = 0,
                  sf = 0, sb = 0;
    std::uint32_t p_g = 0, p_gs = 0, p_w = 0, p_l = 0, p_sv = 0, p_outs = 0, p_h = 0, p_er = 0,
                  p_bb = 0, p_so = 0;
};

// The ASSERT in this void helper ends the helper, not the calling test, so after a failed insert
// the test runs on without the row.
void add_season(Db& db, const Season& s) {
    // Plate appearances are derived, not passed: at bats plus walks, hit batters and sacrifice
    // flies, so player 60 gets 125 + 20 + 2 + 3 = 150. The numbered parameters follow the argument
    // list, not the column order, and ?22 fills both p_r and p_er, so runs allowed equal earned
    // runs.
    auto r = db.execute(
        "INSERT INTO player_seasons (player_id, year, program_id, g, pa, ab, h, doubles, "
        "triples, hr, rbi, bb, hbp, sf, sb, p_g, p_gs, p_w, p_l, p_sv, p_outs, p_h, p_r, p_er, "
        "p_bb, p_so) VALUES (?1, ?2, ?3, ?4, ?5 + ?10 + ?11 + ?12, ?5, ?6, ?7, ?8, ?9, ?13, ?10, "
        "?11, ?12, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?22, ?23, ?24)",
        s.player, s.year, s.program, s.g, s.ab, s.h, s.doubles, s.triples, s.hr, s.bb, s.hbp, s.sf,
        s.rbi, s.sb, s.p_g, s.p_gs, s.p_w, s.p_l, s.p_sv, s.p_outs, s.p_h, s.p_er, s.p_bb, s.p_so);
    ASSERT_TRUE(r) << r.error().text();
}

// The counts are plain integers in a row, so a swapped pair compiles without a word. oaa and fld
// are in thousandths of a run: 1000 stands for 1.0 in the award's line.
void add_fielding(Db& db, std::int64_t player, std::int64_t program, std::string_view position,
                  std::int64_t g, std::int64_t outs, std::int64_t po, std::int64_t a,
                  std::int64_t e, std::int64_t oaa, std::int64_t fld) {
    auto r = db.execute(
        "INSERT INTO player_fielding (player_id, year, program_id, position, g, pa, outs, po, a, "
        "e, oaa, fld) VALUES (?1, ?2, ?3, ?4, ?5, ?5 * 4, ?6, ?7, ?8, ?9, ?10, ?11)",
        player, kStatsYear, program, position, g, outs, po, a, e, oaa, fld);
    ASSERT_TRUE(r) << r.error().text();
}

// An empty conference is stored as NULL and makes the award a national one. The program is stored
// with the award and may lie outside the award's conference.
void add_award(Db& db, std::int64_t year, std::string_view kind,
               std::optional<std::int64_t> conference, std::int64_t team,
               std::optional<std::string> slot, std::int64_t player, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO awards (year, kind, conference_id, team, slot, player_id, program_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        year, kind, conference, team, slot, player, program);
    ASSERT_TRUE(r) << r.error().text();
}

// Programs 1, 2 in the East (conference 1), 3, 4 in the West (2). The user
// coaches program 1. Awards are written West first so the order must come
// from the query, not the insertion.
Db awarded_year() {
    Db db = test::stats_save(4, "postseason_wrap");
    // The colors come back in the JSON tests, and the user's program gives the ceremony its
    // conference; without one the ceremony is refused.
    exec_ok(db,
            "UPDATE programs SET primary_color = '#112233', secondary_color = '#ddeeff'; "
            "UPDATE game SET user_program_id = 1");

    add_player(db, 60, 1, "SS", "Ray", "Avila");
    // On base he is 39 + 20 + 2 = 61 times in 150 plate appearances, .407. His total bases are 17
    // singles, 8 doubles and 14 homers, 17 + 16 + 56 = 89, and 89 over 125 at bats gives .712.
    add_season(db, {.player = 60,
                    .program = 1,
                    .ab = 125,
                    .h = 39,
                    .doubles = 8,
                    .hr = 14,
                    .rbi = 55,
                    .bb = 20,
                    .hbp = 2,
                    .sf = 3,
                    .sb = 9});
    add_fielding(db, 60, 1, "SS", 40, 900, 60, 110, 6, 0, 0);
    add_player(db, 61, 2, "SP", "Ike", "Baird");
    // 270 outs are 90 innings, so 24 earned runs give 24 * 9 / 90 = 2.40, 70 hits and 20 walks
    // give a WHIP of 1.00, and 88 strikeouts give 8.80 per nine.
    add_season(db, {.player = 61,
                    .program = 2,
                    .g = 14,
                    .p_g = 14,
                    .p_gs = 14,
                    .p_w = 9,
                    .p_l = 3,
                    .p_outs = 270,
                    .p_h = 70,
                    .p_er = 24,
                    .p_bb = 20,
                    .p_so = 88});
    add_player(db, 62, 3, "RP", "Lou", "Cano");  // as many wins as saves
    // Six saves against six wins sit right on the boundary: a save line needs more saves than
    // wins, so this one reads 6-1.
    add_season(db, {.player = 62,
                    .program = 3,
                    .g = 30,
                    .p_g = 30,
                    .p_w = 6,
                    .p_l = 1,
                    .p_sv = 6,
                    .p_outs = 120,
                    .p_er = 8,
                    .p_so = 50});
    add_player(db, 63, 3, "RP", "Moe", "Dunn");  // a closer
    // Fourteen saves against two wins put him on the other side of that boundary, and his line
    // opens with 14 SV in place of a record.
    add_season(db, {.player = 63,
                    .program = 3,
                    .g = 28,
                    .p_g = 28,
                    .p_w = 2,
                    .p_sv = 14,
                    .p_outs = 90,
                    .p_er = 7,
                    .p_so = 61});
    add_player(db, 64, 4, "SP", "Ned", "Ennis");  // never got an out
    // With no outs there are no innings to divide by, so ERA, WHIP and K/9 all read "---" while
    // the plain counts still show, here BB=2.
    add_season(db, {.player = 64, .program = 4, .g = 1, .p_g = 1, .p_h = 3, .p_er = 3, .p_bb = 2});
    add_player(db, 65, 4, "1B", "Oz", "Fair");   // his season row is gone
    add_player(db, 66, 2, "CF", "Pat", "Gale");  // won at CF, fielded only in LF
    add_season(db, {.player = 66, .program = 2, .ab = 100, .h = 30});
    // His award names CF, so this left field line must not be borrowed: the row reads G=0 and
    // Inn=0.0 although he has 35 games and 800 outs here.
    add_fielding(db, 66, 2, "LF", 35, 800, 70, 2, 1, 1000, 1000);
    add_player(db, 67, 1, "2B", "Quin", "Hale");
    add_season(db, {.player = 67, .program = 1, .ab = 160, .h = 48});
    // 150 putouts and 340 assists in 500 chances make .980, and 600 outs are 200.0 innings. G=60
    // in the expected row comes from here, not from the 40 games of his season row.
    add_fielding(db, 67, 1, "2B", 60, 600, 150, 340, 10, 4000, 6000);
    // If this line were added in, the row would show 65 games and 155 putouts instead of 60 and
    // 150.
    add_fielding(db, 67, 1, "SS", 5, 40, 5, 9, 0, 500, 500);
    add_player(db, 69, 2, "2B", "Rob", "Ives");  // the other second baseman, below average
    add_season(db, {.player = 69, .program = 2, .ab = 150, .h = 30});
    // He sets the average at second base. Both men have 600 outs there, so the average of 6000 and
    // 0 is 3000 and the winner stands 3.0 runs above it; for oaa, 4000 and 0 give 2000 and thus
    // 2.0.
    add_fielding(db, 69, 2, "2B", 60, 600, 120, 300, 20, 0, 0);
    add_player(db, 68, 3, "SP", "Sal", "Jonas");  // a shortstop when he won, a pitcher now
    // Only batting totals are filled, so the pitcher's line he gets now is made of zeros and
    // dashes, and none of the 50 hits or 9 homers may show.
    add_season(db, {.player = 68, .program = 3, .ab = 140, .h = 50, .hr = 9, .rbi = 40});
    add_player(db, 70, 1, "C", "Ty", "Kern");  // a senior of an old season
    // Class is counted from hs_class to the award's year: 2026 - 2022 = 4 makes him a senior,
    // where 2027 would give 5.
    exec_ok(db, "UPDATE players SET hs_class = 2022 WHERE id = 70");
    add_player(db, 71, 1, "LF", "Uli", "Lane");  // long past his four years
    // 2027 - 2019 = 8 is beyond the four classes, so his label is "--" and the query does not
    // fail.
    exec_ok(db, "UPDATE players SET hs_class = 2019 WHERE id = 71");

    add_award(db, kStatsYear, "all_conference", 2, 1, "RP", 63, 3);
    add_award(db, kStatsYear, "silver_slugger", 2, 1, "SS", 68, 3);
    add_award(db, kStatsYear, "player_of_year", std::nullopt, 1, std::nullopt, 60, 1);
    add_award(db, kStatsYear, "pitcher_of_year", std::nullopt, 1, std::nullopt, 61, 2);
    add_award(db, kStatsYear, "all_american", std::nullopt, 2, "RP", 62, 3);
    add_award(db, kStatsYear, "all_american", std::nullopt, 3, "SP", 64, 4);
    add_award(db, kStatsYear, "gold_glove", std::nullopt, 1, "2B", 67, 1);
    add_award(db, kStatsYear, "gold_glove", std::nullopt, 1, "CF", 66, 2);
    // Player 65 belongs to program 4 in the West but is honored by conference 1. The row must say
    // EA, which shows that the conference is taken from the award and not from his program.
    add_award(db, kStatsYear, "all_conference", 1, 1, "1B", 65, 4);
    add_award(db, kStatsYear, "all_conference", 1, 1, "LF", 71, 1);
    // The only award outside kStatsYear. It must stay out of the 2027 list, and it gives the tests
    // below a year with exactly one row.
    add_award(db, 2026, "all_american", std::nullopt, 1, "C", 70, 1);
    return db;
}

// One row as the test reads it: who, where, his season texts; the WAR value
// is the value model's business and is left out.
std::string described(const AwardRow& r) {
    std::string extras;
    // WAR is masked by its label, so the entry still has to be there and in its place; only its
    // figure is ignored.
    for (const auto& [value, label] : r.extra_stats)
        extras += fmt::format(" {}={}", label, label == "WAR" ? "w" : value);
    return fmt::format("{} {} {} t{} {} #{} {} {} | {} |{}", r.year, award_kind_text(r.kind),
                       r.conference.value_or("-"), r.team, r.slot.value_or("-"), r.player_id,
                       position_text(r.position), r.class_label, r.line, extras);
}

// Turning the whole list into strings lets one comparison check the number of rows, their order
// and their texts, and a failure prints them readably.
std::vector<std::string> described(const std::vector<AwardRow>& rows) {
    std::vector<std::string> out;
    for (const AwardRow& r : rows)
        out.push_back(described(r));
    return out;
}

TEST(AwardsQuery, a_years_awards_come_national_first_then_conferences_by_name_with_their_texts) {
    Db db = awarded_year();
    const auto rows = year_awards(db, kStatsYear);
    ASSERT_TRUE(rows) << rows.error().text();
    // National rows come first, then EA and WE. Within a scope the order is by kind, then team,
    // then slot: second team before third, 2B before CF, 1B before LF.
    EXPECT_EQ(described(*rows),
              (std::vector<std::string>{
                  "2027 player_of_year - t1 - #60 SS SO | .312, 14 HR, 55 RBI | OBP=.407 "
                  "SLG=.712 WAR=w G=40 H=39 SB=9",
                  "2027 pitcher_of_year - t1 - #61 SP SO | 9-3, 2.40 ERA, 88 SO | IP=90.0 "
                  "WHIP=1.00 K/9=8.80 G=14 GS=14 BB=20",
                  // Equal saves and wins read as a starter's line.
                  "2027 all_american - t2 RP #62 RP SO | 6-1, 1.80 ERA, 50 SO | IP=40.0 "
                  "WHIP=0.00 K/9=11.25 G=30 GS=0 BB=0",
                  "2027 all_american - t3 SP #64 SP SO | 0-0, --- ERA, 0 SO | IP=0.0 WHIP=--- "
                  "K/9=--- G=1 GS=0 BB=2",
                  // Only his lines at second count: 3.0 and 2.0 runs above the
                  // average second baseman.
                  "2027 gold_glove - t1 2B #67 2B SO | +3.0 Fld, +2.0 OAA, .980 FPCT | "
                  "Inn=200.0 G=60 WAR=w PO=150 A=340 E=10",
                  "2027 gold_glove - t1 CF #66 CF SO | +0.0 Fld, +0.0 OAA, --- FPCT | Inn=0.0 "
                  "G=0 WAR=w PO=0 A=0 E=0",
                  "2027 all_conference EA t1 1B #65 1B SO | ---, 0 HR, 0 RBI | OBP=--- SLG=--- "
                  "WAR=w G=0 H=0 SB=0",
                  "2027 all_conference EA t1 LF #71 LF -- | ---, 0 HR, 0 RBI | OBP=--- "
                  "SLG=--- WAR=w G=0 H=0 SB=0",
                  "2027 all_conference WE t1 RP #63 RP SO | 14 SV, 2.10 ERA, 61 SO | IP=30.0 "
                  "WHIP=0.00 K/9=18.30 G=28 GS=0 BB=0",
                  // He won it at short; he pitches now, so his line is a pitcher's.
                  "2027 silver_slugger WE t1 SS #68 SP SO | 0-0, --- ERA, 0 SO | IP=0.0 "
                  "WHIP=--- K/9=--- G=0 GS=0 BB=0",
              }));
}

TEST(AwardsQuery, an_old_award_keeps_the_class_of_its_year_and_a_year_without_rows_is_empty) {
    Db db = awarded_year();
    const auto old = year_awards(db, 2026);
    ASSERT_TRUE(old) << old.error().text();
    // This has to stop the test, because the lines below index the first row.
    ASSERT_EQ(old->size(), 1u);
    EXPECT_EQ((*old)[0].class_label, "SR");  // he is past his four years now
    // No baselines for that year: no value, the line still shows.
    EXPECT_EQ((*old)[0].extra_stats[2], (ExtraStat{"0.0", "WAR"}));
    const auto none = year_awards(db, 2019);
    ASSERT_TRUE(none) << none.error().text();
    EXPECT_TRUE(none->empty());
}

TEST(AwardsQuery, a_row_writes_its_keys_in_order) {
    Db db = awarded_year();
    const auto rows = year_awards(db, 2026);
    ASSERT_TRUE(rows) << rows.error().text();
    ASSERT_EQ(rows->size(), 1u);
    // The comparison is on the written text, since parsed values might hide a change in key order.
    // The 2026 row suits this: with no baselines its WAR is a fixed 0.0, so nothing needs masking.
    EXPECT_EQ(json::write(award_row_json((*rows)[0])),
              R"({"year":2026,"kind":"all_american","conference_id":null,"conference":null,)"
              R"("team":1,"slot":"C","player_id":70,"name":"Ty Kern","position":"C",)"
              R"("class":"SR","program_id":1,"school":"School 01","nickname":"Owls",)"
              R"("colors":{"primary":"#112233","secondary":"#ddeeff"},)"
              R"("line":"---, 0 HR, 0 RBI","face_key":"70|Ty Kern|Town, ST",)"
              R"("extra_stats":[["---","OBP"],["---","SLG"],["0.0","WAR"],["0","G"],)"
              R"(["0","H"],["0","SB"]]})");
}

// One bad row among the year's ten makes year_awards return an error that names the bad value,
// rather than a list with that row left out.
TEST(AwardsQuery, damaged_rows_fail_the_whole_query) {
    struct Case {
        const char* name;
        const char* damage;
        const char* error;
    };
    // Kinds are matched by exact case, so Gold_Glove is as unknown as MVP. The third case damages
    // the player and not his award: the position is read while the winner's row is built.
    const Case cases[] = {
        {"unknown kind", "UPDATE awards SET kind = 'MVP' WHERE player_id = 61",
         "save file is damaged: award kind MVP"},
        {"kind in other case", "UPDATE awards SET kind = 'Gold_Glove' WHERE player_id = 67",
         "save file is damaged: award kind Gold_Glove"},
        {"unknown position", "UPDATE players SET position = 'P' WHERE id = 63",
         "save file is damaged: unknown position: P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save for each case keeps the damage of one from causing the error expected in
        // the next.
        Db db = awarded_year();
        exec_ok(db, c.damage);
        const auto rows = year_awards(db, kStatsYear);
        ASSERT_FALSE(rows);
        EXPECT_EQ(rows.error().text(), c.error);
    }
}

// The year is fixed to kStatsYear, so any other year asked of this save has no coach finalists.
void add_coach_award(Db& db, std::optional<std::int64_t> conference, std::int64_t rank,
                     std::int64_t coach, std::int64_t program) {
    auto r = db.execute(
        "INSERT INTO coach_awards (year, conference_id, rank, coach_id, program_id) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        kStatsYear, conference, rank, coach, program);
    ASSERT_TRUE(r) << r.error().text();
}

// The finalists, seasons, rankings and coaches behind a ceremony.
Db ceremony_year() {
    Db db = awarded_year();
    // Coach ids are 10 plus the program's id, so coach 13 leads program 3. The expected rows below
    // rely on that.
    for (std::int64_t p = 1; p <= 4; ++p) {
        auto r = db.execute(
            "INSERT INTO coaches (id, program_id, first_name, last_name, role, recruiting) "
            "VALUES (?1, ?2, 'Coach', ?3, 'head', 50)",
            10 + p, p, fmt::format("No{}", p));
        // gtest's ASSERT macros return without a value and cannot be used in a function that
        // returns a Db, hence EXPECT here.
        EXPECT_TRUE(r) << r.error().text();
        // ?1 is the program's id and shapes its figures: program 1 goes 39-16 with RPI rank 4,
        // program 2 goes 38-17 with rank 8. Program 3 goes 37-18 and has no RPI rank, to cover the
        // missing value.
        r = db.execute(
            "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, "
            "finish, prestige_before, prestige_after, conference_id) VALUES (?1, ?2, 40 - ?1, "
            "15 + ?1, 10, 5, ?1, CASE WHEN ?1 = 3 THEN NULL ELSE ?1 * 4 END, ?3, 50, 50, ?4)",
            p, kStatsYear, p == 1 ? "super" : "none", p <= 2 ? 1 : 2);
        EXPECT_TRUE(r) << r.error().text();
    }
    // Programs 2 and 4 are left unranked, so coach 12 of program 2 shows no poll rank.
    exec_ok(db,
            "INSERT INTO preseason_rankings (year, program_id, rank, power, lineup, defense, "
            "rotation, bullpen) VALUES (2027, 1, 9, 0, 0, 0, 0, 0), (2027, 3, 2, 0, 0, 0, 0, 0)");
    // The West's place is written first and national rank 2 before rank 1. The ceremony must drop
    // the first, as the user is in the East, and put the others in order.
    add_coach_award(db, 2, 1, 13, 3);
    add_coach_award(db, 1, 1, 12, 2);
    add_coach_award(db, std::nullopt, 2, 11, 1);
    add_coach_award(db, std::nullopt, 1, 13, 3);
    add_coach_award(db, 1, 2, 11, 1);
    // Two rows must not appear in the 2027 ceremony: the West's player 68 and the 2026 finalist
    // 70. Player 60 stands in both the national and the East list and must come out twice.
    exec_ok(db,
            "INSERT INTO award_finalists (year, kind, conference_id, rank, player_id, program_id) "
            "VALUES (2027, 'player_of_year', 2, 1, 68, 3), "
            "(2027, 'player_of_year', NULL, 1, 60, 1), (2027, 'player_of_year', NULL, 2, 67, 1), "
            "(2027, 'pitcher_of_year', NULL, 1, 61, 2), "
            "(2027, 'player_of_year', 1, 1, 60, 1), (2026, 'player_of_year', NULL, 1, 70, 1)");
    return db;
}

TEST(AwardCeremony, answers_the_national_scope_and_the_users_conference) {
    Db db = ceremony_year();
    const auto c = load_award_ceremony(db, kStatsYear);
    ASSERT_TRUE(c) << c.error().text();
    // The conference follows from the user's program 1, which plays in conference 1.
    EXPECT_EQ(c->conference_id, 1);
    EXPECT_EQ(c->conference, "East");

    std::vector<std::string> coaches;
    for (const CoachFinalist& f : c->coach_finalists)
        coaches.push_back(fmt::format(
            "{} {} {} {} {}-{} rpi {} poll {} {}", f.conference_id ? "c" : "n", f.rank, f.name,
            f.school, f.w, f.l, f.rpi_rank ? std::to_string(*f.rpi_rank) : "none",
            f.poll_rank ? std::to_string(*f.poll_rank) : "none", f.finish));
    EXPECT_EQ(coaches, (std::vector<std::string>{
                           "n 1 Coach No3 School 03 37-18 rpi none poll 2 none",
                           "n 2 Coach No1 School 01 39-16 rpi 4 poll 9 super",
                           "c 1 Coach No2 School 02 38-17 rpi 8 poll none none",
                           "c 2 Coach No1 School 01 39-16 rpi 4 poll 9 super",
                       }));

    std::vector<std::string> finalists;
    // Finalists share the AwardRow type with the winners, but their table is written without team
    // or slot: they read as team 1 with an empty slot.
    for (const AwardRow& r : c->finalists)
        finalists.push_back(fmt::format("{} {} t{} {} #{}", award_kind_text(r.kind),
                                        r.conference.value_or("-"), r.team, r.slot.value_or("null"),
                                        r.player_id));
    EXPECT_EQ(finalists, (std::vector<std::string>{
                             "player_of_year - t1 null #60",
                             "player_of_year - t1 null #67",
                             "pitcher_of_year - t1 null #61",
                             "player_of_year EA t1 null #60",
                         }));

    std::vector<std::int64_t> winners;
    for (const AwardRow& r : c->awards)
        winners.push_back(r.player_id);
    // This is the order of the full 2027 list without the West's 63 and 68. Player 65 stays,
    // because his award is the East's.
    EXPECT_EQ(winners, (std::vector<std::int64_t>{60, 61, 62, 64, 67, 66, 65, 71}));
}

// The user's conference is looked up apart from the year's rows, so it is answered even when the
// three lists are empty.
TEST(AwardCeremony, a_year_without_awards_answers_empty_lists_with_the_users_conference) {
    Db db = ceremony_year();
    const auto c = load_award_ceremony(db, 2030);
    ASSERT_TRUE(c) << c.error().text();
    EXPECT_EQ(json::write(award_ceremony_json(*c)),
              R"({"coach_finalists":[],"conference_id":1,"conference":"East",)"
              R"("finalists":[],"awards":[]})");
}

TEST(AwardCeremony, a_coach_finalist_writes_its_keys_in_order) {
    Db db = ceremony_year();
    const auto c = load_award_ceremony(db, kStatsYear);
    ASSERT_TRUE(c) << c.error().text();
    ASSERT_FALSE(c->coach_finalists.empty());
    // The first finalist is the national winner, whose program has no RPI rank; a missing
    // conference and a missing rank are both written as null, and their keys stay.
    EXPECT_EQ(json::write(coach_finalist_json(c->coach_finalists[0])),
              R"({"year":2027,"conference_id":null,"rank":1,"coach_id":13,"name":"Coach No3",)"
              R"("program_id":3,"school":"School 03","nickname":"Owls",)"
              R"("colors":{"primary":"#112233","secondary":"#ddeeff"},"w":37,"l":18,)"
              R"("rpi_rank":null,"finish":"none","poll_rank":2})");
}

TEST(AwardCeremony, refuses_without_a_program_and_fails_on_a_damaged_kind) {
    {
        Db db = ceremony_year();
        exec_ok(db, "UPDATE game SET user_program_id = NULL");
        const auto c = load_award_ceremony(db, kStatsYear);
        ASSERT_FALSE(c);
        EXPECT_EQ(c.error().text(), "choose a program first");
    }
    {
        Db db = ceremony_year();
        // The awards table is intact here, so the error shows that finalists' kinds are checked as
        // strictly as winners'.
        exec_ok(db, "UPDATE award_finalists SET kind = 'X' WHERE player_id = 61");
        const auto c = load_award_ceremony(db, kStatsYear);
        ASSERT_FALSE(c);
        EXPECT_EQ(c.error().text(), "save file is damaged: award kind X");
    }
}

// Rates are rounded to three places, so 3456 over 10000 gives .346. The zero is dropped only below
// one: 5 over 4 reads 1.250. Zero over 7 is a real rate, .000, unlike zero over zero.
TEST(AwardRows, rate_text_drops_the_leading_zero_and_shows_nothing_over_nothing) {
    const std::tuple<std::uint64_t, std::uint64_t, const char*> cases[] = {
        {0, 0, "---"},   {39, 125, ".312"}, {3456, 10000, ".346"},
        {1, 1, "1.000"}, {5, 4, "1.250"},   {0, 7, ".000"},
    };
    for (const auto& [n, d, text] : cases)
        EXPECT_EQ(rate_text(n, d), text) << n << "/" << d;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
