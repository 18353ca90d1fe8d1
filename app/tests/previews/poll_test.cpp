// The preseason poll: the current year by default, an empty answer for a
// year without rankings, last season's record and finish, the conference of
// the poll's year, points from stored tenths, and a bad stored count.
#include "previews/poll.hpp"

#include <gtest/gtest.h>

#include "support/team_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

using namespace tp::test;

// Reads the preseason poll from a save holding two ranked years and one finished season, as rows
// through load_poll and as JSON through the command. The year asked for decides both the
// conference shown and which season counts as the last one.
void exec(Db& db, std::string_view sql) {
    auto ok = db.exec(sql);
    ASSERT_TRUE(ok) << ok.error().text();
}

// Programs 1 to 3 ranked in 2027 and 2 and 1 in 2026; program 2 moved from
// the West to the East after 2026.
Db poll_save() {
    Db db = team_save();
    exec(db, "INSERT INTO conferences (id, name, abbrev) VALUES (2, 'West', 'WE')");
    // The values go in by position: year, program, rank, power, then the four units, with power
    // and units in tenths, so 523 is answered as 52.3.
    exec(db,
         "INSERT INTO preseason_rankings VALUES "
         "(2027, 2, 1, 523, 540, 501, 530, 495), (2027, 1, 2, 500, 500, 500, 500, 500), "
         "(2027, 3, 3, 200, 200, 200, 200, 200), "
         "(2026, 2, 1, 510, 510, 510, 510, 510), (2026, 1, 2, 490, 490, 490, 490, 490)");
    exec(
        db,
        "INSERT INTO seasons (program_id, year, w, l, conf_w, conf_l, conf_rank, rpi_rank, finish, "
        "prestige_before, prestige_after, conference_id) VALUES "
        "(1, 2026, 40, 18, 20, 10, 1, 7, 'super', 50, 52, 1), "
        "(2, 2026, 30, 25, 15, 15, 4, NULL, 'sideline', 50, 49, 2)");
    return db;
}

Result<std::string> poll_text(Db& db, std::optional<std::int64_t> year) {
    // The command wants an OpenSave, so the connection is moved in and must be moved back before
    // the error is returned, or the caller's db would be left empty.
    OpenSave save{"poll", std::move(db)};
    auto r = preseason_poll_command(save, year);
    db = std::move(save.conn);
    if (!r) return std::unexpected(r.error());
    return json::write(*r);
}

TEST(PreseasonPoll, answers_the_current_year_with_last_season_in_rank_order) {
    Db db = poll_save();
    // Program 2 shows its present conference, EA, though it spent 2026 in WE. Its stored finish
    // 'sideline' comes out as "none", and program 3, without a row for 2026, has a null last.
    EXPECT_EQ(*poll_text(db, std::nullopt),
              R"([{"rank":1,"program_id":2,"school":"School 2","conference":"EA","prestige":50,)"
              R"("power":52.3,"units":[54.0,50.1,53.0,49.5],)"
              R"("last":{"w":30,"l":25,"rpi_rank":null,"finish":"none"}},)"
              R"({"rank":2,"program_id":1,"school":"School 1","conference":"EA","prestige":50,)"
              R"("power":50.0,"units":[50.0,50.0,50.0,50.0],)"
              R"("last":{"w":40,"l":18,"rpi_rank":7,"finish":"super"}},)"
              R"({"rank":3,"program_id":3,"school":"School 3","conference":"EA","prestige":50,)"
              R"("power":20.0,"units":[20.0,20.0,20.0,20.0],"last":null}])");
}

TEST(PreseasonPoll, a_closed_year_shows_that_seasons_conference_and_no_season_before_it) {
    Db db = poll_save();
    const auto rows = *load_poll(db, 2026);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].program_id, 2);
    // The conference comes from the seasons row of 2026, not from the program's present one.
    EXPECT_EQ(rows[0].conference, "WE");
    EXPECT_EQ(rows[1].conference, "EA");
    EXPECT_FALSE(rows[0].last.has_value());
    EXPECT_FALSE(rows[1].last.has_value());
    EXPECT_EQ(*poll_text(db, 2025), "[]");
}

TEST(PreseasonPoll, a_negative_stored_count_is_a_damaged_save) {
    Db db = poll_save();
    // One bad count in one program's row fails the whole poll.
    exec(db, "UPDATE seasons SET l = -1 WHERE program_id = 1");
    auto r = poll_text(db, std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Damaged);
    EXPECT_TRUE(r.error().text().starts_with("save file is damaged: seasons.l holds "))
        << r.error().text();
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
