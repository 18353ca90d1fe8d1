// The roster and the league's ratings list.
#include "roster/roster_views.hpp"

#include <fmt/format.h>

#include "store/game_row.hpp"
#include "world/programs.hpp"

namespace tp {

namespace {

// The player columns come first, as read_roster_row expects them.
constexpr std::string_view kRatingsQuery =
    "SELECT p.id, p.first_name, p.last_name, p.position, p.hs_class, p.bats, p.throws, "
    "p.hometown, p.home_state, p.potential, p.contact, p.power, p.eye, p.speed, p.c_glove, "
    "p.if_glove, p.of_glove, p.arm, p.stamina, p.fastball, p.offspeed, p.control, p.iq, "
    "g.id, g.school, c.id, c.abbrev FROM players p JOIN programs g ON g.id = p.program_id "
    "JOIN conferences c ON c.id = g.conference_id WHERE p.status = 'rostered' "
    "ORDER BY p.last_name, p.first_name, p.id";

Result<RatingsRow> read_ratings_row(const Stmt& s, std::int64_t year) {
    RatingsRow r;
    r.player = TP_TRY(read_roster_row(s, year));
    r.program_id = TP_TRY(s.get<std::int64_t>(kRosterColumnCount));
    r.school = TP_TRY(s.get<std::string>(kRosterColumnCount + 1));
    r.conference_id = TP_TRY(s.get<std::int64_t>(kRosterColumnCount + 2));
    r.conference = TP_TRY(s.get<std::string>(kRosterColumnCount + 3));
    return r;
}

}  // namespace

Result<std::vector<RatingsRow>> load_ratings_rows(Sql& db, std::int64_t year) {
    Stmt s = TP_TRY(db.prepare(kRatingsQuery));
    std::vector<RatingsRow> out;
    while (TP_TRY(s.step()))
        out.push_back(TP_TRY(read_ratings_row(s, year)));
    return out;
}

json::Value program_roster_json(const ProgramRoster& roster) {
    json::Value v = json::Object{};
    v.add("program", program_card_json(roster.program));
    json::Array players;
    players.reserve(roster.rows.size());
    for (const RosterRow& r : roster.rows)
        players.push_back(roster_row_json(r));
    v.add("players", json::Value(std::move(players)));
    return v;
}

json::Value ratings_row_json(const RatingsRow& r) {
    json::Value v = roster_row_json(r.player);
    v.add("program_id", r.program_id);
    v.add("school", r.school);
    v.add("conference_id", r.conference_id);
    v.add("conference", r.conference);
    return v;
}

Result<json::Value> roster_command(OpenSave& save, std::int64_t program_id) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return program_roster_json(TP_TRY(load_roster_rows(save.conn, program_id, game.year)));
}

Result<json::Value> player_ratings_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    // Each row is written into the answer's text as it is read: the league's
    // players are never held as rows or as values.
    std::string text;
    json::Writer out(text);
    out.begin_array();
    Stmt s = TP_TRY(save.conn.prepare(kRatingsQuery));
    while (TP_TRY(s.step())) {
        const RatingsRow r = TP_TRY(read_ratings_row(s, game.year));
        out.begin_object();
        write_roster_row_members(out, r.player);
        out.member("program_id", r.program_id);
        out.member("school", r.school);
        out.member("conference_id", r.conference_id);
        out.member("conference", r.conference);
        out.end_object();
    }
    out.end_array();
    return json::Value(json::Written{std::move(text)});
}

}  // namespace tp
