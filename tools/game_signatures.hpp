// Signatures of fixed runs of the simulation: a hash of everything a run
// produces, so one number shows whether the simulation changed. The
// benchmarks print them beside their timings (as a chess engine's bench
// prints its node count); the golden tests hold them to recorded values part
// by part, so a change of any tuning value fails a test that names what
// moved. Two runs: a fixed set of whole games between sides built from the
// initial rosters, and a live game replayed to its first pause of the ninth.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/rng.hpp"
#include "engine/sim/day_side.hpp"
#include "engine/sim/live.hpp"
#include "engine/sim/play_game.hpp"
#include "engine/sim/roster.hpp"
#include "engine/world/initial_rosters.hpp"
#include "sample_teams.hpp"

namespace tp::signature {

inline constexpr std::uint64_t kSeed = 20260101;
inline constexpr std::size_t kTeams = 64;
inline constexpr std::int64_t kFixedGames = 1000;

// A running hash of values of any plain kind.
struct Hash {
    std::uint64_t h = seed_hash({});

    void add(std::uint64_t x) { h = seed_hash_step(h, x); }
    void add(std::int64_t x) { add(static_cast<std::uint64_t>(x)); }
    void add(std::uint32_t x) { add(std::uint64_t{x}); }
    void add(std::uint8_t x) { add(std::uint64_t{x}); }
    void add(bool x) { add(std::uint64_t{x}); }
    void add(double x) { add(std::bit_cast<std::uint64_t>(x)); }
    template <class E>
    requires std::is_enum_v<E>
    void add(E e) { add(static_cast<std::uint64_t>(e)); }
    template <class T>
    void add(const std::optional<T>& v) {
        add(v.has_value());
        if (v) add(*v);
    }
};

// Teams spread over the strength ladder of the initial rosters.
inline std::vector<TeamRoster> sample_rosters() {
    const std::vector<InitialRoster>& all = initial_rosters();
    std::vector<TeamRoster> teams;
    std::int64_t id = 0;
    for (std::size_t t = 0; t < kTeams; ++t)
        teams.push_back(sample_team(all[t * (all.size() / kTeams)], id));
    return teams;
}

inline Side day_side(const TeamRoster& roster, std::int32_t day) {
    DayContext context;
    context.day = day;
    return build_day_side(roster, std::nullopt, context, std::nullopt, std::nullopt);
}

struct Pairing {
    Side away;
    Side home;
};

inline std::vector<Pairing> prebuilt_pairings(const std::vector<TeamRoster>& teams) {
    std::vector<Pairing> pairs;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const auto day = static_cast<std::int32_t>(i % 7);
        pairs.push_back(
            Pairing{day_side(teams[i], day), day_side(teams[(i * 7 + 3) % teams.size()], day)});
    }
    return pairs;
}

inline void add_batting(Hash& h, const BattingLine& l) {
    h.add(l.id);
    for (std::uint32_t v : {l.pa, l.ab, l.r, l.h, l.doubles, l.triples, l.hr, l.rbi, l.bb, l.so,
                            l.hbp, l.sb, l.cs, l.sf, l.sh, l.fo, l.po, l.a, l.e})
        h.add(v);
    h.add(l.position);
    h.add(l.entered);
}

inline void add_pitching(Hash& h, const PitchingLine& l) {
    h.add(l.id);
    for (std::uint32_t v : {l.outs, l.bf, l.pitches, l.h, l.r, l.er, l.bb, l.so, l.hbp, l.hr})
        h.add(v);
    h.add(l.decision);
    h.add(l.started);
}

// The fielding runs credited to the lines: what the play-by-play and the
// counting lines never show.
inline void add_fielding(Hash& h, const std::vector<BattingLine>& batting,
                         const std::vector<PitchingLine>& pitching) {
    for (const BattingLine& l : batting)
        for (double v : {l.oaa, l.rng, l.arm, l.frm, l.fld})
            h.add(v);
    for (const PitchingLine& l : pitching)
        h.add(l.def);
}

inline void add_play(Hash& h, const PlayEvent& p) {
    for (const RunnerMove& m : p.moves) {
        h.add(m.player);
        h.add(m.from);
        h.add(m.to);
    }
    h.add(p.batter);
    h.add(p.pitcher);
    h.add(p.top);
    h.add(p.zone);
    h.add(p.event);
    for (std::uint8_t v : {p.inning, p.outs, p.runs, p.bases, p.pitches})
        h.add(v);
}

// A box score's parts, hashed apart so that a change names what it moved.
struct BoxScores {
    Hash score;     // runs, hits and errors, and the runs by half inning
    Hash batting;   // every batting line's counts
    Hash pitching;  // every pitching line, with the decisions
    Hash fielding;  // the fielding runs credited
    Hash plays;     // the play-by-play

    void add(const GameResult& r) {
        for (std::size_t s = 0; s < 2; ++s) {
            score.add(r.runs[s]);
            score.add(r.hits[s]);
            score.add(r.errors[s]);
            for (std::uint32_t runs : r.innings[s])
                score.add(runs);
            for (const BattingLine& l : r.batting[s])
                add_batting(batting, l);
            for (const PitchingLine& l : r.pitching[s])
                add_pitching(pitching, l);
            add_fielding(fielding, r.batting[s], r.pitching[s]);
        }
        for (const PlayEvent& p : r.plays)
            add_play(plays, p);
    }

    std::uint64_t combined() const {
        return seed_hash({score.h, batting.h, pitching.h, fielding.h, plays.h});
    }
};

