/*
 * Pins the yearly accounts of a program: which lines are income and which are spending, how past
 * reserves are recovered, which year is current and what allocated money buys. Only the present
 * reserves are given, so books_history walks backwards from them through each year's result. The
 * year lists here run from oldest to newest, and both books_history and current_books treat the
 * last entry as the latest.
 */
#include "engine/finance/books.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace TP_TEST_SCOPE {

Books books_of(std::int64_t year, std::int64_t income, std::int64_t spending) {
    Books b;
    b.year = year;
    b.conference = income;
    b.salaries = spending;
    return b;
}

TEST(Books, every_line_counts_on_its_side) {
    // Each income line and each spending line is a different power of two, so a missing or doubled
    // line changes the sum in a way that points to it. The 1000s sit in fields that are not money
    // lines and would stand out in any total.
    Books b;
    b.conference = 1;
    b.tickets = 2;
    b.postseason = 4;
    b.boosters = 8;
    b.donors = 16;
    b.camps = 32;
    b.university = 64;
    b.salaries = 1;
    b.scholarships = 2;
    b.upkeep = 4;
    b.travel = 8;
    b.operations = 16;
    b.exit_fee = 32;
    b.development = 64;
    b.recruiting = 128;
    b.projects = 256;
    b.home_games = 1000;
    b.demand = 1000;
    b.fans = 1000;
    b.ticket_price = 1000;
    EXPECT_EQ(books_income(b), 127);
    EXPECT_EQ(books_spending(b), 511);
    // Fixed costs are the first six spending lines, 1 to 32. The other three make up the 448
    // allocated, and 63 + 448 = 511.
    EXPECT_EQ(books_fixed_costs(b), 63);
    EXPECT_EQ(books_allocated(b), 448);
    // Net profit leaves the allocated lines out: 127 - 63 = 64.
    EXPECT_EQ(books_net_profit(b), 64);
}

TEST(Books, reserves_worked_back_from_today) {
    const std::vector<Books> books = {books_of(2029, 700'000, 650'000),
                                      books_of(2030, 900'000, 1'000'000)};
    const auto history = books_history(books, 500'000);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].reserves, 500'000);
    // The year 2030 lost 100,000, so 2029 must have closed with 500,000 + 100,000. Here the full
    // spending counts, not just the fixed costs.
    EXPECT_EQ(history[0].reserves, 600'000);
    EXPECT_EQ(history[0].books.year, 2029);

    const Books one[] = {books_of(2030, 1, 2)};
    // Negative reserves pass through unchanged.
    EXPECT_EQ(books_history(one, -40).front().reserves, -40);
    EXPECT_TRUE(books_history({}, 500'000).empty());
}

TEST(Books, current_and_previous) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> years;
        std::optional<std::int64_t> current, previous;
    };
    // The previous year has to be exactly one before the current one; after a gap there is none,
    // even though older books exist.
    const Case cases[] = {
        {"none", {}, std::nullopt, std::nullopt},
        {"one", {2030}, 2030, std::nullopt},
        {"consecutive", {2028, 2029, 2030}, 2030, 2029},
        {"a gap year", {2027, 2029}, 2029, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<Books> books;
        for (std::int64_t y : c.years)
            books.push_back(books_of(y, 0, 0));
        const CurrentBooks got = current_books(books);
        // Reads the year only when books are present, so an absent entry compares equal to
        // nullopt.
        EXPECT_EQ(got.current ? std::optional{got.current->year} : std::nullopt, c.current)
            << c.name;
        EXPECT_EQ(got.previous ? std::optional{got.previous->year} : std::nullopt, c.previous)
            << c.name;
    }
}

TEST(Books, allocation_effects_by_amount) {
    struct Case {
        std::int64_t development, recruiting;
        AllocationEffects effects;
    };
    // Negative amounts act like zero. Recruiting of 99,999 buys nothing and 350,000 gives 3 in the
    // second number, one for each full 100,000, but 1,200,000 stops at 10. The first number runs
    // from 20 to 80.
    const Case cases[] = {
        {0, 0, {20, 0, 0}},
        {-50'000, -400'000, {20, 0, 0}},
        {300'000, 350'000, {58, 3, 2}},
        {100'000'000, 1'200'000, {80, 10, 6}},
        {1, 99'999, {20, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allocation_effects(c.development, c.recruiting), c.effects)
            << c.development << " " << c.recruiting;
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
