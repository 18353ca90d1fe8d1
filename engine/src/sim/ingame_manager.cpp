/*
 * Decides the staff's moves during a game: defensive replacements, pitching changes and pinch
 * hitters. The choosers read the score, the inning, the current stint and the used flags, and
 * return a bench or bullpen index or nothing. before_plate_appearance is where the fielding side's
 * choices are carried out, with defense ahead of pitching, while pinch hitters are applied by the
 * caller. Bullpen order carries meaning throughout: index 0 is the closer, and later positions are
 * used earlier in games or when the margin is wide.
 */
#include "engine/sim/ingame_manager.hpp"

#include <array>

#include "engine/check.hpp"
#include "engine/sim/fielding.hpp"
#include "engine/sim/manager.hpp"
#include "engine/sim/substitutions.hpp"

namespace tp {

namespace {

// Weights of speed, c_glove, if_glove, of_glove and arm in a fielder's worth.
struct DefenseWeights {
    double speed, c_glove, if_glove, of_glove, arm;
};

// Rows C..RF in Position order.
constexpr std::array<DefenseWeights, 8> kDefenseWeights = {{
    {0.0, 5.55, 0.0, 0.0, 4.14},
    {0.0, 0.0, 5.1, 0.0, 0.0},
    {1.05, 0.0, 6.39, 0.0, 1.5},
    {1.43, 0.0, 5.7, 0.0, 3.62},
    {0.0, 0.0, 4.53, 0.0, 3.17},
    {0.81, 0.0, 0.0, 4.36, 1.13},
    {2.11, 0.0, 0.0, 6.92, 1.66},
    {0.76, 0.0, 0.0, 4.36, 2.14},
}};

// A replacement has to be this much better to be worth the move.
constexpr double kReplacementGain = 8.0;
// Counted for each side over the whole game in def_subs, which before_plate_appearance raises.
constexpr std::uint32_t kMaxDefensiveSubs = 2;
constexpr std::uint8_t kReplacementInning = 8;

// A pinch hitter has to be this much better, and the staff uses three at most.
constexpr double kPinchHitGain = 3.0;
constexpr std::uint32_t kMaxPinchHitters = 3;
constexpr std::uint8_t kPinchHitInning = 7;
// Measured in the points of batting_score, so it can outweigh kPinchHitGain by itself.
constexpr double kSameHandPenalty = 4.0;
constexpr double kPinchHitGloveFloor = 40.0;

// Relies on the enum order: C to RF are indices 0 to 7, the same as the rows of kDefenseWeights.
constexpr bool is_fielding_position(Position p) {
    return index_of(p) <= index_of(Position::Right);
}

// Runs are widened to signed numbers before subtracting, so 2 against 5 gives -3 and does not
// wrap.
std::int32_t lead_of(const GameSim& game, std::uint8_t side) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(game.sides[side].runs) -
                                     static_cast<std::int64_t>(game.sides[1 - side].runs));
}

// The window is lopsided: from two runs behind to three ahead, from the sixth inning on.
bool late_and_close(const GameSim& game, std::int32_t lead) {
    return game.inning >= 6 && lead >= -2 && lead <= 3;
}

// The closer is the pitcher at index 0, so the test for an empty pen has to come before the
// indexing.
bool closer_available(const FieldedTeam& team) {
    return !team.side->bullpen.empty() && !team.bullpen_used[0] &&
           team.side->bullpen[0].readiness.relief_available;
}

// A tired reliever's worth, for choosing among tired relievers only.
double rested_value(const Pitcher& p) {
    const double percent = p.readiness.percent;
    // Each missing percent of readiness takes 0.15 off three of the pitching ratings. At 60
    // percent that is 6 points, and stamina counts at 0.76 of its value. The weights add up to
    // 100, which the final division takes out.
    const double t = 0.15 * (100.0 - percent);
    return (3.0 * rating(p, PitcherRating::Stamina) * (0.4 + 0.6 * percent / 100.0) +
            33.0 * (rating(p, PitcherRating::Fastball) - t) +
            19.0 * (rating(p, PitcherRating::Offspeed) - t) +
            30.0 * (rating(p, PitcherRating::Control) - t) + 15.0 * rating(p, PitcherRating::Iq)) /
           100.0;
}

}  // namespace

