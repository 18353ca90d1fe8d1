// The season review's order: best finish, then RPI rank with the unranked
// after the ranked of one finish, then school, then program id.
#include "records/season_review.hpp"

#include <gtest/gtest.h>

#include "support/box_lines_fixture.hpp"

namespace tp {
namespace TP_TEST_SCOPE {

TEST(SeasonReview, best_finish_then_rpi_rank_unranked_last_then_school) {
    // The school defaults to one shared name, so rows differ by school only where the test names
    // one, and finish, rank and id decide the rest.
    auto row = [](std::int64_t program, Finish finish, std::optional<std::uint32_t> rank,
                  std::string school = "Same") {
        SeasonRow r;
        r.program_id = program;
        r.school = std::move(school);
        r.finish = finish;
        r.rpi_rank = rank;
        return r;
    };
    std::vector<SeasonRow> rows = {
        row(1, Finish::Super, 11),
        row(2, Finish::None, std::nullopt),
        row(3, Finish::Super, 4),
        row(4, Finish::Regional, std::nullopt, "Zion"),
        row(5, Finish::Champion, 2),
        row(6, Finish::Regional, 1500),
        row(7, Finish::Super, std::nullopt),
        row(8, Finish::Regional, std::nullopt, "Ashby"),
        row(10, Finish::Regional, std::nullopt, "Ashby"),
        row(9, Finish::Conference, 30),
    };
    sort_season_review(rows);
    std::vector<std::int64_t> order;
    for (const SeasonRow& r : rows)
        order.push_back(r.program_id);
    // Champion 5 leads. The supers follow by rank, 3 (4th), 1 (11th), then unranked 7. Among the
    // regionals even rank 1500 puts 6 ahead of the unranked, who go by school: Ashby's 8 and 10 by
    // id, then Zion's 4. Conference 9 and finishless 2 close the list.
    EXPECT_EQ(order, (std::vector<std::int64_t>{5, 3, 1, 7, 6, 8, 10, 4, 9, 2}));
}

TEST(SeasonReview, nothing_before_the_year_is_closed) {
    Db db = test::stats_save();
    auto rows = season_review(db, test::kStatsYear);
    // An unclosed year is a successful read with no rows, not an error.
    ASSERT_TRUE(rows) << rows.error().text();
    EXPECT_TRUE(rows->empty());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
