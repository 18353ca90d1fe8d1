// The awards views: one query shape for every list of award rows, and the
// two commands that read them.
#include "records/awards_query.hpp"

#include <fmt/format.h>

#include "stats/season_lines.hpp"
#include "store/game_row.hpp"
#include "world/roster.hpp"

namespace tp {

namespace {

// Columns of the award query, in select order.
enum Column : int {
    // These indexes must follow the select list of kAwardQuery one for one: a column added to only
    // one of the two shifts every later read.
    kKind,
    kConferenceId,
    kConferenceAbbrev,
    kTeam,
    kSlot,
    kPlayerId,
    kFirstName,
    kLastName,
    kPosition,
    kHsClass,
    kProgramId,
    kSchool,
    kPrimary,
    kSecondary,
    kNickname,
    kBatting,  // the season's columns: the batting counts,
    // Derived from the count of batting columns, so the indexes after it move along when that
    // count changes.
    kPitching = kBatting + static_cast<int>(kBattingCounts),  // the pitching counts and defence
    // The + 1 steps over the single defence column that ends the season block, landing on a.year.
    kYear = kPitching + static_cast<int>(kPitchingCounts) + 1,
    kHometown,
    kHomeState,
};

// The first season column: NULL when the player has no season row at the
// program that year.
constexpr int kSeasonPresent = kBatting;

// The four placeholders take the team and slot expressions, the season columns, the table and the
// filter. Conferences are left-joined because a national award has none, and player_seasons
// because the season row may be missing. In the ordering, IS NOT NULL is 0 for a national row and
// 1 for a conference row, which puts national first; rowid then keeps the order of writing within
// a scope.
constexpr std::string_view kAwardQuery =
    "SELECT a.kind, a.conference_id, c.abbrev, {}, a.player_id, p.first_name, p.last_name, "
    "p.position, p.hs_class, a.program_id, g.school, g.primary_color, g.secondary_color, "
    "g.nickname, {}, a.year, p.hometown, p.home_state "
    "FROM {} JOIN players p ON p.id = a.player_id JOIN programs g ON g.id = a.program_id "
    "LEFT JOIN conferences c ON c.id = a.conference_id "
    "LEFT JOIN player_seasons s ON s.player_id = a.player_id AND s.year = a.year "
    "AND s.program_id = a.program_id "
    "WHERE {} ORDER BY a.year, a.conference_id IS NOT NULL, c.name, a.rowid";

// Finds the conference the program is in at the time of reading, whichever year is being asked
// for.
constexpr std::string_view kUserConference =
    "SELECT c.id, c.name FROM programs g JOIN conferences c ON c.id = g.conference_id "
    "WHERE g.id = ?1";

// coach_finalists reads these columns by position, so the select order and its indexes 0 to 14
// must change together. The join to seasons is an inner one: a coach whose program has no season
// row for the year drops out. A missing preseason ranking only leaves that rank empty.
constexpr std::string_view kCoachFinalists =
    "SELECT a.conference_id, a.rank, a.coach_id, c.first_name, c.last_name, a.program_id, "
    "p.school, p.nickname, p.primary_color, p.secondary_color, s.w, s.l, s.rpi_rank, s.finish, "
    "r.rank FROM coach_awards a JOIN coaches c ON c.id = a.coach_id "
    "JOIN programs p ON p.id = a.program_id "
    "JOIN seasons s ON s.program_id = a.program_id AND s.year = a.year "
    "LEFT JOIN preseason_rankings r ON r.program_id = a.program_id AND r.year = a.year "
    "WHERE a.year = ?1 AND (a.conference_id IS NULL OR a.conference_id = ?2) "
    "ORDER BY a.conference_id IS NOT NULL, a.rank";

// Bound in load_award_ceremony as year, then conference. It selects the same scope as
// kCoachFinalists, national rows plus one conference.
constexpr std::string_view kCeremonyFilter =
    "a.year = ?1 AND (a.conference_id IS NULL OR a.conference_id = ?2)";

// Turns the current row of a statement built by award_query_sql into an AwardRow, adding the WAR
// and fielding figures from the lookups. It does not step the statement; read_award_rows does.
Result<AwardRow> read_award_row(const Stmt& s, const AwardLookups& lookups) {
    AwardRow r;
    const auto kind_text = TP_TRY(s.get<std::string>(kKind));
    const auto kind = parse_award_kind(kind_text);
    // An unknown kind fails the whole read as damaged data instead of skipping the row.
    if (!kind) return std::unexpected(Error::damaged(fmt::format("award kind {}", kind_text)));
    r.kind = *kind;
    r.year = TP_TRY(s.get<std::int64_t>(kYear));
    r.conference_id = TP_TRY(s.get<std::optional<std::int64_t>>(kConferenceId));
    r.conference = TP_TRY(s.get<std::optional<std::string>>(kConferenceAbbrev));
    r.team = TP_TRY(s.get<std::uint8_t>(kTeam));
    r.slot = TP_TRY(s.get<std::optional<std::string>>(kSlot));
    r.player_id = TP_TRY(s.get<std::int64_t>(kPlayerId));
    const auto first = TP_TRY(s.get<std::string>(kFirstName));
    const auto last = TP_TRY(s.get<std::string>(kLastName));
    r.name = fmt::format("{} {}", first, last);
    r.position = TP_TRY(stored_position(TP_TRY(s.get<std::string>(kPosition))));
    // Depends on r.year being set above, as the class is that of the award's year and not of
    // today.
    r.class_label = std::string(college_class(r.year, TP_TRY(s.get<std::int64_t>(kHsClass))));
    r.program_id = TP_TRY(s.get<std::int64_t>(kProgramId));
    r.school = TP_TRY(s.get<std::string>(kSchool));
    r.colors = {TP_TRY(s.get<std::string>(kPrimary)), TP_TRY(s.get<std::string>(kSecondary))};
    r.nickname = TP_TRY(s.get<std::string>(kNickname));
    // The key has the form id|First Last|Hometown, State.
    r.face_key =
        fmt::format("{}|{} {}|{}, {}", r.player_id, first, last,
                    TP_TRY(s.get<std::string>(kHometown)), TP_TRY(s.get<std::string>(kHomeState)));

    // An award whose season row is gone still shows, over zero totals.
    BattingTotals batting;
    PitchingTotals pitching;
    // Without a season row the left join fills these columns with NULL, so the first one is tested
    // before the counts are read as numbers.
    if (TP_TRY(s.get<std::optional<std::int64_t>>(kSeasonPresent))) {
        batting = TP_TRY(read_batting_totals(s, kBatting));
        pitching = TP_TRY(read_pitching_totals(s, kPitching));
    }
    // An empty list that outlives the call, so that lines can be a reference either way and a
    // player's lines are not copied.
    static const std::vector<FieldingLine> kNoLines;
    const auto lines_it = lookups.fielding.find(r.player_id);
    const std::vector<FieldingLine>& lines =
        lines_it == lookups.fielding.end() ? kNoLines : lines_it->second;
    const auto context_it = lookups.contexts.find(r.year);
    // Stays null when the lookups hold no baselines for the award's year.
    const LeagueContext* context =
        context_it == lookups.contexts.end() ? nullptr : &context_it->second;
    // Worked out before the branch because both kinds of card show it, the fielder's as well as
    // the hitter's. A pitcher's six figures leave it out.
    const double war =
        war_inputs(context, r.year, r.program_id, r.position, batting, pitching, lines).war;

    // The slot is needed to pick the lines. Finalists are selected with a NULL slot, so they take
    // the other branch whatever their kind.
    if (r.kind == AwardKind::GoldGlove && r.slot) {
        FieldingAwardText text =
            award_fielding_stats(fielding_rows_for_slot(lines, r.year, r.program_id, *r.slot), war);
        r.line = std::move(text.line);
        r.extra_stats = std::move(text.extra_stats);
    } else {
        // Judged by where he plays now: a shortstop since moved to the mound
        // reads as a pitcher.
        const bool pitcher = is_pitcher(r.position);
        r.line = award_stat_line(pitcher, batting, pitching);
        r.extra_stats = award_extra_stats(pitcher, batting, pitching, war);
    }
    return r;
}

// National finalists come first, then those of the given conference, each group by rank. The first
// row that fails to read ends the call with its error.
Result<std::vector<CoachFinalist>> coach_finalists(Sql& db, std::int64_t year,
                                                   std::int64_t conference_id) {
    Stmt s = TP_TRY(db.prepare(kCoachFinalists));
    TP_TRY(s.bind(year, conference_id));
    std::vector<CoachFinalist> out;
    while (TP_TRY(s.step())) {
        CoachFinalist c;
        c.year = year;
        c.conference_id = TP_TRY(s.get<std::optional<std::int64_t>>(0));
        c.rank = TP_TRY(s.get<std::int64_t>(1));
        c.coach_id = TP_TRY(s.get<std::int64_t>(2));
        c.name = fmt::format("{} {}", TP_TRY(s.get<std::string>(3)), TP_TRY(s.get<std::string>(4)));
        c.program_id = TP_TRY(s.get<std::int64_t>(5));
        c.school = TP_TRY(s.get<std::string>(6));
        c.nickname = TP_TRY(s.get<std::string>(7));
        c.colors = {TP_TRY(s.get<std::string>(8)), TP_TRY(s.get<std::string>(9))};
        c.w = TP_TRY(s.get<std::int64_t>(10));
        c.l = TP_TRY(s.get<std::int64_t>(11));
        c.rpi_rank = TP_TRY(s.get<std::optional<std::int64_t>>(12));
        c.finish = TP_TRY(s.get<std::string>(13));
        c.poll_rank = TP_TRY(s.get<std::optional<std::int64_t>>(14));
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

// A year narrows only the fielding lines; the league baselines are loaded the same way with or
// without it.
Result<AwardLookups> load_award_lookups(Sql& db, std::optional<std::int64_t> year) {
    return load_award_lookups_of(db, year ? FieldingFilter::of_year(*year) : FieldingFilter::all());
}

Result<AwardLookups> load_award_lookups_of(Sql& db, const FieldingFilter& whose) {
    const GameRow game = TP_TRY(load_game_row(db));
    AwardLookups out;
    // Must come before the fielding lines, which are computed with these baselines.
    out.contexts = TP_TRY(recent_league_totals(db, game.year));
    out.fielding = TP_TRY(fielding_lines(db, whose, game.year, out.contexts));
    return out;
}

std::string award_query_sql(AwardTable table, std::string_view filter) {
    const bool awards = table == AwardTable::Awards;
    // Built on the first call and reused, since the column list is the same for both tables.
    static const std::string season = season_count_columns("s");
    // Finalists select the constants 1 and NULL for team and slot, which keeps the column count
    // equal and lets one enum and one row reader serve both tables. The filter is pasted in as SQL
    // text, so values belong in its numbered parameters and not in the string.
    return fmt::format(kAwardQuery, awards ? "a.team, a.slot" : "1, NULL", season,
                       awards ? "awards a" : "award_finalists a", filter);
}

// The statement must already be bound. An error in one row discards the rows read before it.
Result<std::vector<AwardRow>> read_award_rows(Stmt& rows, const AwardLookups& lookups) {
    std::vector<AwardRow> out;
    while (TP_TRY(rows.step()))
        out.push_back(TP_TRY(read_award_row(rows, lookups)));
    return out;
}

// The lookups and the filter must cover the same year: a fielder's line is summed from the loaded
// lines, so a narrower load would show him with zeros.
Result<std::vector<AwardRow>> year_awards(Sql& db, std::int64_t year) {
    const AwardLookups lookups = TP_TRY(load_award_lookups(db, year));
    Stmt rows = TP_TRY(db.prepare(award_query_sql(AwardTable::Awards, "a.year = ?1")));
    TP_TRY(rows.bind(year));
    return read_award_rows(rows, lookups);
}

Result<AwardCeremony> load_award_ceremony(Sql& db, std::int64_t year) {
    const GameRow game = TP_TRY(load_game_row(db));
    // Without a program there is no conference to show, so this is refused before any award is
    // read.
    if (!game.user_program_id) return std::unexpected(Error::fixed("choose a program first"));
    AwardCeremony out;
    using Conference = std::tuple<std::int64_t, std::string>;
    // Read first because the conference id is a parameter of every query below.
    std::tie(out.conference_id, out.conference) =
        TP_TRY(db.one<Conference>(kUserConference, *game.user_program_id));
    out.coach_finalists = TP_TRY(coach_finalists(db, year, out.conference_id));
    // One read of the baselines and fielding serves both lists.
    const AwardLookups lookups = TP_TRY(load_award_lookups(db, year));
    // Each pass pairs a table with the list of the result it fills, so both go through the same
    // statement, filter and binding. A failure in either returns the error and no partial
    // ceremony.
    for (auto [table, list] : {std::pair{AwardTable::Finalists, &out.finalists},
                               std::pair{AwardTable::Awards, &out.awards}}) {
        Stmt rows = TP_TRY(db.prepare(award_query_sql(table, kCeremonyFilter)));
        TP_TRY(rows.bind(year, out.conference_id));
        *list = TP_TRY(read_award_rows(rows, lookups));
    }
    return out;
}

json::Value coach_finalist_json(const CoachFinalist& c) {
    json::Value v = json::Object{};
    v.add("year", c.year);
    v.add("conference_id", c.conference_id);
    v.add("rank", c.rank);
    v.add("coach_id", c.coach_id);
    v.add("name", c.name);
    v.add("program_id", c.program_id);
    v.add("school", c.school);
    v.add("nickname", c.nickname);
    colors_json(v, c.colors);
    v.add("w", c.w);
    v.add("l", c.l);
    v.add("rpi_rank", c.rpi_rank);
    v.add("finish", c.finish);
    v.add("poll_rank", c.poll_rank);
    return v;
}

// The coaches use their own row form, while finalists and awards share award_row_json, so a change
// to that form reaches both lists and the awards command.
json::Value award_ceremony_json(const AwardCeremony& c) {
    json::Value v = json::Object{};
    json::Array coaches;
    coaches.reserve(c.coach_finalists.size());
    for (const CoachFinalist& coach : c.coach_finalists)
        coaches.push_back(coach_finalist_json(coach));
    v.add("coach_finalists", std::move(coaches));
    v.add("conference_id", c.conference_id);
    v.add("conference", c.conference);
    v.add("finalists", award_rows_to_json(c.finalists));
    v.add("awards", award_rows_to_json(c.awards));
    return v;
}

// A year without awards gives an empty array and not an error. No chosen program is needed here.
Result<json::Value> awards_command(OpenSave& save, std::int64_t year) {
    return award_rows_to_json(TP_TRY(year_awards(save.conn, year)));
}

// Unlike the awards command, this one fails until the user has chosen a program.
Result<json::Value> award_ceremony_command(OpenSave& save, std::int64_t year) {
    return award_ceremony_json(TP_TRY(load_award_ceremony(save.conn, year)));
}

}  // namespace tp