// A catcher with glove 60 and arm 50 is worth (5.55 * 60 + 4.14 * 50) / 9.69, about 55.7. With a
// penalty of 10 the numerator drops by 55.5 and he is worth 50.
double defensive_value(const Hitter& hitter, Position position) {
    // The table has no row for the other positions, so this must hold before it is indexed.
    TP_CHECK(is_fielding_position(position), "no defensive worth at {}", position_text(position));
    const DefenseWeights& w = kDefenseWeights[static_cast<std::size_t>(index_of(position))];
    const double penalty = position_penalty(hitter.listed, position);
    double numerator = w.speed * rating(hitter, HitterRating::Speed) +
                       w.c_glove * rating(hitter, HitterRating::CGlove) +
                       w.if_glove * rating(hitter, HitterRating::IfGlove) +
                       w.of_glove * rating(hitter, HitterRating::OfGlove) +
                       w.arm * rating(hitter, HitterRating::Arm);
    // Only the glove weight is penalised; speed and arm count in full at an unfamiliar position.
    numerator -= penalty * (w.c_glove + w.if_glove + w.of_glove);
    return numerator / (w.speed + w.c_glove + w.if_glove + w.of_glove + w.arm);
}

// Tries each unused bench hitter at each fielding spot and keeps the single pair with the largest
// gain. It changes nothing, so a second replacement takes another call after the first is made.
std::optional<DefensiveReplacement> defensive_replacement(const GameSim& game, std::uint8_t side) {
    TP_CHECK(side < 2, "no side {}", side);
    const FieldedTeam& team = game.sides[side];
    const std::int32_t lead = lead_of(game, side);
    // Open from the eighth inning with a lead of one to three runs, until the side has used its
    // two replacements.
    if (game.inning < kReplacementInning || lead < 1 || lead > 3 ||
        team.def_subs >= kMaxDefensiveSubs)
        return std::nullopt;

    const std::vector<Hitter>& bench = team.side->bench;
    std::optional<DefensiveReplacement> best;
    double best_gain = 0.0;
    for (std::size_t spot = 0; spot < kSpots; ++spot) {
        const Fielder& now = team.fielders[spot];
        // The designated hitter does not field, and defensive_value would reject his position.
        if (now.position == Position::DH) continue;
        const double current = defensive_value(*now.hitter, now.position);
        for (std::size_t j = 0; j < bench.size(); ++j) {
            if (team.bench_used[j]) continue;
            const double gain = defensive_value(bench[j], now.position) - current;
            // With a current fielder worth 50, a replacement needs at least 58. On equal gains the
            // earlier spot and the earlier bench hitter stay.
            if (gain >= kReplacementGain && (!best || gain > best_gain)) {
                best = DefensiveReplacement{spot, j};
                best_gain = gain;
            }
        }
    }
    return best;
}

