/*
 * Settles a fielded ball by moving the runners, recording the outs and crediting the fielders, in
 * one switch on the ball's result. Extra bases go through send_runner, which draws the outcome and
 * books the out and the thrower's credit but leaves the bases to its caller. Runners are handled
 * from the lead runner back, so the base ahead is settled before the next one moves. The outs,
 * bases and game-over flag in GameSim are shared by all steps and read again after earlier ones
 * may have changed them. Base slots count from 0, while hold and target count from 1.
 */
#include "engine/sim/baserunning.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {

constexpr std::uint8_t kPlate = kToHome;

// Takes bases 1 to 3 and gives 1, 2 and 4, the same bits as kOnFirst, kOnSecond and kOnThird. Home
// must not be passed, since its bit would index past the eight base states.
constexpr std::uint8_t base_bit(std::uint8_t base) {
    return static_cast<std::uint8_t>(1u << (base - 1));
}

// How much an outfielder's arm tells: the left fielder's throws are shortest.
double arm_weight(Position thrower) {
    if (thrower == Position::Left) return 0.55;
    if (thrower == Position::Center) return 0.75;
    return 1.0;
}

// A position without a batting line is skipped, so the putout then appears on no line.
void add_putout(FieldedTeam& team, Position position) {
    if (BattingLine* line = fielder_line(team, position)) line->po += 1;
}

void add_assist(FieldedTeam& team, Position position) {
    if (BattingLine* line = fielder_line(team, position)) line->a += 1;
}

// Takes the runner off a base; the base must be taken.
Runner lift(Bases& bases, std::size_t base) {
    const Runner r = *bases[base];
    bases[base].reset();
    return r;
}

}  // namespace

// Draws nothing once the game is over, one number when the runner holds and two when he goes. The
// thrower's credit is the expected value of the try minus what happened, so positive favours the
// defense. Example: none out, runner on second, single, first otherwise empty, scaled speed 0.
// Holding is worth 2.051, scoring 2.149 and an out 0.697, so gain is 0.098, loss -1.354 and
// expected about 0.026. The credit is then about 0.026 for a hold, -0.072 for a run and 1.380 for
// an out.
template <class Draws>
RunnerTry send_runner(GameSim& game, double speed, Position thrower, double send, double out,
                      std::uint8_t after, std::uint8_t hold, std::uint8_t target, Draws& draws) {
    // The game ended on an earlier run of this play: nobody runs any more.
    if (game.over) return RunnerTry::Held;

    FieldedTeam& field = fielding_team(game);
    const double a = scaled_arm_at(field, thrower);
    const double w = arm_weight(thrower);
    const double s = scaled(speed);

    // 1-4. What trying is worth against an average arm.
    const double q0 = std::min(out * std::exp(-0.15 * s), 0.5);
    double stay = 0.0, success = 0.0, thrown_out = 0.0;
    const std::size_t o = game.outs;
    // The table has rows for 0 to 2 outs only. With three outs nothing more is expected, so only a
    // run at the plate has value.
    if (o <= 2) {
        stay = kRunExpectancy[o][after | base_bit(hold)];
        success =
            target == kPlate ? kRunExpectancy[o][after] + 1.0 : kRunExpectancy[o][after | kOnThird];
        // An out that would be the third ends the inning and leaves 0, which also keeps the row
        // index in range.
        thrown_out = o + 1 <= 2 ? kRunExpectancy[o + 1][after] : 0.0;
    } else {
        success = target == kPlate ? 1.0 : 0.0;
    }
    const double gain = success - stay;
    const double loss = thrown_out - stay;
    const double e = (1.0 - q0) * gain + q0 * loss;

    // 5. A strong arm keeps runners from going at all.
    const double go = std::clamp(send - 0.05 * w * a, 0.02, 0.98);
    // The arm is left out here, unlike in go, so expected measures the thrower against an average
    // arm. With send 0.64, weight 1 and scaled arm 2, go drops to 0.54 while this stays 0.64.
    const double base = std::clamp(send, 0.02, 0.98);
    const double expected = base * e;

    // 6. The try.
    if (go > draw_float(draws)) {
        // The real arm counts now: scaled arm 2 at weight 1 and speed 0 lifts an out chance of
        // 0.04 to about 0.073. The cap of 0.5 holds for any arm.
        const double q = std::min(out * std::exp(0.3 * w * a - 0.15 * s), 0.5);
        if (q > draw_float(draws)) {
            credit_fielder(field, thrower, 0.0, 0.0, expected - loss);
            add_assist(field, thrower);
            add_putout(field, target == kPlate ? Position::C : Position::Third);
            record_out(game);
            return RunnerTry::Out;
        }
        credit_fielder(field, thrower, 0.0, 0.0, expected - gain);
        return RunnerTry::Safe;
    }
    credit_fielder(field, thrower, 0.0, 0.0, expected);
    return RunnerTry::Held;
}

