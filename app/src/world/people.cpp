// New player and coach rows.
#include "world/people.hpp"

#include <cstddef>
#include <vector>

#include "engine/check.hpp"
#include "engine/ratings.hpp"
#include "lib/row_insert.hpp"

namespace tp {
namespace {

constexpr std::string_view kInsertHitter =
    "INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, "
    "hs_class, hometown, home_state, home_lat, home_lon, potential, contact, power, eye, speed, "
    "c_glove, if_glove, of_glove, arm) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
    "?19, ?20, ?21)";

constexpr std::string_view kInsertPitcher =
    "INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, "
    "hs_class, hometown, home_state, home_lat, home_lon, potential, stamina, fastball, offspeed, "
    "control, iq) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";

// Only a damaged row is ever found, and reading its word answers the damage.
// The league's players of an odd status, along the index of them alone:
// the condition is the index's own, word for word.
constexpr std::string_view kLeagueOddStatus =
    "SELECT status FROM players WHERE status NOT IN ('recruit', 'rostered', 'departed', "
    "'unsigned') LIMIT 1";
static_assert(kPlayerStatusTexts.size() == 4, "a status added is one more word to look past");
// A program's, along the same index: the program's own index read all the
// players it ever had, some five hundred at year fifty, for every program
// the preseason's training picks visit. The program is no index's key here.
constexpr std::string_view kProgramOddStatus =
    "SELECT status FROM players WHERE rowid IN (SELECT rowid FROM players WHERE status NOT IN "
    "('recruit', 'rostered', 'departed', 'unsigned')) AND +program_id = ?1 LIMIT 1";

constexpr std::string_view kInsertCoach =
    "INSERT INTO coaches (program_id, first_name, last_name, role, recruiting, scouting, "
    "development)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Both rating sets and the stars, so hitters and pitchers share one
// statement; the set a player lacks is NULL, as the single inserts leave it.
constexpr std::string_view kInsertPlayersHead =
    "INSERT INTO players (program_id, status, first_name, last_name, position, bats, throws, "
    "hs_class, hometown, home_state, home_lat, home_lon, potential, contact, power, eye, speed, "
    "c_glove, if_glove, of_glove, arm, stamina, fastball, offspeed, control, iq, stars) VALUES ";
constexpr int kPlayerColumns = 27;

Result<void> bind_player_row(Stmt& s, int first, std::optional<std::int64_t> program_id,
                             PlayerStatus status, const NewPlayer& p,
                             std::optional<std::int64_t> stars) {
    const bool pitcher = is_pitcher(p.position);
    const auto length = static_cast<std::size_t>(rating_set_length(p.position));
    TP_CHECK(p.ratings.size() == length, "a {} needs {} ratings, not {}", position_text(p.position),
             length, p.ratings.size());
    const auto& r = p.ratings;
    TP_TRY(s.bind_from(first, program_id, player_status_text(status), p.first_name, p.last_name,
                       position_text(p.position), p.bats, p.throws, p.hs_class, p.hometown,
                       p.home_state, p.home_lat, p.home_lon, grade_text(p.potential)));
    const int ratings_from = first + 13;
    constexpr auto none = std::nullopt;
    if (pitcher)
        TP_TRY(s.bind_from(ratings_from, none, none, none, none, none, none, none, none, r[0], r[1],
                           r[2], r[3], r[4]));
    else
        TP_TRY(s.bind_from(ratings_from, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], none, none,
                           none, none, none));
    return s.bind_from(ratings_from + 13, stars);
}

}  // namespace

Result<void> check_player_statuses(Sql& db, std::optional<std::int64_t> program_id) {
    if (program_id) {
        TP_TRY(db.maybe<PlayerStatus>(kProgramOddStatus, program_id));
        return {};
    }
    TP_TRY(db.maybe<PlayerStatus>(kLeagueOddStatus));
    return {};
}

Result<void> insert_generated_players(Sql& db, std::optional<std::int64_t> program_id,
                                      PlayerStatus status, std::span<const NewPlayer> players,
                                      std::span<const std::uint8_t> stars) {
    TP_CHECK(stars.empty() || stars.size() == players.size(), "{} stars for {} players",
             stars.size(), players.size());
    // Stars go with their players by position in the span.
    struct Row {
        const NewPlayer* player;
        std::optional<std::int64_t> stars;
    };
    std::vector<Row> rows;
    rows.reserve(players.size());
    for (std::size_t i = 0; i < players.size(); ++i)
        rows.push_back(
            {&players[i], stars.empty() ? std::nullopt : std::optional<std::int64_t>(stars[i])});
    return insert_in_chunks(db, kInsertPlayersHead, kPlayerColumns, std::span<const Row>(rows),
                            [&](Stmt& s, int first, const Row& row) {
                                return bind_player_row(s, first, program_id, status, *row.player,
                                                       row.stars);
                            });
}

Result<std::int64_t> insert_generated_player(Sql& db, std::optional<std::int64_t> program_id,
                                             PlayerStatus status, const NewPlayer& p) {
    const bool pitcher = is_pitcher(p.position);
    const auto length = static_cast<std::size_t>(rating_set_length(p.position));
    TP_CHECK(p.ratings.size() == length, "a {} needs {} ratings, not {}", position_text(p.position),
             length, p.ratings.size());
    Stmt s = TP_TRY(db.prepare(pitcher ? kInsertPitcher : kInsertHitter));
    const auto& r = p.ratings;
    auto bind_all = [&](const auto&... ratings) {
        return s.bind(program_id, player_status_text(status), p.first_name, p.last_name,
                      position_text(p.position), p.bats, p.throws, p.hs_class, p.hometown,
                      p.home_state, p.home_lat, p.home_lon, grade_text(p.potential), ratings...);
    };
    if (pitcher)
        TP_TRY(bind_all(r[0], r[1], r[2], r[3], r[4]));
    else
        TP_TRY(bind_all(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]));
    TP_TRY(s.run());
    return db.last_insert_rowid();
}

Result<void> insert_coach(Sql& db, std::optional<std::int64_t> program_id, const NewCoach& c) {
    return db.execute(kInsertCoach, program_id, c.first_name, c.last_name, c.role,
                      int{c.recruiting}, int{c.scouting}, int{c.development});
}

}  // namespace tp
