// The home week: the block of a program's unplayed games that starts with its
// next game, each with both probable starters and both sides' venue records,
// the program's RPI rank week by week over the finished regular season, and
// its streak and last ten over every finished game of the year.
#include "home/home_week.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "engine/postseason/rpi.hpp"
#include "engine/schedule/calendar.hpp"
#include "engine/sim/day_side.hpp"
#include "engine/sim/roster.hpp"
#include "lineup/day_rosters.hpp"
#include "store/box_lines.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// An unplayed game is one whose home_runs is still null. The order by day and id is what lets
// home_week take the first row as the next game and stop at the first row outside its week. The
// columns must stay in the order of GameRowT.
constexpr std::string_view kUnplayedGames =
    "SELECT id, stage, home_id, away_id, day, conference FROM games WHERE year = ?1 AND "
    "(home_id = ?2 OR away_id = ?2) AND home_runs IS NULL ORDER BY day, id";

// Takes the whole league's games, not just the program's, because a rank needs every team's
// rating. No order is asked for, since home_week sorts the rows into weeks itself.
constexpr std::string_view kFinishedRegular =
    "SELECT day, home_id, away_id, " TP_HOME_WON("") " FROM games WHERE year = ?1 AND "
    "stage = ?2 AND home_runs IS NOT NULL";

// Turns each score round to the side of program ?2, so runs_for is its own runs whether it played
// home or away. The order matters: the streak and last ten depend on it.
constexpr std::string_view kFinishedOwn =
    "SELECT stage, home_id = ?2, CASE WHEN home_id = ?2 THEN home_runs ELSE away_runs END, "
    "CASE WHEN home_id = ?2 THEN away_runs ELSE home_runs END FROM games WHERE year = ?1 AND "
    "(home_id = ?2 OR away_id = ?2) AND home_runs IS NOT NULL AND away_runs IS NOT NULL "
    "ORDER BY day, id";

// Sizes the weekly buckets of the RPI path; a finished game whose week index falls outside 0 to 13
// is left out of it.
constexpr std::int32_t kRegularWeeks = 14;

bool won(const FinishedGame& g) {
    return side_won(g.home, g.runs_for, g.runs_against);
}

// Covers every stage, so the form counts postseason games too, while venue_record does its own
// filtering by stage.
Result<std::vector<FinishedGame>> finished_games(Sql& db, std::int64_t year,
                                                 std::int64_t program_id) {
    using Row = std::tuple<Stage, bool, std::uint32_t, std::uint32_t>;
    const std::vector<Row> rows = TP_TRY(db.all<Row>(kFinishedOwn, year, program_id));
    std::vector<FinishedGame> out;
    out.reserve(rows.size());
    for (const auto& [stage, home, runs_for, runs_against] : rows)
        out.push_back({stage, home, runs_for, runs_against});
    return out;
}

using GameRowT = std::tuple<std::int64_t, Stage, std::int64_t, std::int64_t, std::int32_t, bool>;

// Builds the side the program would field that day and keeps only its starter's id. A program
// absent from the loaded rosters, or one whose roster fails the check, ends in a damaged-save
// error instead of a missing starter.
Result<std::int64_t> fielded_starter(Sql& db, const DayRosters& rosters, std::int64_t program_id) {
    const auto team = rosters.teams.find(program_id);
    if (team == rosters.teams.end()) {
        const auto school =
            TP_TRY(db.maybe<std::string>("SELECT school FROM programs WHERE id = ?1", program_id));
        return std::unexpected(
            Error::damaged(fmt::format("{} can't field a team: it has no rostered players",
                                       school ? *school : fmt::format("program {}", program_id))));
    }
    // The roster is checked before the side is built, so a bad one comes back as an error with the
    // check's own text.
    if (auto ok = check_team_roster(team->second.roster, team->second.card); !ok)
        return std::unexpected(Error::damaged(ok.error()));
    const Side side = build_day_side(team->second.roster, team->second.card, rosters.context,
                                     std::nullopt, std::nullopt);
    return side.starter.id;
}

}  // namespace

// Expects the games oldest first, as finished_games returns them; another order would give a
// different streak.
Form form_of(std::span<const FinishedGame> games) {
    Form form;
    for (const FinishedGame& g : games)
        form.add(won(g));
    return form;
}

// `home` picks which half of the record to count: true for games the program hosted, false for
// those it played away.
VenueRecord venue_record(std::span<const FinishedGame> games, bool home) {
    VenueRecord out;
    for (const FinishedGame& g : games)
        if (g.stage == Stage::Regular && g.home == home) ++(won(g) ? out.w : out.l);
    return out;
}

// The class is the number of years since high school, less one. For 2026, a high-school class of
// 2025 gives 0, "FR", and 2022 gives 3, "SR"; 2021 gives 4 and 2026 gives -1, both "--".
std::string_view starter_class(std::int64_t year, std::int64_t hs_class) {
    // Wrapping 32-bit arithmetic on purpose: a wild stored year is just "--".
    const auto c = static_cast<std::int32_t>(static_cast<std::uint32_t>(year) -
                                             static_cast<std::uint32_t>(hs_class) - 1u);
    static constexpr std::array<std::string_view, 4> kLabels = {"FR", "SO", "JR", "SR"};
    return c >= 0 && c < 4 ? kLabels[static_cast<std::size_t>(c)] : std::string_view("--");
}

