// A player's season lines, game log and honors.
#include "roster/profile_seasons.hpp"

#include <fmt/format.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/schedule/calendar.hpp"
#include "engine/who_won.hpp"
#include "stats/season_lines.hpp"
#include "store/box_lines.hpp"
#include "world/roster.hpp"

namespace tp {
namespace {

// Loads a player's seasons, game log and honors from the save and writes them as JSON. Closed
// seasons come from stored totals, while the open year is summed from box lines until it has a
// stored row of its own. Batting and pitching come from separate queries and are merged in ordered
// maps, by program for seasons and by day and game for the log. The readers fetch columns by
// number, so each SELECT list and the function that reads it must change together. The season
// value and FIP base are not computed here; the caller fills them in before the JSON is written.
const std::string kStoredSeasons = fmt::format(
    "SELECT s.year, s.program_id, p.school, {} "
    "FROM player_seasons s JOIN programs p ON p.id = s.program_id "
    "WHERE s.player_id = ?1 ORDER BY s.year",
    season_count_columns("s"));

// SQLite keeps the order of tables joined with CROSS JOIN, so the search starts from the player's
// own rows in player_box_years and goes on to games and then lines. Grouping by program gives a
// player with lines for two programs in one year a season for each.
const std::string kLiveBatting =
    fmt::format("SELECT b.program_id, p.school, {} ", box_count_shares("b", false, "SUM({})")) +
    "FROM player_box_years y CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES
    ") "
    "CROSS JOIN batting_lines b ON b.game_id = g.id AND b.player_id = y.player_id "
    "AND b.program_id = y.program_id JOIN programs p ON p.id = b.program_id "
    "WHERE y.player_id = ?1 AND y.year = ?2 GROUP BY b.program_id";

// Built like the batting query, with the sum of def added after the shared counts. The program id
// and the school stay in columns 0 and 1, where season_of expects them.
const std::string kLivePitching =
    fmt::format("SELECT l.program_id, p.school, {}, SUM(l.def) ",
                box_count_shares("l", true, "SUM({})")) +
    "FROM player_box_years y CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES
    ") "
    "CROSS JOIN pitching_lines l ON l.game_id = g.id AND l.player_id = y.player_id "
    "AND l.program_id = y.program_id JOIN programs p ON p.id = l.program_id "
    "WHERE y.player_id = ?1 AND y.year = ?2 GROUP BY l.program_id";

// Columns 0-6 of both game-log statements: game, day, stage, home flag,
// opponent, his side's runs, the other side's.
#define TP_GAME_LOG_SHARED                                                       \
    "g.id, g.day, g.stage, g.home_id = x.program_id, o.school, "                 \
    "CASE WHEN g.home_id = x.program_id THEN g.home_runs ELSE g.away_runs END, " \
    "CASE WHEN g.home_id = x.program_id THEN g.away_runs ELSE g.home_runs END"
// Only games with a final score; his programs' games of the year, then his
// line of each.
#define TP_GAME_LOG_TAIL                                                                  \
    " ON x.game_id = g.id AND x.player_id = y.player_id AND x.program_id = y.program_id " \
    "JOIN programs o ON o.id = CASE WHEN g.home_id = x.program_id THEN g.away_id "        \
    "ELSE g.home_id END "                                                                 \
    "WHERE y.player_id = ?1 AND y.year = ?2 AND g.home_runs IS NOT NULL"
// Ends in an open CROSS JOIN on purpose: each statement adds its table under the alias x, and the
// tail begins with the ON clause for it. The three pieces work in this order alone.
#define TP_GAME_LOG_GAMES                                                           \
    " FROM player_box_years y CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES \
    ") CROSS "                                                                      \
    "JOIN "

// After the shared columns 0 to 6 come the position in 7, ten counts in 8 to 17 and the opponent's
// id in 18.
constexpr std::string_view kGameBatting =
    "SELECT " TP_GAME_LOG_SHARED
    ", x.position, x.ab, x.r, x.h, x.doubles, x.triples, x.hr, x.rbi, x.bb, x.so, x.sb, "
    "o.id" TP_GAME_LOG_GAMES "batting_lines x" TP_GAME_LOG_TAIL;

// Here the start flag is in 7, eight counts are in 8 to 15, the decision is in 16 and the
// opponent's id in 17, one column earlier than in the batting statement.
constexpr std::string_view kGamePitching =
    "SELECT " TP_GAME_LOG_SHARED
    ", x.seq = 0, x.outs, x.h, x.r, x.er, x.bb, x.so, x.hr, x.pitches, x.decision, "
    "o.id" TP_GAME_LOG_GAMES "pitching_lines x" TP_GAME_LOG_TAIL;

#undef TP_GAME_LOG_SHARED
#undef TP_GAME_LOG_TAIL
#undef TP_GAME_LOG_GAMES

// Within a year, honors without a conference come first, because the IS NOT NULL test gives 0 for
// them and 1 for the rest. The left join keeps them even though they have no conference to match.
constexpr std::string_view kHonors =
    "SELECT a.year, a.kind, c.abbrev, a.team, a.slot FROM awards a "
    "LEFT JOIN conferences c ON c.id = a.conference_id "
    "WHERE a.player_id = ?1 ORDER BY a.year, a.conference_id IS NOT NULL, a.rowid";

// The game columns of a log row; `opponent_column` holds the opponent's id.
Result<GameLogEntry> read_game(const Stmt& s, int opponent_column) {
    GameLogEntry e;
    e.game_id = TP_TRY(s.get<std::int64_t>(0));
    e.day = TP_TRY(s.get<std::int32_t>(1));
    e.stage = TP_TRY(s.get<Stage>(2));
    e.home = TP_TRY(s.get<bool>(3));
    e.opponent = TP_TRY(s.get<std::string>(4));
    e.runs_for = TP_TRY(s.get<std::uint32_t>(5));
    e.runs_against = TP_TRY(s.get<std::uint32_t>(6));
    // The result is not stored in the row but worked out from the two run totals, which the query
    // has already turned to the player's side.
    e.won = side_won(e.home, e.runs_for, e.runs_against);
    e.opponent_id = TP_TRY(s.get<std::int64_t>(opponent_column));
    return e;
}

Result<GameBatting> read_game_batting(const Stmt& s) {
    GameBatting b;
    b.position = TP_TRY(s.get<std::string>(7));
    // The pointers tie columns 8 to 17 to the fields in the order of the SELECT list. Swapping two
    // names in one place alone would put counts in the wrong fields without any error.
    std::uint32_t* counts[] = {&b.ab, &b.r,   &b.h,  &b.doubles, &b.triples,
                               &b.hr, &b.rbi, &b.bb, &b.so,      &b.sb};
    for (int i = 0; i < 10; ++i)
        *counts[i] = TP_TRY(s.get<std::uint32_t>(8 + i));
    return b;
}

Result<GamePitching> read_game_pitching(const Stmt& s) {
    GamePitching p;
    p.started = TP_TRY(s.get<bool>(7));
    // Same scheme as for batting, for columns 8 to 15. The decision is read apart from them
    // because it is text and may be null.
    std::uint32_t* counts[] = {&p.outs, &p.h, &p.r, &p.er, &p.bb, &p.so, &p.hr, &p.pitches};
    for (int i = 0; i < 8; ++i)
        *counts[i] = TP_TRY(s.get<std::uint32_t>(8 + i));
    p.decision = TP_TRY(s.get<std::optional<std::string>>(16));
    return p;
}

// Shared by the four list writers at the end: it turns each item into JSON with the given function
// and adds the array under the key. An empty list gives an empty array, so the key is still
// written.
template <class T, class Write>
void list_json(json::Value& object, std::string key, const std::vector<T>& items, Write write) {
    json::Array out;
    out.reserve(items.size());
    for (const T& item : items)
        out.push_back(write(item));
    object.add(std::move(key), json::Value(std::move(out)));
}

}  // namespace

