#include "conferences/swaps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <tuple>

#include "engine/conferences/swap_series.hpp"
#include "engine/schedule/calendar.hpp"
#include "engine/stage.hpp"
#include "engine/world/world_data.hpp"
#include "season/schedule_views.hpp"

namespace tp {
namespace {

constexpr std::string_view kNotPreseason = "the schedule is set once the season starts";
constexpr std::string_view kNoProgramToSwap = "choose a program first";
constexpr std::string_view kNotYours = "that isn't one of your games";
constexpr std::string_view kConferenceSeries = "conference series can't be swapped";
constexpr std::string_view kAlreadyPlaying = "you already play them";
constexpr std::string_view kNotWhole = "that series can't be swapped";
constexpr std::string_view kNoSeries = "they don't have a non-conference game that week";

constexpr std::string_view kUserCampus = "SELECT lat, lon FROM programs WHERE id = ?1";

constexpr std::string_view kEveryProgram =
    "SELECT p.id, p.school, c.abbrev, r.rank, r.power, p.lat, p.lon "
    "FROM programs p JOIN conferences c ON c.id = p.conference_id "
    "LEFT JOIN preseason_rankings r ON r.program_id = p.id AND r.year = ?1";

constexpr std::string_view kTargetGame =
    "SELECT day, conference, home_id, away_id FROM games "
    "WHERE id = ?1 AND year = ?2 AND stage = ?4 AND home_runs IS NULL "
    "AND (home_id = ?3 OR away_id = ?3)";

constexpr std::string_view kDayGame =
    "SELECT conference, home_runs IS NULL, CASE WHEN home_id = ?3 THEN away_id ELSE home_id END "
    "FROM games WHERE year = ?1 AND day = ?2 AND stage = ?4 "
    "AND (home_id = ?3 OR away_id = ?3) ORDER BY id";

// Every regular-season game of a series' days, for testing many candidates
// at once; per program and day the first by id counts, as in kDayGame.
constexpr std::string_view kGamesOfDays =
    "SELECT day, conference, home_runs IS NULL, home_id, away_id FROM games "
    "WHERE year = ?1 AND stage = ?4 AND day >= ?2 AND day <= ?3 ORDER BY day, id";

constexpr std::string_view kOpenGamesOfDay =
    "SELECT home_id, away_id FROM games WHERE year = ?1 AND day = ?2 AND stage = ?3 "
    "AND conference = 0 AND home_runs IS NULL ORDER BY id";

// Games of the user's week against the same opponent on a day the swap
// would not touch: the slate counts them in the series.
constexpr std::string_view kStrayGames =
    "SELECT COUNT(*) FROM games WHERE year = ?1 AND stage = ?5 "
    "AND day >= ?2 AND day < ?2 + 7 AND day - ?2 NOT IN (1, 4, 5, 6) "
    "AND ((home_id = ?3 AND away_id = ?4) OR (home_id = ?4 AND away_id = ?3))";

constexpr std::string_view kSwapDay =
    "UPDATE games SET "
    "home_id = CASE home_id WHEN ?3 THEN ?4 WHEN ?4 THEN ?3 ELSE home_id END, "
    "away_id = CASE away_id WHEN ?3 THEN ?4 WHEN ?4 THEN ?3 ELSE away_id END "
    "WHERE year = ?1 AND day = ?2 AND stage = ?5 "
    "AND (home_id = ?3 OR away_id = ?3 OR home_id = ?4 OR away_id = ?4)";

constexpr double kTenths = 10.0;

// The one-day reader of `series_opponent`, prepared once and run for every
// day of every program a command asks about.
class DayReader {
  public:
    static Result<DayReader> open(Sql& db) { return DayReader(TP_TRY(db.prepare(kDayGame))); }

