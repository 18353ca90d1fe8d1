// New player and coach rows.
#include "world/people.hpp"

#include "engine/check.hpp"
#include "engine/ratings.hpp"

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

constexpr std::string_view kInsertCoach =
    "INSERT INTO coaches (program_id, first_name, last_name, role, recruiting, scouting, "
    "development)\nVALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

}  // namespace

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
    return db.execute(kInsertCoach, program_id, c.first_name, c.last_name, coach_role_text(c.role),
                      int{c.recruiting}, int{c.scouting}, int{c.development});
}

}  // namespace tp
