// The books rows of a program.
#include "budget/books_store.hpp"

namespace tp {

Result<std::vector<Books>> load_books(Sql& db, std::int64_t program_id) {
    Stmt s = TP_TRY(db.prepare(
        "SELECT year, conference, tickets, postseason, boosters, donors, camps, university, "
        "salaries, scholarships, upkeep, travel, development, recruiting, projects, operations, "
        "home_games, demand, fans, ticket_price, exit_fee FROM budgets WHERE program_id = ?1 "
        "ORDER BY year"));
    TP_TRY(s.bind(program_id));
    std::vector<Books> out;
    while (TP_TRY(s.step())) {
        Books b;
        std::int64_t* const fields[] = {
            &b.year,        &b.conference,   &b.tickets,  &b.postseason,   &b.boosters,   &b.donors,
            &b.camps,       &b.university,   &b.salaries, &b.scholarships, &b.upkeep,     &b.travel,
            &b.development, &b.recruiting,   &b.projects, &b.operations,   &b.home_games, &b.demand,
            &b.fans,        &b.ticket_price, &b.exit_fee};
        for (int c = 0; c < static_cast<int>(std::size(fields)); ++c)
            *fields[c] = TP_TRY(s.get<std::int64_t>(c));
        out.push_back(b);
    }
    return out;
}

}  // namespace tp
