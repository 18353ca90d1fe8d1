/*
 * Settles the plays around a plate appearance by comparing uniform draws with chances and writing
 * the result straight into the game: bases, outs, batting and pitching lines. Each play notes the
 * runs before it moves anybody and calls record_play last, so the play is logged against the state
 * it started from. The wild pitch and the steals also credit the catcher with expected runs less
 * actual runs, which averages to zero for a catcher of average arm and framing. The two bunt
 * predicates only read the game and take no draw.
 */
#include "engine/sim/running_game.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sim/baserunning.hpp"
#include "engine/sim/fielding.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/plays.hpp"

namespace tp {

namespace {

// Runs a play is worth to the batting side, for the catcher's credits.
constexpr double kStolenBaseRuns = 0.165;
// Negative because the out costs the batting side. The credits subtract these values, so a caught
// runner adds 0.565 to the catcher's account.
constexpr double kCaughtStealingRuns = -0.565;
constexpr double kWildPitchRuns = 0.285;

// Trying for third is harder than trying for second.
constexpr double kStealThirdPenalty = 0.05;

std::int64_t runner_id(const GameSim& game, const Runner& r) {
    return batting_team(game).lines[r.line].id;
}

// When fielder_line finds nobody at the position it gives null and the putout goes uncredited.
void add_po(FieldedTeam& team, Position p) {
    if (BattingLine* line = fielder_line(team, p)) line->po += 1;
}
void add_a(FieldedTeam& team, Position p) {
    if (BattingLine* line = fielder_line(team, p)) line->a += 1;
}

// The chance a runner of scaled speed zs beats the throw, less `penalty`,
// against a catcher's scaled arm za.
double steal_chance(double zs, double za, double penalty) {
    // An average runner and arm give 0.72. With zs = 1 and za = 1 it is 0.73, or 0.68 with the
    // penalty for third. The clamp keeps extreme ratings from making a steal certain or hopeless.
    return std::clamp(0.72 + 0.07 * zs - penalty - 0.06 * za, 0.35, 0.95);
}

}  // namespace

// Needs lo <= hi, since the span is unsigned and would wrap. For 1 to 4 a draw of 0.5 gives step 2
// and so 3. The min holds a scripted draw of 1.0 to hi, and adding 1.0 as a double keeps a
// full-width span from overflowing.
std::uint32_t draw_range(ScriptedDraws& draws, std::uint32_t lo, std::uint32_t hi) {
    const std::uint32_t span = hi - lo;
    const auto step = static_cast<std::uint32_t>(draw_float(draws) * (span + 1.0));
    return lo + std::min(step, span);
}

// The runner carries indices, not pointers: his batting line and the stint now pitching, which
// stays the right stint when relievers are appended later.
Runner batter_runner(const GameSim& game, std::size_t spot) {
    const FieldedTeam& bat = batting_team(game);
    return Runner{bat.spot_line[spot], fielding_team(game).pitchers.size() - 1,
                  rating(*bat.fielders[spot].hitter, HitterRating::Speed), true};
}

template <class Draws>
bool wild_pitch_check(GameSim& game, Draws& draws) {
    FieldedTeam& field = fielding_team(game);
    FieldedTeam& bat = batting_team(game);
    const PitcherStint& stint = current_stint(field);
    const double shift = fatigue_shift(stint);
    // Keeps the last exponentials for the fielding side. Pitcher, fatigue shift and framing are
    // all the inputs, so a change in any of them must force a recomputation; a new input has to
    // join this test.
    WildPitchMemo& memo = game.wild_pitches[1 - game.half];
    if (memo.pitcher != stint.pitcher || memo.shift != shift || memo.frame != field.catcher_frame) {
        const double control = rating(*stint.pitcher, PitcherRating::Control);
        const double base = 0.01 * std::exp(-0.3 * scaled(control - shift));
        memo = WildPitchMemo{stint.pitcher, shift, field.catcher_frame, base,
                             base * std::exp(-0.3 * field.catcher_frame)};
    }
    const double base = memo.base;
    const double chance = memo.chance;

    const double u = draw_float(draws);
    if (!(chance > u)) {
        // The credit is 0.285 * base here and 0.285 * (base - 1) after a wild pitch. With base
        // 0.01 and framing 1 the chance is about 0.0074, so the catcher gains about 0.0007 runs
        // per check on average.
        credit_fielder(field, Position::C, 0.0, kWildPitchRuns * base, 0.0);
        return false;
    }
    credit_fielder(field, Position::C, 0.0, kWildPitchRuns * (base - 1.0), 0.0);
    const std::uint32_t runs_before = bat.runs;
    const std::size_t batter_line = bat.spot_line[bat.next_spot];
    // The runner on third scores first, then the bases shift from third back to first; any other
    // order would overwrite a runner not yet moved.
    if (game.bases[2]) score_run(game, *game.bases[2], RunBattedIn::No, batter_line);
    game.bases[2] = game.bases[1];
    game.bases[1] = game.bases[0];
    game.bases[0].reset();
    record_play(game, bat.lines[batter_line].id, PlayKind::WildPitch, game.outs, runs_before);
    return true;
}

template <class Draws>
void staff_steal(GameSim& game, Draws& draws) {
    // Returns before any draw or credit, so a script needs no entry for this case.
    if (!game.bases[0] || game.bases[1]) return;
    FieldedTeam& field = fielding_team(game);
    FieldedTeam& bat = batting_team(game);
    const Runner runner = *game.bases[0];
    const double zs = scaled(runner.speed);
    const double za = field.catcher_arm;
    const double rate = 0.078 * std::exp(0.8 * zs);
    const double attempt = rate * std::exp(-0.2 * za);
    const double p0 = steal_chance(zs, 0.0, 0.0);
    const double p = steal_chance(zs, za, 0.0);
    // Measured with an average arm, so it is the yardstick and not this catcher's own chance. For
    // zs = 0 it is 0.078 * (0.165 * 0.72 - 0.565 * 0.28), about -0.003. It is credited even when
    // nobody runs, because a strong arm also earns by discouraging tries.
    const double expected = rate * (kStolenBaseRuns * p0 + kCaughtStealingRuns * (1.0 - p0));

    const double u1 = draw_float(draws);
    if (!(attempt > u1)) {
        credit_fielder(field, Position::C, 0.0, 0.0, expected);
        return;
    }
    const std::uint32_t runs_before = bat.runs;
    const std::uint8_t outs_before = game.outs;
    const double u2 = draw_float(draws);
    if (p > u2) {
        credit_fielder(field, Position::C, 0.0, 0.0, expected - kStolenBaseRuns);
        game.bases[1] = runner;
        game.bases[0].reset();
        bat.lines[runner.line].sb += 1;
        record_play(game, runner_id(game, runner), PlayKind::StolenBase, outs_before, runs_before);
    } else {
        credit_fielder(field, Position::C, 0.0, 0.0, expected - kCaughtStealingRuns);
        add_a(field, Position::C);
        add_po(field, Position::Short);
        game.bases[0].reset();
        bat.lines[runner.line].cs += 1;
        record_out(game);
        record_play(game, runner_id(game, runner), PlayKind::CaughtStealing, outs_before,
                    runs_before);
    }
}

template <class Draws>
void user_steal(GameSim& game, Draws& draws) {
    FieldedTeam& field = fielding_team(game);
    FieldedTeam& bat = batting_team(game);
    const bool for_third = game.bases[1] && !game.bases[2];
    const std::size_t from = for_third ? 1 : 0;
    TP_CHECK(game.bases[from], "nobody to send");
    const Runner runner = *game.bases[from];
    const double penalty = for_third ? kStealThirdPenalty : 0.0;
    const double zs = scaled(runner.speed);
    const double p0 = steal_chance(zs, 0.0, penalty);
    const double p = steal_chance(zs, field.catcher_arm, penalty);
    // No attempt rate here, unlike staff_steal: the user has already sent the runner, so only
    // success or failure is uncertain and one draw settles it.
    const double expected = kStolenBaseRuns * p0 + kCaughtStealingRuns * (1.0 - p0);

    const std::uint32_t runs_before = bat.runs;
    const std::uint8_t outs_before = game.outs;
    const double u = draw_float(draws);
    // A runner on first goes along when the lead runner tries for third.
    const std::optional<Runner> trailing = for_third ? game.bases[0] : std::nullopt;
    if (p > u) {
        credit_fielder(field, Position::C, 0.0, 0.0, expected - kStolenBaseRuns);
        game.bases[from + 1] = runner;
        // Second must be emptied before the trailing runner is put there; the reverse order would
        // erase him.
        game.bases[from].reset();
        bat.lines[runner.line].sb += 1;
        if (trailing) {
            game.bases[1] = *trailing;
            game.bases[0].reset();
            bat.lines[trailing->line].sb += 1;
        }
        record_play(game, runner_id(game, runner), PlayKind::StolenBase, outs_before, runs_before);
    } else {
        credit_fielder(field, Position::C, 0.0, 0.0, expected - kCaughtStealingRuns);
        add_a(field, Position::C);
        add_po(field, for_third ? Position::Third : Position::Short);
        game.bases[from].reset();
        // The trailing runner still takes second when the lead runner is caught, but gets no
        // stolen base for it.
        if (trailing) {
            game.bases[1] = *trailing;
            game.bases[0].reset();
        }
        bat.lines[runner.line].cs += 1;
        record_out(game);
        record_play(game, runner_id(game, runner), PlayKind::CaughtStealing, outs_before,
                    runs_before);
    }
}

bool staff_bunts(const GameSim& game, const Hitter& batter) {
    // One test of the three: each alone would guess wrong often.
    const bool situation =
        (game.outs == 0) & game.bases[0].has_value() & !game.bases[2].has_value();
    if (!situation) return false;
    // Signed, because the run totals are unsigned and a team that trails would wrap to a huge
    // lead.
    const std::int64_t lead = static_cast<std::int64_t>(batting_team(game).runs) -
                              static_cast<std::int64_t>(fielding_team(game).runs);
    if (lead < -2 || lead > 2) return false;
    const bool late_small_ball =
        game.inning >= 6 && lead <= 1 && rating(batter, HitterRating::Power) < 55.0;
    // A hitter valued under 50 bunts in any inning while the score is within two. The low-power
    // case needs inning 6 or later and does not apply when two runs ahead.
    return late_small_ball || hitting_value(batter) < 50.0;
}

bool user_bunt_possible(const GameSim& game) {
    // Wider than the staff's rule: one out is allowed, and so is a runner on second alone.
    return game.outs < 2 && (game.bases[0] || game.bases[1]) && !game.bases[2];
}

template <class Draws>
void play_bunt(GameSim& game, std::size_t spot, Draws& draws) {
    FieldedTeam& field = fielding_team(game);
    FieldedTeam& bat = batting_team(game);
    const Hitter& batter = *bat.fielders[spot].hitter;
    BattingLine& line = line_at_spot(bat, spot);
    PitchingLine& pitching = current_stint(field).line;
    const std::uint32_t runs_before = bat.runs;
    const std::uint8_t outs_before = game.outs;

    const std::uint32_t pitches = draw_range(draws, 1, 4);
    pitching.bf += 1;
    pitching.pitches += pitches;
    line.pa += 1;

    // One draw is cut into bands: sacrifice below p, then 0.06 for a single, 0.20 for a caught
    // bunt, and the rest a fielder's choice. With p = 0.68 the edges are 0.68, 0.74 and 0.94. From
    // p = 0.74 up the last band vanishes.
    const double p = std::clamp(0.68 + 0.02 * scaled(rating(batter, HitterRating::Speed)) +
                                    0.04 * scaled(rating(batter, HitterRating::Contact)),
                                0.45, 0.85);
    const double u = draw_float(draws);
    PlayKind play = PlayKind::SacBunt;
    if (p > u) {
        // A sacrifice counts as a plate appearance but not an at-bat, so ab is left alone here and
        // raised in the other three branches.
        line.sh += 1;
        add_a(field, Position::C);
        add_po(field, Position::First);
        record_out(game);
        // Overwrites third without scoring anybody, so the bunt relies on third being open.
        game.bases[2] = game.bases[1];
        game.bases[1] = game.bases[0];
        game.bases[0].reset();
    } else if (p + 0.06 > u) {
        play = PlayKind::Single;
        line.ab += 1;
        line.h += 1;
        bat.hits += 1;
        pitching.h += 1;
        game.bases[2] = game.bases[1];
        game.bases[1] = game.bases[0];
        game.bases[0] = batter_runner(game, spot);
    } else if (p + 0.26 > u) {
        play = PlayKind::FlyOut;
        line.ab += 1;
        add_po(field, Position::C);
        record_out(game);
    } else {
        play = PlayKind::FieldersChoice;
        line.ab += 1;
        add_a(field, Position::C);
        add_po(field, Position::Short);
        record_out(game);
        // The lead runner is cut down.
        if (game.bases[1]) {
            // This both removes the runner from second and moves up the one on first; if first was
            // empty, second ends up empty too.
            game.bases[1] = game.bases[0];
            game.bases[0].reset();
        } else {
            game.bases[0].reset();
        }
        game.bases[0] = batter_runner(game, spot);
    }
    game.play_pitches = pitches;
    game.play_zone.reset();
    record_play(game, line.id, play, outs_before, runs_before);
}

void intentional_walk(GameSim& game, std::size_t spot) {
    FieldedTeam& field = fielding_team(game);
    FieldedTeam& bat = batting_team(game);
    BattingLine& line = line_at_spot(bat, spot);
    const std::uint32_t runs_before = bat.runs;
    PitchingLine& pitching = current_stint(field).line;
    // The pitcher's pitch count is left alone, so the walk adds a batter faced but no pitches.
    pitching.bf += 1;
    pitching.bb += 1;
    line.pa += 1;
    line.bb += 1;
    force_advance(game, batter_runner(game, spot));
    game.play_pitches = 0;
    game.play_zone.reset();
    record_play(game, line.id, PlayKind::IntentionalWalk, game.outs, runs_before);
}

// The template bodies live in this source file, so other files can link only against the draw
// sources listed here. A new source needs its own line for each template.
template bool wild_pitch_check(GameSim&, Rng&);
template bool wild_pitch_check(GameSim&, ScriptedDraws&);
template void staff_steal(GameSim&, Rng&);
template void staff_steal(GameSim&, ScriptedDraws&);
template void user_steal(GameSim&, Rng&);
template void user_steal(GameSim&, ScriptedDraws&);
template void play_bunt(GameSim&, std::size_t, Rng&);
template void play_bunt(GameSim&, std::size_t, ScriptedDraws&);

}  // namespace tp
