/*
 * Plays one half inning of a baseball game as a loop over a shared GameSim record. Each pass
 * settles the staff's or the user's moves, then the running game, then the batter, who is walked,
 * bunts or faces the pitcher. A pitched appearance turns the matchup's rates into an outcome,
 * updates the batting and pitching lines, moves the runners and records the play. The passes
 * depend on order, because steps draw from the one generator in the record and later steps read
 * the outs, runs and bases that earlier ones changed.
 */
#include "engine/sim/half_inning.hpp"

#include <optional>

#include "engine/check.hpp"
#include "engine/rng.hpp"
#include "engine/sim/baserunning.hpp"
#include "engine/sim/fielding.hpp"
#include "engine/sim/ingame_manager.hpp"
#include "engine/sim/live_actions.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/plays.hpp"
#include "engine/sim/running_game.hpp"
#include "engine/sim/substitutions.hpp"

namespace tp {

namespace {

// The lower bounds keep the count possible: a strikeout takes at least three pitches and a walk at
// least four, while a ball in play or a home run can come on the first.
std::uint32_t pitch_count(Rng& rng, PlateOutcome outcome) {
    switch (outcome) {
        case PlateOutcome::Strikeout:
            return rng_range(rng, 3, 6);
        case PlateOutcome::Walk:
            return rng_range(rng, 4, 7);
        case PlateOutcome::HitByPitch:
            return rng_range(rng, 1, 4);
        case PlateOutcome::HomeRun:
        case PlateOutcome::InPlay:
            return rng_range(rng, 1, 6);
    }
    // Reached only by a value outside the cases above, which then counts no pitches and draws
    // nothing.
    return 0;
}

// Enters a hit on the batter's line, the pitcher's line and the team total together, so the three
// agree. Extra-base counts are added by the caller.
void count_hit(FieldedTeam& bat, BattingLine& line, PitchingLine& pitching) {
    line.ab += 1;
    line.h += 1;
    pitching.h += 1;
    bat.hits += 1;
}

// Counts a fielded ball on the batter's and pitcher's lines.
void count_ball(FieldedTeam& bat, BattingLine& line, PitchingLine& pitching, BallResult result) {
    switch (result) {
        case BallResult::Single:
            count_hit(bat, line, pitching);
            break;
        case BallResult::Double:
            count_hit(bat, line, pitching);
            line.doubles += 1;
            break;
        case BallResult::Triple:
            count_hit(bat, line, pitching);
            line.triples += 1;
            break;
        case BallResult::GroundOut:
        case BallResult::FlyOut:
        case BallResult::LineOut:
        // Reaching on an error is charged like an out: an at bat and no hit.
        case BallResult::ReachedOnError:
            line.ab += 1;
            break;
    }
}

// Every run of a home run counts, even past a walk-off.
void score_home_run(GameSim& game, const Runner& batter) {
    // Raised only around the score_run calls below and lowered again before returning, so later
    // plays are scored under the ordinary rule.
    game.all_score = true;
    // Goes from third base down to first, so the lead runner scores first. Testing b before
    // lowering it lets the unsigned index stop at 0 without wrapping.
    for (std::size_t b = 3; b-- > 0;) {
        if (!game.bases[b]) continue;
        // Copied out first, since the reset on the next line destroys the stored runner.
        const Runner runner = *game.bases[b];
        game.bases[b].reset();
        score_run(game, runner, RunBattedIn::Yes, batter.line);
    }
    // The batter was never put on a base, so he scores separately and last. With the bases loaded
    // this makes four runs, each batted in by his own line.
    score_run(game, batter, RunBattedIn::Yes, batter.line);
    game.all_score = false;
}

// One test rather than three: which bases are taken changes every play.
bool any_on(const GameSim& game) {
    return game.bases[0].has_value() | game.bases[1].has_value() | game.bases[2].has_value();
}

#ifndef NDEBUG
// Debug builds look the record over after every plate appearance: three outs
// at most, one runner a base, nine different hitters in each lineup.
void check_record(const GameSim& game) {
    TP_CHECK(game.outs <= 3, "{} outs", game.outs);
    for (const FieldedTeam& team : game.sides) {
        TP_CHECK(team.next_spot < kSpots, "batting spot {}", team.next_spot);
        // Compares each pair of spots once, by the address of the hitter and not by his id.
        for (std::size_t i = 0; i < kSpots; ++i)
            for (std::size_t j = i + 1; j < kSpots; ++j)
                TP_CHECK(team.fielders[i].hitter != team.fielders[j].hitter,
                         "spots {} and {} hold the same hitter", i, j);
    }
    const FieldedTeam& bat = batting_team(game);
    for (std::size_t a = 0; a < 3; ++a) {
        if (!game.bases[a]) continue;
        // A runner is known by the index of his batting line, so an index past the end, or the
        // same one on two bases, means the record is broken.
        TP_CHECK(game.bases[a]->line < bat.lines.size(), "runner on {} has no line", a + 1);
        for (std::size_t b = a + 1; b < 3; ++b)
            TP_CHECK(!game.bases[b] || game.bases[b]->line != game.bases[a]->line,
                     "one runner on bases {} and {}", a + 1, b + 1);
    }
}
#endif

}  // namespace

// Draws the outcome first, then the ball and its fielding if there is one, then the pitch count.
// Moving a draw would change what follows from the same seed. The caller has already moved
// next_spot on, so the hitter is taken from `spot`.
void pitched_plate_appearance(GameSim& game, std::size_t spot) {
    FieldedTeam& bat = batting_team(game);
    FieldedTeam& field = fielding_team(game);
    const Hitter& batter = *bat.fielders[spot].hitter;
    const Runner batter_on = batter_runner(game, spot);

    // 1-2. The matchup.
    const PitcherStint& stint = current_stint(field);
    const double shift = fatigue_shift(stint);
    // Rates are kept per half and batting spot, and are reused only while batter, pitcher and
    // fatigue shift are all unchanged. A pinch hitter or a new reliever therefore forces a fresh
    // calculation. Home advantage needs no test of its own because the half is already part of the
    // index.
    MatchupMemo& memo = game.matchups[game.half][spot];
    if (memo.batter != &batter || memo.pitcher != stint.pitcher || memo.shift != shift) {
        const HomeBatting home = game.half == kHome ? HomeBatting::Yes : HomeBatting::No;
        memo = MatchupMemo{&batter, stint.pitcher, shift,
                           outcome_rates(batter, *stint.pitcher, shift, home)};
    }
    const OutcomeRates& rates = memo.rates;
    // Outs and runs are saved before anything happens, since record_play needs the situation the
    // play started from.
    const std::uint8_t outs0 = game.outs;
    const std::uint32_t runs0 = bat.runs;

    // 3. The category, and for a ball in play where it goes and how it is fielded.
    const OutcomeRates framed = frame_rates(field, rates);
    const PlateOutcome outcome = draw_plate_outcome(framed, game.rng);
    // Filled in only for a ball in play, so both must be read only under that outcome.
    BallInPlay ball;
    BallOutcome fielded;
    if (outcome == PlateOutcome::InPlay) {
        ball = draw_ball_in_play(rates, game.rng);
        fielded = resolve_ball_in_play(game, ball.fielder, ball.kind, rates);
    }

    // 4. The pitch count and the lines.
    const std::uint32_t pitches = pitch_count(game.rng, outcome);
    BattingLine& line = bat.lines[batter_on.line];
    PitchingLine& pitching = current_stint(field).line;
    line.pa += 1;
    pitching.bf += 1;
    // This running total is what pitching_change_due later holds against the stint's limit.
    pitching.pitches += pitches;

    // 5. The play.
    PlayKind play = PlayKind::Strikeout;
    switch (outcome) {
        case PlateOutcome::Strikeout:
            line.ab += 1;
            line.so += 1;
            pitching.so += 1;
            // The catcher gets the putout on a strikeout, and the credit is skipped when no line
            // is found for him.
            if (BattingLine* catcher = fielder_line(field, Position::C)) catcher->po += 1;
            record_out(game);
            break;
        case PlateOutcome::Walk:
            line.bb += 1;
            pitching.bb += 1;
            force_advance(game, batter_on);
            play = PlayKind::Walk;
            break;
        case PlateOutcome::HitByPitch:
            line.hbp += 1;
            pitching.hbp += 1;
            force_advance(game, batter_on);
            play = PlayKind::HitByPitch;
            break;
        case PlateOutcome::HomeRun:
            count_hit(bat, line, pitching);
            line.hr += 1;
            pitching.hr += 1;
            score_home_run(game, batter_on);
            play = PlayKind::HomeRun;
            break;
        case PlateOutcome::InPlay:
            count_ball(bat, line, pitching, fielded.result);
            play = advance_on_ball_in_play(game, fielded, ball.fielder, batter_on);
            break;
    }

    // 6-7. The record.
    if (outcome == PlateOutcome::InPlay)
        game.play_zone = ball.fielder;
    else
        game.play_zone.reset();
    game.play_pitches = pitches;
    record_play(game, bat.lines[batter_on.line].id, play, outs0, runs0);
}

// Leaves next_spot alone, so the batting order goes on from where the side's last half inning
// ended.
void play_half_inning(GameSim& game) {
    // 1-2. A clean slate and a fresh entry in the linescore.
    game.outs = 0;
    game.bases = {};
    game.bases_before = {};
    // Pushed before the first batter, so a scoreless half inning still shows a 0.
    batting_team(game).innings.push_back(0);

    // 3-4.
    continue_half_inning(game, HalfOpening::Yes);
}

void continue_half_inning(GameSim& game, HalfOpening opened) {
    // Resuming a half inning that is already finished does nothing.
    if (game.outs > 2 || game.over) return;
    bool first = opened == HalfOpening::Yes;
    for (;;) {
        const auto b = game.half;
        const auto f = static_cast<std::uint8_t>(1 - b);
        const HalfOpening opening = first ? HalfOpening::Yes : HalfOpening::No;
        const bool user_fields = game.user_side && *game.user_side == f;

        // 1. The staff's moves for the side in the field.
        if (!user_fields) before_plate_appearance(game, opening);

        // 2. The user's queue.
        std::optional<PlateCall> user_call;
        bool walk_him = false;
        if (game.user_side) {
            const ActionStep step = take_actions(game);
            if (step.kind == ActionStepKind::Stop) {
                // The outer optional says play has stopped; an inner text means an action was
                // refused. Only a plain wait keeps first_pa, which the staff's advice reads later.
                if (game.stop && !*game.stop) game.first_pa = first;
                return;
            }
            user_call = step.call;
            // Without a call for this batter, the staff manages the user's fielding side too.
            if (!user_call && user_fields) before_plate_appearance(game, opening);
            walk_him = user_fields && user_call == PlateCall::Walk;
        }

        // 3. The call for the batting side: none means the staff decides.
        const bool user_bats = game.user_side && *game.user_side == b;
        // Also empty when the user is in the field, so the staff then decides for the batting
        // side.
        const std::optional<PlateCall> call = user_bats ? user_call : std::nullopt;

        // 4. The play starts from the bases as they stand.
        game.bases_before = game.bases;
        game.scored.clear();

        // 5. The running game.
        if (any_on(game) && !wild_pitch_check(game, game.rng)) {
            if (call == PlateCall::Steal)
                user_steal(game, game.rng);
            else if (!call)
                staff_steal(game, game.rng);
        }

        // 6. A runner made the third out or scored the winning run: the batter
        // never batted and leads off next time.
        if (game.outs > 2 || game.over) return;

        FieldedTeam& bat = game.sides[b];

        // 7. The staff's pinch hitter.
        if (!call) {
            if (const std::optional<std::size_t> j = choose_pinch_hitter(game)) {
                substitute(game, b, bat.next_spot, *j, bat.fielders[bat.next_spot].position,
                           Entered::PinchHitter);
                bat.pinch_hits += 1;
            }
        }

        // 8. The batter.
        const std::size_t spot = bat.next_spot;
        // Spot 8 wraps round to 0. Moving on before the play means that a third out made by this
        // batter brings up the next man first.
        bat.next_spot = (spot + 1) % kSpots;

        // 9-11. Walked on purpose, a bunt, or a pitched plate appearance.
        if (walk_him) {
            intentional_walk(game, spot);
        } else if ((!call && staff_bunts(game, *bat.fielders[spot].hitter)) ||
                   (call == PlateCall::Bunt && user_bunt_possible(game))) {
            play_bunt(game, spot, game.rng);
        } else {
            pitched_plate_appearance(game, spot);
        }

        // 12.
#ifndef NDEBUG
        check_record(game);
#endif
        if (game.outs > 2) return;
        // Cleared only after a completed appearance, so the opening moves belong to the first
        // batter alone.
        first = false;
        if (game.over) return;
    }
}

}  // namespace tp