Result<StarterCard> load_starter_card(Sql& db, std::int64_t player_id, std::int64_t year) {
    using Who =
        std::tuple<std::string, std::string, std::string, std::string, std::int64_t, std::string>;
    auto [first, last, hometown, state, hs_class, throws] = TP_TRY(db.one<Who>(
        "SELECT first_name, last_name, hometown, home_state, hs_class, throws FROM players "
        "WHERE id = ?1",
        player_id));
    using Counts = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    // A sum over no rows is null, so COALESCE gives a pitcher without a line this year zeros
    // instead of a failed read. With no GROUP BY the query always answers exactly one row, which
    // db.one relies on. Lines from every program he has a row with that year are added together.
    auto [w, l, outs, er] = TP_TRY(db.one<Counts>(
        "SELECT COALESCE(SUM(l.decision = 'W'), 0), COALESCE(SUM(l.decision = 'L'), 0), "
        "COALESCE(SUM(l.outs), 0), COALESCE(SUM(l.er), 0) FROM player_box_years y "
        "CROSS JOIN games g ON g.id IN (" TP_PLAYER_YEAR_GAMES
        ") CROSS JOIN pitching_lines l ON l.game_id = g.id AND l.player_id = y.player_id "
        "AND l.program_id = y.program_id WHERE y.year = ?1 AND y.player_id = ?2",
        year, player_id));
    return StarterCard{player_id,
                       std::move(first),
                       std::move(last),
                       std::move(hometown),
                       std::move(state),
                       std::string(starter_class(year, hs_class)),
                       std::move(throws),
                       w,
                       l,
                       outs,
                       er};
}

json::Value starter_card_json(const StarterCard& c) {
    json::Value v = json::Object{};
    v.add("player_id", c.player_id);
    v.add("first_name", c.first_name);
    v.add("last_name", c.last_name);
    v.add("hometown", c.hometown);
    v.add("home_state", c.home_state);
    v.add("class", c.class_label);
    v.add("throws", c.throws);
    v.add("w", c.w);
    v.add("l", c.l);
    v.add("outs", c.outs);
    v.add("er", c.er);
    return v;
}

// Both sides are loaded in one call and then fielded separately; if either can't be fielded, the
// whole call fails. The result is away first, though the parameters take home first.
Result<ProbableStarters> probable_starters(Sql& db, std::int64_t year, std::int32_t day,
                                           Stage stage, std::int64_t home_id,
                                           std::int64_t away_id) {
    const std::array<std::int64_t, 2> ids = {away_id, home_id};
    DayRosters rosters = TP_TRY(load_day_rosters(db, year, day, ids));
    // In the regular season starters keep to the rotation.
    rosters.context.regular = stage == Stage::Regular;
    const std::int64_t away = TP_TRY(fielded_starter(db, rosters, away_id));
    const std::int64_t home = TP_TRY(fielded_starter(db, rosters, home_id));
    return ProbableStarters{away, home};
}