    Result<std::optional<std::int64_t>> opponent(std::int64_t year,
                                                 const std::vector<std::int32_t>& days,
                                                 std::int64_t program_id) {
        std::vector<std::optional<DayGame>> games;
        games.reserve(days.size());
        for (const std::int32_t day : days) {
            stmt_.reset();
            TP_TRY(stmt_.bind(year, day, program_id, Stage::Regular));
            if (!TP_TRY(stmt_.step())) {
                games.emplace_back();
                continue;
            }
            games.push_back(DayGame{TP_TRY(stmt_.get<bool>(0)), TP_TRY(stmt_.get<bool>(1)),
                                    TP_TRY(stmt_.get<std::int64_t>(2))});
        }
        stmt_.reset();
        return common_opponent(games);
    }

  private:
    explicit DayReader(Stmt stmt) : stmt_(std::move(stmt)) {}
    Stmt stmt_;
};

// Each program's game of each day of a series, from its own side: what
// DayReader would read for every program, in one query.
class SeriesDays {
  public:
    static Result<SeriesDays> read(Sql& db, std::int64_t year,
                                   const std::vector<std::int32_t>& days) {
        SeriesDays out;
        out.days_ = days;
        Stmt s = TP_TRY(db.prepare(kGamesOfDays));
        TP_TRY(s.bind(year, days.front(), days.back(), Stage::Regular));
        while (TP_TRY(s.step())) {
            const auto day = TP_TRY(s.get<std::int32_t>(0));
            const auto at = std::find(days.begin(), days.end(), day);
            if (at == days.end()) continue;
            const auto slot = static_cast<std::size_t>(at - days.begin());
            const bool conference = TP_TRY(s.get<bool>(1));
            const bool unplayed = TP_TRY(s.get<bool>(2));
            const auto home = TP_TRY(s.get<std::int64_t>(3));
            const auto away = TP_TRY(s.get<std::int64_t>(4));
            out.keep(home, slot, {conference, unplayed, away});
            out.keep(away, slot, {conference, unplayed, home});
        }
        return out;
    }

    std::optional<std::int64_t> opponent(std::int64_t program_id) const {
        const auto it = games_.find(program_id);
        if (it == games_.end()) return std::nullopt;
        return common_opponent(it->second);
    }

  private:
    void keep(std::int64_t program, std::size_t slot, DayGame game) {
        auto& row = games_[program];
        if (row.empty()) row.resize(days_.size());
        if (!row[slot]) row[slot] = game;  // the first game of the day counts
    }

    std::vector<std::int32_t> days_;
    std::unordered_map<std::int64_t, std::vector<std::optional<DayGame>>> games_;
};

bool nearer(const SwapOption& a, const SwapOption& b) {
    return std::strong_order(a.card.miles, b.card.miles) < 0;
}

}  // namespace

Result<OpponentCards> load_opponent_cards(Sql& db, std::int64_t year,
                                          std::int64_t user_program_id) {
    using Campus = std::tuple<double, double>;
    const auto [user_lat, user_lon] = TP_TRY(db.one<Campus>(kUserCampus, user_program_id));
    using Row = std::tuple<std::int64_t, std::string, std::string, std::optional<std::int64_t>,
                           std::optional<std::int64_t>, double, double>;
    OpponentCards cards;
    for (auto& [id, school, abbrev, rank, power, lat, lon] :
         TP_TRY(db.all<Row>(kEveryProgram, year))) {
        OpponentCard card{id,   std::move(school), std::move(abbrev),
                          rank, std::nullopt,      distance_miles(user_lat, user_lon, lat, lon)};
        if (power) card.power = static_cast<double>(*power) / kTenths;
        cards.insert_or_assign(id, std::move(card));
    }
    return cards;
}

Result<const OpponentCard*> find_card(const OpponentCards& cards, std::int64_t program_id) {
    const auto it = cards.find(program_id);
    if (it == cards.end())
        return std::unexpected(
            Error::damaged(fmt::format("program {} has no conference", program_id)));
    return &it->second;
}

Result<std::vector<SlateSeries>> swap_slate_series(Sql& db, const GameRow& game) {
    // 1. The user's program and every card.
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramToSwap));
    const std::int64_t user = *game.user_program_id;
    const OpponentCards cards = TP_TRY(load_opponent_cards(db, game.year, user));

    // 2. The regular season, played or not, conference or not.
    std::vector<SlateGame> games;
    for (const ScheduleRow& r : TP_TRY(program_schedule_rows(db, user, game.year)))
        if (r.stage == Stage::Regular)
            games.push_back({r.game_id, r.day, r.opponent_id, r.home, r.conference});

    // 3. Grouped into series, each with its opponent's card.
    std::vector<SlateSeries> out;
    for (const SlateGroup& g : group_series(games)) {
        const OpponentCard* card = TP_TRY(find_card(cards, g.opponent_id));
        out.push_back({g.game_id, g.week, g.midweek, g.home, g.conference, g.games, *card});
    }
    return out;
}

