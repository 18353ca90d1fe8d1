// The user's postseason run, worked out from the brackets view.
#include "results/postseason_run.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/who_won.hpp"
#include "engine/words.hpp"
#include "store/game_row.hpp"

namespace tp {
namespace {

// The result points into b.teams, so it is good only as long as the bracket is. Null means the
// program is not in this bracket.
const BracketTeamView* team_of(const BracketView& b, std::int64_t program) {
    const auto at = std::ranges::find(b.teams, program, &BracketTeamView::program_id);
    return at == b.teams.end() ? nullptr : &*at;
}

// The school that beat the program in its last lost game of the bracket.
std::optional<std::string> beaten_by(const BracketView& b, std::int64_t program) {
    // Overwritten at every loss, so the last one in the order of b.games stays: a loss to A, a
    // win, then a loss to B gives B. This relies on the games being listed in playing order.
    std::optional<std::int64_t> by;
    for (const BracketGameView& g : b.games) {
        // A game without both scores has no winner yet and can't count as a loss.
        if (!g.home_runs || !g.away_runs) continue;
        const bool home_side_won = home_won(*g.home_runs, *g.away_runs);
        if (g.home_id == program && !home_side_won) by = g.away_id;
        if (g.away_id == program && home_side_won) by = g.home_id;
    }
    if (!by) return std::nullopt;
    const BracketTeamView* team = team_of(b, *by);
    return team ? std::optional<std::string>(team->school) : std::nullopt;
}

// Sets what every kind shares. The fields of one kind only, such as opponent or w, keep their
// defaults until the caller fills them.
PostseasonRun run_of(RunKind kind, std::optional<std::string> bracket) {
    PostseasonRun run;
    run.kind = kind;
    run.bracket = std::move(bracket);
    return run;
}

// Indexed by the numeric value of RunKind in postseason_run_json, so the words must stand in the
// order of the enum. A new kind needs its word at the same place.
constexpr std::array<std::string_view, 7> kRunKindTexts = {
    "champion", "next", "alive", "advanced", "waiting_field", "eliminated", "missed_field"};
static_assert(words_fit<RunKind>(kRunKindTexts));

}  // namespace

std::optional<PostseasonRun> postseason_run(std::span<const BracketView> brackets,
                                            std::int64_t program) {
    if (brackets.empty()) return std::nullopt;
    // 1. The program's brackets in playing order; its run is told by the deepest.
    std::vector<const BracketView*> mine;
    for (const BracketView& b : brackets)
        if (team_of(b, program)) mine.push_back(&b);
    // The stage is compared first and the id only breaks ties within a stage, so back() is a
    // bracket of the latest stage whatever its id. This needs the values of Stage to rise in
    // playing order.
    std::ranges::stable_sort(mine, [](const BracketView* a, const BracketView* b) {
        return std::pair(a->stage, a->id) < std::pair(b->stage, b->id);
    });
    // Any bracket past the conference stage shows that the national field has been placed, even if
    // the program isn't in it. The answer serves twice: for a program in no bracket, and for one
    // beaten in its conference tournament.
    const bool field_set = std::ranges::any_of(
        brackets, [](const BracketView& b) { return b.stage != Stage::Conference; });
    const RunKind not_in = field_set ? RunKind::MissedField : RunKind::WaitingField;
    // Also guards the back() below, which needs at least one bracket.
    if (mine.empty()) return run_of(not_in, std::nullopt);
    const BracketView& last = *mine.back();

    // 2. Won it: the title, or through to a stage not placed yet.
    if (last.champion_id == program)
        return run_of(last.stage == Stage::Final ? RunKind::Champion : RunKind::Advanced,
                      last.name);

    // 3. Out: of a national bracket, or of its conference tournament.
    if (out_of_bracket(last, program)) {
        // A conference loser may still be placed in the national field, so it waits until that is
        // set. Once placed, its deepest bracket is a national one; a deepest bracket still at the
        // conference stage with the field set means it was left out.
        const RunKind kind = last.stage != Stage::Conference ? RunKind::Eliminated : not_in;
        PostseasonRun run = run_of(kind, last.name);
        run.by = beaten_by(last, program);
        return run;
    }

    // 4. Alive: its next game when set, else its record while it waits.
    const auto next = std::ranges::find_if(last.games, [&](const BracketGameView& g) {
        // A game without a score is still to be played, and the first such game of the program in
        // list order is taken as its next.
        return !g.home_runs && (g.home_id == program || g.away_id == program);
    });
    if (next != last.games.end()) {
        const std::int64_t other = next->home_id == program ? next->away_id : next->home_id;
        const BracketTeamView* team = team_of(last, other);
        PostseasonRun run = run_of(RunKind::Next, last.name);
        // An opponent not among the bracket's teams leaves an empty name; the game is still
        // reported, with its id.
        run.opponent = team ? team->school : std::string{};
        run.home = next->home_id == program;
        run.game_id = next->id;
        return run;
    }
    // Can't be null: `last` comes from `mine`, which holds only brackets where team_of found the
    // program.
    const BracketTeamView* me = team_of(last, program);
    PostseasonRun run = run_of(RunKind::Alive, last.name);
    run.w = me->w;
    run.l = me->l;
    return run;
}

// Alive counts although no game is set yet, because its next game appears once other games are
// played. Advanced and WaitingField don't count.
bool has_game_to_play(const std::optional<PostseasonRun>& run) {
    return run && (run->kind == RunKind::Next || run->kind == RunKind::Alive);
}

json::Value postseason_run_json(const std::optional<PostseasonRun>& run) {
    if (!run) return json::Value(nullptr);
    json::Value v = json::Object{};
    v.add("kind", std::string(kRunKindTexts[static_cast<std::size_t>(run->kind)]));
    v.add("bracket", run->bracket);
    // The keys depend on the kind, so a reader must look at "kind" first: "home" is there only for
    // next, "w" and "l" only for alive, "by" only for the three kinds that are out or not in.
    switch (run->kind) {
        case RunKind::Champion:
        case RunKind::Advanced:
            break;
        case RunKind::Next:
            v.add("opponent", run->opponent);
            v.add("home", run->home);
            v.add("game_id", run->game_id);
            break;
        case RunKind::Alive:
            v.add("w", run->w);
            v.add("l", run->l);
            break;
        case RunKind::WaitingField:
        case RunKind::Eliminated:
        case RunKind::MissedField:
            v.add("by", run->by);
            break;
    }
    return v;
}

Result<json::Value> postseason_run_command(OpenSave& save) {
    const GameRow game = TP_TRY(load_game_row(save.conn));
    std::optional<PostseasonRun> run;
    // A save without a user program skips the brackets and answers with a null run and has_game
    // false.
    if (game.user_program_id) {
        const Naming naming = TP_TRY(load_naming(save.conn));
        const auto brackets = TP_TRY(bracket_views(save.conn, game.year, naming));
        run = postseason_run(brackets, *game.user_program_id);
    }
    json::Value v = json::Object{};
    v.add("run", postseason_run_json(run));
    v.add("has_game", has_game_to_play(run));
    return v;
}

}  // namespace tp
