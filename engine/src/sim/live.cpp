/*
 * Runs a user-managed game by replaying it from its start with the full list of the user's
 * actions. The seed and game id set up the generator, and play then goes on until the game waits
 * for a decision, refuses an action or ends. A wait or an ending is turned into a snapshot with
 * both teams, the bases and the plays so far; a waiting game also gets odds, the available calls
 * and the staff's advice. A separate check reports bad sides or actions as text before they are
 * played.
 */
#include "engine/sim/live.hpp"

#include <fmt/core.h>

#include <cmath>
#include <utility>

#include "engine/check.hpp"
#include "engine/sim/ingame_manager.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/play_game.hpp"
#include "engine/sim/substitutions.hpp"

namespace tp {

namespace {

// The bunt the staff suggests to the user: late and close for a hitter with
// little power, or close for a weak hitter.
constexpr std::uint8_t kLateBuntInning = 6;
// Both limits are strict: a hitter with exactly 55 power or a hitting value of exactly 50 does not
// meet them.
constexpr double kLateBuntPowerBelow = 55.0;
constexpr double kBuntHittingValueBelow = 50.0;

// Meant for when the user's side is at bat, since it reads that side's next hitter.
bool bunt_advised(const GameSim& game, std::uint8_t user) {
    // Needs a runner on first, nobody on third and no outs; second base may be taken or empty.
    if (!game.bases[0] || game.bases[2] || game.outs != 0) return false;
    const std::int64_t lead = static_cast<std::int64_t>(game.sides[user].runs) -
                              static_cast<std::int64_t>(game.sides[1 - user].runs);
    const FieldedTeam& bat = game.sides[user];
    const Hitter& batter = *bat.fielders[bat.next_spot].hitter;
    // The late rule stops at a lead of one and looks only at power. The rule below it applies in
    // any inning and allows a lead of two, but asks for a weak hitter overall.
    if (game.inning >= kLateBuntInning && lead >= -2 && lead <= 1 &&
        rating(batter, HitterRating::Power) < kLateBuntPowerBelow)
        return true;
    return lead >= -2 && lead <= 2 && hitting_value(batter) < kBuntHittingValueBelow;
}

// What the staff would do now for the user's side, if anything.
std::optional<Action> staff_advice(const GameSim& game, std::uint8_t user) {
    const FieldedTeam& team = game.sides[user];
    if (game.half != user) {
        // first_pa was stored by continue_half_inning when it stopped to wait, so the advice
        // follows the same opening rules as the staff.
        const HalfOpening opening = game.first_pa ? HalfOpening::Yes : HalfOpening::No;
        if (const std::optional<std::size_t> k = pitching_change_due(game, opening))
            return act::Pitcher{team.side->bullpen[*k].id};
        // Defensive replacements are suggested only before the first batter of a half inning, as
        // the staff makes them only then.
        if (!game.first_pa) return std::nullopt;
        if (const std::optional<DefensiveReplacement> r = defensive_replacement(game, user))
            return act::Defense{team.side->bench[r->bench].id, team.fielders[r->spot].hitter->id};
        return std::nullopt;
    }
    if (const std::optional<std::size_t> j = choose_pinch_hitter(game))
        return act::PinchHit{team.side->bench[*j].id};
    if (bunt_advised(game, user)) return act::Call{PlateCall::Bunt};
    return std::nullopt;
}

}  // namespace

// Gathers what a viewer needs about one side, naming players by id. The bench and bullpen lists
// hold only those not yet used, so their positions do not match the indices in Side.
LiveTeam live_team(const FieldedTeam& team) {
    LiveTeam out;
    for (std::size_t s = 0; s < kSpots; ++s)
        out.lineup[s] = LiveSpot{team.fielders[s].hitter->id, team.fielders[s].position};
    out.up = static_cast<std::uint8_t>(team.next_spot);

    const PitcherStint& stint = current_stint(team);
    out.pitcher = LivePitcher{stint.line.id, stint.line.pitches, stint.limit, fatigue_shift(stint)};

    const Side& side = *team.side;
    for (std::size_t j = 0; j < side.bench.size(); ++j)
        if (!team.bench_used[j]) out.bench.push_back(side.bench[j].id);
    for (std::size_t k = 0; k < side.bullpen.size(); ++k)
        if (!team.bullpen_used[k]) out.bullpen.push_back(side.bullpen[k].id);

    out.runs = team.runs;
    out.hits = team.hits;
    out.errors = team.errors;
    out.innings = team.innings;
    out.batting = batting_lines(team);
    out.pitching = pitching_lines(team.pitchers);
    return out;
}

// Meant for a game that is waiting or has ended. Whatever is not paused is reported as over, so a
// snapshot taken between plays would be wrong.
LiveState live_state(const GameSim& game) {
    const bool paused = game.stop.has_value();
    const std::uint8_t b = game.half;
    const FieldedTeam& bat = game.sides[b];
    const FieldedTeam& field = game.sides[1 - b];

    LiveState state;
    state.inning = game.inning;
    state.top = game.half == kAway;
    state.outs = game.outs;
    state.over = !paused;

    // 2. The odds of the coming plate appearance, and of the user's options.
    if (paused) {
        const Hitter& batter = *bat.fielders[bat.next_spot].hitter;
        const PitcherStint& stint = current_stint(field);
        const Pitcher& pitcher = *stint.pitcher;
        const double shift = fatigue_shift(stint);
        const HomeBatting home = game.half == kHome ? HomeBatting::Yes : HomeBatting::No;
        state.odds = expected_rates(outcome_rates(batter, pitcher, shift, home));
        // Only the options the user has now are worked out: bench hitters against the current
        // pitcher when he bats, relievers against the current batter when he fields.
        if (game.user_side && *game.user_side == b) {
            const std::vector<Hitter>& bench = bat.side->bench;
            for (std::size_t j = 0; j < bench.size(); ++j)
                if (!bat.bench_used[j])
                    state.bench_odds.push_back(
                        PlayerOdds{bench[j].id,
                                   expected_rates(outcome_rates(bench[j], pitcher, shift, home))});
        } else if (game.user_side) {
            const std::vector<Pitcher>& bullpen = field.side->bullpen;
            for (std::size_t k = 0; k < bullpen.size(); ++k)
                if (!field.bullpen_used[k])
                    state.pen_odds.push_back(PlayerOdds{
                        bullpen[k].id, expected_rates(outcome_rates(
                                           batter, bullpen[k], rest_shift(bullpen[k]), home))});
        }
    }

    // 3-5.
    for (std::size_t base = 0; base < 3; ++base)
        if (game.bases[base]) state.bases[base] = bat.lines[game.bases[base]->line].id;
    state.teams = {live_team(game.sides[kAway]), live_team(game.sides[kHome])};
    state.plays = game.plays;
    state.subs = game.subs;

    // 6-7.
    if (paused) {
        state.calls = available_calls(game);
        if (game.user_side) state.advice = staff_advice(game, *game.user_side);
    }
    return state;
}

// Keeps nothing between calls: the caller passes all actions so far, with any new one at the end,
// and the same inputs lead back to the same point. Returns an error for a refusal, a step without
// a result for a wait, and a step with a result once the game has ended.
std::expected<LiveStep, std::string> play_live(std::uint64_t save_seed, std::int64_t game_id,
                                               Stage stage, const std::array<Side, 2>& sides,
                                               std::uint8_t user_side, std::vector<Action> actions,
                                               RunMode run_mode) {
    TP_CHECK(user_side < 2, "no user side {}", user_side);
    Rng rng = game_rng(save_seed, game_id);
    GameSim game =
        start_game(build_side(sides[kAway]), build_side(sides[kHome]), rng, mercy_rule(stage));
    // Set before play begins, because the half-inning loop looks at the action queue only when
    // there is a user side.
    game.user_side = user_side;
    game.actions = std::move(actions);
    game.next_action = 0;
    game.run_mode = static_cast<std::uint8_t>(run_mode);

    // 5. Half innings until the game waits for the user, refuses him, or ends.
    play_to_end(game);
    if (game.stop) {
        // A stop that holds text is a refusal, and the text becomes the error. An empty one means
        // the game is waiting for the user.
        if (*game.stop) return std::unexpected(std::move(**game.stop));
        LiveState state = live_state(game);
        return LiveStep{std::move(state), std::move(game.actions), std::nullopt};
    }

    // 6. The game has ended. The final shows the win, loss and save, so they
    // are handed out before the snapshot.
    if (game.next_action < game.actions.size()) return std::unexpected("the game is over");
    decide_game(game);
    LiveStep step;
    // The snapshot and the actions are taken out first, because finish_game is handed the whole
    // game by move.
    step.state = live_state(game);
    step.actions = std::move(game.actions);
    step.result = finish_game(std::move(game));
    return step;
}

// Stops at the first problem and returns its message; an empty success means that all checks
// passed. The staff's code indexes tables and arrays by these values, so they have to be checked
// before play_live runs.
std::expected<void, std::string> check_live_inputs(const std::array<Side, 2>& sides,
                                                   std::uint8_t user_side,
                                                   const std::vector<Action>& actions) {
    if (user_side > 1) return std::unexpected(fmt::format("user side {} is not 0 or 1", user_side));
    constexpr std::array<std::string_view, 2> kNames = {"away", "home"};
    // Both ends are allowed, so 0 and 100 are valid ratings, while NaN and infinities are not.
    const auto rating_ok = [](double r) { return std::isfinite(r) && r >= 0.0 && r <= 100.0; };
    for (std::size_t s = 0; s < 2; ++s) {
        const Side& side = sides[s];
        const std::string_view name = kNames[s];
        if (side.lineup.size() != kSpots)
            return std::unexpected(
                fmt::format("the {} lineup has {} hitters, not nine", name, side.lineup.size()));

        // Shared by the lineup and the bench, so a starter listed again as a substitute is caught.
        // It starts empty for each side, so ids have to be unique only within a team.
        std::vector<std::int64_t> hitter_ids;
        const auto check_hitter = [&](const Hitter& h) -> std::expected<void, std::string> {
            for (double r : h.ratings)
                if (!rating_ok(r))
                    return std::unexpected(
                        fmt::format("{} hitter {} has a rating of {}", name, h.id, r));
            for (std::int64_t id : hitter_ids)
                if (id == h.id)
                    return std::unexpected(fmt::format("{} hitter {} is listed twice", name, h.id));
            hitter_ids.push_back(h.id);
            return {};
        };
        for (const LineupEntry& entry : side.lineup) {
            // The range is tested first, so is_pitcher sees only a known position.
            if (index_of(entry.position) >= kPositionCount || is_pitcher(entry.position))
                return std::unexpected(
                    fmt::format("{} hitter {} has no fielding position", name, entry.hitter.id));
            if (auto ok = check_hitter(entry.hitter); !ok) return ok;
        }
        for (const Hitter& h : side.bench)
            if (auto ok = check_hitter(h); !ok) return ok;

        std::vector<std::int64_t> pitcher_ids;
        const auto check_pitcher = [&](const Pitcher& p) -> std::expected<void, std::string> {
            for (double r : p.ratings)
                if (!rating_ok(r))
                    return std::unexpected(
                        fmt::format("{} pitcher {} has a rating of {}", name, p.id, r));
            // Readiness above 100 would make the fatigue term in rested_value negative and raise
            // the pitcher's ratings.
            if (p.readiness.percent > 100)
                return std::unexpected(fmt::format("{} pitcher {} is {} percent ready", name, p.id,
                                                   p.readiness.percent));
            for (std::int64_t id : pitcher_ids)
                if (id == p.id)
                    return std::unexpected(
                        fmt::format("{} pitcher {} is listed twice", name, p.id));
            pitcher_ids.push_back(p.id);
            return {};
        };
        // The starter goes through the same check as the bullpen, so he cannot be listed there as
        // well.
        if (auto ok = check_pitcher(side.starter); !ok) return ok;
        for (const Pitcher& p : side.bullpen)
            if (auto ok = check_pitcher(p); !ok) return ok;
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Only calls carry an enum value that needs a range check; for other actions the pointer
        // is null and they pass.
        const auto* call = std::get_if<act::Call>(&actions[i]);
        if (call && static_cast<int>(call->call) >= kPlateCallCount)
            return std::unexpected(fmt::format("action {} has no such call", i + 1));
    }
    return {};
}

}  // namespace tp