// Picks by inning and margin among the rested arms, and turns to tired ones only when nobody is
// rested. A caller that insists on a rested pitcher must therefore check the result.
std::optional<std::size_t> choose_reliever(const GameSim& game, std::uint8_t side) {
    TP_CHECK(side < 2, "no side {}", side);
    const FieldedTeam& team = game.sides[side];
    const std::vector<Pitcher>& bullpen = team.side->bullpen;
    const std::int32_t lead = lead_of(game, side);
    const std::size_t n = bullpen.size();

    // 1-2. Who has not pitched (U), and who of them is rested (A). Called
    // before most plate appearances late in close games, so nothing is
    // gathered into lists: each rule walks the pen itself.
    const auto unused = [&](std::size_t k) { return !team.bullpen_used[k]; };
    const auto rested = [&](std::size_t k) {
        return unused(k) && bullpen[k].readiness.relief_available;
    };
    const auto first_rested = [&](auto&& also) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < n; ++k)
            if (rested(k) && also(k)) return k;
        return std::nullopt;
    };
    const auto last_rested = [&]() -> std::optional<std::size_t> {
        for (std::size_t k = n; k-- > 0;)
            if (rested(k)) return k;
        return std::nullopt;
    };

    // The rested arm nearest the front of the pen, kept as the fallback for the close-game rules
    // below.
    const std::optional<std::size_t> any = first_rested([](std::size_t) { return true; });
    if (!any) {
        // 3. Nobody rested: the freshest of the tired, or nobody at all.
        std::optional<std::size_t> best;
        for (std::size_t k = 0; k < n; ++k) {
            if (!unused(k)) continue;
            if (!best) {
                best = k;
                continue;
            }
            const Pitcher& a = bullpen[k];
            const Pitcher& b = bullpen[*best];
            // Readiness decides first and rested_value breaks ties; if both are equal, the later
            // arm wins.
            if (a.readiness.percent > b.readiness.percent ||
                (a.readiness.percent == b.readiness.percent && rested_value(a) >= rested_value(b)))
                best = k;
        }
        return best;
    }

    // 4. By the situation.
    const std::uint8_t inning = game.inning;
    if (inning <= 5) {
        // Early: a long man from the back of the pen, the longest limit.
        const bool back_rested = first_rested([](std::size_t k) { return k >= 3; }).has_value();
        std::optional<std::size_t> best;
        std::uint32_t best_limit = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (!rested(k) || (back_rested && k < 3)) continue;
            const std::uint32_t limit = relief_limit(bullpen[k]);
            // An equal limit goes to the pitcher further back.
            if (!best || limit >= best_limit) {
                best = k;
                best_limit = limit;
            }
        }
        return best;
    }
    // From the ninth the closer may come in like anyone else. In the seventh and eighth he is held
    // back unless he is the only one rested. In the sixth the first two arms are both spared if
    // possible, then only the closer.
    if (late_and_close(game, lead)) {
        if (inning >= 9) return any;
        const auto not_closer = first_rested([](std::size_t k) { return k != 0; });
        if (inning >= 7) return not_closer ? not_closer : any;
        if (const auto back = first_rested([](std::size_t k) { return k >= 2; })) return back;
        return not_closer ? not_closer : any;
    }
    // With a margin of six or more either way, the rearmost rested arm pitches and the front of
    // the pen is saved.
    if (lead < -5 || lead > 5) return last_rested();

    // A middling margin: the middle of the pen, the least used of its front.
    std::size_t middle = 0;
    for (std::size_t k = 2; k < n; ++k)
        middle += rested(k) ? 1 : 0;
    // Only the first two arms can be rested here, so this gives index 1 if he is rested and
    // otherwise the closer.
    if (middle == 0) return last_rested();
    // Leaves the last two rested arms out of the comparison once there are more than three. Five
    // rested arms from index 2 on give three to compare; three or fewer give only the first.
    const std::size_t considered = middle <= 3 ? 1 : middle - 2;
    std::optional<std::size_t> best;
    std::size_t seen = 0;
    for (std::size_t k = 2; k < n && seen < considered; ++k) {
        if (!rested(k)) continue;
        ++seen;
        // The fewest pitches over seven days wins, and a tie stays with the arm nearer the front.
        if (!best || bullpen[k].readiness.pitches_7_days < bullpen[*best].readiness.pitches_7_days)
            best = k;
    }
    return best;
}

// Judges the current pitcher by his role and by whether the half inning is just opening, then asks
// choose_reliever for a name. A change that is due still returns none when the pen is used up.
std::optional<std::size_t> pitching_change_due(const GameSim& game, HalfOpening first_pa) {
    const auto side = static_cast<std::uint8_t>(1 - game.half);
    const FieldedTeam& team = game.sides[side];
    const PitcherStint& stint = current_stint(team);
    const std::int32_t lead = lead_of(game, side);
    const std::uint32_t pitches = stint.line.pitches;
    const std::uint32_t limit = stint.limit;
    const std::uint32_t runs = stint.line.r;
    const std::uint32_t outs = stint.line.outs;
    const bool opening = first_pa == HalfOpening::Yes;
    const bool closer_time = game.inning >= 9 && lead >= 0 && lead <= 3 && closer_available(team);

    bool change = false;
    if (stint.source.role == StintRole::Starter) {
        // Five runs are enough once half the limit is spent: with a limit of 90, from 45 pitches
        // on. Seven runs are enough at any count.
        if (runs >= 7 || (runs >= 5 && 2ull * pitches >= limit)) {
            change = true;
        } else if (!opening) {
            change = pitches >= limit;
        } else {
            // With a limit of 90, a starter opening an inning leaves at 80 pitches or more. At 69
            // or fewer, with under two runs allowed, he is cruising and keeps the ball even when
            // the closer is ready.
            const bool cruising = static_cast<std::uint64_t>(pitches) + 20 < limit && runs < 2;
            change =
                static_cast<std::uint64_t>(pitches) + 10 >= limit || (closer_time && !cruising);
        }
    } else if (!opening) {
        change = runs >= 4 || pitches >= limit;
    } else {
        const bool close = late_and_close(game, lead);
        // Six outs are two full innings, after which a reliever gives way between innings unless
        // the game is close.
        change = runs >= 4 || pitches >= limit || (outs >= 6 && !close) || closer_time;
        if (!change && close && outs >= 3) {
            // Give way to a rested arm that stands earlier in the pen.
            const std::optional<std::size_t> next = choose_reliever(game, side);
            // choose_reliever may fall back on a tired arm, so readiness is tested again. The
            // lower index keeps a pitcher from being replaced by one ranked behind him.
            change = next && team.side->bullpen[*next].readiness.relief_available &&
                     *next < stint.source.bullpen;
        }
    }
    if (!change) return std::nullopt;
    return choose_reliever(game, side);
}

