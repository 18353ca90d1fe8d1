// A program's books for one offseason: the income of the season just played,
// the fixed costs, and what the program allocated and spent. Also the
// reserves each year's books left behind, worked back from today's, and what
// an allocation buys. Reading and writing the books is the back end's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tp {

// Whole dollars, except the ticket price in cents.
struct Books {
    std::int64_t year = 0;
    // Income.
    std::int64_t conference = 0;
    std::int64_t tickets = 0;
    std::int64_t postseason = 0;
    std::int64_t boosters = 0;
    std::int64_t donors = 0;
    std::int64_t camps = 0;
    std::int64_t university = 0;
    // Spending.
    std::int64_t salaries = 0;
    std::int64_t scholarships = 0;
    std::int64_t upkeep = 0;
    std::int64_t travel = 0;
    std::int64_t operations = 0;
    std::int64_t exit_fee = 0;
    std::int64_t development = 0;
    std::int64_t recruiting = 0;
    std::int64_t projects = 0;
    // The gate.
    std::int64_t home_games = 0;
    std::int64_t demand = 0;  // fans who wanted a seat, per home game
    std::int64_t fans = 0;    // fans who got one
    std::int64_t ticket_price = 0;

    bool operator==(const Books&) const = default;
};

std::int64_t books_income(const Books& b);
// What the program must pay whatever it chooses: salaries to the exit fee.
std::int64_t books_fixed_costs(const Books& b);
// What the program chose to spend: development, recruiting and projects.
std::int64_t books_allocated(const Books& b);
std::int64_t books_spending(const Books& b);
// The season's income less its fixed costs, before anything allocated.
std::int64_t books_net_profit(const Books& b);

// One year of books with the reserves the program held after them.
struct BooksEntry {
    Books books;
    std::int64_t reserves = 0;
};

// `books` ascending by year. The newest entry holds today's reserves; each
// older one the reserves before the next year's result was booked.
std::vector<BooksEntry> books_history(std::span<const Books> books, std::int64_t reserves);

// The newest books, and the ones before them only when a year apart.
struct CurrentBooks {
    std::optional<Books> current;
    std::optional<Books> previous;
};
CurrentBooks current_books(std::span<const Books> books);

// What a year's allocation buys: the staff's development input (20..80)
// from development money, bonus pitches and scoutings from recruiting money.
struct AllocationEffects {
    std::int32_t development_input = 20;
    std::uint32_t bonus_pitches = 0;
    std::uint32_t bonus_scouts = 0;
    bool operator==(const AllocationEffects&) const = default;
};
AllocationEffects allocation_effects(std::int64_t development, std::int64_t recruiting);

}  // namespace tp