// The nested tests move a runner only when every base behind him is taken: with first and third
// occupied, the runner on third stays. Each base is copied forward before it is overwritten.
void force_advance(GameSim& game, const Runner& batter) {
    Bases& b = game.bases;
    if (b[0]) {
        if (b[1]) {
            if (b[2]) score_run(game, lift(b, 2), RunBattedIn::Yes, batter.line);
            b[2] = b[1];
        }
        b[1] = b[0];
    }
    b[0] = batter;
}

template <class Draws>
PlayKind advance_on_ball_in_play(GameSim& game, const BallOutcome& ball, Position fielder,
                                 const Runner& batter, Draws& draws) {
    FieldedTeam& field = fielding_team(game);
    Bases& b = game.bases;
    // Taken before any out of this play, so a runner thrown out ahead does not change it for the
    // runner behind.
    const double two = game.outs == 2 ? 1.0 : 0.0;
    const auto score = [&](const Runner& r, RunBattedIn rbi) {
        score_run(game, r, rbi, batter.line);
    };

    switch (ball.result) {
        // 1-2. Singles.
        case BallResult::Single: {
            // Without an outfielder there is no throw to test, so only forced runners move and
            // nothing is drawn.
            if (!ball.outfielder) {
                force_advance(game, batter);
                return PlayKind::Single;
            }
            const Position z = *ball.outfielder;
            if (b[2]) score(lift(b, 2), RunBattedIn::Yes);
            if (b[1]) {
                const Runner r = lift(b, 1);
                // The batter will hold first, and a runner now on first is counted at second,
                // although his own try for third comes later.
                const std::uint8_t after = b[0] ? kOnFirst | kOnSecond : kOnFirst;
                const double send = 0.64 + 0.04 * scaled(r.speed) + 0.25 * two;
                switch (send_runner(game, r.speed, z, send, 0.04, after, 3, kPlate, draws)) {
                    case RunnerTry::Safe:
                        score(r, RunBattedIn::Yes);
                        break;
                    case RunnerTry::Held:
                        b[2] = r;
                        break;
                    // The runner was already lifted off his base, so an out needs no further
                    // clearing.
                    case RunnerTry::Out:
                        break;
                }
            }
            if (b[0]) {
                const Runner r = lift(b, 0);
                // Behind a runner held at third, or once the inning is over,
                // he just moves up.
                if (b[2] || game.outs >= 3) {
                    b[1] = r;
                } else {
                    const double arm_side = z == Position::Left     ? 0.15
                                            : z == Position::Center ? 0.32
                                                                    : 0.42;
                    const double send = arm_side + 0.04 * scaled(r.speed) + 0.1 * two;
                    switch (send_runner(game, r.speed, z, send, 0.04, kOnFirst, 2, 3, draws)) {
                        case RunnerTry::Safe:
                            b[2] = r;
                            break;
                        case RunnerTry::Held:
                            b[1] = r;
                            break;
                        case RunnerTry::Out:
                            break;
                    }
                }
            }
            // Placed last, because first base must be emptied before the batter takes it.
            b[0] = batter;
            return PlayKind::Single;
        }

        // 3. Doubles.
        case BallResult::Double: {
            TP_CHECK(ball.outfielder.has_value(), "a double without an outfielder");
            const Position z = *ball.outfielder;
            if (b[2]) score(lift(b, 2), RunBattedIn::Yes);
            if (b[1]) score(lift(b, 1), RunBattedIn::Yes);
            if (b[0]) {
                const Runner r = lift(b, 0);
                const double send = 0.46 + 0.05 * scaled(r.speed) + 0.25 * two;
                // The batter is counted on second. If a run above ended the game, this returns
                // Held without a draw and the runner stops at third.
                switch (send_runner(game, r.speed, z, send, 0.04, kOnSecond, 3, kPlate, draws)) {
                    case RunnerTry::Safe:
                        score(r, RunBattedIn::Yes);
                        break;
                    case RunnerTry::Held:
                        b[2] = r;
                        break;
                    case RunnerTry::Out:
                        break;
                }
            }
            b[1] = batter;
            return PlayKind::Double;
        }

        // 4. Triples.
        case BallResult::Triple: {
            // The test decrements before the body runs, so the unsigned index visits 2, 1 and 0
            // without wrapping, and the lead runner scores first.
            for (std::size_t base = 3; base-- > 0;)
                if (b[base]) score(lift(b, base), RunBattedIn::Yes);
            b[2] = batter;
            return PlayKind::Triple;
        }

        // 5. Ground outs, double plays and fielder's choices.
        case BallResult::GroundOut: {
            // The batter's out is the third, so no runner advances or scores.
            if (game.outs >= 2) {
                ground_out(game, fielder);
                return PlayKind::GroundOut;
            }
            if (!b[0]) {
                ground_out(game, fielder);
                if (b[2] && !game.over) {
                    if (0.5 + 0.05 * scaled(b[2]->speed) > draw_float(draws))
                        score(lift(b, 2), RunBattedIn::Yes);
                }
                // The runner on second can move only if third is empty, either from the start or
                // because its runner has just scored.
                if (b[1] && !b[2] && !game.over) {
                    if (0.6 > draw_float(draws)) b[2] = lift(b, 1);
                }
                return PlayKind::GroundOut;
            }

            // The pivot takes the throw at second base, so he must be someone other than the
            // fielder of the ball.
            const Position pivot = fielder == Position::First || fielder == Position::Second
                                       ? Position::Short
                                       : Position::Second;
            const double g = scaled_glove_at(field, fielder);
            const double p_arm = scaled_arm_at(field, pivot);
            // A faster batter lowers the double-play chance. With scaled speed 1, glove 2 and
            // pivot arm 1, legs is 0.45 and the chance 0.51.
            const double legs = std::min(0.7, std::max(0.15, 0.5 - 0.05 * scaled(batter.speed)));
            const double chance = std::min(0.7, std::max(0.15, legs + 0.02 * g + 0.02 * p_arm));
            const double d = chance > draw_float(draws) ? 1.0 : 0.0;
            // Both men share the surprise of the result. At glove 2 and chance 0.51 the fielder
            // gets about 0.179 for a double play and -0.135 for a single out.
            credit_fielder(field, fielder, 0.0, 0.628 * (0.02 * g + 0.5 * (d - chance)), 0.0);
            credit_fielder(field, pivot, 0.0, 0.0, 0.628 * (0.02 * p_arm + 0.5 * (d - chance)));

            // Saved before the outs are recorded: a double play leaves the inning alive only if it
            // began with none out.
            const bool none_out = game.outs == 0;
            // The force at second happens in both outcomes, so it is booked before the branch.
            add_assist(field, fielder);
            add_putout(field, pivot);
            b[0].reset();
            if (d == 1.0) {
                add_assist(field, pivot);
                add_putout(field, Position::First);
                record_out(game);
                record_out(game);
                if (none_out) {
                    if (b[2]) score(lift(b, 2), RunBattedIn::No);
                    if (b[1]) b[2] = lift(b, 1);
                }
                return PlayKind::DoublePlay;
            }
            record_out(game);
            // First was taken, so a runner on second is forced to third and pushes any runner
            // there home without a draw.
            if (b[1]) {
                if (b[2]) score(lift(b, 2), RunBattedIn::Yes);
                b[2] = lift(b, 1);
            } else if (b[2] && !game.over) {
                if (0.5 + 0.05 * scaled(b[2]->speed) > draw_float(draws))
                    score(lift(b, 2), RunBattedIn::Yes);
            }
            b[0] = batter;
            return PlayKind::FieldersChoice;
        }

        // 6-7. Fly balls and pop-ups.
        case BallResult::FlyOut: {
            add_putout(field, fielder);
            record_out(game);
            if (ball.pop_up == PopUp::Yes || game.outs >= 3) return PlayKind::FlyOut;
            PlayKind play = PlayKind::FlyOut;
            if (b[2]) {
                // A copy, not a lift: the runner stays on third unless he scores or is thrown out,
                // so Held needs no work.
                const Runner r = *b[2];
                const auto after =
                    static_cast<std::uint8_t>((b[0] ? kOnFirst : 0) | (b[1] ? kOnSecond : 0));
                const double send = 0.66 + 0.06 * scaled(r.speed);
                switch (send_runner(game, r.speed, fielder, send, 0.03, after, 3, kPlate, draws)) {
                    case RunnerTry::Safe: {
                        b[2].reset();
                        score(r, RunBattedIn::Yes);
                        // The at-bat was counted before this call, and a sacrifice fly takes it
                        // back. The check keeps the count from dropping below zero.
                        BattingLine& line = batting_team(game).lines[batter.line];
                        TP_CHECK(line.ab > 0, "sacrifice fly before the at-bat was counted");
                        line.ab -= 1;
                        line.sf += 1;
                        play = PlayKind::SacFly;
                        break;
                    }
                    case RunnerTry::Out:
                        b[2].reset();
                        break;
                    case RunnerTry::Held:
                        break;
                }
            }
            // The outs are tested again because a throw home may have made the third. A runner
            // still on third blocks this try.
            if (b[1] && game.outs <= 2 && !b[2]) {
                const Runner r = *b[1];
                const std::uint8_t after = b[0] ? kOnFirst : 0;
                switch (send_runner(game, r.speed, fielder, 0.31, 0.03, after, 2, 3, draws)) {
                    case RunnerTry::Safe:
                        b[2] = lift(b, 1);
                        break;
                    case RunnerTry::Out:
                        b[1].reset();
                        break;
                    case RunnerTry::Held:
                        break;
                }
            }
            return play;
        }

        // 8. Line drives caught.
        case BallResult::LineOut:
            add_putout(field, fielder);
            record_out(game);
            return PlayKind::LineOut;

        // 9. Errors: everybody moves up one, and nobody's run is earned.
        case BallResult::ReachedOnError: {
            field.errors += 1;
            if (BattingLine* line = fielder_line(field, fielder)) line->e += 1;
            if (b[2]) {
                // The flag must be cleared before score_run sees the runner.
                Runner r = lift(b, 2);
                r.earned = false;
                score(r, RunBattedIn::No);
            }
            if (b[1]) b[2] = lift(b, 1);
            if (b[0]) b[1] = lift(b, 0);
            Runner runner = batter;
            runner.earned = false;
            b[0] = runner;
            return PlayKind::ReachedOnError;
        }
    }
    // Every case above returns, so only a value outside the enumeration gets here.
    TP_CHECK(false, "unknown ball result {}", static_cast<int>(ball.result));
    return PlayKind::GroundOut;
}

// The templates are defined in this source file, so each generator type used elsewhere needs an
// instantiation here to link.
template RunnerTry send_runner<Rng>(GameSim&, double, Position, double, double, std::uint8_t,
                                    std::uint8_t, std::uint8_t, Rng&);
template RunnerTry send_runner<ScriptedDraws>(GameSim&, double, Position, double, double,
                                              std::uint8_t, std::uint8_t, std::uint8_t,
                                              ScriptedDraws&);
template PlayKind advance_on_ball_in_play<Rng>(GameSim&, const BallOutcome&, Position,
                                               const Runner&, Rng&);
template PlayKind advance_on_ball_in_play<ScriptedDraws>(GameSim&, const BallOutcome&, Position,
                                                         const Runner&, ScriptedDraws&);

}  // namespace tp
