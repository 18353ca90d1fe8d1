// Bracket rows and hosting.
#include "season/brackets.hpp"

#include <optional>

#include "engine/who_won.hpp"
#include "store/game_row.hpp"
#include "world/facility_store.hpp"

namespace tp {

namespace {

constexpr std::int32_t kLastRegularSeasonDay = 97;

}  // namespace

// The bracket row goes in first because the team rows need its id. List position becomes the seed,
// so {40, 12} stores program 40 as seed 1 and 12 as seed 2; a caller that wants another host has
// to reorder the list before this call.
Result<void> create_bracket(Sql& db, std::int64_t year, Stage stage, std::int64_t number,
                            BracketFormat format, std::int32_t first_day,
                            const std::vector<std::int64_t>& teams) {
    TP_TRY(db.execute(
        "INSERT INTO brackets (year, stage, number, format, first_day) VALUES (?1, ?2, ?3, ?4, ?5)",
        year, stage, number, bracket_format_text(format), first_day));
    // Taken before the team inserts, since a later insert on the connection can change it.
    const std::int64_t id = db.last_insert_rowid();
    for (std::size_t i = 0; i < teams.size(); ++i)
        TP_TRY(db.execute(
            "INSERT INTO bracket_teams (bracket_id, seed, program_id) VALUES (?1, ?2, ?3)", id,
            static_cast<std::int64_t>(i + 1), teams[i]));
    return {};
}

Result<std::int32_t> last_scheduled_day(Sql& db, std::int64_t year) {
    // MAX over no rows yields one row holding null, hence the optional.
    const auto day = TP_TRY(
        db.one<std::optional<std::int32_t>>("SELECT MAX(day) FROM games WHERE year = ?1", year));
    // The postseason always follows a scheduled season; a year without any
    // game counts from the regular season's last day rather than failing.
    return day.value_or(kLastRegularSeasonDay);
}

Result<BracketGame<std::int64_t>> read_bracket_game(const Stmt& row) {
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::optional<std::int64_t>,
                           std::optional<std::int64_t>>;
    const auto [slot, home, away, home_runs, away_runs] = TP_TRY(row.row<Row>());
    BracketGame<std::int64_t> g;
    // Clamped so a stored number out of range can't wrap: 256 becomes 255, not 0, and -1 becomes
    // 0, not 255.
    g.slot = static_cast<std::uint8_t>(std::clamp<std::int64_t>(slot, 0, 255));
    // With either score missing, the game keeps BracketGame's default winner and loser.
    if (home_runs && away_runs) {
        const bool home_side_won = home_won(*home_runs, *away_runs);
        g.winner = home_side_won ? home : away;
        g.loser = home_side_won ? away : home;
    }
    return g;
}

Result<void> create_round_brackets(Sql& db, std::int64_t year, NationalRound round,
                                   const std::vector<std::int64_t>& seeds, std::int32_t first_day,
                                   bool hosting) {
    const auto brackets = national_round_brackets(round, seeds);
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        std::vector<std::int64_t> teams = brackets[i].teams;
        // The College World Series has its own venue: never reseated.
        if (hosting && round != NationalRound::Cws)
            teams = TP_TRY(seat_host(db, std::move(teams), round));
        TP_TRY(create_bracket(db, year, national_round_stage(round),
                              static_cast<std::int64_t>(i + 1), brackets[i].format, first_day,
                              teams));
    }
    return {};
}

// Only the first two places can change: if 10 falls short and 20 qualifies, {10, 20, 30, 40}
// becomes {20, 10, 30, 40}.
Result<std::vector<std::int64_t>> seat_host(Sql& db, std::vector<std::int64_t> teams,
                                            NationalRound round) {
    // The size test comes first, so teams[0] is never read from an empty list.
    if (teams.size() < 2 || TP_TRY(can_host(db, teams[0], round))) return teams;
    if (TP_TRY(can_host(db, teams[1], round))) std::swap(teams[0], teams[1]);
    return teams;
}

// The stadium counts by level alone, the field by level and age, both for the save's current year
// rather than a year from the caller.
Result<bool> can_host(Sql& db, std::int64_t program_id, NationalRound round) {
    const std::int64_t year = TP_TRY(current_year(db));
    const auto f = TP_TRY(load_facilities(db, program_id, year));
    const FacilityState& stadium = f[static_cast<std::size_t>(FacilityKind::Stadium)];
    const FacilityState& field = f[static_cast<std::size_t>(FacilityKind::Field)];
    return meets_hosting_standard(round, stadium.level, field.level, field.age);
}

}  // namespace tp
