/*
 * Applies the user's queued actions to a running game until a plate appearance can start or the
 * game has to stop. take_actions moves next_action past one action at a time and hands it to the
 * Apply visitor: moves change the game and let the loop read on, while a call, a hand-over or a
 * refusal ends it. Once the queue is used up, the run mode decides between adding a staff action
 * to that same queue and waiting. Each move tests all its conditions before it touches a side or a
 * runner, so a refused one leaves both as they were.
 */
#include "engine/sim/live_actions.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/check.hpp"

namespace tp {

namespace {

// Outcome of one queued action: read on, play with a call, or stop.
struct Applied {
    // While this is false, take_actions ignores the step and reads the next action.
    bool done = false;  // the action started the plate appearance or stopped the game
    ActionStep step{};
};

constexpr Applied read_on() {
    return Applied{};
}

// The text goes in as a filled optional; wait_for_user stores the same type empty, and that
// difference tells a refusal from a plain wait.
Applied refuse(GameSim& game, const char* message) {
    game.stop = std::optional<std::string>(std::string(message));
    return Applied{true, ActionStep{ActionStepKind::Stop, std::nullopt}};
}

constexpr Applied play_with(std::optional<PlateCall> call) {
    return Applied{true, ActionStep{ActionStepKind::Play, call}};
}

// The index found also addresses bench_used, which callers test separately so that an unknown man
// and a used one get different messages.
std::optional<std::size_t> bench_index(const FieldedTeam& team, std::int64_t id) {
    const std::vector<Hitter>& bench = team.side->bench;
    for (std::size_t j = 0; j < bench.size(); ++j)
        if (bench[j].id == id) return j;
    return std::nullopt;
}

// Searches the men now holding the nine spots, the DH among them, so callers that need a real
// fielder must test the position afterwards.
std::optional<std::size_t> spot_of(const FieldedTeam& team, std::int64_t id) {
    for (std::size_t s = 0; s < kSpots; ++s)
        if (team.fielders[s].hitter->id == id) return s;
    return std::nullopt;
}

// Visitor with one overload for each kind of action; std::visit won't compile if a kind is added
// to Action without a matching overload here.
struct Apply {
    GameSim& game;

    // Moves need the user's side; a call or a hand-over to the staff does not.
    std::uint8_t side() const {
        TP_CHECK(game.user_side.has_value(), "a user team");
        return *game.user_side;
    }
    // The half's number doubles as the index of the batting side: kAway bats in the top.
    bool bats() const { return game.half == side(); }
    FieldedTeam& team() { return game.sides[side()]; }

    Applied operator()(const act::Pitcher& a) {
        if (bats()) return refuse(game, "your team is batting");
        const std::vector<Pitcher>& bullpen = team().side->bullpen;
        const auto it = std::find_if(bullpen.begin(), bullpen.end(),
                                     [&](const Pitcher& p) { return p.id == a.id; });
        if (it == bullpen.end()) return refuse(game, "he isn't in the bullpen");
        // The same index addresses the bullpen and bullpen_used, so the two must stay parallel.
        const auto k = static_cast<std::size_t>(it - bullpen.begin());
        if (team().bullpen_used[k]) return refuse(game, "he's already pitched today");
        change_pitcher(game, side(), k);
        return read_on();
    }

    Applied operator()(const act::PinchHit& a) {
        if (!bats()) return refuse(game, "your team is in the field");
        const std::optional<std::size_t> j = bench_index(team(), a.id);
        if (!j) return refuse(game, "he isn't on the bench");
        if (team().bench_used[*j]) return refuse(game, "he's already been in the game");
        const std::size_t spot = team().next_spot;
        // The new man takes over the due-up spot with its fielding position; a better defensive
        // arrangement needs a later move.
        substitute(game, side(), spot, *j, team().fielders[spot].position, Entered::PinchHitter);
        return read_on();
    }

    Applied operator()(const act::PinchRun& a) {
        if (!bats()) return refuse(game, "your team is in the field");
        // The range test has to come first, since it keeps the index into the three bases valid.
        if (a.base > 2 || !game.bases[a.base]) return refuse(game, "nobody's on that base");
        const std::optional<std::size_t> j = bench_index(team(), a.id);
        if (!j) return refuse(game, "he isn't on the bench");
        if (team().bench_used[*j]) return refuse(game, "he's already been in the game");
        Runner& runner = *game.bases[a.base];
        const std::size_t spot = team().line_spot[runner.line];
        // The runner remembers his batting line, not his spot. If the spot's current line is a
        // different one, someone has replaced him since he reached base, and a pinch runner would
        // push the wrong man out.
        if (team().spot_line[spot] != runner.line)
            return refuse(game, "that runner has left the game");
        substitute(game, side(), spot, *j, team().fielders[spot].position, Entered::PinchRunner);
        runner.line = team().lines.size() - 1;
        // The runner carries his own copy of the speed, so it must be renewed along with the line.
        runner.speed = rating(team().side->bench[*j], HitterRating::Speed);
        return read_on();
    }