// Returns seasons in year order, with the open year after the stored ones. Callers rely on this,
// since display_status and rating_history take the last entry as his last season. A player with no
// stored season and no box lines gets an empty list.
Result<std::vector<ProfileSeason>> load_profile_seasons(Sql& db, std::int64_t player_id,
                                                        std::int64_t year, std::int64_t hs_class) {
    // 1. The closed seasons.
    std::vector<ProfileSeason> out;
    bool open_year_closed = false;
    {
        Stmt s = TP_TRY(db.prepare(kStoredSeasons));
        TP_TRY(s.bind(player_id));
        while (TP_TRY(s.step())) {
            ProfileSeason season;
            season.year = TP_TRY(s.get<std::int64_t>(0));
            season.program_id = TP_TRY(s.get<std::int64_t>(1));
            season.school = TP_TRY(s.get<std::string>(2));
            season.class_label = std::string(college_class(season.year, hs_class));
            season.batting = TP_TRY(read_batting_totals(s, 3));
            // The batting totals start at column 3 and the pitching totals at 18, so the batting
            // block takes up 15 columns. A count added to it moves this number.
            season.pitching = TP_TRY(read_pitching_totals(s, 18));
            // Once true it stays true, so the open year is recognised wherever its row stands
            // among the others.
            open_year_closed = open_year_closed || season.year == year;
            out.push_back(std::move(season));
        }
    }

    // 2. Once his open year is stored, its box lines would count it twice.
    if (open_year_closed) return out;

    // 3. The open year, batting and pitching merged by program.
    std::map<std::int64_t, ProfileSeason> live;
    // Finds or creates the open season of the row's program and fills in its heading just once, so
    // the pitching pass adds to what the batting pass made. The pointer stays valid because
    // inserting into a std::map does not move its other elements. A player who just pitched keeps
    // default batting totals.
    auto season_of = [&](const Stmt& s) -> Result<ProfileSeason*> {
        const std::int64_t program_id = TP_TRY(s.get<std::int64_t>(0));
        auto [it, added] = live.try_emplace(program_id);
        if (added) {
            it->second.year = year;
            it->second.program_id = program_id;
            it->second.school = TP_TRY(s.get<std::string>(1));
            it->second.class_label = std::string(college_class(year, hs_class));
        }
        return &it->second;
    };
    {
        Stmt s = TP_TRY(db.prepare(kLiveBatting));
        TP_TRY(s.bind(player_id, year));
        while (TP_TRY(s.step()))
            TP_TRY(season_of(s))->batting = TP_TRY(read_batting_totals(s, 2));
    }
    {
        Stmt s = TP_TRY(db.prepare(kLivePitching));
        TP_TRY(s.bind(player_id, year));
        while (TP_TRY(s.step()))
            TP_TRY(season_of(s))->pitching = TP_TRY(read_pitching_totals(s, 2));
    }

    // 4. After the closed ones, by program id.
    for (auto& [program_id, season] : live)
        out.push_back(std::move(season));
    return out;
}

