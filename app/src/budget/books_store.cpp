// The books rows of a program.
#include "budget/books_store.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "lib/stored_range.hpp"

namespace tp {

namespace {

// Turns stored budget rows into Books values and refuses an amount outside the allowed range as
// damage to the save. Both loaders append their own WHERE clause to one shared SELECT and hand the
// statement to a single reader, so their rows go through the same check.
constexpr std::string_view kBooksColumns =
    "SELECT year, conference, tickets, postseason, boosters, donors, camps, university, "
    "salaries, scholarships, upkeep, travel, development, recruiting, projects, operations, "
    "home_games, demand, fans, ticket_price, exit_fee FROM budgets ";

Result<std::vector<Books>> read_books(Stmt& s) {
    std::vector<Books> out;
    while (TP_TRY(s.step())) {
        Books b;
        // Entry c here receives column c of kBooksColumns, so both lists must keep the same order
        // and length; a swap would silently store one amount under another's name.
        std::int64_t* const fields[] = {
            &b.year,        &b.conference,   &b.tickets,  &b.postseason,   &b.boosters,   &b.donors,
            &b.camps,       &b.university,   &b.salaries, &b.scholarships, &b.upkeep,     &b.travel,
            &b.development, &b.recruiting,   &b.projects, &b.operations,   &b.home_games, &b.demand,
            &b.fans,        &b.ticket_price, &b.exit_fee};
        b.year = TP_TRY(s.get<std::int64_t>(0));
        // Starts at 1 because the year, column 0, isn't an amount and isn't held to the range.
        for (int c = 1; c < static_cast<int>(std::size(fields)); ++c) {
            *fields[c] = TP_TRY(s.get<std::int64_t>(c));
            if (*fields[c] < 0 || *fields[c] > kMostOnBooks)
                return std::unexpected(Error::damaged(fmt::format(
                    "budgets.{} holds {}, out of range", s.column_name(c), *fields[c])));
        }
        out.push_back(b);
    }
    return out;
}

}  // namespace

Result<std::int64_t> stored_exit_fee(std::int64_t fee) {
    return stored_within("conference_invites.exit_fee", fee, std::int64_t{0}, kMostOnBooks);
}

Result<std::vector<Books>> load_books(Sql& db, std::int64_t program_id) {
    Stmt s =
        TP_TRY(db.prepare(fmt::format("{}WHERE program_id = ?1 ORDER BY year", kBooksColumns)));
    TP_TRY(s.bind(program_id));
    return read_books(s);
}

Result<std::optional<Books>> load_books_of_year(Sql& db, std::int64_t program_id,
                                                std::int64_t year) {
    Stmt s =
        TP_TRY(db.prepare(fmt::format("{}WHERE program_id = ?1 AND year = ?2", kBooksColumns)));
    TP_TRY(s.bind(program_id, year));
    auto books = TP_TRY(read_books(s));
    // A missing row is an ordinary answer, the empty optional, while a damaged row has already
    // left as an error.
    if (books.empty()) return std::optional<Books>{};
    return books.front();
}

}  // namespace tp