    Applied operator()(const act::Defense& a) {
        if (bats()) return refuse(game, "your team is batting");
        const std::optional<std::size_t> spot = spot_of(team(), a.out);
        if (!spot) return refuse(game, "he isn't in the game");
        const Position position = team().fielders[*spot].position;
        if (position == Position::DH)
            return refuse(game, "the DH doesn't field; pinch hit for him instead");
        const std::optional<std::size_t> j = bench_index(team(), a.id);
        if (!j) return refuse(game, "he isn't on the bench");
        if (team().bench_used[*j]) return refuse(game, "he's already been in the game");
        substitute(game, side(), *spot, *j, position, Entered::Defense);
        return read_on();
    }

    Applied operator()(const act::Switch& a) {
        if (bats()) return refuse(game, "your team is batting");
        const std::optional<std::size_t> pa = spot_of(team(), a.a);
        const std::optional<std::size_t> pb = spot_of(team(), a.b);
        if (!pa || !pb) return refuse(game, "he isn't in the game");
        if (*pa == *pb) return refuse(game, "pick two different fielders");
        Fielder& fa = team().fielders[*pa];
        Fielder& fb = team().fielders[*pb];
        if (fa.position == Position::DH || fb.position == Position::DH)
            return refuse(game, "the DH doesn't field");
        // Only the positions change hands; both men keep their batting spots and lines.
        std::swap(fa.position, fb.position);
        refresh_catcher_values(team());
        // Built after the swap, so the position is the one the first man moves to: if he goes from
        // left to right field, the event says right. The man listed as going out stays in the
        // game.
        game.subs.push_back(SubEvent{
            .play = game.plays.size(),
            .side = side(),
            .player_in = a.a,
            .player_out = a.b,
            .inning = game.inning,
            .position = fa.position,
            .kind = SubKind::Switch,
            .top = game.half == kAway,
        });
        return read_on();
    }

    Applied operator()(const act::Call& a) {
        // Asked afresh for each call, so moves applied earlier from the queue already count.
        const PlateCalls calls = available_calls(game);
        if (std::find(calls.begin(), calls.end(), a.call) != calls.end()) return play_with(a.call);
        if (a.call == PlateCall::Bunt)
            return refuse(game,
                          "no bunt: it takes a runner on first or second, third open, and fewer "
                          "than two outs");
        if (a.call == PlateCall::Steal)
            return refuse(game, "nobody can steal: the next base is taken");
        return refuse(game, "only the team in the field can walk him");
    }

    Applied operator()(const act::Staff&) { return play_with(std::nullopt); }
};

ActionStep wait_for_user(GameSim& game) {
    game.stop = std::optional<std::string>();
    return ActionStep{ActionStepKind::Stop, std::nullopt};
}

// The staff's turn is written into the action list, so a later replay of the stored list takes the
// same path. Setting next_action to the new size marks it as consumed; otherwise the next plate
// appearance would read it a second time.
ActionStep run_on_for_staff(GameSim& game) {
    game.actions.emplace_back(act::Staff{});
    game.next_action = game.actions.size();
    return ActionStep{ActionStepKind::Play, std::nullopt};
}

}  // namespace

ActionStep take_actions(GameSim& game) {
    Apply apply{game};

    // 1-2. Read the queue in order; a refused action stays consumed.
    while (game.next_action < game.actions.size()) {
        const Action action = game.actions[game.next_action];
        game.next_action += 1;
        const Applied applied = std::visit(apply, action);
        // Several moves can thus precede one plate appearance: with a pinch hitter, a pinch runner
        // and a hand-over queued, the first two are applied, the third starts play, and
        // next_action stands at 3.
        if (applied.done) return applied.step;
    }

    // 4. The queue is used up.
    const RunMark here{game.inning, game.half};
    switch (static_cast<RunMode>(game.run_mode)) {
        case RunMode::Half:
            // The mark is set where the queue first runs dry. If that is the top of the 7th, the
            // staff plays on until the bottom half's first plate appearance, where the mark no
            // longer matches and the game waits.
            if (!game.run_mark) game.run_mark = here;
            if (*game.run_mark == here) return run_on_for_staff(game);
            return wait_for_user(game);
        case RunMode::End:
            return run_on_for_staff(game);
        default:
            return wait_for_user(game);
    }
}

}  // namespace tp