Result<SwapTarget> swap_target(Sql& db, const GameRow& game, std::int64_t game_id) {
    // 1. Only before the first pitch of the season.
    if (game.phase != Phase::Preseason) return std::unexpected(Error::fixed(kNotPreseason));
    // 2. A program to swap for.
    if (!game.user_program_id) return std::unexpected(Error::fixed(kNoProgramToSwap));
    const std::int64_t user = *game.user_program_id;
    // 3. An unplayed regular-season game of the user's this year.
    using Row = std::tuple<std::int32_t, bool, std::int64_t, std::int64_t>;
    const auto row = TP_TRY(db.maybe<Row>(kTargetGame, game_id, game.year, user, Stage::Regular));
    if (!row) return std::unexpected(Error::fixed(kNotYours));
    const auto [day, conference, home_id, away_id] = *row;
    // 4. Conference series belong to the conference.
    if (conference) return std::unexpected(Error::fixed(kConferenceSeries));
    // 5. The Tuesday alone, or the whole weekend of the game's week.
    const bool home = home_id == user;
    return SwapTarget{user, swap_days(day), home ? away_id : home_id, home};
}

Result<std::optional<std::int64_t>> series_opponent(Sql& db, std::int64_t year,
                                                    const std::vector<std::int32_t>& days,
                                                    std::int64_t program_id) {
    DayReader reader = TP_TRY(DayReader::open(db));
    return reader.opponent(year, days, program_id);
}

Result<SwapOptions> swap_options(Sql& db, std::int64_t game_id) {
    // 1. The series and every card.
    const GameRow game = TP_TRY(load_game_row(db));
    const SwapTarget target = TP_TRY(swap_target(db, game, game_id));
    const OpponentCards cards = TP_TRY(load_opponent_cards(db, game.year, target.user_program_id));
    const std::int32_t first_day = target.days.front();
    const bool midweek = target.days.size() == 1;

    // 2. The open non-conference games of the series' first day.
    std::vector<GamePair> pairs;
    {
        Stmt s = TP_TRY(db.prepare(kOpenGamesOfDay));
        TP_TRY(s.bind(game.year, first_day, Stage::Regular));
        while (TP_TRY(s.step()))
            pairs.push_back({TP_TRY(s.get<std::int64_t>(0)), TP_TRY(s.get<std::int64_t>(1))});
    }

    // 3. Each team on its own; a weekend candidate keeps one opponent all three days.
    const SeriesDays series = TP_TRY(SeriesDays::read(db, game.year, target.days));
    SwapOptions out{week_of_day(first_day),
                    midweek,
                    target.home,
                    *TP_TRY(find_card(cards, target.opponent_id)),
                    {}};
    for (const SwapCandidate& c : swap_candidates(pairs, target.user_program_id)) {
        if (!midweek && series.opponent(c.program_id) != c.opponent_id) continue;
        const OpponentCard* card = TP_TRY(find_card(cards, c.program_id));
        const OpponentCard* other = TP_TRY(find_card(cards, c.opponent_id));
        out.options.push_back({*card, c.opponent_id, other->school});
    }

    // 4. Nearest first; equal distances keep game order, home team first.
    std::stable_sort(out.options.begin(), out.options.end(), nearer);
    return out;
}