// Merges both halves of a game into one entry: a player who batted and pitched in it gets one log
// line with both parts. The map key sorts by day and then by game id, so two games on the same day
// keep a fixed order.
Result<std::vector<GameLogEntry>> game_log(Sql& db, std::int64_t player_id, std::int64_t year) {
    using Key = std::pair<std::int32_t, std::int64_t>;  // day, game
    std::map<Key, GameLogEntry> games;
    {
        Stmt s = TP_TRY(db.prepare(kGameBatting));
        TP_TRY(s.bind(player_id, year));
        while (TP_TRY(s.step())) {
            GameLogEntry e = TP_TRY(read_game(s, 18));
            e.batting = TP_TRY(read_game_batting(s));
            const Key key{e.day, e.game_id};
            games.insert_or_assign(key, std::move(e));
        }
    }
    {
        Stmt s = TP_TRY(db.prepare(kGamePitching));
        TP_TRY(s.bind(player_id, year));
        while (TP_TRY(s.step())) {
            GameLogEntry e = TP_TRY(read_game(s, 17));
            GamePitching pitching = TP_TRY(read_game_pitching(s));
            const Key key{e.day, e.game_id};
            // If the batting pass already made this game, try_emplace leaves that entry alone and
            // e is dropped, which keeps its batting line. Otherwise e goes in with no batting.
            // Either way the pitching line is set on the entry in the map.
            auto [it, added] = games.try_emplace(key, std::move(e));
            it->second.pitching = std::move(pitching);
        }
    }
    std::vector<GameLogEntry> out;
    out.reserve(games.size());
    for (auto& [key, entry] : games)
        out.push_back(std::move(entry));
    return out;
}

