// The closed seasons read once, in a stated order.
#include "history/season_history.hpp"

#include "engine/stage.hpp"

namespace tp {
namespace {

// A season uses its own stored conference, or the program's present one when it stored none. The
// left join keeps a season without a preseason ranking, with a null rank. `season_rows` reads
// these columns by position, so a column added in the middle shifts the indexes there.
constexpr std::string_view kSeasonRows =
    "SELECT s.program_id, p.school, c.abbrev, c.id, s.year, s.w, s.l, s.conf_w, s.conf_l, "
    "s.conf_rank, s.rpi_rank, s.finish, s.prestige_before, s.prestige_after, r.rank "
    "FROM seasons s JOIN programs p ON p.id = s.program_id "
    "JOIN conferences c ON c.id = COALESCE(s.conference_id, p.conference_id) "
    "LEFT JOIN preseason_rankings r ON r.year = s.year AND r.program_id = s.program_id "
    "ORDER BY s.program_id, s.year";

// A conference bracket's number is ten times the conference plus its part:
// 1 for a one-bracket tournament, 1 and 2 for two pods whose winners meet in
// part 0.
constexpr std::string_view kConferenceChampions =
    "SELECT b.year, b.number / 10, b.champion_id FROM brackets b "
    "WHERE b.stage = ?1 AND b.champion_id IS NOT NULL "
    "AND (b.number % 10 = 0 OR NOT EXISTS (SELECT 1 FROM brackets o WHERE o.year = b.year "
    "AND o.stage = ?1 AND o.number = b.number - b.number % 10 + 2)) "
    "ORDER BY b.year, b.number";

}  // namespace

Result<std::vector<ClosedSeason>> season_rows(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kSeasonRows));
    std::vector<ClosedSeason> out;
    while (TP_TRY(s.step())) {
        ClosedSeason row;
        TeamSeason& t = row.team;
        t.program_id = TP_TRY(s.get<std::int64_t>(0));
        t.school = TP_TRY(s.get<std::string>(1));
        t.conference = TP_TRY(s.get<std::string>(2));
        row.conference_id = TP_TRY(s.get<std::int64_t>(3));
        const std::int32_t year = TP_TRY(s.get<std::int32_t>(4));
        t.w = TP_TRY(s.get<std::uint32_t>(5));
        t.l = TP_TRY(s.get<std::uint32_t>(6));
        t.conf_w = TP_TRY(s.get<std::uint32_t>(7));
        t.conf_l = TP_TRY(s.get<std::uint32_t>(8));
        const std::uint32_t conf_rank = TP_TRY(s.get<std::uint32_t>(9));
        t.rpi_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(10));
        t.finish = parse_finish(TP_TRY(s.get<std::string>(11))).value_or(Finish::None);
        // The columns are read out of order here because designated initializers must follow the
        // order of the struct's members. The values shared with the short line are copied from
        // `t`, so both views of a season agree.
        row.history = {.rpi_rank = t.rpi_rank,
                       .preseason_rank = TP_TRY(s.get<std::optional<std::uint32_t>>(14)),
                       .program_id = t.program_id,
                       .prestige_before = TP_TRY(s.get<std::int64_t>(12)),
                       .prestige_after = TP_TRY(s.get<std::int64_t>(13)),
                       .year = year,
                       .w = t.w,
                       .l = t.l,
                       .conf_rank = conf_rank,
                       .finish = t.finish};
        out.push_back(std::move(row));
    }
    return out;
}

// With two pods, conference 7 has brackets 71, 72 and 70. The query drops 71 and 72 because 72
// exists, and keeps 70, whose winner took the final. A conference 8 with only bracket 81 has no
// 82, so 81 itself counts. Dividing the number by ten gives back the conference id. A bracket
// without a champion yet is left out.
Result<std::vector<ConferenceChampion>> conference_champions(Sql& db) {
    Stmt s = TP_TRY(db.prepare(kConferenceChampions));
    // The one bound value serves both uses of `?1`, in the outer query and in the search for a
    // second pod.
    TP_TRY(s.bind(Stage::Conference));
    std::vector<ConferenceChampion> out;
    while (TP_TRY(s.step()))
        out.push_back({TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1)),
                       TP_TRY(s.get<std::int64_t>(2))});
    return out;
}

json::Value team_season_json(const TeamSeason& t) {
    json::Value v = json::Object{};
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

void write_opt_team_season_field(json::Value& object, std::string_view key,
                                 const std::optional<TeamSeason>& team) {
    // A missing season still writes the key, with null, so a reader finds the same members in
    // either case.
    object.add(std::string(key), team ? team_season_json(*team) : json::Value(nullptr));
}

}  // namespace tp