void before_plate_appearance(GameSim& game, HalfOpening first_pa) {
    const auto side = static_cast<std::uint8_t>(1 - game.half);
    FieldedTeam& team = game.sides[side];
    if (first_pa == HalfOpening::Yes) {
        // The search runs afresh after each move, because the fielders have changed. Raising
        // def_subs is what guarantees that the loop ends.
        while (const std::optional<DefensiveReplacement> r = defensive_replacement(game, side)) {
            substitute(game, side, r->spot, r->bench, team.fielders[r->spot].position,
                       Entered::Defense);
            team.def_subs += 1;
        }
    }
    if (const std::optional<std::size_t> k = pitching_change_due(game, first_pa))
        change_pitcher(game, side, *k);
}

// A left-handed hitter worth 62 scores 58 against a left-handed pitcher and 62 against a
// right-handed one.
double batting_score(const Hitter& hitter, Hand pitcher_throws) {
    const double value = hitting_value(hitter);
    // Both tests at once: the hands differ from hitter to hitter.
    const bool same_hand = (hitter.bats != Hand::S) & (hitter.bats == pitcher_throws);
    return same_hand ? value - kSameHandPenalty : value;
}

std::optional<std::size_t> choose_pinch_hitter(const GameSim& game) {
    const FieldedTeam& bat = batting_team(game);
    const FieldedTeam& field = fielding_team(game);
    if (game.inning < kPinchHitInning) return std::nullopt;
    const std::int64_t lead =
        static_cast<std::int64_t>(bat.runs) - static_cast<std::int64_t>(field.runs);
    // Pinch hitters are used only when the side is tied or up to three runs behind.
    if (lead > 0 || lead < -3) return std::nullopt;
    if (bat.pinch_hits >= kMaxPinchHitters) return std::nullopt;

    const Hand throws = current_stint(field).pitcher->throws;
    const Fielder& due = bat.fielders[bat.next_spot];
    const double current = batting_score(*due.hitter, throws);
    const Position spot_position = due.position;
    const bool fielding_spot = is_fielding_position(spot_position);
    // A spot that is neither in the field nor the designated hitter's gets no pinch hitter.
    if (!fielding_spot && spot_position != Position::DH) return std::nullopt;

    const std::vector<Hitter>& bench = bat.side->bench;
    std::optional<std::size_t> best;
    double best_gain = 0.0;
    for (std::size_t j = 0; j < bench.size(); ++j) {
        if (bat.bench_used[j]) continue;
        const double gain = batting_score(bench[j], throws) - current;
        // The first candidate needs a gain of 3. After that an equal gain passes, so the later
        // bench hitter wins a tie, unlike in defensive_replacement.
        if (gain < kPinchHitGain || (best && gain < best_gain)) continue;
        // The glove last: it is the dearer test and rarely decides.
        if (fielding_spot && fielding_glove(bench[j], spot_position) < kPinchHitGloveFloor)
            continue;
        best = j;
        best_gain = gain;
    }
    return best;
}

}  // namespace tp
