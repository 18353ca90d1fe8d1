/*
 * Checks facility_rows, which turns facility states, open projects, finished upgrades and past
 * seasons into one row for each facility. The offer and gate checks go through row_of, which
 * passes a single facility with no upgrades or seasons. The payback check calls facility_rows
 * itself, on a history built by seasons_of. The expected money is worked out from kGate and kYear,
 * so a change to either moves figures in several tests.
 */
#include "engine/finance/facility_rows.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

using K = FacilityKind;

constexpr std::int64_t kYear = 2031;
const FacilityGate kGate{30, 5000.0, 4000.0, 12.0};

FacilityRow row_of(FacilityState f, const std::optional<FacilityGate>& gate = kGate,
                   std::span<const OpenProject> open = {}) {
    // The array gives the span something to point at until the call ends, and front() is copied
    // out before the returned rows are destroyed.
    const FacilityState one[] = {f};
    return facility_rows(one, open, {}, {}, kYear, gate).front();
}

TEST(FacilityRows, a_level_two_stadium_at_a_full_gate) {
    const FacilityRow r = row_of({K::Stadium, 2, 4});
    EXPECT_EQ(r.opened_year, 2027);
    EXPECT_EQ(r.condition, FacilityCondition::Good);
    EXPECT_EQ(r.capacity, 4'000);
    EXPECT_EQ(r.upkeep, 111'000);
    // The level added 1,500 seats, filled over 30 games at 10 dollars: 1,500 x 30 x 10 = 450,000.
    // Upkeep is not taken off here.
    EXPECT_EQ(r.earned, 450'000);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->level, 3);
    EXPECT_EQ(r.next->cost, 5'000'000);
    EXPECT_EQ(r.next->ready_year, kYear + 2);
    EXPECT_EQ(r.next->capacity, 6'000);
    // Demand of 5,000 fills only half of the 2,000 added seats. They bring 300,000 a season, and
    // 150,000 more upkeep leaves the gain of 150,000.
    EXPECT_EQ(r.next->new_fans, 1'000);
    EXPECT_EQ(r.next->gain, 150'000);
    // 5,000,000 / 150,000 is 33.3, rounded up to whole seasons.
    EXPECT_EQ(r.next->payback_seasons, 34);
    EXPECT_FALSE(r.renovation);
    EXPECT_FALSE(r.payback);
}

TEST(FacilityRows, gate_figures_with_and_without_a_gate) {
    struct Case {
        const char* name;
        FacilityState facility;
        std::optional<FacilityGate> gate;
        // An earned 0 and an empty value differ: the thin gate gives 0, no gate at all gives
        // nullopt. A gain below zero has no payback.
        std::optional<std::int64_t> earned, new_fans, gain, payback_seasons;
    };
    const FacilityGate thin{30, 2000.0, 2000.0, 12.0};
    // Wear cuts what the field earns, 150,000 at age 30 against 450,000 at age 4, but the expected
    // gain of its next level stays 75,000.
    const Case cases[] = {
        // Demand below the seats of its previous level: earned nothing, and
        // the next level only costs more upkeep.
        {"stadium without demand", {K::Stadium, 2, 4}, thin, 0, 0, -150'000, std::nullopt},
        {"stadium without a gate",
         {K::Stadium, 2, 4},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // Three effective levels of lights, each worth 30 x 4,000 x 1.25.
        {"field", {K::Field, 3, 4}, kGate, 3 * 150'000, std::nullopt, 150'000 - 75'000, 34},
        {"worn field", {K::Field, 3, 30}, kGate, 150'000, std::nullopt, 75'000, 34},
        {"clubhouse",
         {K::Clubhouse, 3, 4},
         kGate,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // 1,000 more seats filled at 10 dollars over 30 games.
        {"level-0 stadium", {K::Stadium, 0, 40}, kGate, std::nullopt, 1'000, 300'000 - 36'000, 5},
    };
    for (const Case& c : cases) {
        const FacilityRow r = row_of(c.facility, c.gate);
        EXPECT_EQ(r.earned, c.earned) << c.name;
        ASSERT_TRUE(r.next) << c.name;
        EXPECT_EQ(r.next->new_fans, c.new_fans) << c.name;
        EXPECT_EQ(r.next->gain, c.gain) << c.name;
        EXPECT_EQ(r.next->payback_seasons, c.payback_seasons) << c.name;
    }
}

TEST(FacilityRows, next_and_renovation_on_offer) {
    struct Case {
        const char* name;
        FacilityState facility;
        bool next;
        std::optional<std::int64_t> renovation;
    };
    // A renovation takes both a level above 0 and enough wear, while a next level takes only a
    // level below 5. An age below zero has to count as new.
    const Case cases[] = {
        {"top level, good", {K::Clubhouse, 5, 5}, false, std::nullopt},
        {"top level, dated", {K::Stadium, 5, 15}, false, 7'000'000},
        {"level 0, worn", {K::Field, 0, 30}, true, std::nullopt},
        {"level 1, worn", {K::Field, 1, 25}, true, 87'500},
        {"level 3, new", {K::Indoor, 3, -2}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const FacilityRow r = row_of(c.facility);
        EXPECT_EQ(r.next.has_value(), c.next) << c.name;
        // Reduces the renovation to its cost, so that a missing offer and a wrong price fail in
        // the same comparison.
        EXPECT_EQ(r.renovation ? std::optional{r.renovation->cost} : std::nullopt, c.renovation)
            << c.name;
        if (r.renovation) {
            EXPECT_EQ(r.renovation->ready_year, kYear + 1) << c.name;
        }
    }
    // A new level carries no wear: a worn level-0 field offers a full level 1.
    const FacilityRow field = row_of({K::Field, 0, 30});
    EXPECT_EQ(field.next->level, 1);
    EXPECT_EQ(field.next->ready_year, kYear + 1);
    EXPECT_EQ(field.next->effect.ticket, 1.25);
}

TEST(FacilityRows, work_under_way_hides_the_offers) {
    // The clubhouse comes first, so a project has to be matched by its kind and not by its
    // position.
    const OpenProject open[] = {{"clubhouse", 4, kYear + 2, false},
                                {"stadium", 3, kYear + 1, true}};
    const FacilityRow stadium = row_of({K::Stadium, 3, 20}, kGate, open);
    ASSERT_TRUE(stadium.building);
    // The level under way equals the present 3, because a renovation keeps the level.
    EXPECT_EQ(*stadium.building, (std::pair<std::uint8_t, std::int64_t>{3, kYear + 1}));
    EXPECT_TRUE(stadium.renovating);
    EXPECT_FALSE(stadium.next);
    EXPECT_FALSE(stadium.renovation);

    const FacilityRow field = row_of({K::Field, 3, 20}, kGate, open);
    EXPECT_FALSE(field.building);
    EXPECT_FALSE(field.renovating);
    EXPECT_TRUE(field.next);
}

// One entry a year, both ends included. The price of 1'200 corresponds to the 12.0 of kGate, so
// the books hold it in hundredths.
std::vector<BooksEntry> seasons_of(std::int64_t first, std::int64_t last) {
    std::vector<BooksEntry> out;
    for (std::int64_t y = first; y <= last; ++y) {
        Books b;
        b.year = y;
        b.home_games = 30;
        b.demand = 5'000;
        b.fans = 4'000;
        b.ticket_price = 1'200;
        out.push_back({b, 0});
    }
    return out;
}

TEST(FacilityRows, payback_walks_the_seasons_since_the_upgrade) {
    // The age of 1 does not set the count of seasons; the ready year 2030 of the finished upgrade
    // does.
    const FacilityState stadium[] = {{K::Stadium, 2, 1}};
    struct Case {
        const char* name;
        std::vector<BooksEntry> history;
        std::int64_t returned;
        std::optional<std::int64_t> paid_year;
    };
    auto with_idle_year = seasons_of(2029, 2036);
    with_idle_year[3].books.home_games = 0;  // 2032: no home games, not counted
    // Six seasons return 2,250,000 and the seventh brings 2,625,000, past the cost of 2,500,000,
    // so 2036 is the paid year. Without the idle 2032 only six count and the cost is not met. 2029
    // comes before the upgrade and is left out.
    const Case cases[] = {
        // Each season from 2030 seats 1,500 more at 10 dollars, less 75,000 upkeep.
        {"paid in the seventh season", seasons_of(2029, 2036), 7 * 375'000, 2036},
        {"not yet paid", seasons_of(2029, 2033), 4 * 375'000, std::nullopt},
        {"a season without home games", with_idle_year, 6 * 375'000, std::nullopt},
        {"no seasons since", seasons_of(2025, 2029), 0, std::nullopt},
    };
    const FinishedUpgrade finished[] = {{"field", 600'000, 2, 2030},
                                        {"stadium", 2'500'000, 2, 2030}};
    for (const Case& c : cases) {
        // No gate is passed, so the payback has to come from the history alone.
        const auto r = facility_rows(stadium, {}, finished, c.history, 2036, std::nullopt);
        ASSERT_TRUE(r[0].payback) << c.name;
        EXPECT_EQ(r[0].payback->cost, 2'500'000) << c.name;
        EXPECT_EQ(r[0].payback->returned, c.returned) << c.name;
        EXPECT_EQ(r[0].payback->paid_year, c.paid_year) << c.name;
    }
    // Only an upgrade to the level it stands at counts, and only for the gate's kinds.
    const FinishedUpgrade older[] = {{"stadium", 1'200'000, 1, 2020}};
    EXPECT_FALSE(
        facility_rows(stadium, {}, older, seasons_of(2029, 2036), 2036, std::nullopt)[0].payback);
    const FacilityState clubhouse[] = {{K::Clubhouse, 1, 1}};
    const FinishedUpgrade club[] = {{"clubhouse", 400'000, 1, 2030}};
    EXPECT_FALSE(
        facility_rows(clubhouse, {}, club, seasons_of(2029, 2036), 2036, std::nullopt)[0].payback);
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
