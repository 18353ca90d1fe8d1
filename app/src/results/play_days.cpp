// Playing days: what is read once per call, then the day loop in numbered
// steps. The week of work that decides rest and condition is read from the
// save when the call starts and kept current in memory from the games just
// played, which gives the same lists the save would give back.
#include "results/play_days.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sim/day_side.hpp"
#include "engine/sim/play_game.hpp"
#include "lineup/cards.hpp"
#include "lineup/fatigue.hpp"
#include "results/game_result.hpp"
#include "season/postseason.hpp"
#include "season/season_state.hpp"
#include "stats/open_year_sums.hpp"
#include "store/game_row.hpp"

namespace tp {

namespace {

// Everything a call reads once: who plays for whom and the last week's work.
// Rosters and cards stay as they are for the whole call, so each program's
// staff plan is made the first time it plays and kept.
struct DayLeague {
    RosterMap rosters;
    CheckedCardMap cards;
    DayContext context;
    std::unordered_map<std::int64_t, StaffPlan> plans;
};

Result<DayLeague> load_day_league(Sql& db, std::int64_t year, std::int32_t first_day) {
    DayLeague league;
    league.rosters = TP_TRY(load_roster_players(db, std::nullopt));
    league.cards = TP_TRY(load_valid_cards(db, league.rosters));
    league.context.recent_pitching =
        TP_TRY(load_recent_pitching(db, year, recent_since(first_day)));
    league.context.recent_batting = TP_TRY(hitter_condition(db, year, recent_since(first_day)));
    return league;
}

// A program the engine cannot field stops the call with its name, before any
// game is played with it.
Result<Error> team_refusal(Sql& db, std::int64_t program_id, std::string_view why) {
    const auto school =
        TP_TRY(db.maybe<std::string>("SELECT school FROM programs WHERE id = ?1", program_id));
    const std::string name = school ? *school : fmt::format("program {}", program_id);
    return Error::damaged(fmt::format("{} can't field a team: {}", name, why));
}

Result<Side> field_team(Sql& db, DayLeague& league, std::int64_t program_id) {
    const auto roster = league.rosters.find(program_id);
    if (roster == league.rosters.end())
        return std::unexpected(TP_TRY(team_refusal(db, program_id, "it has no rostered players")));
    auto plan = league.plans.find(program_id);
    if (plan == league.plans.end()) {
        const auto found = league.cards.find(program_id);
        const std::optional<CheckedCard> card =
            found == league.cards.end() ? std::nullopt : std::optional(found->second);
        if (auto fielded = check_team_roster(roster->second, card); !fielded)
            return std::unexpected(TP_TRY(team_refusal(db, program_id, fielded.error())));
        plan = league.plans.emplace(program_id, staff_plan(roster->second, card)).first;
    }
    return build_day_side(roster->second, plan->second, league.context, std::nullopt, std::nullopt);
}

// Adds a day's work to a player's list, which is in order of day. Work from
// before the week that ends today counts on no later day either, so it goes:
// a list stays a week long however many days one call plays.
template <class Appearance>
void add_to_week(std::vector<Appearance>& list, const Appearance& today) {
    const std::int64_t since = recent_since(today.day);
    const auto kept =
        std::find_if(list.begin(), list.end(), [&](const Appearance& a) { return a.day >= since; });
    list.erase(list.begin(), kept);
    list.push_back(today);
}

// What the game just played adds to the week of work of both sides.
void add_work(DayContext& context, const GameResult& result, std::uint64_t save_seed,
              std::int64_t game_id) {
    for (const auto& lines : result.pitching)
        for (const PitchingLine& l : lines)
            add_to_week(context.recent_pitching[l.id], PitchAppearance{context.day, l.pitches});
    for (const auto& lines : result.batting)
        for (const BattingLine& l : lines)
            add_to_week(context.recent_batting[l.id],
                        seeded_day_roll(context.day, l.position, l.entered == Entered::Started,
                                        save_seed, game_id, l.id));
}

Result<std::vector<ScheduledGame>> day_games(Sql& db, std::int64_t year, std::int32_t day) {
    using Row = std::tuple<std::int64_t, Stage, std::int64_t, std::int64_t, bool>;
    Stmt s =
        TP_TRY(db.prepare("SELECT id, stage, home_id, away_id, managed FROM games "
                          "WHERE year = ?1 AND day = ?2 AND home_runs IS NULL ORDER BY id"));
    TP_TRY(s.bind(year, day));
    std::vector<ScheduledGame> out;
    while (TP_TRY(s.step())) {
        auto [id, stage, home, away, managed] = TP_TRY(s.row<Row>());
        out.push_back(ScheduledGame{id, stage, home, away, day, managed});
    }
    return out;
}

bool users_game(const GameRow& row, const ScheduledGame& game) {
    return row.user_program_id &&
           (game.home_id == *row.user_program_id || game.away_id == *row.user_program_id);
}

// Plays the day's games but the user's managed one; true when that one was
// there and the day is held for it.
Result<bool> play_day(Sql& db, const GameRow& row, DayLeague& league, std::uint64_t seed_base,
                      std::int32_t day, PendingBoxes& boxes) {
    // 1. The day's unplayed games, in id order.
    std::vector<ScheduledGame> games = TP_TRY(day_games(db, row.year, day));

    // 2. The user's managed game waits for Game Day; anyone else's managed
    // mark means nothing here.
    const auto held = std::erase_if(
        games, [&](const ScheduledGame& g) { return g.managed && users_game(row, g); });

    league.context.day = day;
    for (const ScheduledGame& game : games) {
        // 3. Both sides as the computer manager fields them; in the regular
        // season the starter follows the rotation by weekday.
        league.context.regular = game.stage == Stage::Regular;
        const Side away = TP_TRY(field_team(db, league, game.away_id));
        const Side home = TP_TRY(field_team(db, league, game.home_id));

        // 4. The game, with the generator of its id.
        Rng rng = day_game_rng(seed_base, game.id);
        const GameResult result = play_game(away, home, game.stage, rng);

        // 5. Stored, with the play-by-play for the user's program only.
        TP_TRY(store_game_result(db, game, result,
                                 users_game(row, game) ? KeepPlays::Yes : KeepPlays::No, boxes));

        // 6. Later games of the call see this one's work.
        add_work(league.context, result, row.seed, game.id);
    }
    return held > 0;
}

// The first day with a game left, from `from` on: the caller has every game
// before `from` played, so this is the season's open day, found without
// stepping through the year's played games in the index.
Result<std::optional<std::int32_t>> open_day_from(Sql& db, std::int64_t year, std::int32_t from) {
    return db.one<std::optional<std::int32_t>>(
        "SELECT MIN(day) FROM games WHERE year = ?1 AND day >= ?2 AND home_runs IS NULL", year,
        from);
}

Result<bool> stage_undecided(Sql& db, std::int64_t year, Stage stage) {
    return db.one<bool>(
        "SELECT EXISTS(SELECT 1 FROM brackets WHERE year = ?1 AND stage = ?2 AND champion_id IS "
        "NULL)",
        year, stage);
}

}  // namespace

Result<void> play_days(Db& db, std::int32_t until, std::optional<Stage> stop_stage) {
    const GameRow row = TP_TRY(load_game_row(db));
    if (!TP_TRY(next_open_day(db, row.year))) return {};
    return in_playing_transaction(db, [&](Tx& w) { return play_days(w, until, stop_stage); });
}

Result<void> play_days(Tx& w, std::int32_t until, std::optional<Stage> stop_stage) {
    const GameRow row = TP_TRY(load_game_row(w));
    const auto first_day = TP_TRY(next_open_day(w, row.year));
    if (!first_day) return {};
    DayLeague league = TP_TRY(load_day_league(w, row.year, *first_day));

    const std::uint64_t seed_base = game_seed_base(row.seed);
    // Nothing between the days reads the box totals, so the call's games are
    // added to them once, at the end: a row a program instead of a row a game.
    // The box lines go in at the end of each day.
    PendingBoxes boxes;
    if (TP_TRY(open_year_sums_handed(w, row.year))) boxes.sum_played();
    std::optional<std::int32_t> last_day;
    for (;;) {
        // Every game before the day last played is played, so the search starts there.
        const auto day = last_day ? TP_TRY(open_day_from(w, row.year, *last_day)) : first_day;
        if (!day || *day > until) break;
        // A played day never opens again; a save where one does would loop here for ever.
        if (last_day && *day <= *last_day)
            return std::unexpected(Error::damaged(
                fmt::format("day {} is still open after its games were played", *day)));
        last_day = day;
        const bool held = TP_TRY(play_day(w, row, league, seed_base, *day, boxes));
        TP_TRY(boxes.write_lines(w));
        // The brackets move on even on a held day: other brackets may be decided.
        TP_TRY(advance_postseason(w, row));
        if (held) break;
        if (stop_stage && !TP_TRY(stage_undecided(w, row.year, *stop_stage))) break;
    }
    TP_TRY(boxes.write(w));
    // The record book's first read after the days then sums no game they
    // played, once the command that played them has committed.
    if (std::optional<PlayedSums> played = boxes.take_played())
        hold_played_sums(w, row.year, std::move(*played));
    return {};
}

}  // namespace tp
