// The program list, its preview and the choice of the program.
#include "world/programs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "engine/unicode.hpp"
#include "store/game_row.hpp"
#include "world/facility_store.hpp"
#include "world/roster.hpp"
#include "world/staff.hpp"

namespace tp {
namespace {

// Builds the program cards, the preview of one program and the takeover of a program. The list and
// the preview only read and answer JSON, the preview drawing on the roster, staff and facility
// readers. The takeover checks its input without touching the database, then does its lookups and
// writes in one transaction that commits last.
constexpr std::string_view kSplitPoints = "split all 100 points, 50 at most on any one rating";
constexpr std::size_t kPreviewPlayers = 5;

// Each rating must hold 1 to 50 points and the three must add up to 100: 50, 49 and 1 pass, while
// 50, 50 and 0 fail on the zero. The ranges are tested first, so only small numbers are summed.
bool fair_split(std::int32_t recruiting, std::int32_t scouting, std::int32_t development) {
    const auto in_range = [](std::int32_t p) {
        return p >= kMinChoicePoints && p <= kMaxChoicePoints;
    };
    return in_range(recruiting) && in_range(scouting) && in_range(development) &&
           std::int64_t{recruiting} + scouting + development == kChoicePointsTotal;
}

}  // namespace

json::Value program_card_json(const DirectoryProgram& p) {
    json::Value v = json::Object{};
    v.add("id", p.id);
    v.add("school", p.school);
    v.add("nickname", p.nickname);
    v.add("conference", p.conference);
    v.add("city", p.city);
    v.add("state", p.state);
    v.add("prestige", p.prestige);
    v.add("team_ovr", p.team_ovr);
    colors_json(v, p.colors);
    return v;
}

Result<void> choose_program(Db& db, const CoachChoice& c, const BeforeCommit& then) {
    if (!fair_split(c.recruiting, c.scouting, c.development))
        return std::unexpected(Error::fixed(kSplitPoints));
    // Trimming comes before the test for empty, so a name of blanks alone is refused, and the
    // trimmed form is what gets stored.
    const std::string_view first = trim_white_space(c.first_name);
    const std::string_view last = trim_white_space(c.last_name);
    if (first.empty() || last.empty()) return std::unexpected(Error::bad_coach_name());

    auto tx = TP_TRY(Transaction::begin(db));
    // Read inside the transaction that later sets this column, so a save that already has a
    // program is refused before anything is written.
    if (TP_TRY(
            db.one<std::optional<std::int64_t>>("SELECT user_program_id FROM game WHERE id = 1")))
        return std::unexpected(Error::has_program());
    const auto coach = TP_TRY(head_coach_id(db, c.program_id));
    if (!coach)
        return std::unexpected(
            Error::damaged(fmt::format("program {} has no head coach", c.program_id)));
    TP_TRY(
        db.execute("UPDATE coaches SET first_name = ?1, last_name = ?2, salary = 0, "
                   "hired_year = (SELECT year FROM game WHERE id = 1), "
                   "hire_prestige = (SELECT prestige FROM programs WHERE id = ?4) WHERE id = ?3",
                   first, last, *coach, c.program_id));
    TP_TRY(db.execute(
        "UPDATE coaches SET recruiting = ?1, scouting = ?2, development = ?3 WHERE id = ?4",
        c.recruiting, c.scouting, c.development, *coach));
    TP_TRY(db.execute("UPDATE game SET user_program_id = ?1 WHERE id = 1", c.program_id));
    // The caller's step runs after the coach and game rows are written but before the commit; if
    // it fails, the commit is not reached.
    if (then) TP_TRY(then(tx.writes()));
    return tx.commit();
}

Result<json::Value> list_programs_command(OpenSave& save) {
    json::Array cards;
    for (const DirectoryProgram& p : TP_TRY(program_directory(save.conn)))
        cards.push_back(program_card_json(p));
    return json::Value(std::move(cards));
}

Result<json::Value> program_preview_command(OpenSave& save, std::int64_t program_id) {
    Sql& db = save.conn;
    const GameRow row = TP_TRY(load_game_row(db));
    const auto found =
        TP_TRY(db.maybe<std::int64_t>("SELECT reserves FROM programs WHERE id = ?1", program_id));
    // An id the player cannot have picked is a refusal, not a database fault.
    if (!found) return std::unexpected(Error::fixed("no such program"));
    const std::int64_t reserves = *found;
    // SUM over no rows is NULL, so COALESCE makes a program without boosters read 0 and 0.
    const auto [boosters, capacity] = TP_TRY((db.one<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT COUNT(*), COALESCE(SUM(capacity), 0) FROM boosters WHERE program_id = ?1",
        program_id)));
    const auto facilities = TP_TRY(load_facility_levels(db, program_id));
    // The filter's ?2 is not passed here: load_coaches binds it to the assistant role itself,
    // which leaves the head coach out.
    const auto assistants = TP_TRY(load_coaches(db, "program_id = ?1 AND role = ?2", program_id));
    auto players = TP_TRY(load_roster_rows(db, program_id, row.year)).rows;
    // The rows arrive by position, then overall. Sorting by overall alone mixes the positions, and
    // the stable sort keeps the earlier order among equals: a catcher at 80 stays ahead of a
    // pitcher at 80.
    std::stable_sort(players.begin(), players.end(),
                     [](const RosterRow& a, const RosterRow& b) { return a.ovr > b.ovr; });
    // The size test matters because resize also grows: a roster of three would gain two blank
    // rows.
    if (players.size() > kPreviewPlayers) players.resize(kPreviewPlayers);

    json::Value v = json::Object{};
    v.add("reserves", reserves);
    json::Array facility_list;
    for (const auto& [kind, level] : facilities) {
        json::Value f = json::Object{};
        f.add("label", facility_label(kind));
        f.add("level", level);
        facility_list.push_back(std::move(f));
    }
    v.add("facilities", json::Value(std::move(facility_list)));
    v.add("boosters", boosters);
    v.add("booster_capacity", capacity);
    json::Array staff;
    for (const StaffRow& s : assistants)
        staff.push_back(staff_row_json(s));
    v.add("assistants", json::Value(std::move(staff)));
    json::Array best;
    for (const RosterRow& p : players)
        best.push_back(roster_row_json(p));
    v.add("best", json::Value(std::move(best)));
    return v;
}

}  // namespace tp