// Works in three parts that share the year: form, coming games and RPI path. With no unplayed
// games the list stays empty and the other two are still filled. Any failed read fails the whole
// week.
Result<HomeWeek> home_week(Sql& db, std::int64_t program_id) {
    const GameRow game = TP_TRY(load_game_row(db));
    const std::int64_t year = game.year;
    HomeWeek out;

    const std::vector<FinishedGame> own = TP_TRY(finished_games(db, year, program_id));
    const Form form = form_of(own);
    const WinLoss ten = form.last_ten();
    out.streak = form.streak;
    out.last_ten = {ten.wins, ten.losses, ten.wins + ten.losses};
    // Opponents' finished games, loaded once each however often they come up.
    std::map<std::int64_t, std::vector<FinishedGame>> theirs_finished;

    // 1. The week: from the next game, the rest of its regular-season week;
    // a postseason game stands alone.
    const std::vector<GameRowT> rows = TP_TRY(db.all<GameRowT>(kUnplayedGames, year, program_id));
    // Holds pointers into `rows`, which must stay alive and unchanged until the loop below is
    // done.
    std::vector<const GameRowT*> week;
    if (!rows.empty()) {
        // The week index counts from 0; the page's week number is k + 1.
        const std::int32_t k = floor_div_week(std::get<4>(rows.front()));
        if (std::get<1>(rows.front()) == Stage::Regular) {
            // Stops at the first row that doesn't fit, which is enough because the rows are in day
            // order. If a series' first game is already finished, only its remaining games are
            // listed.
            for (const GameRowT& r : rows) {
                if (std::get<1>(r) != Stage::Regular || floor_div_week(std::get<4>(r)) != k) break;
                week.push_back(&r);
            }
        } else {
            week.push_back(&rows.front());
        }
        // 2. Each game with both probable starters.
        for (const GameRowT* r : week) {
            const auto& [id, stage, home_id, away_id, day, conference] = *r;
            // Asked for each game's own day, so the games of one series can name different
            // starters.
            const ProbableStarters starters =
                TP_TRY(probable_starters(db, year, day, stage, home_id, away_id));
            const bool home = home_id == program_id;
            HomeGame g;
            g.game_id = id;
            g.day = day;
            g.week = k + 1;
            g.weekday = std::string(weekday_name(day));
            g.stage = stage;
            g.home = home;
            g.conference = conference;
            g.opponent_id = home ? away_id : home_id;
            g.ours = TP_TRY(load_starter_card(db, home ? starters.home : starters.away, year));
            g.theirs = TP_TRY(load_starter_card(db, home ? starters.away : starters.home, year));
            auto found = theirs_finished.find(g.opponent_id);
            if (found == theirs_finished.end())
                found = theirs_finished
                            .emplace(g.opponent_id, TP_TRY(finished_games(db, year, g.opponent_id)))
                            .first;
            g.ours_venue = venue_record(own, home);
            // The opponent is on the other side of the same field, hence the opposite flag.
            g.theirs_venue = venue_record(found->second, !home);
            out.games.push_back(std::move(g));
        }
    }

    // 3. The RPI path: the rank after each week that had finished games,
    // over that week and all before it.
    using Finished = std::tuple<std::int32_t, std::int64_t, std::int64_t, bool>;
    const std::vector<Finished> finished =
        TP_TRY(db.all<Finished>(kFinishedRegular, year, Stage::Regular));
    std::array<std::vector<TeamGame>, kRegularWeeks> buckets;
    for (const auto& [day, home_id, away_id, home_won] : finished) {
        const std::int32_t i = floor_div_week(day);
        if (i < 0 || i >= kRegularWeeks) continue;
        // Each game goes in twice, once from each team's side: a home win is a win at home for one
        // and a loss on the road for the other.
        buckets[static_cast<std::size_t>(i)].push_back({home_id, away_id, home_won, true});
        buckets[static_cast<std::size_t>(i)].push_back({away_id, home_id, !home_won, false});
    }
    std::vector<TeamGame> so_far;
    // `so_far` keeps growing, so each rating covers the season to that point. A week without games
    // adds no point: with games in weeks 1, 2 and 4, the path has just those three.
    for (std::int32_t i = 0; i < kRegularWeeks; ++i) {
        const auto& bucket = buckets[static_cast<std::size_t>(i)];
        if (bucket.empty()) continue;
        so_far.insert(so_far.end(), bucket.begin(), bucket.end());
        const RpiMap rpi = compute_rpi(so_far);
        // This `own` is the program's rating and hides the list of finished games above. Until the
        // program has a rating, the week gets no point.
        const auto own = rpi.find(program_id);
        if (own == rpi.end()) continue;
        // The rank is one more than the number of teams ahead, and equal ratings go to the lower
        // id. With team 9 at 0.600 and teams 3 and 7 both at 0.550, team 3 is second and team 7
        // third.
        std::uint32_t rank = 1;
        for (const auto& [id, value] : rpi)
            if (value > own->second || (value == own->second && id < program_id)) ++rank;
        out.rpi.push_back({i + 1, rank});
    }
    return out;
}

namespace {

json::Value venue_record_json(const VenueRecord& r) {
    json::Value v = json::Object{};
    v.add("w", r.w);
    v.add("l", r.l);
    return v;
}

}  // namespace

// A default HomeWeek still writes every key, with empty lists and zeros; home_week_command counts
// on this when the week can't be read.
json::Value home_week_json(const HomeWeek& week) {
    json::Array games;
    for (const HomeGame& g : week.games) {
        json::Value v = json::Object{};
        v.add("game_id", g.game_id);
        v.add("day", g.day);
        v.add("week", g.week);
        v.add("weekday", g.weekday);
        v.add("stage", stage_text(g.stage));
        v.add("home", g.home);
        v.add("conference", g.conference);
        v.add("opponent_id", g.opponent_id);
        v.add("ours", starter_card_json(g.ours));
        v.add("theirs", starter_card_json(g.theirs));
        v.add("ours_venue", venue_record_json(g.ours_venue));
        v.add("theirs_venue", venue_record_json(g.theirs_venue));
        games.push_back(std::move(v));
    }
    json::Array rpi;
    for (const RpiPoint& p : week.rpi) {
        json::Value v = json::Object{};
        v.add("week", p.week);
        v.add("rank", p.rank);
        rpi.push_back(std::move(v));
    }
    json::Value v = json::Object{};
    v.add("games", std::move(games));
    v.add("rpi", std::move(rpi));
    v.add("streak", week.streak);
    json::Value ten = json::Object{};
    ten.add("w", week.last_ten.w);
    ten.add("l", week.last_ten.l);
    ten.add("n", week.last_ten.n);
    v.add("last_ten", std::move(ten));
    return v;
}

}  // namespace tp