// The box scores of the fixed games: game i pairs the sides of pairing
// i mod 64 and plays with the game generator of id i.
inline BoxScores fixed_games(const std::vector<Pairing>& pairs) {
    BoxScores out;
    for (std::int64_t id = 0; id < kFixedGames; ++id) {
        const Pairing& p = pairs[static_cast<std::size_t>(id) % pairs.size()];
        Rng rng = game_rng(kSeed, id);
        out.add(play_game(p.away, p.home, Stage::Regular, rng));
    }
    return out;
}

inline BoxScores fixed_games() {
    return fixed_games(prebuilt_pairings(sample_rosters()));
}

// ---- The live game ------------------------------------------------------------

// Two initial rosters, a third and two thirds up the ladder, built for day 3.
inline std::array<Side, 2> live_sides() {
    const std::vector<InitialRoster>& all = initial_rosters();
    std::array<Side, 2> sides;
    for (std::size_t s = 0; s < 2; ++s) {
        DayContext context;
        context.day = 3;
        const InitialRoster& roster = all[(s + 1) * all.size() / 3];
        std::int64_t first_id = static_cast<std::int64_t>(s) * 1000;
        sides[s] = build_day_side(sample_team(roster, first_id), std::nullopt, context,
                                  std::nullopt, std::nullopt);
    }
    return sides;
}

// The actions that bring a game to the first pause of the ninth inning, run
// on half inning by half inning as Game Day's "half" does: the first game id
// whose game gets there.
struct NinthInning {
    std::int64_t game_id = 0;
    std::vector<Action> actions;
};

inline NinthInning reach_ninth(const std::array<Side, 2>& sides, std::uint8_t user) {
    for (std::int64_t id = 1;; ++id) {
        std::vector<Action> actions;
        for (;;) {
            auto step = play_live(kSeed, id, Stage::Regular, sides, user, actions, RunMode::Half);
            if (!step || step->result) break;
            actions = std::move(step->actions);
            if (step->state.inning == 9) return NinthInning{id, std::move(actions)};
        }
    }
}

inline void add_action(Hash& h, const Action& action) {
    h.add(static_cast<std::uint64_t>(action.index()));
    std::visit(
        [&h](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::Pitcher> || std::is_same_v<A, act::PinchHit>) {
                h.add(a.id);
            } else if constexpr (std::is_same_v<A, act::PinchRun>) {
                h.add(a.base);
                h.add(a.id);
            } else if constexpr (std::is_same_v<A, act::Defense>) {
                h.add(a.id);
                h.add(a.out);
            } else if constexpr (std::is_same_v<A, act::Switch>) {
                h.add(a.a);
                h.add(a.b);
            } else if constexpr (std::is_same_v<A, act::Call>) {
                h.add(a.call);
            }
        },
        action);
}

inline void add_odds(Hash& h, const ExpectedRates& odds) {
    h.add(odds.reach);
    h.add(odds.k);
    h.add(odds.hr);
}

// Everything the Game Day screen is shown at a pause.
inline std::uint64_t live_state_hash(const LiveState& s) {
    Hash h;
    h.add(s.inning);
    h.add(s.top);
    h.add(s.outs);
    h.add(s.over);
    for (const auto& base : s.bases)
        h.add(base);
    for (const LiveTeam& t : s.teams) {
        for (const LiveSpot& spot : t.lineup) {
            h.add(spot.id);
            h.add(spot.position);
        }
        h.add(t.up);
        h.add(t.pitcher.id);
        h.add(t.pitcher.pitches);
        h.add(t.pitcher.limit);
        h.add(t.pitcher.fatigue);
        for (std::int64_t id : t.bench)
            h.add(id);
        for (std::int64_t id : t.bullpen)
            h.add(id);
        h.add(t.runs);
        h.add(t.hits);
        h.add(t.errors);
        for (std::uint32_t runs : t.innings)
            h.add(runs);
        for (const BattingLine& l : t.batting)
            add_batting(h, l);
        for (const PitchingLine& l : t.pitching)
            add_pitching(h, l);
        add_fielding(h, t.batting, t.pitching);
    }
    for (const PlayEvent& p : s.plays)
        add_play(h, p);
    for (const SubEvent& sub : s.subs) {
        h.add(static_cast<std::uint64_t>(sub.play));
        h.add(sub.side);
        h.add(sub.player_in);
        h.add(sub.player_out);
        h.add(sub.inning);
        h.add(sub.position);
        h.add(sub.kind);
        h.add(sub.top);
    }
    for (PlateCall call : s.calls)
        h.add(call);
    h.add(s.advice.has_value());
    if (s.advice) add_action(h, *s.advice);
    h.add(s.odds.has_value());
    if (s.odds) add_odds(h, *s.odds);
    for (const auto* list : {&s.bench_odds, &s.pen_odds})
        for (const PlayerOdds& o : *list) {
            h.add(o.id);
            add_odds(h, o.odds);
        }
    return h.h;
}

struct LiveReplay {
    std::size_t plays = 0;  // plays replayed to the pause
    std::uint64_t state = 0;
};

// The pause at the ninth, replayed from the first pitch with the actions
// stored so far.
inline LiveReplay live_at_the_ninth(const std::array<Side, 2>& sides, const NinthInning& ninth,
                                    std::uint8_t user) {
    const auto step =
        play_live(kSeed, ninth.game_id, Stage::Regular, sides, user, ninth.actions, RunMode::Pause);
    if (!step) return {};
    return LiveReplay{step->state.plays.size(), live_state_hash(step->state)};
}

inline LiveReplay live_at_the_ninth(std::uint8_t user) {
    const std::array<Side, 2> sides = live_sides();
    return live_at_the_ninth(sides, reach_ninth(sides, user), user);
}

}  // namespace tp::signature
