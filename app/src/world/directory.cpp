// The programs directory and team colours.
#include "world/directory.hpp"

#include <fmt/format.h>

#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/ratings.hpp"
#include "store/game_row.hpp"
#include "world/people.hpp"
#include "world/rostered.hpp"

namespace tp {
namespace {

// Sum and count stay apart until the last player is read, so that rounding happens once, in
// `team_ovr`, and not with each player.
struct OverallTotal {
    std::int64_t sum = 0;
    std::int64_t count = 0;
};

}  // namespace

// Doubling both sides adds the half without leaving integers. A sum of 141 over 2 players is (282
// + 2) / 4 = 71 for a mean of 70.5; 211 over 3 is (422 + 3) / 6 = 70 for 70.33. The guard also
// keeps the division from meeting a zero.
std::int32_t team_ovr(std::int64_t overall_sum, std::int64_t players) {
    if (players <= 0) return 0;
    // Overalls are never negative, so a half rounds up.
    return static_cast<std::int32_t>((2 * overall_sum + players) / (2 * players));
}

namespace {

// Every program, or only `program`, with the team overall of its rostered
// players.
Result<std::vector<DirectoryProgram>> read_directory(Sql& db, std::optional<std::int64_t> program) {
    // Player totals are gathered first, keyed by program id, and matched to the program rows
    // further down.
    std::unordered_map<std::int64_t, OverallTotal> totals;
    // The queries below pick rows by their status, so a player with a damaged one would silently
    // drop out of the mean. The check has to come before them.
    TP_TRY(check_player_statuses(db, program));
    {
        // Apart, so that one program's read goes by its index; every
        // program's goes by it too, program by program.
        Stmt s = TP_TRY(db.prepare(
            program ? std::string("SELECT program_id, position, contact, power, eye, speed, "
                                  "c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, "
                                  "control, iq FROM players WHERE program_id = ?1 AND status = "
                                  "?2")
                    : fmt::format("{}SELECT p.program_id, p.position, contact, power, eye, speed, "
                                  "c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, "
                                  "control, iq FROM owners o CROSS JOIN players p ON p.program_id "
                                  "= o.id AND p.status = ?1",
                                  kPlayerOwners)));
        // The status is ?2 in the one-program text and ?1 in the other, so this branch must follow
        // the same condition as the prepare above.
        if (program)
            TP_TRY(s.bind(*program, PlayerStatus::Rostered));
        else
            TP_TRY(s.bind(PlayerStatus::Rostered));
        while (TP_TRY(s.step())) {
            const auto program_id = TP_TRY(s.get<std::optional<std::int64_t>>(0));
            const auto position_name = TP_TRY(s.get<std::string>(1));
            const auto position = parse_position(position_name);
            if (!position) return std::unexpected(Error::damaged(position.error()));
            // Ratings are read from column 2 onward. Both SELECT lists must keep the same columns
            // in the same order, with `contact` third.
            const auto points = TP_TRY(read_ratings(s, 2, *position));
            if (!program_id) continue;  // a rostered player always has a program
            // The first player of a program creates its entry, starting at zero for both sum and
            // count.
            OverallTotal& t = totals[*program_id];
            t.sum += overall_rating(*position, points);
            ++t.count;
        }
    }

    using Row = std::tuple<std::int64_t, std::string, std::string, std::string, std::string,
                           std::string, std::int64_t, std::string, std::string>;
    // A missing `program` binds as NULL, which makes the first half of the WHERE true for every
    // row. One text thus serves both the whole directory and a single entry.
    const auto rows = TP_TRY(
        db.all<Row>("SELECT p.id, p.school, p.nickname, c.abbrev, p.city, p.state, p.prestige, "
                    "p.primary_color, p.secondary_color FROM programs p "
                    "JOIN conferences c ON c.id = p.conference_id WHERE ?1 IS NULL OR p.id = ?1 "
                    "ORDER BY p.school",
                    program));
    std::vector<DirectoryProgram> out;
    out.reserve(rows.size());
    for (const auto& [id, school, nickname, conference, city, state, prestige, primary, secondary] :
         rows) {
        DirectoryProgram d{
            id, school, nickname, conference, city, state, prestige, Colors{primary, secondary}, 0};
        // Looked up with `find` because a program without rostered players has no total; it keeps
        // the 0 given just above.
        if (auto it = totals.find(id); it != totals.end())
            d.team_ovr = team_ovr(it->second.sum, it->second.count);
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace

Result<std::vector<DirectoryProgram>> program_directory(Sql& db) {
    return read_directory(db, std::nullopt);
}

// An unknown id leaves the list empty and is answered as an empty optional, so callers can tell it
// from a failed read.
Result<std::optional<DirectoryProgram>> directory_entry(Sql& db, std::int64_t program_id) {
    std::vector<DirectoryProgram> one = TP_TRY(read_directory(db, program_id));
    if (one.empty()) return std::optional<DirectoryProgram>{};
    return std::optional(std::move(one.front()));
}

// `object` must already be a JSON object; the colours go in as a nested one beside its other
// members.
void colors_json(json::Value& object, const Colors& colors) {
    json::Value c = json::Object{};
    c.add("primary", colors.primary);
    c.add("secondary", colors.secondary);
    object.add("colors", std::move(c));
}

}  // namespace tp
