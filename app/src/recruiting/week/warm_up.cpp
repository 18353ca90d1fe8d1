#include "recruiting/week/warm_up.hpp"

#include <vector>

#include "recruiting/signing/signing.hpp"
#include "recruiting/week/week.hpp"
#include "recruiting/world/calendar.hpp"
#include "recruiting/world/class_opening.hpp"
#include "recruiting/world/world.hpp"
#include "store/game_row.hpp"
#include "store/save_db.hpp"
#include "world/people.hpp"
#include "world/program_finances.hpp"

namespace tp {
namespace {

struct CopiedPlayers {
    std::string insert;
    std::vector<std::vector<StoredValue>> rows;
};

// The copy stands in the recruiting phase of the class year with no user
// program, so every program recruits as the computer.
Result<void> open_warm_up_class(Db& copy, std::uint64_t seed, std::int64_t class_year) {
    Transaction tx = TP_TRY(Transaction::begin(copy));
    Tx& w = tx.writes();
    TP_TRY(w.execute("DELETE FROM players WHERE hs_class=?1", class_year));
    TP_TRY(w.execute("UPDATE game SET year=?1,phase='recruiting',user_program_id=NULL WHERE id=1",
                     class_year));
    TP_TRY(open_recruiting_class(w, seed, class_year));
    return tx.commit();
}

Result<void> run_warm_up_cycle(Db& copy) {
    // Only the pitches change from week to week: the class is read once.
    RecruitingWorld world = TP_TRY(load_recruiting_world(copy));
    for (std::int32_t week = kFirstPitchingWeek; week <= kLastPitchingWeek; ++week)
        TP_TRY(end_recruiting_week(copy, world));
    // Without a user program the waves normally run to the close already.
    if (recruiting_stage(TP_TRY(load_recruiting_week(copy))) == RecruitingStage::Signing)
        TP_TRY(finish_signing(copy));
    return {};
}

// Every column of every signed freshman, each value in its storage class.
Result<CopiedPlayers> copy_signed_class(Db& copy, std::int64_t class_year) {
    Stmt select = TP_TRY(
        copy.prepare("SELECT * FROM players WHERE status = ?2 AND hs_class = ?1 ORDER BY id"));
    TP_TRY(select.bind(class_year, PlayerStatus::Rostered));
    CopiedPlayers out;
    const int columns = select.column_count();
    std::string names;
    std::string marks;
    for (int c = 0; c < columns; ++c) {
        if (c > 0) {
            names.push_back(',');
            marks.push_back(',');
        }
        names.append(select.column_name(c));
        marks.push_back('?');
    }
    out.insert = "INSERT INTO players (" + names + ") VALUES (" + marks + ")";
    while (TP_TRY(select.step())) {
        std::vector<StoredValue> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(TP_TRY(select.stored(c)));
        out.rows.push_back(std::move(row));
    }
    return out;
}

// The copy began as the save's image and both dropped the same rows, so the
// copy's new ids are free in the save.
Result<void> replace_freshmen(Db& db, std::int64_t class_year, const CopiedPlayers& players) {
    Transaction tx = TP_TRY(Transaction::begin(db));
    Tx& w = tx.writes();
    TP_TRY(w.execute("DELETE FROM players WHERE hs_class=?1", class_year));
    Stmt insert = TP_TRY(w.prepare(players.insert));
    for (const auto& row : players.rows) {
        TP_TRY(insert.bind_stored(row));
        TP_TRY(insert.run());
        insert.reset();
    }
    return tx.commit();
}

}  // namespace

Result<void> warm_up_world(Db& db, std::uint64_t seed, std::int32_t year,
                           std::uint64_t fail_copy_statement) {
    TP_TRY(seed_program_finances(db));
    const std::int64_t class_year = std::int64_t{year} - 1;
    CopiedPlayers signed_class;
    {
        // The copy closes at the end of this block on every path.
        Db copy = TP_TRY(copy_save_to_memory(db));
        copy.fail_statement(fail_copy_statement);
        TP_TRY(open_warm_up_class(copy, seed, class_year));
        TP_TRY(run_warm_up_cycle(copy));
        signed_class = TP_TRY(copy_signed_class(copy, class_year));
    }
    return replace_freshmen(db, class_year, signed_class);
}

}  // namespace tp
