// The cost of one pitched plate appearance without the half inning around it:
// rates, framing, the category, fielder and kind draws, fielding and the
// runners. Also the Game Day odds of a lineup against one pitcher.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/baserunning.hpp"
#include "engine/sim/fielding.hpp"
#include "engine/sim/game.hpp"
#include "engine/sim/outcome.hpp"
#include "engine/sim/side.hpp"

namespace TP_TEST_SCOPE {

using namespace tp;

// Runs the steps of a plate appearance one after another on two made-up sides, with no inning loop
// to end a half or change sides. average_side builds both teams. The first benchmark keeps one
// GameSim through its whole loop, so bases, outs, random draws and batting lines carry over from
// pass to pass, while the second asks for the same odds each time.
constexpr std::array<Position, 9> kPositions = {Position::C,      Position::First, Position::Second,
                                                Position::Short,  Position::Third, Position::Left,
                                                Position::Center, Position::Right, Position::DH};

// The side is fixed by base alone: hitters get ids base to base + 8 and the starter base + 20, so
// bases 100 and 200 do not overlap. Ratings climb from 50 in the first spot to 58 in the ninth,
// and even indexes bat left, which makes five left-handed and four right-handed hitters.
Side average_side(std::int64_t base) {
    Side side;
    for (std::size_t i = 0; i < 9; ++i) {
        Hitter h;
        h.id = base + static_cast<std::int64_t>(i);
        h.listed = kPositions[i];
        h.bats = i % 2 == 0 ? Hand::L : Hand::R;
        h.ratings.fill(50.0 + static_cast<double>(i));
        side.lineup.push_back(LineupEntry{h, kPositions[i]});
    }
    side.starter.id = base + 20;
    side.starter.ratings.fill(55.0);
    return side;
}

void plate_appearance_without_the_inning(benchmark::State& state) {
    const Side away = average_side(100);
    const Side home = average_side(200);
    Rng rng = rng_from_key(seed_hash({kSaltGame, 1}));
    GameSim game = start_game(build_side(away), build_side(home), rng, MercyRule::Off);
    game.sides[kAway].innings.push_back(0);
    std::size_t spot = 0;
    std::uint64_t plays = 0;
    for (auto _ : state) {
        // Keep the bases and outs from running away: every third play starts afresh.
        if (game.outs > 2 || plays % 3 == 0) {
            game.outs = 0;
            game.bases = {};
        }
        game.scored.clear();  // the play record would do this
        FieldedTeam& field = fielding_team(game);
        const Hitter& batter = away.lineup[spot].hitter;
        const PitcherStint& stint = current_stint(field);
        const OutcomeRates rates =
            outcome_rates(batter, *stint.pitcher, fatigue_shift(stint), HomeBatting::No);
        // Framed rates settle only which category comes up; the ball's draw and its fielding below
        // take the unframed ones.
        const OutcomeRates framed = frame_rates(field, rates);
        // Other outcomes end the pass here, with no out or runner recorded.
        if (draw_plate_outcome(framed, game.rng) == PlateOutcome::InPlay) {
            const BallInPlay ball = draw_ball_in_play(rates, game.rng);
            const BallOutcome result = resolve_ball_in_play(game, ball.fielder, ball.kind, rates);
            BattingLine& line = batting_team(game).lines[spot];
            line.ab += 1;
            const Runner runner{spot, 0, rating(batter, HitterRating::Speed), true};
            benchmark::DoNotOptimize(advance_on_ball_in_play(game, result, ball.fielder, runner));
        }
        // spot and plays step together from zero, so the forced restarts fall on spots 0, 3 and 6.
        spot = (spot + 1) % 9;
        ++plays;
    }
}
BENCHMARK(plate_appearance_without_the_inning);

void lineup_odds_of_nine(benchmark::State& state) {
    const Side side = average_side(100);
    std::vector<Hitter> hitters;
    for (const LineupEntry& e : side.lineup)
        hitters.push_back(e.hitter);
    const Pitcher pitcher = average_side(200).starter;
    for (auto _ : state)
        benchmark::DoNotOptimize(lineup_odds(hitters, pitcher, HomeBatting::Yes));
}
BENCHMARK(lineup_odds_of_nine);

}  // namespace TP_TEST_SCOPE
