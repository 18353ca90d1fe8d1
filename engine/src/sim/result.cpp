/*
 * Turns a decided game record into the result that outlives it, naming the pitchers of record on
 * the way. The decisions rest on the LeadChange that score_run overwrites whenever a run breaks a
 * tie, so the one left at the end is the go-ahead for good. They are written into the pitching
 * lines, so decide_game has to run before finish_game copies those lines.
 */
#include "engine/sim/result.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace tp {

namespace {

// A starter who goes ahead for good needs this many outs to keep the win.
constexpr std::uint32_t kStarterWinOuts = 15;

// Index 0 is the starter; a reliever who was in when the lead came keeps the win. A starter short
// of 15 outs passes it to the reliever with the most outs, the earlier one on a tie: outs of 12,
// 3, 6, 6 pick index 2.
std::size_t winning_pitcher(const std::vector<PitcherStint>& stints, std::size_t winner) {
    if (winner != 0) return winner;
    if (stints.size() == 1 || stints[0].line.outs >= kStarterWinOuts) return 0;
    std::size_t best = 1;
    for (std::size_t i = 2; i < stints.size(); ++i)
        if (stints[i].line.outs > stints[best].line.outs) best = i;
    return best;
}

// A lead of 2 at entry needs three outs, or one if save_chance is set; a lead of 5 needs nine
// unless save_chance is set.
bool earns_save(const PitcherStint& f) {
    const std::int32_t lead = f.lead_at_entry;
    const std::uint32_t outs = f.line.outs;
    return (lead >= 1 && lead <= 3 && outs >= 3) || (f.save_chance && outs >= 1) ||
           (lead >= 1 && outs >= 9);
}

// W and L from the go-ahead run, S to whoever finished when he earned it.
void assign_decisions(std::array<FieldedTeam, 2>& sides, const LeadChange& lead_change) {
    const std::size_t win_side = sides[kHome].runs > sides[kAway].runs ? kHome : kAway;
    std::vector<PitcherStint>& w_list = sides[win_side].pitchers;
    std::vector<PitcherStint>& l_list = sides[1 - win_side].pitchers;
    TP_CHECK(lead_change.side == win_side && lead_change.winner < w_list.size() &&
                 lead_change.loser < l_list.size(),
             "a decided game had a lead change");

    const std::size_t w = winning_pitcher(w_list, lead_change.winner);
    w_list[w].line.decision = Decision::W;
    l_list[lead_change.loser].line.decision = Decision::L;

    const std::size_t f = w_list.size() - 1;
    // The win may have passed to the last pitcher, who then gets no save on top of it.
    if (f != w && earns_save(w_list[f])) w_list[f].line.decision = Decision::S;
}

}  // namespace

std::vector<BattingLine> batting_lines(const FieldedTeam& team) {
    std::vector<std::size_t> order(team.lines.size());
    // Sorts indices, because the spots sit in line_spot and not in the lines: spots 0, 1, 2, 1
    // give the order 0, 1, 3, 2.
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Entry order already breaks ties within a spot.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return team.line_spot[a] < team.line_spot[b];
    });
    std::vector<BattingLine> lines;
    lines.reserve(order.size());
    for (std::size_t i : order)
        lines.push_back(team.lines[i]);
    return lines;
}

std::vector<PitchingLine> pitching_lines(const std::vector<PitcherStint>& stints) {
    std::vector<PitchingLine> lines;
    lines.reserve(stints.size());
    for (const PitcherStint& s : stints)
        lines.push_back(s.line);
    return lines;
}

void decide_game(GameSim& game) {
    TP_CHECK(game.sides[kAway].runs != game.sides[kHome].runs && game.lead_change.has_value(),
             "a decided game had a lead change");
    assign_decisions(game.sides, *game.lead_change);
}

GameResult finish_game(GameSim&& game) {
    decide_game(game);

    GameResult result;
    for (std::size_t s = 0; s < 2; ++s) {
        FieldedTeam& team = game.sides[s];
        result.batting[s] = batting_lines(team);
        result.pitching[s] = pitching_lines(team.pitchers);
        // Moved out, so the record must not be read for its innings afterwards; the same goes for
        // plays below.
        result.innings[s] = std::move(team.innings);
        result.runs[s] = team.runs;
        result.hits[s] = team.hits;
        result.errors[s] = team.errors;
    }
    result.plays = std::move(game.plays);
    return result;
}

namespace {

void append_runs(std::string& out, const std::vector<std::uint32_t>& innings) {
    for (std::size_t i = 0; i < innings.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(innings[i]);
    }
}

}  // namespace

std::string linescore_text(const GameResult& result) {
    std::string text;
    append_runs(text, result.innings[kAway]);
    text += '|';
    append_runs(text, result.innings[kHome]);
    return text;
}

}  // namespace tp
