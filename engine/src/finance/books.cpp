// The books' totals, their history and the effects of an allocation.
#include "engine/finance/books.hpp"

#include <algorithm>
#include <cmath>

#include "engine/rounding.hpp"

namespace tp {
namespace {

// Development money reaches most of its effect around this much a year.
constexpr double kDevelopmentScale = 300'000.0;
// An exponent below 1 makes the first dollars count most. At 300,000 the power is 1 whatever the
// exponent, so the input is 20 + 60 x (1 - 1/e), rounded to 58.
constexpr double kDevelopmentCurve = 0.68;
constexpr std::int64_t kPitchPrice = 100'000;
constexpr std::int64_t kMostBonusPitches = 10;
constexpr std::int64_t kScoutPrice = 150'000;
constexpr std::int64_t kMostBonusScouts = 6;

}  // namespace

std::int64_t books_income(const Books& b) {
    return b.conference + b.tickets + b.postseason + b.boosters + b.donors + b.camps + b.university;
}

std::int64_t books_fixed_costs(const Books& b) {
    return b.salaries + b.scholarships + b.upkeep + b.travel + b.operations + b.exit_fee;
}

std::int64_t books_allocated(const Books& b) {
    return b.development + b.recruiting + b.projects;
}

std::int64_t books_spending(const Books& b) {
    return books_fixed_costs(b) + books_allocated(b);
}

std::int64_t books_net_profit(const Books& b) {
    // Allocated money is left out here, so this is not the yearly change in reserves that
    // books_history undoes.
    return books_income(b) - books_fixed_costs(b);
}

std::vector<BooksEntry> books_history(std::span<const Books> books, std::int64_t reserves) {
    std::vector<BooksEntry> out(books.size());
    std::int64_t running = reserves;
    // Walks from the newest year back, undoing each year's result after recording it. With
    // reserves of 100 now and a newest year of 50 in and 30 out, the year before shows 80.
    for (std::size_t i = books.size(); i-- > 0;) {
        out[i] = {books[i], running};
        running = running + books_spending(books[i]) - books_income(books[i]);
    }
    return out;
}

CurrentBooks current_books(std::span<const Books> books) {
    CurrentBooks out;
    if (books.empty()) return out;
    out.current = books.back();
    // Books two years apart must not be compared as neighbours, so a gap leaves the previous ones
    // empty.
    if (books.size() >= 2 && books[books.size() - 2].year == out.current->year - 1)
        out.previous = books[books.size() - 2];
    return out;
}

AllocationEffects allocation_effects(std::int64_t development, std::int64_t recruiting) {
    // A negative amount counts as zero, since a negative base under a fractional power is not a
    // number.
    const double d = static_cast<double>(std::max<std::int64_t>(development, 0));
    const std::int64_t r = std::max<std::int64_t>(recruiting, 0);
    AllocationEffects e;
    e.development_input = round_saturating_i32(
        20.0 + 60.0 * (1.0 - std::exp(-std::pow(d / kDevelopmentScale, kDevelopmentCurve))));
    // Whole steps only, and the same money counts in full for both rewards: 250,000 buys two
    // pitches and one scouting.
    e.bonus_pitches = static_cast<std::uint32_t>(std::min(r / kPitchPrice, kMostBonusPitches));
    e.bonus_scouts = static_cast<std::uint32_t>(std::min(r / kScoutPrice, kMostBonusScouts));
    return e;
}

}  // namespace tp
