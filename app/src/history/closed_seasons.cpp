// Closed seasons and conference tournament champions from the stored rows.
#include "history/closed_seasons.hpp"

#include <string_view>

namespace tp {
namespace {

// The reader below takes these columns by number, 0 to 13, so a column added or moved here must be
// matched there. COALESCE picks the season's own conference before the program's, and both the
// abbreviation and the id come from that pick.
constexpr std::string_view kClosedSeasons =
    "SELECT s.program_id, p.school, c.abbrev, c.id, s.year, s.w, s.l, s.conf_w, s.conf_l, "
    "s.conf_rank, s.rpi_rank, s.finish, s.prestige_before, s.prestige_after "
    "FROM seasons s JOIN programs p ON p.id = s.program_id "
    "JOIN conferences c ON c.id = COALESCE(s.conference_id, p.conference_id) "
    "ORDER BY s.program_id, s.year";

// A conference bracket's number is ten times the conference plus its part:
// 1 for a one-bracket tournament, 1 and 2 for two pods whose winners meet in
// part 0.
constexpr std::string_view kTournamentChampions =
    "SELECT b.year, b.number / 10, b.champion_id FROM brackets b "
    "WHERE b.stage = 'conference' AND b.champion_id IS NOT NULL "
    "AND (b.number % 10 = 0 OR NOT EXISTS (SELECT 1 FROM brackets o WHERE o.year = b.year "
    "AND o.stage = 'conference' AND o.number = b.number - b.number % 10 + 2)) "
    "ORDER BY b.year, b.number";

}  // namespace

Result<std::vector<PastSeason>> read_closed_seasons(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kClosedSeasons));
    std::vector<PastSeason> out;
    // A failed step returns its error at once, so a broken read is not mistaken for the last row
    // and no partial list gets out.
    while (TP_TRY(s.step())) {
        PastSeason r;
        r.team.program_id = TP_TRY(s.get<std::int64_t>(0));
        r.team.school = TP_TRY(s.get<std::string>(1));
        r.team.conference = TP_TRY(s.get<std::string>(2));
        r.conference_id = TP_TRY(s.get<std::int64_t>(3));
        r.year = TP_TRY(s.get<std::int64_t>(4));
        r.team.w = TP_TRY(s.get<std::uint32_t>(5));
        r.team.l = TP_TRY(s.get<std::uint32_t>(6));
        r.team.conf_w = TP_TRY(s.get<std::uint32_t>(7));
        r.team.conf_l = TP_TRY(s.get<std::uint32_t>(8));
        r.conf_rank = TP_TRY(s.get<std::uint32_t>(9));
        // Read as an optional because a season can be stored without a rank; null stays empty and
        // does not turn into rank 0.
        r.team.rpi_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(10));
        r.team.finish = parse_finish(TP_TRY(s.get<std::string>(11))).value_or(Finish::None);
        r.prestige_before = TP_TRY(s.get<std::int64_t>(12));
        r.prestige_after = TP_TRY(s.get<std::int64_t>(13));
        out.push_back(std::move(r));
    }
    return out;
}

// Take conference 7. With bracket 71 alone, no 72 exists and its champion counts. With pods 71 and
// 72, both are dropped because 72 exists, and the champion of 70 counts once it is decided.
// Dividing by ten gives 7 in each case.
Result<std::vector<TournamentChampion>> read_tournament_champions(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kTournamentChampions));
    std::vector<TournamentChampion> out;
    // The values fill the struct by position: year, conference, program. All three are 64-bit
    // integers, so a swap would compile without complaint.
    while (TP_TRY(s.step()))
        out.push_back({TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                       TP_TRY(s.get<std::int64_t>(2))});
    return out;
}

// Writes the short form alone; the year, the conference rank and the prestige belong to
// PastSeason, so a caller that wants them has to add them itself.
json::Value short_season_json(const ShortSeason& t) {
    json::Value v;
    v.add("program_id", t.program_id);
    v.add("school", t.school);
    v.add("conference", t.conference);
    v.add("w", t.w);
    v.add("l", t.l);
    v.add("conf_w", t.conf_w);
    v.add("conf_l", t.conf_l);
    v.add("rpi_rank", t.rpi_rank);
    v.add("finish", finish_text(t.finish));
    return v;
}

}  // namespace tp