Result<std::vector<SlateSeries>> swap_opponent(Db& db, std::int64_t game_id,
                                               std::int64_t program_id) {
    // 1. The series.
    const GameRow game = TP_TRY(load_game_row(db));
    const SwapTarget target = TP_TRY(swap_target(db, game, game_id));
    const std::int64_t user = target.user_program_id;

    // 2. Someone new.
    if (program_id == user || program_id == target.opponent_id)
        return std::unexpected(Error::fixed(kAlreadyPlaying));

    // 3. The user's series is whole: the same opponent, open and outside the
    // conference, on every day the swap changes, and no game against him on
    // another day of the week that the slate would count in the series.
    DayReader reader = TP_TRY(DayReader::open(db));
    if (TP_TRY(reader.opponent(game.year, target.days, user)) != target.opponent_id)
        return std::unexpected(Error::fixed(kNotWhole));
    if (target.days.size() > 1) {
        const std::int32_t monday = kDaysPerWeek * floor_div_week(target.days.front());
        if (TP_TRY(db.one<std::int64_t>(kStrayGames, game.year, monday, user, target.opponent_id,
                                        Stage::Regular)) > 0)
            return std::unexpected(Error::fixed(kNotWhole));
    }

    // 4. The new program has a series of its own on those days.
    if (!TP_TRY(reader.opponent(game.year, target.days, program_id)))
        return std::unexpected(Error::fixed(kNoSeries));

    // 5. The two programs trade places in that day's games, one day at a time.
    Transaction tx = TP_TRY(Transaction::begin(db));
    {
        Stmt swap = TP_TRY(tx.writes().prepare(kSwapDay));
        for (const std::int32_t day : target.days) {
            swap.reset();
            TP_TRY(swap.bind(game.year, day, target.opponent_id, program_id, Stage::Regular));
            TP_TRY(swap.run());
        }
    }

    // 6. The slate as it now stands, read before the commit so that a stored
    // swap is never answered as a failure.
    auto slate = TP_TRY(swap_slate_series(tx.writes(), game));
    TP_TRY(tx.commit());
    return slate;
}

json::Value opponent_card_json(const OpponentCard& c) {
    json::Value v = json::Object{};
    v.add("program_id", c.program_id);
    v.add("school", c.school);
    v.add("conference", c.conference);
    v.add("rank", c.rank);
    v.add("power", c.power);
    v.add("miles", c.miles);
    return v;
}

json::Value slate_json(const std::vector<SlateSeries>& slate) {
    json::Array out;
    for (const SlateSeries& s : slate) {
        json::Value v = json::Object{};
        v.add("game_id", s.game_id);
        v.add("week", s.week);
        v.add("midweek", s.midweek);
        v.add("home", s.home);
        v.add("conference", s.conference);
        v.add("games", s.games);
        v.add("opponent", opponent_card_json(s.opponent));
        out.push_back(std::move(v));
    }
    return json::Value(std::move(out));
}

json::Value swap_options_json(const SwapOptions& o) {
    json::Array options;
    for (const SwapOption& option : o.options) {
        json::Value v = opponent_card_json(option.card);
        v.add("opponent_id", option.opponent_id);
        v.add("opponent", option.opponent);
        options.push_back(std::move(v));
    }
    json::Value v = json::Object{};
    v.add("week", o.week);
    v.add("midweek", o.midweek);
    v.add("home", o.home);
    v.add("current", opponent_card_json(o.current));
    v.add("options", json::Value(std::move(options)));
    return v;
}

Result<json::Value> swap_slate_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    return slate_json(TP_TRY(swap_slate_series(save.conn, game)));
}

Result<json::Value> swap_options_command(OpenSave& save, std::int64_t game_id) {
    return swap_options_json(TP_TRY(swap_options(save.conn, game_id)));
}

Result<json::Value> swap_opponent_command(OpenSave& save, std::int64_t game_id,
                                          std::int64_t program_id) {
    return slate_json(TP_TRY(swap_opponent(save.conn, game_id, program_id)));
}

}  // namespace tp
