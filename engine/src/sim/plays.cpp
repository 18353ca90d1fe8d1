#include "engine/sim/plays.hpp"

#include <algorithm>

#include "engine/sim/game.hpp"

namespace tp {

void score_run(GameSim& game, const Runner& runner, RunBattedIn rbi, std::size_t batter_line) {
    // After a walk-off only the rest of a home run still counts.
    if (game.over && !game.all_score) return;

    FieldedTeam& bat = batting_team(game);
    FieldedTeam& field = fielding_team(game);
    TP_CHECK(!bat.innings.empty(), "runs scored before the side came to bat");

    game.scored.push_back(runner.line);
    const std::uint32_t old = bat.runs;
    bat.runs += 1;
    bat.innings.back() += 1;
    bat.lines[runner.line].r += 1;
    if (rbi == RunBattedIn::Yes) bat.lines[batter_line].rbi += 1;

    PitchingLine& charged = field.pitchers[runner.pitcher].line;
    charged.r += 1;
    if (runner.earned) charged.er += 1;

    if (old == field.runs)
        game.lead_change = LeadChange{game.half, bat.pitchers.size() - 1, runner.pitcher};

    if (game.half == kHome && game.inning >= 9 && bat.runs > field.runs) game.over = true;
}

namespace {

// Where a batting line ended the play: 4 scored, 1-3 on that base, 0 nowhere.
std::uint8_t where_now(const GameSim& game, std::size_t line) {
    if (std::find(game.scored.begin(), game.scored.end(), line) != game.scored.end())
        return kToHome;
    for (std::size_t b = 0; b < game.bases.size(); ++b)
        if (game.bases[b] && game.bases[b]->line == line) return static_cast<std::uint8_t>(b + 1);
    return kToOut;
}

bool batter_is_out(PlayKind event) {
    switch (event) {
        case PlayKind::Strikeout:
        case PlayKind::GroundOut:
        case PlayKind::DoublePlay:
        case PlayKind::FlyOut:
        case PlayKind::SacFly:
        case PlayKind::LineOut:
        case PlayKind::SacBunt:
            return true;
        default:
            return false;
    }
}

bool batter_stays_at_plate(PlayKind event) {
    return event == PlayKind::StolenBase || event == PlayKind::CaughtStealing ||
           event == PlayKind::WildPitch;
}

// The batter's line. He is nearly always the one who just batted, in the spot
// before the next batter's; a player has one line a game, so a match there is
// the line a search would find.
std::size_t batter_line(const FieldedTeam& bat, std::int64_t batter) {
    const std::size_t last = bat.spot_line[(bat.next_spot + kSpots - 1) % kSpots];
    if (last < bat.lines.size() && bat.lines[last].id == batter) return last;
    const auto it = std::find_if(bat.lines.begin(), bat.lines.end(),
                                 [&](const BattingLine& l) { return l.id == batter; });
    TP_CHECK(it != bat.lines.end(), "batter {} has no line", batter);
    return static_cast<std::size_t>(it - bat.lines.begin());
}

}  // namespace

void record_play(GameSim& game, std::int64_t batter, PlayKind event, std::uint8_t outs,
                 std::uint32_t runs_before) {
    const FieldedTeam& bat = batting_team(game);
    const FieldedTeam& field = fielding_team(game);

    // Written in place: the list has room for a game's plays.
    PlayEvent& play = game.plays.emplace_back();
    // 1. Runners who began the play on base, lead runner first. Most plays
    // begin with the bases empty, and one test of the mask spares them the
    // three tests of the bases, which guess wrong as often as not.
    if (bases_mask(game.bases_before) != 0) {
        for (std::size_t b = game.bases_before.size(); b-- > 0;) {
            const std::optional<Runner>& runner = game.bases_before[b];
            if (!runner) continue;
            const auto from = static_cast<std::uint8_t>(b + 1);
            const std::uint8_t to = where_now(game, runner->line);
            if (to == from) continue;
            // A runner swept off the bases by a game-ending run made no move.
            if (to == kToOut && game.over) continue;
            play.moves.push_back(RunnerMove{bat.lines[runner->line].id, from, to});
        }
    }

    // 2. The batter, unless the play happened with him still at the plate.
    if (!batter_stays_at_plate(event)) {
        const std::size_t line = batter_line(bat, batter);
        if (batter_is_out(event)) {
            play.moves.push_back(RunnerMove{batter, kFromBatter, kToOut});
        } else {
            const std::uint8_t to = where_now(game, line);
            if (!(to == kToOut && game.over))
                play.moves.push_back(RunnerMove{batter, kFromBatter, to});
        }
    }

    // 3. The event itself.
    play.batter = batter;
    play.pitcher = current_stint(field).line.id;
    play.top = game.half == kAway;
    play.zone = game.play_zone;
    play.event = event;
    play.inning = game.inning;
    play.outs = outs;
    play.runs = static_cast<std::uint8_t>(bat.runs - runs_before);
    play.bases = bases_mask(game.bases);
    play.pitches = static_cast<std::uint8_t>(game.play_pitches & 0xffu);

    // 4-5. The next play starts from here.
    game.play_pitches = 0;
    game.play_zone.reset();
    game.bases_before = game.bases;
    game.scored.clear();
}

void record_out(GameSim& game) {
    FieldedTeam& field = fielding_team(game);
    game.outs += 1;
    current_stint(field).line.outs += 1;
    // Every line is added to, the DH's with nothing: a branch on him would
    // guess wrong once an out.
    for (std::size_t spot = 0; spot < kSpots; ++spot)
        line_at_spot(field, spot).fo += field.fielders[spot].position != Position::DH ? 1u : 0u;
}

}  // namespace tp