Result<std::vector<ProfileHonor>> load_honors(Sql& db, std::int64_t player_id) {
    Stmt s = TP_TRY(db.prepare(kHonors));
    TP_TRY(s.bind(player_id));
    std::vector<ProfileHonor> out;
    while (TP_TRY(s.step())) {
        ProfileHonor h;
        h.year = TP_TRY(s.get<std::int64_t>(0));
        // A kind text that isn't recognised is shown as AllConference instead of failing the whole
        // profile.
        h.kind = parse_award_kind(TP_TRY(s.get<std::string>(1))).value_or(AwardKind::AllConference);
        h.conference = TP_TRY(s.get<std::optional<std::string>>(2));
        h.team = TP_TRY(s.get<std::uint8_t>(3));
        h.slot = TP_TRY(s.get<std::optional<std::string>>(4));
        out.push_back(std::move(h));
    }
    return out;
}

json::Value profile_season_json(const ProfileSeason& s) {
    json::Value v = json::Object{};
    v.add("year", s.year);
    v.add("program_id", s.program_id);
    v.add("school", s.school);
    v.add("class", s.class_label);
    json::Value batting = json::Object{};
    add_batting_totals(batting, s.batting);
    v.add("batting", std::move(batting));
    json::Value pitching = json::Object{};
    add_pitching_totals(pitching, s.pitching);
    v.add("pitching", std::move(pitching));
    v.add("war", s.war);
    return v;
}

// Writes a single fielding line; the overload further down writes the list under a key.
json::Value profile_fielding_json(const FieldingLine& f) {
    json::Value v = json::Object{};
    add_fielding_figures(v, f);
    return v;
}

// The stored day is not written itself but as a week and a weekday name worked out from it. A part
// he did not take, batting or pitching, is written as null, so both keys are there for every game.
json::Value game_log_entry_json(const GameLogEntry& e) {
    json::Value v = json::Object{};
    v.add("game_id", e.game_id);
    v.add("week", week_of_day(e.day));
    v.add("weekday", weekday_name(e.day));
    v.add("stage", stage_text(e.stage));
    v.add("home", e.home);
    v.add("opponent", e.opponent);
    v.add("opponent_id", e.opponent_id);
    v.add("runs_for", e.runs_for);
    v.add("runs_against", e.runs_against);
    if (e.batting) {
        const GameBatting& b = *e.batting;
        json::Value o = json::Object{};
        o.add("position", b.position);
        o.add("ab", b.ab);
        o.add("r", b.r);
        o.add("h", b.h);
        o.add("doubles", b.doubles);
        o.add("triples", b.triples);
        o.add("hr", b.hr);
        o.add("rbi", b.rbi);
        o.add("bb", b.bb);
        o.add("so", b.so);
        o.add("sb", b.sb);
        v.add("batting", std::move(o));
    } else {
        v.add("batting", nullptr);
    }
    if (e.pitching) {
        const GamePitching& p = *e.pitching;
        json::Value o = json::Object{};
        o.add("started", p.started);
        o.add("outs", p.outs);
        o.add("h", p.h);
        o.add("r", p.r);
        o.add("er", p.er);
        o.add("bb", p.bb);
        o.add("so", p.so);
        o.add("hr", p.hr);
        o.add("pitches", p.pitches);
        o.add("decision", p.decision);
        v.add("pitching", std::move(o));
    } else {
        v.add("pitching", nullptr);
    }
    // Added to the entry's own keys, so it comes after them.
    v.add("won", e.won);
    return v;
}

json::Value profile_honor_json(const ProfileHonor& h) {
    json::Value v = json::Object{};
    v.add("year", h.year);
    v.add("kind", award_kind_text(h.kind));
    v.add("conference", h.conference);
    // std::uint8_t is normally a character type, so the cast makes sure the team is written as a
    // number.
    v.add("team", static_cast<unsigned>(h.team));
    v.add("slot", h.slot);
    return v;
}

void profile_seasons_json(json::Value& object, const std::vector<ProfileSeason>& seasons) {
    list_json(object, "seasons", seasons, profile_season_json);
}

void profile_fielding_json(json::Value& object, std::string key,
                           const std::vector<FieldingLine>& lines) {
    // The lambda is needed because profile_fielding_json is overloaded, and the template could not
    // tell from the bare name which one to take.
    list_json(object, std::move(key), lines,
              [](const FieldingLine& f) { return profile_fielding_json(f); });
}

void game_log_json(json::Value& object, const std::vector<GameLogEntry>& games) {
    list_json(object, "games", games, game_log_entry_json);
}

void profile_honors_json(json::Value& object, const std::vector<ProfileHonor>& honors) {
    list_json(object, "honors", honors, profile_honor_json);
}

}  // namespace tp
